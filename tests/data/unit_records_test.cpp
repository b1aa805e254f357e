/*
 * Tests the quoted-field record files: units in RentUnit.Dat, tenants in RentInfo.Dat, former
 * tenants in OldRent.dat. Each record is one line of double-quoted fields ending in CRLF, and a
 * field may hold CRLF and commas inside its quotes. Saving a record whose key already exists
 * replaces it in place; otherwise it is appended. Unit and Tenant fill in fixed sample values so
 * that expected bytes can be written out by hand. MoveOutTenant changes two files as one step, and
 * the fault tests use the I/O fault hook, the change step hook and SettleChangeJournal to show
 * that both files end up old or both new.
 */
#include "data/unit_records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "data/change_journal.h"
#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Sets only six fields. The rest encode as empty "" fields, which is why the expected unit line
// has runs of them; UnitComments is the thirteenth and last field.
UnitRecord Unit(std::string id, std::string street = "1 Main St") {
  UnitRecord unit;
  unit.UnitId = std::move(id);
  unit.StreetAddress = std::move(street);
  unit.CityStateZip = "Springfield, IL 62701";
  unit.Bedrooms = "2";
  unit.HouseValue = "$85,000";
  unit.UnitComments = "Line one\r\nLine two, with comma\r\nLine three";
  return unit;
}

// Sets every tenant field except WorkPhone and PetDeposit, which encode as the empty sixth and
// eleventh fields.
TenantRecord Tenant(std::string unit_id, std::string name, std::string street = "1 Main St") {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit_id);
  tenant.StreetAddress = std::move(street);
  tenant.CityStateZip = "Springfield, IL 62701";
  tenant.RenterName = std::move(name);
  tenant.HomePhone = "555-1234";
  tenant.LeaseStart = "01/01/2001";
  tenant.LeaseEnd = "12/31/2001";
  tenant.RentDueDay = "1";
  tenant.SecurityDeposit = "500";
  tenant.OtherOccupants = "Jane";
  tenant.PetTypes = "Cat";
  tenant.CleaningFee = "50";
  tenant.RentAmount = "600";
  return tenant;
}

// Returns n empty quoted fields, each with its leading comma: EmptyFields(2) gives ,"","".
std::string EmptyFields(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += ",\"\"";
  return out;
}

class UnitRecordsTest : public ::testing::Test {
 protected:
  UnitRecordsTest() : dir_(tmp_.Path()) {}
  TempDataDir tmp_;
  DataDir dir_;
};

TEST_F(UnitRecordsTest, SaveAddsThenReplacesInPlace) {
  ASSERT_TRUE(SaveUnit(dir_, Unit("A1")));
  ASSERT_TRUE(SaveUnit(dir_, Unit("B2", "2 Oak Ave")));
  const std::string a1 =
      "\"A1\",\"1 Main St\",\"Springfield, IL 62701\",\"2\",\"\",\"\",\"$85,000\",\"\",\"\","
      "\"\",\"\",\"\",\"Line one\r\nLine two, with comma\r\nLine three\"\r\n";
  // B2's line is A1's with the key (bytes 1 and 2, inside the first quote) and the street swapped,
  // so the two lines differ only there.
  std::string b2 = a1;
  b2.replace(1, 2, "B2");
  b2.replace(b2.find("1 Main St"), 9, "2 Oak Ave");
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), a1 + b2);

  // Saving A1 again replaces its record where it stood. A1 stays first, the table keeps two
  // records, and no Rent.Tmp is left over.
  UnitRecord changed = Unit("A1", "1A Main St");
  ASSERT_TRUE(SaveUnit(dir_, changed));
  const UnitTable units = ReadUnits(dir_);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0], changed);  // comments of three lines come back unchanged
  EXPECT_EQ(units[1].UnitId, "B2");
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
}

