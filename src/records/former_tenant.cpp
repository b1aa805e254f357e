/*
 * Edits the records of OldRent.dat in a window whose list shows one renter name per record, in
 * file order, while listed_ holds the matching records row by row. Choosing a row copies its
 * record into the fields. Save and Delete go through SaveFormerTenantRow and
 * DeleteFormerTenantRow, which read the whole file again, check that the record at that row is
 * still the listed one, and write every record back. After a change lands, Reload reads the file
 * into the list again and reselects a row, so the list matches what was stored. The window is
 * registered by name so Open can reuse it, and closing it shows the main window again.
 */
#include "records/former_tenant.h"

#include <QCloseEvent>
#include <QFontMetrics>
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
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/record_edit.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "records/tenant_form_layout.h"
#include "records/tenant_sheet.h"
#include "records/window_parts.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// The one file this code rewrites; both the read for a rewrite and the write name it.
constexpr std::string_view kFormerTenantFile = "OldRent.dat";
constexpr const char* kSavedMessage = "Data has been recorded.";
constexpr const char* kDeletedMessage = "Renter has been deleted from records.";
constexpr const char* kSaveFailedMessage = "The former tenant could not be recorded: ";
constexpr const char* kDeleteFailedMessage = "The former tenant could not be deleted: ";

}  // namespace

// Looks up by name only, so with two former tenants of one name the first wins. With none, the
// result is a default record whose RenterName is kVacant and whose other fields keep their
// defaults.
TenantRecord FormerTenantShown(const DataDir& dir, const std::string& renter_name) {
  if (std::optional<TenantRecord> former = FindFormerTenant(dir, renter_name)) return *former;
  TenantRecord none;
  none.RenterName = std::string(kVacant);
  return none;
}

namespace {

// OldRent.dat's records for a rewrite, with record `row` checked against what was listed.
SaveResult ReadForRowChange(const DataDir& dir, std::size_t row, const TenantRecord& listed,
                            std::vector<Record>& records) {
  std::string error;
  // The whole file is read so it can be written back with one record changed; a read that fails
  // returns its error before anything is compared or written.
  if (!ReadRecordsForRewrite(dir, kFormerTenantFile, TenantRecord::kFieldCount, records, error)) {
    return SaveResult::Failed(error);
  }
  // Appending changes no existing record, so there is nothing to compare.
  if (row == kNoFormerTenantRow) return SaveResult::Ok();
  // The size test comes first so records[row] is read only when it exists. A shorter file, or a
  // record that differs in any field, means the file changed since the list was read, and nothing
  // is written.
  if (row >= records.size() || TenantRecord::FromRecord(records[row]) != listed) {
    return SaveResult::Failed(kFormerTenantsChanged);
  }
  return SaveResult::Ok();
}

// Writes every record back in order. A failed write returns its error; a write that landed still
// carries any warning, which SayDone then shows in place of the plain message.
SaveResult WriteFormerTenants(const DataDir& dir, const std::vector<Record>& records) {
  std::string error;
  std::string warning;
  if (!WriteRecordFile(dir, kFormerTenantFile, records, &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

}  // namespace

SaveResult SaveFormerTenantRow(const DataDir& dir, std::size_t row, const TenantRecord& listed,
                               const TenantRecord& edited) {
  std::vector<Record> records;
  // The read-and-check step runs first, so a refused row leaves OldRent.dat untouched.
  if (SaveResult read = ReadForRowChange(dir, row, listed, records); !read) return read;
  // kNoFormerTenantRow is the largest size_t, so it cannot equal a real row.
  if (row == kNoFormerTenantRow) {
    records.push_back(edited.ToRecord());
  } else {
    // Fields() leaves UnitId empty, so the listed record's UnitId is copied back: a listed UnitId
    // "4B" and an edited UnitId "" store "4B" with the edited values of the other fields.
    TenantRecord updated = edited;
    updated.UnitId = listed.UnitId;
    records[row] = updated.ToRecord();
  }
  return WriteFormerTenants(dir, records);
}

SaveResult DeleteFormerTenantRow(const DataDir& dir, std::size_t row, const TenantRecord& listed) {
  // With nothing listed there is no record to remove, so the file is neither read nor written.
  if (row == kNoFormerTenantRow) return SaveResult::Ok();
  std::vector<Record> records;
  if (SaveResult read = ReadForRowChange(dir, row, listed, records); !read) return read;
  // Later records move up one place; Reload(row) in Delete then selects the record that followed,
  // or the new last one.
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(row));
  return WriteFormerTenants(dir, records);
}

FormerTenant* FormerTenant::Open(AppContext& context) {
  // A window already registered under kWindowName is reused instead of a second one being made.
  auto* window = context.Find<FormerTenant>(kWindowName);
  if (window) {
    window->Reload();  // a move-out may have added a name since it was filled
  } else {
    window = new FormerTenant(context);
  }
  window->show();
  window->raise();
  window->activateWindow();
  // The main window is hidden only after this one is shown, so a window stays on screen.
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

FormerTenant::FormerTenant(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QString::fromLatin1(kWindowName));
  // Closing destroys the window; closeEvent brings the main window back first.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  // Sizes are given in twips and converted for the screen.
  resize(TwipsToPixels(8850), TwipsToPixels(5100));
  BuildWindow();
  PlaceOverMainWindow(this, context_.MainWindow());
  KeyFilter::Install(this, QuoteMode::kApostrophe, context_.dialogs());
  // Registering lets the next Open find this window. Reload comes after BuildWindow because it
  // fills widgets that BuildWindow makes.
  context_.RegisterWindow(kWindowName, this);
  Reload();
}

void FormerTenant::BuildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setMenuBar(BuildMenus());

  auto* list_frame = new QGroupBox(QStringLiteral("Select a Unit"), this);
  name_list_ = new QListWidget(list_frame);
  name_list_->setObjectName(QStringLiteral("nameList"));
  auto* frame_layout = new QVBoxLayout(list_frame);
  frame_layout->addWidget(name_list_);

  // currentRowChanged follows keyboard moves. itemClicked also fires on the row already current,
  // so clicking it again shows its stored record and drops unsaved edits.
  connect(name_list_, &QListWidget::currentRowChanged, this, &FormerTenant::SelectName);
  connect(name_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectName(name_list_->row(item)); });

