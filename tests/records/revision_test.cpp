/*
 * Tests the log book window, which appends dated entries to a per-unit UnitId.Log file and shows
 * that unit's history. LogbookTest seeds RentUnit.Dat with five units, among them ".." and the
 * case twins "a1" and "A1", and works through the fixture's UnitBox, Choose and History helpers.
 * Each saved entry is the date line, the text with CR LF line ends, a dash rule and a blank line.
 * The cases cover refusals for no entry, no unit, an unknown unit, an unusable name and an
 * unreadable log, as well as a failed folder flush, copying and printing.
 */
#include "records/revision.h"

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

// Builds one encoded unit record per id, with street "1 <id> St", through UnitRecord::ToRecord so
// the field order follows the real record.
std::string RentUnitDat(std::initializer_list<const char*> ids) {
  std::string bytes;
  for (const char* id : ids) {
    UnitRecord unit;
    unit.UnitId = id;
    unit.StreetAddress = std::string("1 ") + id + " St";
    bytes += EncodeRecord(unit.ToRecord());
  }
  return bytes;
}

class LogbookTest : public testing::UnitHistoryFixture<Revision> {
 protected:
  // Written before every test so the unit box always holds the same five ids.
  LogbookTest() : UnitHistoryFixture(QDate(2001, 3, 7)) {
    tmp_.Write("RentUnit.Dat", RentUnitDat({"A101", "B2", "..", "a1", "A1"}));
  }
  QPlainTextEdit* Entry() { return Field<QPlainTextEdit>("entryEdit"); }
};

// Shows five units, an empty unit box, and the fixed date in MM/DD/YYYY form, "03/07/2001".
TEST_F(LogbookTest, OpensWithTheUnitsAndTodayAndNothingChosen) {
  OpenWindow();
  EXPECT_EQ(UnitBox()->count(), 5);
  EXPECT_EQ(UnitBox()->currentText(), "");
  EXPECT_EQ(Field<QLineEdit>("dateEdit")->text(), "03/07/2001");
  EXPECT_EQ(History(), "");
}

// The first save creates A101.Log with only the entry, not the placeholder shown before it. Right
// after saving, the pane shows the entry with one line end after the rule. Choosing the unit again
// reads the file back, blank lines included.
TEST_F(LogbookTest, FirstEntriesCreateTheFileWithoutThePlaceholderAndKeepEachOther) {
  OpenWindow();
  Choose("A101");
  EXPECT_EQ(History(), kNoLogHistory);
  Entry()->setPlainText("Replaced the\nwater heater");
  Click("saveButton");
  EXPECT_EQ(
      tmp_.Read("A101.Log"),
      "03/07/2001\r\nReplaced the\r\nwater heater\r\n--------------------------------\r\n\r\n");
  EXPECT_EQ(Entry()->toPlainText(), "");
  EXPECT_EQ(History(),
            "03/07/2001\nReplaced the\nwater heater\n--------------------------------\n");
  // A second entry without choosing the unit again keeps the first.
  Field<QLineEdit>("dateEdit")->setText("03/09/2001");
  Entry()->setPlainText("Paint");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("A101.Log"),
            "03/07/2001\r\nReplaced the\r\nwater heater\r\n--------------------------------\r\n\r\n"
            "03/09/2001\r\nPaint\r\n--------------------------------\r\n\r\n");
  // One confirmation is shown per save.
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kLogRecordedMessage, kLogRecordedMessage));
  // Chosen again, the log comes back line for line.
  Choose("B2");
  Choose("A101");
  EXPECT_EQ(History(),
            "03/07/2001\nReplaced the\nwater heater\n--------------------------------\n\n"
            "03/09/2001\nPaint\n--------------------------------\n\n");
}

// The entry is checked before the unit. With both missing, only the entry message shows; once text
// is entered, the unit message follows. No log file is made.
TEST_F(LogbookTest, EmptyEntryOrUnitIsRefused) {
  OpenWindow();
  Click("saveButton");
  Entry()->setPlainText("x");
  Click("saveButton");
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre(kLogEntryMissingMessage, kLogUnitMissingMessage));
  EXPECT_FALSE(tmp_.Exists("A101.Log"));
}

// Text typed in the unit box wins over the unit chosen. B2.Log is read and the entry is appended
// after its old content, A101.Log is not created, and the pane switches to B2's history.
TEST_F(LogbookTest, TypedUnitHasItsOwnLogReadBeforeSaving) {
  tmp_.Write("B2.Log", "01/01/2001\r\nOld entry\r\n--\r\n\r\n");
  OpenWindow();
  Choose("A101");  // the box shows A101's placeholder
  UnitBox()->setEditText("B2");
  Entry()->setPlainText("New entry");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("B2.Log"),
            "01/01/2001\r\nOld entry\r\n--\r\n\r\n03/07/2001\r\nNew entry\r\n"
            "--------------------------------\r\n\r\n");
  EXPECT_FALSE(tmp_.Exists("A101.Log"));
  EXPECT_TRUE(History().startsWith("01/01/2001\nOld entry"));
}

