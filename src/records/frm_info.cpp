/*
 * The tenants window lists the unit ids read from the units data, and choosing a row shows that
 * unit's tenant record, or a vacant placeholder, in the fields. Save writes the fields back, and
 * Move Out moves a tenant out by the saved renter name, then hands over to the former-tenant
 * window. The data sheet is composed here directly. The other Print entries are announced through
 * the context's single hooks object, and for leases and the invoice the fields are first copied
 * into the record buffers. The window follows the context's UnitAdded and UnitDeleted signals, and
 * on closing it brings the main window back unless a unit delete dropped it.
 */
#include "records/frm_info.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/format.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/charges.h"
#include "records/former_tenant.h"
#include "records/tenant_form_layout.h"
#include "records/tenant_sheet.h"
#include "records/typed_value_note.h"
#include "records/window_parts.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

constexpr const char* kSavedMessage = "Data has been recorded.";
constexpr const char* kNoUnitMessage =
    "There is no unit to record a tenant for. Add the unit in the Units window first, then "
    "select it in the list.";
constexpr const char* kSaveFailedMessage = "The tenant data could not be recorded: ";
constexpr const char* kMoveOutQuestion =
    "Are you sure you wish to show this tenant as a 'former' tenant in your database?";
constexpr const char* kMoveOutTitle = "Move this Tenant Out?";
constexpr const char* kMoveOutFailedMessage = "The tenant could not be moved out: ";

// Grey, as the unit list and the address copied from the unit are shown.
void MakeGrey(QWidget* widget) { SetApartField(widget, 0.25); }

}  // namespace

// --- Document hooks ---

TenantDocumentHooks& TenantDocumentHooks::For(AppContext& context) {
  // The same name both tags the object and finds it again, so every call on one context returns
  // the same hooks object that start-up code connected to.
  constexpr const char* kName = "TenantDocumentHooks";
  auto* hooks = context.findChild<TenantDocumentHooks*>(QString::fromLatin1(kName),
                                                        Qt::FindDirectChildrenOnly);
  if (!hooks) {
    // The context is the parent, so the context owns the object and it outlives every tenants
    // window.
    hooks = new TenantDocumentHooks(&context);
    // Without the name the next lookup would miss this object and build another one, and its
    // Requested signal would reach no one connected to the first.
    hooks->setObjectName(QString::fromLatin1(kName));
  }
  return *hooks;
}

bool UsesTenantBuffers(TenantDocument which) {
  // Only these three document kinds are filled from the record buffers; the other six kinds use
  // the fields passed with Requested.
  return which == TenantDocument::kSimpleLease || which == TenantDocument::kExtendedLease ||
         which == TenantDocument::kInvoice;
}

// --- Plain helpers ---

QString OccupancyCaption(Money rate) {
  return QStringLiteral("Occupancy Rate = %") + Q(FormatMoney(rate, "00"));
}

TenantRecord TenantShownForUnit(const DataDir& dir, const std::string& unit_id) {
  // A stored tenant record is shown as stored, including its own address, not the unit's.
  if (std::optional<TenantRecord> tenant = FindTenant(dir, unit_id)) return *tenant;
  TenantRecord vacant;
  vacant.UnitId = unit_id;
  // The vacant placeholder has every other field empty; the address comes from the unit only when
  // the unit record still exists.
  vacant.RenterName = std::string(kVacant);
  if (std::optional<UnitRecord> unit = FindUnit(dir, unit_id)) {
    vacant.StreetAddress = unit->StreetAddress;
    vacant.CityStateZip = unit->CityStateZip;
  }
  return vacant;
}

// --- The window ---

FrmInfo* FrmInfo::Open(AppContext& context) {
  // A window already registered under this name is reused, so a second Open shows it with its
  // fields as left rather than creating another window.
  auto* window = context.Find<FrmInfo>(kWindowName);
  if (!window) window = new FrmInfo(context);
  window->show();
  window->raise();
  window->activateWindow();
  // The main window is hidden only after the tenants window is up.
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

FrmInfo::FrmInfo(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QString::fromLatin1(kWindowName));
  // Closing destroys the window, so the next Open builds a new one that reads the units again.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(8850), TwipsToPixels(5100));
  BuildWindow();
  // The window is placed after BuildWindow so that it is positioned at its built size.
  PlaceOverMainWindow(this, context_.MainWindow());
  KeyFilter::Install(this, QuoteMode::kApostrophe, context_.dialogs());
  // Registration is what lets Open find this window later.
  context_.RegisterWindow(kWindowName, this);
  connect(&context_, &AppContext::UnitAdded, this, &FrmInfo::AddUnit);
  connect(&context_, &AppContext::UnitDeleted, this, &FrmInfo::DropForUnitDelete);
  // LoadUnits runs last because selecting row 0 calls SelectUnit, which writes into fields that
  // must already exist.
  LoadUnits();
}

