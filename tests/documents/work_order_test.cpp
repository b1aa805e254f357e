/*
 * Tests the work order window against a temporary data folder. The fixture seeds it with two units
 * (A101, B2), two employees and the company details before any window opens. Each test picks or
 * types a unit, fills the description and clicks buttons. It then checks the unit's .Wrk history
 * file, the history shown in the window, the messages logged by the dialog stub and the pages
 * captured by the printer stub. Save and print appends one dated entry and prints two copies on
 * one page, split by a cut line. Refused or failed saves write no entry and print nothing.
 */
#include "documents/work_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cerrno>
#include <filesystem>
#include <string>

#include "data/io_faults.h"
#include "data/record_file.h"
#include "support/window_fixture.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every saved entry ends with exactly these 32 dashes, and the tests compare them byte for byte
// against the file.
constexpr const char* kDashes = "--------------------------------";

// The fixture's date is fixed at 7 March 2001, so every new entry and printed order carries
// 03/07/2001.
class WorkOrderTest : public testing::UnitHistoryFixture<WorkOrder> {
 protected:
  WorkOrderTest() : UnitHistoryFixture(QDate(2001, 3, 7)) {
    std::string units;
    // Writing A101 and B2 as encoded unit records gives the unit box entries to choose, while any
    // other id, such as Z9, has no unit.
    for (const char* id : {"A101", "B2"}) {
      UnitRecord unit;
      unit.UnitId = id;
      units += EncodeRecord(unit.ToRecord());
    }
    tmp_.Write("RentUnit.Dat", units);
    // Two quoted names with CRLF line ends, which become the two assignee choices counted in the
    // first test.
    tmp_.Write("Employ.Dat", "\"Joe\"\r\n\"Sam\"\r\n");
    // Company name, street, city line and phone head each printed copy; the street, city and phone
    // are joined into one line of text.
    context_.Company() = {"Acme Rentals", "1 Main St", "Peoria, IL 61601", "555-1000"};
  }
  QPlainTextEdit* Description() { return Field<QPlainTextEdit>("descriptionEdit"); }
};

// Returns pointers into page.texts for each run whose text matches exactly, in page order, or an
// empty vector if none do; the pointers are only usable while the page lives.
std::vector<const TextRun*> RunsWithText(const Page& page, const std::string& text) {
  std::vector<const TextRun*> runs;
  for (const TextRun& run : page.texts) {
    if (run.text == text) runs.push_back(&run);
  }
  return runs;
}

TEST_F(WorkOrderTest, SaveRecordsTheEntryAndPrintsTwoCopies) {
  OpenWindow();
  EXPECT_EQ(Field<QComboBox>("assigneeCombo")->count(), 2);
  Choose("A101");
  EXPECT_EQ(History(), kNoWorkHistory);
  Field<QComboBox>("assigneeCombo")->setEditText("Joe");
  Description()->setPlainText("Fix the\nback door");
  Click("savePrintButton");
  // The newline typed in the description becomes CRLF in the file, and each entry is a blank line,
  // the date, the text, the dashes and a blank line.
  const std::string first =
      "\r\n03/07/2001\r\nFix the\r\nback door\r\n" + std::string(kDashes) + "\r\n\r\n";
  EXPECT_EQ(tmp_.Read("A101.Wrk"), first);
  EXPECT_EQ(Description()->toPlainText(), "Fix the\nback door");  // stays as typed
  // The history box holds the file content with every CRLF turned into LF.
  EXPECT_EQ(History(), QString::fromStdString(first).replace("\r\n", "\n"));
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kWorkRecordedMessage));

  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& document = printer_.Last();
  ASSERT_EQ(document.pages.size(), 1u);
  const Page& page = document.pages.front();
  // The company name appears once per copy, so exactly two runs: the first at kFirstCopyY in size
  // 14, the second at kSecondCopyY.
  const auto names = RunsWithText(page, "Acme Rentals");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0]->y, kFirstCopyY);
  EXPECT_EQ(names[1]->y, kSecondCopyY);
  EXPECT_EQ(names[0]->size, 14);
  const auto cut = RunsWithText(page, kCutLine);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0]->y, kCutLineY);
  // Every line of the order appears twice, above the cut line and at or below kSecondCopyY,
  // shifted by exactly the copy gap, so the second copy repeats the first one lower down.
  for (const char* text :
       {"1 Main St, Peoria, IL 61601   555-1000", "WORK ORDER", "Date : 03/07/2001", "Unit : A101",
        "Assigned to : Joe", "Work to be done : ", "back door",
        "Completed By _______________________   Date _______________"}) {
    const auto runs = RunsWithText(page, text);
    ASSERT_EQ(runs.size(), 2u) << text;
    EXPECT_LT(runs[0]->y, kCutLineY) << text;
    EXPECT_GT(runs[1]->y, kSecondCopyY - 1) << text;
    EXPECT_EQ(runs[1]->y - runs[0]->y, kSecondCopyY - kFirstCopyY) << text;
  }

  // A second order without choosing the unit again keeps the first.
  Description()->setPlainText("Paint");
  // Without a new Choose the unit stays A101, so a second entry is appended after the first.
  Click("savePrintButton");
  EXPECT_EQ(tmp_.Read("A101.Wrk"), first + "\r\n03/07/2001\r\nPaint\r\n" + kDashes + "\r\n\r\n");
}

