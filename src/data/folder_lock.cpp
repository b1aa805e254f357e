/*
 * Keeps one running copy per data folder with a non-blocking exclusive flock on the folder,
 * falling back to a flock on Tenvora.lock when the file system refuses folder locks, and records
 * who holds it in that file for the refusal message. Acquire chooses the path, OpenHolderFile vets
 * the file, WriteHolder and ReadHolder move the text through EncodeLockHolder and
 * DecodeLockHolder, and the destructor undoes whichever path Acquire took.
 */
#include "data/folder_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/io_faults.h"

namespace tenvora {
namespace {

// Zero lets LockFolder make the real call; any other value is the errno it fails with.
int folder_flock_failure = 0;

int LockFolder(int fd) {
  // The injected error lands in errno, where Acquire reads it as it would a real flock failure;
  // EOPNOTSUPP, for instance, leads to the Tenvora.lock fallback.
  if (folder_flock_failure != 0) {
    errno = folder_flock_failure;
    return -1;
  }
  // LOCK_NB makes a held folder fail at once with EWOULDBLOCK instead of waiting for the other
  // copy to end.
  return ::flock(fd, LOCK_EX | LOCK_NB);
}

// The errors of a file system that cannot flock a folder (rather than of a folder someone
// else holds).
bool CannotLockFolders(int error) {
  return error == EBADF || error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

std::string Reason(const std::filesystem::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

// Tenvora.lock opened for writing, never through a link: a symbolic link fails the open
// (O_NOFOLLOW), and anything but a plain file with one name (a hard link to another file, a
// pipe, a device) is refused before a byte is written.
int OpenHolderFile(const std::filesystem::path& path, std::string* error) {
  const int fd = io::Open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    // ELOOP is how O_NOFOLLOW reports a symbolic link, so that case gets the link message rather
    // than the system's reason.
    if (error) *error = errno == ELOOP ? kLockFileIsALinkMessage : "Cannot open " + Reason(path);
    return -1;
  }
  struct stat info {};
  if (io::Fstat(fd, path, &info) != 0) {
    if (error) *error = "Cannot open " + Reason(path);
    io::Close(fd, path);
    return -1;
  }
  // A link count above one means a hard link, and truncating and writing here would change the
  // contents under the other name too.
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
    if (error) *error = kLockFileIsALinkMessage;
    io::Close(fd, path);
    return -1;
  }
  return fd;
}

std::string UserName() {
  // If 4096 bytes are too small, getpwuid_r fails and the name falls back to $USER, then to the
  // numeric uid.
  std::vector<char> buffer(4096);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name) {
    return found->pw_name;
  }
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "uid " + std::to_string(::geteuid());
}

std::string HostName() {
  char name[256] = {};
  // Passing one byte less than the zeroed buffer keeps its last byte zero, so the name stays
  // terminated even if gethostname truncates it.
  if (::gethostname(name, sizeof name - 1) == 0 && name[0]) return name;
  return "unknown";
}

// Best effort: the lock holds whether or not its information could be written.
void WriteHolder(int fd, const std::filesystem::path& path) {
  const LockHolder holder{UserName(), HostName(), static_cast<long long>(::getpid()),
                          std::time(nullptr)};
  const std::string text = EncodeLockHolder(holder);
  // Truncating first keeps a longer earlier record from leaving its tail after the new text; a
  // failed truncate skips the write.
  if (::ftruncate(fd, 0) == 0) io::Pwrite(fd, path, text.data(), text.size(), 0);
}

// What Tenvora.lock says, read without following a link or waiting on a pipe.
std::optional<LockHolder> ReadHolder(const std::filesystem::path& path) {
  const int fd = io::Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string text(1024, '\0');
  ssize_t got = -1;
  if (io::Fstat(fd, path, &info) == 0 && S_ISREG(info.st_mode)) {
    got = io::Pread(fd, path, text.data(), text.size(), 0);
  }
  io::Close(fd, path);
  if (got < 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  return DecodeLockHolder(text);
}

std::string LocalTime(std::time_t since, std::time_t now) {
  std::tm then{};
  std::tm today{};
  ::localtime_r(&since, &then);
  ::localtime_r(&now, &today);
  // Year and day of year in local time decide whether the date is shown, so a start late yesterday
  // shows its date even if it began under an hour ago.
  const bool same_day = then.tm_year == today.tm_year && then.tm_yday == today.tm_yday;
  char text[32] = {};
  std::strftime(text, sizeof text, same_day ? "%H:%M" : "%m/%d/%Y %H:%M", &then);
  return text;
}

}  // namespace

void SetFolderFlockFailureForTesting(int error) { folder_flock_failure = error; }

std::string EncodeLockHolder(const LockHolder& holder) {
  return "user=" + holder.user + "\nhost=" + holder.host + "\npid=" + std::to_string(holder.pid) +
         "\nsince=" + std::to_string(static_cast<long long>(holder.since)) + "\n";
}

std::optional<LockHolder> DecodeLockHolder(std::string_view text) {
  LockHolder holder;
  bool has_pid = false;
  bool has_since = false;
  auto number = [](std::string_view digits, long long* out) {
    // Accepts only when every character is consumed: "12x" stops at the x and is rejected, and so
    // is an empty value.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *out);
    return ec == std::errc() && end == digits.data() + digits.size();
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    long long since = 0;
    if (key == "user") {
      holder.user = value;
    } else if (key == "host") {
      holder.host = value;
    } else if (key == "pid") {
      has_pid = number(value, &holder.pid);
    } else if (key == "since") {
      has_since = number(value, &since);
      holder.since = static_cast<std::time_t>(since);
    }
  }
  // A half-written file, such as one cut after "host=office\n", lacks pid and since and gives no
  // holder.
  if (holder.user.empty() || holder.host.empty() || !has_pid || !has_since) return std::nullopt;
  return holder;
}

std::string AlreadyRunningMessage(const std::optional<LockHolder>& holder, std::time_t now) {
  if (!holder) return kAlreadyRunningMessage;
  return "Tenvora is already running on this data folder (user " + holder->user + " on host " +
         holder->host + ", since " + LocalTime(holder->since, now) + ").";
}

// Returns a lock with exactly one of folder_fd_ and info_fd_ holding an open descriptor and the
// other -1, which the destructor uses to choose its cleanup.
std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const DataDir& dir, std::string* error) {
  const std::filesystem::path& root = dir.Root();
  const std::filesystem::path info_path = root / kLockFileName;
  const int folder_fd = io::Open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) {
    if (error) *error = "Cannot open the data folder " + Reason(root);
    return nullptr;
  }
  // With the folder locked, the holder file is written and closed at once, and only the folder
  // descriptor is kept as the lock.
  if (LockFolder(folder_fd) == 0) {
    const int info_fd = OpenHolderFile(info_path, error);
    if (info_fd < 0) {
      io::Close(folder_fd, root);
      return nullptr;
    }
    WriteHolder(info_fd, info_path);
    io::Close(info_fd, info_path);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder_fd, -1, info_path));
  }
  const int lock_error = errno;
  io::Close(folder_fd, root);
  if (lock_error == EWOULDBLOCK) {
    if (error) *error = AlreadyRunningMessage(ReadHolder(info_path), std::time(nullptr));
    return nullptr;
  }
  // Any error outside CannotLockFolders is reported rather than treated as a reason for the file
  // fallback.
  if (!CannotLockFolders(lock_error)) {
    errno = lock_error;
    if (error) *error = "Cannot lock the data folder " + Reason(root);
    return nullptr;
  }

  // This file system cannot flock a folder: the information file is the lock.
  const int info_fd = OpenHolderFile(info_path, error);
  if (info_fd < 0) return nullptr;
  // On success info_fd stays open inside the returned lock, since closing it would drop this
  // flock.
  if (::flock(info_fd, LOCK_EX | LOCK_NB) != 0) {
    const int file_error = errno;
    io::Close(info_fd, info_path);
    errno = file_error;
    if (error) {
      *error = file_error == EWOULDBLOCK
                   ? AlreadyRunningMessage(ReadHolder(info_path), std::time(nullptr))
                   : "Cannot lock " + Reason(info_path);
    }
    return nullptr;
  }
  WriteHolder(info_fd, info_path);
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1, info_fd, info_path));
}

DataFolderLock::~DataFolderLock() {
  if (folder_fd_ >= 0) {
    // Removed while the folder is still held, so it never names a copy that has ended.
    io::Unlink(info_path_);
    io::Close(folder_fd_, info_path_.parent_path());
  } else {
    // Emptied rather than removed, so the next reader finds no holder; a failed truncate is
    // ignored because the close releases the lock regardless.
    [[maybe_unused]] const int emptied = ::ftruncate(info_fd_, 0);
    io::Close(info_fd_, info_path_);
  }
}

}  // namespace tenvora
