/*
 * Tests the units window, which lists the rental units read from RentUnit.Dat, shows one unit's
 * record with its owner and fee from PropUnit.dat, and offers New, Save, Delete, Print and Main
 * Menu. The fixture writes the data files into a temporary directory and opens the window against
 * a shared context with a fixed clock time. It also records the context's unit signals, so each
 * test can check which signals were emitted and in what order. Dialogs are scripted: answers and
 * prompt replies are queued before the action that asks for them, and the log of what was shown is
 * checked afterwards. Printing goes to a capturing printer whose runs are compared line by line,
 * and the sheet body's text is also tested on its own.
 */
#include "records/frm_units.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/key_filter.h"
#include "platform/preferences.h"
#include "records/prop_owner.h"
#include "records/unit_sheet.h"
#include "support/app_fixture.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// RentUnit.Dat as the classic program writes it: three units, not in sorted order; B2's
// comments span two lines.
constexpr const char* kUnitB2 =
    "\"B2\",\"12 Oak St\",\"Springfield, IL 62701\",\"2\",\"1\",\"No\",\"85000\","
    "\"First Bank\",\"PO Box 1\",\"Springfield, IL 62702\",\"Ann Agent\",\"555-0101\","
    "\"Quiet street\r\nNew roof 1999\"\r\n";
// A1 has the only tenant record and an owner line of its own; the last six of its thirteen fields
// are empty, so choosing it clears the mortgage, agent and comments fields.
constexpr const char* kUnitA1 =
    "\"A1\",\"14 Oak St\",\"Springfield, IL 62701\",\"3\",\"2\",\"Yes\",\"99000\","
    "\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
// C3 has no line in PropUnit.dat, so choosing it leaves owner and fee empty, and saving it appends
// a new owner line rather than replacing one.
constexpr const char* kUnitC3 =
    "\"C3\",\"9 Elm Ave\",\"Decatur, IL 62521\",\"1\",\"0\",\"No\",\"40000\","
    "\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
constexpr const char* kTenantA1 =
    "\"A1\",\"14 Oak St\",\"Springfield, IL 62701\",\"Mary Renter\",\"555-1000\",\"\","
    "\"01/01/2001\",\"12/31/2001\",\"1\",\"600\",\"\",\"\",\"\",\"\",\"600.00\"\r\n";
// PropUnit.dat: B2 has two lines; the first one counts.
constexpr const char* kPropUnit =
    "\"B2\",\"Jane Owner\",\"$35.00\"\r\n"
    "\"A1\",\"Bob Owner\",\"10%\"\r\n"
    "\"B2\",\"Someone Else\",\"$1.00\"\r\n";
// Two owner records in PropOwn.dat. Only the first field, the name, is checked, as the owner box's
// items in file order.
constexpr const char* kOwners =
    "\"Jane Owner\",\"1 Main\",\"Springfield\",\"IL\",\"62701\",\"555-2000\",\"\",\"\","
    "\"\",\"\",\"\",\"Misc\"\r\n"
    "\"Bob Owner\",\"2 Main\",\"Springfield\",\"IL\",\"62701\",\"555-3000\",\"\",\"\","
    "\"\",\"\",\"\",\"Any\"\r\n";

// Builds count owner records named "Owner 1" up to "Owner count", shaped like the kOwners records.
// A count of 0 gives an empty string, which makes an existing but empty PropOwn.dat.
std::string OwnerLines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += "\"Owner " + std::to_string(i) +
             "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
             "\"Misc\"\r\n";
  }
  return bytes;
}

// Sends a press and then a release straight to the widget rather than posting them, so the
// widget's filters and handlers have run by the time the call returns.
void SendKey(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
  for (QChar c : text) {
    // A double quote gets Qt::Key_QuoteDbl. Any other character gets its upper-case code, which is
    // Qt's key number for letters, digits and space, while the event text keeps the character as
    // typed, so "a" still types "a".
    const int key = c == QLatin1Char('"') ? int(Qt::Key_QuoteDbl) : int(c.toUpper().unicode());
    SendKey(target, key, QString(c));
  }
}

class UnitsWindowTest : public testing::AppFixture {
 protected:
  // The constructor starts every test with an empty PropUnit.dat, which WriteStandardFiles
  // overwrites. Each of the three context signals is logged as a string such as "added D4",
  // "deleted A1" or "changed", in the order emitted.
  UnitsWindowTest() : AppFixture(QDateTime(QDate(2001, 3, 7), QTime(10, 0))) {
    tmp_.Write("PropUnit.dat", "");
    QObject::connect(&context_, &AppContext::UnitAdded, [this](const QString& id) {
      signals_.push_back("added " + id.toStdString());
    });
    QObject::connect(&context_, &AppContext::UnitDeleted, [this](const QString& id) {
      signals_.push_back("deleted " + id.toStdString());
    });
    QObject::connect(&context_, &AppContext::UnitsChanged,
                     [this] { signals_.push_back("changed"); });
  }

  // The QPointer turns null once the window has deleted itself, as in the Main Menu test, so this
  // deletes only a window still alive; deleting a null pointer does nothing.
  ~UnitsWindowTest() override { delete window_.data(); }