// Keys match byte for byte, so a different case or a trailing blank misses. Deleting a missing key
// still reports success and leaves the file unchanged.
TEST_F(UnitRecordsTest, FindAndDeleteCompareKeysExactly) {
  for (const char* id : {"A1", "B2", "C3"}) ASSERT_TRUE(SaveUnit(dir_, Unit(id)));
  EXPECT_TRUE(FindUnit(dir_, "B2").has_value());
  EXPECT_FALSE(FindUnit(dir_, "b2").has_value());
  EXPECT_FALSE(FindUnit(dir_, "B2 ").has_value());

  std::string before = tmp_.Read("RentUnit.Dat");
  ASSERT_TRUE(DeleteUnit(dir_, "b2"));
  EXPECT_EQ(tmp_.Read("RentUnit.Dat"), before);
  ASSERT_TRUE(DeleteUnit(dir_, "B2"));
  const UnitTable units = ReadUnits(dir_);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].UnitId, "A1");
  EXPECT_EQ(units[1].UnitId, "C3");
}

// VerifyUnit returns the id when the file was read and holds it. When the file was read but the id
// is absent, including an empty id, it returns a single blank.
TEST_F(UnitRecordsTest, VerifyUnit) {
  ASSERT_TRUE(SaveUnit(dir_, Unit("A1")));
  EXPECT_EQ(VerifyUnit(dir_, "A1"), "A1");
  EXPECT_EQ(VerifyUnit(dir_, "a1"), " ");
  EXPECT_EQ(VerifyUnit(dir_, "Z9"), " ");
  EXPECT_EQ(VerifyUnit(dir_, ""), " ");
  // An unreadable unit file never makes a unit look missing.
  std::filesystem::remove(tmp_ / "RentUnit.Dat");
  EXPECT_EQ(VerifyUnit(dir_, "Z9"), "Z9");
  // A directory in place of the file also returns the asked id, just as a missing file does.
  std::filesystem::create_directory(tmp_ / "RentUnit.Dat");
  EXPECT_EQ(VerifyUnit(dir_, "Z9"), "Z9");
}

// Rates are in ten-thousandths of a percent, so 1000000 is 100%. Each tenant record whose name is
// neither empty nor exactly "Vacant" is counted against the number of units, whether or not its
// unit exists. For example, 2 of 3 gives 666667, and 3 tenants over 2 units gives 1500000. With no
// units the rate is 0.
TEST_F(UnitRecordsTest, OccupancyRate) {
  struct Case {
    const char* name;
    int units;
    std::vector<std::string> renters;
    int64_t rate;  // ten-thousandths of a percent
  };
  const Case cases[] = {
      {"no units", 0, {"Ann"}, 0},
      {"units, no tenants", 3, {}, 0},
      {"vacant and empty names do not count", 3, {"Ann", "Bob", "Vacant", ""}, 666667},
      {"a tenant of a deleted unit still counts", 2, {"Ann", "Bob", "Cy"}, 1500000},
      {"all let", 4, {"Ann", "Bob", "Cy", "Di"}, 1000000},
      {"name differing in case from Vacant counts", 2, {"vacant"}, 500000},
  };
  for (const Case& c : cases) {
    // A fresh folder per case, so records from earlier cases are not counted.
    TempDataDir tmp;
    DataDir dir(tmp.Path());
    for (int i = 0; i < c.units; ++i) ASSERT_TRUE(SaveUnit(dir, Unit("U" + std::to_string(i))));
    // Tenant ids T0, T1, … never match unit ids U0, U1, …, so the expected rates come from the
    // counts alone.
    int i = 0;
    for (const std::string& renter : c.renters) {
      ASSERT_TRUE(SaveTenant(dir, Tenant("T" + std::to_string(i++), renter)));
    }
    EXPECT_EQ(OccupancyRate(dir).TenThousandths(), c.rate) << c.name;
  }
}

