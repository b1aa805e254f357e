#include "shell/backup_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/data_dir.h"
#include "data/file_store.h"
#include "data/register_journal.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// Every file under `root`, by path relative to it, with its bytes; folders as "<dir>".
Snapshot Take(const fs::path& root) {
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      files[name] = "<dir>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Only the data files of a snapshot's top folder.
Snapshot DataOnly(const Snapshot& all) {
  Snapshot data;
  for (const auto& [name, bytes] : all) {
    if (name.find('/') == std::string::npos && IsBackupDataFile(name)) data[name] = bytes;
  }
  return data;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder with every kind of file: the nineteen (some in other capitals), the other
// named files, two units' logbooks whose ids differ only in case, a work history, and what
// must never be copied (lock, journal, temporary file, a subfolder).
void FillDataFolder(const fs::path& root, const std::string& mark) {
  for (const char* name :
       {"Crewlist.dat", "Make.dat",       "Model.dat",    "Color.dat",    "State.dat",
        "Vehicles.dat", "PropOwn.dat",    "Checks.dat",   "UnitLink.Dat", "RentUnit.Dat",
        "Company.Dat",  "Rent.IDX",       "RentInfo.Dat", "ExpList.Dat",  "Rent.Dat",
        "IncList.Dat",  "Payee.Dat",      "Employ.Dat",   "OldRent.dat",  "PropUnit.dat",
        "UnitDetl.Dat", "CreditList.Dat", "FeeList.Dat",  "DepList.Dat",  "Checks.Lst",
        "Deposit.Lst",  "a1.Log",         "A1.Log",       "B 2.Wrk"}) {
    Write(root / name, mark + " " + name + "\r\n\x80\x01");
  }
  Write(root / "Tenvora.lock", "");
  Write(root / "Rent.Tmp", "half a rewrite");
  Write(root / "Printouts" / "Rent Roll.pdf", "%PDF");
}

class BackupFilesTest : public ::testing::Test {
 protected:
  std::vector<std::string> statuses_;
  BackupProgress Progress() {
    return [this](const std::string& status) { statuses_.push_back(status); };
  }
  testing::TempDataDir data_;
  testing::TempDataDir target_;
};

TEST_F(BackupFilesTest, RoundTripKeepsEveryDataFileByteForByte) {
  FillDataFolder(data_.Path(), "first");
  const Snapshot before = Take(data_.Path());

  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  const Snapshot backup = Take(target_.Path());
  // The nineteen under the table's names, the rest under their own; nothing else.
  EXPECT_EQ(backup.size(), 29u);
  EXPECT_EQ(backup.at("Rentinfo.dat"), before.at("RentInfo.Dat"));
  EXPECT_EQ(backup.at("Rent.Idx"), before.at("Rent.IDX"));
  EXPECT_EQ(backup.at("a1.Log"), before.at("a1.Log"));
  EXPECT_EQ(backup.at("A1.Log"), before.at("A1.Log"));
  EXPECT_EQ(backup.at("B 2.Wrk"), before.at("B 2.Wrk"));
  for (const char* never : {"Tenvora.lock", "Rent.Tmp", "Printouts"}) {
    EXPECT_EQ(backup.count(never), 0u) << never;
  }

  // The data folder changes after the backup; the restore brings back every file as it was.
  FillDataFolder(data_.Path(), "second");
  fs::remove(data_.Path() / "a1.Log");
  const Snapshot changed = Take(data_.Path());
  statuses_.clear();
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);

  Snapshot after = Take(data_.Path());
  EXPECT_EQ(DataOnly(after), DataOnly(before));
  EXPECT_EQ(after.at("Tenvora.lock"), "");
  EXPECT_EQ(after.at("Printouts/Rent Roll.pdf"), "%PDF");
  // What the restore replaced is kept in the dated folder.
  Snapshot kept;
  for (const auto& [name, bytes] : DataOnly(changed)) kept["Before restore x/" + name] = bytes;
  for (const auto& [name, bytes] : kept) EXPECT_EQ(after.at(name), bytes) << name;
  EXPECT_EQ(after.count("Before restore x/Tenvora.lock"), 0u);
  EXPECT_EQ(statuses_.front(), "Restoring up Crewlist.Dat");

  // Restoring from the kept folder brings back every file the restore replaced; a file the
  // data folder did not have before (a1.Log) is left, as a restore takes nothing away.
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), data_.Path() / "Before restore x", "Before restore y",
                               Progress())
                  .ok);
  Snapshot undone = DataOnly(changed);
  undone["a1.Log"] = before.at("a1.Log");
  EXPECT_EQ(DataOnly(Take(data_.Path())), undone);
}

