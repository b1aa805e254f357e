/*
 * Tests the vehicle list. VehicleRow lays out fixed-width columns and FilterVehicles picks
 * vehicles by owner. The window tests cover save, remove, view, preview and disk faults in the
 * Vehicle window over Vehicles.dat and its pick-list files. Each test writes Vehicles.dat as
 * encoded records built by VehiclesDat, opens the window through the fixture and drives it by
 * named widgets. It then compares the file bytes and the dialog log. Disk faults are injected
 * through SetIoFaultHookForTesting and cleared before anything is checked.
 */
#include "records/vehicle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cerrno>
#include <string>

#include "data/io_faults.h"
#include "data/record_file.h"
#include "support/window_fixture.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Owners longer than 15 characters and licences longer than 10 are cut in the list; two
// owners here even share their first 15 characters.
const VehicleRecord kLongOwner{"Bartholomew Jones", "Volkswagen", "Passat Wagon", "Silver",
                               "ABC-1234567",       "IL"};
// Cut to the list's widths, this owner and licence match kLongOwner's, so removing it must go by
// the clicked row and not by those columns.
const VehicleRecord kTwin{"Bartholomew Jonesy", "Ford", "F150", "Red", "ABC-1234567", "IN"};
const VehicleRecord kShort{"Ann", "Ford", "Escort", "Blue", "X1", "IL"};

// An empty list gives an empty string, the same as an empty Vehicles.dat.
std::string VehiclesDat(std::initializer_list<VehicleRecord> vehicles) {
  std::string bytes;
  for (const VehicleRecord& v : vehicles) bytes += EncodeRecord(v.ToRecord());
  return bytes;
}

class VehicleWindowTest : public testing::WindowFixture<Vehicle> {
 protected:
  VehicleWindowTest() : WindowFixture(QDate(2001, 3, 7)) {}
  void ClickRow(int row) {
    QListWidget* list = Field<QListWidget>("vehicleList");
    // Emitting itemClicked runs the window's slot for that row directly; the row must exist.
    emit list->itemClicked(list->item(row));
  }
};

TEST(VehicleRowTest, FixedColumnsPaddedOrCut) {
  // The columns are 16, 11, 11, 11, 11 and 4 characters wide, each value cut to leave one trailing
  // space except state, e.g. "Ann" plus 13 spaces.
  EXPECT_EQ(VehicleRow(kShort), "Ann             Ford       Escort     Blue       X1         IL  ");
  EXPECT_EQ(VehicleRow(kLongOwner),
            "Bartholomew Jon Volkswagen Passat Wag Silver     ABC-123456 IL  ");
  // Characters, not bytes.
  EXPECT_EQ(VehicleRow({"Ren\xC3\xA9", "", "", "", "",
                        "Qu\xC3\xA9"
                        "bec"}),
            "Ren\xC3\xA9" + std::string(11, ' ') + std::string(45, ' ') +
                "Qu\xC3\xA9"
                "b");
}

TEST(VehicleFilterTest, OwnerCutToFifteenAndTrimmed) {
  const std::vector<VehicleRecord> all = {kLongOwner, kShort, kTwin};
  // "All" returns every vehicle unchanged and in order.
  EXPECT_EQ(FilterVehicles(all, "All"), all);
  EXPECT_EQ(FilterVehicles(all, "Ann"), std::vector<VehicleRecord>{kShort});
  // Owners are compared on their first 15 characters, so "Bartholomew Jon" matches kTwin as well.
  EXPECT_EQ(FilterVehicles(all, "Bartholomew Jones"),
            (std::vector<VehicleRecord>{kLongOwner, kTwin}));
  EXPECT_THAT(FilterVehicles(all, "Bob"), IsEmpty());
}

TEST_F(VehicleWindowTest, ClickedRowSavesAndRemovesItsOwnVehicle) {
  tmp_.Write("Vehicles.dat", VehiclesDat({kLongOwner, kShort, kTwin}));
  Vehicle& window = OpenWindow();
  EXPECT_EQ(window.ListedRows().size(), 3);
  ClickRow(0);
  EXPECT_TRUE(Field<QPushButton>("removeButton")->isEnabled());
  EXPECT_EQ(window.WindowVehicle(), kLongOwner);  // whole values, not the cut columns

  // Saving the clicked row changes it in place: no duplicate.
  Field<QComboBox>("colorCombo")->setEditText("Black");
  Click("saveButton");
  VehicleRecord black = kLongOwner;
  black.Color = "Black";
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), VehiclesDat({black, kShort, kTwin}));
  // After a save only the owner stays filled, ready for that owner's next vehicle.
  EXPECT_EQ(window.WindowVehicle(), (VehicleRecord{kLongOwner.Owner, "", "", "", "", ""}));
  // No row is selected after saving, so removal is off until the next click.
  EXPECT_FALSE(Field<QPushButton>("removeButton")->isEnabled());

  // Removing the third row takes out that vehicle, not its look-alike.
  ClickRow(2);
  Field<QLineEdit>("licenseEdit")->setText("X1");  // boxes changed after the click
  // Removal goes by the clicked row, so kTwin goes even though the licence box now holds kShort's
  // "X1".
  Click("removeButton");
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), VehiclesDat({black, kShort}));
  EXPECT_EQ(window.ListedRows().size(), 2);
  EXPECT_FALSE(Field<QPushButton>("removeButton")->isEnabled());
  EXPECT_THAT(dialogs_.Log(), IsEmpty());
}

