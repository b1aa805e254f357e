/*
 * Edits the details of one rental unit at a time: a list of unit ids from ReadUnits, and for the
 * chosen unit the first record of UnitDetl.Dat, shown in twenty editable fields. The fields_ array
 * and the kWindowFields table of record members share one order, the file order of fields 2 to 21.
 * ShowDetails, WindowDetails and UnitDetailsBody therefore index both with the same numbers: four
 * single fields, then a description-and-notes pair for each entry of kEquipment. Save writes the
 * fields as one record under the shown UnitId, and Print composes a data sheet from them, saved or
 * not. Each Open makes a new window, and closing it shows the main window.
 */
#include "records/frm_details.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/unit_records.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/unit_sheet.h"
#include "records/window_parts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// Window size in twips, passed to SetUpWindow.
constexpr int kWindowWidth = 8850;
constexpr int kWindowHeight = 5670;

using R = UnitDetailRecord;

// Fields 2 to 21, in file order.
constexpr std::array<std::string R::*, R::kFieldCount - 1> kWindowFields = {
    &R::SquareFootage,       &R::WallCoverings,        &R::Flooring,        &R::KeyId,
    &R::WaterHeaterDesc,     &R::WaterHeaterNotes,     &R::FurnaceDesc,     &R::FurnaceNotes,
    &R::RefrigeratorDesc,    &R::RefrigeratorNotes,    &R::StoveDesc,       &R::StoveNotes,
    &R::AirConditioningDesc, &R::AirConditioningNotes, &R::CeilingFansDesc, &R::CeilingFansNotes,
    &R::SecuritySystemDesc,  &R::SecuritySystemNotes,  &R::MiscDesc,        &R::MiscNotes};

// Entries 0 to 3 of kWindowFields stand alone. From 4 on they pair up per kEquipment row, with the
// description at 4 + 2i and the notes at 4 + 2i + 1. For example, the furnace (i = 1) uses entries
// 6 and 7, FurnaceDesc and FurnaceNotes. 4 + 2 × 8 = 20 entries, matching kFieldCount - 1.
constexpr int kSingleFields = 4;

// One piece of equipment: its window label, its sheet heading, and the stem of its two fields'
// object names.
struct Equipment {
  const char* label;    // in the window
  const char* heading;  // on the printed sheet
  const char* object_name;
};

// In file order; the window's label of the security system is spelled so.
constexpr std::array<Equipment, 8> kEquipment = {{
    {"Water Heater", "Water Heater : ", "waterHeater"},
    {"Furnace", "Furnace : ", "furnace"},
    {"Refrigerator", "Refrigerator : ", "refrigerator"},
    {"Stove", "Stove : ", "stove"},
    {"Air Conditioning", "Air Conditioning : ", "airConditioning"},
    {"Ceiling Fans", "Ceiling Fans : ", "ceilingFans"},
    {"Secuity System", "Security System : ", "securitySystem"},
    {"Misc.", "Misc : ", "misc"},
}};

// Sheet lines end in CR LF.
constexpr std::string_view kCrLf = "\r\n";

// One sheet line: caption, value, line end. An empty value leaves the caption alone, as for the
// equipment headings.
void AddLine(std::string& body, std::string_view caption, std::string_view value) {
  body += caption;
  body += value;
  body += kCrLf;
}

}  // namespace

// The body is the unit id line, a blank line, the four single fields, then for each equipment
// entry a blank line, its heading and its two field lines. Values are taken through kWindowFields,
// so the sheet follows the window's order.
std::string UnitDetailsBody(const UnitDetailRecord& d) {
  std::string body;
  AddLine(body, "Unit Id : ", d.UnitId);
  body += kCrLf;
  AddLine(body, "Square Footage : ", d.SquareFootage);
  AddLine(body, "Wall Covering : ", d.WallCoverings);
  AddLine(body, "Flooring : ", d.Flooring);
  AddLine(body, "Key ID : ", d.KeyId);
  for (std::size_t i = 0; i < kEquipment.size(); ++i) {
    body += kCrLf;
    AddLine(body, kEquipment[i].heading, "");
    AddLine(body, "Model/Serial/Desc :", d.*kWindowFields[kSingleFields + 2 * i]);
    AddLine(body, "Date Installed/Repaired/Notes :", d.*kWindowFields[kSingleFields + 2 * i + 1]);
  }
  // The last line of the sheet is an empty one.
  return body;
}

void ComposeUnitDetailsSheet(Surface& surface, const CompanyInfo& company,
                             const UnitDetailRecord& details) {
  // Preview is turned off before the page is composed; the title carries the unit id, such as
  // "Unit Details - 4B".
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Unit Details - " + details.UnitId);
  ComposeDataSheetPage(surface, company, UnitDetailsBody(details));
}

