/*
 * Tests the property owners window over PropOwn.dat, and the category and sorting helpers it
 * shares with the phone book. Each OwnersWindowTest writes the file from the constants or Owners,
 * opens the window as the active window, and acts through widgets by object name or through
 * synthetic key events. It then checks exact file bytes, listed names, fields, focus and logged
 * dialogs. The cases cover sorting without regard to case with repeated names, saving in place
 * versus appending, the hidden last field, the 500-owner limit, quote filtering, Enter moving
 * focus, and the return to the main window.
 */
#include "records/prop_owner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "context/app_context.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "records/contact_categories.h"
#include "support/temp_data_dir.h"
#include "support/window_fixture.h"
#include "surface/capturing_printer.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// PropOwn.dat in the order the owners were first saved. "smith" is there twice.
constexpr const char* kSmith =
    "\"smith\",\"1 Elm\",\"Peoria\",\"IL\",\"61601\",\"555-1111\",\"Pays late\",\"s@x.com\","
    "\"Acme\",\"04/01/1950\",\"Smith LLC\",\"Plumbing\"\r\n";
// A plain owner with empty optional fields and "Misc" last; written after kSmith, yet listed first
// because the list ignores case.
constexpr const char* kAdams =
    "\"Adams\",\"2 Elm\",\"Peoria\",\"IL\",\"61602\",\"555-2222\",\"\",\"\",\"\",\"\",\"\","
    "\"Misc\"\r\n";
// The comments field holds a CR LF inside its quotes. The window shows it as a single "\n" line
// break, and a "\n" typed in comments is saved as CR LF.
constexpr const char* kBaker =
    "\"baker\",\"3 Elm\",\"Peoria\",\"IL\",\"61603\",\"555-3333\",\"Two\r\nlines\",\"\",\"\","
    "\"\",\"\",\"Any\"\r\n";
// A second "smith" with other details, placed after kSmith so tests can check that choosing or
// saving touches only the first one in the file.
constexpr const char* kSmithAgain =
    "\"smith\",\"9 Oak\",\"Normal\",\"IL\",\"61761\",\"555-9999\",\"\",\"\",\"\",\"\",\"\","
    "\"Taxes\"\r\n";

// Sends a press and a matching release directly to the widget with sendEvent, which delivers each
// event at once without an event loop.
void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Qt key codes for letters equal the upper-case character code, so c.toUpper() gives the key while
// the text carries the real character; the double quote is sent as Qt::Key_QuoteDbl.
void Type(QWidget* target, const QString& text) {
  for (QChar c : text) {
    const int key = c == QLatin1Char('"') ? int(Qt::Key_QuoteDbl) : int(c.toUpper().unicode());
    SendKey(target, key, QString(c));
  }
}

// Makes "Owner 1" through "Owner count" with empty fields and "Misc" last, each line ending in CR
// LF. For example, Owners(499) followed by a changed 500th line is how the in-place save is
// checked.
std::string Owners(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += "\"Owner " + std::to_string(i) +
             "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Misc\"\r\n";
  }
  return bytes;
}

// Clock fixed at 7 March 2001, 10:00. OpenWindow also activates the window so the focus checks are
// meaningful.
class OwnersWindowTest : public testing::WindowFixture<PropOwner> {
 protected:
  OwnersWindowTest() : WindowFixture(QDateTime(QDate(2001, 3, 7), QTime(10, 0))) {}

  PropOwner& OpenWindow() {
    PropOwner& window = WindowFixture::OpenWindow();
    QApplication::setActiveWindow(&window);
    return window;
  }
  QListWidget* List() { return Field<QListWidget>("ownerList"); }
  void Choose(int row) { List()->setCurrentRow(row); }
};

// File order smith, Adams, baker, smith is listed as Adams, baker, smith, smith: case is ignored
// and repeats are kept. Nothing is selected, and the hidden KnownFor starts at "Misc".
TEST_F(OwnersWindowTest, ListIsSortedWithoutRegardToCaseAndKeepsRepeatedNames) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams + kBaker + kSmithAgain);
  PropOwner& window = OpenWindow();
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "baker", "smith", "smith"));
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(window.WindowOwner().KnownFor, "Misc");
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

// A missing file is created with no bytes and no message.
TEST_F(OwnersWindowTest, MissingFileIsCreatedEmpty) {
  std::filesystem::remove(tmp_ / "PropOwn.dat");
  PropOwner& window = OpenWindow();
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), "");
  EXPECT_THAT(window.ListedOwners(), IsEmpty());
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

