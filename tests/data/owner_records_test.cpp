/*
 * Tests the owner records kept in PropOwn.dat, the unit-to-owner lines in PropUnit.dat, and
 * contact lists read from other files. SaveOwner replaces the first record whose name matches
 * exactly, or appends a new one, and reports whether it added a record, whether it succeeded, and
 * whether the list is full at 500 owners. ReadOwners stops at 500 and flags any surplus. The
 * fixture's folder is a fresh temporary directory for each test.
 */
#include "data/owner_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Only the name and city vary between test owners; every other field is fixed, so expected lines
// differ only in those two.
OwnerRecord Owner(std::string name, std::string city = "Springfield") {
  OwnerRecord owner;
  owner.Name = std::move(name);
  owner.Address = "1 Main St";
  owner.City = std::move(city);
  owner.State = "IL";
  owner.Zip = "62701";
  owner.KnownFor = "Misc";
  return owner;
}

// The expected file line for an owner, built with the same encoder the store uses.
std::string Line(const OwnerRecord& owner) { return EncodeRecord(owner.ToRecord()); }

class OwnerRecordsTest : public ::testing::Test {
 protected:
  // dir_ is built from tmp_.Path(), so tmp_ must be declared before dir_ for it to be constructed
  // first.
  OwnerRecordsTest() : dir_(tmp_.Path()) {}
  TempDataDir tmp_;
  DataDir dir_;
};

TEST_F(OwnerRecordsTest, SaveReplacesTheFirstMatchOrAppends) {
  OwnerSaveResult first = SaveOwner(dir_, Owner("Ann"));
  EXPECT_TRUE(first.added);
  // All twelve fields are written quoted, the unset ones as empty strings.
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            "\"Ann\",\"1 Main St\",\"Springfield\",\"IL\",\"62701\",\"\",\"\",\"\",\"\",\"\",\"\","
            "\"Misc\"\r\n");
  ASSERT_TRUE(SaveOwner(dir_, Owner("Bob")).ok);
  // Names match only exactly, so "ann" is a third owner and not a replacement for "Ann".
  ASSERT_TRUE(SaveOwner(dir_, Owner("ann")).ok);  // case makes another owner
  // The replacement takes the matched record's place, first in the file, and added is false.
  OwnerSaveResult again = SaveOwner(dir_, Owner("Ann", "Chicago"));
  EXPECT_FALSE(again.added);
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            Line(Owner("Ann", "Chicago")) + Line(Owner("Bob")) + Line(Owner("ann")));
}

TEST_F(OwnerRecordsTest, DeleteRemovesTheFirstMatchOnly) {
  tmp_.Write("PropOwn.dat", Line(Owner("Ann")) + Line(Owner("Bob")) + Line(Owner("Cy")) +
                                Line(Owner("Ann", "Second")));
  // Only the first "Ann" is removed; the later one with city "Second" stays.
  ASSERT_TRUE(DeleteOwner(dir_, "Ann"));
  EXPECT_EQ(tmp_.Read("PropOwn.dat"),
            Line(Owner("Bob")) + Line(Owner("Cy")) + Line(Owner("Ann", "Second")));
  std::string before = tmp_.Read("PropOwn.dat");
  // Deleting a name that is not in the file succeeds and leaves the bytes identical.
  ASSERT_TRUE(DeleteOwner(dir_, "Nobody"));
  EXPECT_EQ(tmp_.Read("PropOwn.dat"), before);
}

TEST_F(OwnerRecordsTest, ReadersHoldFiveHundredOwners) {
  std::string bytes;
  // One owner more than the 500 the reader keeps.
  for (int i = 0; i < 501; ++i) bytes += Line(Owner("Owner " + std::to_string(i)));
  tmp_.Write("PropOwn.dat", bytes);
  OwnerList list = ReadOwners(dir_);
  EXPECT_TRUE(list.readable);
  // The reader keeps the first 500 and sets over_limit, while the file still counts as readable.
  EXPECT_TRUE(list.over_limit);
  EXPECT_EQ(list.owners.size(), 500u);

  // The file is cut just before "Owner 500", leaving exactly 500 owners (0 to 499).
  tmp_.Write("PropOwn.dat", bytes.substr(0, bytes.rfind("\"Owner 500\"")));
  OwnerSaveResult full = SaveOwner(dir_, Owner("One too many"));
  EXPECT_FALSE(full.ok);
  EXPECT_TRUE(full.full);
  // At the limit, replacing an existing owner is still allowed, because it adds no record.
  EXPECT_TRUE(SaveOwner(dir_, Owner("Owner 7", "Chicago")).ok);  // an existing one still saves
  EXPECT_EQ(ReadOwners(dir_).owners[7].City, "Chicago");

  std::filesystem::remove(tmp_ / "PropOwn.dat");
  // A directory under the file's name makes the list unreadable, and saving then fails instead of
  // writing over it.
  std::filesystem::create_directory(tmp_ / "PropOwn.dat");
  EXPECT_FALSE(ReadOwners(dir_).readable);
  EXPECT_FALSE(SaveOwner(dir_, Owner("Ann")).ok);
}

TEST_F(OwnerRecordsTest, UnitOwnerLinesAreKeyedByUnit) {
  ASSERT_TRUE(SaveUnitOwner(dir_, {"A1", "Ann", "$35.00"}));
  ASSERT_TRUE(SaveUnitOwner(dir_, {"B2", "Bob", "10%"}));
  ASSERT_TRUE(SaveUnitOwner(dir_, {"C3", "Ann", ""}));
  // A save keyed by unit "A1" replaces that unit's line in place, keeping the order A1, B2, C3.
  ASSERT_TRUE(SaveUnitOwner(dir_, {"A1", "Ann", "$40.00"}));
  EXPECT_EQ(tmp_.Read("PropUnit.dat"),
            "\"A1\",\"Ann\",\"$40.00\"\r\n\"B2\",\"Bob\",\"10%\"\r\n\"C3\",\"Ann\",\"\"\r\n");
  // No Prop.Tmp file is left behind after the saves.
  EXPECT_FALSE(tmp_.Exists("Prop.Tmp"));
  EXPECT_EQ(FindUnitOwner(dir_, "B2")->MgmtFee, "10%");
  // Unit look-up is case-sensitive.
  EXPECT_FALSE(FindUnitOwner(dir_, "b2").has_value());
  // An owner's units come back in file order.
  EXPECT_EQ(UnitsOfOwner(dir_, "Ann"), (std::vector<std::string>{"A1", "C3"}));
}

TEST_F(OwnerRecordsTest, PhoneBookFileReadsAsContacts) {
  // The second line has only two fields.
  tmp_.Write("Crewlist.dat", Line(Owner("Plumber Pete")) + "\"Short\",\"Addr\"\r\n");
  // The file name is matched regardless of case.
  std::vector<ContactRecord> contacts = ReadContacts(dir_, "crewlist.DAT");
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0], Owner("Plumber Pete"));
  // Fields missing from a short line read as empty strings.
  EXPECT_EQ(contacts[1].Address, "Addr");
  EXPECT_EQ(contacts[1].KnownFor, "");
}

}  // namespace
}  // namespace tenvora
