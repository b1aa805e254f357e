/*
 * Tests the deposit report, both as text and through its window. BuildDepositReport reads the
 * register and the units file from a data directory. It keeps dated transactions in the range
 * whose category holds "deposit" in any case, and writes CRLF lines with a header. Voided and
 * negative entries appear as refunds. The window test runs the DepositDate dialog from its opening
 * dates through validation, and then hands the text to the final edit window.
 */
#include "reports/deposit_date.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "documents/frm_lease.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using testing::Txn;

// Each row holds payee, type, date, amount in cents, memo, category, unit and an optional voided
// flag. Type "I" is still reported for a deposit category, while "Rents Received" is never
// reported.
const std::vector<Txn> kRegister = {
    {"Ann Lee", "D", "03/05/2001", 50000, "Security", "Deposit", "A1"},
    {"Ann Lee", "D", "04/10/2001", -50000, "Move out", "Deposit", "A1"},
    {"Bob Ray", "I", "03/06/2001", 7500, "", "Deposit Refund", "B2"},       // category counts
    {"Cy Oh", "D", "03/07/2001", 20000, "Pet", "Pet Deposit", "Z9", true},  // voided: refund
    {"Dee Fox", "D", "03/32/2001", 10000, "Bad date", "Deposit", "A1"},     // not a date
    {"Eve Kim", "I", "03/08/2001", 45000, "Rent", "Rents Received", "A1"},
    {"Fay Poe", "D", "03/09/2001", 10000, "Key", "deposit", ""},           // no unit
    {"Gus Ives", "D", "03/10/2001", 10000, "Gone unit", "Deposit", "Q7"},  // unit deleted
};

// The parsed range is passed beside the typed texts, and the Period line echoes the texts exactly
// as typed.
constexpr DateRange kMarch{Date{2001, 3, 1}, Date{2001, 3, 31}};

TEST(DepositReportTest, ReceivedAndRefundedInTheRange) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  testing::WriteUnits(dir, {"A1", "B2"});
  bool readable = false;
  const std::string text =
      BuildDepositReport(DataDir(dir.Path()), {"03/01/2001", "03/31/2001"}, kMarch, &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(text,
            "Deposit Report\r\n"
            "Period : 03/01/2001 Through 03/31/2001\r\n"
            "\r\n"
            "Transaction ID : 1\r\nUNIT : A1\r\nPaid By : Ann Lee\r\nDate : 03/05/2001\r\n"
            "Amount : $500.00\r\nMemo : Security\r\n\r\n"
            "Transaction ID : 3\r\nUNIT : B2\r\nPaid By : Bob Ray\r\nDate : 03/06/2001\r\n"
            "Amount : $75.00\r\nMemo : \r\n\r\n"
            "Transaction ID : 4\r\nUNIT : Z9\r\nREFUNDED TO : VOIDED : Cy Oh\r\n"
            "Date : 03/07/2001\r\nAmount : $0.00\r\nMemo : Pet - VOIDED : $200.00\r\n\r\n"
            "Transaction ID : 7\r\nUNIT :  \r\nPaid By : Fay Poe\r\nDate : 03/09/2001\r\n"
            "Amount : $100.00\r\nMemo : Key\r\n\r\n"
            "Transaction ID : 8\r\nUNIT :  \r\nPaid By : Gus Ives\r\nDate : 03/10/2001\r\n"
            "Amount : $100.00\r\nMemo : Gone unit\r\n\r\n");
}

TEST(DepositReportTest, RefundMonthAndEmptyRange) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  testing::WriteUnits(dir, {"A1"});
  const DataDir data(dir.Path());
  const std::string april =
      BuildDepositReport(data, {"4/1/2001", "4/30/2001"}, {Date{2001, 4, 1}, Date{2001, 4, 30}});
  // In April only the move-out falls in range; it prints as a refund with a negative amount.
  EXPECT_NE(april.find("UNIT : A1\r\nREFUNDED TO : Ann Lee\r\n"), std::string::npos);
  EXPECT_NE(april.find("Amount : -$500.00\r\n"), std::string::npos);
  // A range with no deposits still gives the header, followed by the fixed message.
  EXPECT_EQ(
      BuildDepositReport(data, {"5/1/2001", "5/2/2001"}, {Date{2001, 5, 1}, Date{2001, 5, 2}}),
      "Deposit Report\r\nPeriod : 5/1/2001 Through 5/2/2001\r\n\r\n"
      "No Deposits have been recorded.\r\n\r\n");
}

TEST(DepositReportTest, UnreadableUnitsNeverHideAUnit) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  // A directory in place of the units file makes that file unreadable. Units are then printed as
  // recorded rather than blanked.
  std::filesystem::create_directory(dir / "RentUnit.Dat");
  const std::string text = BuildDepositReport(DataDir(dir.Path()), {"3/8/2001", "3/10/2001"},
                                              {Date{2001, 3, 8}, Date{2001, 3, 10}});
  EXPECT_NE(text.find("UNIT : Q7\r\n"), std::string::npos);
}

class DepositDateWindowTest : public testing::AppFixture {
 protected:
  // Today is fixed at March 7, 2001, which is what the kThisMonth shortcut relies on.
  DepositDateWindowTest() : AppFixture(QDate(2001, 3, 7)) {
    testing::WriteRegister(tmp_, kRegister);
    testing::WriteUnits(tmp_, {"A1", "B2"});
  }
  // Open windows are deleted so none survive into the next test.
  ~DepositDateWindowTest() override { DeleteOpenWindows(); }
};

TEST_F(DepositDateWindowTest, OpensRefusesBadDatesAndHandsTheTextToFinalEdit) {
  QPointer<DepositDate> window = OpenDepositDate(context_);
  EXPECT_EQ(window->windowTitle(), "Deposit Report");
  // Up to the refund dated after today (03/32/2001 is no date).
  EXPECT_EQ(window->FromEdit()->text(), "03/05/2001");
  EXPECT_EQ(window->ToEdit()->text(), "04/10/2001");
  // The shortcut overwrites both edits in the hyphenated format.
  window->Shortcut(RangeShortcut::kThisMonth);
  EXPECT_EQ(window->FromEdit()->text(), "03-01-2001");
  EXPECT_EQ(window->ToEdit()->text(), "03-07-2001");

  window->FromEdit()->setText("03/01/2001");
  window->ToEdit()->setText("the end");
  // Continue returns false and shows one message for each refusal.
  EXPECT_FALSE(window->Continue());
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"You must enter a valid 'Through' Date to generate the Report."}));

  window->ToEdit()->setText("02/28/2001");
  EXPECT_FALSE(window->Continue());
  EXPECT_EQ(dialogs_.MessageTexts().back(), "The From date is after the To date.");
  // A refused range never shows the final edit window.
  EXPECT_FALSE(FinalEditWindow(context_).isVisible());

  window->ToEdit()->setText("03/31/2001");
  // Success opens the final edit window and schedules this window for deferred deletion. Posted
  // deletes must be flushed before the QPointer reads null.
  ASSERT_TRUE(window->Continue());
  EXPECT_EQ(FinalEditWindow(context_).DocumentTitle(), "Deposit Report");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  const std::string text = FinalEditWindow(context_).DocumentText();
  // 56 characters span exactly the two header lines, each ending in CRLF.
  EXPECT_EQ(text.substr(0, 56), "Deposit Report\r\nPeriod : 03/01/2001 Through 03/31/2001\r\n");
  EXPECT_NE(text.find("Transaction ID : 8\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tenvora
