/*
 * Drives the phone book window against Crewlist.dat in a temporary data folder. Each test writes
 * the file with Entry or Entries, opens the window through the fixture, and acts through widgets
 * found by object name. It then checks the file's exact bytes, the listed names and the logged
 * dialogs. The cases cover editing the first entry of a repeated name in place, filtering by
 * trade, adding and deleting, the 500-entry limit, a file that cannot be read or written, and
 * saves whose folder flush fails under an injected fault.
 */
#include "records/phone_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <string>

#include "data/io_faults.h"
#include "data/record_file.h"
#include "support/window_fixture.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds one encoded 12-field contact with a fixed address and "Acme" in the eleventh field. The
// employer goes in the ninth field, which the window does not show, so tests can check that it
// survives a save.
std::string Entry(const char* name, const char* phone, const char* known_for,
                  const char* employer = "") {
  return EncodeRecord(
      {name, "1 Elm", "Peoria", "IL", "61601", phone, "", "", employer, "", "Acme", known_for});
}

// Makes records "Name from" through "Name to", both ends included, with no phone and "Misc". For
// example, Entries(1, 1) + Entries(3, 5) is Entries(1, 5) without "Name 2".
std::string Entries(int from, int to) {
  std::string bytes;
  for (int i = from; i <= to; ++i)
    bytes += Entry(("Name " + std::to_string(i)).c_str(), "", "Misc");
  return bytes;
}

class PhoneBookTest : public testing::WindowFixture<PhoneList> {
 protected:
  PhoneBookTest() : WindowFixture(QDate(2001, 3, 7)) {}

  // Makes the window active so checks of QApplication::focusWidget() see its focus.
  PhoneList& OpenWindow() {
    PhoneList& window = WindowFixture::OpenWindow();
    QApplication::setActiveWindow(&window);
    return window;
  }
  void Choose(int row) { Field<QListWidget>("nameList")->setCurrentRow(row); }
};

// The list sorts without regard to case, so "al" comes before both "Joe" rows. Row 2 is the second
// "Joe", yet the fields show 555-1, the first "Joe" in the file. Save replaces that record in
// place and keeps its employer "Self". The window then clears to KnownFor "Any" and an empty
// employer.
TEST_F(PhoneBookTest, ChoosingANameShowsTheFirstEntrySaveReplaces) {
  tmp_.Write("Crewlist.dat", Entry("Joe", "555-1", "Plumbing", "Self") +
                                 Entry("al", "555-2", "Paint") + Entry("Joe", "555-3", "Roofing"));
  PhoneList& window = OpenWindow();
  EXPECT_THAT(window.ListedNames(), ElementsAre("al", "Joe", "Joe"));
  // Right after opening, with nothing chosen, the trade box shows "Misc".
  EXPECT_EQ(Field<QComboBox>("knownForCombo")->currentText(), "Misc");
  Choose(2);
  EXPECT_EQ(Field("phoneEdit")->text(), "555-1");
  EXPECT_EQ(Field<QComboBox>("knownForCombo")->currentText(), "Plumbing");
  Field("phoneEdit")->setText("555-9");
  Click("saveButton");
  // The entry shown is the one changed; the hidden employer comes back with it.
  EXPECT_EQ(tmp_.Read("Crewlist.dat"), Entry("Joe", "555-9", "Plumbing", "Self") +
                                           Entry("al", "555-2", "Paint") +
                                           Entry("Joe", "555-3", "Roofing"));
  EXPECT_EQ(window.WindowContact().KnownFor, "Any");
  EXPECT_EQ(window.WindowContact().Employer, "");
  EXPECT_EQ(QApplication::focusWidget(), Field("nameEdit"));
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

// "Plumbing " with a trailing space does not match the "Plumbing" filter. The filter has 26 rows:
// "All" plus the 25 trades.
TEST_F(PhoneBookTest, FilterListsOnlyThatTrade) {
  tmp_.Write("Crewlist.dat", Entry("Joe", "1", "Plumbing") + Entry("Al", "2", "Plumbing ") +
                                 Entry("Cy", "3", "Any"));
  PhoneList& window = OpenWindow();
  QComboBox* filter = Field<QComboBox>("filterCombo");
  EXPECT_EQ(filter->itemText(0), "All");
  EXPECT_EQ(filter->count(), 26);
  const int plumbing = filter->findText("Plumbing");
  filter->setCurrentIndex(plumbing);
  // Qt emits QComboBox::activated only for user choices, not for setCurrentIndex, so the test
  // emits it itself to run the window's filter.
  emit filter->activated(plumbing);
  EXPECT_THAT(window.ListedNames(), ElementsAre("Joe"));
  filter->setCurrentIndex(0);
  emit filter->activated(0);
  EXPECT_THAT(window.ListedNames(), ElementsAre("Al", "Cy", "Joe"));
}

// A new entry is appended with only the name and the typed trade. Choose(1) is "Name 2" in the
// sorted list; deleting it from six names leaves five.
TEST_F(PhoneBookTest, NewEntryIsAddedAndDeleteTakesTheFirstOfTheName) {
  tmp_.Write("Crewlist.dat", Entries(1, 5));
  PhoneList& window = OpenWindow();
  Click("newButton");
  Field("nameEdit")->setText("Zed");
  Field<QComboBox>("knownForCombo")->setEditText("Locks");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("Crewlist.dat"),
            Entries(1, 5) + EncodeRecord({"Zed", "", "", "", "", "", "", "", "", "", "", "Locks"}));
  EXPECT_EQ(window.ListedNames().last(), "Zed");
  Choose(1);  // Name 2
  Click("deleteButton");
  EXPECT_EQ(tmp_.Read("Crewlist.dat"),
            Entries(1, 1) + Entries(3, 5) +
                EncodeRecord({"Zed", "", "", "", "", "", "", "", "", "", "", "Locks"}));
  EXPECT_EQ(window.ListedNames().size(), 5);
}

