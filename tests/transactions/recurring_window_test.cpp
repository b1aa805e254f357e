/*
 * Tests recurring transaction schedules: validation of the typed fields, the window that saves,
 * changes and deletes records in Schedule.Dat, building a schedule from a transaction being
 * entered, and the dialog that enters or skips occurrences that have fallen due. Stored files are
 * compared byte for byte with lines built by Line; a schedule record holds fourteen quoted fields.
 * The window fixture fixes today at 10 May 2025 and writes two rental units, so every due date and
 * listed date follows from that day. Entering or skipping due rows moves each schedule's last-done
 * date, which decides the next date listed and what is offered next.
 */
#include "transactions/recurring_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "common/format.h"
#include "data/register.h"
#include "data/schedule.h"
#include "support/window_fixture.h"
#include "transactions/due_dialog.h"
#include "transactions/recurring_fields.h"
#include "transactions/trans_frm.h"

namespace tenvora {
namespace {

// One record of Schedule.Dat, as the window writes it.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  // Each field is wrapped in double quotes with commas between, and CRLF ends the record; {"1",
  // "E"} gives "1","E" followed by CRLF.
  for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ",\"" : "\"") + fields[i] + "\"";
  return line + "\r\n";
}

// A valid baseline, a monthly expense on day 1 from 01/01/2025 with no end date or count. Each
// case below changes one field of it.
ScheduleFields Mortgage() {
  ScheduleFields f;
  f.type = CategoryType::kExpense;
  f.payee = "First Prairie Bank";
  f.amount = "1250.00";
  f.category = "Mortgage Interest";
  f.unit = "101";
  f.memo = "Mortgage";
  f.every = "1";
  f.period = RepeatUnit::kMonths;
  f.day = "1";
  f.first_date = "01/01/2025";
  return f;
}

TEST(ScheduleFieldsTest, EachRefusalNamesItsField) {
  struct Case {
    void (*change)(ScheduleFields&);
    std::string_view message;
  };
  // Each case breaks one field and expects that field's message. Amounts that are words, have
  // trailing letters, are empty or are as large as "1e30" are all refused.
  const std::vector<Case> cases = {
      {[](ScheduleFields& f) { f.payee = " "; }, kPayeeMissing},
      {[](ScheduleFields& f) { f.amount = "twelve"; },
       "Please enter the Amount as a number, for example 1250.00."},
      {[](ScheduleFields& f) { f.amount = "12abc"; },
       "Please enter the Amount as a number, for example 1250.00."},
      {[](ScheduleFields& f) { f.amount = ""; },
       "Please enter the Amount as a number, for example 1250.00."},
      {[](ScheduleFields& f) { f.amount = "1e30"; },
       "Please enter the Amount as a number, for example 1250.00."},
      {[](ScheduleFields& f) { f.category.clear(); }, kCategoryMissing},
      {[](ScheduleFields& f) { f.every = "0"; },
       "Please enter how often, as a number of 1 or more."},
      {[](ScheduleFields& f) { f.every = "monthly"; },
       "Please enter how often, as a number of 1 or more."},
      {[](ScheduleFields& f) { f.day = "32"; },
       "Please enter a day from 1 to 31, or L for the last day of the month."},
      {[](ScheduleFields& f) { f.day = ""; },
       "Please enter a day from 1 to 31, or L for the last day of the month."},
      {[](ScheduleFields& f) { f.day = "last"; },
       "Please enter a day from 1 to 31, or L for the last day of the month."},
      {[](ScheduleFields& f) {
         // For weekly schedules the day names a weekday, so 8 is refused here though it is valid
         // for months; the window later shows day 5 as Friday.
         f.period = RepeatUnit::kWeeks;
         f.day = "8";
       },
       kScheduleDayNotInWeek},
      {[](ScheduleFields& f) { f.first_date = "02/30/2025"; }, kScheduleFirstDateNotDate},
      {[](ScheduleFields& f) { f.end_date = "someday"; }, kScheduleEndDateNotDate},
      {[](ScheduleFields& f) { f.end_date = "12/31/2024"; },
       "The end date is before the first date."},
      {[](ScheduleFields& f) { f.times = "0"; }, kScheduleTimesNotCount},
  };
  for (const Case& c : cases) {
    ScheduleFields f = Mortgage();
    c.change(f);
    // The message is compared as an optional, so an accepted record, which gives nullopt, fails
    // each case.
    EXPECT_EQ(ScheduleFieldsProblem(f), std::optional<std::string_view>(c.message)) << c.message;
  }
  // Accepted: the last day, a typed "$1,250.00", a year without a day, an end on the first date.
  for (auto change :
       std::vector<void (*)(ScheduleFields&)>{[](ScheduleFields& f) { f.day = "l"; },
                                              [](ScheduleFields& f) { f.amount = "$1,250.00"; },
                                              [](ScheduleFields& f) {
                                                f.period = RepeatUnit::kYears;
                                                f.day = "";
                                              },
                                              [](ScheduleFields& f) { f.end_date = "1/1/2025"; }}) {
    // Accepted: a lowercase "l", a dollar sign and comma in the amount, an empty day on a yearly
    // schedule, and an end equal to the first date typed unpadded.
    ScheduleFields f = Mortgage();
    change(f);
    EXPECT_EQ(ScheduleFieldsProblem(f), std::nullopt) << f.day << f.amount << f.end_date;
  }
  ScheduleFields last = Mortgage();
  last.day = "l";
  last.end_date = "1-1-26";
  // ScheduleFromFields normalises the fields: "l" becomes "L" and "1-1-26" becomes "01/01/2026".
  const ScheduleRecord record = ScheduleFromFields(last);
  EXPECT_EQ(record.Day, "L");
  EXPECT_EQ(record.EndDate, "01/01/2026");
  EXPECT_EQ(DescribeRepeat(record), "Monthly on the last day, until 01/01/2026");
}