TEST_F(BackupFilesTest, StatusTextsFollowTheFixedOrderThenTheOtherFilesByName) {
  FillDataFolder(data_.Path(), "x");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  const std::vector<std::string> expected = {
      "Backing up Crewlist.Dat", "Backing up Make.Dat",       "Backing up Model.Dat",
      "Backing up Color.Dat",    "Backing up State.Dat",      "Backing up Vehicles.Dat",
      "Backing up PropOwn.Dat",  "Backing up Checks.Dat",     "Backing up UnitLink.Dat",
      "Backing up RentUnit.Dat", "Backing up Company.Dat",    "Backing up Rent.Idx",
      "Backing up Rentinfo.dat", "Backing up Explist.dat",    "Backing up Rent.dat",
      "Backing up Inclist.dat",  "Backing up Payee.dat",      "Backing up Employ.dat",
      "Backing up Oldrent.dat",  "Backing up A1.Log",         "Backing up B 2.Wrk",
      "Backing up Checks.Lst",   "Backing up CreditList.Dat", "Backing up DepList.Dat",
      "Backing up Deposit.Lst",  "Backing up FeeList.Dat",    "Backing up PropUnit.dat",
      "Backing up UnitDetl.Dat", "Backing up a1.Log"};
  EXPECT_EQ(statuses_, expected);
}

TEST_F(BackupFilesTest, NamedFilesMatchInAnyCapitalsInBothDirections) {
  FillDataFolder(data_.Path(), "data");
  // An older backup written by another program under other capitals.
  Write(target_.Path() / "RENTINFO.DAT", "old");
  Write(target_.Path() / "propunit.DAT", "old");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  Snapshot backup = Take(target_.Path());
  EXPECT_EQ(backup.count("Rentinfo.dat"), 0u);
  EXPECT_EQ(backup.at("RENTINFO.DAT"), "data RentInfo.Dat\r\n\x80\x01");
  EXPECT_EQ(backup.at("propunit.DAT"), "data PropUnit.dat\r\n\x80\x01");

  Write(target_.Path() / "RENTINFO.DAT", "restored");
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  Snapshot after = Take(data_.Path());
  EXPECT_EQ(after.at("RentInfo.Dat"), "restored");
  EXPECT_EQ(after.count("RENTINFO.DAT"), 0u);
  EXPECT_EQ(after.count("propunit.DAT"), 0u);
}

TEST_F(BackupFilesTest, RestoreFromABackupMissingRentDatChangesNothing) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  fs::remove(target_.Path() / "Rent.dat");
  FillDataFolder(data_.Path(), "current");
  const Snapshot before = Take(data_.Path());

  BackupResult result =
      RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Restoring up Rent.dat");
  EXPECT_EQ(Take(data_.Path()), before);
}

