/*
 * Tests the register view's find bar, its go-to-number command and its CSV export. The fixture
 * writes the four transactions of kRegister into a temporary data folder, builds a RegView over
 * the fixture's context and loads it. The scripted dialogs supply every prompt answer and file
 * name and record each message and beep, so each test queues its answers before the call that asks
 * for them. FailingCall installs an I/O fault hook that makes one kind of call on one named file
 * fail, so the export can be checked against a register it cannot read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/io_faults.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "support/csv_read.h"
#include "transactions/reg_view.h"
#include "transactions/register_csv.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

using testing::Txn;

// Fields run payee, type, date, amount in cents, memo, category, unit. The rows carry quotes,
// commas, an apostrophe, non-ASCII letters, a date that does not parse ("soon"), a negative amount
// and, through the trailing true, a voided fourth transaction, so find and export both meet
// quoting, UTF-8 and void text.
const std::vector<Txn> kRegister = {
    {"Zoë \"Z\" O'Neil, Jr.", "I", "03/07/2001", 123450, "March Payment", "Rents Received", "12B"},
    {"Ace Hardware", "E", "3/8/2001", 4599, "Faucet, washers", "Repairs", ""},
    {"Élodie Brun", "D", "soon", -15000, "Deposit Refund", "Deposit", "7"},
    {"Sam Smith", "E", "04/05/2001", 45000, "Faucet", "Repairs", "Ørsted 3", true},
};

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes exactly as written, so line endings survive when the file is
  // compared with RegisterCsv's text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class RegViewFindTest : public testing::AppFixture {
 protected:
  // The fixture's date is the clock's today. EXPECT_TRUE rather than ASSERT lets the constructor
  // finish even when the load fails, and the failure is still reported.
  RegViewFindTest() : AppFixture(QDate(2001, 3, 7)) {
    testing::WriteRegister(tmp_, kRegister);
    view_ = std::make_unique<RegView>(context_);
    EXPECT_TRUE(view_->Load());
  }
  // Actions are found by object name, so this gives nullptr when the view names an action
  // differently.
  QAction* Action(const char* name) { return view_->findChild<QAction*>(QString::fromUtf8(name)); }
  // Only sets the text; each test then starts the search itself with Enter, a button or an action.
  void Type(const QString& text) { view_->FindEdit()->setText(text); }
  std::unique_ptr<RegView> view_;
};

TEST_F(RegViewFindTest, CtrlFOpensTheBarAndNextPreviousMoveToMatches) {
  ASSERT_TRUE(view_->FindBar()->isHidden());
  ASSERT_NE(Action("findAction"), nullptr);
  EXPECT_EQ(Action("findAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  Action("findAction")->trigger();
  EXPECT_FALSE(view_->FindBar()->isHidden());

  // Matching ignores case: "FAUCET" finds transaction 2's memo "Faucet, washers" and transaction
  // 4's voided memo.
  Type("FAUCET");
  view_->FindEdit()->returnPressed();  // Enter: next
  EXPECT_EQ(view_->CurrentNumber(), 2);
  EXPECT_EQ(view_->Grid()->currentIndex().column(), RegisterModel::kMemo);
  // From 2 the next match is 4. From 4 the search wraps to 2 and the status reports the wrap;
  // Previous from 2 wraps back to 4.
  view_->findChild<QPushButton*>("findNextButton")->click();
  EXPECT_EQ(view_->CurrentNumber(), 4);  // voided: "Faucet - VOIDED : $450.00"
  view_->findChild<QPushButton*>("findNextButton")->click();
  EXPECT_EQ(view_->CurrentNumber(), 2);
  EXPECT_EQ(view_->FindStatus()->text(), "Went on from the first transaction.");
  view_->findChild<QPushButton*>("findPreviousButton")->click();
  EXPECT_EQ(view_->CurrentNumber(), 4);
  EXPECT_EQ(view_->FindStatus()->text(), "Went on from the last transaction.");

  // A lowercase "ø" still finds "Ørsted 3", so case folding reaches past ASCII, and the cursor
  // lands on the Unit column where the match is.
  Type("ørsted");
  Action("findNextAction")->trigger();  // F3
  EXPECT_EQ(view_->CurrentNumber(), 4);
  EXPECT_EQ(view_->Grid()->currentIndex().column(), RegisterModel::kUnit);

  Type("no such thing");
  // A failed search returns false, leaves the current row alone, quotes the text in the status and
  // beeps once.
  EXPECT_FALSE(view_->Find(FindDirection::kNext));
  EXPECT_EQ(view_->CurrentNumber(), 4);  // stays where it was
  EXPECT_EQ(view_->FindStatus()->text(), "No transaction holds \"no such thing\".");
  EXPECT_EQ(dialogs_.Beeps(), 1);

  // Esc hides the bar first, and only then closes the view.
  view_->show();
  // The cast reaches reject through QDialog, as Esc does. The first reject only hides the open
  // find bar and the second closes the view.
  static_cast<QDialog*>(view_.get())->reject();
  EXPECT_TRUE(view_->FindBar()->isHidden());
  EXPECT_TRUE(view_->isVisible());
  static_cast<QDialog*>(view_.get())->reject();
  EXPECT_FALSE(view_->isVisible());
}

TEST_F(RegViewFindTest, GoToTransactionNumber) {
  EXPECT_EQ(Action("goToAction")->text(), "&Go to Transaction Number...");
  // The blanks around " 3 " are trimmed, and the prompt names the range from 1 to the transaction
  // count.
  dialogs_.PushPrompt(QStringLiteral(" 3 "));
  EXPECT_TRUE(view_->GoToTransactionNumber());
  EXPECT_EQ(view_->CurrentNumber(), 3);
  EXPECT_EQ(dialogs_.Log().back().text, "Transaction number (1 to 4):");

  // A number past the count, zero, a word and an empty answer each give a message naming the
  // answer and leave the cursor on 3.
  for (const char* wrong : {"5", "0", "two", ""}) {
    dialogs_.PushPrompt(QString::fromUtf8(wrong));
    EXPECT_FALSE(view_->GoToTransactionNumber()) << wrong;
    EXPECT_EQ(dialogs_.MessageTexts().back(),
              QStringLiteral("There is no transaction number %1.").arg(wrong));
    EXPECT_EQ(view_->CurrentNumber(), 3);
  }
  // A cancelled prompt returns false without moving.
  dialogs_.PushPrompt(std::nullopt);
  EXPECT_FALSE(view_->GoToTransactionNumber());
  EXPECT_EQ(view_->CurrentNumber(), 3);
}

TEST_F(RegViewFindTest, ExportToCsvWritesEveryTransactionAsTheGridHasIt) {
  QAction* export_csv = Action("exportCsvAction");
  ASSERT_NE(export_csv, nullptr);
  EXPECT_EQ(export_csv->text(), "&Export to CSV...");
  const std::filesystem::path target = tmp_.Path() / "out.csv";
  dialogs_.PushFileName(QString::fromStdString(target.string()));
  EXPECT_TRUE(view_->ExportToCsv());
  // The save dialog's default is "Tenvora Register.csv" in the data folder.
  const ScriptedDialogs::Shown& asked = dialogs_.Log().front();
  EXPECT_EQ(asked.kind, "save");
  EXPECT_EQ(asked.default_text,
            QString::fromStdString((tmp_.Path() / "Tenvora Register.csv").string()));

  // Dates that parse become year-month-day and "soon" is kept as it is. Amounts lose the dollar
  // sign. Net is positive for I, negative for E and blank for D, and the voided row's amount and
  // net are 0.00.
  const testing::CsvRows expected = {
      {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo", "Type", "Net"},
      {"1", "2001-03-07", "Zoë \"Z\" O'Neil, Jr.", "1234.50", "12B", "Rents Received",
       "March Payment", "I", "1234.50"},
      {"2", "2001-03-08", "Ace Hardware", "45.99", "", "Repairs", "Faucet, washers", "E", "-45.99"},
      {"3", "soon", "Élodie Brun", "-150.00", "7", "Deposit", "Deposit Refund", "D", ""},
      {"4", "2001-04-05", "VOIDED : Sam Smith", "0.00", "Ørsted 3", "Repairs",
       "Faucet - VOIDED : $450.00", "E", "0.00"},
  };
  const std::string text = ReadFile(target);
  EXPECT_EQ(testing::ReadCsvStrict(text), expected);
  // Python's csv module is an independent reader, so the quoting is checked by a parser other than
  // the project's own.
  const std::optional<testing::CsvRows> python = testing::ReadCsvWithPython(target);
  ASSERT_TRUE(python.has_value()) << "python3 could not read the file";
  EXPECT_EQ(*python, expected);
  // The same text, whatever the size of the pieces the register is read in.
  EXPECT_EQ(RegisterCsv(DataDir(tmp_.Path()), 1), text);
  // After a successful export no out.csv.tmp sits beside the target.
  EXPECT_FALSE(std::filesystem::exists(tmp_.Path() / "out.csv.tmp"));
}

TEST_F(RegViewFindTest, ExportCancelledOrFailingLeavesNothingBehind) {
  // No file name is queued, so the save question counts as cancelled: false, and no message.
  EXPECT_FALSE(view_->ExportToCsv());  // the file question cancelled
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());

  const std::filesystem::path missing = tmp_.Path() / "no folder" / "out.csv";
  dialogs_.PushFileName(QString::fromStdString(missing.string()));
  EXPECT_FALSE(view_->ExportToCsv());
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("Tenvora could not write the CSV file:"));
  EXPECT_TRUE(dialogs_.MessageTexts()[0].endsWith("Nothing was exported."));

  // A register whose records cannot be read is told, and the old file stays as it was.
  const std::filesystem::path target = tmp_.Path() / "old.csv";
  tmp_.Write("old.csv", "old");
  // Putting a directory where Rent.Dat was makes the register unreadable. The real file is set
  // aside and restored at the end, so the fixture's folder is left as it was.
  std::filesystem::rename(tmp_.Path() / "Rent.Dat", tmp_.Path() / "Rent.Keep");
  std::filesystem::create_directory(tmp_.Path() / "Rent.Dat");
  dialogs_.PushFileName(QString::fromStdString(target.string()));
  EXPECT_FALSE(view_->ExportToCsv());
  EXPECT_TRUE(dialogs_.MessageTexts().back().startsWith(
      "Tenvora could not read the transaction register:"));
  EXPECT_TRUE(dialogs_.MessageTexts().back().contains("Rent.Dat"));
  EXPECT_TRUE(dialogs_.MessageTexts().back().endsWith("Nothing was exported."));
  EXPECT_EQ(ReadFile(target), "old");
  std::filesystem::remove(tmp_.Path() / "Rent.Dat");
  std::filesystem::rename(tmp_.Path() / "Rent.Keep", tmp_.Path() / "Rent.Dat");
}

// Fails every call of `call` on the file named `name` with EIO while it lives.
class FailingCall {
 public:
  // The lambda copies call and name, so it outlives the constructor's arguments. It returns EIO
  // for a matching call on a file of that name and 0 for every other call.
  FailingCall(IoCall call, std::string name) {
    SetIoFaultHookForTesting([=](IoCall made, const std::filesystem::path& path) {
      return made == call && path.filename() == name ? EIO : 0;
    });
  }
  // Clearing the hook on destruction keeps the fault from reaching later cases. Copying is deleted
  // so that only one object ever clears it.
  ~FailingCall() { SetIoFaultHookForTesting(nullptr); }
  FailingCall(const FailingCall&) = delete;
  FailingCall& operator=(const FailingCall&) = delete;
};

// Every Unit blank because UnitLink.Dat could not be read, or only the header because Rent.Dat
// could not be measured, would look like a register: each is a message and no file.
TEST_F(RegViewFindTest, AnExportOverARegisterItCouldNotReadIsAMessageAndNoFile) {
  struct Case {
    IoCall call;
    const char* file;
  };
  const std::filesystem::path target = tmp_.Path() / "out.csv";
  for (const Case& c : {Case{IoCall::kStat, "Rent.Dat"}, Case{IoCall::kRead, "Rent.Dat"},
                        Case{IoCall::kOpen, "Rent.Dat"}, Case{IoCall::kRead, "UnitLink.Dat"},
                        Case{IoCall::kOpen, "UnitLink.Dat"}}) {
    // The call appears as its numeric enum value, which is enough to tell the cases apart in a
    // failure message.
    const std::string where = std::to_string(static_cast<int>(c.call)) + " " + c.file;
    std::string error;
    {
      // The scope ends the fault before the checks below, so the file checks themselves run on a
      // working file system.
      FailingCall fault(c.call, c.file);
      EXPECT_FALSE(RegisterCsv(DataDir(tmp_.Path()), 2, &error)) << where;
      dialogs_.PushFileName(QString::fromStdString(target.string()));
      EXPECT_FALSE(view_->ExportToCsv()) << where;
    }
    // The error names the failing file, and the message the view shows is exactly
    // RegisterCsvUnreadableMessage of that error, so the two paths report alike.
    EXPECT_NE(error.find(c.file), std::string::npos) << where << ": " << error;
    EXPECT_EQ(dialogs_.MessageTexts().back(),
              QString::fromStdString(RegisterCsvUnreadableMessage(error)))
        << where;
    EXPECT_FALSE(std::filesystem::exists(target)) << where;
  }
  // A lost UnitLink.Dat is transactions without a unit, as the register shows them.
  std::filesystem::remove(tmp_.Path() / "UnitLink.Dat");
  const std::optional<std::string> csv = RegisterCsv(DataDir(tmp_.Path()));
  ASSERT_TRUE(csv);
  const testing::CsvRows rows = testing::ReadCsvStrict(*csv);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1][4], "");
}

}  // namespace
}  // namespace tenvora