FrmDetails::FrmDetails(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  SetUpWindow(this, "FrmDetails", QStringLiteral("Tenvora"), kWindowWidth, kWindowHeight);
  BuildWindow();
  // A record file cannot hold a double quote: it becomes an apostrophe; Enter moves on.
  KeyFilter::Install(this, QuoteMode::kApostropheEnterAsTab, context_.dialogs());
  // Load comes last: it fills the unit list and selects the first row, which relies on the
  // connections BuildWindow made.
  Load();
}

FrmDetails* FrmDetails::Open(AppContext& context) {
  // A new window each time; no existing one is looked up.
  auto* window = new FrmDetails(context);
  ShowInPlaceOfMainWindow(context, window);
  return window;
}

void FrmDetails::BuildWindow() {
  QGroupBox* select_frame = NewUnitListFrame(&unit_list_);
  // The unit list frame is kept narrow so the fields get the rest of the width.
  select_frame->setMaximumWidth(TwipsToPixels(1500));

  unit_id_edit_ = NewLineEdit(this, "unitIdEdit");
  SetGreyBase(unit_id_edit_);
  static constexpr std::array<const char*, kSingleFields> kSingleNames = {
      "squareFootageEdit", "wallCoveringsEdit", "flooringEdit", "keyIdEdit"};
  for (int i = 0; i < kSingleFields; ++i) fields_[i] = NewLineEdit(this, kSingleNames[i]);
  for (std::size_t i = 0; i < kEquipment.size(); ++i) {
    const std::string base = kEquipment[i].object_name;
    // Object names are built from the equipment stem, such as "furnaceDescEdit" and
    // "furnaceNotesEdit".
    fields_[kSingleFields + 2 * i] = NewLineEdit(this, (base + "DescEdit").c_str());
    fields_[kSingleFields + 2 * i + 1] = NewLineEdit(this, (base + "NotesEdit").c_str());
  }

  auto* singles = new QGridLayout;
  singles->setVerticalSpacing(2);
  singles->addWidget(NewLabel(nullptr, "Unit &ID ", unit_id_edit_), 0, 0);
  singles->addWidget(unit_id_edit_, 0, 1);
  static constexpr std::array<const char*, kSingleFields> kSingleLabels = {
      "Square Footage", "Wall Coverings", "Flooring", "Key ID"};
  for (int i = 0; i < kSingleFields; ++i) {
    // Square Footage and Wall Coverings fill rows 1 and 2 of columns 0 and 1; Flooring and Key ID
    // fill the same rows of columns 2 and 3. For example, i = 2 gives row 1, column 2.
    const int row = 1 + i % 2;
    const int column = (i / 2) * 2;
    singles->addWidget(NewLabel(nullptr, kSingleLabels[i], fields_[i]), row, column == 0 ? 0 : 2);
    singles->addWidget(fields_[i], row, column == 0 ? 1 : 3);
  }
  // Only the field columns stretch; the labels keep their width.
  singles->setColumnStretch(1, 1);
  singles->setColumnStretch(3, 1);

  auto* equipment = new QGridLayout;
  equipment->setVerticalSpacing(2);
  auto* desc_heading = new QLabel(QStringLiteral("Model/Serial/Desc."));
  auto* notes_heading = new QLabel(QStringLiteral("Date Installed - Repaired - Notes"));
  for (QLabel* heading : {desc_heading, notes_heading}) {
    QFont small = heading->font();
    // Headings are drawn at 90% of the normal font size.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    heading->setFont(small);
    // The two columns share the width evenly, whatever their headings' lengths.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    heading->setMinimumWidth(1);
  }
  equipment->addWidget(desc_heading, 0, 1);
  equipment->addWidget(notes_heading, 0, 2);
  for (std::size_t i = 0; i < kEquipment.size(); ++i) {
    // Row 0 holds the headings, so equipment i goes on row i + 1: label, then description, then
    // notes.
    const int row = static_cast<int>(i) + 1;
    equipment->addWidget(NewLabel(nullptr, kEquipment[i].label, fields_[kSingleFields + 2 * i]),
                         row, 0);
    equipment->addWidget(fields_[kSingleFields + 2 * i], row, 1);
    equipment->addWidget(fields_[kSingleFields + 2 * i + 1], row, 2);
  }
  equipment->setColumnStretch(1, 1);
  equipment->setColumnStretch(2, 1);

  auto* print = NewButton(this, "&Print", "printButton");
  auto* save = NewButton(this, "&Save", "saveButton");
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  auto* title = NewWindowCaption(this, QStringLiteral("Unit Details"), "titleLabel");

  auto* right = new QVBoxLayout;
  right->addLayout(singles);
  right->addSpacing(4);
  right->addLayout(equipment);
  right->addStretch(1);
  auto* fields = new QHBoxLayout;
  // The list and the fields share the width 1 to 6.
  fields->addWidget(select_frame, 1);
  fields->addLayout(right, 6);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {print, save, main_menu}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(title);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(buttons);

  QWidget* previous = nullptr;
  // Tab runs through fields_ in array order, so each equipment row goes description, then notes,
  // before the next row.
  for (QLineEdit* field : fields_) {
    if (previous) setTabOrder(previous, field);
    previous = field;
  }
  // From the last field, Tab goes on to the buttons, the list and the unit id, whose focus the
  // event filter passes straight to the first field.
  SetTabChain({previous, print, save, main_menu, unit_list_, unit_id_edit_});

  // The UnitId comes from the list only: the field passes the focus on.
  unit_id_edit_->installEventFilter(this);

  // The chosen row's text, the unit id, goes to SelectUnit.
  OnRowSelected(unit_list_, this, [this](const QString& unit_id) { SelectUnit(unit_id); });
  connect(print, &QPushButton::clicked, this, &FrmDetails::PrintDetails);
  connect(save, &QPushButton::clicked, this, &FrmDetails::SaveDetails);
  connect(main_menu, &QPushButton::clicked, this, &FrmDetails::BackToMainMenu);
  ClickOnEscape(this, main_menu);
}

