#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tenvora {

// The data layer's system calls, each through a wrapper that a test can make fail: a disk
// that errs on one read, a stat that fails, a folder that cannot be flushed. The sanitizer
// run forbids LD_PRELOAD shims, so the faults are injected here instead. Without a hook each
// wrapper is the plain call.
enum class IoCall {
  kOpen,
  kRead,   // read and pread
  kWrite,  // write and pwrite
  kStat,   // stat, lstat and fstat
  kSync,   // fsync of a file
  kFolderSync,
  kRename,
  kClose,
  kUnlink,
  kListFolder,
};

// Returns the errno the call must fail with, or 0 to let it run. `path` is the file the call
// concerns (for a call on an open file, the path it was opened by).
using IoFaultHook = std::function<int(IoCall call, const std::filesystem::path& path)>;
void SetIoFaultHookForTesting(IoFaultHook hook);

// True, with errno set, when the hook fails this call.
bool InjectedIoFault(IoCall call, const std::filesystem::path& path);

// "<what> <path>: <the system's reason for errno>", the wording of every failed call the data
// layer and the backup report. Read errno before anything else can change it.
std::string ErrnoText(std::string_view what, const std::filesystem::path& path);

namespace io {

int Open(const std::filesystem::path& path, int flags, mode_t mode = 0);
int Stat(const std::filesystem::path& path, struct stat* info);
int Lstat(const std::filesystem::path& path, struct stat* info);
int Fstat(int fd, const std::filesystem::path& path, struct stat* info);
ssize_t Read(int fd, const std::filesystem::path& path, void* out, std::size_t size);
ssize_t Pread(int fd, const std::filesystem::path& path, void* out, std::size_t size, off_t offset);
ssize_t Write(int fd, const std::filesystem::path& path, const void* bytes, std::size_t size);
ssize_t Pwrite(int fd, const std::filesystem::path& path, const void* bytes, std::size_t size,
               off_t offset);
int Fsync(int fd, const std::filesystem::path& path);
// Opens the folder and flushes it (fsync of the folder).
int SyncFolder(const std::filesystem::path& folder);
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
int Close(int fd, const std::filesystem::path& path);
int Unlink(const std::filesystem::path& path);

}  // namespace io

// Reads up to `max_bytes` of a regular file in pieces, so a read error anywhere is a
// failure the caller reports (never an exception), and memory never follows a size nobody
// checked. False with `error` set ("Cannot read <path>: <reason>") when the file cannot be
// opened or read, is not a regular file, or is larger than `max_bytes` ("<path> is too large
// (<n> bytes; at most <max> are read)"). `missing`, when given, is set when the file does not
// exist.
bool ReadFileBytes(const std::filesystem::path& path, std::size_t max_bytes, std::string* out,
                   std::string* error = nullptr, bool* missing = nullptr);

// Far above anything the program writes (the balance report for every tenant over a million
// transactions is 66 MB): a letter, a saved document or a record file larger than this is
// refused rather than read.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 30;

}  // namespace tenvora