// Row 1 is baker. Row 2 is the first "smith" row and shows kSmith's fields, not kSmithAgain's.
// Save rewrites only that line and leaves the other three lines and their order.
TEST_F(OwnersWindowTest, ChoosingANameShowsItsFirstRecordTheOneSaveReplaces) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams + kBaker + kSmithAgain);
  PropOwner& window = OpenWindow();
  Choose(1);
  EXPECT_EQ(Field("nameEdit")->text(), "baker");
  EXPECT_EQ(Field<QPlainTextEdit>("commentsEdit")->toPlainText(), "Two\nlines");
  Choose(2);
  EXPECT_EQ(window.WindowOwner(),
            ContactRecord::FromRecord({"smith", "1 Elm", "Peoria", "IL", "61601", "555-1111",
                                       "Pays late", "s@x.com", "Acme", "04/01/1950", "Smith LLC",
                                       "Plumbing"}));
  // Saving what is shown changes the record shown, not its namesake.
  Field("phoneEdit")->setText("555-0000");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            "\"smith\",\"1 Elm\",\"Peoria\",\"IL\",\"61601\",\"555-0000\",\"Pays late\","
            "\"s@x.com\",\"Acme\",\"04/01/1950\",\"Smith LLC\",\"Plumbing\"\r\n" +
                std::string(kAdams) + kBaker + kSmithAgain);
}

// After a save the form resets. Choosing Adams and saving it unchanged rewrites the same bytes,
// keeps the record where it was, and adds no row.
TEST_F(OwnersWindowTest, SavingAChosenOwnerKeepsItsHiddenFieldsAndItsPlace) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams + kBaker);
  PropOwner& window = OpenWindow();
  Choose(2);  // smith
  Field("phoneEdit")->setText("555-0000");
  Click("saveButton");
  const std::string smith =
      "\"smith\",\"1 Elm\",\"Peoria\",\"IL\",\"61601\",\"555-0000\",\"Pays late\",\"s@x.com\","
      "\"Acme\",\"04/01/1950\",\"Smith LLC\",\"Plumbing\"\r\n";
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), smith + kAdams + kBaker);
  // The fields are emptied, KnownFor is "Any" and the name field has the focus.
  EXPECT_EQ(window.WindowOwner(),
            ContactRecord::FromRecord({"", "", "", "", "", "", "", "", "", "", "", "Any"}));
  EXPECT_EQ(QApplication::focusWidget(), Field("nameEdit"));
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "baker", "smith"));
  EXPECT_THAT(dialogs_.Log(), IsEmpty());

  // Saving the same owner again changes nothing in the file's shape.
  Choose(0);
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), smith + kAdams + kBaker);
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "baker", "smith"));
}

// One parameter set: name becomes the test-name suffix, new_first says whether New is clicked
// before typing, and stored is the expected twelfth field.
struct KnownForCase {
  const char* name;
  bool new_first;
  const char* stored;
};

class OwnersKnownForTest : public OwnersWindowTest,
                           public ::testing::WithParamInterface<KnownForCase> {};

// An owner whose name is not in the file is appended. The comma in the address stays inside its
// quotes, and the comments' "\n" becomes CR LF. The hidden twelfth field is "Misc" right after
// opening but "Any" after New.
TEST_P(OwnersKnownForTest, NewOwnerIsAppendedWithTheHiddenKnownFor) {
  const KnownForCase& c = GetParam();
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams);
  PropOwner& window = OpenWindow();
  if (c.new_first) Click("newButton");
  Field("nameEdit")->setText("Carter");
  Field("addressEdit")->setText("4 Elm, Apt 2");
  Field("cityEdit")->setText("Peoria");
  Field("stateEdit")->setText("IL");
  Field("zipEdit")->setText("61604");
  Field("phoneEdit")->setText("555-4444");
  Field<QPlainTextEdit>("commentsEdit")->setPlainText("Owns two\nduplexes");
  Field("emailEdit")->setText("c@x.com");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            std::string(kSmith) + kAdams +
                "\"Carter\",\"4 Elm, Apt 2\",\"Peoria\",\"IL\",\"61604\",\"555-4444\","
                "\"Owns two\r\nduplexes\",\"c@x.com\",\"\",\"\",\"\",\"" +
                c.stored + "\"\r\n");
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "Carter", "smith"));
}

