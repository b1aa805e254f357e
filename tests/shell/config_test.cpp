/*
 * Tests for Setup's company and employee window. Opening reads Company.Dat and Employ.Dat. Saving
 * writes four quoted CRLF lines, updates the shared company record, signals the change once and
 * tells the user. Adding and removing employees rewrite Employ.Dat while the list stays sorted.
 * The fixture builds the window only when Open is called, so each test can first prepare the data
 * files. Widgets are reached by their object names.
 */
#include "shell/config.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "platform/key_filter.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

class ConfigTest : public ShellTest {
 protected:
  // Each call builds a fresh window that reads the files at that moment. Tests that open more than
  // once delete the previous window first.
  Config* Open() {
    config_ = new Config(context_);
    return config_;
  }
  QLineEdit* Edit(const char* name) const {
    return config_->findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  void Click(const char* name) const {
    config_->findChild<QPushButton*>(QString::fromUtf8(name))->click();
  }
  QListWidget* List() const { return config_->findChild<QListWidget*>("employeeList"); }
  // The order matches the four lines of Company.Dat: name, address, city/state/zip, phone.
  QStringList Fields() const {
    return {Edit("nameEdit")->text(), Edit("addressEdit")->text(), Edit("cityStateZipEdit")->text(),
            Edit("phoneEdit")->text()};
  }
  // Selects the first exact match. Tests call it only with names already in the list.
  void Select(const QString& name) const {
    List()->findItems(name, Qt::MatchExactly).first()->setSelected(true);
  }

  QPointer<Config> config_;
};

TEST_F(ConfigTest, OpeningWithoutFourCompanyValuesWritesFourEmptyLines) {
  struct Case {
    const char* label;
    std::optional<const char*> bytes;  // nothing: no file at all
  };
  const Case cases[] = {
      {"empty, as after the first start", ""},
      {"missing", std::nullopt},
      {"short", "\"Acme\"\r\n\"1 Main St\"\r\n"},
  };
  for (const Case& c : cases) {
    // Opening writes Company.Dat, so the file is removed each time. Otherwise the "missing" case
    // would find the previous case's file.
    std::filesystem::remove(tmp_ / "Company.Dat");
    if (c.bytes) tmp_.Write("Company.Dat", *c.bytes);
    Open();
    // All three cases, including a file with only two of the four lines, end as four empty CRLF
    // lines with empty fields, and no dialog is shown.
    EXPECT_EQ(tmp_.Read("Company.Dat"), "\r\n\r\n\r\n\r\n") << c.label;
    EXPECT_EQ(Fields(), (QStringList{"", "", "", ""})) << c.label;
    delete config_;
  }
  EXPECT_TRUE(dialogs_.Log().empty());
}

TEST_F(ConfigTest, OpeningShowsCompanyAndSortedEmployees) {
  const std::string company =
      "\"Acme & Sons\"\r\n\"1 Main St\"\r\n\"Springfield, IL 62701\"\r\n\"555-1234\"\r\n";
  tmp_.Write("Company.Dat", company);
  tmp_.Write("Employ.Dat", "\"zed\"\r\n\"Al\"\r\n\"bob\"\r\n");
  Open();
  EXPECT_EQ(Fields(),
            (QStringList{"Acme & Sons", "1 Main St", "Springfield, IL 62701", "555-1234"}));
  // The list sorts without regard to case ("Al", "bob", "zed"), while Employ.Dat keeps its own
  // order "zed", "Al", "bob".
  EXPECT_EQ(config_->Employees(), (QStringList{"Al", "bob", "zed"}));
  EXPECT_EQ(tmp_.Read("Company.Dat"), company);
}

TEST_F(ConfigTest, SaveWritesFourQuotedLinesAndTellsTheUser) {
  CreateDataFiles(DataDir(tmp_.Path()));
  Open();
  // The spy is attached after opening, so its count of 1 covers only the save.
  QSignalSpy changed(&context_, &AppContext::CompanyChanged);
  Edit("nameEdit")->setText("Acme, Inc.");
  Edit("addressEdit")->setText("1 Main St");
  Edit("cityStateZipEdit")->setText("Springfield, IL 62701");
  Click("saveButton");

  // The phone field, left empty, is still written as a quoted empty line.
  EXPECT_EQ(tmp_.Read("Company.Dat"),
            "\"Acme, Inc.\"\r\n\"1 Main St\"\r\n\"Springfield, IL 62701\"\r\n\"\"\r\n");
  EXPECT_EQ(context_.Company().CompanyName, "Acme, Inc.");
  EXPECT_EQ(context_.Company().CompanyCityStateZip, "Springfield, IL 62701");
  EXPECT_EQ(context_.Company().CompanyPhone, "");
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "Company information has been saved.");
  EXPECT_EQ(dialogs_.Messages()[0].title, "Tenvora");
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MsgButtons::kOk);
}

