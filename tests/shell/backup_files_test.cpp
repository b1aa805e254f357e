/*
 * Tests the backup and restore of a data folder. BackUpDataFiles copies the data files into a
 * backup folder, and RestoreDataFiles copies them back, moving the replaced files into a kept
 * folder; both report each file through a progress callback and return a BackupResult. Snapshots
 * (Take, DataOnly, Contents) compare folders before and after each command. The crash tests use
 * StepStopper to stop a command at each of its steps in turn, and FaultOn or the raw hook to fail
 * a chosen I/O call; they then check that settling leaves the folder wholly old or wholly new with
 * nothing left behind. The step, fault and free-space hooks are process-wide, so each test clears
 * them once its command has run.
 */
#include "shell/backup_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/data_dir.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/register_journal.h"
#include "shell/replace_journal.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

// Every file under `root`, by path relative to it, with its bytes; folders as "<dir>".
Snapshot Take(const fs::path& root) {
  Snapshot files;
  // Walks nested folders too, so a kept folder's files appear as "Before restore x/<name>". A
  // std::map keeps the names sorted, so two snapshots are equal only when the same names hold the
  // same bytes.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      // A folder is recorded rather than skipped, so a data file replaced by a folder of the same
      // name makes the snapshot differ.
      files[name] = "<dir>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    // Read in binary, so line breaks and high bytes compare exactly as stored.
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Only the data files of a snapshot's top folder.
Snapshot DataOnly(const Snapshot& all) {
  Snapshot data;
  for (const auto& [name, bytes] : all) {
    // Keeps top-level names that IsBackupDataFile accepts. The lock, the .Tmp file and anything
    // inside a kept folder drop out, so only the files a backup or restore moves are compared.
    if (name.find('/') == std::string::npos && IsBackupDataFile(name)) data[name] = bytes;
  }
  return data;
}

void Write(const fs::path& path, const std::string& bytes) {
  // Makes the parent folders first, so nested paths such as "Printouts/Rent Roll.pdf" can be
  // written. Any existing file is overwritten.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder with every kind of file: the nineteen (some in other capitals), the other
// named files, two units' logbooks whose ids differ only in case, a work history, and what
// must never be copied (lock, journal, temporary file, a subfolder).
void FillDataFolder(const fs::path& root, const std::string& mark) {
  // There are 29 names. Each file's content is the mark, its own name and fixed bytes, so every
  // file differs from the others, and a second fill with a new mark changes each one. "a1.Log" and
  // "A1.Log" exist side by side only on a case-sensitive file system.
  for (const char* name :
       {"Crewlist.dat", "Make.dat",       "Model.dat",    "Color.dat",    "State.dat",
        "Vehicles.dat", "PropOwn.dat",    "Checks.dat",   "UnitLink.Dat", "RentUnit.Dat",
        "Company.Dat",  "Rent.IDX",       "RentInfo.Dat", "ExpList.Dat",  "Rent.Dat",
        "IncList.Dat",  "Payee.Dat",      "Employ.Dat",   "OldRent.dat",  "PropUnit.dat",
        "UnitDetl.Dat", "CreditList.Dat", "FeeList.Dat",  "DepList.Dat",  "Checks.Lst",
        "Deposit.Lst",  "a1.Log",         "A1.Log",       "B 2.Wrk"}) {
    Write(root / name, mark + " " + name + "\r\n\x80\x01");
  }
  // The next three lines create the lock, a half-written temporary file and a subfolder, which a
  // backup must leave out.
  Write(root / "Tenvora.lock", "");
  Write(root / "Rent.Tmp", "half a rewrite");
  Write(root / "Printouts" / "Rent Roll.pdf", "%PDF");
}

class BackupFilesTest : public ::testing::Test {
 protected:
  // Every status text the command passed to the callback, in order; tests clear it between
  // commands.
  std::vector<std::string> statuses_;
  // The callback appends to statuses_, so a test can check both the order of the texts and the
  // last one reached before a failure.
  BackupProgress Progress() {
    return [this](const std::string& status) { statuses_.push_back(status); };
  }
  // Two separate temporary folders: one for the data, and one for the backup or kept copies.
  testing::TempDataDir data_;
  testing::TempDataDir target_;
};

TEST_F(BackupFilesTest, RoundTripKeepsEveryDataFileByteForByte) {
  FillDataFolder(data_.Path(), "first");
  const Snapshot before = Take(data_.Path());

  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // The 29 expected entries are the 19 table files under the table's spelling and the other 10
  // data files under their own names.
  const Snapshot backup = Take(target_.Path());
  // The nineteen under the table's names, the rest under their own; nothing else.
  EXPECT_EQ(backup.size(), 29u);
  // The source is "RentInfo.Dat", but the backup names it "Rentinfo.dat", so the table's spelling
  // wins when the backup creates a file.
  EXPECT_EQ(backup.at("Rentinfo.dat"), before.at("RentInfo.Dat"));
  EXPECT_EQ(backup.at("Rent.Idx"), before.at("Rent.IDX"));
  EXPECT_EQ(backup.at("a1.Log"), before.at("a1.Log"));
  EXPECT_EQ(backup.at("A1.Log"), before.at("A1.Log"));
  EXPECT_EQ(backup.at("B 2.Wrk"), before.at("B 2.Wrk"));
  // The lock, the temporary file and the subfolder must never reach the backup.
  for (const char* never : {"Tenvora.lock", "Rent.Tmp", "Printouts"}) {
    EXPECT_EQ(backup.count(never), 0u) << never;
  }

  // The data folder changes after the backup; the restore brings back every file as it was.
  FillDataFolder(data_.Path(), "second");
  // With a1.Log gone, the restore has to create a file the data folder lacks, not only replace
  // existing ones.
  fs::remove(data_.Path() / "a1.Log");
  const Snapshot changed = Take(data_.Path());
  statuses_.clear();
  // Resetting statuses_ first lets the check below see the restore's first status and not the
  // backup's.
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);

  Snapshot after = Take(data_.Path());
  // The data files match the backup byte for byte, while the lock and the Printouts subfolder are
  // left as they were.
  EXPECT_EQ(DataOnly(after), DataOnly(before));
  EXPECT_EQ(after.at("Tenvora.lock"), "");
  EXPECT_EQ(after.at("Printouts/Rent Roll.pdf"), "%PDF");
  // What the restore replaced is kept in the dated folder.
  Snapshot kept;
  // Only the data files present before the restore are expected in the kept folder; a1.Log had
  // been removed, so it has no kept copy.
  for (const auto& [name, bytes] : DataOnly(changed)) kept["Before restore x/" + name] = bytes;
  for (const auto& [name, bytes] : kept) EXPECT_EQ(after.at(name), bytes) << name;
  EXPECT_EQ(after.count("Before restore x/Tenvora.lock"), 0u);
  // The test expects the restore's text to read "Restoring up", with the table's spelling of the
  // first file.
  EXPECT_EQ(statuses_.front(), "Restoring up Crewlist.Dat");

  // Restoring from the kept folder brings back every file the restore replaced; a file the
  // data folder did not have before (a1.Log) is left, as a restore takes nothing away.
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), data_.Path() / "Before restore x", "Before restore y",
                               Progress())
                  .ok);
  // Restoring from the kept folder rewrites only what it holds. a1.Log, restored from the backup
  // earlier but absent from the kept folder, keeps the backup's content.
  Snapshot undone = DataOnly(changed);
  undone["a1.Log"] = before.at("a1.Log");
  EXPECT_EQ(DataOnly(Take(data_.Path())), undone);
}