  // The file names differ in case (RentUnit.Dat, PropUnit.dat), and every later Read uses the same
  // spellings.
  void WriteStandardFiles() {
    tmp_.Write("RentUnit.Dat", std::string(kUnitB2) + kUnitA1 + kUnitC3);
    tmp_.Write("RentInfo.Dat", kTenantA1);
    tmp_.Write("PropUnit.dat", kPropUnit);
    tmp_.Write("PropOwn.dat", kOwners);
  }

  // The window on screen and active, so that focus moves as it does for a user.
  FrmUnits& OpenWindow() {
    // The window is shown and made active before any check, so setFocus and focus-out events
    // behave as on screen.
    window_ = new FrmUnits(context_);
    window_->show();
    QApplication::setActiveWindow(window_);
    return *window_;
  }

  template <typename W = QLineEdit>
  W* Field(const char* name) {
    // EXPECT rather than ASSERT is used, because gtest's ASSERT macros can only be used in
    // functions returning void. A missing name is reported along with the name itself.
    W* field = window_->findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  QString Text(const char* name) { return Field(name)->text(); }
  QPushButton* Button(const char* name) { return Field<QPushButton>(name); }
  QListWidget* List() { return Field<QListWidget>("unitList"); }
  QComboBox* Owner() { return Field<QComboBox>("ownerCombo"); }
  QPlainTextEdit* Comments() { return Field<QPlainTextEdit>("commentsEdit"); }

  // Chooses a list row as a click does.
  void Choose(const QString& unit_id) {
    // The match is exact. An ASSERT failure here returns only from this helper, so the calling
    // test keeps running after it.
    const QList<QListWidgetItem*> found = List()->findItems(unit_id, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << unit_id.toStdString();
    List()->setCurrentItem(found.first());
  }

  // Guarded so the fixture can tell whether the window has already been destroyed.
  QPointer<FrmUnits> window_;
  // The signal log in emission order. Tests clear it when only later signals matter.
  std::vector<std::string> signals_;
};

// Checks the state right after opening: the list in file order, the first row current, every field
// filled from B2, the owner box filled from PropOwn.dat, and focus on the street field.
TEST_F(UnitsWindowTest, OpensWithUnitsInFileOrderAndTheFirstUnitShown) {
  WriteStandardFiles();
  FrmUnits& window = OpenWindow();

  EXPECT_EQ(window.windowTitle(), "Tenvora");
  // File order, not sorted: B2 comes before A1.
  EXPECT_THAT(window.ListedUnits(), ElementsAre("B2", "A1", "C3"));
  EXPECT_EQ(List()->currentRow(), 0);
  EXPECT_EQ(Text("unitIdEdit"), "B2");
  EXPECT_EQ(Text("streetAddressEdit"), "12 Oak St");
  EXPECT_EQ(Text("cityStateZipEdit"), "Springfield, IL 62701");
  EXPECT_EQ(Text("bedroomsEdit"), "2");
  EXPECT_EQ(Text("garagesEdit"), "1");
  EXPECT_EQ(Text("furnishedEdit"), "No");
  EXPECT_EQ(Text("houseValueEdit"), "85000");
  EXPECT_EQ(Text("mortgageCompanyEdit"), "First Bank");
  EXPECT_EQ(Text("mortgageAddressEdit"), "PO Box 1");
  EXPECT_EQ(Text("mortgageCityStateZipEdit"), "Springfield, IL 62702");
  EXPECT_EQ(Text("insuranceAgentEdit"), "Ann Agent");
  EXPECT_EQ(Text("agentPhoneEdit"), "555-0101");
  // The CRLF inside the quoted comments field shows as a single newline in the comments box.
  EXPECT_EQ(Comments()->toPlainText(), "Quiet street\nNew roof 1999");
  // The first PropUnit.dat line of the unit gives owner and fee.
  EXPECT_EQ(Owner()->currentText(), "Jane Owner");
  EXPECT_EQ(Text("mgmtFeeEdit"), "$35.00");
  // Both PropOwn.dat names are listed in file order, whichever owner the chosen unit has.
  ASSERT_EQ(Owner()->count(), 2);
  EXPECT_EQ(Owner()->itemText(0), "Jane Owner");
  EXPECT_EQ(Owner()->itemText(1), "Bob Owner");
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
  // Focus lands on the street field, not on the unit ID, because the ID field passes the focus on.
  EXPECT_EQ(QApplication::focusWidget(), Field("streetAddressEdit"));
}

// Moving from B2 to C3 clears the owner and fee rather than keeping B2's; moving on to A1 then
// picks up A1's own owner line.
TEST_F(UnitsWindowTest, ChoosingAUnitShowsItsRecordAndEmptiesOwnerAndFeeWhenItHasNone) {
  WriteStandardFiles();
  OpenWindow();
  Choose("C3");
  EXPECT_EQ(Text("unitIdEdit"), "C3");
  EXPECT_EQ(Text("streetAddressEdit"), "9 Elm Ave");
  EXPECT_EQ(Text("mortgageCompanyEdit"), "");
  EXPECT_EQ(Comments()->toPlainText(), "");
  EXPECT_EQ(Owner()->currentText(), "");
  EXPECT_EQ(Text("mgmtFeeEdit"), "");
  Choose("A1");
  EXPECT_EQ(Owner()->currentText(), "Bob Owner");
  EXPECT_EQ(Text("mgmtFeeEdit"), "10%");
}

// Without WriteStandardFiles there are no unit records: the list is empty, the fields are blank,
// and opening shows no message.
TEST_F(UnitsWindowTest, EmptyUnitFileOpensWithNothingChosen) {
  OpenWindow();
  EXPECT_THAT(window_->ListedUnits(), IsEmpty());
  EXPECT_EQ(Text("unitIdEdit"), "");
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

// One way of setting up PropOwn.dat, with the owner count the window should list and whether it
// should complain.
struct OwnerFileCase {
  const char* name;
  int owners;  // -1: no PropOwn.dat at all
  // The number of items expected in the owner box.
  int listed;
  // Whether the "Can not open propown.dat for input" message is expected.
  bool message;
};

class UnitsOwnerFileTest : public UnitsWindowTest,
                           public ::testing::WithParamInterface<OwnerFileCase> {};

// The file is removed and then, unless owners is -1, written afresh. Checking that the last item
// is "Owner <listed>" shows the first owners are kept in order; with 501 owners the 501st is the
// one dropped. No unit file is written, so the owner box shows nothing chosen.
TEST_P(UnitsOwnerFileTest, OwnerListHoldsAtMost500) {
  const OwnerFileCase& c = GetParam();
  std::filesystem::remove(tmp_ / "PropOwn.dat");
  if (c.owners >= 0) tmp_.Write("PropOwn.dat", OwnerLines(c.owners));
  OpenWindow();
  EXPECT_EQ(Owner()->count(), c.listed);
  if (c.listed > 0) {
    EXPECT_EQ(Owner()->itemText(c.listed - 1), QString("Owner %1").arg(c.listed));
  }
  EXPECT_EQ(Owner()->currentText(), "");
  if (c.message) {
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    const ScriptedDialogs::Shown shown = dialogs_.Messages().front();
    EXPECT_EQ(shown.text, "Can not open propown.dat for input");
    EXPECT_EQ(shown.title, "Tenvora");
    EXPECT_EQ(shown.buttons, MsgButtons::kOk);
    EXPECT_EQ(shown.icon, MsgIcon::kNone);
  } else {
    EXPECT_THAT(dialogs_.Log(), IsEmpty());
  }
  EXPECT_TRUE(window_->isVisible());  // the window opens all the same
}

// At most 500 owners load silently. One more gives 500 items plus the message, and a missing file
// gives no items plus the same message.
INSTANTIATE_TEST_SUITE_P(Owners, UnitsOwnerFileTest,
                         ::testing::Values(OwnerFileCase{"None", 0, 0, false},
                                           OwnerFileCase{"Full", 500, 500, false},
                                           OwnerFileCase{"OneTooMany", 501, 500, true},
                                           OwnerFileCase{"Missing", -1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Giving the unit ID field the focus, as a mouse click does, moves the focus on to the street
// field and leaves the ID unchanged.
TEST_F(UnitsWindowTest, UnitIdFieldPassesTheFocusOn) {
  WriteStandardFiles();
  OpenWindow();
  Field("houseValueEdit")->setFocus(Qt::OtherFocusReason);
  Field("unitIdEdit")->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), Field("streetAddressEdit"));
  EXPECT_EQ(Text("unitIdEdit"), "B2");
}

// One scripted run of New: the prompt replies in order, with std::nullopt as Cancel, then the
// messages expected, the ID shown afterwards, and whether a new unit was set up.
struct NewCase {
  const char* name;
  std::vector<std::optional<QString>> answers;
  std::vector<std::pair<QString, MsgIcon>> messages;  // in order
  QString unit_id;                                    // the UnitId field afterwards
  bool created;
};

class UnitsNewTest : public UnitsWindowTest, public ::testing::WithParamInterface<NewCase> {};

// The prompt count must equal the number of queued replies, so the window stops asking after a
// Cancel or an accepted ID. Whatever happens, New itself writes no file and emits no signal.
TEST_P(UnitsNewTest, NewAsksForAFreeIdAndClearsTheUnitFields) {
  const NewCase& c = GetParam();
  WriteStandardFiles();
  OpenWindow();
  for (const auto& answer : c.answers) dialogs_.PushPrompt(answer);
  window_->NewUnit();

  int prompts = 0;
  std::vector<std::pair<QString, MsgIcon>> messages;
  // Separates the prompts from the messages. Messages keep their order so they can be compared
  // with the expected list.
  for (const ScriptedDialogs::Shown& shown : dialogs_.Log()) {
    if (shown.kind == "prompt") {
      ++prompts;
      EXPECT_EQ(shown.text, "Please enter a new unit ID. Please limit this ID to 8 characters.");
      EXPECT_EQ(shown.title, "Tenvora");
    } else {
      EXPECT_EQ(shown.title, "Tenvora");
      EXPECT_EQ(shown.buttons, MsgButtons::kOk);
      messages.emplace_back(shown.text, shown.icon);
    }
  }
  EXPECT_EQ(prompts, static_cast<int>(c.answers.size()));
  EXPECT_EQ(messages, c.messages);
  EXPECT_EQ(Text("unitIdEdit"), c.unit_id);
  if (c.created) {
    // The address stays for a unit in the same building; everything else starts empty.
    EXPECT_EQ(Text("streetAddressEdit"), "12 Oak St");
    EXPECT_EQ(Text("cityStateZipEdit"), "Springfield, IL 62701");
    for (const char* name :
         {"bedroomsEdit", "garagesEdit", "furnishedEdit", "houseValueEdit", "mortgageCompanyEdit",
          "mortgageAddressEdit", "mortgageCityStateZipEdit", "insuranceAgentEdit", "agentPhoneEdit",
          "mgmtFeeEdit"}) {
      EXPECT_EQ(Text(name), "") << name;
    }
    EXPECT_EQ(Comments()->toPlainText(), "");
    EXPECT_EQ(Owner()->currentText(), "");
    EXPECT_EQ(QApplication::focusWidget(), Field("streetAddressEdit"));
  } else {
    // After a Cancel, B2's record and owner are still on show.
    EXPECT_EQ(Text("bedroomsEdit"), "2");
    EXPECT_EQ(Owner()->currentText(), "Jane Owner");
  }
  // Nothing is written before Save.
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitA1 + kUnitC3);
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), kPropUnit);
  EXPECT_THAT(signals_, IsEmpty());
}

// In-use and quote messages carry no icon; the empty and too-long messages carry an exclamation
// icon, as the cases below expect.
const QString kInUse = "This new Unit ID is already in use. Please enter a different one.";
const QString kEmpty =
    "A unit ID cannot be empty. Please enter an ID of 1 to 8 characters, or Cancel.";
const QString kTooLong =
    "This unit ID is longer than 8 characters. Please enter an ID of at most 8 characters.";
const QString kQuote =
    "The Quote Character is not allowed. Tenvora is changing it to an apostrophe (').";

// An ID of spaces counts as empty. Nine characters are refused and eight accepted. A quote is
// replaced by an apostrophe and accepted without asking again.
INSTANTIATE_TEST_SUITE_P(
    Prompts, UnitsNewTest,
    ::testing::Values(
        NewCase{"FreeId", {QString("D4")}, {}, "D4", true},
        NewCase{"InUseThenFree",
                {QString("A1"), QString("D4")},
                {{kInUse, MsgIcon::kNone}},
                "D4",
                true},
        // Ids are compared exactly: another case is another unit.
        NewCase{"OtherCaseIsFree", {QString("a1")}, {}, "a1", true},
        NewCase{"Cancelled", {std::nullopt}, {}, "B2", false},
        NewCase{"EmptyThenCancelled",
                {QString(""), std::nullopt},
                {{kEmpty, MsgIcon::kExclamation}},
                "B2",
                false},
        NewCase{"BlankThenFree",
                {QString("   "), QString("D4")},
                {{kEmpty, MsgIcon::kExclamation}},
                "D4",
                true},
        NewCase{"NineCharactersThenEight",
                {QString("ABCDEFGHI"), QString("ABCDEFGH")},
                {{kTooLong, MsgIcon::kExclamation}},
                "ABCDEFGH",
                true},
        NewCase{
            "QuoteBecomesApostrophe", {QString("D\"4")}, {{kQuote, MsgIcon::kNone}}, "D'4", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A new unit is appended as the last line of RentUnit.Dat and of PropUnit.dat. Fields left blank
// are written as "" and the comments' newline as CRLF. "$70,000" keeps its comma inside the
// quotes. Neither temporary file is left behind.
TEST_F(UnitsWindowTest, SavingANewUnitAppendsOneLineToEachFileThenReplacesThem) {
  WriteStandardFiles();
  OpenWindow();
  dialogs_.PushPrompt(QString("D4"));
  window_->NewUnit();
  Field("streetAddressEdit")->setText("16 Oak St");
  Field("bedroomsEdit")->setText("2");
  Field("houseValueEdit")->setText("$70,000");
  Comments()->setPlainText("Corner lot\nFenced, gated");
  Owner()->setEditText("Bob Owner");
  Field("mgmtFeeEdit")->setText("$40.00");
  Button("saveButton")->click();

  const std::string d4 =
      "\"D4\",\"16 Oak St\",\"Springfield, IL 62701\",\"2\",\"\",\"\",\"$70,000\",\"\",\"\","
      "\"\",\"\",\"\",\"Corner lot\r\nFenced, gated\"\r\n";
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitA1 + kUnitC3 + d4);
  EXPECT_EQ(tmp_.Read("PropUnit.dat"),
            std::string(kPropUnit) + "\"D4\",\"Bob Owner\",\"$40.00\"\r\n");
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Data has been recorded."));
  EXPECT_EQ(dialogs_.Messages().back().title, "Tenvora");
  EXPECT_THAT(window_->ListedUnits(), ElementsAre("B2", "A1", "C3", "D4"));
  EXPECT_THAT(signals_, ElementsAre("added D4", "changed"));
  EXPECT_FALSE(tmp_.Exists("Prop.Tmp"));
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));

  // Saving again replaces both lines in place: no line is added anywhere.
  signals_.clear();
  Field("bedroomsEdit")->setText("3");
  Field("mgmtFeeEdit")->setText("5%");
  Button("saveButton")->click();
  const std::string d4_again =
      "\"D4\",\"16 Oak St\",\"Springfield, IL 62701\",\"3\",\"\",\"\",\"$70,000\",\"\",\"\","
      "\"\",\"\",\"\",\"Corner lot\r\nFenced, gated\"\r\n";
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitA1 + kUnitC3 + d4_again);
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), std::string(kPropUnit) + "\"D4\",\"Bob Owner\",\"5%\"\r\n");
  EXPECT_THAT(window_->ListedUnits(), ElementsAre("B2", "A1", "C3", "D4"));
  EXPECT_THAT(signals_, ElementsAre("changed"));
}