// A directory named A101.Wrk makes reading the history fail, so the save reports that error,
// prints nothing and leaves the directory in place.
TEST_F(WorkOrderTest, FailedRecordingSaysSoAndPrintsNothing) {
  std::filesystem::create_directory(tmp_ / "A101.Wrk");
  OpenWindow();
  Choose("A101");
  // Clearing the log drops messages from opening and choosing, so only the save's own message is
  // counted.
  dialogs_.ClearLog();
  Description()->setPlainText("Fix");
  Click("savePrintButton");
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_NE(dialogs_.MessageTexts()[0], kWorkRecordedMessage);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].contains("could not read the work history of unit A101"));
  EXPECT_THAT(printer_.Printed(), IsEmpty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "A101.Wrk"));
}

// A typed unit that is not in RentUnit.Dat is refused with its own message, and no Z9.Wrk is
// created.
TEST_F(WorkOrderTest, AUnitThatDoesNotExistIsRefusedAndNothingPrinted) {
  OpenWindow();
  UnitBox()->setEditText("Z9");
  Description()->setPlainText("Fix");
  dialogs_.ClearLog();
  Click("savePrintButton");
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("There is no unit with this Unit ID. Add it in the Units window first."));
  EXPECT_THAT(printer_.Printed(), IsEmpty());
  EXPECT_FALSE(tmp_.Exists("Z9.Wrk"));
}

TEST_F(WorkOrderTest, AnEntryWhoseFolderCannotBeFlushedIsSavedWithAWarning) {
  OpenWindow();
  Choose("A101");
  Description()->setPlainText("Fix");
  dialogs_.ClearLog();
  // The hook fails only the folder sync with EIO, so the entry is written and printed but the
  // message warns; it is reset right after the click so later steps see no fault.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Click("savePrintButton");
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith(
      "Saved, but the system could not confirm it reached the disk: "));
  EXPECT_EQ(printer_.Printed().size(), 1u);
  EXPECT_EQ(tmp_.Read("A101.Wrk"), std::string("\r\n03/07/2001\r\nFix\r\n") + kDashes + "\r\n\r\n");
}

// The first click has no unit and the second has a unit but no description, so the two messages
// come in that order and nothing is written.
TEST_F(WorkOrderTest, MissingUnitOrDescriptionIsRefused) {
  OpenWindow();
  Description()->setPlainText("Fix");
  Click("savePrintButton");
  Description()->clear();
  Choose("A101");
  Click("savePrintButton");
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre(kWorkUnitMissingMessage, kWorkDescriptionMissingMessage));
  EXPECT_THAT(printer_.Printed(), IsEmpty());
  EXPECT_FALSE(tmp_.Exists("A101.Wrk"));
}

// Text typed into the unit box wins over the earlier choice, so the entry is appended after B2's
// existing history and A101.Wrk is never made.
TEST_F(WorkOrderTest, TypedUnitKeepsItsOwnHistory) {
  tmp_.Write("B2.Wrk", "\r\n01/02/2001\r\nOld\r\n--\r\n\r\n");
  OpenWindow();
  Choose("A101");
  UnitBox()->setEditText("B2");
  Description()->setPlainText("New");
  Click("savePrintButton");
  EXPECT_EQ(tmp_.Read("B2.Wrk"), std::string("\r\n01/02/2001\r\nOld\r\n--\r\n\r\n") +
                                     "\r\n03/07/2001\r\nNew\r\n" + kDashes + "\r\n\r\n");
  EXPECT_FALSE(tmp_.Exists("A101.Wrk"));
}

// Printing the history needs the tenant record for the unit from RentInfo.Dat for the header lines
// and draws a 74-dash rule; it shows no dialog, while Copy puts the shown history on the clipboard
// and shows one message.
TEST_F(WorkOrderTest, HistoryPrintCarriesTheUnitsTenantAndHistory) {
  tmp_.Write("A101.Wrk", "\r\n03/01/2001\r\nRoof\r\n--\r\n\r\n");
  TenantRecord tenant;
  tenant.UnitId = "A101";
  tenant.StreetAddress = "1 Elm";
  tenant.RenterName = "Ann Lee";
  tenant.HomePhone = "555-2000";
  tmp_.Write("RentInfo.Dat", EncodeRecord(tenant.ToRecord()));
  OpenWindow();
  Choose("A101");
  Click("printButton");
  ASSERT_EQ(printer_.Printed().size(), 1u);
  std::vector<std::string> texts;
  for (const TextRun& run : printer_.Last().pages.front().texts) texts.push_back(run.text);
  EXPECT_THAT(texts, ::testing::IsSupersetOf({std::string("Tenvora Work History"),
                                              std::string("Unit ID           : A101"),
                                              std::string("Property Address  : 1 Elm"),
                                              std::string("Renter's Phone    : 555-2000"),
                                              std::string(74, '-'), std::string("Roof")}));
  EXPECT_THAT(dialogs_.Log(), IsEmpty());

  Click("copyButton");
  EXPECT_EQ(QApplication::clipboard()->text(), History());
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kWorkCopiedMessage));
}

TEST_F(WorkOrderTest, CancelOnlyHidesAndKeepsTheFields) {
  WorkOrder* window = WorkOrder::Open(context_);
  // Setting window_ lets Description() find the field in this window, which was opened here rather
  // than through OpenWindow.
  window_ = window;
  Description()->setPlainText("Half written");
  Click("cancelButton");
  EXPECT_FALSE(window->isVisible());
  // Open returns the same hidden window, so the half-written description is still there.
  EXPECT_EQ(WorkOrder::Open(context_), window);
  EXPECT_EQ(Description()->toPlainText(), "Half written");
}

}  // namespace
}  // namespace tenvora