void FrmDetails::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  {
    // The list fills without selection signals; the blocker ends with this block, before
    // setCurrentRow.
    const QSignalBlocker block(unit_list_);
    for (const UnitRecord& unit : ReadUnits(context_.Data())) unit_list_->addItem(Q(unit.UnitId));
  }
  // Selecting row 0 after the blocker is gone shows the first unit's details. With no units
  // nothing is selected, the unit id stays empty, and Save refuses.
  if (unit_list_->count() > 0) unit_list_->setCurrentRow(0);
}

QStringList FrmDetails::ListedUnits() const { return ListTexts(unit_list_); }

void FrmDetails::ShowDetails(const UnitDetailRecord& details) {
  // UnitId is not among kWindowFields; SelectUnit sets it separately.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    fields_[i]->setText(Q(details.*kWindowFields[i]));
}

void FrmDetails::SelectUnit(const QString& unit_id) {
  // Made here as the classic window does; a file that cannot be made only means no details
  // are shown, and Save says why it cannot store them.
  (void)EnsureFile(context_.Data(), kUnitDetailsFile);
  unit_id_edit_->setText(unit_id);
  // The first record of the unit, or empty fields.
  ShowDetails(FindUnitDetails(context_.Data(), S(unit_id)).value_or(UnitDetailRecord{}));
}

UnitDetailRecord FrmDetails::WindowDetails() const {
  UnitDetailRecord details;
  // The UnitId comes from its field, which only SelectUnit fills.
  details.UnitId = S(unit_id_edit_->text());
  for (std::size_t i = 0; i < fields_.size(); ++i)
    details.*kWindowFields[i] = S(fields_[i]->text());
  return details;
}

void FrmDetails::SaveDetails() {
  // A false answer stops the save with nothing written.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  Dialogs& dialogs = context_.dialogs();
  const UnitDetailRecord details = WindowDetails();
  if (details.UnitId.empty()) {
    // A record without a unit could never be shown again.
    dialogs.Message(this, QString::fromUtf8(kDetailsNoUnitMessage), {}, MsgButtons::kOk,
                    MsgIcon::kExclamation);
    return;
  }
  // The file is made before saving; if that fails, the error is reported and SaveUnitDetails is
  // not called.
  if (SaveResult made = EnsureFile(context_.Data(), kUnitDetailsFile); !made) {
    ReportWriteFailure(context_, this, "UnitDetl.Dat", made.error);
    return;
  }
  // Saved but not confirmed on disk says so instead of the plain "saved".
  if (ReportSaveTrouble(context_, this, "UnitDetl.Dat",
                        SaveUnitDetails(context_.Data(), details))) {
    return;
  }
  // Reached only when ReportSaveTrouble had nothing to report.
  dialogs.Message(this, QString::fromUtf8(kDetailsSavedMessage));
}

void FrmDetails::PrintDetails() {
  // The sheet comes from the fields as shown, including unsaved edits; the document is ended once
  // it is composed, and the hourglass lasts until then.
  Hourglass busy;
  Surface& surface = context_.surface();
  ComposeUnitDetailsSheet(surface, context_.Company(), WindowDetails());
  surface.SurfaceAction(Surface::EndDocument);
}

void FrmDetails::BackToMainMenu() { close(); }

bool FrmDetails::eventFilter(QObject* watched, QEvent* event) {
  // Focus that reaches the unit id, by Tab or by click, moves on to the first field; returning
  // false lets the FocusIn itself still be delivered.
  if (watched == unit_id_edit_ && event->type() == QEvent::FocusIn) {
    fields_[0]->setFocus(Qt::TabFocusReason);
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

void FrmDetails::closeEvent(QCloseEvent* event) {
  // The main window comes back and the close is accepted.
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