class RecurringWindowTest : public testing::WindowFixture<RecurringWindow> {
 protected:
  // Today is 10 May 2025, which is also the first date a new schedule is offered.
  RecurringWindowTest() : WindowFixture(QDate(2025, 5, 10)) {
    std::string units;
    for (const char* id : {"101", "102"}) {
      // Units 101 and 102, each a thirteen-field record, give the unit combo its two entries.
      units += Line({id, "1 Elm", "", "", "", "", "", "", "", "", "", "", ""});
    }
    tmp_.Write("RentUnit.Dat", units);
  }
  // Closes any windows the test left open.
  ~RecurringWindowTest() override { DeleteOpenWindows(); }

  QTreeWidget* List() { return Field<QTreeWidget>("scheduleList"); }
  // Column 0 shows the next date and column 3 the repeat description.
  QString Cell(int row, int column) { return List()->topLevelItem(row)->text(column); }
};

TEST_F(RecurringWindowTest, MakesChangesAndDeletesSchedules) {
  RecurringWindow& window = OpenWindow();
  EXPECT_EQ(window.windowTitle(), "Recurring Transactions");
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_EQ(Field<QComboBox>("unitCombo")->count(), 2);
  // ShowFields fills the form as if it had been typed; the save button then validates and stores
  // it.
  window.ShowFields(Mortgage());
  Click("saveButton");
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty()) << dialogs_.MessageTexts().join("|").toStdString();
  // The stored record holds id 1, "E" for an expense, the fields as typed and "M" for months, then
  // three empty trailing fields.
  const std::vector<std::string> mortgage = {"1",
                                             "E",
                                             "First Prairie Bank",
                                             "1250.00",
                                             "Mortgage Interest",
                                             "101",
                                             "Mortgage",
                                             "1",
                                             "M",
                                             "1",
                                             "01/01/2025",
                                             "",
                                             "",
                                             ""};
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), Line(mortgage));
  ASSERT_EQ(List()->topLevelItemCount(), 1);
  // Nothing has been done yet, so the next date is the first date itself.
  EXPECT_EQ(Cell(0, 0), "01/01/2025");
  EXPECT_EQ(Cell(0, 3), "Monthly on day 1");
  // The saved schedule becomes the current one, with id "1".
  EXPECT_EQ(window.CurrentId(), "1");
  // The payee joined the payee list, as a saved transaction's does.
  EXPECT_NE(tmp_.Read("Payee.Dat").find("First Prairie Bank"), std::string::npos);

  // A second one, weekly; then the first changed.
  Click("newButton");
  // New clears the form and offers today as the first date.
  EXPECT_EQ(Field<QLineEdit>("firstDateEdit")->text(), "05/10/2025");
  // Copied from Mortgage, so the first date stays 01/01/2025 and the unit stays 101.
  ScheduleFields laundry = Mortgage();
  laundry.type = CategoryType::kIncome;
  laundry.payee = "Coin-Op Laundry";
  laundry.amount = "120";
  laundry.category = "Laundry Income";
  laundry.period = RepeatUnit::kWeeks;
  laundry.every = "2";
  laundry.day = "5";
  laundry.memo = "";
  window.ShowFields(laundry);
  Click("saveButton");
  ASSERT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_EQ(Cell(1, 3), "Every 2 weeks on Friday");
  // 1 January 2025 is a Wednesday, so the first Friday on or after it is 01/03/2025.
  EXPECT_EQ(Cell(1, 0), "01/03/2025");

  // Selecting a row loads its record back into the form unchanged.
  List()->setCurrentItem(List()->topLevelItem(0));
  EXPECT_EQ(window.Fields(), Mortgage());
  Field<QLineEdit>("amountEdit")->setText("1300.00");
  // Saving the edit keeps id 1 and its place in the file; only the amount changes. The laundry
  // record follows with id 2, "I", an empty memo and "W".
  Click("saveButton");
  std::vector<std::string> changed = mortgage;
  changed[3] = "1300.00";
  const std::vector<std::string> laundry_line = {"2",
                                                 "I",
                                                 "Coin-Op Laundry",
                                                 "120",
                                                 "Laundry Income",
                                                 "101",
                                                 "",
                                                 "2",
                                                 "W",
                                                 "5",
                                                 "01/01/2025",
                                                 "",
                                                 "",
                                                 ""};
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), Line(changed) + Line(laundry_line));

  // Refused input names the field and stores nothing.
  Field<QLineEdit>("dayEdit")->setText("40");
  // Day 40 is refused with the day message, and the file stays as it was.
  Click("saveButton");
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            "Please enter a day from 1 to 31, or L for the last day of the month.");
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), Line(changed) + Line(laundry_line));

  // The scripted No answers the confirmation, so nothing is deleted.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  Click("deleteButton");
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), Line(changed) + Line(laundry_line));
  // The first row is selected again before confirming with Yes, and only that record is removed.
  List()->setCurrentItem(List()->topLevelItem(0));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  Click("deleteButton");
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            "Are you sure you wish to delete this recurring transaction?");
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), Line(laundry_line));
  EXPECT_EQ(List()->topLevelItemCount(), 1);
}

