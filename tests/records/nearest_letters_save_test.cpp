// A value the data files cannot hold is never stored changed without the user's word: the
// window asks, and saves the nearest letters only on "&Save".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/dialogs.h"
#include "platform/storable_text.h"
#include "records/former_tenant.h"
#include "records/frm_details.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "records/phone_list.h"
#include "records/prop_owner.h"
#include "records/revision.h"
#include "records/vehicle.h"
#include "support/window_fixture.h"

namespace tenvora {
namespace {

// The question expected for EnterOwner's values. Each character the files cannot hold is named
// once (Ł, ř), then each changed word once. "Łukasz" from both the name and the comments appears a
// single time, and "Kraków", whose letters the files hold, is not listed.
constexpr const char* kQuestion =
    "Some characters cannot be stored in Tenvora's files: \u0141, \u0159. Save them as "
    "\"Lukasz\", \"Dvor\u00e1k\"?";

// Owners-window fixture with the clock fixed at 7 March 2001, 10:00; window_, dialogs_ and tmp_
// are inherited from WindowFixture.
class NearestLettersSaveTest : public testing::WindowFixture<PropOwner> {
 protected:
  NearestLettersSaveTest() : WindowFixture(QDateTime(QDate(2001, 3, 7), QTime(10, 0))) {}

  // Fills three fields, two of which need the question; the window is made active first so the
  // focus check after Cancel reads a real focus widget.
  void EnterOwner() {
    OpenWindow();
    QApplication::setActiveWindow(window_);
    Field("nameEdit")->setText(QStringLiteral("\u0141ukasz Dvo\u0159\u00e1k"));
    Field("cityEdit")->setText(QStringLiteral("Krak\u00f3w"));  // ó is Windows-1252's own
    Field<QPlainTextEdit>("commentsEdit")->setPlainText(QStringLiteral("Pays \u0141ukasz"));
  }
};

// No answer is pushed before the click, yet the file is written, so this test relies on the
// scripted dialogs letting the save go ahead when nothing is queued. In the expected record the
// city is unchanged, Ł becomes L, ř becomes r, and the last field stays "Misc" because New was
// never clicked.
TEST_F(NearestLettersSaveTest, SaveAsksThenStoresTheNearestLetters) {
  EnterOwner();
  Click("saveButton");

  // Exactly one message: the question, shown before any write.
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  const ScriptedDialogs::Shown asked = dialogs_.Messages()[0];
  EXPECT_EQ(asked.text, QString::fromUtf8(kQuestion));
  EXPECT_EQ(asked.buttons, MsgButtons::kSaveCancel);
  // The "&" marks each button's keyboard accelerator in Qt, so Save and Cancel answer to Alt+S and
  // Alt+C.
  EXPECT_EQ(Dialogs::ButtonTexts(asked.buttons),
            (QStringList{QStringLiteral("&Save"), QStringLiteral("&Cancel")}));
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            "\"Lukasz Dvor\xE1k\",\"\",\"Krak\xF3w\",\"\",\"\",\"\",\"Pays Lukasz\",\"\",\"\",\"\","
            "\"\",\"Misc\"\r\n");
}

// Cancel is queued before the click so the question consumes it. Nothing is written, the typed
// text stays as it was, and focus returns to the name field.
TEST_F(NearestLettersSaveTest, CancelSavesNothingAndReturnsToTheField) {
  EnterOwner();
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  Click("saveButton");

  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{QString::fromUtf8(kQuestion)});
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), "");
  EXPECT_EQ(Field("nameEdit")->text(), QStringLiteral("\u0141ukasz Dvo\u0159\u00e1k"));
  EXPECT_EQ(window_->focusWidget(), Field("nameEdit"));
}

// Every character here, including Œ, the curly quotes and the dash, is one the files hold, so no
// dialog of any kind is logged. The 25 characters plus the two enclosing quotes give the 27 bytes
// compared, one byte per character.
TEST_F(NearestLettersSaveTest, ValuesTheFilesHoldAreSavedWithoutAQuestion) {
  OpenWindow();
  Field("nameEdit")
      ->setText(QStringLiteral("M\u00fcller \u0152uvre \u201cStra\u00dfe\u201d \u2013 \u00d8"));
  Click("saveButton");
  EXPECT_TRUE(dialogs_.Log().empty());
  EXPECT_EQ(tmp_.Read("PropOwn.dat").substr(0, 27),
            "\"M\xFCller \x8Cuvre \x93Stra\xDF"
            "e\x94 \x96 \xD8\"");
}

