// The record files of the unit details, the vehicles and the phone book.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/contact_file.h"
#include "data/unit_details.h"
#include "data/vehicles.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

class UnitBookFilesTest : public ::testing::Test {
 protected:
  // tmp_ is declared before dir_, so the folder exists before dir_ is built from its path.
  UnitBookFilesTest() : dir_(tmp_.Path()) {}
  TempDataDir tmp_;
  DataDir dir_;
};

// MiscNotes is set to "last" so the expected bytes show where the final field sits.
UnitDetailRecord Details(std::string unit, std::string feet) {
  UnitDetailRecord details;
  details.UnitId = std::move(unit);
  details.SquareFootage = std::move(feet);
  details.MiscNotes = "last";
  return details;
}

TEST_F(UnitBookFilesTest, UnitDetailsAreOneRecordPerUnitOfTwentyOneFields) {
  ASSERT_TRUE(SaveUnitDetails(dir_, Details("A101", "900")));
  std::string empty_fields;
  for (int i = 0; i < 18; ++i) empty_fields += "\"\",";
  // Unit, footage, 18 empty fields and "last" make the 21 fields of one record.
  EXPECT_EQ(tmp_.Read("UnitDetl.Dat"), "\"A101\",\"900\"," + empty_fields + "\"last\"\r\n");
  ASSERT_TRUE(SaveUnitDetails(dir_, Details("B2", "700")));
  // Saving A101 again replaces its record in place: two records stay, with A101 still first.
  ASSERT_TRUE(SaveUnitDetails(dir_, Details("A101", "950")));
  const std::vector<UnitDetailRecord> all = ReadUnitDetails(dir_);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], Details("A101", "950"));
  EXPECT_EQ(all[1], Details("B2", "700"));
  EXPECT_EQ(FindUnitDetails(dir_, "B2"), Details("B2", "700"));
  // The unit lookup matches case exactly, so "b2" finds nothing.
  EXPECT_FALSE(FindUnitDetails(dir_, "b2"));
}

// A folder in place of each file makes every save and delete fail, and the checks at the end show
// that none of them replaced the folder.
TEST_F(UnitBookFilesTest, UnreadableFilesAreLeftAlone) {
  std::filesystem::create_directory(tmp_ / "UnitDetl.Dat");
  std::filesystem::create_directory(tmp_ / "Vehicles.dat");
  std::filesystem::create_directory(tmp_ / "Crewlist.dat");
  EXPECT_FALSE(SaveUnitDetails(dir_, Details("A101", "900")));
  EXPECT_FALSE(SaveVehicle(dir_, {"Ann", "Ford", "", "", "X1", ""}));
  EXPECT_FALSE(RemoveVehicle(dir_, "Ann", "X1"));
  EXPECT_FALSE(SaveContact(dir_, kPhoneBookFile, ContactRecord{.Name = "Ann"}).ok);
  EXPECT_FALSE(DeleteContact(dir_, kPhoneBookFile, "Ann"));
  for (const char* name : {"UnitDetl.Dat", "Vehicles.dat", "Crewlist.dat"}) {
    EXPECT_TRUE(std::filesystem::is_directory(tmp_ / name)) << name;
  }
}

VehicleRecord Car(std::string owner, std::string license, std::string color = "Red") {
  return {std::move(owner), "Ford", "Escort", std::move(color), std::move(license), "IL"};
}

