/*
 * Tests how the shell handles recurring transactions. Fresh data files are created, and a
 * Schedule.Dat is written holding a monthly mortgage expense and a weekly laundry income. The
 * tests check that startup offers the due dialog before the Today window, and that entering due
 * items gives figures equal to a full recompute. They also check that Recurring Transactions sits
 * in the File menu's group, that a backup copies Schedule.Dat, and that the sample folder's
 * schedules leave one occurrence due. Due() and ClickEnter() find the dialog by name through the
 * context, so they only work after something has opened it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <tuple>
#include <vector>

#include "data/file_store.h"
#include "data/register.h"
#include "data/schedule.h"
#include "data/summary.h"
#include "reports/gen_figures.h"
#include "reports/gen_form.h"
#include "reports/today_window.h"
#include "shell/backup_files.h"
#include "shell/commands.h"
#include "shell/sample_data.h"
#include "shell/startup.h"
#include "shell_test_fixture.h"
#include "transactions/due_dialog.h"
#include "transactions/recurring_window.h"
#include "transactions/trans_frm.h"

namespace tenvora {
namespace {

// Due on 03/01/2001, the day before the fixture's 03/15/2001: the mortgage's March payment.
const char* const kMortgageDue =
    "\"1\",\"E\",\"First Prairie Bank\",\"1250.00\",\"Mortgage Interest\",\"A1\",\"Mortgage\","
    "\"1\",\"M\",\"1\",\"01/01/2001\",\"\",\"\",\"02/01/2001\"\r\n"
    "\"2\",\"I\",\"Coin-Op Laundry\",\"120.00\",\"Rents Received\",\"A1\",\"\","
    "\"2\",\"W\",\"3\",\"02/01/2001\",\"\",\"\",\"\"\r\n";

class RecurringShellTest : public ShellTest {
 protected:
  void SetUp() override {
    // Schedule.Dat is written after the data files are created, so the test's two entries are what
    // is on disk.
    CreateDataFiles(context_.Data());
    tmp_.Write("Schedule.Dat", kMortgageDue);
  }
  DueDialog* Due() { return context_.Find<DueDialog>(kDueDialogName); }
  // Presses Enter on whatever due dialog is open. Due() is null if none was opened.
  void ClickEnter() { Due()->findChild<QPushButton*>("enterButton")->click(); }
};

TEST_F(RecurringShellTest, StartUpOffersWhatIsDueBeforeTheTodayWindow) {
  // With the title off and Today on, the test can see which window startup shows first.
  preferences_.SetShowTitle(false);
  preferences_.SetShowToday(true);
  main_ = RunStartup(context_);
  ASSERT_TRUE(main_);
  ASSERT_NE(Due(), nullptr);
  EXPECT_TRUE(Due()->isVisible());
  EXPECT_TRUE(Due()->isModal());
  // The Today window does not exist yet while the modal due dialog waits.
  EXPECT_EQ(context_.Find<TodayWindow>(TodayWindow::kWindowName), nullptr);
  ClickEnter();
  // The laundry's Wednesdays 02/14, 02/28 and 03/14, and the mortgage's 03/01.
  EXPECT_EQ(ReadTransactionCount(context_.Data()), 4);
  auto* today = context_.Find<TodayWindow>(TodayWindow::kWindowName);
  ASSERT_NE(today, nullptr);
  EXPECT_TRUE(today->isVisible());
}

TEST_F(RecurringShellTest, TheFiguresShownAfterEnteringEqualAFullRecompute) {
  // Amounts are in cents: income 500.00, expense 125.50 and a deposit of 300.00.
  for (auto [payee, type, amount, category] :
       {std::tuple{"Ann", "I", 50000, "Rents Received"}, std::tuple{"Ace", "E", 12550, "Repairs"},
        std::tuple{"Bob", "D", 30000, "Deposit"}}) {
    TransactionRecord record = TransactionRecord::Empty();
    record.Payee = payee;
    record.TypeCode = type;
    record.TransDate = "2/10/2001";
    record.Amount = Money::FromCents(amount);
    record.Category = category;
    // Each record is stored at the next number after the current count, so it is appended.
    ASSERT_TRUE(
        StoreTransaction(context_.Data(), ReadTransactionCount(context_.Data()) + 1, record, "A1"));
  }
  main_ = std::make_unique<MainFrm>(context_);
  context_.SetMainWindow(main_.get());
  GenForm* figures = GenForm::Build(context_);
  TransFrm* entry = TransFrm::Open(context_);
  // Captured before the due items are entered, so it must differ from the recompute.
  const SummaryFigures before = entry->Summary();

  ASSERT_TRUE(OfferDueTransactions(context_, main_.get(), {}));
  ClickEnter();
  // 3 typed records plus 4 due occurrences give 7.
  ASSERT_EQ(ReadTransactionCount(context_.Data()), 7);

  const SummaryFigures full = ComputeSummaryFigures(ReadRegister(context_.Data()));
  EXPECT_NE(full, before);
  // Income is 50000 typed plus three laundry payments of 12000: 86000 cents. The deposit is not
  // counted.
  EXPECT_EQ(full.income, Money::FromCents(50000 + 3 * 12000));
  // Expenses are 12550 for repairs plus the mortgage's 125000: 137550 cents.
  EXPECT_EQ(full.expenses, Money::FromCents(12550 + 125000));
  EXPECT_EQ(full.last_rent_payment_date, "03/14/2001");  // the laundry's category, entered last
  const SummaryTexts shown = FormatSummaryTexts(full);
  auto label = [&](const char* name) {
    return figures->findChild<QLabel*>(name)->text().toStdString();
  };
  EXPECT_EQ(label("balanceValue"), shown.balance);
  EXPECT_EQ(label("incomeValue"), shown.income);
  EXPECT_EQ(label("expensesValue"), shown.expenses);
  EXPECT_EQ(label("depositsValue"), shown.deposits_collected);
  EXPECT_EQ(label("lastRentPaymentValue"), shown.last_rent_payment);
  // Reopening brings back the existing entry window, whose figures and next number (7 + 1 = 8)
  // must already match.
  TransFrm::Open(context_);
  EXPECT_EQ(entry->Summary(), full);
  EXPECT_EQ(entry->TransactionId(), 8);
  delete figures;
}

TEST_F(RecurringShellTest, TheFileMenuOpensTheWindowFromTheGroupAfterSetup) {
  main_ = std::make_unique<MainFrm>(context_);
  context_.SetMainWindow(main_.get());
  ConnectCommands(*main_, context_);
  QAction* recurring = main_->Action(MainCommand::kRecurring);
  ASSERT_NE(recurring, nullptr);
  EXPECT_EQ(recurring->text(), "&Recurring Transactions...");
  const QList<QAction*> file = main_->findChild<QMenu*>("fileMenu")->actions();
  const qsizetype setup = file.indexOf(main_->Action(MainCommand::kSetup));
  const qsizetype today = file.indexOf(main_->Action(MainCommand::kToday));
  const qsizetype at = file.indexOf(recurring);
  // The layout is Setup, a separator, then Today, with Recurring after Today and no separator
  // between them, so both share one group.
  EXPECT_TRUE(file[setup + 1]->isSeparator());
  EXPECT_EQ(today, setup + 2);
  EXPECT_GT(at, today);
  for (qsizetype i = today; i < at; ++i) EXPECT_FALSE(file[i]->isSeparator());
  recurring->trigger();
  auto* window = context_.Find<RecurringWindow>(kRecurringWindowName);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  // Both Schedule.Dat entries are listed.
  EXPECT_EQ(window->findChild<QTreeWidget*>("scheduleList")->topLevelItemCount(), 2);
}

TEST_F(RecurringShellTest, ABackupTakesScheduleDat) {
  testing::TempDataDir backup;
  ASSERT_TRUE(BackUpDataFiles(tmp_.Path(), backup.Path(), nullptr).ok);
  EXPECT_EQ(backup.Read("Schedule.Dat"), kMortgageDue);
}

TEST(SampleSchedules, MortgageInsuranceAndLaundryWithOneOccurrenceDue) {
  // After the laundry's day of the month and before it.
  for (Date today : {Date{2026, 12, 13}, Date{2027, 3, 5}}) {
    SCOPED_TRACE(ScheduleDateText(today));
    testing::TempDataDir tmp;
    ASSERT_TRUE(MakeSampleFolder(tmp / "sample", today));
    const DataDir dir(tmp / "sample");
    const ScheduleFile file = ReadScheduleFile(dir);
    ASSERT_TRUE(file.readable);
    std::vector<std::string> payees;
    for (const ScheduleEntry& entry : file.entries) {
      EXPECT_TRUE(entry.readable) << entry.problem;
      payees.push_back(entry.record.Payee);
    }
    EXPECT_EQ(payees, (std::vector<std::string>{"First Prairie Bank", "State Farm Insurance",
                                                "Coin-Op Laundry Services"}));
    const std::vector<DueOccurrence> due = DueOccurrences(file, today);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].record.Payee, "First Prairie Bank");
    // The mortgage is due on the first of today's month.
    EXPECT_EQ(due[0].date, (Date{today.year, today.month, 1}));
    // What the other two have done is in the sample's register.
    const RegisterSnapshot snapshot = ReadRegister(dir);
    for (const ScheduleEntry& entry : file.entries) {
      const std::optional<Date> done = ParseDateText(entry.record.LastDone);
      if (!done) continue;
      // Each occurrence up to an entry's LastDone date (at most 100) must appear in the register
      // exactly once, matched by payee and date.
      for (Date date : OccurrencesBetween(*entry.rule, std::nullopt, *done, 100)) {
        int found = 0;
        for (int n = 1; n <= snapshot.Count(); ++n) {
          const TransactionRecord record = snapshot.Transaction(n);
          if (record.TrimmedPayee() == entry.record.Payee &&
              ParseDateText(record.TrimmedTransDate()) == date) {
            ++found;
          }
        }
        EXPECT_EQ(found, 1) << entry.record.Payee << " " << ScheduleDateText(date);
      }
    }
  }
}

}  // namespace
}  // namespace tenvora