// Tenants are keyed by UnitId: the third save replaces A1's record in place with Ann Lee, so the
// file has two lines. FindTenantByName also matches exactly, so "bob" finds nothing.
TEST_F(UnitRecordsTest, TenantsSaveByUnitAndFindByUnitOrName) {
  ASSERT_TRUE(SaveTenant(dir_, Tenant("A1", "Ann")));
  ASSERT_TRUE(SaveTenant(dir_, Tenant("B2", "Bob")));
  ASSERT_TRUE(SaveTenant(dir_, Tenant("A1", "Ann Lee")));
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"),
            "\"A1\",\"1 Main St\",\"Springfield, IL 62701\",\"Ann Lee\",\"555-1234\",\"\","
            "\"01/01/2001\",\"12/31/2001\",\"1\",\"500\",\"\",\"Jane\",\"Cat\",\"50\",\"600\"\r\n"
            "\"B2\",\"1 Main St\",\"Springfield, IL 62701\",\"Bob\",\"555-1234\",\"\","
            "\"01/01/2001\",\"12/31/2001\",\"1\",\"500\",\"\",\"Jane\",\"Cat\",\"50\",\"600\"\r\n");
  EXPECT_EQ(FindTenant(dir_, "B2")->RenterName, "Bob");
  EXPECT_FALSE(FindTenant(dir_, "C3").has_value());
  EXPECT_EQ(FindTenantByName(dir_, "Bob")->UnitId, "B2");
  EXPECT_FALSE(FindTenantByName(dir_, "bob").has_value());
}

// A record with only 4 of its 15 fields reads with the missing fields empty.
TEST_F(UnitRecordsTest, ShortLastRecordReadsWithEmptyFields) {
  tmp_.Write("RentInfo.Dat", "\"A1\",\"1 Main St\",\"City\",\"Ann\"\r\n");
  const TenantTable tenants = ReadTenants(dir_);
  ASSERT_EQ(tenants.size(), 1u);
  EXPECT_EQ(tenants[0].RenterName, "Ann");
  EXPECT_EQ(tenants[0].RentAmount, "");
}

// The tables hand out each record as it was saved, whole or one field at a time, and a table
// made from records at hand holds the same.
TEST_F(UnitRecordsTest, TablesGiveEachRecordAndFieldAsSaved) {
  // An empty street, an all-default record, UTF-8 text and a field holding CRLF and a comma are
  // encoded with EncodeRecord and written straight to disk, so the read does not rely on the save
  // functions.
  TenantRecord accented = Tenant("C3", "Chlo\xC3\xA9 Dubois", "");
  accented.OtherOccupants = "Line one\r\nLine two, with comma";
  const std::vector<TenantRecord> saved = {Tenant("A1", "Ann"), TenantRecord(), accented};
  std::string bytes;
  for (const TenantRecord& tenant : saved) bytes += EncodeRecord(tenant.ToRecord());
  tmp_.Write("RentInfo.Dat", bytes);
  const std::vector<UnitRecord> units = {Unit("A1"), UnitRecord(), Unit("B2", "2 Oak Ave")};
  bytes.clear();
  for (const UnitRecord& unit : units) bytes += EncodeRecord(unit.ToRecord());
  tmp_.Write("RentUnit.Dat", bytes);

  const TenantTable read = ReadTenants(dir_);
  // A table built from a vector must answer like one read from disk, so both go through the same
  // size, ToVector, iteration and Field checks.
  const TenantTable made = saved;
  for (const TenantTable* table : {&read, &made}) {
    ASSERT_EQ(table->size(), saved.size());
    EXPECT_EQ(table->ToVector(), saved);
    std::size_t i = 0;
    for (const TenantRecord& tenant : *table) EXPECT_EQ(tenant, saved[i++]);
    EXPECT_EQ(i, saved.size());
    for (std::size_t r = 0; r < saved.size(); ++r) {
      const Record fields = saved[r].ToRecord();
      // Listed in file order, so comparing with ToRecord also proves that Field returns each
      // member's own value for the row.
      const Record looked_up = {std::string(table->Field(r, &TenantRecord::UnitId)),
                                std::string(table->Field(r, &TenantRecord::StreetAddress)),
                                std::string(table->Field(r, &TenantRecord::CityStateZip)),
                                std::string(table->Field(r, &TenantRecord::RenterName)),
                                std::string(table->Field(r, &TenantRecord::HomePhone)),
                                std::string(table->Field(r, &TenantRecord::WorkPhone)),
                                std::string(table->Field(r, &TenantRecord::LeaseStart)),
                                std::string(table->Field(r, &TenantRecord::LeaseEnd)),
                                std::string(table->Field(r, &TenantRecord::RentDueDay)),
                                std::string(table->Field(r, &TenantRecord::SecurityDeposit)),
                                std::string(table->Field(r, &TenantRecord::PetDeposit)),
                                std::string(table->Field(r, &TenantRecord::OtherOccupants)),
                                std::string(table->Field(r, &TenantRecord::PetTypes)),
                                std::string(table->Field(r, &TenantRecord::CleaningFee)),
                                std::string(table->Field(r, &TenantRecord::RentAmount))};
      EXPECT_EQ(looked_up, fields) << r;
    }
  }
  const UnitTable read_units = ReadUnits(dir_);
  EXPECT_EQ(read_units.ToVector(), units);
  EXPECT_EQ(UnitTable(units).ToVector(), units);
  EXPECT_EQ(read_units.Field(2, &UnitRecord::UnitId), "B2");
  EXPECT_EQ(read_units.Field(0, &UnitRecord::UnitComments), units[0].UnitComments);
  EXPECT_EQ(read_units[2], units[2]);

  // Both a default table and one built from an empty vector are empty.
  EXPECT_TRUE(TenantTable().empty());
  EXPECT_TRUE(TenantTable(std::vector<TenantRecord>()).empty());
}

