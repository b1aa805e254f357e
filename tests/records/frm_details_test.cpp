/*
 * Tests for the unit details window FrmDetails and for UnitDetailsBody, the text laid out for a
 * unit's sheet. The fixture writes RentUnit.Dat into the temporary folder tmp_, opens a window on
 * context_, and drives it through child widgets found by object name. Results are read back from
 * the bytes of UnitDetl.Dat, the messages logged by dialogs_ and the pages captured by printer_.
 * The fault-hook test clears its hook right after the click, before asserting.
 */
#include "records/frm_details.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <cerrno>
#include <filesystem>
#include <string>

#include "data/io_faults.h"
#include "data/record_file.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UnitDetailsWindowTest : public testing::AppFixture {
 protected:
  UnitDetailsWindowTest() : AppFixture(QDate(2001, 3, 7)) {}
  // window_ is a QPointer, so data() is null once the window has been destroyed, and the delete is
  // then a no-op.
  ~UnitDetailsWindowTest() override { delete window_.data(); }

  // Each id becomes one encoded UnitRecord with every other field left at its default, written in
  // the order given; an empty list writes an empty file.
  void WriteUnits(std::initializer_list<const char*> ids) {
    std::string bytes;
    for (const char* id : ids) {
      UnitRecord unit;
      unit.UnitId = id;
      bytes += EncodeRecord(unit.ToRecord());
    }
    tmp_.Write("RentUnit.Dat", bytes);
  }
  FrmDetails& OpenWindow() {
    window_ = new FrmDetails(context_);
    window_->show();
    QApplication::setActiveWindow(window_);
    return *window_;
  }
  QLineEdit* Edit(const char* name) {
    auto* field = window_->findChild<QLineEdit*>(QString::fromUtf8(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  void Click(const char* name) {
    window_->findChild<QPushButton*>(QString::fromUtf8(name))->click();
  }
  // Selecting a row of unitList is how a test switches the unit the window shows.
  void Choose(int row) { window_->findChild<QListWidget*>("unitList")->setCurrentRow(row); }

  QPointer<FrmDetails> window_;
};

TEST_F(UnitDetailsWindowTest, FirstUnitIsShownAndTheFileCreatedEmpty) {
  WriteUnits({"A101", "B2"});
  // Removing the details file first shows that opening the window creates it, empty.
  std::filesystem::remove(tmp_ / "UnitDetl.Dat");
  FrmDetails& window = OpenWindow();
  EXPECT_THAT(window.ListedUnits(), ElementsAre("A101", "B2"));
  EXPECT_EQ(tmp_.Read("UnitDetl.Dat"), "");
  UnitDetailRecord expected;
  expected.UnitId = "A101";
  // With no stored record, the first unit's details are a default record carrying only its id.
  EXPECT_EQ(window.WindowDetails(), expected);
}

TEST_F(UnitDetailsWindowTest, SaveReplacesTheUnitsRecordOrAddsOne) {
  WriteUnits({"A101", "B2"});
  UnitDetailRecord stored;
  stored.UnitId = "B2";
  stored.StoveDesc = "GE 30in";
  tmp_.Write("UnitDetl.Dat", EncodeRecord(stored.ToRecord()));
  FrmDetails& window = OpenWindow();
  Edit("squareFootageEdit")->setText("900");
  Edit("securitySystemNotesEdit")->setText("Installed 2000");
  Click("saveButton");
  Click("saveButton");  // twice: still one record
  // A101 had no stored record, so its save was appended; row 1 is B2, whose stored stove text
  // loads into the form.
  Choose(1);
  EXPECT_EQ(Edit("stoveDescEdit")->text(), "GE 30in");
  Edit("miscNotesEdit")->setText("Spare key");
  Click("saveButton");
  UnitDetailRecord a101;
  a101.UnitId = "A101";
  a101.SquareFootage = "900";
  a101.SecuritySystemNotes = "Installed 2000";
  stored.MiscNotes = "Spare key";
  // B2's record is replaced where it stood, ahead of the A101 record the first saves appended, and
  // the repeated A101 save added no second copy.
  EXPECT_EQ(tmp_.Read("UnitDetl.Dat"),
            EncodeRecord(stored.ToRecord()) + EncodeRecord(a101.ToRecord()));
  EXPECT_EQ(window.WindowDetails(), stored);
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre(kDetailsSavedMessage, kDetailsSavedMessage, kDetailsSavedMessage));
}

TEST_F(UnitDetailsWindowTest, NoUnitMeansNothingToSave) {
  tmp_.Write("RentUnit.Dat", "");
  OpenWindow();
  Edit("squareFootageEdit")->setText("900");
  Click("saveButton");
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre(kDetailsNoUnitMessage));
  // "<missing>" is what Read gives for an absent file: with no unit, the window neither saves nor
  // creates UnitDetl.Dat, unlike in the first test.
  EXPECT_EQ(tmp_.Read("UnitDetl.Dat"), "<missing>");
}

