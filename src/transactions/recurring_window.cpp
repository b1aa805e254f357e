/*
 * Lets the user list, edit, save and delete the recurring transactions in Schedule.Dat, and enter
 * those that have fallen due. Reload reads the file into file_ and rebuilds the list. Each row
 * stores its index into file_.entries under Qt::UserRole, so selecting a row maps back to its
 * entry. current_id_ names the schedule being edited and survives reloads. Save checks the fields,
 * writes the record, adds the payee and category to their lists, then reloads. A file that cannot
 * be read disables Save, and a record that cannot be read is listed but cannot be edited.
 */
#include "transactions/recurring_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/format.h"
#include "common/typed_number.h"
#include "context/app_context.h"
#include "data/unit_records.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "platform/widgets.h"
#include "transactions/due_dialog.h"

namespace tenvora {
namespace {

// The column order matches the header labels set in the constructor.
enum ListColumn { kNextDate, kPayee, kAmount, kRepeats };

// The order matches the option captions in BuildFields; options_[i] stands for kTypes[i], and
// ChosenType and TypeOption both rely on this.
constexpr CategoryType kTypes[] = {CategoryType::kIncome, CategoryType::kExpense,
                                   CategoryType::kDeposit, CategoryType::kCredit,
                                   CategoryType::kFee};

// An editable drop-down that neither adds typed text as a row nor completes it, sized to at least
// eight characters.
QComboBox* NewDropDown(const char* name, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromUtf8(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);
  combo->setMinimumContentsLength(8);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return combo;
}

}  // namespace

RecurringWindow::RecurringWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QString::fromUtf8(kRecurringWindowName));
  // Closing deletes the window, so nothing typed survives a close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q(kRecurringCaption));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("scheduleList"));
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels({QStringLiteral("Next Date"), QStringLiteral("Payee"),
                          QStringLiteral("Amount"), QStringLiteral("Repeats")});
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &RecurringWindow::RowChosen);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("statusLabel"));
  status_->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(status_);
  layout->addWidget(BuildFields());
  layout->addWidget(BuildButtons());

  KeyFilter::Install(this, QuoteMode::kApostropheEnterAsTab, context_.dialogs());
  // Whatever was read before a restore is gone; read what the folder holds now.
  connect(&context_, &AppContext::DataRestored, this, &RecurringWindow::Reload);
  resize(TwipsToPixels(11000), TwipsToPixels(9000));
  // The order matters here. The lists fill first, and checking the first option loads the income
  // categories through TypeChosen. Reload runs before NewSchedule so that file_.readable is known
  // when NewSchedule enables Save. current_id_ is still empty during Reload, so no row is
  // selected.
  LoadLists();
  options_[0]->setChecked(true);
  Reload();
  NewSchedule();
}