void FrmInfo::BuildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setMenuBar(BuildMenus());

  auto* unit_frame = new QGroupBox(QStringLiteral("Select a Unit"), this);
  unit_list_ = new QListWidget(unit_frame);
  unit_list_->setObjectName(QStringLiteral("unitList"));
  MakeGrey(unit_list_);
  auto* frame_layout = new QVBoxLayout(unit_frame);
  frame_layout->addWidget(unit_list_);
  unit_frame->setMaximumWidth(TwipsToPixels(1900));
  // When the list is cleared the row becomes -1, and SelectUnit ignores any row that has no item.
  connect(unit_list_, &QListWidget::currentRowChanged, this, &FrmInfo::SelectUnit);
  // Choosing the row already selected reads it again (the fields may be stale after a
  // move-out).
  connect(unit_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectUnit(unit_list_->row(item)); });

  street_address_ = NewLineEdit(this, "streetAddressEdit");
  city_state_zip_ = NewLineEdit(this, "cityStateZipEdit");
  MakeGrey(street_address_);
  MakeGrey(city_state_zip_);
  renter_name_ = NewLineEdit(this, "renterNameEdit");
  home_phone_ = NewLineEdit(this, "homePhoneEdit");
  work_phone_ = NewLineEdit(this, "workPhoneEdit");
  lease_start_ = NewLineEdit(this, "leaseStartEdit");
  lease_end_ = NewLineEdit(this, "leaseEndEdit");
  rent_due_day_ = NewLineEdit(this, "rentDueDayEdit");
  rent_amount_ = NewLineEdit(this, "rentAmountEdit");
  security_deposit_ = NewLineEdit(this, "securityDepositEdit");
  pet_deposit_ = NewLineEdit(this, "petDepositEdit");
  cleaning_fee_ = NewLineEdit(this, "cleaningFeeEdit");
  pet_types_ = NewLineEdit(this, "petTypesEdit");
  other_occupants_ = NewLineEdit(this, "otherOccupantsEdit");

  // Each of these fields is sized to fit its sample text.
  for (QLineEdit* phone : {home_phone_, work_phone_})
    FitFieldTo(phone, QString::fromUtf8(kPhoneSample));
  for (QLineEdit* date : {lease_start_, lease_end_})
    FitFieldTo(date, QString::fromUtf8(kDateSample));
  for (QLineEdit* amount : {rent_amount_, security_deposit_, pet_deposit_, cleaning_fee_}) {
    FitFieldTo(amount, QString::fromUtf8(kAmountSample));
  }
  FitFieldTo(rent_due_day_, QStringLiteral("31st"));

  TenantFieldGrid grid;
  grid.AddRow(NewLabel(this, "Street &Address ", street_address_), {street_address_});
  grid.AddRow(NewLabel(this, "&City, St, Zip ", city_state_zip_), {city_state_zip_});
  grid.AddRow(NewLabel(this, "Renter's &Name ", renter_name_), {renter_name_});
  grid.AddRow(NewLabel(this, "Renter's &Home Phone ", home_phone_),
              {home_phone_, NewLabel(this, "Renter's &Work Phone ", work_phone_), work_phone_});
  grid.AddRow(NewLabel(this, "Lease Period:"),
              {NewLabel(this, "&Starts", lease_start_), lease_start_,
               NewLabel(this, "&Ends", lease_end_), lease_end_});
  grid.AddRow(NewLabel(this, "Rent &Due on the", rent_due_day_),
              {rent_due_day_, NewLabel(this, "A&mount", rent_amount_), rent_amount_});
  grid.AddRow(NewLabel(this, "Deposits:"),
              {NewLabel(this, "Se&curity", security_deposit_), security_deposit_,
               NewLabel(this, "P&et", pet_deposit_), pet_deposit_,
               NewLabel(this, "Cleaning &Fee", cleaning_fee_), cleaning_fee_});
  // The amounts reports compute with count as the number they start with ("$600" as 0).
  grid.AddRow(new QLabel(this),
              {NewTypedValueNote(rent_amount_), NewTypedValueNote(security_deposit_),
               NewTypedValueNote(pet_deposit_), NewTypedValueNote(cleaning_fee_)});
  grid.AddRow(NewLabel(this, "Pet &Types", pet_types_), {pet_types_});
  grid.AddRow(NewLabel(this, "Other &Occupants", other_occupants_), {other_occupants_});

  title_ = NewWindowCaption(this, QStringLiteral("Tenants"), "titleLabel");
  title_->setAlignment(Qt::AlignCenter);

  auto* move_out = NewButton(this, "&Move &Out", "moveOutButton");
  // The caption marks two letters; a screen reader says the words.
  move_out->setAccessibleName(QStringLiteral("Move Out"));
  auto* save = NewButton(this, "&Save", "saveButton");
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  connect(move_out, &QPushButton::clicked, this, &FrmInfo::MoveOut);
  connect(save, &QPushButton::clicked, this, &FrmInfo::Save);
  connect(main_menu, &QPushButton::clicked, this, &FrmInfo::MainMenu);
  // Escape does the same as the Main Menu button: it closes the window.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &FrmInfo::MainMenu);

  LayOutTenantForm(outer, unit_frame, title_, grid, {move_out, save, main_menu});

  // Tab order follows the form: list, then the fields top to bottom, then the buttons.
  QWidget* order[] = {unit_list_,    street_address_, city_state_zip_,   renter_name_,
                      home_phone_,   work_phone_,     lease_start_,      lease_end_,
                      rent_due_day_, rent_amount_,    security_deposit_, pet_deposit_,
                      cleaning_fee_, pet_types_,      other_occupants_,  move_out,
                      save,          main_menu};
  // Each widget is chained to the one before it, so the loop starts at index 1 and makes 17 links
  // for the 18 widgets.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