// The order is checked on its own because the fixed table order and the name order differ.
TEST_F(BackupFilesTest, StatusTextsFollowTheFixedOrderThenTheOtherFilesByName) {
  FillDataFolder(data_.Path(), "x");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // The first 19 texts follow the table in the table's spelling. The other 10 follow in byte
  // order, not case-folded. For example, "DepList" sorts before "Deposit" because 'L' (0x4C) is
  // below 'o' (0x6F), and "a1.Log" comes last because lowercase letters sort after every capital.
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
  // The comparison covers the whole vector, so an extra or repeated status also fails the test.
  EXPECT_EQ(statuses_, expected);
}

TEST_F(BackupFilesTest, NamedFilesMatchInAnyCapitalsInBothDirections) {
  FillDataFolder(data_.Path(), "data");
  // An older backup written by another program under other capitals.
  Write(target_.Path() / "RENTINFO.DAT", "old");
  Write(target_.Path() / "propunit.DAT", "old");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  Snapshot backup = Take(target_.Path());
  // No second copy appears under the table's spelling; the existing "RENTINFO.DAT" now holds the
  // new bytes.
  EXPECT_EQ(backup.count("Rentinfo.dat"), 0u);
  EXPECT_EQ(backup.at("RENTINFO.DAT"), "data RentInfo.Dat\r\n\x80\x01");
  EXPECT_EQ(backup.at("propunit.DAT"), "data PropUnit.dat\r\n\x80\x01");

  // On restore, the backup's "RENTINFO.DAT" is matched to the data folder's "RentInfo.Dat", and
  // that existing name is the one written.
  Write(target_.Path() / "RENTINFO.DAT", "restored");
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  Snapshot after = Take(data_.Path());
  EXPECT_EQ(after.at("RentInfo.Dat"), "restored");
  // The restore creates no new file under the backup's capitals.
  EXPECT_EQ(after.count("RENTINFO.DAT"), 0u);
  EXPECT_EQ(after.count("propunit.DAT"), 0u);
}

// Rent.dat, the table's spelling of Rent.Dat, is removed from the backup so that the restore meets
// a missing file partway through.
TEST_F(BackupFilesTest, RestoreFromABackupMissingRentDatChangesNothing) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // Removing the file after the backup makes the backup folder incomplete, while the data folder
  // then gets fresh content to protect.
  fs::remove(target_.Path() / "Rent.dat");
  FillDataFolder(data_.Path(), "current");
  const Snapshot before = Take(data_.Path());

  BackupResult result =
      RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Restoring up Rent.dat");
  // The whole data folder is unchanged, including the absence of any kept folder, so the missing
  // file is found before anything is moved.
  EXPECT_EQ(Take(data_.Path()), before);
}