// A1's unit line and its first owner line are replaced in place with the cleared owner. The later
// duplicate B2 owner line and RentInfo.Dat stay untouched.
TEST_F(UnitsWindowTest, SavingAUnitInTheMiddleKeepsTheRecordOrder) {
  WriteStandardFiles();
  OpenWindow();
  Choose("A1");
  Field("furnishedEdit")->setText("Partly");
  Owner()->setEditText("");
  Button("saveButton")->click();

  const std::string a1 =
      "\"A1\",\"14 Oak St\",\"Springfield, IL 62701\",\"3\",\"2\",\"Partly\",\"99000\","
      "\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + a1 + kUnitC3);
  EXPECT_EQ(tmp_.Read("PropUnit.dat"),
            "\"B2\",\"Jane Owner\",\"$35.00\"\r\n"
            "\"A1\",\"\",\"10%\"\r\n"
            "\"B2\",\"Someone Else\",\"$1.00\"\r\n");
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), kTenantA1);
  EXPECT_THAT(signals_, ElementsAre("changed"));
}

// The eight-character limit applies only to IDs entered for New. A ten-character ID read from the
// file is matched and its line replaced, ahead of C3.
TEST_F(UnitsWindowTest, AnIdLongerThanEightCharactersFromTheFileIsSavedInPlace) {
  const std::string long_unit =
      "\"Building 7\",\"7 Elm\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  tmp_.Write("RentUnit.Dat", long_unit + kUnitC3);
  OpenWindow();
  EXPECT_EQ(Text("unitIdEdit"), "Building 7");
  Field("bedroomsEdit")->setText("6");
  Button("saveButton")->click();
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"),
            "\"Building 7\",\"7 Elm\",\"\",\"6\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n" +
                std::string(kUnitC3));
  EXPECT_THAT(signals_, ElementsAre("changed"));
}