TEST_F(BackupFilesTest, AFileThatCannotBeReadStopsTheBackupWithoutTouchingTheTarget) {
  FillDataFolder(data_.Path(), "new");
  FillDataFolder(target_.Path(), "old backup");
  fs::remove(data_.Path() / "Company.Dat");
  fs::create_directory(data_.Path() / "Company.Dat");  // there, but not a readable file
  const Snapshot before = Take(target_.Path());

  BackupResult result = BackUpDataFiles(data_.Path(), target_.Path(), Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Backing up Company.Dat");
  EXPECT_EQ(statuses_.back(), "Backing up Company.Dat");
  EXPECT_EQ(Take(target_.Path()), before);
}

TEST_F(BackupFilesTest, ABackupCutShortWhileRenamingIsNotOfferedForRestore) {
  FillDataFolder(data_.Path(), "new");
  FillDataFolder(target_.Path(), "old backup");
  fs::remove(target_.Path() / "RentUnit.Dat");
  fs::create_directories(target_.Path() / "RentUnit.Dat" / "in the way");

  BackupResult result = BackUpDataFiles(data_.Path(), target_.Path(), Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Backing up RentUnit.Dat");
  EXPECT_FALSE(FileExists(DataDir(target_.Path()), "Rent.idx"));
  for (const auto& [name, bytes] : Take(target_.Path())) {
    EXPECT_EQ(name.find(".Copy.Tmp"), std::string::npos) << name;
  }
}

TEST_F(BackupFilesTest, ARestoreThatCannotReplaceAFilePutsBackWhatItReplaced) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  FillDataFolder(data_.Path(), "current");
  fs::remove(data_.Path() / "A1.Log");  // new to the data folder: taken away again
  fs::remove(data_.Path() / "UnitDetl.Dat");
  fs::create_directories(data_.Path() / "UnitDetl.Dat" / "in the way");
  Snapshot before = Take(data_.Path());

  BackupResult result =
      RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Restoring up UnitDetl.Dat");
  Snapshot after = Take(data_.Path());
  // The kept copy stays for the user; everything else is as it was.
  for (auto it = after.begin(); it != after.end();) {
    it = it->first.rfind("Before restore x", 0) == 0 ? after.erase(it) : std::next(it);
  }
  EXPECT_EQ(after, before);
}

TEST_F(BackupFilesTest, TheDataFolderIsRecognisedHoweverItIsSpelled) {
  fs::create_symlink(data_.Path(), target_.Path() / "link");
  const struct {
    fs::path spelling;
    bool same;
  } cases[] = {
      {data_.Path(), true},
      {data_.Path() / ".", true},
      {data_.Path() / "", true},
      {target_.Path() / "link", true},
      {target_.Path() / "link" / ".", true},
      {target_.Path(), false},
      {data_.Path() / "missing", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFolder(c.spelling, data_.Path()), c.same) << c.spelling;

  FillDataFolder(data_.Path(), "x");
  const Snapshot before = Take(data_.Path());
  EXPECT_FALSE(BackUpDataFiles(data_.Path(), target_.Path() / "link", Progress()).ok);
  EXPECT_FALSE(
      RestoreDataFiles(data_.Path(), target_.Path() / "link", "Before restore x", Progress()).ok);
  EXPECT_EQ(Take(data_.Path()), before);
  EXPECT_TRUE(statuses_.empty());
}

TEST_F(BackupFilesTest, AnInterruptedRegisterChangeIsSettledBeforeTheRestore) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // A whole journal left by a crash: it must not be applied over the restored files later.
  Write(data_.Path() / std::string(kRegisterJournalName),
        EncodeRegisterJournal({{RegisterFile::kRentIdx, 0, "7"}}));
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  EXPECT_FALSE(fs::exists(data_.Path() / std::string(kRegisterJournalName)));
  EXPECT_EQ(data_.Read("Rent.IDX"), "backup Rent.IDX\r\n\x80\x01");
  // The register as the journal left it is what was kept.
  EXPECT_EQ(data_.Read("Before restore x/Rent.IDX"), "7");
}

TEST(BackupNamesTest, DataFilesAndTheKeptFolderName) {
  for (const char* name : {"Rent.Dat", "rent.idx", "A1.Log", "x.WRK", "Checks.lst"}) {
    EXPECT_TRUE(IsBackupDataFile(name)) << name;
  }
  for (const char* name : {"Tenvora.lock", "Rent.Jnl", "Rent.Tmp", "Prop.Tmp", ".dat", "Lease.txt",
                           "Rent.Dat.Copy.Tmp", "Rent.Dat.Copy.Tmp~"}) {
    EXPECT_FALSE(IsBackupDataFile(name)) << name;
  }
  EXPECT_EQ(BeforeRestoreFolderName(2001, 3, 5, 9, 7, 0), "Before restore 2001-03-05 09.07.00");
}

}  // namespace
}  // namespace tenvora