// A read failure partway through must leave the old backup exactly as it was.
TEST_F(BackupFilesTest, AFileThatCannotBeReadStopsTheBackupWithoutTouchingTheTarget) {
  FillDataFolder(data_.Path(), "new");
  FillDataFolder(target_.Path(), "old backup");
  fs::remove(data_.Path() / "Company.Dat");
  // A folder named like the data file exists but cannot be read as a file.
  fs::create_directory(data_.Path() / "Company.Dat");  // there, but not a readable file
  const Snapshot before = Take(target_.Path());

  BackupResult result = BackUpDataFiles(data_.Path(), target_.Path(), Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Backing up Company.Dat");
  EXPECT_EQ(statuses_.back(), "Backing up Company.Dat");
  // The target snapshot is unchanged, so nothing copied before the failure became visible in the
  // target.
  EXPECT_EQ(Take(target_.Path()), before);
}

// Here reading succeeds and the replacing fails instead.
TEST_F(BackupFilesTest, ABackupThatCannotReplaceAFileLeavesTheOldBackupWhole) {
  FillDataFolder(data_.Path(), "new");
  FillDataFolder(target_.Path(), "old backup");
  fs::remove(target_.Path() / "RentUnit.Dat");
  // The folder has a subfolder inside it, so it is not empty and cannot be replaced by a file.
  fs::create_directories(target_.Path() / "RentUnit.Dat" / "in the way");
  const Snapshot before = Take(target_.Path());

  BackupResult result = BackUpDataFiles(data_.Path(), target_.Path(), Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Backing up RentUnit.Dat");
  // Every file already replaced is put back: the old backup is still there, whole.
  EXPECT_EQ(Take(target_.Path()), before);
}

// The restore fails at its replacing stage, so the files it already replaced must be put back.
TEST_F(BackupFilesTest, ARestoreThatCannotReplaceAFilePutsBackWhatItReplaced) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  FillDataFolder(data_.Path(), "current");
  // A1.Log is in the backup but not the data folder. A restore adds it, so on failure it must be
  // removed again for the snapshot to match.
  fs::remove(data_.Path() / "A1.Log");  // new to the data folder: taken away again
  fs::remove(data_.Path() / "UnitDetl.Dat");
  // A non-empty folder standing in for UnitDetl.Dat blocks its replacement.
  fs::create_directories(data_.Path() / "UnitDetl.Dat" / "in the way");
  Snapshot before = Take(data_.Path());

  BackupResult result =
      RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_status, "Restoring up UnitDetl.Dat");
  Snapshot after = Take(data_.Path());
  // The kept copy stays for the user; everything else is as it was.
  for (auto it = after.begin(); it != after.end();) {
    // rfind with position 0 is a starts-with test. It drops the kept folder's own "<dir>" entry
    // and everything under it, so only the rest of the data folder is compared.
    it = it->first.rfind("Before restore x", 0) == 0 ? after.erase(it) : std::next(it);
  }
  EXPECT_EQ(after, before);
}

TEST_F(BackupFilesTest, TheDataFolderIsRecognisedHoweverItIsSpelled) {
  // The link sits inside the backup folder but points at the data folder, so the same folder is
  // reached under a second spelling.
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
  // A trailing "." or an empty last part (a trailing separator) still names the data folder. A
  // missing path is never the same folder.
  for (const auto& c : cases) EXPECT_EQ(SameFolder(c.spelling, data_.Path()), c.same) << c.spelling;

  FillDataFolder(data_.Path(), "x");
  const Snapshot before = Take(data_.Path());
  // Backing up into, or restoring from, the data folder itself through the link must be refused.
  EXPECT_FALSE(BackUpDataFiles(data_.Path(), target_.Path() / "link", Progress()).ok);
  EXPECT_FALSE(
      RestoreDataFiles(data_.Path(), target_.Path() / "link", "Before restore x", Progress()).ok);
  EXPECT_EQ(Take(data_.Path()), before);
  // No status was reported, so the refusal came before the first file step.
  EXPECT_TRUE(statuses_.empty());
}

TEST_F(BackupFilesTest, AnInterruptedRegisterChangeIsSettledBeforeTheRestore) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // A whole journal left by a crash: it must not be applied over the restored files later.
  Write(data_.Path() / std::string(kRegisterJournalName),
        EncodeRegisterJournal({{RegisterFile::kRentIdx, 0, "7"}}));
  // The journal is whole, as a crash after writing it would leave it; the restore must settle it
  // before moving files aside.
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  // The journal is gone and Rent.IDX holds the backup's bytes. The kept Rent.IDX reads "7", the
  // journal's bytes, so the journal was applied before the files were kept.
  EXPECT_FALSE(fs::exists(data_.Path() / std::string(kRegisterJournalName)));
  EXPECT_EQ(data_.Read("Rent.IDX"), "backup Rent.IDX\r\n\x80\x01");
  // The register as the journal left it is what was kept.
  EXPECT_EQ(data_.Read("Before restore x/Rent.IDX"), "7");
}

TEST(BackupNamesTest, DataFilesAndTheKeptFolderName) {
  for (const char* name : {"Rent.Dat", "rent.idx", "A1.Log", "x.WRK", "Checks.lst"}) {
    EXPECT_TRUE(IsBackupDataFile(name)) << name;
  }
  for (const char* name :
       {"Tenvora.lock", "Rent.Jnl", "Change.Jnl", "Restore.Jnl", "Backup.Jnl", "Rent.Tmp",
        "Prop.Tmp", ".dat", "Lease.txt", "Rent.Dat.Copy.Tmp", "Rent.Dat.Old.Tmp",
        "Tenvora copy 3.Tmp", "Tenvora old 3.Tmp", "Restore.Jnl.Tmp"}) {
    EXPECT_FALSE(IsBackupDataFile(name)) << name;
  }
  // Each field is zero-padded, and the time uses dots between its parts.
  EXPECT_EQ(BeforeRestoreFolderName(2001, 3, 5, 9, 7, 0), "Before restore 2001-03-05 09.07.00");
}

// ---- Crashes, faults and the journals ------------------------------------------------------