QMenuBar* FrmInfo::BuildMenus() {
  auto* bar = new QMenuBar(this);
  QMenu* print = bar->addMenu(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("printMenu"));
  QAction* data_sheet = print->addAction(QStringLiteral("&Data Sheet"));
  data_sheet->setObjectName(QStringLiteral("dataSheetAction"));
  connect(data_sheet, &QAction::triggered, this, &FrmInfo::PrintDataSheet);

  struct Entry {
    const char* text;
    const char* name;
    TenantDocument which;
  };
  // These entries follow the enum's order, so the menu lists the documents in TenantDocument
  // order.
  const Entry entries[] = {
      {"&Simple Lease", "simpleLeaseAction", TenantDocument::kSimpleLease},
      {"&Extended Lease", "extendedLeaseAction", TenantDocument::kExtendedLease},
      {"Deposit &Witholding", "depositWitholdingAction", TenantDocument::kDepositWitholding},
      {"&Raise Rent", "raiseRentAction", TenantDocument::kRaiseRent},
      {"&5 Day Notice", "fiveDayNoticeAction", TenantDocument::kFiveDayNotice},
      {"&Termination", "terminationAction", TenantDocument::kTermination},
      {"Change of &Locks", "changeOfLocksAction", TenantDocument::kChangeOfLocks},
      {"&Contractual Lien", "contractualLienAction", TenantDocument::kContractualLien},
      {"&Invoice", "invoiceAction", TenantDocument::kInvoice},
  };
  for (const Entry& entry : entries) {
    QAction* action = print->addAction(QString::fromUtf8(entry.text));
    action->setObjectName(QString::fromLatin1(entry.name));
    // A local copy of which is captured by value, so each action emits its own document kind.
    TenantDocument which = entry.which;
    connect(action, &QAction::triggered, this, [this, which] { RequestDocument(which); });
  }

  QMenu* charges = bar->addMenu(QStringLiteral("&Charges"));
  charges->setObjectName(QStringLiteral("chargesMenu"));
  QAction* prorate = charges->addAction(QStringLiteral("&Prorate Rent"));
  prorate->setObjectName(QStringLiteral("prorateRentAction"));
  connect(prorate, &QAction::triggered, this, &FrmInfo::ProrateRent);
  QAction* late = charges->addAction(QStringLiteral("&Late Fees"));
  late->setObjectName(QStringLiteral("lateFeesAction"));
  connect(late, &QAction::triggered, this, &FrmInfo::LateFees);
  return bar;
}