TEST_F(RecurringWindowTest, AnUnreadableRecordIsListedAndKept) {
  // Only three of the fourteen fields are present.
  const std::string damaged = "\"5\",\"E\",\"Half a record\"\r\n";
  tmp_.Write("Schedule.Dat", damaged);
  RecurringWindow& window = OpenWindow();
  ASSERT_EQ(List()->topLevelItemCount(), 1);
  // The unreadable row shows "Unreadable" as its date, its third field in column 1 and the reason
  // in column 3.
  EXPECT_EQ(Cell(0, 0), "Unreadable");
  EXPECT_EQ(Cell(0, 1), "Half a record");
  EXPECT_EQ(Cell(0, 3), "Cannot be read: it has 3 fields instead of 14");
  List()->setCurrentItem(List()->topLevelItem(0));
  // A selected unreadable record can be neither saved nor deleted.
  EXPECT_FALSE(Field<QPushButton>("saveButton")->isEnabled());
  EXPECT_FALSE(Field<QPushButton>("deleteButton")->isEnabled());
  Click("newButton");
  window.ShowFields(Mortgage());
  Click("saveButton");
  // A new save keeps the damaged line byte for byte at the start of the file.
  EXPECT_EQ(tmp_.Read("Schedule.Dat").substr(0, damaged.size()), damaged);
  // The new id is 6, one past the damaged record's 5, so an unreadable record's id is not reused.
  EXPECT_EQ(window.CurrentId(), "6");
}