// The lambda names each instance from its name field, so the two runs end in /RightAfterOpening
// and /AfterNew.
INSTANTIATE_TEST_SUITE_P(Owners, OwnersKnownForTest,
                         ::testing::Values(KnownForCase{"RightAfterOpening", false, "Misc"},
                                           KnownForCase{"AfterNew", true, "Any"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Matching a save against the file is case-sensitive, so "ADAMS" is appended instead of replacing
// "Adams". It lists first because capitals sort before lower case among equal letters.
TEST_F(OwnersWindowTest, NameThatDiffersOnlyInCaseIsAnotherOwner) {
  tmp_.Write("PropOwn.dat", kAdams);
  PropOwner& window = OpenWindow();
  Click("newButton");
  Field("nameEdit")->setText("ADAMS");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            std::string(kAdams) +
                "\"ADAMS\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Any\"\r\n");
  EXPECT_THAT(window.ListedOwners(), ElementsAre("ADAMS", "Adams"));
}

// New clears the selection and fields and gives the name field focus. Delete then has no chosen
// owner and changes neither the file nor the list.
TEST_F(OwnersWindowTest, NewClearsTheSelectionAndTheFields) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams);
  PropOwner& window = OpenWindow();
  Choose(1);
  Click("newButton");
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(window.WindowOwner(),
            ContactRecord::FromRecord({"", "", "", "", "", "", "", "", "", "", "", "Any"}));
  EXPECT_EQ(QApplication::focusWidget(), Field("nameEdit"));
  // With nothing chosen, Delete does nothing.
  Click("deleteButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), std::string(kSmith) + kAdams);
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "smith"));
}

// Deleting the first "smith" row removes kSmith, the first smith in the file, without a question.
// The form resets, and no Rent.Tmp is left in the folder.
TEST_F(OwnersWindowTest, DeleteRemovesTheFirstOwnerOfThatNameWithoutAQuestion) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams + kBaker + kSmithAgain);
  PropOwner& window = OpenWindow();
  Choose(2);  // the first "smith" row
  Click("deleteButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), std::string(kAdams) + kBaker + kSmithAgain);
  EXPECT_THAT(window.ListedOwners(), ElementsAre("Adams", "baker", "smith"));
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(window.WindowOwner().KnownFor, "Any");
  EXPECT_EQ(Field("nameEdit")->text(), "");
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
}

// The same delete, with smith as the file's first of three records; the two records after it must
// keep their order.
TEST_F(OwnersWindowTest, DeletingTheFirstOfThreeKeepsTheOtherTwoInOrder) {
  tmp_.Write("PropOwn.dat", std::string(kSmith) + kAdams + kBaker);
  OpenWindow();
  Choose(2);  // smith, first in the file
  Click("deleteButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), std::string(kAdams) + kBaker);
}

// At 500 owners a new name is refused with an exclamation message titled "Tenvora". The file stays
// byte for byte the same and the typed name stays. A name already in the file, "Owner 500", is
// still saved in place as the last line.
TEST_F(OwnersWindowTest, AtFiveHundredOwnersANewOneIsRefusedAndTheFileKept) {
  const std::string full = Owners(500);
  tmp_.Write("PropOwn.dat", full);
  PropOwner& window = OpenWindow();
  EXPECT_EQ(window.ListedOwners().size(), 500);
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
  Field("nameEdit")->setText("Owner 501");
  Click("saveButton");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Shown shown = dialogs_.Messages().front();
  EXPECT_EQ(shown.text,
            "Tenvora can keep at most 500 property owners. Delete an owner before adding a new "
            "one.");
  EXPECT_EQ(shown.title, "Tenvora");
  EXPECT_EQ(shown.icon, MsgIcon::kExclamation);
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), full);
  EXPECT_EQ(window.ListedOwners().size(), 500);
  EXPECT_EQ(Field("nameEdit")->text(), "Owner 501");  // kept for the user to decide

  // An owner already there is still saved in place.
  Field("nameEdit")->setText("Owner 500");
  Field("phoneEdit")->setText("555");
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            Owners(499) +
                "\"Owner 500\",\"\",\"\",\"\",\"\",\"555\",\"\",\"\",\"\",\"\",\"\",\"Misc\"\r\n");
}

