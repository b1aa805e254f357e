#include "records/frm_units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "context/app_context.h"
#include "data/owner_records.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/prop_owner.h"
#include "records/typed_value_note.h"
#include "records/window_parts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr int kWindowWidth = 8865;
constexpr int kWindowHeight = 5565;

// A caption, its field, and the field's note in a third column when it has one (the
// field is then as narrow as the short text it takes, but never narrower than that text).
void AddRow(QGridLayout* grid, int row, const char* caption, QWidget* field,
            const char* note = nullptr) {
  grid->addWidget(NewLabel(nullptr, caption, field), row, 0);
  if (note) {
    field->setMinimumWidth(std::max(field->minimumWidth(), TwipsToPixels(1100)));
    field->setMaximumWidth(std::max(field->minimumWidth(), TwipsToPixels(1300)));
    grid->addWidget(field, row, 1);
    auto* hint = new QLabel(QString::fromUtf8(note));
    QFont small = hint->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    grid->addWidget(hint, row, 2);
  } else {
    grid->addWidget(field, row, 1, 1, 2);
  }
}

// The caption above its field, where the columns are narrow.
void AddStacked(QVBoxLayout* column, const char* caption, QWidget* field) {
  column->addWidget(NewLabel(nullptr, caption, field));
  column->addWidget(field);
  column->addSpacing(2);
}

}  // namespace

bool FeeHasUnit(const QString& fee) {
  return fee.contains(QLatin1Char('$')) || fee.contains(QLatin1Char('%'));
}

FrmUnits::FrmUnits(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  SetUpWindow(this, "FrmUnits", QStringLiteral("Tenvora"), kWindowWidth, kWindowHeight);
  BuildWindow();
  // A record file cannot hold a double quote; Enter moves on in every field.
  KeyFilter::Install(this, QuoteMode::kApostropheEnterAsTab, context_.dialogs());
  Load();
}

FrmUnits* FrmUnits::Open(AppContext& context) {
  auto* window = new FrmUnits(context);
  ShowInPlaceOfMainWindow(context, window);
  return window;
}

