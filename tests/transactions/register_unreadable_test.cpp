/*
 * Checks that read faults on the register's files, injected through the I/O fault hook, are
 * reported once by a message naming the file, the system's reason and what follows. It covers
 * loading the grid, rows read later while scrolling, a find, and a printed listing. The fixture
 * writes 600 transactions under a fixed date, and its destructor clears the hook so no fault
 * outlives a test. The fixture's dialog and printer records hold the messages, beeps and printed
 * documents that the tests inspect.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <filesystem>
#include <string>

#include "data/io_faults.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "support/failing_reads.h"
#include "surface/surface.h"
#include "transactions/printed_register.h"
#include "transactions/reg_view.h"
#include "transactions/register_find.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

using testing::FailingReads;
using testing::Txn;

// A register longer than the grid's blocks, so scrolling reads again.
std::vector<Txn> LongRegister() {
  std::vector<Txn> txns;
  // With 600 rows, rows such as 400 and 599 are not in the first rows the grid reads on load.
  for (int n = 1; n <= 600; ++n) {
    txns.push_back({"Payee " + std::to_string(n), "I", "3/7/2001", n * 100, "Memo", "Rent", "A1"});
  }
  return txns;
}

class RegisterUnreadableTest : public testing::AppFixture {
 protected:
  RegisterUnreadableTest() : AppFixture(QDate(2001, 3, 7)) {
    testing::WriteRegister(tmp_, LongRegister());
  }
  // Cleared even when an assertion leaves a test early, so the next test starts with no fault.
  ~RegisterUnreadableTest() override { SetIoFaultHookForTesting(nullptr); }

  // The one message shown, which must name the file, the reason and what follows.
  void ExpectToldOnce(const char* file, const char* outcome) {
    // Exactly one message, so one fault is never reported more than once.
    ASSERT_EQ(dialogs_.MessageTexts().size(), 1) << dialogs_.MessageTexts().join("|").toStdString();
    const QString text = dialogs_.MessageTexts()[0];
    EXPECT_TRUE(text.startsWith("Tenvora could not read the transaction register:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(file))) << text.toStdString();
    EXPECT_TRUE(text.contains("Input/output error")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(outcome))) << text.toStdString();
  }
};

TEST_F(RegisterUnreadableTest, TheGridIsNotShownWhenItsFirstRowsCannotBeRead) {
  RegView view(context_);
  {
    FailingReads fault("Rent.Dat");
    EXPECT_FALSE(view.Load());
  }
  ExpectToldOnce("Rent.Dat", "The register cannot be shown.");
  // A register that cannot be read must not be reported as an empty one.
  EXPECT_NE(dialogs_.MessageTexts()[0], "No Transactions have been recorded.");
}

TEST_F(RegisterUnreadableTest, TheGridIsNotShownWhenTheCountCannotBeLearned) {
  RegView view(context_);
  {
    // Only the stat call on Rent.Dat fails, so the register's length cannot be learned while reads
    // would still succeed.
    SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
      return call == IoCall::kStat && path.filename() == "Rent.Dat" ? EIO : 0;
    });
    EXPECT_FALSE(view.Load());
    SetIoFaultHookForTesting(nullptr);
  }
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].contains("Rent.Dat"));
  EXPECT_TRUE(dialogs_.MessageTexts()[0].endsWith("The register cannot be shown."));
}

// Rows read later (scrolling) that fail show empty, are told once, and read again once the
// fault is gone.
TEST_F(RegisterUnreadableTest, RowsThatFailLaterAreEmptyAndToldOnce) {
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  RegisterModel& model = *view.Model();
  EXPECT_EQ(model.CellText(1, RegisterModel::kPayee).trimmed(), "Payee 1");
  {
    FailingReads fault("Rent.Dat");
    // Rows outside what was read on load fail under the fault and show empty.
    EXPECT_EQ(model.CellText(400, RegisterModel::kPayee), "");
    EXPECT_EQ(model.CellText(401, RegisterModel::kAmount), "");
    EXPECT_EQ(model.CellText(599, RegisterModel::kPayee), "");
    // Row 1 was read before the fault, so it still shows its text.
    EXPECT_EQ(model.CellText(1, RegisterModel::kPayee).trimmed(), "Payee 1");  // kept
  }
  // The message is checked only after pending events run.
  QApplication::processEvents();
  ExpectToldOnce("Rent.Dat", "The rows that could not be read are shown empty.");
  // With the fault gone, the same row is read again and shows its text, and the model holds no
  // error.
  EXPECT_EQ(model.CellText(400, RegisterModel::kPayee).trimmed(), "Payee 400");
  EXPECT_TRUE(model.Error().empty());
}

// A find that could not read the register says so, never "No transaction holds".
TEST_F(RegisterUnreadableTest, FindThatCannotReadStopsAndSaysWhy) {
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  view.FindEdit()->setText("Payee 599");
  for (const char* file : {"Rent.Dat", "UnitLink.Dat"}) {
    // The log is cleared for each file, so ExpectToldOnce counts only that file's message.
    dialogs_.ClearLog();
    {
      FailingReads fault(file);
      EXPECT_FALSE(view.Find(FindDirection::kNext)) << file;
      // Calling the search directly with block 100 shows the failure reaches the caller as an
      // error naming the file, not as a plain "no match" result.
      const FoundTransaction found =
          RegisterSearch("Payee 599").Find(DataDir(tmp_.Path()), 600, 0, FindDirection::kNext, 100);
      EXPECT_EQ(found.number, 0) << file;
      EXPECT_NE(found.error.find(file), std::string::npos) << file << ": " << found.error;
    }
    ExpectToldOnce(file, "The search stopped there.");
    EXPECT_EQ(view.FindStatus()->text(), "The register could not be read.");
    // No beep, so the failure is not treated like a search that found nothing.
    EXPECT_EQ(dialogs_.Beeps(), 0);
  }
  // Once the fault is gone the search finds it.
  EXPECT_TRUE(view.Find(FindDirection::kNext));
  EXPECT_EQ(view.CurrentNumber(), 599);
}

TEST_F(RegisterUnreadableTest, APrintedListingOfARegisterThatCannotBeReadIsNotPrinted) {
  RegView view(context_);
  ASSERT_TRUE(view.Load());
  // Queues the answer "1" for the prompt PrintRegister shows before printing.
  dialogs_.PushPrompt(QStringLiteral("1"));
  {
    FailingReads fault("Rent.Dat");
    view.PrintRegister();
  }
  EXPECT_TRUE(printer_.Printed().empty());
  ExpectToldOnce("Rent.Dat", "Nothing was printed.");
}

// A fault part way through the walk: the rows before it, then the note on the paper itself.
TEST_F(RegisterUnreadableTest, AListingCutShortSaysSoOnThePaper) {
  std::string error;
  {
    // The fault takes effect part way through the listing: the checks below show rows up to Payee
    // 200 printed and Payee 201 missing.
    FailingReads fault("Rent.Dat", 2);
    ComposeRegisterListing(context_.surface(), DataDir(tmp_.Path()), 1, Date{2001, 3, 7}, 100,
                           &error);
  }
  // The listing is still printed once, holding the rows read before the fault, while the error
  // names the file.
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_NE(error.find("Rent.Dat"), std::string::npos) << error;
  const Document& listing = printer_.Last();
  EXPECT_NE(testing::FindRun(listing, "Payee 200"), nullptr);
  EXPECT_EQ(testing::FindRun(listing, "Payee 201"), nullptr);
  // The note may wrap over lines: its words are on the last page.
  std::string last_page;
  for (const TextRun& run : listing.pages.back().texts) last_page += run.text + " ";
  EXPECT_NE(last_page.find("this listing is not the whole register."), std::string::npos)
      << last_page;
}

}  // namespace
}  // namespace tenvora
