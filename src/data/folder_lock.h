#pragma once

#include <memory>
#include <string>

#include "data/data_dir.h"

namespace tenvora {

// One copy of the program per data folder. Two copies saving into one folder overwrite each
// other's changes (they share the temporary files and the register's count), so the first
// copy takes an exclusive lock on "Tenvora.lock" in the folder and holds it until it ends.
// The lock belongs to the open file, so the system drops it when the process ends in any
// way: a lock left by a crashed run never blocks the next start.
class DataFolderLock {
 public:
  // The lock, or nullptr when another copy holds it or the lock file cannot be opened
  // (`error` says which).
  static std::unique_ptr<DataFolderLock> Acquire(const DataDir& dir, std::string* error = nullptr);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

inline constexpr const char* kLockFileName = "Tenvora.lock";
inline constexpr const char* kAlreadyRunningMessage =
    "Tenvora is already running on this data folder.";

}  // namespace tenvora