// A tenant fills every buffer. A unit then overwrites the address but leaves the tenant-only
// buffers as they were.
TEST_F(UnitRecordsTest, BuffersTakeTheTwelveFields) {
  TenantBuffers buffers;
  FillTenantBuffers(buffers, Tenant("A1", "Ann"));
  EXPECT_EQ(buffers.RenterName, "Ann");
  EXPECT_EQ(buffers.RentAmount, "600");
  EXPECT_EQ(buffers.OtherOccupants, "Jane");
  FillTenantBuffers(buffers, Unit("B2", "2 Oak Ave"));
  EXPECT_EQ(buffers.StreetAddress, "2 Oak Ave");
  EXPECT_EQ(buffers.RenterName, "Ann");  // a unit read leaves the tenant fields
}

// Every tenant named Ann moves out in file order. Each record is appended whole to OldRent.dat. In
// RentInfo.Dat it keeps its id, address, city and RentAmount, with the name set to Vacant and the
// ten fields in between emptied, while Bob's line is untouched. A name with no match moves 0
// records and leaves OldRent.dat alone.
TEST_F(UnitRecordsTest, MoveOutAppendsEveryMatchAndLeavesVacantRecords) {
  ASSERT_TRUE(SaveTenant(dir_, Tenant("A1", "Ann")));
  ASSERT_TRUE(SaveTenant(dir_, Tenant("B2", "Bob")));
  ASSERT_TRUE(SaveTenant(dir_, Tenant("C3", "Ann")));
  const std::string ann_a1 = EncodeRecord(Tenant("A1", "Ann").ToRecord());
  const std::string ann_c3 = EncodeRecord(Tenant("C3", "Ann").ToRecord());
  const std::string bob = EncodeRecord(Tenant("B2", "Bob").ToRecord());

  MoveOutResult result = MoveOutTenant(dir_, "Ann");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.moved, 2);
  EXPECT_EQ(tmp_.Read("OldRent.dat"), ann_a1 + ann_c3);
  const std::string vacant_a1 = "\"A1\",\"1 Main St\",\"Springfield, IL 62701\",\"Vacant\"" +
                                EmptyFields(10) + ",\"600\"\r\n";
  std::string vacant_c3 = vacant_a1;
  vacant_c3.replace(1, 2, "C3");
  EXPECT_EQ(tmp_.Read("RentInfo.Dat"), vacant_a1 + bob + vacant_c3);

  EXPECT_EQ(MoveOutTenant(dir_, "Nobody").moved, 0);
  EXPECT_EQ(tmp_.Read("OldRent.dat"), ann_a1 + ann_c3);
}