// NearestLettersQuestion returns an empty string when every value can be stored. Otherwise it
// lists the unstorable characters and then the changed words, each once and in order of
// appearance. In the third case "Jan" is left out because it does not change, and "Łukasz",
// present in two values, is shown once; in the fourth, nine changed words are cut to the first
// eight plus an ellipsis.
TEST(NearestLettersQuestionTest, NamesEachCharacterAndWordOnce) {
  struct Case {
    QStringList values;
    QString question;
  };
  const Case cases[] = {
      {{QStringLiteral("Plain"), QStringLiteral("M\u00fcller")}, QString()},
      {{QStringLiteral("\u0141ukasz")},
       QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0141. Save them as "
                      "\"Lukasz\"?")},
      // The same word in two fields is shown once; only words that change are shown.
      {{QStringLiteral("Jan \u0141ukasz"), QStringLiteral("\u0141ukasz"),
        QStringLiteral("\u0141\u00f3d\u017a")},
       QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0141, \u017a. Save "
                      "them as \"Lukasz\", \"L\u00f3dz\"?")},
      // A long text shows its first eight words.
      {{QStringLiteral("\u01011 \u01012 \u01013 \u01014 \u01015 \u01016 \u01017 \u01018 \u01019")},
       QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0101. Save them as "
                      "\"a1\", \"a2\", \"a3\", \"a4\", \"a5\", \"a6\", \"a7\", \"a8\", \u2026?")},
  };
  for (const Case& c : cases) {
    // The streamed join labels a failing case with its input values.
    EXPECT_EQ(NearestLettersQuestion(c.values), c.question) << c.values.join('|').toStdString();
  }

  // AskToStoreNearestLetters returns the converted values when the save is accepted: the U+2010
  // hyphen becomes "-" and "x" is unchanged. It returns std::nullopt on Cancel. Both calls showed
  // the question, so two messages are logged.
  ScriptedDialogs dialogs;
  EXPECT_EQ(
      AskToStoreNearestLetters(dialogs, nullptr, {QStringLiteral("a\u2010b"), QStringLiteral("x")}),
      (QStringList{QStringLiteral("a-b"), QStringLiteral("x")}));
  dialogs.PushAnswer(MsgAnswer::kCancel);
  EXPECT_EQ(AskToStoreNearestLetters(dialogs, nullptr, {QStringLiteral("a\u2010b")}), std::nullopt);
  EXPECT_EQ(dialogs.Messages().size(), 2u);
}

class EveryDataEntryWindowTest : public testing::AppFixture {
 protected:
  EveryDataEntryWindowTest() : AppFixture(QDateTime(QDate(2001, 3, 7), QTime(10, 0))) {}
  ~EveryDataEntryWindowTest() override { DeleteOpenWindows(); }

  // Snapshot of the data folder as file name to full contents, read fresh on each call, so
  // comparing two snapshots catches any file created, removed or changed.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path())) {
      const std::string name = entry.path().filename().string();
      files[name] = tmp_.Read(name);
    }
    return files;
  }
};

// Each window's save asks before anything else, and Cancel leaves every file as it was.
TEST_F(EveryDataEntryWindowTest, SaveAsksFirstAndCancelWritesNothing) {
  // Written before the loop, this unit record is part of every case's before-snapshot, so any
  // window that rewrote it on Cancel would fail the comparison.
  tmp_.Write("PropUnit.dat", "\"A1\",\"\",\"\"\r\n");
  struct Case {
    const char* name;
    std::function<QWidget*(AppContext&)> open;
  };
  const Case cases[] = {
      {"units", [](AppContext& c) { return new FrmUnits(c); }},
      {"tenants", [](AppContext& c) { return new FrmInfo(c); }},
      {"former tenants", [](AppContext& c) { return new FormerTenant(c); }},
      {"owners", [](AppContext& c) { return new PropOwner(c); }},
      {"phone book", [](AppContext& c) { return new PhoneList(c); }},
      {"vehicles", [](AppContext& c) { return new Vehicle(c); }},
      {"unit details", [](AppContext& c) { return new FrmDetails(c); }},
      {"logbook", [](AppContext& c) { return new Revision(c); }},
  };
  for (const Case& c : cases) {
    // Cleared for each window so Messages()[0] is this window's first dialog.
    dialogs_.ClearLog();
    const auto before = Files();
    QWidget* window = c.open(context_);
    window->show();
    // The first field the user can type into.
    QLineEdit* field = nullptr;
    // Picks the first enabled, writable line edit in findChildren order; the test only needs some
    // field whose text the save checks.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
      if (!edit->isReadOnly() && edit->isEnabled()) {
        field = edit;
        break;
      }
    }
    ASSERT_TRUE(field) << c.name;
    field->setText(QStringLiteral("\u0141ukasz"));
    dialogs_.PushAnswer(MsgAnswer::kCancel);
    window->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    ASSERT_FALSE(dialogs_.Messages().empty()) << c.name;
    EXPECT_EQ(dialogs_.Messages()[0].text,
              QStringLiteral("Some characters cannot be stored in Tenvora's files: \u0141. Save "
                             "them as \"Lukasz\"?"))
        << c.name;
    EXPECT_EQ(dialogs_.Messages()[0].buttons, MsgButtons::kSaveCancel) << c.name;
    // A single message means the question came before any other check or message the save could
    // show.
    EXPECT_EQ(dialogs_.Messages().size(), 1u) << c.name;  // nothing else was tried
    // Compares the whole folder byte for byte, so Cancel must leave every file untouched and
    // create none.
    EXPECT_EQ(Files(), before) << c.name;
    EXPECT_EQ(field->text(), QStringLiteral("\u0141ukasz")) << c.name;
    // The queued Cancel must have been taken by the question and not left over for a later case.
    EXPECT_TRUE(dialogs_.AllAnswersUsed()) << c.name;
    // Deleted here so each case starts with only its own window open.
    delete window;
  }
}

}  // namespace
}  // namespace tenvora
