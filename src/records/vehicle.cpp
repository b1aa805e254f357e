/*
 * A window for keeping the vehicles' records: six boxes hold one vehicle, a list shows vehicles in
 * fixed columns, and a drop-down narrows the list to one owner. The constructor builds the widgets
 * and then Load fills the drop-downs from the tenants and the pick-list files, and the list from
 * Vehicles.dat. rows_ holds the whole record of each list row, index for index. Every refill of
 * the list goes through ShowVehicles, which also drops the selection and disables Remove. Clicking
 * a row copies its record into the boxes. Save and Remove write through the data store and then
 * reload or prune the list. Print List composes the rows as listed and hands them to the preview.
 */
#include "records/vehicle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/window_parts.h"
#include "surface/fonts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

// The window's size in twips, as SetUpWindow takes it.
constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;
// Widths in characters (not bytes) of the list's columns, shared by VehicleRow and FilterVehicles.
constexpr std::size_t kOwnerWidth = 15;
constexpr std::size_t kColumnWidth = 10;
constexpr std::size_t kStateWidth = 4;

// The first `count` characters of a UTF-8 text (a character of several bytes is one).
std::string_view LeftChars(std::string_view text, std::size_t count) {
  // Only lead bytes are counted: bytes of the form 10xxxxxx continue a character and are passed
  // over. The text is cut at the lead byte that would be character `count`. For "Zoë" and a count
  // of 2, the cut falls at the first byte of "ë" and gives "Zo". A shorter text comes back whole.
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return text.substr(0, i);
    ++chars;
  }
  return text;
}

// Counts bytes that are not UTF-8 continuation bytes, so each character counts once.
std::size_t CharCount(std::string_view text) {
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return chars;
}

// The text in exactly `width` characters.
std::string Column(std::string_view text, std::size_t width) {
  // The cut keeps at most `width` characters, so the subtraction below never goes negative. For
  // example, "Ford" in 10 becomes "Ford" and six blanks.
  std::string cell(LeftChars(text, width));
  cell.append(width - CharCount(cell), ' ');
  return cell;
}

// Only the blank character is trimmed; tabs and other spacing stay.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void FillDropDown(QComboBox* combo, const std::vector<std::string>& items) {
  for (const std::string& item : items) combo->addItem(Q(item));
  // No row is chosen, so the box starts empty; an editable box also has its typed text emptied.
  combo->setCurrentIndex(-1);
  if (combo->isEditable()) combo->setEditText(QString());
}

}  // namespace

// 15 + 1 + 4 × (10 + 1) + 4 = 64 characters a row, so rows line up in a fixed-pitch font.
std::string VehicleRow(const VehicleRecord& v) {
  return Column(v.Owner, kOwnerWidth) + ' ' + Column(v.Make, kColumnWidth) + ' ' +
         Column(v.Model, kColumnWidth) + ' ' + Column(v.Color, kColumnWidth) + ' ' +
         Column(v.License, kColumnWidth) + ' ' + Column(v.State, kStateWidth);
}

std::vector<VehicleRecord> FilterVehicles(const std::vector<VehicleRecord>& vehicles,
                                          const std::string& filter) {
  // The filter text "All" returns the list unfiltered, whatever the owners are called.
  if (filter == kAllOwners) return vehicles;
  // The filter is cut but not trimmed, while each owner is both cut and trimmed of blanks. An
  // owner of 20 characters therefore matches a filter whose first 15 characters equal its own.
  const std::string_view wanted = LeftChars(filter, kOwnerWidth);
  std::vector<VehicleRecord> shown;
  for (const VehicleRecord& vehicle : vehicles) {
    if (TrimSpaces(LeftChars(vehicle.Owner, kOwnerWidth)) == wanted) shown.push_back(vehicle);
  }
  return shown;
}

void ComposeVehicleListing(Surface& surface, const CompanyInfo& company,
                           const std::vector<std::string>& rows) {
  // The font changes come after the heading, so only the rows are set in 12-point Courier New. The
  // fixed pitch keeps VehicleRow's columns aligned. The caller ends the document.
  surface.SurfacePreview(true);
  surface.SurfaceTitle("Vehicle Listing");
  Letterhead(surface, company);
  surface.SurfaceParagraph(" ");
  surface.SurfaceFontSize(18);
  surface.SurfaceParagraph("Vehicle Listing");
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(12);
  surface.SurfaceFontName("Courier New");
  surface.SurfaceParagraph(" ");
  for (const std::string& row : rows) surface.SurfaceParagraph(row);
}