// With no unit chosen, typing into a field and clicking Save gives an exclamation message and no
// write, no list entry and no signal.
TEST_F(UnitsWindowTest, SaveWithoutAUnitWritesNothingAndSaysWhy) {
  tmp_.Write("PropOwn.dat", kOwners);
  OpenWindow();
  Field("streetAddressEdit")->setText("Somewhere");
  Button("saveButton")->click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Shown shown = dialogs_.Messages().front();
  EXPECT_EQ(shown.text,
            "There is no unit to save. Select a unit in the list, or click New to create one.");
  EXPECT_EQ(shown.title, "Tenvora");
  EXPECT_EQ(shown.icon, MsgIcon::kExclamation);
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), "");
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), "");
  EXPECT_THAT(window_->ListedUnits(), IsEmpty());
  EXPECT_THAT(signals_, IsEmpty());
}

// Answering No to the Yes/No question, which has a stop icon and the title "Remove Unit", leaves
// the file, the list and the signals as they were.
TEST_F(UnitsWindowTest, DeleteAnsweredNoChangesNothing) {
  WriteStandardFiles();
  OpenWindow();
  Choose("A1");
  dialogs_.PushAnswer(MsgAnswer::kNo);
  Button("deleteButton")->click();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  const ScriptedDialogs::Shown& shown = dialogs_.Log().front();
  EXPECT_EQ(shown.text, "Are you sure you want to remove this unit from Tenvora?");
  EXPECT_EQ(shown.title, "Remove Unit");
  EXPECT_EQ(shown.buttons, MsgButtons::kYesNo);
  EXPECT_EQ(shown.icon, MsgIcon::kStop);
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitA1 + kUnitC3);
  EXPECT_THAT(window_->ListedUnits(), ElementsAre("B2", "A1", "C3"));
  EXPECT_THAT(signals_, IsEmpty());
}