void FrmUnits::BuildWindow() {
  QGroupBox* select_frame = NewUnitListFrame(&unit_list_);

  unit_id_edit_ = NewLineEdit(this, "unitIdEdit");
  // No length limit on the field itself: it is never typed into, and cutting a longer id
  // from an older file would make Save add a second unit instead of replacing this one.
  street_address_edit_ = NewLineEdit(this, "streetAddressEdit");
  city_state_zip_edit_ = NewLineEdit(this, "cityStateZipEdit");
  bedrooms_edit_ = NewLineEdit(this, "bedroomsEdit");
  garages_edit_ = NewLineEdit(this, "garagesEdit");
  furnished_edit_ = NewLineEdit(this, "furnishedEdit");
  house_value_edit_ = NewLineEdit(this, "houseValueEdit");
  comments_edit_ = new QPlainTextEdit;
  comments_edit_->setObjectName(QStringLiteral("commentsEdit"));
  comments_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  comments_edit_->setTabChangesFocus(true);
  mortgage_company_edit_ = NewLineEdit(this, "mortgageCompanyEdit");
  mortgage_address_edit_ = NewLineEdit(this, "mortgageAddressEdit");
  mortgage_city_state_zip_edit_ = NewLineEdit(this, "mortgageCityStateZipEdit");
  insurance_agent_edit_ = NewLineEdit(this, "insuranceAgentEdit");
  agent_phone_edit_ = NewLineEdit(this, "agentPhoneEdit");
  owner_combo_ = NewDropDown("ownerCombo", true);
  // A long owner name must not widen the window: the box takes the column's width, and its
  // list opens as wide as the longest name.
  owner_combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  owner_combo_->setMinimumContentsLength(12);
  mgmt_fee_edit_ = NewLineEdit(this, "mgmtFeeEdit");

  FitFieldTo(unit_id_edit_, QStringLiteral("BLDG-12B"));  // eight characters
  FitFieldTo(house_value_edit_, QStringLiteral("$1,250,000.00"));
  FitFieldTo(agent_phone_edit_, QString::fromUtf8(kPhoneSample));
  FitFieldTo(mgmt_fee_edit_, QStringLiteral("$125.00"));
  for (QLineEdit* name : {mortgage_company_edit_, insurance_agent_edit_}) {
    FitFieldTo(name, QStringLiteral("Cleaning and Maintenance Co."));
  }
  FitFieldTo(owner_combo_, QStringLiteral("Cleaning and Maintenance Co."));
  select_frame->setMaximumWidth(TwipsToPixels(1900));  // unit ids are short

  auto* unit_grid = new QGridLayout;
  unit_grid->setVerticalSpacing(2);
  AddRow(unit_grid, 0, "Unit &ID ", unit_id_edit_, "(8 Characters)");
  AddRow(unit_grid, 1, "Street &Address ", street_address_edit_);
  AddRow(unit_grid, 2, "&City, St, Zip ", city_state_zip_edit_);
  AddRow(unit_grid, 3, "No. &Bedrooms ", bedrooms_edit_);
  AddRow(unit_grid, 4, "No. &Garages ", garages_edit_);
  AddRow(unit_grid, 5, "&Furnished?", furnished_edit_);
  AddRow(unit_grid, 6, "&Value of House:", house_value_edit_, "(Do not include land.)");
  // Schedule E depreciates the number the value starts with: "$62,000" would count as 0.
  unit_grid->addWidget(NewTypedValueNote(house_value_edit_), 7, 1, 1, 2);
  auto* comments_label = NewLabel(nullptr, "&Comments", comments_edit_);
  unit_grid->addWidget(comments_label, 8, 0, Qt::AlignTop);
  unit_grid->addWidget(comments_edit_, 8, 1, 1, 2);
  unit_grid->setRowStretch(8, 1);

  auto* money_column = new QVBoxLayout;
  money_column->setSpacing(0);
  AddStacked(money_column, "&Mortgage Company ", mortgage_company_edit_);
  AddStacked(money_column, "Mailing A&ddress ", mortgage_address_edit_);
  AddStacked(money_column, "City, St, &Zip ", mortgage_city_state_zip_edit_);
  AddStacked(money_column, "I&nsurance Agent ", insurance_agent_edit_);
  AddStacked(money_column, "&Phone ", agent_phone_edit_);
  // The owner's name takes the column's whole width; the fee is short.
  AddStacked(money_column, "Prop. Owner", owner_combo_);
  auto* fee_row = new QHBoxLayout;
  fee_row->addWidget(NewLabel(nullptr, "Mgmt. Fee", mgmt_fee_edit_));
  fee_row->addWidget(mgmt_fee_edit_);
  fee_row->addStretch(1);
  money_column->addLayout(fee_row);
  money_column->addWidget(NewTypedValueNote(mgmt_fee_edit_));
  money_column->addStretch(1);

  new_button_ = NewButton(this, "&New", "newButton");
  save_button_ = NewButton(this, "&Save", "saveButton");
  delete_button_ = NewButton(this, "&Delete", "deleteButton");
  print_button_ = NewButton(this, "&Print", "printButton");
  main_menu_button_ = NewButton(this, "&Main Menu", "mainMenuButton");
  auto* title = NewWindowCaption(this, QStringLiteral("Units"), "titleLabel");

  auto* fields = new QHBoxLayout;
  fields->addWidget(select_frame, 2);
  fields->addLayout(unit_grid, 6);
  fields->addLayout(money_column, 4);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button :
       {new_button_, save_button_, delete_button_, print_button_, main_menu_button_}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  buttons->addWidget(title);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  SetTabChain({street_address_edit_,
               city_state_zip_edit_,
               bedrooms_edit_,
               garages_edit_,
               furnished_edit_,
               house_value_edit_,
               comments_edit_,
               mortgage_company_edit_,
               mortgage_address_edit_,
               mortgage_city_state_zip_edit_,
               insurance_agent_edit_,
               agent_phone_edit_,
               owner_combo_,
               mgmt_fee_edit_,
               new_button_,
               save_button_,
               delete_button_,
               print_button_,
               main_menu_button_,
               unit_list_,
               unit_id_edit_});

  // The UnitId is set by New only and never changed: the field passes the focus on.
  unit_id_edit_->installEventFilter(this);
  mgmt_fee_edit_->installEventFilter(this);

  OnRowSelected(unit_list_, this, [this](const QString& unit_id) { SelectUnit(unit_id); });
  connect(new_button_, &QPushButton::clicked, this, &FrmUnits::NewUnit);
  connect(save_button_, &QPushButton::clicked, this, &FrmUnits::SaveUnitCommand);
  connect(delete_button_, &QPushButton::clicked, this, &FrmUnits::DeleteUnitCommand);
  connect(print_button_, &QPushButton::clicked, this, &FrmUnits::PrintSheet);
  connect(main_menu_button_, &QPushButton::clicked, this, &FrmUnits::BackToMainMenu);
  ClickOnEscape(this, main_menu_button_);
}