// Names up to the file system's limit: a unit id of 251 characters makes a 255-character
// logbook name, which no suffix fits beside.
std::string LongLogName(std::size_t id_length, char letter = 'L') {
  // The name length is id_length plus 4. For example, 251 gives 255, the common limit for a single
  // name on Linux file systems.
  return std::string(id_length, letter) + ".Log";
}

// A folder for the cases that stop a command at each of its steps, hundreds of commands in
// all: in memory where the machine offers it, as flushing to disk is not what they test.
class CaseDir {
 public:
  CaseDir() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    // Uses /dev/shm when it is a writable folder, and the system temporary folder otherwise. The
    // error_code overload keeps a missing /dev/shm from throwing.
    const fs::path base = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                              ? shm
                              : fs::temp_directory_path();
    std::random_device random;
    // Two random numbers joined make a name unlikely to clash with another case's folder.
    path_ = base / ("tenvora-case-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(path_);
  }
  // The error_code overload keeps the destructor from throwing if removal fails.
  ~CaseDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Copying is removed because two copies would each remove the same folder.
  CaseDir(const CaseDir&) = delete;
  CaseDir& operator=(const CaseDir&) = delete;
  const fs::path& Path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }
  // A missing file opens as a failed stream, and the read then yields an empty string.
  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  fs::path path_;
};

// A data folder for the crash cases: the nineteen files (some in other capitals), a named
// file, two logbooks (one at the name limit), and a big file that is read in several pieces.
void FillCrashCase(const fs::path& root, const std::string& mark) {
  for (const char* name :
       {"Crewlist.dat", "Make.dat",     "Model.dat",   "Color.dat",    "State.dat",
        "Vehicles.dat", "PropOwn.dat",  "Checks.dat",  "UnitLink.Dat", "Company.Dat",
        "Rent.IDX",     "RentInfo.Dat", "ExpList.Dat", "Rent.Dat",     "IncList.Dat",
        "Payee.Dat",    "Employ.Dat",   "OldRent.dat", "Checks.Lst",   "a1.Log"}) {
    Write(root / name, mark + " " + name + "\r\n\x80\x01");
  }
  // At over 200000 bytes, this file is read in several pieces, so a fault can hit a later piece.
  Write(root / "RentUnit.Dat", mark + std::string(200000, 'r'));
  // The logbook name is 255 characters long, so the command cannot stage it under a suffixed name
  // beside the original.
  Write(root / LongLogName(251), mark + " long log");
  Write(root / "Rent.Tmp", "half a rewrite");
}

// Stops the next command at step `stop_at` (from 0) as a crash there would, and notes the
// name of every step it was asked about.
class StepStopper {
 public:
  explicit StepStopper(int stop_at) {
    // The hook is called once per step with the step's name.
    SetBackupStepHookForTesting([this, stop_at](std::string_view step) {
      steps_.emplace_back(step);
      // Returns false only for the call whose index equals stop_at. For example, with stop_at 2,
      // the first two steps go on and the third is where the command stops.
      return static_cast<int>(steps_.size()) - 1 != stop_at;
    });
  }
  ~StepStopper() { Release(); }
  // The hook captures this, so it is cleared before the stopper dies. Tests call Release early so
  // that the settling afterwards runs without it.
  void Release() { SetBackupStepHookForTesting(nullptr); }
  const std::vector<std::string>& Steps() const { return steps_; }

 private:
  std::vector<std::string> steps_;
};

// Fails the `nth` call of `call` (from 1) whose path lies under `folder` with `error`.
class FaultOn {
 public:
  FaultOn(IoCall call, fs::path folder, int nth, int error = EIO) {
    SetIoFaultHookForTesting([=, this](IoCall made, const fs::path& path) {
      // Only calls of the chosen kind whose path string starts with the folder's string are
      // counted; any other call gets 0, meaning no fault.
      if (made != call || path.string().rfind(folder.string(), 0) != 0) return 0;
      // Returns the error on exactly the nth matching call and 0 on every other one, so one run
      // fails once.
      return ++count_ == nth ? error : 0;
    });
  }
  ~FaultOn() { SetIoFaultHookForTesting(nullptr); }
  // When Count() is below nth, the command made fewer matching calls than nth. The loops use that
  // to end once every position has been tried.
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// Anything a command leaves behind when it is over: a journal, a staged copy, an old file
// moved aside.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    // Matches the suffixes and prefixes of staged copies, old files moved aside and journals,
    // including a journal's own temporary file. Only the top level is scanned.
    if (name.ends_with(".Copy.Tmp") || name.ends_with(".Old.Tmp") ||
        name.starts_with("Tenvora copy ") || name.starts_with("Tenvora old ") ||
        name.ends_with(".Jnl") || name.ends_with(".Jnl.Tmp")) {
      left.push_back(name);
    }
  }
  return left;
}

// The data files' contents, whatever they are called (a restore into an empty folder names
// them as the program does).
std::multiset<std::string> Contents(const Snapshot& data) {
  std::multiset<std::string> contents;
  // Names are dropped and repeated bytes are kept. Two folders compare equal when they hold the
  // same contents, even if a file is spelled differently.
  for (const auto& [name, bytes] : data) contents.insert(bytes);
  return contents;
}