// Yes removes A1's line from RentUnit.Dat only; the confirmation is followed by a done message.
TEST_F(UnitsWindowTest, DeleteRemovesOnlyTheUnitRecord) {
  WriteStandardFiles();
  OpenWindow();
  Choose("A1");
  dialogs_.PushAnswer(MsgAnswer::kYes);
  Button("deleteButton")->click();

  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitC3);
  // The tenant record and the owner line stay.
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), kTenantA1);
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), kPropUnit);
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("Are you sure you want to remove this unit from Tenvora?",
                          "Unit has been removed from database."));
  const ScriptedDialogs::Shown done = dialogs_.Messages().back();
  EXPECT_EQ(done.title, "Tenvora");
  EXPECT_EQ(done.buttons, MsgButtons::kOk);
  // The list is read again with no row chosen; the fields still show the removed unit.
  EXPECT_THAT(window_->ListedUnits(), ElementsAre("B2", "C3"));
  EXPECT_TRUE(List()->selectedItems().isEmpty());
  EXPECT_EQ(Text("unitIdEdit"), "A1");
  EXPECT_EQ(Text("streetAddressEdit"), "14 Oak St");
  EXPECT_THAT(signals_, ElementsAre("deleted A1", "changed"));
}

// With no unit chosen, Delete gives a single message and no confirmation question.
TEST_F(UnitsWindowTest, DeleteWithoutAUnitAsksNothing) {
  OpenWindow();
  Button("deleteButton")->click();
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("There is no unit to delete. Select a unit in the list first."));
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), "");
  EXPECT_THAT(signals_, IsEmpty());
}