// Only 500 owners are read, so the 501st is not listed, and opening shows exactly one message.
TEST_F(OwnersWindowTest, A501stOwnerInTheFileIsNotHeld) {
  tmp_.Write("PropOwn.dat", Owners(501));
  PropOwner& window = OpenWindow();
  EXPECT_EQ(window.ListedOwners().size(), 500);
  EXPECT_FALSE(window.ListedOwners().contains("Owner 501"));
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Can not open propown.dat for input"));
}

// Typing a quote into the name or the comments field inserts nothing and shows no message. Enter
// moves focus to the next field instead of inserting a line, even in the multi-line comments
// field, which stays empty. Save then writes "ONeil".
TEST_F(OwnersWindowTest, QuoteIsDroppedSilentlyAndEnterMovesOn) {
  OpenWindow();
  QLineEdit* name = Field("nameEdit");
  name->setFocus();
  Type(name, "O\"Neil");
  EXPECT_EQ(name->text(), "ONeil");
  SendKey(name, Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), Field("addressEdit"));
  auto* comments = Field<QPlainTextEdit>("commentsEdit");
  comments->setFocus();
  Type(comments, "\"");
  SendKey(comments, Qt::Key_Return, "\r");
  EXPECT_EQ(comments->toPlainText(), "");
  EXPECT_EQ(QApplication::focusWidget(), Field("emailEdit"));
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
  Click("saveButton");
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            "\"ONeil\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Misc\"\r\n");
}

// Open shows the window and hides main_. mainMenuButton shows main_ again and leaves the window
// for deferred deletion; the DeferredDelete pass carries that out, after which window_ reads null.
TEST_F(OwnersWindowTest, OpenHidesTheMainWindowAndMainMenuBringsItBack) {
  PropOwner* window = PropOwner::Open(context_);
  window_ = window;
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(main_.isVisible());
  Click("mainMenuButton");
  EXPECT_TRUE(main_.isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
}

// --- The category names shared with the phone book ---

TEST(ContactCategoriesTest, OwnerCategoriesAreSortedAsAListBoxShowsThem) {
  // Case is ignored, so "AC/Heating" precedes "Accounting" because "/" sorts before "c", and
  // "Misc" precedes "Misc Repairs" as its prefix.
  EXPECT_THAT(OwnerCategories(),
              ElementsAre("AC/Heating", "Accounting", "Carpentry", "Carpet", "Computer", "Friend",
                          "Insurance", "Landscape", "Misc", "Misc Repairs", "Paint", "Plumbing",
                          "Taxes", "Telehone", "Tenant"));
}

// "All" followed by the 25 trades: the 26 rows the filter test counts.
TEST(ContactCategoriesTest, PhoneBookFilterIsAllThenTheTwentyFiveTrades) {
  EXPECT_THAT(
      PhoneBookFilterRows(),
      ElementsAre("All", "AC/Heating", "Accounting", "Appliance", "Carpentry", "Carpet", "Computer",
                  "Cleaning", "Electrical", "Friend", "Insurance", "Landscape", "Lawn Care",
                  "Locks", "Misc", "Misc Repairs", "Moving", "Paint", "Pest Control", "Plumbing",
                  "Roofing", "Taxes", "Telephone", "Tenant", "Wallpaper", "Windows/Doors"));
}

// Returns the row at which a name is inserted into a sorted list; an exactly equal name goes after
// its equals. Letters are compared without case first, and capitals win ties. So "ADAMS" goes
// before "Adams" (0), "adams" after it (1), "Baker" before "baker" (1), "zed" at the end (3), and
// the empty name first (0).
TEST(SortedInsertRowTest, NameGoesAfterEqualNamesAndBeforeGreaterOnes) {
  const QStringList rows = {"Adams", "baker", "smith"};
  EXPECT_EQ(SortedInsertRow(rows, "aaron"), 0);
  EXPECT_EQ(SortedInsertRow(rows, "ADAMS"), 0);  // capitals sort first among equal letters
  EXPECT_EQ(SortedInsertRow(rows, "adams"), 1);
  EXPECT_EQ(SortedInsertRow(rows, "Baker"), 1);
  EXPECT_EQ(SortedInsertRow(rows, "Smith"), 2);
  EXPECT_EQ(SortedInsertRow(rows, "zed"), 3);
  EXPECT_EQ(SortedInsertRow(rows, ""), 0);
}

}  // namespace
}  // namespace tenvora