// A folder named A101.Log cannot be read. Choosing shows the placeholder, and saving shows one
// message, leaves the folder in place, and keeps the entry. ".." gives one message on choosing and
// another on saving, and no file is created from it.
TEST_F(LogbookTest, UnreadableLogAndUnnamableUnitAreRefusedWithAMessage) {
  std::filesystem::create_directory(tmp_ / "A101.Log");
  OpenWindow();
  Choose("A101");
  EXPECT_EQ(History(), kNoLogHistory);
  Entry()->setPlainText("entry");
  dialogs_.ClearLog();
  Click("saveButton");
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("Tenvora could not read the log of unit A101"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "A101.Log"));
  EXPECT_EQ(Entry()->toPlainText(), "entry");  // kept for another try

  dialogs_.ClearLog();
  Choose("..");
  Click("saveButton");
  EXPECT_EQ(dialogs_.MessageTexts().size(), 2);  // on choosing and on saving
  EXPECT_TRUE(dialogs_.MessageTexts()[1].contains("cannot be used as a file name"));
  EXPECT_FALSE(tmp_.Exists("...Log"));
}

// A unit id not in the list is refused the same way whether RentUnit.Dat exists or has been
// removed. SCOPED_TRACE names the pass in failures, and the entry is kept.
TEST_F(LogbookTest, AUnitThatDoesNotExistIsRefused) {
  OpenWindow();
  for (const char* units : {"list", "no file"}) {
    SCOPED_TRACE(units);
    if (std::string(units) == "no file") std::filesystem::remove(tmp_ / "RentUnit.Dat");
    UnitBox()->setEditText("Z9");
    Entry()->setPlainText("entry");
    dialogs_.ClearLog();
    Click("saveButton");
    EXPECT_THAT(
        dialogs_.MessageTexts(),
        ElementsAre("There is no unit with this Unit ID. Add it in the Units window first."));
    EXPECT_FALSE(tmp_.Exists("Z9.Log"));
    EXPECT_EQ(Entry()->toPlainText(), "entry");
  }
}

TEST_F(LogbookTest, AnEntryWhoseFolderCannotBeFlushedIsSavedOnceWithAWarning) {
  OpenWindow();
  Choose("A101");
  Entry()->setPlainText("Paint");
  dialogs_.ClearLog();
  // Only folder sync fails, so the write itself succeeds. The entry is saved exactly once, the
  // single message is the warning, and the entry box is cleared.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Click("saveButton");
  // Reset before the ASSERT so an early return leaves no fault active.
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith(
      "Saved, but the system could not confirm it reached the disk: "));
  EXPECT_EQ(tmp_.Read("A101.Log"),
            "03/07/2001\r\nPaint\r\n--------------------------------\r\n\r\n");
  EXPECT_EQ(Entry()->toPlainText(), "");  // saved: nothing left to save again
}

// Log names follow the unit id's exact case. Choosing "a1" does not show A1.Log's text, and its
// save creates a1.Log without changing A1.Log.
TEST_F(LogbookTest, LowerCaseTwinNeverWritesTheOtherUnitsLog) {
  tmp_.Write("A1.Log", "upper\r\n");
  OpenWindow();
  Choose("a1");
  EXPECT_EQ(History(), kNoLogHistory);
  Entry()->setPlainText("lower");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("A1.Log"), "upper\r\n");
  EXPECT_TRUE(tmp_.Exists("a1.Log"));
}

// RentInfo.Dat supplies A101's tenant, and the company name heads the printout. Copy puts exactly
// the shown history on the clipboard with a message. Print makes one job whose first page starts
// with the company name and holds the title, the header lines, a 74-dash rule and the log text.
TEST_F(LogbookTest, CopyAndPrintTheLogOfTheUnitShown) {
  tmp_.Write("A101.Log", "03/01/2001\r\nNoted\r\n--------------------------------\r\n\r\n");
  TenantRecord tenant;
  tenant.UnitId = "A101";
  tenant.StreetAddress = "1 Elm";
  tenant.CityStateZip = "Peoria, IL";
  tenant.RenterName = "Ann Lee";
  tenant.RentDueDay = "1st";
  tmp_.Write("RentInfo.Dat", EncodeRecord(tenant.ToRecord()));
  context_.Company().CompanyName = "Acme Rentals";
  OpenWindow();
  Choose("A101");
  Click("copyButton");
  EXPECT_EQ(QApplication::clipboard()->text(), History());
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kLogCopiedMessage));

  Click("printButton");
  ASSERT_EQ(printer_.Printed().size(), 1u);
  std::vector<std::string> texts;
  for (const TextRun& run : printer_.Last().pages.front().texts) texts.push_back(run.text);
  EXPECT_EQ(texts.front(), "Acme Rentals");
  EXPECT_THAT(
      texts,
      ::testing::IsSupersetOf(
          {std::string("Tenvora Log Book"), std::string("Unit ID           : A101"),
           std::string("Property Address  : 1 Elm"), std::string("Renter's Name     : Ann Lee"),
           std::string("Rent due on       : 1st"), std::string(74, '-'), std::string("Noted")}));
}

// With no tenant, every value after the padded labels is empty. Each line ends in CR LF, and a
// 74-dash rule closes the header.
TEST(LogPrintHeaderTest, UnitWithoutATenantHasEmptyValues) {
  EXPECT_EQ(LogPrintHeader({"Z9", std::nullopt, ""}),
            "Unit ID           : Z9\r\nProperty Address  : \r\nProperty City     : \r\n"
            "Renter's Name     : \r\nRenter's Phone    : \r\nLease Start Date  : \r\n"
            "Lease End Period  : \r\nRent due on       : \r\n" +
                std::string(74, '-') + "\r\n");
}

}  // namespace
}  // namespace tenvora