// The text in the fee field when it loses focus, the Yes/No answers queued for it, the text
// expected afterwards, and the message texts expected in order.
struct FeeCase {
  const char* name;
  QString typed;
  std::vector<MsgAnswer> answers;
  QString result;
  std::vector<QString> asked;
};

class UnitsFeeTest : public UnitsWindowTest, public ::testing::WithParamInterface<FeeCase> {};

const QString kDollar = "Is this entry for the fee a dollar amount?";
const QString kPercent = "Is this entry for the fee a percentage amount?";
const QString kEither = "This entry should either be dollar amount ($35.00) or a percentage (35%).";

// Leaving a fee that has neither "$" nor "%" asks whether it is a dollar amount; Yes puts "$" in
// front. No asks about a percentage; Yes appends "%". A second No explains the two forms and keeps
// the text. AllAnswersUsed shows that no queued answer was left over.
TEST_P(UnitsFeeTest, LeavingTheFeeAsksWhatKindOfAmountItIs) {
  const FeeCase& c = GetParam();
  WriteStandardFiles();
  OpenWindow();
  QLineEdit* fee = Field("mgmtFeeEdit");
  fee->setFocus(Qt::TabFocusReason);
  fee->setText(c.typed);
  for (MsgAnswer answer : c.answers) dialogs_.PushAnswer(answer);
  // Moving the focus away by Tab is what starts the questions.
  Field("agentPhoneEdit")->setFocus(Qt::TabFocusReason);

  EXPECT_EQ(fee->text(), c.result);
  std::vector<QString> asked;
  for (const ScriptedDialogs::Shown& shown : dialogs_.Messages()) {
    asked.push_back(shown.text);
    EXPECT_EQ(shown.title, "Tenvora");
    if (shown.text == kEither) {
      EXPECT_EQ(shown.buttons, MsgButtons::kOk);
    } else {
      EXPECT_EQ(shown.buttons, MsgButtons::kYesNo);
      EXPECT_EQ(shown.icon, MsgIcon::kQuestion);
    }
  }
  EXPECT_EQ(asked, c.asked);
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), kPropUnit);  // leaving the field writes nothing
}

// The sign may appear anywhere in the text, so "35 $/mo" asks nothing; even an empty fee is asked
// about and, with Yes, becomes "$".
INSTANTIATE_TEST_SUITE_P(
    Fees, UnitsFeeTest,
    ::testing::Values(
        FeeCase{"DollarYes", "35", {MsgAnswer::kYes}, "$35", {kDollar}},
        FeeCase{"PercentYes", "35", {MsgAnswer::kNo, MsgAnswer::kYes}, "35%", {kDollar, kPercent}},
        FeeCase{"NeitherKeepsText",
                "35",
                {MsgAnswer::kNo, MsgAnswer::kNo},
                "35",
                {kDollar, kPercent, kEither}},
        FeeCase{"DollarSignLeftAlone", "$35.00", {}, "$35.00", {}},
        FeeCase{"PercentSignLeftAlone", "35%", {}, "35%", {}},
        FeeCase{"SignAnywhereCounts", "35 $/mo", {}, "35 $/mo", {}},
        FeeCase{"EmptyAsksToo", "", {MsgAnswer::kYes}, "$", {kDollar}}),
    [](const auto& info) { return std::string(info.param.name); });

// A click that does not move the focus still asks about the fee before saving, and C3's appended
// owner line holds the completed "$35". The text now has a sign, so leaving the field later asks
// nothing.
TEST_F(UnitsWindowTest, SaveFromTheFeeAsksFirstAndWritesTheCompletedFee) {
  WriteStandardFiles();
  OpenWindow();
  Choose("C3");
  QLineEdit* fee = Field("mgmtFeeEdit");
  fee->setFocus(Qt::TabFocusReason);
  fee->setText("35");
  dialogs_.PushAnswer(MsgAnswer::kYes);
  // As its access key does: the click itself does not take the focus.
  Button("saveButton")->click();

  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kDollar, "Data has been recorded."));
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), std::string(kPropUnit) + "\"C3\",\"\",\"$35\"\r\n");
  // Coming back to the field and leaving it again asks nothing more.
  fee->setFocus(Qt::TabFocusReason);
  Field("agentPhoneEdit")->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
}

// Here the button takes the focus first. The questions are held until the click, then No and Yes
// give "35%", which the save writes.
TEST_F(UnitsWindowTest, SaveClickedWithTheMouseFromTheFeeAsksBeforeWriting) {
  WriteStandardFiles();
  OpenWindow();
  Choose("C3");
  QLineEdit* fee = Field("mgmtFeeEdit");
  fee->setFocus(Qt::TabFocusReason);
  fee->setText("35");
  dialogs_.PushAnswer(MsgAnswer::kNo);
  dialogs_.PushAnswer(MsgAnswer::kYes);
  // What a mouse press on the button does first: the button takes the focus.
  QPushButton* save = Button("saveButton");
  save->setFocus(Qt::MouseFocusReason);
  // Asked now, the questions would take the button's mouse release and so its click: they
  // wait for the click instead.
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
  // The button's centre, in local and global coordinates. The press reports the left button as
  // held; the release reports no button held, which completes the click.
  const QPointF at(save->width() / 2.0, save->height() / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent mouse(type, at, save->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(save, &mouse);
  }

  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kDollar, kPercent, "Data has been recorded."));
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), std::string(kPropUnit) + "\"C3\",\"\",\"35%\"\r\n");
}