void FrmUnits::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  FillUnitList();
  if (unit_list_->count() > 0) unit_list_->setCurrentRow(0);

  // The owner chosen for the first unit stays in the box while the names are added.
  const QString shown_owner = owner_combo_->currentText();
  const OwnerList owners = ReadOwners(context_.Data());
  for (const OwnerRecord& owner : owners.owners) owner_combo_->addItem(Q(owner.Name));
  FitPopupToRows(owner_combo_);
  owner_combo_->setCurrentIndex(-1);
  ShowFieldText(owner_combo_, shown_owner);
  if (!owners.readable || owners.over_limit) {
    context_.dialogs().Message(this, QString::fromUtf8(kOwnerFileMessage));
  }
}

void FrmUnits::FillUnitList() {
  const QSignalBlocker block(unit_list_);
  unit_list_->clear();
  for (const UnitRecord& unit : ReadUnits(context_.Data())) unit_list_->addItem(Q(unit.UnitId));
}

QStringList FrmUnits::ListedUnits() const { return ListTexts(unit_list_); }

void FrmUnits::ShowUnit(const UnitRecord& unit) {
  ShowFieldText(unit_id_edit_, Q(unit.UnitId));
  ShowFieldText(street_address_edit_, Q(unit.StreetAddress));
  ShowFieldText(city_state_zip_edit_, Q(unit.CityStateZip));
  ShowFieldText(bedrooms_edit_, Q(unit.Bedrooms));
  ShowFieldText(garages_edit_, Q(unit.GarageBays));
  ShowFieldText(furnished_edit_, Q(unit.Furnished));
  ShowFieldText(house_value_edit_, Q(unit.HouseValue));
  ShowFieldText(mortgage_company_edit_, Q(unit.MortgageCompany));
  ShowFieldText(mortgage_address_edit_, Q(unit.MortgageAddress));
  ShowFieldText(mortgage_city_state_zip_edit_, Q(unit.MortgageCityStateZip));
  ShowFieldText(insurance_agent_edit_, Q(unit.InsuranceAgent));
  ShowFieldText(agent_phone_edit_, Q(unit.AgentPhone));
  comments_edit_->setPlainText(ToMultiLineBox(unit.UnitComments));
}

void FrmUnits::SelectUnit(const QString& unit_id) {
  const std::string id = S(unit_id);
  // Every record with the id is shown in turn, so a repeated id shows its last record.
  for (const UnitRecord& unit : ReadUnits(context_.Data())) {
    if (unit.UnitId == id) ShowUnit(unit);
  }
  have_unit_ = true;
  owner_combo_->setCurrentIndex(-1);
  owner_combo_->setEditText(QString());
  mgmt_fee_edit_->clear();
  if (std::optional<UnitOwnerRecord> line = FindUnitOwner(context_.Data(), id)) {
    ShowFieldText(owner_combo_, Q(line->OwnerName));
    ShowFieldText(mgmt_fee_edit_, Q(line->MgmtFee));
  }
  street_address_edit_->setFocus();
}

UnitRecord FrmUnits::WindowUnit() const {
  UnitRecord unit;
  unit.UnitId = S(unit_id_edit_->text());
  unit.StreetAddress = S(street_address_edit_->text());
  unit.CityStateZip = S(city_state_zip_edit_->text());
  unit.Bedrooms = S(bedrooms_edit_->text());
  unit.GarageBays = S(garages_edit_->text());
  unit.Furnished = S(furnished_edit_->text());
  unit.HouseValue = S(house_value_edit_->text());
  unit.MortgageCompany = S(mortgage_company_edit_->text());
  unit.MortgageAddress = S(mortgage_address_edit_->text());
  unit.MortgageCityStateZip = S(mortgage_city_state_zip_edit_->text());
  unit.InsuranceAgent = S(insurance_agent_edit_->text());
  unit.AgentPhone = S(agent_phone_edit_->text());
  unit.UnitComments = FromMultiLineBox(comments_edit_->toPlainText());
  return unit;
}

UnitSheetData FrmUnits::SheetData() const {
  return {WindowUnit(), S(owner_combo_->currentText()), S(mgmt_fee_edit_->text())};
}

void FrmUnits::NewUnit() {
  LeaveFeeFor(new_button_);
  Dialogs& dialogs = context_.dialogs();
  QString unit_id;
  for (;;) {
    std::optional<QString> answer =
        dialogs.Prompt(this, QString::fromUtf8(kNewUnitPrompt), QStringLiteral("Tenvora"), {});
    if (!answer) return;  // cancelled: nothing is created
    unit_id = *answer;
    if (unit_id.contains(QLatin1Char('"'))) {
      // The prompt has no key filter; the id must read back as typed.
      dialogs.Message(this, QString::fromUtf8(kQuoteMessage));
      unit_id.replace(QLatin1Char('"'), QLatin1Char('\''));
    }
    if (unit_id.trimmed().isEmpty()) {
      // A blank id could never be told from "no unit" (VerifyUnit answers " " for that).
      dialogs.Message(this, QString::fromUtf8(kUnitIdEmptyMessage), {}, MsgButtons::kOk,
                      MsgIcon::kExclamation);
      continue;
    }
    if (unit_id.size() > kUnitIdMaxLength) {
      dialogs.Message(this, QString::fromUtf8(kUnitIdTooLongMessage), {}, MsgButtons::kOk,
                      MsgIcon::kExclamation);
      continue;
    }
    if (FindUnit(context_.Data(), S(unit_id))) {
      dialogs.Message(this, QString::fromUtf8(kUnitIdInUseMessage));
      continue;
    }
    break;
  }
  unit_id_edit_->setText(unit_id);
  // A new unit in the same building keeps the address, to be edited.
  for (QLineEdit* edit :
       {bedrooms_edit_, garages_edit_, furnished_edit_, house_value_edit_, mortgage_company_edit_,
        mortgage_address_edit_, mortgage_city_state_zip_edit_, insurance_agent_edit_,
        agent_phone_edit_, mgmt_fee_edit_}) {
    edit->clear();
  }
  comments_edit_->clear();
  owner_combo_->setCurrentIndex(-1);
  owner_combo_->setEditText(QString());
  have_unit_ = true;
  street_address_edit_->setFocus();
}

void FrmUnits::SaveUnitCommand() {
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  // The fee questions come first, so that the completed fee is what gets written.
  LeaveFeeFor(save_button_);

  if (!have_unit_) {
    context_.dialogs().Message(this, QString::fromUtf8(kNoUnitToSaveMessage), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  const UnitRecord unit = WindowUnit();
  const bool is_new = !FindUnit(context_.Data(), unit.UnitId).has_value();
  const SaveResult saved = SaveUnit(context_.Data(), unit);
  if (!saved) {
    ReportWriteFailure(context_, this, "RentUnit.Dat", saved.error);
    return;
  }
  const QString unit_id = Q(unit.UnitId);
  if (is_new) unit_list_->addItem(unit_id);
  const UnitOwnerRecord owner{unit.UnitId, S(owner_combo_->currentText()),
                              S(mgmt_fee_edit_->text())};
  SaveResult owner_saved = SaveUnitOwner(context_.Data(), owner);
  if (is_new) emit context_.UnitAdded(unit_id);
  emit context_.UnitsChanged();
  if (!owner_saved) {
    ReportWriteFailure(context_, this, "PropUnit.dat", owner_saved.error);
    return;
  }
  // Saved but not confirmed on disk says so instead of the plain "saved".
  if (ReportSaveTrouble(context_, this, "RentUnit.Dat", saved)) return;
  if (ReportUnconfirmedSave(context_, this, owner_saved.warning)) return;
  context_.dialogs().Message(this, QString::fromUtf8(kUnitSavedMessage));
}

void FrmUnits::DeleteUnitCommand() {
  LeaveFeeFor(delete_button_);
  Dialogs& dialogs = context_.dialogs();
  if (!have_unit_) {
    dialogs.Message(this, QString::fromUtf8(kNoUnitToDeleteMessage), {}, MsgButtons::kOk,
                    MsgIcon::kExclamation);
    return;
  }
  if (dialogs.Message(this, QString::fromUtf8(kRemoveUnitQuestion),
                      QString::fromUtf8(kRemoveUnitTitle), MsgButtons::kYesNo,
                      MsgIcon::kStop) != MsgAnswer::kYes) {
    return;
  }
  const QString unit_id = unit_id_edit_->text();
  const SaveResult deleted = DeleteUnit(context_.Data(), S(unit_id));
  if (!deleted) {
    ReportWriteFailure(context_, this, "RentUnit.Dat", deleted.error);
    return;
  }
  // The list is read again with no row chosen; the fields still show the removed unit.
  FillUnitList();
  if (!ReportSaveTrouble(context_, this, "RentUnit.Dat", deleted)) {
    dialogs.Message(this, QString::fromUtf8(kUnitRemovedMessage));
  }
  // The tenants window lets go of the unit (it rebuilds its list when next opened).
  emit context_.UnitDeleted(unit_id);
  emit context_.UnitsChanged();
}

void FrmUnits::CheckFee() {
  if (checking_fee_) return;
  const QString fee = mgmt_fee_edit_->text();
  if (FeeHasUnit(fee)) return;
  checking_fee_ = true;
  Dialogs& dialogs = context_.dialogs();
  if (dialogs.Message(this, QString::fromUtf8(kFeeDollarQuestion), {}, MsgButtons::kYesNo,
                      MsgIcon::kQuestion) == MsgAnswer::kYes) {
    mgmt_fee_edit_->setText(QLatin1Char('$') + fee);
  } else if (dialogs.Message(this, QString::fromUtf8(kFeePercentQuestion), {}, MsgButtons::kYesNo,
                             MsgIcon::kQuestion) == MsgAnswer::kYes) {
    mgmt_fee_edit_->setText(fee + QLatin1Char('%'));
  } else {
    dialogs.Message(this, QString::fromUtf8(kFeeFormatMessage));
  }
  checking_fee_ = false;
}

void FrmUnits::PrintSheet() {
  LeaveFeeFor(print_button_);
  Hourglass busy;
  Surface& surface = context_.surface();
  surface.SurfacePreview(false);
  const QString unit_id = unit_id_edit_->text();
  surface.SurfaceTitle("Unit Data Sheet" +
                       (unit_id.isEmpty() ? std::string() : " - " + S(unit_id)));
  ComposeUnitSheet(surface, context_.Company(), SheetData());
  surface.SurfaceAction(Surface::EndDocument);
}

// Leaving the window drops the questions owed: nothing of the fee is kept.
void FrmUnits::BackToMainMenu() { close(); }

void FrmUnits::LeaveFeeFor(QPushButton* button) {
  // Reached by its access key, a button does not take the focus by itself.
  if (mgmt_fee_edit_->hasFocus()) button->setFocus(Qt::ShortcutFocusReason);
  if (mgmt_fee_edit_->hasFocus()) fee_check_owed_ = true;
  if (!fee_check_owed_) return;
  fee_check_owed_ = false;
  CheckFee();
}

bool FrmUnits::eventFilter(QObject* watched, QEvent* event) {
  if (watched == unit_id_edit_ && event->type() == QEvent::FocusIn) {
    street_address_edit_->setFocus(Qt::TabFocusReason);
    return false;
  }
  if (watched == mgmt_fee_edit_ && event->type() == QEvent::FocusOut) {
    // A message box or a menu taking the focus for a moment is not leaving the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
      return QWidget::eventFilter(watched, event);
    }
    // A button pressed with the mouse would lose its click to a question asked now (the
    // release goes to the message box): its command asks instead, before it goes on.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    const bool to_button = button && button->window() == this && reason != Qt::TabFocusReason &&
                           reason != Qt::BacktabFocusReason;
    if (to_button) {
      fee_check_owed_ = true;
    } else {
      CheckFee();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmUnits::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