TEST_F(RecurringWindowTest, MakeRecurringFillsANewScheduleFromTheTransaction) {
  // A transaction form filled in but not saved.
  TransFrm* entry = TransFrm::Open(context_);
  entry->findChild<QRadioButton*>("expenseOption")->setChecked(true);
  entry->findChild<QComboBox*>("payeeCombo")->setEditText("Springfield Water Dept.");
  entry->findChild<QLineEdit*>("dateEdit")->setText("3/20/2025");
  entry->findChild<QLineEdit*>("amountEdit")->setText("412.60");
  entry->findChild<QComboBox*>("categoryCombo")->setEditText("Utilities");
  entry->findChild<QComboBox*>("unitCombo")->setEditText("102");
  entry->findChild<QComboBox*>("memoCombo")->setEditText("Water and sewer");
  auto* make = entry->findChild<QPushButton*>("makeRecurringButton");
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->text(), "Ma&ke Recurring...");
  // Make Recurring opens the recurring window holding a new schedule that has no id yet.
  make->click();
  auto* window = context_.Find<RecurringWindow>(kRecurringWindowName);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->CurrentId(), "");
  ScheduleFields expected;
  expected.type = CategoryType::kExpense;
  expected.payee = "Springfield Water Dept.";
  expected.amount = "412.60";
  expected.category = "Utilities";
  expected.unit = "102";
  expected.memo = "Water and sewer";
  // The repeat is every 1 with the default period. The day comes from the date, 20, and the first
  // date is padded to 03/20/2025.
  expected.every = "1";
  expected.day = "20";
  expected.first_date = "03/20/2025";
  EXPECT_EQ(window->Fields(), expected);
  // Nothing is stored until the schedule is saved.
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), "");

  // Saved and entered at once (March and April are due), the occurrences take numbers 1 and
  // 2: the transaction still being typed moves on to 3 and is saved there, over neither.
  window->findChild<QPushButton*>("saveButton")->click();
  // The form's unsaved transaction holds number 1 until the due occurrences are entered.
  EXPECT_EQ(entry->TransactionId(), 1);
  // With today at 10 May 2025, the 20 March and 20 April occurrences are due and become
  // transactions 1 and 2.
  window->EnterDue();
  context_.Find<DueDialog>(kDueDialogName)->findChild<QPushButton*>("enterButton")->click();
  ASSERT_EQ(ReadTransactionCount(context_.Data()), 2);
  EXPECT_EQ(entry->TransactionId(), 3);
  entry->Save();
  ASSERT_EQ(ReadTransactionCount(context_.Data()), 3);
  const RegisterSnapshot snapshot = ReadRegister(context_.Data());
  // The occurrences are stored with padded dates, while the typed transaction keeps "3/20/2025" as
  // entered.
  EXPECT_EQ(snapshot.Transaction(1).TrimmedTransDate(), "03/20/2025");
  EXPECT_EQ(snapshot.Transaction(2).TrimmedTransDate(), "04/20/2025");
  EXPECT_EQ(snapshot.Transaction(3).TrimmedTransDate(), "3/20/2025");
  delete entry;
}

class DueDialogTest : public RecurringWindowTest {
 protected:
  // The mortgage was last done on 02/01/2025, and the monthly laundry, due on the last day, on
  // 03/31/2025. With today at 05/10/2025, the mortgage is due 03/01, 04/01 and 05/01, and the
  // laundry 04/30.
  void WriteSchedules() {
    tmp_.Write("Schedule.Dat",
               Line({"1", "E", "First Prairie Bank", "1250.00", "Mortgage Interest", "101",
                     "Mortgage", "1", "M", "1", "01/01/2025", "", "", "02/01/2025"}) +
                   Line({"2", "I", "Coin-Op Laundry", "120.00", "Laundry Income", "101", "", "1",
                         "M", "L", "01/01/2025", "", "", "03/31/2025"}));
  }
  DueDialog* Dialog() { return context_.Find<DueDialog>(kDueDialogName); }
  QTableWidget* Table() { return Dialog()->findChild<QTableWidget*>("dueTable"); }
};