TEST_F(UnitDetailsWindowTest, UnreadableFileIsNotReplaced) {
  WriteUnits({"A101"});
  // A directory under the file's name makes the save fail; the check after the click shows it was
  // left in place.
  std::filesystem::create_directory(tmp_ / "UnitDetl.Dat");
  OpenWindow();
  Edit("flooringEdit")->setText("Oak");
  Click("saveButton");
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("Tenvora could not write UnitDetl.Dat"));
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "UnitDetl.Dat"));
}

TEST_F(UnitDetailsWindowTest, PrintedSheetShowsTheFieldsAsTheyStand) {
  WriteUnits({"A101"});
  context_.Company().CompanyName = "Acme Rentals";
  OpenWindow();
  Edit("keyIdEdit")->setText("K-7");
  Edit("waterHeaterDescEdit")->setText("Rheem 40");
  Click("printButton");
  ASSERT_EQ(printer_.Printed().size(), 1u);
  std::vector<std::string> texts;
  for (const TextRun& run : printer_.Last().pages.front().texts) texts.push_back(run.text);
  EXPECT_EQ(texts.front(), "Acme Rentals");
  EXPECT_THAT(texts,
              ::testing::IsSupersetOf({std::string("UNIT DATA SHEET "), std::string("Key ID : K-7"),
                                       std::string("Model/Serial/Desc :Rheem 40")}));
}

TEST(UnitDetailsBodyTest, LinesInTheirOrder) {
  UnitDetailRecord d;
  d.UnitId = "A101";
  d.SquareFootage = "900";
  d.WallCoverings = "Paint";
  d.Flooring = "Oak";
  d.KeyId = "K-7";
  d.WaterHeaterDesc = "Rheem";
  d.WaterHeaterNotes = "2000";
  d.MiscNotes = "Spare";
  std::string expected =
      "Unit Id : A101\r\n\r\nSquare Footage : 900\r\nWall Covering : Paint\r\nFlooring : Oak\r\n"
      "Key ID : K-7\r\n\r\nWater Heater : \r\nModel/Serial/Desc :Rheem\r\n"
      "Date Installed/Repaired/Notes :2000\r\n\r\n";
  // The six groups left empty in d each get a heading, the two detail lines with no space after
  // their colons, and a blank line.
  for (const char* heading : {"Furnace : ", "Refrigerator : ", "Stove : ", "Air Conditioning : ",
                              "Ceiling Fans : ", "Security System : "}) {
    expected +=
        std::string(heading) + "\r\nModel/Serial/Desc :\r\nDate Installed/Repaired/Notes :\r\n\r\n";
  }
  // Misc is last and ends with a single CRLF, without the blank line the groups above carry.
  expected += "Misc : \r\nModel/Serial/Desc :\r\nDate Installed/Repaired/Notes :Spare\r\n";
  EXPECT_EQ(UnitDetailsBody(d), expected);
}

// A save that landed but could not be confirmed on disk says so in place of the plain "saved".
TEST_F(UnitDetailsWindowTest, ASaveNotConfirmedOnDiskSaysSavedWithTheWarning) {
  WriteUnits({"A101"});
  tmp_.Write("UnitDetl.Dat", "");
  OpenWindow();
  Edit("squareFootageEdit")->setText("900");
  // The hook returns an errno for the chosen call, and only the folder sync fails here, so the
  // data file still gets its new contents.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  Click("saveButton");
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith(
      "Saved, but the system could not confirm it reached the disk: "));
  EXPECT_NE(tmp_.Read("UnitDetl.Dat").find("\"900\""), std::string::npos);
}

}  // namespace
}  // namespace tenvora