// A restore from `backup` into `data`, each holding a crash case.
struct RestoreCase {
  CaseDir data;
  CaseDir backup;
  RestoreCase() {
    CaseDir source;
    FillCrashCase(source.Path(), "backup");
    EXPECT_TRUE(BackUpDataFiles(source.Path(), backup.Path(), nullptr).ok);
    FillCrashCase(data.Path(), "current");
    // Extra.Log has no counterpart in the backup, so a restore never replaces it, and it must
    // survive every stop.
    Write(data / "Extra.Log", "only in the data folder");
  }
  BackupResult Run() {
    return RestoreDataFiles(data.Path(), backup.Path(), "Before restore x", nullptr);
  }
};

// A backup of `data` into `backup`, which holds an older backup.
struct BackupCase {
  CaseDir data;
  CaseDir backup;
  BackupCase() {
    CaseDir older;
    FillCrashCase(older.Path(), "older");
    // Gone.Log is in the older backup only. A backup never removes it, so the tests leave it out
    // when comparing.
    Write(older / "Gone.Log", "a unit deleted since");
    EXPECT_TRUE(BackUpDataFiles(older.Path(), backup.Path(), nullptr).ok);
    FillCrashCase(data.Path(), "newer");
  }
  // kBesideOld is the default mode. The room tests pass kInPlace when they need to overwrite
  // without room for a second copy.
  BackupResult Run(BackupMode mode = BackupMode::kBesideOld) {
    return BackUpDataFiles(data.Path(), backup.Path(), nullptr, mode);
  }
};