// Each quote typed is turned into an apostrophe with one message, in the street field and in the
// owner box alike. The apostrophe is what Save writes.
TEST_F(UnitsWindowTest, QuoteTypedBecomesApostropheAfterOneMessage) {
  WriteStandardFiles();
  OpenWindow();
  QLineEdit* street = Field("streetAddressEdit");
  street->setFocus();
  street->clear();
  Type(street, "O\"Hara Ln");
  EXPECT_EQ(street->text(), "O'Hara Ln");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages().front().text, kQuote);
  EXPECT_EQ(dialogs_.Messages().front().title, "Tenvora");

  // The owner box filters too.
  Owner()->setFocus();
  Owner()->setEditText("");
  Type(Owner(), "\"");
  EXPECT_EQ(Owner()->currentText(), "'");
  EXPECT_EQ(dialogs_.Messages().size(), 2u);

  Owner()->setEditText("Jane Owner");
  Button("saveButton")->click();
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"),
            "\"B2\",\"O'Hara Ln\",\"Springfield, IL 62701\",\"2\",\"1\",\"No\",\"85000\","
            "\"First Bank\",\"PO Box 1\",\"Springfield, IL 62702\",\"Ann Agent\",\"555-0101\","
            "\"Quiet street\r\nNew roof 1999\"\r\n" +
                std::string(kUnitA1) + kUnitC3);
}

// Return moves the focus to the next field instead of being typed, even in the multi-line comments
// box: street goes to city, and comments go to mortgage company.
TEST_F(UnitsWindowTest, EnterMovesOnInEveryFieldTheCommentsIncluded) {
  WriteStandardFiles();
  OpenWindow();
  Field("streetAddressEdit")->setFocus();
  SendKey(Field("streetAddressEdit"), Qt::Key_Return, "\r");
  EXPECT_EQ(QApplication::focusWidget(), Field("cityStateZipEdit"));
  Comments()->setFocus();
  SendKey(Comments(), Qt::Key_Return, "\r");
  EXPECT_EQ(Comments()->toPlainText(), "Quiet street\nNew roof 1999");
  EXPECT_EQ(QApplication::focusWidget(), Field("mortgageCompanyEdit"));
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

// Open registers the window under "FrmUnits" and hides the main window. Main Menu shows the main
// window again, hides this one and schedules its deletion, which the posted DeferredDelete events
// then carry out.
TEST_F(UnitsWindowTest, MainMenuShowsTheMainWindowAndClosesTheWindow) {
  WriteStandardFiles();
  FrmUnits* window = FrmUnits::Open(context_);
  window_ = window;
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(main_.isVisible());
  EXPECT_EQ(context_.FindWindow("FrmUnits"), window);
  Button("mainMenuButton")->click();
  EXPECT_TRUE(main_.isVisible());
  EXPECT_FALSE(window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());
}

// The lines of a page as printed, top to bottom: runs sharing a y are one line, and each
// empty line between two printed lines of the same height shows as "".
std::vector<std::string> PrintedLines(const Page& page, std::size_t from, int line_height) {
  // For example, runs at y 100, 100 and 160 with a line height of 20 give the first two joined,
  // then two empty lines (gap 60 is three heights), then the third. A gap that is not a whole
  // number of heights is reported as a failure.
  std::vector<std::string> lines;
  int last_y = -1;
  for (std::size_t i = from; i < page.texts.size(); ++i) {
    const TextRun& run = page.texts[i];
    if (run.y == last_y) {
      lines.back() += run.text;
      continue;
    }
    if (last_y >= 0) {
      const int gap = run.y - last_y;
      EXPECT_EQ(gap % line_height, 0) << run.text;
      for (int blank = 1; blank < gap / line_height; ++blank) lines.emplace_back();
    }
    lines.push_back(run.text);
    last_y = run.y;
  }
  return lines;
}

// The body expected for B2: the blank lines between sections, the owner and fee taken from B2's
// first owner line, and the comments split over two printed lines.
const std::vector<std::string> kSheetLines = {
    "Unit Id : B2",
    "",
    "",
    "Address : 12 Oak St",
    "",
    "City, State, Zip : Springfield, IL 62701",
    "",
    "",
    "Property Owner : Jane Owner",
    "",
    "Management Fee : $35.00",
    "",
    "",
    "No. of Bedrooms : 2",
    "",
    "No. of Garage Bays : 1",
    "",
    "Furnished : No",
    "",
    "Value of House : 85000",
    "",
    "Comments : Quiet street",
    "New roof 1999",
    "",
    "",
    "Mortgage Co. : First Bank",
    "",
    "Address : PO Box 1",
    "",
    "City, State, Zip : Springfield, IL 62702",
    "",
    "",
    "Insurance Agent : Ann Agent",
    "",
    "Agent Phone : 555-0101",
};

// The company heading lines are centred and bold, the name at 18 and the rest at 12. The body runs
// are left-aligned, 12, not bold and all start at the same x.
TEST_F(UnitsWindowTest, PrintSendsTheUnitDataSheetStraightToThePrinter) {
  WriteStandardFiles();
  context_.Company() = {"Oak Rentals", "1 Main St", "Springfield, IL 62701", "555-0000"};
  OpenWindow();
  Button("printButton")->click();

  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& document = printer_.Last();
  EXPECT_EQ(document.title, "Unit Data Sheet - B2");  // its PDF's name, not the company's
  ASSERT_EQ(document.pages.size(), 1u);
  const Page& page = document.pages.front();
  ASSERT_GE(page.texts.size(), 5u);
  struct Head {
    const char* text;
    double size;
  };
  const Head heads[] = {{"Oak Rentals", 18},
                        {"1 Main St", 12},
                        {"Springfield, IL 62701", 12},
                        {"555-0000", 12},
                        {"UNIT DATA SHEET ", 12}};
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    const TextRun& run = page.texts[i];
    EXPECT_EQ(run.text, heads[i].text);
    EXPECT_EQ(run.size, heads[i].size) << run.text;
    EXPECT_TRUE(run.bold) << run.text;
    EXPECT_EQ(run.align, Align::kCentre) << run.text;
  }
  EXPECT_EQ(page.texts[0].y, 1440);
  // " " before the heading, two after it: the body starts four detail lines below it.
  const int detail_line = page.texts[3].y - page.texts[2].y;
  EXPECT_EQ(page.texts[4].y - page.texts[3].y, 2 * detail_line);
  const TextRun& first = page.texts[5];
  EXPECT_EQ(first.y - page.texts[4].y, 3 * detail_line);
  for (std::size_t i = 5; i < page.texts.size(); ++i) {
    const TextRun& run = page.texts[i];
    EXPECT_EQ(run.size, 12) << run.text;
    EXPECT_FALSE(run.bold) << run.text;
    EXPECT_EQ(run.align, Align::kLeft) << run.text;
    EXPECT_EQ(run.x, 1440) << run.text;
  }
  // The gap from "Unit Id" to "Address" spans three body lines, so a third of it is the line
  // height that PrintedLines is given.
  const int body_line = page.texts[6].y - first.y;  // "Unit Id" then two empty lines
  ASSERT_EQ(body_line % 3, 0);
  EXPECT_EQ(PrintedLines(page, 5, body_line / 3), kSheetLines);
}