QWidget* RecurringWindow::BuildFields() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* type_frame = new QGroupBox(QStringLiteral("Type"), box);
  type_frame->setObjectName(QStringLiteral("typeFrame"));
  auto* type_layout = new QVBoxLayout(type_frame);
  const char* const captions[] = {"&Income", "&Expense", "De&posit", "&Credit", "&Fee"};
  const char* const names[] = {"incomeOption", "expenseOption", "depositOption", "creditOption",
                               "feeOption"};
  for (int i = 0; i < 5; ++i) {
    options_[i] = new QRadioButton(QString::fromUtf8(captions[i]), type_frame);
    options_[i]->setObjectName(QString::fromUtf8(names[i]));
    type_layout->addWidget(options_[i]);
    const CategoryType type = kTypes[i];
    // toggled fires both for the button being unchecked and for the one being checked; only the
    // checked one loads categories.
    connect(options_[i], &QRadioButton::toggled, this, [this, type](bool checked) {
      if (checked) TypeChosen(type);
    });
  }
  type_layout->addStretch(1);
  // The type frame spans the six field rows in column 0.
  grid->addWidget(type_frame, 0, 0, 6, 1);

  int row = 0;
  // The lambda captures row by reference, so each ++row moves the fields added after it down one
  // row.
  auto add = [&](int column, const char* caption, QWidget* field) {
    grid->addWidget(NewLabel(box, caption, field), row, column);
    grid->addWidget(field, row, column + 1);
  };
  payee_combo_ = NewDropDown("payeeCombo", box);
  add(1, "P&ayee", payee_combo_);
  amount_edit_ = NewLineEdit(box, "amountEdit");
  amount_edit_->setAlignment(Qt::AlignRight);
  add(3, "Am&ount", amount_edit_);
  ++row;
  category_combo_ = NewDropDown("categoryCombo", box);
  add(1, "Ca&tegory", category_combo_);
  unit_combo_ = NewDropDown("unitCombo", box);
  add(3, "&Unit", unit_combo_);
  ++row;
  memo_combo_ = NewDropDown("memoCombo", box);
  grid->addWidget(NewLabel(box, "&Memo", memo_combo_), row, 1);
  grid->addWidget(memo_combo_, row, 2, 1, 3);
  ++row;

  every_edit_ = NewLineEdit(box, "everyEdit");
  period_combo_ = new QComboBox(box);
  period_combo_->setObjectName(QStringLiteral("periodCombo"));
  period_combo_->addItems(
      {QStringLiteral("Months"), QStringLiteral("Weeks"), QStringLiteral("Years")});
  connect(period_combo_, &QComboBox::currentIndexChanged, this, &RecurringWindow::PeriodChosen);
  auto* every_row = new QHBoxLayout;
  every_row->addWidget(every_edit_);
  every_row->addWidget(period_combo_, 1);
  grid->addWidget(NewLabel(box, "E&very", every_edit_), row, 1);
  grid->addLayout(every_row, row, 2);
  day_edit_ = NewLineEdit(box, "dayEdit");
  add(3, "Da&y", day_edit_);
  ++row;
  first_date_edit_ = NewLineEdit(box, "firstDateEdit");
  add(1, "Fi&rst Date", first_date_edit_);
  end_date_edit_ = NewLineEdit(box, "endDateEdit");
  add(3, "E&nd Date", end_date_edit_);
  ++row;
  times_edit_ = NewLineEdit(box, "timesEdit");
  add(1, "Num&ber of Times", times_edit_);
  last_done_label_ = new QLabel(box);
  last_done_label_->setObjectName(QStringLiteral("lastDoneLabel"));
  grid->addWidget(new QLabel(QStringLiteral("Last Done"), box), row, 3);
  grid->addWidget(last_done_label_, row, 4);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(4, 1);

  FitFieldTo(amount_edit_, QStringLiteral("-12,500.00"));
  FitFieldTo(every_edit_, QStringLiteral("999"));
  // Capping the maximum width at the minimum keeps the Every field just wide enough for "999".
  every_edit_->setMaximumWidth(every_edit_->minimumWidth());
  FitFieldTo(first_date_edit_, QStringLiteral("12/31/2025"));
  FitFieldTo(end_date_edit_, QStringLiteral("12/31/2025"));
  FitFieldTo(payee_combo_, QStringLiteral("Springfield Property Mgmt."));
  FitFieldTo(category_combo_, QStringLiteral("Cleaning and Maintenance"));
  day_edit_->setToolTip(
      QStringLiteral("Months: 1 to 31, or L for the last day. Weeks: 1 (Monday) to 7 (Sunday)."));
  times_edit_->setToolTip(QStringLiteral("Leave empty to repeat without a limit."));
  end_date_edit_->setToolTip(QStringLiteral("Leave empty to repeat without an end."));
  return box;
}

QWidget* RecurringWindow::BuildButtons() {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto add = [&](const char* caption, const char* name, void (RecurringWindow::*slot)()) {
    auto* button = NewButton(box, caption, name);
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
  };
  add("Ne&w", "newButton", &RecurringWindow::NewSchedule);
  save_button_ = add("&Save", "saveButton", &RecurringWindow::Save);
  delete_button_ = add("De&lete", "deleteButton", &RecurringWindow::Delete);
  add("Enter &Due...", "enterDueButton", &RecurringWindow::EnterDue);
  row->addStretch(1);
  auto* close_button = NewButton(box, "Close", "closeButton");
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  row->addWidget(close_button);
  return box;
}