TEST(RestoreCrashTest, ARestoreStoppedAtEveryStepIsWhollyOldOrWhollyNewAfterTheStart) {
  Snapshot old_data;
  Snapshot new_data;
  {
    // One unhooked run gives the old and new states that every stopped run is compared against.
    RestoreCase whole;
    old_data = DataOnly(Take(whole.data.Path()));
    ASSERT_TRUE(whole.Run().ok);
    new_data = DataOnly(Take(whole.data.Path()));
  }
  ASSERT_NE(old_data, new_data);
  int olds = 0;
  int news = 0;
  int renames = 0;
  // The loop stops at each step in turn and has no bound of its own. It ends when a run finishes
  // with fewer than stop_at + 1 steps, which means no step was stopped.
  for (int stop_at = 0;; ++stop_at) {
    RestoreCase c;
    StepStopper stopper(stop_at);
    const BackupResult result = c.Run();
    stopper.Release();
    // The hook never returned false, so this run is whole and must have succeeded.
    if (static_cast<int>(stopper.Steps().size()) <= stop_at) {
      EXPECT_TRUE(result.ok) << result.error;
      break;
    }
    const std::string step = stopper.Steps()[static_cast<std::size_t>(stop_at)];
    if (step.starts_with("rename ") || step.starts_with("aside ")) ++renames;
    // The start-up's settling.
    const SaveResult settled = SettleRestore(DataDir(c.data.Path()));
    ASSERT_TRUE(settled.ok) << step << ": " << settled.error;
    const Snapshot after = DataOnly(Take(c.data.Path()));
    EXPECT_TRUE(after == old_data || after == new_data) << "stopped before " << step;
    (after == new_data ? news : olds) += 1;
    EXPECT_EQ(Leftovers(c.data.Path()), std::vector<std::string>()) << step;
    // Once new, the kept folder holds the old files.
    if (after == new_data) {
      for (const auto& [name, bytes] : old_data) {
        EXPECT_EQ(c.data.Read("Before restore x/" + name), bytes) << step << " " << name;
      }
    }
  }
  // Every file moved aside and every rename was a place to stop.
  EXPECT_GE(renames, 2 * (static_cast<int>(old_data.size()) - 1));
  // The rename count was checked just above: every data file except Extra.Log is replaced, and
  // each is expected to give at least an aside step and a rename step. For example, 22 data files
  // need at least 42.
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

TEST(RestoreCrashTest, AFailedRenameTakesBackEveryFileAlreadyReplaced) {
  Snapshot old_data;
  {
    RestoreCase whole;
    old_data = DataOnly(Take(whole.data.Path()));
  }
  for (int nth = 1;; ++nth) {
    RestoreCase c;
    FaultOn fault(IoCall::kRename, c.data.Path(), nth);
    const BackupResult result = c.Run();
    // With fewer renames than nth, every rename has already been failed once, and this run must
    // succeed.
    if (fault.Count() < nth) {
      EXPECT_TRUE(result.ok);
      break;
    }
    EXPECT_FALSE(result.ok) << nth;
    EXPECT_EQ(DataOnly(Take(c.data.Path())), old_data) << nth;
    EXPECT_EQ(Leftovers(c.data.Path()), std::vector<std::string>()) << nth;
  }
}

TEST(BackupCrashTest, ABackupStoppedAtEveryStepLeavesTheOlderOrTheNewerBackupWhole) {
  Snapshot older;
  Snapshot newer;
  {
    BackupCase whole;
    older = DataOnly(Take(whole.backup.Path()));
    ASSERT_TRUE(whole.Run().ok);
    newer = DataOnly(Take(whole.backup.Path()));
  }
  ASSERT_NE(older, newer);
  int olds = 0;
  int news = 0;
  for (int stop_at = 0;; ++stop_at) {
    BackupCase c;
    StepStopper stopper(stop_at);
    const BackupResult result = c.Run();
    stopper.Release();
    if (static_cast<int>(stopper.Steps().size()) <= stop_at) {
      EXPECT_TRUE(result.ok) << result.error;
      break;
    }
    const std::string step = stopper.Steps()[static_cast<std::size_t>(stop_at)];
    // The next restore from the folder settles it first, and gives one backup whole.
    CaseDir restored;
    // A restore into an empty folder from the stopped backup must first settle it, then succeed
    // with one whole backup.
    const BackupResult restore =
        RestoreDataFiles(restored.Path(), c.backup.Path(), "Before restore x", nullptr);
    ASSERT_TRUE(restore.ok) << step << ": " << restore.error;
    // Contents are compared rather than names, because a restore into an empty folder names files
    // the program's way.
    const auto contents = Contents(DataOnly(Take(restored.Path())));
    EXPECT_TRUE(contents == Contents(older) || contents == Contents(newer)) << step;
    const Snapshot after = DataOnly(Take(c.backup.Path()));
    EXPECT_TRUE(after == older || after == newer) << "stopped before " << step;
    (after == newer ? news : olds) += 1;
    EXPECT_EQ(Leftovers(c.backup.Path()), std::vector<std::string>()) << step;
  }
  EXPECT_GT(olds, 0);
  EXPECT_GT(news, 0);
}

TEST(BackupCrashTest, ABackupStoppedAtEveryStepIsSettledByTheNextBackup) {
  for (int stop_at = 0;; ++stop_at) {
    BackupCase c;
    StepStopper stopper(stop_at);
    c.Run();
    stopper.Release();
    if (static_cast<int>(stopper.Steps().size()) <= stop_at) break;
    FillCrashCase(c.data.Path(), "newest");
    ASSERT_TRUE(c.Run().ok) << stop_at;
    const Snapshot after = DataOnly(Take(c.backup.Path()));
    for (const auto& [name, bytes] : after) {
      // Gone.Log is absent from the newest data, so the backup leaves its older copy in place.
      if (name == "Gone.Log") continue;  // a backup leaves what the data folder no longer has
      // Each file starts with the six-byte mark "newest", so the next backup fully replaced
      // whatever the stopped one left.
      EXPECT_EQ(bytes.substr(0, 6), "newest") << stop_at << " " << name;
    }
    EXPECT_EQ(Leftovers(c.backup.Path()), std::vector<std::string>()) << stop_at;
  }
}

TEST(BackupCrashTest, AFailedRenameLeavesTheOlderBackupWhole) {
  Snapshot older;
  {
    BackupCase whole;
    older = DataOnly(Take(whole.backup.Path()));
  }
  for (int nth = 1;; ++nth) {
    BackupCase c;
    FaultOn fault(IoCall::kRename, c.backup.Path(), nth);
    const BackupResult result = c.Run();
    if (fault.Count() < nth) {
      EXPECT_TRUE(result.ok);
      break;
    }
    EXPECT_FALSE(result.ok) << nth;
    EXPECT_EQ(DataOnly(Take(c.backup.Path())), older) << nth;
    EXPECT_EQ(Leftovers(c.backup.Path()), std::vector<std::string>()) << nth;
  }
}

TEST(BackupFaultTest, AFolderThatCannotBeListedStopsTheCommandWithNothingChanged) {
  for (const bool restoring : {false, true}) {
    for (const bool list_data : {false, true}) {
      RestoreCase c;
      const Snapshot data_before = Take(c.data.Path());
      const Snapshot backup_before = Take(c.backup.Path());
      const fs::path unlisted = list_data ? c.data.Path() : c.backup.Path();
      // Only a listing of exactly that folder fails. Each of the four combinations fails a
      // different command or folder.
      SetIoFaultHookForTesting([&](IoCall call, const fs::path& path) {
        return call == IoCall::kListFolder && path == unlisted ? EIO : 0;
      });
      const BackupResult result =
          restoring ? c.Run() : BackUpDataFiles(c.data.Path(), c.backup.Path(), nullptr);
      SetIoFaultHookForTesting(nullptr);
      const std::string what = std::string(restoring ? "restore" : "backup") +
                               (list_data ? ", data folder" : ", backup folder");
      EXPECT_FALSE(result.ok) << what;
      // The error is expected to start with "Cannot list" and the folder's path; anything after
      // that is not checked.
      EXPECT_EQ(result.error.rfind("Cannot list " + unlisted.string(), 0), 0u)
          << what << ": " << result.error;
      EXPECT_EQ(Take(c.data.Path()), data_before) << what;
      EXPECT_EQ(Take(c.backup.Path()), backup_before) << what;
    }
  }
}

TEST(BackupFaultTest, AReadErrorIsAFailedCommandThatSaysWhichFile) {
  const struct {
    const char* what;
    bool restoring;
    bool in_data_folder;
    const char* file;
    int nth_read;  // RentUnit.Dat is read in several pieces
    const char* status;
  } cases[] = {
      {"backup, first piece", false, true, "Company.Dat", 1, "Backing up Company.Dat"},
      {"backup, a later piece", false, true, "RentUnit.Dat", 3, "Backing up RentUnit.Dat"},
      {"restore, the backup's file", true, false, "Rent.dat", 1, "Restoring up Rent.dat"},
      {"restore, a later piece", true, false, "RentUnit.Dat", 2, "Restoring up RentUnit.Dat"},
      {"restore, keeping a file", true, true, "Extra.Log", 1, ""},
  };
  for (const auto& c : cases) {
    RestoreCase folders;
    const Snapshot data_before = Take(folders.data.Path());
    const Snapshot backup_before = Take(folders.backup.Path());
    // The last case fails a read in the data folder during a restore, and it expects an empty
    // failed_status.
    const fs::path failing = (c.in_data_folder ? folders.data : folders.backup) / c.file;
    int reads = 0;
    SetIoFaultHookForTesting([&](IoCall call, const fs::path& path) {
      // Only reads of this exact path are counted. For example, nth_read 3 lets RentUnit.Dat's
      // first two pieces through and fails the third.
      return call == IoCall::kRead && path == failing && ++reads == c.nth_read ? EIO : 0;
    });
    const BackupResult result =
        c.restoring ? folders.Run()
                    : BackUpDataFiles(folders.data.Path(), folders.backup.Path(), nullptr);
    SetIoFaultHookForTesting(nullptr);
    // In every case, both folders must be unchanged after the failure.
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.failed_status, c.status) << c.what;
    EXPECT_EQ(result.error, "Cannot read " + failing.string() + ": " + std::strerror(EIO))
        << c.what;
    EXPECT_EQ(Take(folders.data.Path()), data_before) << c.what;
    EXPECT_EQ(Take(folders.backup.Path()), backup_before) << c.what;
  }
}

