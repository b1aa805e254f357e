// Setup's company fields and employee entry ask before storing characters the files cannot
// hold.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "shell/config.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

class ConfigNearestLettersTest : public ShellTest {
 protected:
  ConfigNearestLettersTest() : config_(new Config(context_)) {}
  QLineEdit* Edit(const char* name) const {
    return config_->findChild<QLineEdit*>(QString::fromUtf8(name));
  }
  void Click(const char* name) const {
    config_->findChild<QPushButton*>(QString::fromUtf8(name))->click();
  }
  QPointer<Config> config_;
};

TEST_F(ConfigNearestLettersTest, CompanyAndEmployeesAskThenStoreTheNearestLetters) {
  const std::string company_before = tmp_.Read("Company.Dat");
  Edit("nameEdit")->setText(QStringLiteral("Wo\u0142ek Rentals"));
  // The employee entry beside the company fields is not the company's to ask about.
  Edit("newEmployeeEdit")->setText(QStringLiteral("\u0141ukasz"));
  // Cancel at the question must leave Company.Dat byte for byte as before. Only the name field's ł
  // is listed, because the employee entry is not part of a company save.
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  Click("saveButton");
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{QStringLiteral("Some characters cannot be stored in Tenvora's files: "
                                       "\u0142. Save them as \"Wolek\"?")});
  EXPECT_EQ(tmp_.Read("Company.Dat"), company_before);

  dialogs_.ClearLog();
  Click("saveButton");  // unscripted: Save
  // The first 15 bytes are the 13 letters and space of "Wolek Rentals" plus its two quotes. The
  // edit is also updated to the replacement, so what is shown matches what was stored.
  EXPECT_EQ(tmp_.Read("Company.Dat").substr(0, 15), "\"Wolek Rentals\"");
  EXPECT_EQ(Edit("nameEdit")->text(), QStringLiteral("Wolek Rentals"));

  dialogs_.ClearLog();
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  // Adding an employee asks its own question about its own character. The name in the question is
  // the one the added row would get.
  Click("addButton");
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{QStringLiteral("Some characters cannot be stored in Tenvora's files: "
                                       "\u0141. Save them as \"Lukasz\"?")});
  // "ukasz" appears in both the original and the replaced name, so its absence proves nothing of
  // this employee was written after Cancel.
  EXPECT_EQ(tmp_.Read("Employ.Dat").find("ukasz"), std::string::npos);
  Click("addButton");
  EXPECT_NE(tmp_.Read("Employ.Dat").find("Lukasz"), std::string::npos) << tmp_.Read("Employ.Dat");
}

}  // namespace
}  // namespace tenvora