TEST_F(VehicleWindowTest, SaveChecksOwnerAndLicenseAndAddsNewListValuesOnce) {
  Vehicle& window = OpenWindow();
  // Each failed check adds one message: no owner here, then no licence, then no selected row.
  Click("saveButton");
  Field<QComboBox>("ownerCombo")->setEditText("Ann");
  Click("saveButton");
  EXPECT_FALSE(Field<QPushButton>("removeButton")->isEnabled());
  window.RemoveVehicleCommand();  // as if reached without a row
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre(kVehicleOwnerMissingMessage, kVehicleLicenseMissingMessage,
                          kVehicleNotSelectedMessage));
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), "");
  for (const char* license : {"X1", "X2"}) {
    Field<QComboBox>("makeCombo")->setEditText("Ford");
    Field<QComboBox>("stateCombo")->setEditText("IL");
    Field<QLineEdit>("licenseEdit")->setText(license);
    Click("saveButton");
  }
  // Two saves with the same make and state add each value to its list once, with a CRLF line
  // ending.
  EXPECT_EQ(tmp_.Read("Make.dat"), "Ford\r\n");
  EXPECT_EQ(tmp_.Read("State.dat"), "IL\r\n");
  EXPECT_EQ(tmp_.Read("Model.dat"), "\r\n");  // an empty value is a line too
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), VehiclesDat({{"Ann", "Ford", "", "", "X1", "IL"},
                                                    {"Ann", "Ford", "", "", "X2", "IL"}}));
}

TEST_F(VehicleWindowTest, ViewFiltersByOwnerAndPrintListPreviewsTheRows) {
  tmp_.Write("Vehicles.dat", VehiclesDat({kLongOwner, kShort, kTwin}));
  TenantRecord ann;
  ann.RenterName = "Ann";
  tmp_.Write("RentInfo.Dat", EncodeRecord(ann.ToRecord()));
  Vehicle& window = OpenWindow();
  QComboBox* filter = Field<QComboBox>("filterCombo");
  EXPECT_EQ(filter->currentText(), "All");
  filter->setCurrentIndex(filter->findText("Ann"));
  Click("viewButton");
  // After View, only Ann's vehicle is listed.
  EXPECT_THAT(window.ListedRows(), ElementsAre(QString::fromStdString(VehicleRow(kShort))));

  Click("printListButton");
  EXPECT_THAT(printer_.Printed(), IsEmpty());  // previewed, not printed
  // The preview goes to the surface's current document; its last text run is the last listed row.
  const Document& document = context_.surface().CurrentDocument();
  const TextRun& last = document.pages.back().texts.back();
  EXPECT_EQ(last.text, VehicleRow(kShort));
  // A fixed-width font keeps the padded columns lined up.
  EXPECT_EQ(last.font, "Courier New");
  EXPECT_FALSE(window.isVisible());
  // The preview window is found by name and deleted so it does not outlive the test.
  delete context_.FindWindow("fEZPrint");
}

// A vehicle saved or removed whose folder could not be flushed is told as saved with the
// warning, never as failed, and the window goes on as after a save.
TEST_F(VehicleWindowTest, ASaveOrRemovalNotConfirmedOnDiskSaysSavedWithTheWarning) {
  tmp_.Write("Vehicles.dat", VehiclesDat({kShort}));
  Vehicle& window = OpenWindow();
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    // Only the folder flush fails; every write succeeds, so the data reaches the file.
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  ClickRow(0);
  Field<QComboBox>("colorCombo")->setEditText("Black");
  Click("saveButton");
  ClickRow(0);
  Click("removeButton");
  // The hook is cleared before the checks so the file reads below are not faulted.
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  for (const QString& text : dialogs_.MessageTexts()) {
    EXPECT_TRUE(text.startsWith("Saved, but the system could not confirm it reached the disk: "))
        << text.toStdString();
  }
  // Both the save and the removal took effect: the one vehicle is gone from the file.
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), "");
  EXPECT_TRUE(window.ListedRows().isEmpty());
}

// A pick list that cannot take a new make is said, after the vehicle itself is saved.
TEST_F(VehicleWindowTest, AListThatCannotBeAddedToIsSaidAndTheVehicleStillSaved) {
  OpenWindow();
  Field<QComboBox>("ownerCombo")->setEditText("Ann");
  Field<QComboBox>("makeCombo")->setEditText("Ford");
  Field<QLineEdit>("licenseEdit")->setText("X1");
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    // Only writes to Make.dat fail, so Vehicles.dat and the other lists are written normally.
    return call == IoCall::kWrite && path.filename() == "Make.dat" ? ENOSPC : 0;
  });
  Click("saveButton");
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("Tenvora could not write Make.dat: "))
      << dialogs_.MessageTexts()[0].toStdString();
  // The vehicle is saved even though its make could not be added to the list.
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), VehiclesDat({{"Ann", "Ford", "", "", "X1", ""}}));
}

}  // namespace
}  // namespace tenvora