TEST_F(BackupFilesTest, NamesUpToTheLimitAreBackedUpAndRestored) {
  // The longest unit ids: the staged names would pass the limit with any suffix.
  const std::vector<std::string> names = {LongLogName(242, 'a'), LongLogName(246, 'b'),
                                          LongLogName(251, 'c'), std::string(251, 'd') + ".Wrk"};
  // The names run 246, 250, 255 and 255 characters long. A 9-character ".Copy.Tmp" fits beside the
  // 246-character one (255), but not the 250-character one (259), so both ways of staging are
  // exercised.
  FillDataFolder(data_.Path(), "first");
  for (const std::string& name : names) Write(data_ / name, "first " + name.substr(0, 1));
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  // Over an older backup too, whose files are moved aside under short names.
  FillDataFolder(data_.Path(), "second");
  for (const std::string& name : names) Write(data_ / name, "second " + name.substr(0, 1));
  const Snapshot second = DataOnly(Take(data_.Path()));
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  for (const std::string& name : names) {
    EXPECT_EQ(target_.Read(name), "second " + name.substr(0, 1));
  }
  // The second backup replaced long names that already existed, and nothing staged or moved aside
  // may remain.
  EXPECT_EQ(Leftovers(target_.Path()), std::vector<std::string>());

  FillDataFolder(data_.Path(), "third");
  for (const std::string& name : names) Write(data_ / name, "third");
  const BackupResult restored =
      RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress());
  ASSERT_TRUE(restored.ok) << restored.error;
  EXPECT_EQ(DataOnly(Take(data_.Path())), second);
  for (const std::string& name : names) {
    EXPECT_EQ(data_.Read("Before restore x/" + name), "third");
  }
  EXPECT_EQ(Leftovers(data_.Path()), std::vector<std::string>());
}

TEST(BackupRoomTest, WithoutRoomBesideTheOldBackupNothingChangesUntilInPlaceIsChosen) {
  BackupCase c;
  const Snapshot older = Take(c.backup.Path());
  std::uint64_t data_bytes = 0;
  std::uint64_t old_bytes = 0;
  for (const auto& [name, bytes] : DataOnly(Take(c.data.Path()))) data_bytes += bytes.size();
  for (const auto& [name, bytes] : DataOnly(older)) {
    if (name != "Gone.Log") old_bytes += bytes.size();
  }
  // The probe reports 150000 bytes free for any folder, which is too little to stage the new files
  // beside the old backup.
  SetFreeSpaceProbeForTesting([](const fs::path&) { return std::uint64_t{150000}; });
  BackupResult result = c.Run();
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.no_room);
  EXPECT_EQ(result.needed_bytes, data_bytes);
  EXPECT_EQ(result.free_bytes, 150000u);
  EXPECT_EQ(result.old_backup_bytes, old_bytes);
  // The test expects 150000 bytes to show as 146 KB: 150000 / 1024 is 146.48, and the figure is
  // truncated.
  EXPECT_EQ(BackupRoomText(result), "needs " + SizeText(data_bytes) + ", 146 KB free");
  EXPECT_EQ(Take(c.backup.Path()), older);

  result = c.Run(BackupMode::kInPlace);
  SetFreeSpaceProbeForTesting(nullptr);
  ASSERT_TRUE(result.ok) << result.error;
  Snapshot newer = DataOnly(Take(c.backup.Path()));
  newer.erase("Gone.Log");
  EXPECT_EQ(Contents(newer), Contents(DataOnly(Take(c.data.Path()))));
  EXPECT_EQ(Leftovers(c.backup.Path()), std::vector<std::string>());
}

TEST(BackupRoomTest, ABackupInPlaceCutShortIsNeverRestoredUntilABackupCompletes) {
  // Steps 1 to 5 fall after the in-place journal is written, while files are being overwritten.
  for (int stop_at = 1; stop_at < 6; ++stop_at) {
    BackupCase c;
    {
      StepStopper stopper(stop_at);  // after the journal, while files are overwritten
      EXPECT_FALSE(c.Run(BackupMode::kInPlace).ok);
    }
    // A folder cut short in place fails to settle, so no half-overwritten backup passes as whole.
    EXPECT_FALSE(SettleBackupFolder(c.backup.Path()).ok);
    CaseDir restored;
    FillDataFolder(restored.Path(), "mine");
    const Snapshot mine = Take(restored.Path());
    const BackupResult refused =
        RestoreDataFiles(restored.Path(), c.backup.Path(), "Before restore x", nullptr);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("was cut short"), std::string::npos) << refused.error;
    EXPECT_EQ(Take(restored.Path()), mine);

    // A staged backup stopped while copying leaves the folder as unfinished as it was.
    {
      // Stopping at step 3 of a staged backup fails the run, and the folder still fails to settle
      // afterwards.
      StepStopper stopper(3);
      EXPECT_FALSE(c.Run().ok);
    }
    EXPECT_FALSE(SettleBackupFolder(c.backup.Path()).ok);
    // A whole one mends it.
    ASSERT_TRUE(c.Run().ok);
    EXPECT_TRUE(SettleBackupFolder(c.backup.Path()).ok);
    ASSERT_TRUE(RestoreDataFiles(restored.Path(), c.backup.Path(), "Before restore x", nullptr).ok);
    EXPECT_EQ(restored.Read("Company.Dat"), c.data.Read("Company.Dat"));
  }
}

TEST(BackupRoomTest, SizesAreStatedAsTheWindowShowsThem) {
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 KB"},         {1, "1 KB"},         {1500, "1 KB"},         {655360, "640 KB"},
      {3355443, "3.2 MB"}, {1153434, "1.1 MB"}, {1610612736, "1.5 GB"},
  };
  // Per these cases, a nonzero size below 1 KB shows as "1 KB", and KB values are truncated (1500
  // gives "1 KB"). MB and GB values are rounded to one decimal: 3355443 / 1048576 is 3.19999,
  // shown as "3.2 MB".
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

TEST_F(BackupFilesTest, EachRestoreKeepsTheReplacedFilesInAFolderOfItsOwn) {
  FillDataFolder(data_.Path(), "backup");
  ASSERT_TRUE(BackUpDataFiles(data_.Path(), target_.Path(), Progress()).ok);
  FillDataFolder(data_.Path(), "first");
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  FillDataFolder(data_.Path(), "second");
  ASSERT_TRUE(RestoreDataFiles(data_.Path(), target_.Path(), "Before restore x", Progress()).ok);
  EXPECT_EQ(data_.Read("Before restore x/Company.Dat"), "first Company.Dat\r\n\x80\x01");
  // The second restore finds "Before restore x" already there and keeps its files under "Before
  // restore x (2)", leaving the first kept folder untouched.
  EXPECT_EQ(data_.Read("Before restore x (2)/Company.Dat"), "second Company.Dat\r\n\x80\x01");
}

TEST(ReplaceJournalTest, AnyNameSurvivesAndADamagedJournalIsRefused) {
  ReplaceJournal journal;
  journal.state = JournalState::kReplacing;
  journal.keep_asides = true;
  journal.made_folder = "Before restore 2001-03-05 09.07.00";
  // These names cover "..", a line break with colons, a 255-character target and an empty aside,
  // so the encoding must carry any name intact.
  journal.entries = {
      {"a..b.Log.Copy.Tmp", "a..b.Log", "Before restore 2001-03-05 09.07.00/a..b.Log"},
      {"Tenvora copy 3.Tmp", "line\nbreak:12:.Log", ""},
      {"x.Copy.Tmp", std::string(255, 'n'), "x.Old.Tmp"}};
  const std::string bytes = EncodeReplaceJournal(journal);
  const std::optional<ReplaceJournal> decoded = DecodeReplaceJournal(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->state, JournalState::kReplacing);
  EXPECT_TRUE(decoded->keep_asides);
  // unfinished_before was left at its default, and it must decode as false.
  EXPECT_FALSE(decoded->unfinished_before);
  EXPECT_EQ(decoded->made_folder, journal.made_folder);
  ASSERT_EQ(decoded->entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(decoded->entries[i].staged, journal.entries[i].staged);
    EXPECT_EQ(decoded->entries[i].target, journal.entries[i].target);
    EXPECT_EQ(decoded->entries[i].aside, journal.entries[i].aside);
  }

  // Cut anywhere, one byte changed, or a name leading out of the folder: no journal.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // Every shorter prefix of the encoding is refused, including the empty one, so a journal cut
    // off by a crash is never read.
    EXPECT_FALSE(DecodeReplaceJournal(bytes.substr(0, length))) << length;
  }
  std::string changed = bytes;
  // A single byte changed inside a name is enough to refuse the whole journal.
  changed[changed.find("a..b")] = 'A';
  EXPECT_FALSE(DecodeReplaceJournal(changed));
  for (const char* escape : {"../Rent.Dat", "/etc/passwd", "a/../../b", "a//b", "."}) {
    ReplaceJournal bad = journal;
    // Parent steps, absolute paths, doubled separators and a bare "." are all refused as targets,
    // even though they encode.
    bad.entries[1].target = escape;
    EXPECT_FALSE(DecodeReplaceJournal(EncodeReplaceJournal(bad))) << escape;
  }
}

TEST_F(BackupFilesTest, ADamagedRestoreJournalIsNeverGuessedAt) {
  FillDataFolder(data_.Path(), "data");
  Write(data_ / "Restore.Jnl", "not a journal");
  const SaveResult settled = SettleRestore(DataDir(data_.Path()));
  EXPECT_FALSE(settled.ok);
  // Settling refuses a damaged journal, names it in the error and leaves it in place rather than
  // deleting it.
  EXPECT_EQ(settled.error, (data_ / "Restore.Jnl").string() + " is damaged");
  EXPECT_TRUE(data_.Exists("Restore.Jnl"));
}

}  // namespace
}  // namespace tenvora