TEST_F(DueDialogTest, EntersTheTickedSkipsTheRestAndTakesEditedAmounts) {
  WriteSchedules();
  bool then = false;
  // Returns true because something is due. The callback runs only after entering, not when the
  // dialog opens.
  ASSERT_TRUE(OfferDueTransactions(context_, &main_, [&] { then = true; }));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->windowTitle(), "Recurring Transactions Due");
  EXPECT_FALSE(then);
  QTableWidget* table = Table();
  // Four rows, sorted by date across both schedules.
  ASSERT_EQ(table->rowCount(), 4);
  QStringList rows;
  for (int row = 0; row < 4; ++row) {
    rows << table->item(row, 1)->text() + " " + table->item(row, 2)->text() + " " +
                table->item(row, 3)->text();
  }
  EXPECT_EQ(
      rows,
      QStringList({"03/01/2025 First Prairie Bank 1250.00", "04/01/2025 First Prairie Bank 1250.00",
                   "04/30/2025 Coin-Op Laundry 120.00", "05/01/2025 First Prairie Bank 1250.00"}));
  int changes = 0;
  // Counts register-change signals, to show that one entry of several rows raises one signal.
  QObject::connect(&context_, &AppContext::RegisterChanged, [&] { ++changes; });

  // A bad amount on a ticked row is refused and nothing is stored.
  table->item(0, 3)->setText("about 1250");
  Dialog()->findChild<QPushButton*>("enterButton")->click();
  EXPECT_EQ(dialogs_.MessageTexts().back(),
            "Please enter the Amount as a number, for example 1250.00.");
  // Nothing is stored, not even the rows with valid amounts.
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);

  // An amount with a comma, an unticked second row, and a new date typed for the laundry row.
  table->item(0, 3)->setText("1,275.50");
  table->item(1, 0)->setCheckState(Qt::Unchecked);
  table->item(2, 1)->setText("5/2/2025");
  Dialog()->findChild<QPushButton*>("enterButton")->click();
  EXPECT_TRUE(then);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(ReadTransactionCount(context_.Data()), 3);
  const RegisterSnapshot snapshot = ReadRegister(context_.Data());
  QStringList stored;
  // Transactions 1 to 3 follow the table order of the ticked rows. The edited 1275.50 and
  // 05/02/2025 are stored, and the unticked 04/01 row is not.
  for (int n = 1; n <= 3; ++n) {
    const TransactionRecord record = snapshot.Transaction(n);
    stored << QString::fromStdString(std::string(record.TrimmedTransDate()) + " " +
                                     std::string(record.TrimmedPayee()) + " " +
                                     FormatMoney(record.Amount, "0.00"));
  }
  EXPECT_EQ(stored, QStringList({"03/01/2025 First Prairie Bank 1275.50",
                                 "05/02/2025 Coin-Op Laundry 120.00",
                                 "05/01/2025 First Prairie Bank 1250.00"}));
  const ScheduleFile file = ReadScheduleFile(context_.Data());
  // LastDone moves to the latest offered date: 05/01 for the mortgage, though its 04/01 row was
  // skipped, and the scheduled 04/30 for the laundry, not the edited 05/02.
  EXPECT_EQ(file.Find("1")->record.LastDone, "05/01/2025");
  EXPECT_EQ(file.Find("2")->record.LastDone, "04/30/2025");
  // Nothing is due any more.
  EXPECT_FALSE(OfferDueTransactions(context_, &main_, {}));
}

TEST_F(DueDialogTest, LaterChangesNothingAndTheWindowOffersTheSame) {
  WriteSchedules();
  // A copy of the file, compared after Later.
  const std::string before = tmp_.Read("Schedule.Dat");
  RecurringWindow& window = OpenWindow();
  // The list shows 03/01/2025, the first date due after the last one done.
  EXPECT_EQ(List()->topLevelItem(0)->text(0), "03/01/2025");
  window.EnterDue();
  ASSERT_NE(Dialog(), nullptr);
  // Later closes the dialog without storing anything.
  Dialog()->findChild<QPushButton*>("laterButton")->click();
  EXPECT_EQ(tmp_.Read("Schedule.Dat"), before);
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);

  window.EnterDue();
  // Unticking every row and entering skips them all.
  for (int row = 0; row < Table()->rowCount(); ++row) {
    Table()->item(row, 0)->setCheckState(Qt::Unchecked);
  }
  Dialog()->findChild<QPushButton*>("enterButton")->click();
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 0);
  // Skipped, they move LastDone on; the list shows the next dates.
  EXPECT_EQ(List()->topLevelItem(0)->text(0), "06/01/2025");
  // The laundry's next date is the last day of May.
  EXPECT_EQ(List()->topLevelItem(1)->text(0), "05/31/2025");
  window.EnterDue();
  // With everything skipped, nothing is due, and EnterDue reports it in a message instead of
  // opening the dialog.
  EXPECT_EQ(dialogs_.MessageTexts().back(), "No recurring transaction has fallen due.");
}

}  // namespace
}  // namespace tenvora