// Former tenants are keyed by name. Saving under "Ann" rewrites both Ann records with the edited
// address, RentDueDay and OtherOccupants, but each keeps its own UnitId, so "window unit" never
// reaches the file. Find returns the first match.
TEST_F(UnitRecordsTest, FormerTenantsAreKeyedByName) {
  TenantRecord ann = Tenant("A1", "Ann");
  TenantRecord bob = Tenant("B2", "Bob");
  ASSERT_TRUE(AppendFormerTenant(dir_, ann));
  ASSERT_TRUE(AppendFormerTenant(dir_, bob));
  ASSERT_TRUE(AppendFormerTenant(dir_, Tenant("C3", "Ann")));

  TenantRecord edited = Tenant("window unit", "Ann");
  edited.StreetAddress = "99 Forwarding Rd";
  edited.RentDueDay = "06/30/2001";
  edited.OtherOccupants = "Jim and Sue";
  ASSERT_TRUE(SaveFormerTenant(dir_, "Ann", edited));
  std::vector<TenantRecord> former = ReadFormerTenants(dir_);
  ASSERT_EQ(former.size(), 3u);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(former[i].StreetAddress, "99 Forwarding Rd");
    EXPECT_EQ(former[i].RentDueDay, "06/30/2001");
    EXPECT_EQ(former[i].OtherOccupants, "Jim and Sue");
  }
  EXPECT_EQ(former[0].UnitId, "A1");
  EXPECT_EQ(former[2].UnitId, "C3");
  EXPECT_EQ(former[1], bob);
  EXPECT_EQ(FindFormerTenant(dir_, "Ann")->UnitId, "A1");

  // Saving under a name nobody has appends the window's record as it is.
  ASSERT_TRUE(SaveFormerTenant(dir_, "Cy", Tenant("", "Cy")));
  EXPECT_EQ(ReadFormerTenants(dir_).back(), Tenant("", "Cy"));

  // Delete removes every record with that name, leaving Bob and Cy.
  ASSERT_TRUE(DeleteFormerTenant(dir_, "Ann"));
  former = ReadFormerTenants(dir_);
  ASSERT_EQ(former.size(), 2u);
  EXPECT_EQ(former[0], bob);
  EXPECT_FALSE(FindFormerTenant(dir_, "Ann").has_value());
}

// A directory in place of RentInfo.Dat cannot be read, so both calls fail instead of writing a
// fresh file, and no OldRent.dat is created.
TEST_F(UnitRecordsTest, AFileThatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_directory(tmp_ / "RentInfo.Dat");
  EXPECT_FALSE(SaveTenant(dir_, Tenant("A1", "Ann")).ok);
  EXPECT_FALSE(MoveOutTenant(dir_, "Ann").ok);
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "RentInfo.Dat"));
  EXPECT_FALSE(tmp_.Exists("OldRent.dat"));
}

// Each test starts with Ann in A1, Bob in B2 and an OldRent.dat cut off at 40 bytes. Snapshots of
// both files let Old() tell that nothing changed. The destructor clears both hooks, so a failed
// assertion cannot leave a fault active for later tests.
class MoveOutFaultTest : public UnitRecordsTest {
 protected:
  MoveOutFaultTest() {
    SaveTenant(dir_, Tenant("A1", "Ann"));
    SaveTenant(dir_, Tenant("B2", "Bob"));
    tmp_.Write("OldRent.dat", former_before_);
    tenants_before_ = tmp_.Read("RentInfo.Dat");
  }
  ~MoveOutFaultTest() override {
    SetIoFaultHookForTesting(nullptr);
    SetChangeStepHookForTesting(nullptr);
  }
  bool Old() const {
    return tmp_.Read("OldRent.dat") == former_before_ &&
           tmp_.Read("RentInfo.Dat") == tenants_before_;
  }
  // A record that lost its line end: the move-out keeps it on its own line.
  const std::string former_before_ = EncodeRecord(Tenant("Z9", "Zed").ToRecord()).substr(0, 40);
  std::string tenants_before_;
};