// A vehicle is matched by owner and license together: the same license under another owner is a
// separate record.
TEST_F(UnitBookFilesTest, VehiclesAreKnownByOwnerAndLicense) {
  ASSERT_TRUE(SaveVehicle(dir_, Car("Ann", "X1")));
  ASSERT_TRUE(SaveVehicle(dir_, Car("Bob", "X1")));
  ASSERT_TRUE(SaveVehicle(dir_, Car("Ann", "X2")));
  // The matching record keeps its place, the first line, with the new color.
  ASSERT_TRUE(SaveVehicle(dir_, Car("Ann", "X1", "Blue")));  // in place
  EXPECT_EQ(tmp_.Read("Vehicles.dat"),
            "\"Ann\",\"Ford\",\"Escort\",\"Blue\",\"X1\",\"IL\"\r\n"
            "\"Bob\",\"Ford\",\"Escort\",\"Red\",\"X1\",\"IL\"\r\n"
            "\"Ann\",\"Ford\",\"Escort\",\"Red\",\"X2\",\"IL\"\r\n");
  int removed = -1;
  ASSERT_TRUE(RemoveVehicle(dir_, "Ann", "X1", &removed));
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(ReadVehicles(dir_), (std::vector<VehicleRecord>{Car("Bob", "X1"), Car("Ann", "X2")}));
  const std::string before = tmp_.Read("Vehicles.dat");
  // Owner matching is case-exact, so "ann" removes nothing; the call still succeeds, with a count
  // of 0 and the file bytes unchanged.
  ASSERT_TRUE(RemoveVehicle(dir_, "ann", "X2", &removed));
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(tmp_.Read("Vehicles.dat"), before);
}

// Builds count twelve-field phone-book lines named "Name 1" onward, with "Misc" in the last field.
std::string Entries(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += "\"Name " + std::to_string(i) +
             "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"Misc\"\r\n";
  }
  return bytes;
}

TEST_F(UnitBookFilesTest, ContactsReplaceTheFirstOfANameAndStopAtFiveHundred) {
  ContactRecord first{.Name = "Joe", .Phone = "1"};
  ContactRecord second{.Name = "Joe", .Phone = "2"};
  // Two records with the same name are written straight to the file, bypassing SaveContact.
  tmp_.Write("Crewlist.dat", EncodeRecord(first.ToRecord()) + EncodeRecord(second.ToRecord()));
  const ContactList list = ReadContactList(dir_, kPhoneBookFile);
  EXPECT_EQ(FirstContactNamed(list.contacts, "Joe"), first);
  ContactRecord changed{.Name = "Joe", .Phone = "3"};
  // Only the first "Joe" is replaced, so added is false and the second "Joe" stays after it.
  ContactSaveResult saved = SaveContact(dir_, kPhoneBookFile, changed);
  ASSERT_TRUE(saved.ok);
  EXPECT_FALSE(saved.added);
  EXPECT_EQ(ReadContacts(dir_, kPhoneBookFile), (std::vector<ContactRecord>{changed, second}));

  // A file of 501 entries is shown in part but never cut by a save.
  tmp_.Write("Crewlist.dat", Entries(501));
  // The list read for display stops at 500 entries and flags the rest.
  const ContactList big = ReadContactList(dir_, kPhoneBookFile);
  EXPECT_EQ(big.contacts.size(), 500u);
  EXPECT_TRUE(big.over_limit);
  ContactRecord last = ContactRecord::FromRecord({"Name 501", "1 Elm"});
  // "Name 501" lies past the 500 shown, yet saving it keeps all 501 records in the file.
  ASSERT_TRUE(SaveContact(dir_, kPhoneBookFile, last).ok);
  EXPECT_EQ(ReadContacts(dir_, kPhoneBookFile).size(), 501u);
  ASSERT_TRUE(DeleteContact(dir_, kPhoneBookFile, "Name 1"));
  EXPECT_EQ(ReadContacts(dir_, kPhoneBookFile).size(), 500u);

  // At 500 a new entry is refused and the file stays; at 499 it is added.
  const std::string full = tmp_.Read("Crewlist.dat");
  // The limit applies only to new names: at 500 the save is refused with full set and the file
  // left as it was.
  ContactSaveResult refused = SaveContact(dir_, kPhoneBookFile, ContactRecord{.Name = "New"});
  EXPECT_TRUE(refused.full);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(tmp_.Read("Crewlist.dat"), full);
  // Deleting one entry leaves 499, so the same new name is now added.
  ASSERT_TRUE(DeleteContact(dir_, kPhoneBookFile, "Name 2"));
  EXPECT_TRUE(SaveContact(dir_, kPhoneBookFile, ContactRecord{.Name = "New"}).added);
}

}  // namespace
}  // namespace tenvora