RecurringWindow* RecurringWindow::Open(AppContext& context) {
  auto* window = context.Find<RecurringWindow>(kRecurringWindowName);
  if (!window) {
    window = new RecurringWindow(context);
    context.RegisterWindow(kRecurringWindowName, window);
    PlaceOverMainWindow(window, context.MainWindow());
  } else {
    // An existing window rereads the file, so it shows what other windows have changed since it
    // was opened. A new window has already read it in its constructor.
    window->Reload();
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

RecurringWindow* RecurringWindow::OpenWithNew(AppContext& context, const TransFields& transaction) {
  RecurringWindow* window = Open(context);
  // NewSchedule clears the selection and current_id_ first, so saving adds a new schedule rather
  // than overwriting the one that was selected.
  window->NewSchedule();
  window->ShowFields(FieldsFromTransaction(transaction, ToDate(context.clock().Today())));
  return window;
}

void RecurringWindow::LoadLists() {
  PayeeListLoad payees = LoadPayeeList(context_.Data(), context_.Lists());
  ReplaceRows(payee_combo_, SortedRows(std::move(payees.rows)));
  std::vector<std::string> ids;
  for (const UnitRecord& unit : ReadUnits(context_.Data())) {
    // Units with an empty id are left out of the drop-down.
    if (!unit.UnitId.empty()) ids.push_back(unit.UnitId);
  }
  ReplaceRows(unit_combo_, ids);
  ReplaceRows(memo_combo_, MemoRows());
}

void RecurringWindow::ReplaceRows(QComboBox* combo, const std::vector<std::string>& rows) {
  // The typed text is kept across the refill. Signals are blocked so that clearing and adding rows
  // do not set off change handlers.
  const QString text = combo->currentText();
  QSignalBlocker quiet(combo);
  combo->clear();
  QStringList items;
  for (const std::string& row : rows) items << Q(row);
  combo->addItems(items);
  ShowFieldText(combo, text);
  FitPopupToRows(combo);
}

void RecurringWindow::TypeChosen(CategoryType type) {
  CategoryListLoad load = LoadCategoryList(context_.Data(), type, context_.Lists());
  ReplaceRows(category_combo_, SortedRows(std::move(load.rows)));
  // A failed load is reported, but the rows it returned are still shown.
  if (!load.failure_message.empty()) context_.dialogs().Message(this, Q(load.failure_message));
  // Choosing Deposit fills in the category "Deposit"; every other type empties the category field.
  ShowFieldText(category_combo_,
                type == CategoryType::kDeposit ? QStringLiteral("Deposit") : QString());
}

void RecurringWindow::PeriodChosen() {
  // A year repeats its first date; it has no day of its own.
  day_edit_->setEnabled(period_combo_->currentIndex() != 2);
}

void RecurringWindow::Reload() {
  file_ = ReadScheduleFile(context_.Data());
  // The id is taken before the list is rebuilt so that the same schedule can be chosen again
  // afterwards.
  const std::string keep = current_id_;
  {
    // With signals blocked, clearing and refilling the list does not call RowChosen.
    QSignalBlocker quiet(list_);
    list_->clear();
    for (std::size_t i = 0; i < file_.entries.size(); ++i) {
      const ScheduleEntry& entry = file_.entries[i];
      auto* item = new QTreeWidgetItem(list_);
      item->setData(0, Qt::UserRole, static_cast<int>(i));
      item->setText(kPayee, Q(entry.record.Payee));
      item->setText(kAmount, Q(entry.record.Amount));
      item->setTextAlignment(kAmount, Qt::AlignRight | Qt::AlignVCenter);
      // A record that cannot be read still gets a row, showing its problem, and it keeps its place
      // in the file.
      if (!entry.readable) {
        item->setText(kNextDate, QStringLiteral("Unreadable"));
        item->setText(kRepeats, QStringLiteral("Cannot be read: ") + Q(entry.problem));
        continue;
      }
      const std::optional<Date> next = NextDueDate(entry);
      // A schedule with no next due date shows "Ended".
      item->setText(kNextDate, next ? Q(ScheduleDateText(*next)) : QStringLiteral("Ended"));
      item->setText(kRepeats, Q(DescribeRepeat(entry.record)));
    }
    // Every column except the last, Repeats, is fitted to its contents.
    for (int column = 0; column < kRepeats; ++column) list_->resizeColumnToContents(column);
  }
  if (!file_.readable) {
    status_->setText(QStringLiteral("Schedule.Dat cannot be read, so it will not be changed: ") +
                     Q(file_.error));
  } else {
    status_->clear();
  }
  // If the kept schedule is still there it is chosen again, which refills the fields and discards
  // unsaved edits. If it has gone, the form starts a new schedule. With nothing kept, the fields
  // are left as they are.
  if (!keep.empty() && file_.Find(keep)) {
    SelectSchedule(keep);
  } else if (!keep.empty()) {
    NewSchedule();
  }
  save_button_->setEnabled(file_.readable);
}

void RecurringWindow::SelectSchedule(const std::string& id) {
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    // The row's stored index leads back to its entry in file_.
    const ScheduleEntry& entry =
        file_.entries[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
    // Only readable entries match; when no row matches, the selection is left unchanged.
    if (entry.readable && entry.record.ScheduleId == id) {
      list_->setCurrentItem(item);
      RowChosen();
      return;
    }
  }
}

void RecurringWindow::RowChosen() {
  QTreeWidgetItem* item = list_->currentItem();
  // This returns when the current item has lost its selection, for example after clearSelection.
  if (!item || !item->isSelected()) return;
  const ScheduleEntry& entry =
      file_.entries[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
  // An unreadable record empties the form and current_id_, and disables Save and Delete so the
  // record is not overwritten or removed.
  if (!entry.readable) {
    current_id_.clear();
    ShowFields(ScheduleFields{});
    status_->setText(QStringLiteral("This record of Schedule.Dat cannot be read (") +
                     Q(entry.problem) + QStringLiteral("); it is kept in the file as it is."));
    save_button_->setEnabled(false);
    delete_button_->setEnabled(false);
    return;
  }
  current_id_ = entry.record.ScheduleId;
  ShowFields(FieldsFromSchedule(entry.record));
  // This comes after ShowFields, which clears the label.
  last_done_label_->setText(Q(entry.record.LastDone));
  // The status is cleared only when the file itself is readable, so a file-level warning stays in
  // place.
  if (file_.readable) status_->clear();
  save_button_->setEnabled(file_.readable);
  delete_button_->setEnabled(file_.readable);
}

void RecurringWindow::NewSchedule() {
  current_id_.clear();
  {
    QSignalBlocker quiet(list_);
    list_->clearSelection();
  }
  ScheduleFields fields;
  // A new schedule keeps the type already chosen, repeats every month on today's day, and starts
  // today.
  fields.type = ChosenType();
  fields.every = "1";
  const Date today = ToDate(context_.clock().Today());
  fields.day = std::to_string(today.day);
  fields.first_date = ScheduleDateText(today);
  ShowFields(fields);
  save_button_->setEnabled(file_.readable);
  delete_button_->setEnabled(false);
}

ScheduleFields RecurringWindow::Fields() const {
  ScheduleFields f;
  f.type = ChosenType();
  f.payee = S(payee_combo_->currentText());
  f.amount = S(amount_edit_->text());
  f.category = S(category_combo_->currentText());
  f.unit = S(unit_combo_->currentText());
  f.memo = S(memo_combo_->currentText());
  f.every = S(every_edit_->text());
  // The cast assumes RepeatUnit's values follow the combo's order: Months 0, Weeks 1, Years 2.
  f.period = static_cast<RepeatUnit>(period_combo_->currentIndex());
  f.day = S(day_edit_->text());
  f.first_date = S(first_date_edit_->text());
  f.end_date = S(end_date_edit_->text());
  f.times = S(times_edit_->text());
  return f;
}

void RecurringWindow::ShowFields(const ScheduleFields& f) {
  // The type first: choosing it loads its categories and empties the category field.
  TypeOption(f.type)->setChecked(true);
  ShowFieldText(payee_combo_, Q(f.payee));
  ShowFieldText(amount_edit_, Q(f.amount));
  ShowFieldText(category_combo_, Q(f.category));
  ShowFieldText(unit_combo_, Q(f.unit));
  ShowFieldText(memo_combo_, Q(f.memo));
  ShowFieldText(every_edit_, Q(f.every));
  period_combo_->setCurrentIndex(static_cast<int>(f.period));
  // setCurrentIndex emits nothing when the index is unchanged, so PeriodChosen is called directly
  // to set whether the Day field is enabled.
  PeriodChosen();
  ShowFieldText(day_edit_, Q(f.day));
  ShowFieldText(first_date_edit_, Q(f.first_date));
  ShowFieldText(end_date_edit_, Q(f.end_date));
  ShowFieldText(times_edit_, Q(f.times));
  last_done_label_->clear();
}

void RecurringWindow::Save() {
  // When this check returns false, nothing is checked or saved.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  const ScheduleFields fields = Fields();
  if (std::optional<std::string_view> problem = ScheduleFieldsProblem(fields)) {
    context_.dialogs().Message(this, Q(*problem));
    return;
  }
  ScheduleRecord record = ScheduleFromFields(fields);
  // The record takes current_id_, which is empty for a new schedule. The id reported in `id` then
  // becomes current_id_, so that Reload chooses the saved row.
  record.ScheduleId = current_id_;
  std::string id;
  const SaveResult saved = SaveSchedule(context_.Data(), record, &id);
  if (!saved) {
    ReportFailure(QStringLiteral("The recurring transaction could not be saved"), saved);
    return;
  }
  // A warning still counts as saved; it is shown and saving goes on.
  if (!saved.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(saved.warning)), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
  }
  // The payee and category join their lists, as a saved transaction's do.
  const DataDir& dir = context_.Data();
  AddCategoryResult category = AddCategory(dir, fields.type, fields.category, context_.Lists());
  // A failure to write the category or payee list is reported but does not undo the saved
  // schedule.
  if (!category.ok) {
    ReportFailure(QStringLiteral("The category list could not be written"),
                  SaveResult::Failed(category.error));
  }
  if (SaveResult payee = AddPayee(dir, fields.payee, context_.Lists()); !payee) {
    ReportFailure(QStringLiteral("The payee list could not be written"), payee);
  }
  current_id_ = id;
  // The lists reload so the new payee and category show up in the drop-downs.
  LoadLists();
  Reload();
}

void RecurringWindow::Delete() {
  // With no schedule chosen, or an unreadable one, there is nothing to delete.
  if (current_id_.empty()) return;
  if (context_.dialogs().Message(this, Q(kDeleteScheduleQuestion), Q(kDeleteScheduleTitle),
                                 MsgButtons::kYesNo, MsgIcon::kQuestion) != MsgAnswer::kYes) {
    return;
  }
  const SaveResult deleted = DeleteSchedule(context_.Data(), current_id_);
  if (!deleted) {
    ReportFailure(QStringLiteral("The recurring transaction could not be deleted"), deleted);
    return;
  }
  Reload();
  NewSchedule();
}

void RecurringWindow::EnterDue() {
  // The QPointer lets the callback do nothing if the window has been closed and deleted by the
  // time it runs.
  QPointer<RecurringWindow> self(this);
  const bool shown = OfferDueTransactions(context_, this, [self] {
    if (self) self->Reload();
  });
  // OfferDueTransactions returns false when nothing has fallen due, and that is told here.
  if (!shown) context_.dialogs().Message(this, Q(kNothingDue));
}

CategoryType RecurringWindow::ChosenType() const {
  for (int i = 0; i < 5; ++i) {
    if (options_[i]->isChecked()) return kTypes[i];
  }
  // With no option checked, the type falls back to income.
  return CategoryType::kIncome;
}

QRadioButton* RecurringWindow::TypeOption(CategoryType type) const {
  for (int i = 0; i < 5; ++i) {
    if (kTypes[i] == type) return options_[i];
  }
  // A type without an option falls back to the first option, income.
  return options_[0];
}

void RecurringWindow::ReportFailure(const QString& what, const SaveResult& result) {
  context_.dialogs().Message(this, what + QStringLiteral(": ") + Q(result.error), {},
                             MsgButtons::kOk, MsgIcon::kExclamation);
}

}  // namespace tenvora
