/*
 * Routes the data layer's system calls through wrappers that first ask an optional test hook
 * whether to fail, setting errno to the hook's answer; open, read and write also retry after
 * EINTR. The hook lives in a function-local static guarded by hook_mutex, while hook_set lets each
 * call skip the mutex when no hook is installed. ReadFileBytes builds a size-capped reader on
 * these wrappers.
 */
#include "data/io_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace tenvora {
namespace {

// A cheap check before the mutex: while it is false, calls never lock.
std::atomic<bool> hook_set{false};
std::mutex hook_mutex;
IoFaultHook& Hook() {
  // A function-local static is built on first use, so a hook set while other statics are being set
  // up still finds it ready.
  static IoFaultHook hook;
  return hook;
}

}  // namespace

std::string ErrnoText(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

void SetIoFaultHookForTesting(IoFaultHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex);
  Hook() = std::move(hook);
  // Setting an empty hook clears the flag, which returns every wrapper to the plain call.
  hook_set.store(static_cast<bool>(Hook()), std::memory_order_release);
}

bool InjectedIoFault(IoCall call, const std::filesystem::path& path) {
  if (!hook_set.load(std::memory_order_acquire)) return false;
  IoFaultHook hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex);
    // The hook is copied under the lock and called after the lock is released, so a hook may
    // itself call wrappers or replace the hook without deadlocking.
    hook = Hook();
  }
  if (!hook) return false;
  const int error = hook(call, path);
  if (error == 0) return false;
  errno = error;
  return true;
}

namespace io {

int Open(const std::filesystem::path& path, int flags, mode_t mode) {
  if (InjectedIoFault(IoCall::kOpen, path)) return -1;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int Stat(const std::filesystem::path& path, struct stat* info) {
  if (InjectedIoFault(IoCall::kStat, path)) return -1;
  return ::stat(path.c_str(), info);
}

int Lstat(const std::filesystem::path& path, struct stat* info) {
  if (InjectedIoFault(IoCall::kStat, path)) return -1;
  return ::lstat(path.c_str(), info);
}

int Fstat(int fd, const std::filesystem::path& path, struct stat* info) {
  if (InjectedIoFault(IoCall::kStat, path)) return -1;
  return ::fstat(fd, info);
}

ssize_t Read(int fd, const std::filesystem::path& path, void* out, std::size_t size) {
  if (InjectedIoFault(IoCall::kRead, path)) return -1;
  ssize_t n;
  do {
    n = ::read(fd, out, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t Pread(int fd, const std::filesystem::path& path, void* out, std::size_t size,
              off_t offset) {
  if (InjectedIoFault(IoCall::kRead, path)) return -1;
  ssize_t n;
  do {
    n = ::pread(fd, out, size, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t Write(int fd, const std::filesystem::path& path, const void* bytes, std::size_t size) {
  if (InjectedIoFault(IoCall::kWrite, path)) return -1;
  ssize_t n;
  do {
    n = ::write(fd, bytes, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t Pwrite(int fd, const std::filesystem::path& path, const void* bytes, std::size_t size,
               off_t offset) {
  if (InjectedIoFault(IoCall::kWrite, path)) return -1;
  ssize_t n;
  do {
    n = ::pwrite(fd, bytes, size, offset);
  } while (n < 0 && errno == EINTR);
  return n;
}

int Fsync(int fd, const std::filesystem::path& path) {
  if (InjectedIoFault(IoCall::kSync, path)) return -1;
  return ::fsync(fd);
}

int SyncFolder(const std::filesystem::path& folder) {
  // An empty path means the current folder, so the parent of a bare file name still gets synced.
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  if (InjectedIoFault(IoCall::kFolderSync, where)) return -1;
  const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int result = ::fsync(fd);
  // close may overwrite errno, so the fsync error is saved and restored for the caller.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return result;
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The fault is keyed on the destination path, so a hook targets a rename by where it writes.
  if (InjectedIoFault(IoCall::kRename, to)) return -1;
  return ::rename(from.c_str(), to.c_str());
}

int Close(int fd, const std::filesystem::path& path) {
  if (InjectedIoFault(IoCall::kClose, path)) {
    const int saved = errno;
    ::close(fd);  // the descriptor is gone either way, as after a failed close
    errno = saved;
    return -1;
  }
  return ::close(fd);
}

int Unlink(const std::filesystem::path& path) {
  if (InjectedIoFault(IoCall::kUnlink, path)) return -1;
  return ::unlink(path.c_str());
}

}  // namespace io

bool ReadFileBytes(const std::filesystem::path& path, std::size_t max_bytes, std::string* out,
                   std::string* error, bool* missing) {
  out->clear();
  if (missing) *missing = false;
  // Every failure clears and frees the partial contents, so a false return never leaves data in
  // `out`.
  auto fail = [&](const std::string& why) {
    out->clear();
    out->shrink_to_fit();
    if (error) *error = why;
    return false;
  };
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (missing && errno == ENOENT) *missing = true;
    return fail(ErrnoText("Cannot read", path));
  }
  struct stat info {};
  if (io::Fstat(fd, path, &info) != 0) {
    const std::string why = ErrnoText("Cannot read", path);
    ::close(fd);
    return fail(why);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("Cannot read " + path.string() + ": " + std::strerror(EISDIR));
  }
  // Checked before any read: with max_bytes 100, a file stated at 150 bytes fails here without
  // being read.
  if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
    ::close(fd);
    return fail(path.string() + " is too large (" + std::to_string(info.st_size) +
                " bytes; at most " + std::to_string(max_bytes) + " are read)");
  }
  // The size is a hint only: the file may grow or shrink while it is read.
  out->reserve(static_cast<std::size_t>(info.st_size));
  // 64 KiB pieces on the stack bound each read, whatever the file's size.
  constexpr std::size_t kPiece = 1 << 16;
  char piece[kPiece];
  for (;;) {
    const ssize_t n = io::Read(fd, path, piece, kPiece);
    if (n < 0) {
      const std::string why = ErrnoText("Cannot read", path);
      ::close(fd);
      return fail(why);
    }
    if (n == 0) break;
    // Checked again for each piece because the file may grow: with max_bytes 100, a file stated at
    // 50 bytes whose read now returns 120 fails here.
    if (out->size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return fail(path.string() + " is too large (more than " + std::to_string(max_bytes) +
                  " bytes)");
    }
    out->append(piece, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace tenvora