// Qt::Window makes this a top-level window even with a parent. BuildWindow has to come before
// Load, which fills the widgets it makes.
Vehicle::Vehicle(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  SetUpWindow(this, "Vehicle", QStringLiteral("Vehicle List"), kWindowWidth, kWindowHeight);
  BuildWindow();
  Load();
}

// A registered "Vehicle" window is reused, so Exit, which only hides, leaves its boxes and list as
// they were for the next opening.
Vehicle* Vehicle::Open(AppContext& context) { return ShowWindowOfRun<Vehicle>(context, "Vehicle"); }

void Vehicle::BuildWindow() {
  owner_combo_ = NewDropDown("ownerCombo", true);
  make_combo_ = NewDropDown("makeCombo", true);
  model_combo_ = NewDropDown("modelCombo", true);
  color_combo_ = NewDropDown("colorCombo", true);
  license_edit_ = NewLineEdit(this, "licenseEdit");
  state_combo_ = NewDropDown("stateCombo", true);
  // The filter cannot be typed in: it holds only "All" or a tenant's name.
  filter_combo_ = NewDropDown("filterCombo", false);

  vehicle_list_ = new QListWidget;
  vehicle_list_->setObjectName(QStringLiteral("vehicleList"));
  // A fixed-pitch font lines up the columns VehicleRow pads. The TypeWriter hint asks for a
  // monospace font when the mapped family is missing.
  QFont fixed(MappedFontFamily("Courier New"));
  fixed.setStyleHint(QFont::TypeWriter);
  fixed.setPointSize(9);
  vehicle_list_->setFont(fixed);

  auto* save = NewButton(this, "&Save", "saveButton");
  remove_button_ = NewButton(this, "Remove", "removeButton");
  // Remove stays disabled until SelectRow has a row; ShowVehicles disables it again.
  remove_button_->setEnabled(false);
  auto* view = NewButton(this, "&View", "viewButton");
  auto* print = NewButton(this, "Print List", "printListButton");
  auto* exit = NewButton(this, "E&xit", "exitButton");

  auto* boxes = new QGridLayout;
  boxes->setVerticalSpacing(0);
  struct Box {
    const char* caption;
    QWidget* field;
    int stretch;
  };
  // The stretches total 18, so the owner column gets 4/18 of the width and the state column 2/18.
  const Box kBoxes[] = {{"Owner", owner_combo_, 4},    {"Make", make_combo_, 3},
                        {"Model", model_combo_, 3},    {"Color", color_combo_, 3},
                        {"License", license_edit_, 3}, {"State", state_combo_, 2}};
  for (int i = 0; i < static_cast<int>(std::size(kBoxes)); ++i) {
    boxes->addWidget(NewLabel(nullptr, kBoxes[i].caption, kBoxes[i].field), 0, i);
    // The columns share the width by their stretch, not by the boxes' own wishes.
    kBoxes[i].field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Keeps a box visible when the window is made narrow.
    kBoxes[i].field->setMinimumWidth(40);
    boxes->addWidget(kBoxes[i].field, 1, i);
    boxes->setColumnStretch(i, kBoxes[i].stretch);
  }
  auto* box_buttons = new QHBoxLayout;
  box_buttons->addWidget(save);
  box_buttons->addWidget(remove_button_);
  box_buttons->addStretch(1);

  auto* filter_row = new QHBoxLayout;
  filter_row->addWidget(NewLabel(nullptr, "List", filter_combo_));
  filter_row->addWidget(filter_combo_, 1);
  filter_row->addWidget(view);
  filter_row->addStretch(1);
  filter_row->addWidget(print);
  filter_row->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addLayout(box_buttons);
  layout->addWidget(vehicle_list_, 1);
  layout->addLayout(filter_row);

  SetTabChain({owner_combo_, make_combo_, model_combo_, color_combo_, license_edit_, state_combo_,
               save, remove_button_, vehicle_list_, filter_combo_, view, print, exit});

  // Enter in the owner box or the filter shows the list.
  owner_combo_->installEventFilter(this);
  // An editable combo's keys reach its line edit first, so the filter is installed there too.
  if (owner_combo_->lineEdit()) owner_combo_->lineEdit()->installEventFilter(this);
  filter_combo_->installEventFilter(this);

  // Only a mouse click fills the boxes; moving the current row with the keyboard does not.
  connect(vehicle_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectRow(vehicle_list_->row(item)); });
  connect(save, &QPushButton::clicked, this, &Vehicle::SaveVehicleCommand);
  connect(remove_button_, &QPushButton::clicked, this, &Vehicle::RemoveVehicleCommand);
  connect(view, &QPushButton::clicked, this, &Vehicle::View);
  connect(print, &QPushButton::clicked, this, &Vehicle::PrintList);
  connect(exit, &QPushButton::clicked, this, &Vehicle::Exit);
}