void FrmInfo::LoadUnits() {
  // Ids are added in file order with no duplicate check, so a repeated id in the file shows twice.
  for (const UnitRecord& unit : ReadUnits(context_.Data())) unit_list_->addItem(Q(unit.UnitId));
  // Setting the row emits currentRowChanged, so the first unit's tenant is shown at open; an empty
  // list leaves every field blank.
  if (unit_list_->count() > 0) unit_list_->setCurrentRow(0);
}

QString FrmInfo::SelectedUnit() const {
  QListWidgetItem* item = unit_list_->currentItem();
  return item ? item->text() : QString();
}

TenantRecord FrmInfo::Fields() const {
  TenantRecord t;
  // UnitId comes from the list's current item, not from a field, and is empty when no row is
  // current.
  t.UnitId = S(SelectedUnit());
  t.StreetAddress = S(street_address_->text());
  t.CityStateZip = S(city_state_zip_->text());
  t.RenterName = S(renter_name_->text());
  t.HomePhone = S(home_phone_->text());
  t.WorkPhone = S(work_phone_->text());
  t.LeaseStart = S(lease_start_->text());
  t.LeaseEnd = S(lease_end_->text());
  t.RentDueDay = S(rent_due_day_->text());
  t.SecurityDeposit = S(security_deposit_->text());
  t.PetDeposit = S(pet_deposit_->text());
  t.OtherOccupants = S(other_occupants_->text());
  t.PetTypes = S(pet_types_->text());
  t.CleaningFee = S(cleaning_fee_->text());
  t.RentAmount = S(rent_amount_->text());
  return t;
}

void FrmInfo::ShowFields(const TenantRecord& t) {
  ShowFieldText(street_address_, Q(t.StreetAddress));
  ShowFieldText(city_state_zip_, Q(t.CityStateZip));
  ShowFieldText(renter_name_, Q(t.RenterName));
  ShowFieldText(home_phone_, Q(t.HomePhone));
  ShowFieldText(work_phone_, Q(t.WorkPhone));
  ShowFieldText(lease_start_, Q(t.LeaseStart));
  ShowFieldText(lease_end_, Q(t.LeaseEnd));
  ShowFieldText(rent_due_day_, Q(t.RentDueDay));
  ShowFieldText(security_deposit_, Q(t.SecurityDeposit));
  ShowFieldText(pet_deposit_, Q(t.PetDeposit));
  ShowFieldText(other_occupants_, Q(t.OtherOccupants));
  ShowFieldText(pet_types_, Q(t.PetTypes));
  ShowFieldText(cleaning_fee_, Q(t.CleaningFee));
  ShowFieldText(rent_amount_, Q(t.RentAmount));
}

void FrmInfo::SelectUnit(int row) {
  QListWidgetItem* item = unit_list_->item(row);
  if (!item) return;
  // The data is read again on every selection, so a reselected row shows what is stored now.
  ShowFields(TenantShownForUnit(context_.Data(), S(item->text())));
}