// With 501 entries, the window shows a message on opening and lists 500, but saving an existing
// entry writes back all 501. A new entry is refused with the full message; the file is unchanged
// and the typed name stays.
TEST_F(PhoneBookTest, FiveHundredEntriesAreTheLimitButNeverCutTheFile) {
  tmp_.Write("Crewlist.dat", Entries(1, 501));
  PhoneList& window = OpenWindow();
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kPhoneBookFileMessage));
  EXPECT_EQ(window.ListedNames().size(), 500);
  // Saving an entry keeps all 501.
  Choose(0);
  Field("phoneEdit")->setText("555-0");
  Click("saveButton");
  EXPECT_EQ(ReadContacts(context_.Data(), "Crewlist.dat").size(), 501u);
  // A new one is refused with a message and the file stays.
  const std::string before = tmp_.Read("Crewlist.dat");
  dialogs_.ClearLog();
  Click("newButton");
  Field("nameEdit")->setText("Another");
  Click("saveButton");
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kPhoneBookFullMessage));
  EXPECT_EQ(tmp_.Read("Crewlist.dat"), before);
  EXPECT_EQ(Field("nameEdit")->text(), "Another");
}

// A folder named Crewlist.dat makes the read on opening fail (first message) and the write on Save
// fail (second message); the folder must still be there afterwards.
TEST_F(PhoneBookTest, UnreadableFileSaysSoAndIsNotReplaced) {
  std::filesystem::remove(tmp_ / "Crewlist.dat");
  std::filesystem::create_directory(tmp_ / "Crewlist.dat");
  OpenWindow();
  Field("nameEdit")->setText("Joe");
  Click("saveButton");
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  EXPECT_EQ(dialogs_.MessageTexts()[0], kPhoneBookFileMessage);
  EXPECT_TRUE(dialogs_.MessageTexts()[1].startsWith("Tenvora could not write Crewlist.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "Crewlist.dat"));
}

// An entry saved or deleted whose folder could not be flushed is told as saved with the
// warning (the owners window is the same contact window).
TEST_F(PhoneBookTest, ASaveOrDeleteNotConfirmedOnDiskSaysSavedWithTheWarning) {
  PhoneList& window = OpenWindow();
  // The hook fails only folder-sync calls with EIO and returns 0 for every other call, so the data
  // itself still reaches the file.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Field("nameEdit")->setText("Zed");
  Click("saveButton");
  EXPECT_THAT(window.ListedNames(), ElementsAre("Zed"));
  Choose(0);
  Click("deleteButton");
  // Removed before the ASSERT so an early return cannot leave the fault active for later tests.
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  for (const QString& text : dialogs_.MessageTexts()) {
    EXPECT_TRUE(text.startsWith("Saved, but the system could not confirm it reached the disk: "))
        << text.toStdString();
  }
  // Both the save and the delete went through, each with its own warning, leaving an empty list
  // and an empty file.
  EXPECT_THAT(window.ListedNames(), IsEmpty());
  EXPECT_EQ(tmp_.Read("Crewlist.dat"), "");
}

}  // namespace
}  // namespace tenvora