void Vehicle::Load() {
  PlaceOverMainWindow(this, context_.MainWindow());
  const DataDir& dir = context_.Data();
  std::vector<std::string> renters;
  for (TenantRecord tenant : ReadTenants(dir)) renters.push_back(std::move(tenant.RenterName));
  // The owner box and the filter get the same tenant names; a name held by two tenants appears
  // twice.
  FillDropDown(owner_combo_, renters);
  filter_combo_->addItem(QString::fromUtf8(kAllOwners));
  for (const std::string& name : renters) filter_combo_->addItem(Q(name));
  FillDropDown(make_combo_, ReadListLines(dir, kMakeFile));
  FillDropDown(model_combo_, ReadListLines(dir, kModelFile));
  FillDropDown(color_combo_, ReadListLines(dir, kColorFile));
  FillDropDown(state_combo_, ReadListLines(dir, kStateFile));
  LoadVehicleList();
  // The list was just filled unfiltered, which matches "All". Changing the filter does nothing
  // until View or Enter.
  filter_combo_->setCurrentIndex(0);
}

void Vehicle::ShowVehicles(std::vector<VehicleRecord> vehicles) {
  // rows_ and the list's items are rebuilt together, so row i of the list is always rows_[i]. The
  // old selection is dropped because its index may now name another vehicle.
  rows_ = std::move(vehicles);
  selected_row_ = -1;
  remove_button_->setEnabled(false);
  vehicle_list_->clear();
  for (const VehicleRecord& vehicle : rows_) vehicle_list_->addItem(Q(VehicleRow(vehicle)));
}

void Vehicle::LoadVehicleList() { ShowVehicles(ReadVehicles(context_.Data())); }

// These are the rows as displayed (cut and padded, and filtered if View ran), which is what Print
// List prints.
QStringList Vehicle::ListedRows() const { return ListTexts(vehicle_list_); }

VehicleRecord Vehicle::WindowVehicle() const {
  VehicleRecord vehicle;
  // The editable combos give their typed text, so a value need not be one of the drop-down's rows.
  vehicle.Owner = S(owner_combo_->currentText());
  vehicle.Make = S(make_combo_->currentText());
  vehicle.Model = S(model_combo_->currentText());
  vehicle.Color = S(color_combo_->currentText());
  vehicle.License = S(license_edit_->text());
  vehicle.State = S(state_combo_->currentText());
  return vehicle;
}

void Vehicle::SelectRow(int row) {
  // A click outside the rows, such as row -1, changes nothing.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // The row's whole record, not its cut columns.
  const VehicleRecord& vehicle = rows_[static_cast<std::size_t>(row)];
  owner_combo_->setEditText(Q(vehicle.Owner));
  make_combo_->setEditText(Q(vehicle.Make));
  model_combo_->setEditText(Q(vehicle.Model));
  color_combo_->setEditText(Q(vehicle.Color));
  license_edit_->setText(Q(vehicle.License));
  state_combo_->setEditText(Q(vehicle.State));
  // A long value shows its beginning, as the list does.
  for (QComboBox* combo : {owner_combo_, make_combo_, model_combo_, color_combo_, state_combo_}) {
    // Each of these combos is editable, so lineEdit() is not null.
    combo->lineEdit()->setCursorPosition(0);
  }
  license_edit_->setCursorPosition(0);
  selected_row_ = row;
  vehicle_list_->setCurrentRow(row);
  remove_button_->setEnabled(true);
}

void Vehicle::SaveVehicleCommand() {
  // A false answer ends the save before any check or write.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  Dialogs& dialogs = context_.dialogs();
  const VehicleRecord vehicle = WindowVehicle();
  // Only an empty text is refused; make, model, colour and state may be left empty.
  if (vehicle.Owner.empty()) {
    dialogs.Message(this, QString::fromUtf8(kVehicleOwnerMissingMessage));
    return;
  }
  if (vehicle.License.empty()) {
    dialogs.Message(this, QString::fromUtf8(kVehicleLicenseMissingMessage));
    return;
  }
  const DataDir& dir = context_.Data();
  // The pick lists remember new values first. A list that could not take its value is said
  // after the vehicle itself is saved, so the vehicle is never held back by a list.
  std::string list_file;
  SaveResult list_trouble;
  for (const auto& [file, value] :
       {std::pair{kMakeFile, &vehicle.Make}, std::pair{kModelFile, &vehicle.Model},
        std::pair{kColorFile, &vehicle.Color}, std::pair{kStateFile, &vehicle.State}}) {
    SaveResult added = AddLineIfAbsent(dir, file, *value);
    // Each list is still written, but only the first list with a failure or a warning is kept to
    // report.
    if (list_file.empty() && (!added || !added.warning.empty())) {
      list_file = std::string(file);
      list_trouble = std::move(added);
    }
  }
  // The vehicle is written after its lists and regardless of how they went.
  if (SaveResult saved = SaveVehicle(dir, vehicle); !saved) {
    ReportWriteFailure(context_, this, "Vehicles.dat",
                       saved.error);  // the boxes keep the vehicle for another try
    return;
  } else {
    // Saved all the same: a second try would store nothing new, so the boxes are cleared.
    // One warning of an unconfirmed flush is enough; a list that failed is always said.
    const bool warned = ReportUnconfirmedSave(context_, this, saved.warning);
    // If the vehicle's own unconfirmed warning was shown, a list's trouble is told only when it is
    // a failure. For example, a warning for the vehicle plus a mere warning for the colour list
    // shows one message, while a failed colour list shows a second.
    if (!warned || !list_trouble)
      ReportSaveTrouble(context_, this, list_file.c_str(), list_trouble);
  }
  // The owner box is kept, so several vehicles of one owner can be entered one after another.
  for (QComboBox* combo : {make_combo_, model_combo_, color_combo_, state_combo_}) {
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
  }
  license_edit_->clear();
  // The list is re-read whole, so it shows every vehicle again whatever the filter holds.
  LoadVehicleList();
}

void Vehicle::RemoveVehicleCommand() {
  // This also guards a call made while Remove is disabled, since selected_row_ is -1 after every
  // refill.
  if (selected_row_ < 0 || selected_row_ >= static_cast<int>(rows_.size())) {
    context_.dialogs().Message(this, QString::fromUtf8(kVehicleNotSelectedMessage));
    return;
  }
  // The selected row's own vehicle, whatever the boxes were changed to since.
  const VehicleRecord chosen = rows_[static_cast<std::size_t>(selected_row_)];
  if (SaveResult removed = RemoveVehicle(context_.Data(), chosen.Owner, chosen.License); !removed) {
    ReportWriteFailure(context_, this, "Vehicles.dat", removed.error);
    return;
  } else {
    ReportUnconfirmedSave(context_, this, removed.warning);
  }
  // The list is pruned in memory rather than re-read, so the current filter still holds. Every row
  // SameVehicle matches with the chosen one goes.
  std::vector<VehicleRecord> kept;
  for (const VehicleRecord& vehicle : rows_) {
    if (!vehicle.SameVehicle(chosen)) kept.push_back(vehicle);
  }
  ShowVehicles(std::move(kept));
}

void Vehicle::View() {
  // Each View re-reads Vehicles.dat, so other changes to the file show up too.
  ShowVehicles(FilterVehicles(ReadVehicles(context_.Data()), S(filter_combo_->currentText())));
}

void Vehicle::PrintList() {
  {
    Hourglass busy;
    Surface& surface = context_.surface();
    ComposeVehicleListing(surface, context_.Company(), [this] {
      std::vector<std::string> rows;
      for (const QString& row : ListedRows()) rows.push_back(S(row));
      return rows;
    }());
    surface.SurfaceAction(Surface::EndDocument);
  }
  hide();
  context_.ShowPreview(false);
}

void Vehicle::Exit() {
  // Hides rather than closes, so the window is not destroyed and Open can show it again.
  hide();
  context_.ShowMainWindow();
}

bool Vehicle::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the owner box lists by the filter drop-down's choice, not by the owner typed.
  if (event->type() == QEvent::KeyPress &&
      (watched == owner_combo_ || watched == owner_combo_->lineEdit() ||
       watched == filter_combo_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      View();
      // The key is consumed, so the combo does not act on Enter itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Vehicle::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  // WA_DeleteOnClose, set by SetUpWindow, then destroys the window.
  event->accept();
}

}  // namespace tenvora