  forwarding_address_ = NewLineEdit(this, "forwardingAddressEdit");
  city_state_zip_ = NewLineEdit(this, "cityStateZipEdit");
  renter_name_ = NewLineEdit(this, "renterNameEdit");
  home_phone_ = NewLineEdit(this, "homePhoneEdit");
  work_phone_ = NewLineEdit(this, "workPhoneEdit");
  lease_started_ = NewLineEdit(this, "leaseStartedEdit");
  lease_ended_ = NewLineEdit(this, "leaseEndedEdit");
  move_out_date_ = NewLineEdit(this, "moveOutDateEdit");
  security_deposit_ = NewLineEdit(this, "securityDepositEdit");
  pet_deposit_ = NewLineEdit(this, "petDepositEdit");
  other_occupants_ = NewLineEdit(this, "otherOccupantsEdit");
  date_mailed_ = NewLineEdit(this, "dateMailedEdit");
  deposit_returned_ = NewLineEdit(this, "depositReturnedEdit");
  monthly_rent_ = NewLineEdit(this, "monthlyRentEdit");

  // Each field is sized to fit its sample text: phones, dates and amounts each have their own
  // sample.
  for (QLineEdit* phone : {home_phone_, work_phone_})
    FitFieldTo(phone, QString::fromUtf8(kPhoneSample));
  for (QLineEdit* date : {lease_started_, lease_ended_, move_out_date_, date_mailed_}) {
    FitFieldTo(date, QString::fromUtf8(kDateSample));
  }
  for (QLineEdit* amount : {security_deposit_, pet_deposit_, deposit_returned_, monthly_rent_}) {
    FitFieldTo(amount, QString::fromUtf8(kAmountSample));
  }

  // Each AddRow is one line of the form: a leading label, then the fields and in-line labels that
  // follow it.
  TenantFieldGrid grid;
  grid.AddRow(NewLabel(this, "Renter's &Name ", renter_name_), {renter_name_});
  grid.AddRow(NewLabel(this, "Forwarding &Address ", forwarding_address_), {forwarding_address_});
  grid.AddRow(NewLabel(this, "&City, St, Zip ", city_state_zip_), {city_state_zip_});
  grid.AddRow(NewLabel(this, "Renter's &Home Phone ", home_phone_),
              {home_phone_, NewLabel(this, "Renter's &Work Phone ", work_phone_), work_phone_});
  grid.AddRow(NewLabel(this, "Lease Period:"),
              {NewLabel(this, "&Started", lease_started_), lease_started_,
               NewLabel(this, "&Ended", lease_ended_), lease_ended_});
  grid.AddRow(NewLabel(this, "&Move Out Date", move_out_date_),
              {move_out_date_, NewLabel(this, "Monthly Rent", monthly_rent_), monthly_rent_});
  grid.AddRow(NewLabel(this, "Deposits:"),
              {NewLabel(this, "Se&curity", security_deposit_), security_deposit_,
               NewLabel(this, "P&et", pet_deposit_), pet_deposit_});
  grid.AddRow(NewLabel(this, "Amt. Deposit Returned", deposit_returned_),
              {deposit_returned_, NewLabel(this, "Date Mailed", date_mailed_), date_mailed_});
  grid.AddRow(NewLabel(this, "Other &Occupants", other_occupants_), {other_occupants_});

