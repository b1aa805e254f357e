#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_dir.h"

namespace tenvora {

// One copy of the program per data folder. Two copies saving into one folder overwrite each
// other's changes (they share the temporary files and the register's count), so the first
// copy takes an exclusive flock on the data folder itself and holds it until it ends. The
// folder cannot be deleted or replaced by a user tidying up, as a lock file could, and the
// lock belongs to the open folder, so the system drops it when the process ends in any way:
// a crashed run never blocks the next start.
//
// "Tenvora.lock" only tells who holds the folder (user, host, process, since when), for the
// refusal's message. It is written once the lock is held, removed on a clean exit, and never
// consulted to decide anything.
//
// Some network file systems cannot flock a folder (they emulate flock with byte-range locks,
// which need a file open for writing). There the lock falls back to a flock on Tenvora.lock
// itself, which then must stay: on a clean exit it is emptied rather than removed, since a
// copy that opened it just before a removal would lock a file nobody else sees.
class DataFolderLock {
 public:
  // The lock, or nullptr when another copy holds it, when Tenvora.lock is a link or not a
  // plain file (never written through), or when the folder cannot be opened; `error` says
  // which.
  static std::unique_ptr<DataFolderLock> Acquire(const DataDir& dir, std::string* error = nullptr);
  // Removes (or, on the fallback, empties) Tenvora.lock and lets the folder go.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False when the folder could not be flocked and Tenvora.lock is the lock.
  bool LocksFolder() const { return folder_fd_ >= 0; }

 private:
  DataFolderLock(int folder_fd, int info_fd, std::filesystem::path info_path)
      : folder_fd_(folder_fd), info_fd_(info_fd), info_path_(std::move(info_path)) {}
  int folder_fd_;
  int info_fd_;
  std::filesystem::path info_path_;
};

// Who holds a data folder, as Tenvora.lock tells it.
struct LockHolder {
  std::string user;
  std::string host;
  long long pid = 0;
  std::time_t since = 0;
};

std::string EncodeLockHolder(const LockHolder& holder);
// Nothing when the text is not a whole holder record (an empty or half-written file).
std::optional<LockHolder> DecodeLockHolder(std::string_view text);

// "Tenvora is already running on this data folder (user ann on host office, since 09:12)."
// The time is local; a run that began on another day than `now` gives its date too
// ("since 12/01/2026 09:12"). Without a holder, the plain kAlreadyRunningMessage.
std::string AlreadyRunningMessage(const std::optional<LockHolder>& holder, std::time_t now);

inline constexpr const char* kLockFileName = "Tenvora.lock";
inline constexpr const char* kAlreadyRunningMessage =
    "Tenvora is already running on this data folder.";
inline constexpr const char* kLockFileIsALinkMessage =
    "Tenvora.lock in the data folder is a link or not a plain file, and Tenvora never writes "
    "through one. Remove it, then start Tenvora again.";

// Makes the flock on the data folder fail with `error` (0: the real call), so tests reach the
// fallback a network file system takes.
void SetFolderFlockFailureForTesting(int error);

}  // namespace tenvora