// Only the folder flush fails. The move-out reports ok with a warning, OldRent.dat gains a CRLF
// that ends the cut record and then Ann's record, and no Change.Jnl is left behind.
TEST_F(MoveOutFaultTest, AnUnflushedFolderIsAMoveOutSavedOnceWithAWarning) {
  const std::string expected_former =
      former_before_ + "\r\n" + EncodeRecord(Tenant("A1", "Ann").ToRecord());
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  const MoveOutResult result = MoveOutTenant(dir_, "Ann");
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.moved, 1);
  EXPECT_NE(result.warning.find("Input/output error"), std::string::npos) << result.warning;
  EXPECT_EQ(tmp_.Read("OldRent.dat"), expected_former);
  EXPECT_EQ(ReadTenants(dir_)[0].RenterName, "Vacant");
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
}

TEST_F(MoveOutFaultTest, AFailurePartWayChangesNothingSoARetryMovesOutOnce) {
  const std::string expected_former =
      former_before_ + "\r\n" + EncodeRecord(Tenant("A1", "Ann").ToRecord());
  // On each pass, write or rename fails with ENOSPC for just one of the three files, and both data
  // files must still read as before. The final retry therefore moves Ann out once.
  for (const char* file : {"OldRent.dat", "RentInfo.Dat", "Change.Jnl"}) {
    SCOPED_TRACE(file);
    SetIoFaultHookForTesting([file](IoCall call, const std::filesystem::path& path) {
      const bool ours = path.filename() == file;
      return ours && (call == IoCall::kRename || call == IoCall::kWrite) ? ENOSPC : 0;
    });
    const MoveOutResult result = MoveOutTenant(dir_, "Ann");
    SetIoFaultHookForTesting(nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(Old());
  }
  ASSERT_TRUE(MoveOutTenant(dir_, "Ann").ok);
  EXPECT_EQ(tmp_.Read("OldRent.dat"), expected_former);
  EXPECT_EQ(ReadTenants(dir_)[0].RenterName, "Vacant");
}

TEST_F(MoveOutFaultTest, ACrashAtEveryStepSettlesToBothFilesOldOrBothNew) {
  // The hook returns false at the named step, which stops the move-out there, and
  // SettleChangeJournal then settles the files. A stop at the journal leaves both files old; a
  // stop at any later step settles both to new.
  static std::string stop_at;
  const std::string expected_former =
      former_before_ + "\r\n" + EncodeRecord(Tenant("A1", "Ann").ToRecord());
  for (const char* step : {"journal", "OldRent.dat", "RentInfo.Dat", "remove"}) {
    SCOPED_TRACE(step);
    tmp_.Write("OldRent.dat", former_before_);
    tmp_.Write("RentInfo.Dat", tenants_before_);
    stop_at = step;
    SetChangeStepHookForTesting([](std::string_view name) { return name != stop_at; });
    EXPECT_FALSE(MoveOutTenant(dir_, "Ann").ok);
    SetChangeStepHookForTesting(nullptr);
    ASSERT_TRUE(SettleChangeJournal(dir_));
    if (std::string_view(step) == "journal") {
      EXPECT_TRUE(Old());
    } else {
      EXPECT_EQ(tmp_.Read("OldRent.dat"), expected_former);
      EXPECT_EQ(ReadTenants(dir_)[0].RenterName, "Vacant");
    }
  }
}

// The move-out reads each of its two files once: what it computes from is what the change puts
// back on a failure.
TEST_F(MoveOutFaultTest, EachFileIsReadOnce) {
  // Counts kOpen calls per file name through the fault hook, which injects no fault.
  static std::map<std::string, int> opens;
  opens.clear();
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    if (call == IoCall::kOpen) ++opens[path.filename().string()];
    return 0;
  });
  const MoveOutResult result = MoveOutTenant(dir_, "Ann");
  SetIoFaultHookForTesting(nullptr);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.moved, 1);
  EXPECT_EQ(opens["RentInfo.Dat"], 1);
  EXPECT_EQ(opens["OldRent.dat"], 1);
}

}  // namespace
}  // namespace tenvora
