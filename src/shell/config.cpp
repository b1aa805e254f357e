/*
 * Builds and runs the setup window for the company information and the employee list. The
 * constructor builds the widgets, installs the key filter, then loads. Loading reads the employees
 * into a list kept sorted by EmployeeInsertRow and fills the company fields, writing an empty
 * company file first when none can be read. Save writes the four company fields and then updates
 * the context's copy. Add and Remove write the employee file before the shown list changes, so a
 * failed write leaves the list matching the disk. Each write reports a failure, or a save not
 * confirmed on disk, in a message box.
 */
#include "shell/config.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "data/company.h"
#include "data/save_result.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"

namespace tenvora {

namespace {

// Minimum window size, passed through TwipsToPixels at construction.
constexpr int kWindowWidth = 8955;
constexpr int kWindowHeight = 5400;

// Orders names by a case-insensitive comparison first and uses the case-sensitive one only to
// break ties. So 'adams' sorts before 'Baker', and 'Adams' sorts before 'adams' because 'A'
// precedes 'a'.
bool EmployeeLess(const QString& a, const QString& b) {
  const int folded = QString::compare(a, b, Qt::CaseInsensitive);
  if (folded != 0) return folded < 0;
  return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Each field is laid out under its label with a 4-pixel gap after it. The new edit is returned so
// the caller can keep it as a member.
QLineEdit* AddField(QVBoxLayout* layout, const char* label, const char* name, QWidget* parent) {
  auto* field = NewLineEdit(parent, name);
  // The company fields are set apart by a grey background.
  SetApartField(field, 0.11);
  layout->addWidget(NewLabel(parent, label, field));
  layout->addWidget(field);
  layout->addSpacing(4);
  return field;
}

}  // namespace

// A linear walk past every row that does not sort after name, so an empty list gives 0 and a new
// name lands after its exact equals. Example: rows Adams, baker, Cole with name Baker. Baker is
// not less than Adams, so the walk moves on; it is less than baker ('B' before 'b'), so it stops
// at row 1.
int EmployeeInsertRow(const QStringList& rows, const QString& name) {
  int row = 0;
  while (row < rows.size() && !EmployeeLess(name, rows[row])) ++row;
  return row;
}

Config::Config(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("Config"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  BuildWindow();
  // A record file cannot hold a double quote; Enter moves on as Tab does.
  KeyFilter::Install(this, QuoteMode::kApostropheEnterAsTab, context_.dialogs());
  // Load runs after BuildWindow because it fills the edits and the list created there.
  Load();
}

void Config::BuildWindow() {
  auto* company = new QGroupBox(QStringLiteral("Company Information"), this);
  company->setObjectName(QStringLiteral("companyFrame"));
  auto* company_layout = new QVBoxLayout(company);
  name_edit_ = AddField(company_layout, "Name", "nameEdit", company);
  address_edit_ = AddField(company_layout, "Address", "addressEdit", company);
  city_state_zip_edit_ = AddField(company_layout, "City, State Zip", "cityStateZipEdit", company);
  phone_edit_ = AddField(company_layout, "Phone Number", "phoneEdit", company);
  company_layout->addStretch(1);
  auto* save = NewButton(company, "&Save", "saveButton");
  auto* save_row = new QHBoxLayout;
  save_row->addStretch(1);
  save_row->addWidget(save);
  company_layout->addLayout(save_row);

  auto* employees = new QGroupBox(QStringLiteral("Employees"), this);
  employees->setObjectName(QStringLiteral("employeeFrame"));
  auto* employee_layout = new QVBoxLayout(employees);
  auto* entry_row = new QHBoxLayout;
  new_employee_edit_ = NewLineEdit(employees, "newEmployeeEdit");
  auto* add = NewButton(employees, "&Add", "addButton");
  auto* remove = NewButton(employees, "&Remove", "removeButton");
  new_employee_edit_->setMinimumWidth(100);
  for (QPushButton* button : {add, remove}) {
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
  }
  entry_row->addWidget(new_employee_edit_, 1);
  entry_row->addWidget(add);
  entry_row->addWidget(remove);
  employee_layout->addLayout(entry_row);
  employee_list_ = new QListWidget(employees);
  employee_list_->setObjectName(QStringLiteral("employeeList"));
  employee_layout->addWidget(employee_list_, 1);

  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  auto* user_info = NewWindowCaption(this, QStringLiteral("User Info"), "userInfoLabel");

  auto* frames = new QHBoxLayout;
  frames->addWidget(company, 1);
  frames->addWidget(employees, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(main_menu, 0, Qt::AlignBottom);
  bottom->addStretch(1);
  bottom->addWidget(user_info, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(frames, 1);
  layout->addLayout(bottom);

  // Tab (and Enter) go down the company fields, then to the employee entry.
  setTabOrder(name_edit_, address_edit_);
  setTabOrder(address_edit_, city_state_zip_edit_);
  setTabOrder(city_state_zip_edit_, phone_edit_);
  setTabOrder(phone_edit_, save);
  setTabOrder(save, new_employee_edit_);
  setTabOrder(new_employee_edit_, add);
  setTabOrder(add, remove);
  setTabOrder(remove, employee_list_);
  setTabOrder(employee_list_, main_menu);

  connect(save, &QPushButton::clicked, this, &Config::Save);
  connect(add, &QPushButton::clicked, this, &Config::AddEmployee);
  connect(remove, &QPushButton::clicked, this, &Config::RemoveEmployee);
  connect(main_menu, &QPushButton::clicked, this, &Config::BackToMainMenu);
}

void Config::Load() {
  // The placement happens only here, and Load runs only at construction, so a hidden and reshown
  // window keeps its last position.
  PlaceOverMainWindow(this, context_.MainWindow());
  // Every name goes through InsertEmployee, so the list is sorted even when the file is not.
  for (const std::string& name : ReadEmployees(context_.Data())) InsertEmployee(Q(name));
  CompanyInfo info;
  if (!LoadCompanyInfo(context_.Data(), info)) {
    // Missing or short (as after the first start): four empty lines, read again.
    std::string warning;
    // Only a warning from a write that succeeded is shown here. The fields then come from the
    // second read, or stay empty from the fresh CompanyInfo.
    if (WriteEmptyCompanyFile(context_.Data(), nullptr, &warning)) ReportUnconfirmedSave(warning);
    // Reset before the second read so that nothing from the failed first read is kept.
    info = CompanyInfo{};
    LoadCompanyInfo(context_.Data(), info);
  }
  name_edit_->setText(Q(info.CompanyName));
  address_edit_->setText(Q(info.CompanyAddress));
  city_state_zip_edit_->setText(Q(info.CompanyCityStateZip));
  phone_edit_->setText(Q(info.CompanyPhone));
}

// Reads the list's current text row by row; InsertEmployee and RemoveEmployee both work from this
// snapshot of what is shown.
QStringList Config::Employees() const {
  QStringList rows;
  for (int row = 0; row < employee_list_->count(); ++row) {
    rows << employee_list_->item(row)->text();
  }
  return rows;
}

void Config::InsertEmployee(const QString& name) {
  // The rows are rebuilt on each insert, so loading n names does a full scan per name.
  employee_list_->insertItem(EmployeeInsertRow(Employees(), name), name);
}

// file names the file in the message; error is the text from the failed write.
void Config::ReportWriteFailure(const char* file, const std::string& error) {
  context_.dialogs().Message(
      this, QStringLiteral("Tenvora could not write %1: %2").arg(QString::fromUtf8(file), Q(error)),
      {}, MsgButtons::kOk, MsgIcon::kExclamation);
}

void Config::ReportUnconfirmedSave(const std::string& warning) {
  if (warning.empty()) return;
  context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(warning)), {}, MsgButtons::kOk,
                             MsgIcon::kExclamation);
}

void Config::Save() {
  // The company's fields only: the employee entry beside them is saved by Add.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), name_edit_->parentWidget())) return;
  CompanyInfo info{S(name_edit_->text()), S(address_edit_->text()), S(city_state_zip_edit_->text()),
                   S(phone_edit_->text())};
  std::string error;
  std::string warning;
  // On a failed write, the context's company copy is left unchanged and no CompanyChanged is sent.
  if (!SaveCompanyInfo(context_.Data(), info, &error, &warning)) {
    ReportWriteFailure("Company.Dat", error);
    return;
  }
  // The context copy and the signal are updated only after the file write succeeded, so listeners
  // see what was written.
  context_.Company() = info;
  emit context_.CompanyChanged();
  // Saved but not confirmed on disk says so instead of the plain "saved".
  if (!warning.empty()) {
    ReportUnconfirmedSave(warning);
    return;
  }
  context_.dialogs().Message(this, QString::fromUtf8(kCompanySavedMessage));
}

void Config::AddEmployee() {
  // The entry is offered as a one-item list; if the question is declined, focus returns to the
  // entry and its text is kept.
  const auto storable =
      AskToStoreNearestLetters(context_.dialogs(), this, {new_employee_edit_->text()});
  if (!storable) {
    new_employee_edit_->setFocus();
    return;
  }
  // The entry shows the storable form before it is read back, so the file and the list get the
  // same text.
  new_employee_edit_->setText(storable->front());
  const QString name = new_employee_edit_->text();
  std::string error;
  std::string warning;
  // The name is appended to the file before the list changes, so a failed write leaves both as
  // they were and the entry keeps the name for another try.
  if (!AppendEmployee(context_.Data(), S(name), &error, &warning)) {
    ReportWriteFailure("Employ.Dat", error);
    return;
  }
  InsertEmployee(name);
  new_employee_edit_->clear();
  // The name is shown and the entry cleared even when the save is only unconfirmed; the warning
  // follows.
  ReportUnconfirmedSave(warning);
}

void Config::RemoveEmployee() {
  const QList<QListWidgetItem*> selected = employee_list_->selectedItems();
  // Only the first selected row is removed; with nothing selected, nothing happens.
  if (selected.isEmpty()) return;
  const int row = employee_list_->row(selected.first());
  // The whole employee file is rewritten from the list's rows without the removed one.
  QStringList rows = Employees();
  rows.removeAt(row);
  std::vector<std::string> names;
  for (const QString& name : rows) names.push_back(S(name));
  std::string error;
  std::string warning;
  if (!WriteEmployees(context_.Data(), names, &error, &warning)) {
    ReportWriteFailure("Employ.Dat", error);
    return;
  }
  // takeItem detaches the item and leaves it unowned by the list, so it is deleted here, after the
  // file write succeeded.
  delete employee_list_->takeItem(row);
  ReportUnconfirmedSave(warning);
}

void Config::BackToMainMenu() {
  // Hiding keeps the window and any unsaved edits for the next time it is shown.
  context_.ShowMainWindow();
  hide();
}

// The close box also returns to the main window; since WA_DeleteOnClose is set, accepting the
// event destroys this window.
void Config::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
