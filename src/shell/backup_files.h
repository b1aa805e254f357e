#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/save_result.h"

namespace tenvora {

// Back up and restore of the data folder, without any window: the back up window shows the
// status texts these functions hand to `progress` and the message their result calls for.
//
// What is copied: first the nineteen files of the classic backup, in their fixed order, then
// every other data file of the folder itself (a name ending .Dat, .Lst, .Log, .Wrk or .Idx, in
// any capitals), sorted by name. Subfolders, temporary files, the lock file and the journals
// never go. The fixed files and the other files with fixed names (PropUnit.dat, Checks.Lst,
// ...) are matched without regard to case on both sides, so a backup's "Rentinfo.dat"
// replaces "RentInfo.Dat"; a unit's logbook or work history keeps its exact name, so
// "a1.Log" and "A1.Log" of two units both survive.
//
// Both directions are all or nothing, across a crash too. Every new file is first copied
// (in pieces, flushed) beside its target under a temporary name, while a journal in the
// destination folder lists those names so that a copy cut short is cleared away. Then the
// journal is rewritten to list, for each file, its temporary name, its target and where the
// old file is moved aside; only then do the renames start. A journal found later is settled
// from what is on disk: renames under way are completed, or, after a failed rename, undone.
// A restore keeps the files it replaced in its "Before restore ..." folder (that is where
// they are moved aside); a backup removes the old ones once the new backup stands whole.

// The journals. Neither is named like a data file, so no backup ever copies one.
inline constexpr std::string_view kRestoreJournalName = "Restore.Jnl";  // in the data folder
inline constexpr std::string_view kBackupJournalName = "Backup.Jnl";    // in a backup folder

// One of the nineteen fixed files: its name in the table and the name its status text shows.
struct BackupFixedFile {
  std::string_view name;
  std::string_view label;
};
const std::vector<BackupFixedFile>& BackupFixedFiles();

// A data file by its name: .Dat, .Lst, .Log, .Wrk or .Idx, any capitals. Never a temporary
// file, the lock or a journal.
bool IsBackupDataFile(std::string_view name);

// One name in a folder, and whether it is a regular file (a link to one counts as one).
struct FolderEntry {
  std::string name;
  bool regular = false;
};

// The names in a folder itself, sorted. False with `error` set when the folder cannot be
// listed whole: a backup or restore never acts on part of a listing.
bool ListFolder(const std::filesystem::path& folder, std::vector<FolderEntry>* entries,
                std::string* error);

// The data files of a folder itself (regular files only), sorted by name. False with
// `error` set when the folder cannot be listed.
bool DataFilesIn(const std::filesystem::path& folder, std::vector<std::string>* names,
                 std::string* error);

// The two folders are the same place on disk (through links and other spellings). False
// when either cannot be looked at.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

struct BackupResult {
  bool ok = true;
  // The status text of the file that failed (empty when the failure concerns no one file).
  std::string failed_status;
  std::string error;
  // Set on a command that completed but whose folder could not be flushed afterwards.
  std::string warning;
  // A backup that did not start because the chosen folder lacks room for the new copies
  // beside the old backup (ok is false, nothing changed): what the new copies need, what is
  // free, and what the old backup there takes (room a backup in place would get back).
  bool no_room = false;
  std::uint64_t needed_bytes = 0;
  std::uint64_t free_bytes = 0;
  std::uint64_t old_backup_bytes = 0;
};

using BackupProgress = std::function<void(const std::string& status)>;

enum class BackupMode {
  // The old backup stays whole until the new one is: the new files are staged beside it.
  kBesideOld,
  // The old files are overwritten one by one, for a folder without room for both. Until it
  // completes, the folder is marked as holding an unfinished backup and no restore reads it.
  kInPlace,
};

// Copies the data folder's files into the chosen folder. A backup of that folder that was
// cut short before is settled first (completed, or undone). With kBesideOld, a folder
// without room for the staged copies gives `no_room` and changes nothing.
BackupResult BackUpDataFiles(const std::filesystem::path& data_folder,
                             const std::filesystem::path& chosen_folder,
                             const BackupProgress& progress,
                             BackupMode mode = BackupMode::kBesideOld);

// The folder in the data folder that keeps the files a restore replaced:
// "Before restore yyyy-mm-dd hh.mm.ss".
std::string BeforeRestoreFolderName(int year, int month, int day, int hour, int minute, int second);

// Copies the backup in the chosen folder over the data files. An interrupted restore or
// register change in the data folder and an interrupted backup in the chosen folder are
// settled first; a failure there, or a backup in place that never completed, stops the
// restore. The current data files are kept in `before_restore_name` inside the data folder
// (with " (2)", " (3)", ... added when that name is taken): the ones replaced are moved there,
// the others copied.
BackupResult RestoreDataFiles(const std::filesystem::path& data_folder,
                              const std::filesystem::path& chosen_folder,
                              const std::string& before_restore_name,
                              const BackupProgress& progress);

// Completes (or undoes) a restore a crash interrupted in the data folder. Ok when there is
// nothing to do. Run at start-up before anything reads the data.
SaveResult SettleRestore(const DataDir& dir);

// Completes (or undoes) a backup a crash interrupted in a backup folder. Ok when there is
// nothing to do; a failure also when the folder holds a backup in place that never completed
// (only a new backup mends that).
SaveResult SettleBackupFolder(const std::filesystem::path& folder);

// A size as the back up window states it: "640 KB", "3.2 MB", "1.5 GB".
std::string SizeText(std::uint64_t bytes);
// What a backup without room beside the old one needs and has: "needs 3.2 MB, 1.1 MB free".
std::string BackupRoomText(const BackupResult& result);

// The free bytes of the file system holding `folder`; nullopt when it cannot be learned.
using FreeSpaceProbe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;
// Replaces the real probe (statvfs); an empty function puts it back.
void SetFreeSpaceProbeForTesting(FreeSpaceProbe probe);

// Called before each change a back up or restore makes on disk, with its name: "journal",
// "stage <file>", "keep <file>", "aside <file>", "rename <file>", "remove <file>", "unjournal".
// Returning false stops the command right there, as a crash would: nothing is cleaned up.
using BackupStepHook = std::function<bool(std::string_view step)>;
void SetBackupStepHookForTesting(BackupStepHook hook);

}  // namespace tenvora