// Printing uses the fields as shown, unsaved edits included, and leaves RentUnit.Dat unchanged.
TEST_F(UnitsWindowTest, PrintTakesTheFieldsAsShownUnsavedChangesIncluded) {
  WriteStandardFiles();
  OpenWindow();
  Choose("C3");
  Field("bedroomsEdit")->setText("4");
  Owner()->setEditText("Bob Owner");
  Field("mgmtFeeEdit")->setText("7%");
  Button("printButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  std::vector<std::string> texts;
  for (const TextRun& run : printer_.Last().pages.front().texts) texts.push_back(run.text);
  EXPECT_THAT(texts, ::testing::Contains("No. of Bedrooms : 4"));
  EXPECT_THAT(texts, ::testing::Contains("Property Owner : Bob Owner"));
  EXPECT_THAT(texts, ::testing::Contains("Management Fee : 7%"));
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), std::string(kUnitB2) + kUnitA1 + kUnitC3);
}

// --- The sheet's body on its own ---

struct OwnerLineCase {
  const char* name;
  std::string owner;
  bool printed;
};

class UnitSheetBodyTest : public ::testing::TestWithParam<OwnerLineCase> {};

// Builds the sheet text straight from a record. The owner and fee lines appear only when the owner
// is longer than one character, counted in characters, not bytes. The comments' CRLF is copied as
// it is.
TEST_P(UnitSheetBodyTest, OwnerAndFeeOnlyForAnOwnerLongerThanOneCharacter) {
  const OwnerLineCase& c = GetParam();
  // The thirteen fields in RentUnit.Dat order, comments last.
  UnitSheetData data;
  data.unit = UnitRecord::FromRecord({"U1", "1 A St", "Town", "2", "1", "No", "5", "Bank", "PO 1",
                                      "City", "Agent", "555", "Line 1\r\nLine 2"});
  data.owner = c.owner;
  data.fee = "$35.00";
  const std::string owner_lines =
      c.printed ? "Property Owner : " + c.owner + "\r\n\r\nManagement Fee : $35.00\r\n\r\n\r\n"
                : "";
  EXPECT_EQ(UnitSheetBody(data),
            "Unit Id : U1\r\n\r\n\r\n"
            "Address : 1 A St\r\n\r\n"
            "City, State, Zip : Town\r\n\r\n\r\n" +
                owner_lines +
                "No. of Bedrooms : 2\r\n\r\n"
                "No. of Garage Bays : 1\r\n\r\n"
                "Furnished : No\r\n\r\n"
                "Value of House : 5\r\n\r\n"
                "Comments : Line 1\r\nLine 2\r\n\r\n\r\n"
                "Mortgage Co. : Bank\r\n\r\n"
                "Address : PO 1\r\n\r\n"
                "City, State, Zip : City\r\n\r\n\r\n"
                "Insurance Agent : Agent\r\n\r\n"
                "Agent Phone : 555\r\n\r\n");
}

INSTANTIATE_TEST_SUITE_P(Owners, UnitSheetBodyTest,
                         ::testing::Values(OwnerLineCase{"Empty", "", false},
                                           OwnerLineCase{"OneCharacter", "J", false},
                                           // One character, two bytes in UTF-8.
                                           OwnerLineCase{"OneAccentedCharacter", "\xC3\x89", false},
                                           OwnerLineCase{"TwoCharacters", "Jo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenvora
