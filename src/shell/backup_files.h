#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// Back up and restore of the data folder, without any window: the back up window shows the
// status texts these functions hand to `progress` and the message their result calls for.
//
// What is copied: first the nineteen files of the classic backup, in their fixed order, then
// every other data file of the folder itself (a name ending .Dat, .Lst, .Log, .Wrk or .Idx, in
// any capitals), sorted by name. Subfolders, temporary files, the lock file and the register
// journal never go. The fixed files and the other files with fixed names (PropUnit.dat,
// Checks.Lst, ...) are matched without regard to case on both sides, so a backup's
// "Rentinfo.dat" replaces "RentInfo.Dat"; a unit's logbook or work history keeps its exact
// name, so "a1.Log" and "A1.Log" of two units both survive.
//
// Both directions first copy every file beside its target under a temporary name and only
// rename them into place once all copies succeeded and were flushed; a failure before that
// leaves the destination as it was.

// One of the nineteen fixed files: its name in the table and the name its status text shows.
struct BackupFixedFile {
  std::string_view name;
  std::string_view label;
};
const std::vector<BackupFixedFile>& BackupFixedFiles();

// A data file by its name: .Dat, .Lst, .Log, .Wrk or .Idx, any capitals. Never a temporary
// file, the lock or the journal.
bool IsBackupDataFile(std::string_view name);

// The data files of a folder itself (regular files only), sorted by name.
std::vector<std::string> DataFilesIn(const std::filesystem::path& folder);

// The two folders are the same place on disk (through links and other spellings). False
// when either cannot be looked at.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

// One file to copy: where from, where to and the status text shown while it is copied.
struct BackupStep {
  std::filesystem::path from;
  std::filesystem::path to;
  std::string status;
};

// The copies a back up (`restoring` false: data folder to chosen folder) or a restore
// (`restoring` true: chosen folder to data folder) makes, in order.
std::vector<BackupStep> PlanCopies(const std::filesystem::path& data_folder,
                                   const std::filesystem::path& chosen_folder, bool restoring);

struct BackupResult {
  bool ok = true;
  // The status text of the file that failed (empty when the failure concerns no one file).
  std::string failed_status;
  std::string error;
};

using BackupProgress = std::function<void(const std::string& status)>;

// Copies the data folder's files into the chosen folder. The chosen folder's old Rent.Idx is
// taken away before the new files are renamed into place and the new one comes last, so a
// backup cut short there is never offered for restore as if it were whole.
BackupResult BackUpDataFiles(const std::filesystem::path& data_folder,
                             const std::filesystem::path& chosen_folder,
                             const BackupProgress& progress);

// The folder in the data folder that keeps the files a restore replaced:
// "Before restore yyyy-mm-dd hh.mm.ss".
std::string BeforeRestoreFolderName(int year, int month, int day, int hour, int minute, int second);

// Copies the backup in the chosen folder over the data files. An interrupted register change
// in the data folder is settled first (a failure there stops the restore). Every file of the
// backup is read and copied beside its target first; then the current data files are kept in
// `before_restore_name` inside the data folder; only then are the new files renamed into
// place. If a rename fails, the files already replaced are put back from that copy.
BackupResult RestoreDataFiles(const std::filesystem::path& data_folder,
                              const std::filesystem::path& chosen_folder,
                              const std::string& before_restore_name,
                              const BackupProgress& progress);

}  // namespace tenvora