  auto* title = NewWindowCaption(this, QStringLiteral("Former Tenants"), "titleLabel");
  title->setAlignment(Qt::AlignCenter);

  auto* remove = NewButton(this, "&Delete", "deleteButton");
  auto* save = NewButton(this, "&Save", "saveButton");
  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  connect(remove, &QPushButton::clicked, this, &FormerTenant::Delete);
  connect(save, &QPushButton::clicked, this, &FormerTenant::Save);
  connect(main_menu, &QPushButton::clicked, this, &FormerTenant::MainMenu);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &FormerTenant::MainMenu);

  LayOutTenantForm(outer, list_frame, title, grid, {remove, save, main_menu});

  // Tab runs from the list through the fields in screen order, then the buttons.
  QWidget* order[] = {name_list_,
                      renter_name_,
                      forwarding_address_,
                      city_state_zip_,
                      home_phone_,
                      work_phone_,
                      lease_started_,
                      lease_ended_,
                      move_out_date_,
                      monthly_rent_,
                      security_deposit_,
                      pet_deposit_,
                      deposit_returned_,
                      date_mailed_,
                      other_occupants_,
                      remove,
                      save,
                      main_menu};
  // Chains each widget to the next; starting at 1 keeps order[i - 1] in range.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

QMenuBar* FormerTenant::BuildMenus() {
  auto* bar = new QMenuBar(this);
  QMenu* print = bar->addMenu(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("printMenu"));
  QAction* data_sheet = print->addAction(QStringLiteral("&Data Sheet"));
  data_sheet->setObjectName(QStringLiteral("dataSheetAction"));
  connect(data_sheet, &QAction::triggered, this, &FormerTenant::PrintDataSheet);
  return bar;
}

void FormerTenant::Reload(int row) {
  // Signals are blocked while the list is rebuilt, so clear, addItem and setCurrentRow do not call
  // SelectName against a half-filled listed_. The explicit call at the end does that once.
  const QSignalBlocker quiet(name_list_);
  name_list_->clear();
  // The fields are emptied first, so an empty file leaves no earlier record on show.
  ShowFields(TenantRecord{});
  listed_ = ReadFormerTenants(context_.Data());
  for (const TenantRecord& former : listed_) name_list_->addItem(Q(former.RenterName));
  FitListToNames();
  // An empty file leaves no current row and empty fields; Save then appends.
  if (name_list_->count() == 0) return;
  // The row is clamped into the list: with 3 names, Reload(5) selects row 2 and Reload(-1) selects
  // row 0. Save of a new record passes the old count, which after the append is the new last row.
  // Deleting the last of 3 rows passes 2, which is clamped to 1.
  row = std::clamp(row, 0, name_list_->count() - 1);
  name_list_->setCurrentRow(row);
  SelectName(row);
}

// An empty string when no row is current.
QString FormerTenant::SelectedName() const {
  QListWidgetItem* item = name_list_->currentItem();
  return item ? item->text() : QString();
}

// UnitId is left empty. Some window fields are kept in record fields of other names: the move-out
// date in RentDueDay, the date mailed in PetTypes and the amount returned in CleaningFee.
// ShowFields uses the same pairing, so a record that is shown and saved keeps each value in place.
TenantRecord FormerTenant::Fields() const {
  TenantRecord f;
  f.StreetAddress = S(forwarding_address_->text());
  f.CityStateZip = S(city_state_zip_->text());
  f.RenterName = S(renter_name_->text());
  f.HomePhone = S(home_phone_->text());
  f.WorkPhone = S(work_phone_->text());
  f.LeaseStart = S(lease_started_->text());
  f.LeaseEnd = S(lease_ended_->text());
  f.RentDueDay = S(move_out_date_->text());
  f.SecurityDeposit = S(security_deposit_->text());
  f.PetDeposit = S(pet_deposit_->text());
  f.OtherOccupants = S(other_occupants_->text());
  f.PetTypes = S(date_mailed_->text());
  f.CleaningFee = S(deposit_returned_->text());
  f.RentAmount = S(monthly_rent_->text());
  return f;
}

// Must pair widgets and record fields exactly as Fields() does.
void FormerTenant::ShowFields(const TenantRecord& f) {
  ShowFieldText(forwarding_address_, Q(f.StreetAddress));
  ShowFieldText(city_state_zip_, Q(f.CityStateZip));
  ShowFieldText(renter_name_, Q(f.RenterName));
  ShowFieldText(home_phone_, Q(f.HomePhone));
  ShowFieldText(work_phone_, Q(f.WorkPhone));
  ShowFieldText(lease_started_, Q(f.LeaseStart));
  ShowFieldText(lease_ended_, Q(f.LeaseEnd));
  ShowFieldText(move_out_date_, Q(f.RentDueDay));
  ShowFieldText(security_deposit_, Q(f.SecurityDeposit));
  ShowFieldText(pet_deposit_, Q(f.PetDeposit));
  ShowFieldText(other_occupants_, Q(f.OtherOccupants));
  ShowFieldText(date_mailed_, Q(f.PetTypes));
  ShowFieldText(deposit_returned_, Q(f.CleaningFee));
  ShowFieldText(monthly_rent_, Q(f.RentAmount));
}

void FormerTenant::SelectName(int row) {
  // Checked against listed_, so -1 from a cleared list, or a row past the records, changes
  // nothing.
  if (row < 0 || static_cast<std::size_t>(row) >= listed_.size()) return;
  ShowFields(listed_[static_cast<std::size_t>(row)]);
  renter_name_->setFocus();
}

void FormerTenant::FitListToNames() {
  // Names are longer than unit ids: the list widens for them, up to a third of the window.
  const QFontMetrics metrics(name_list_->font());
  int widest = 0;
  for (int row = 0; row < name_list_->count(); ++row) {
    widest = std::max(widest, metrics.horizontalAdvance(name_list_->item(row)->text()));
  }
  // The widest name plus both frame edges, a margin and the scroll bar's width, so the longest
  // name fits beside a scroll bar.
  const int room = widest + 2 * name_list_->frameWidth() + 12 +
                   name_list_->verticalScrollBar()->sizeHint().width();
  // Bounded between 1500 and 3300 twips; an empty list gets the lower bound.
  name_list_->setMinimumWidth(std::clamp(room, TwipsToPixels(1500), TwipsToPixels(3300)));
}

void FormerTenant::ReportFailure(const char* what, const std::string& error) {
  Dialogs& dialogs = context_.dialogs();
  // The changed-file error is recognised by its text. The list is read again at the same row,
  // clamped, so the user can choose afresh. Other errors keep the list as it is and show the error
  // after `what`.
  if (error == kFormerTenantsChanged) {
    dialogs.Message(this, QString::fromUtf8(kFormerTenantsChanged), {}, MsgButtons::kOk,
                    MsgIcon::kExclamation);
    Reload(name_list_->currentRow());
    return;
  }
  dialogs.Message(this, QString::fromUtf8(what) + Q(error), {}, MsgButtons::kOk,
                  MsgIcon::kExclamation);
}

void FormerTenant::SayDone(const SaveResult& result, const char* done) {
  // ReportSaveTrouble returns true when it has told of a problem, and then the plain `done` is not
  // shown as well.
  if (!ReportSaveTrouble(context_, this, "OldRent.dat", result)) {
    context_.dialogs().Message(this, QString::fromUtf8(done));
  }
}

void FormerTenant::Save() {
  // A false answer cancels the save with nothing written.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  const int row = name_list_->currentRow();
  // Without a valid current row, the fields are saved as a new record at the end of the file.
  const bool listed = row >= 0 && static_cast<std::size_t>(row) < listed_.size();
  const SaveResult result =
      listed ? SaveFormerTenantRow(context_.Data(), static_cast<std::size_t>(row),
                                   listed_[static_cast<std::size_t>(row)], Fields())
             : SaveFormerTenantRow(context_.Data(), kNoFormerTenantRow, {}, Fields());
  if (!result) {
    ReportFailure(kSaveFailedMessage, result.error);
    return;
  }
  // The row keeps its place; a new record is the last row. Reading the file again shows the
  // record as stored (and a changed name in the list).
  Reload(listed ? row : static_cast<int>(listed_.size()));
  // The message comes after Reload, so the list behind it already shows the stored state.
  SayDone(result, kSavedMessage);
}

void FormerTenant::Delete() {
  const int row = name_list_->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= listed_.size()) return;  // nothing listed
  // There is no confirmation. The record is found by row and checked against its listed copy.
  const SaveResult result = DeleteFormerTenantRow(context_.Data(), static_cast<std::size_t>(row),
                                                  listed_[static_cast<std::size_t>(row)]);
  if (!result) {
    ReportFailure(kDeleteFailedMessage, result.error);
    return;
  }
  // Reload(row) selects the record that moved into the deleted row's place.
  Reload(row);
  SayDone(result, kDeletedMessage);
}

void FormerTenant::PrintDataSheet() {
  // Prints the fields as shown, including edits not yet saved; the hourglass lasts until the sheet
  // is composed.
  Hourglass busy;
  Surface& surface = context_.surface();
  surface.SurfacePreview(false);
  ComposeFormerTenantSheet(surface, context_.Company(), Fields());
}

// close() runs closeEvent, which shows the main window; WA_DeleteOnClose then destroys this one.
void FormerTenant::MainMenu() { close(); }

void FormerTenant::closeEvent(QCloseEvent* event) {
  // The event is accepted so the close goes ahead.
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