// A save that landed but could not be confirmed on disk is told as saved with the warning
// (in place of the plain "saved"), for the company and for the employee list alike.
TEST_F(ConfigTest, SavesNotConfirmedOnDiskSaySavedWithTheWarning) {
  CreateDataFiles(DataDir(tmp_.Path()));
  tmp_.Write("Employ.Dat", "\"Zoe\"\r\n");
  Open();
  QSignalSpy changed(&context_, &AppContext::CompanyChanged);
  // Returning EIO only for folder syncs and 0 for every other call lets each write land while its
  // confirmation fails. The company save and the employee removal then give one message each, two
  // in all.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Edit("nameEdit")->setText("Acme");
  Click("saveButton");
  Select("Zoe");
  Click("removeButton");
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(tmp_.Read("Company.Dat"), "\"Acme\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_EQ(context_.Company().CompanyName, "Acme");
  EXPECT_EQ(changed.count(), 1);
  // Removing the only employee leaves Employ.Dat empty rather than deleting it.
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "");
  EXPECT_TRUE(config_->Employees().isEmpty());
  ASSERT_EQ(dialogs_.Messages().size(), 2u);
  for (const auto& message : dialogs_.Messages()) {
    EXPECT_TRUE(
        message.text.startsWith("Saved, but the system could not confirm it reached the disk: "))
        << message.text.toStdString();
  }
}

TEST_F(ConfigTest, AddTwoThenRemoveOneLeavesTheOtherQuoted) {
  CreateDataFiles(DataDir(tmp_.Path()));
  Open();
  for (const char* name : {"Zoe", "Adam"}) {
    Edit("newEmployeeEdit")->setText(name);
    Click("addButton");
  }
  // The file holds the names in the order they were added, while the list shows them sorted. The
  // entry field is cleared after each add.
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"Zoe\"\r\n\"Adam\"\r\n");
  EXPECT_EQ(config_->Employees(), (QStringList{"Adam", "Zoe"}));
  EXPECT_EQ(Edit("newEmployeeEdit")->text(), "");

  Select("Adam");
  Click("removeButton");
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"Zoe\"\r\n");
  EXPECT_EQ(config_->Employees(), QStringList{"Zoe"});
}

TEST_F(ConfigTest, AddWithAnEmptyFieldAddsAnEmptyRow) {
  CreateDataFiles(DataDir(tmp_.Path()));
  Open();
  Click("addButton");
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"\"\r\n");
  EXPECT_EQ(config_->Employees(), QStringList{""});
}

TEST_F(ConfigTest, RemoveRewritesInListOrderAndNeedsASelection) {
  tmp_.Write("Employ.Dat", "\"zed\"\r\n\"Al\"\r\n\"bob\"\r\n");
  Open();
  // With nothing selected, Remove changes neither the file nor the list.
  Click("removeButton");
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"zed\"\r\n\"Al\"\r\n\"bob\"\r\n");
  EXPECT_EQ(config_->Employees(), (QStringList{"Al", "bob", "zed"}));

  Select("bob");
  Click("removeButton");
  // After a removal the file is rewritten in the list's sorted order, not the order it had: "zed",
  // "Al", "bob" minus "bob" becomes "Al", "zed".
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"Al\"\r\n\"zed\"\r\n");
  EXPECT_EQ(config_->Employees(), (QStringList{"Al", "zed"}));
}

// The result is the row where a new name goes, comparing letters without case. For example, "bob"
// in {"Adam", "zed"} sorts after a and before z, giving row 1. With the same letters, capitals go
// first, so "Adam" goes before "adam" at 0. An equal name goes after the existing one, so "Al" in
// {"Al", "Bo"} gives row 1. The empty name goes first.
TEST(EmployeeInsertRowTest, SortsLettersWithoutRegardToCase) {
  struct Case {
    QStringList rows;
    QString name;
    int row;
  };
  const Case cases[] = {
      {{}, "Al", 0},           {{"Adam", "zed"}, "bob", 1}, {{"Adam", "bob"}, "Zoe", 2},
      {{"adam"}, "Adam", 0},    // same letters: capitals first
      {{"Al", "Bo"}, "Al", 1},  // after an equal name
      {{"Al"}, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EmployeeInsertRow(c.rows, c.name), c.row) << c.name.toStdString();
  }
}

TEST_F(ConfigTest, TypedQuoteBecomesAnApostropheAndNeverReachesTheFiles) {
  CreateDataFiles(DataDir(tmp_.Path()));
  Open();
  QTest::keyClicks(Edit("nameEdit"), "Pat \"Red\" O");
  QTest::keyClicks(Edit("newEmployeeEdit"), "Al \"Ace\"");
  EXPECT_EQ(Edit("nameEdit")->text(), "Pat 'Red' O");
  // Each typed double quote is replaced and announced once. The name has two and the employee
  // entry two, so there are four messages.
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList(4, QString::fromUtf8(kQuoteMessage)));

  Click("saveButton");
  Click("addButton");
  EXPECT_EQ(tmp_.Read("Company.Dat"), "\"Pat 'Red' O\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_EQ(tmp_.Read("Employ.Dat"), "\"Al 'Ace'\"\r\n");
}

TEST_F(ConfigTest, EnterMovesOnLikeTab) {
  Open();
  // The window must be shown for focus to move and be observed.
  config_->show();
  Edit("nameEdit")->setFocus();
  Edit("nameEdit")->setText("Acme");
  QTest::keyClick(Edit("nameEdit"), Qt::Key_Return);
  EXPECT_EQ(config_->focusWidget(), Edit("addressEdit"));
  QTest::keyClick(Edit("addressEdit"), Qt::Key_Enter);
  EXPECT_EQ(config_->focusWidget(), Edit("cityStateZipEdit"));
  // Return and keypad Enter both move focus on without altering the text already typed.
  EXPECT_EQ(Edit("nameEdit")->text(), "Acme");
}

}  // namespace
}  // namespace tenvora