void FrmInfo::Save() {
  // When this returns false nothing is saved and no further message appears.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  Dialogs& dialogs = context_.dialogs();
  // With no current row there is no unit to attach the tenant to.
  if (!unit_list_->currentItem()) {
    dialogs.Message(this, QString::fromUtf8(kNoUnitMessage));
    return;
  }
  SaveResult result = SaveTenant(context_.Data(), Fields());
  if (!result) {
    dialogs.Message(this, QString::fromUtf8(kSaveFailedMessage) + Q(result.error), {},
                    MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  // Saved but not confirmed on disk says so instead of the plain "saved".
  if (!ReportSaveTrouble(context_, this, "RentInfo.Dat", result)) {
    // The plain saved message appears only when ReportSaveTrouble had nothing to report.
    dialogs.Message(this, QString::fromUtf8(kSavedMessage));
  }
  // Other windows are told once the record has landed, whether or not the save was confirmed on
  // disk.
  emit context_.TenantsChanged();
}

void FrmInfo::MoveOut() {
  Dialogs& dialogs = context_.dialogs();
  // Only OK goes on; Cancel or closing the box moves no one out.
  if (dialogs.Message(this, QString::fromUtf8(kMoveOutQuestion), QString::fromUtf8(kMoveOutTitle),
                      MsgButtons::kOkCancel, MsgIcon::kStop) != MsgAnswer::kOk) {
    return;
  }
  // Compared with the names as saved: a name edited here but not saved moves no one out.
  MoveOutResult result = MoveOutTenant(context_.Data(), S(renter_name_->text()));
  if (!result.ok) {
    dialogs.Message(this, QString::fromUtf8(kMoveOutFailedMessage) + Q(result.error), {},
                    MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  // Landed but not confirmed on disk: saved, never a failure (a retry would move out twice).
  if (!result.warning.empty()) {
    ReportSaveTrouble(context_, this, "OldRent.dat", SaveResult::SavedWithWarning(result.warning));
  }
  // The caption is recomputed even when no tenant was moved.
  title_->setText(OccupancyCaption(OccupancyRate(context_.Data())));
  if (result.moved > 0) {
    // The unit's record is now the vacant one: showing the old tenant's fields would let a
    // Save put the former tenant back into the unit.
    SelectUnit(unit_list_->currentRow());
    emit context_.TenantsChanged();
  }
  // This window is hidden rather than closed, so it keeps its state, Open shows it again, and the
  // main window stays hidden.
  FormerTenant::Open(context_);
  hide();
}

void FrmInfo::PrintDataSheet() {
  // The busy cursor lasts until the end of this method.
  Hourglass busy;
  Surface& surface = context_.surface();
  surface.SurfacePreview(false);
  // The sheet shows the fields as they stand, saved or not.
  ComposeTenantSheet(surface, context_.Company(), Fields());
}

void FrmInfo::RequestDocument(TenantDocument which) {
  TenantRecord fields = Fields();
  // The buffers are filled before the signal, so connected builders read the current fields.
  if (UsesTenantBuffers(which)) FillTenantBuffers(context_.Buffers(), fields);
  emit TenantDocumentHooks::For(context_).Requested(which, fields, this);
}

void FrmInfo::ProrateRent() {
  Dialogs& dialogs = context_.dialogs();
  const QString rent = rent_amount_->text();
  // Without a rent amount no prompt is asked.
  if (rent.isEmpty()) {
    dialogs.Message(this, QString::fromUtf8(kNoRentMessage));
    return;
  }
  const QString title = QString::fromUtf8(kProrateTitle);
  // The current month's day count, for example 30 in April, is offered as the default answer.
  int days = DaysInCurrentMonth(ToDate(context_.clock().Today()));
  QString month_days =
      dialogs.Prompt(this, Q(ProrateMonthQuestion(days)), title, QString::number(days))
          .value_or(QString());
  if (!UsableMonthDays(S(month_days))) {
    dialogs.Message(this, QString::fromUtf8(kNoMonthDaysMessage), title);
    return;
  }
  QString prorated =
      dialogs.Prompt(this, QString::fromUtf8(kProrateDaysQuestion), title, {}).value_or(QString());
  // A cancelled second prompt passes empty text on to ProratedRent unchanged.
  Money amount = ProratedRent(S(rent), S(month_days), S(prorated));
  dialogs.Message(this, Q(ProrateMessage(amount)));
}

void FrmInfo::LateFees() {
  Dialogs& dialogs = context_.dialogs();
  // Both prompts are always asked, and a cancelled one gives empty text with no check before
  // LateFee.
  QString days = dialogs
                     .Prompt(this, QString::fromUtf8(kLateFeeDaysQuestion),
                             QString::fromUtf8(kLateFeeDaysTitle), {})
                     .value_or(QString());
  QString rate = dialogs
                     .Prompt(this, QString::fromUtf8(kLateFeeRateQuestion),
                             QString::fromUtf8(kLateFeeRateTitle), {})
                     .value_or(QString());
  dialogs.Message(this, Q(LateFeeMessage(LateFee(S(days), S(rate)))));
}

void FrmInfo::AddUnit(const QString& unit_id) {
  // The match is exact and case-sensitive, so "a1" and "A1" are listed separately, while a
  // repeated UnitAdded for the same id adds nothing.
  if (!unit_list_->findItems(unit_id, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
    return;
  }
  unit_list_->addItem(unit_id);
}

void FrmInfo::DropForUnitDelete() {
  // The flag is cleared before close, so closeEvent skips ShowMainWindow; the window is then
  // deleted, so the flag never needs resetting.
  show_main_on_close_ = false;
  close();
}

void FrmInfo::MainMenu() { close(); }

void FrmInfo::closeEvent(QCloseEvent* event) {
  // The close is always accepted.
  if (show_main_on_close_) context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
