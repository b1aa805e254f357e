#include "data/register_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/journal_coding.h"
#include "data/register.h"

namespace tenvora {
namespace {

constexpr std::string_view kMagic = "TVJ1";
constexpr std::string_view kEndMark = "END.";
constexpr std::uint32_t kMaxWrites = kMaxRegisterWrites;
constexpr std::uint64_t kMaxWriteBytes = kMaxRegisterWriteBytes;

RegisterStepHook step_hook = nullptr;
// Set when the test hook stopped a change: that stands for a crash, so nothing is taken back.
bool stopped_by_hook = false;

bool Step(std::string_view name) {
  if (step_hook == nullptr || step_hook(name)) return true;
  stopped_by_hook = true;
  return false;
}

using journal_coding::Checksum;
using journal_coding::GetInt;
using journal_coding::PutInt;

std::filesystem::path JournalPath(const DataDir& dir) {
  return dir.Root() / std::string(kRegisterJournalName);
}

std::string_view FileName(RegisterFile file) {
  switch (file) {
    case RegisterFile::kRentDat:
      return "Rent.Dat";
    case RegisterFile::kUnitLinkDat:
      return "UnitLink.Dat";
    case RegisterFile::kRentIdx:
      return "Rent.IDX";
    case RegisterFile::kScheduleDat:
      return "Schedule.Dat";
    case RegisterFile::kImportedDat:
      return "Imported.Dat";
  }
  return "";
}

// The two record files, opened for writing before anything changes, so that a file that
// cannot be written stops the change before the journal exists.
class OpenFiles {
 public:
  ~OpenFiles() {
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }

  bool Open(const DataDir& dir, const std::vector<RegisterWrite>& writes, std::string* error) {
    for (const RegisterWrite& write : writes) {
      if (IsWholeFileWrite(write.file)) continue;
      int& fd = fds_[Index(write.file)];
      if (fd >= 0) continue;
      const std::filesystem::path path = dir.Resolve(FileName(write.file));
      fd = io::Open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) {
        *error = ErrnoText("Cannot open", path);
        return false;
      }
    }
    return true;
  }

  int Fd(RegisterFile file) const { return fds_[Index(file)]; }

 private:
  static std::size_t Index(RegisterFile file) { return file == RegisterFile::kRentDat ? 0 : 1; }
  std::array<int, 2> fds_ = {-1, -1};
};

// Makes the writes (the files already open) and flushes each file. `*applied` counts the
// writes that were started, the failed one included.
SaveResult ApplyWrites(const DataDir& dir, const OpenFiles& files,
                       const std::vector<RegisterWrite>& writes, std::size_t* applied = nullptr) {
  if (applied) *applied = 0;
  for (const RegisterWrite& write : writes) {
    const std::filesystem::path path = dir.Resolve(FileName(write.file));
    if (!Step(FileName(write.file))) return SaveResult::Failed("Stopped before " + path.string());
    if (applied) ++*applied;
    if (IsWholeFileWrite(write.file)) {
      std::string error;
      if (!ReplaceFile(path, write.bytes, dir.Resolve(TempNameFor(FileName(write.file))), &error)) {
        return SaveResult::Failed(error);
      }
      continue;
    }
    const int fd = files.Fd(write.file);
    if (!WriteAt(fd, write.bytes, static_cast<off_t>(write.offset), path) ||
        SyncFile(fd, path) != 0) {
      return SaveResult::Failed(ErrnoText("Cannot write", path));
    }
  }
  return SaveResult::Ok();
}

// What a write is about to replace, so that a change that fails part way in this run (a full
// disk, an I/O error) can be taken back and reported as not made, rather than completed later.
struct Before {
  bool existed = false;
  off_t size = 0;
  std::string bytes;  // the old bytes in the written range (for a whole-file write: the file)
};

// False when what is there could not be read: the change must then not be made, since a
// failure later could not put the old bytes back.
bool Capture(const DataDir& dir, const OpenFiles& files, const RegisterWrite& write, Before* before,
             std::string* error) {
  const std::filesystem::path path = dir.Resolve(FileName(write.file));
  if (IsWholeFileWrite(write.file)) {
    bool missing = false;
    if (ReadFileBytes(path, kMaxWriteBytes, &before->bytes, error, &missing)) {
      before->existed = true;
      return true;
    }
    return missing;
  }
  const int fd = files.Fd(write.file);
  struct stat info {};
  if (io::Fstat(fd, path, &info) != 0) {
    *error = ErrnoText("Cannot read", path);
    return false;
  }
  before->existed = true;
  before->size = info.st_size;
  const off_t offset = static_cast<off_t>(write.offset);
  if (offset < info.st_size) {
    before->bytes.resize(std::min<std::size_t>(write.bytes.size(), info.st_size - offset));
    bool failed = false;
    before->bytes.resize(
        ReadAt(fd, before->bytes.data(), before->bytes.size(), offset, path, &failed));
    if (failed) {
      *error = ErrnoText("Cannot read", path);
      return false;
    }
  }
  return true;
}

bool Restore(const DataDir& dir, const OpenFiles& files, const RegisterWrite& write,
             const Before& before) {
  const std::filesystem::path path = dir.Resolve(FileName(write.file));
  if (IsWholeFileWrite(write.file)) {
    if (!before.existed) return io::Unlink(path) == 0 || errno == ENOENT;
    return ReplaceFile(path, before.bytes, dir.Resolve(TempNameFor(FileName(write.file))));
  }
  const int fd = files.Fd(write.file);
  return WriteAt(fd, before.bytes, static_cast<off_t>(write.offset), path) &&
         ::ftruncate(fd, before.size) == 0 && SyncFile(fd, path) == 0;
}

// Whether every write starts within its file as it stands: a store writes at most the record
// after the last one (the link file is padded up to it before the journal is written), and a
// run of new records starts there too. `fits` false when one does not;
// false with `error` set when a size is unknown.
bool WritesFit(const DataDir& dir, const OpenFiles& files, const std::vector<RegisterWrite>& writes,
               bool* fits, std::string* error) {
  *fits = true;
  for (const RegisterWrite& write : writes) {
    if (IsWholeFileWrite(write.file)) {
      if (write.offset != 0) *fits = false;
      continue;
    }
    const std::filesystem::path path = dir.Resolve(FileName(write.file));
    struct stat info {};
    if (io::Fstat(files.Fd(write.file), path, &info) != 0) {
      *error = ErrnoText("Cannot read", path);
      return false;
    }
    // The length is bounded by the journal's own limit; the start must be where a change of
    // this program can write.
    if (write.offset > static_cast<std::uint64_t>(info.st_size)) *fits = false;
  }
  return true;
}

SaveResult RemoveJournal(const DataDir& dir) {
  if (!Step("remove")) return SaveResult::Failed("Stopped before removing the journal");
  const std::filesystem::path path = JournalPath(dir);
  if (io::Unlink(path) != 0 && errno != ENOENT) {
    return SaveResult::Failed(ErrnoText("Cannot remove", path));
  }
  // Not flushing the folder here is harmless: a journal that comes back after a power cut
  // holds the same final bytes the files already have.
  return SaveResult::Ok();
}

bool ReadJournal(const std::filesystem::path& path, std::string* bytes) {
  int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = io::Fstat(fd, path, &info) == 0 && S_ISREG(info.st_mode);
  // A journal far larger than any change is damaged; reading its start is enough to see so.
  constexpr std::size_t kLargest = kMaxWrites * (kMaxWriteBytes + 13) + 64;
  if (ok) {
    bytes->resize(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), kLargest));
    std::size_t done = 0;
    while (done < bytes->size()) {
      ssize_t n = io::Read(fd, path, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes->resize(done);
  }
  ::close(fd);
  return ok;
}

}  // namespace

void SetRegisterStepHookForTesting(RegisterStepHook hook) { step_hook = hook; }

std::string EncodeRegisterJournal(const std::vector<RegisterWrite>& writes) {
  std::string out(kMagic);
  PutInt(out, writes.size(), 4);
  for (const RegisterWrite& write : writes) {
    PutInt(out, static_cast<std::uint8_t>(write.file), 1);
    PutInt(out, write.offset, 8);
    PutInt(out, write.bytes.size(), 4);
    out += write.bytes;
  }
  PutInt(out, Checksum(out), 8);
  out += kEndMark;
  return out;
}

std::optional<std::vector<RegisterWrite>> DecodeRegisterJournal(std::string_view bytes) {
  constexpr std::size_t kTrailer = 8 + kEndMark.size();
  if (bytes.size() < kMagic.size() + 4 + kTrailer) return std::nullopt;
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (bytes.substr(bytes.size() - kEndMark.size()) != kEndMark) return std::nullopt;
  std::string_view body = bytes.substr(0, bytes.size() - kTrailer);
  std::string_view sum_bytes = bytes.substr(body.size(), 8);
  std::uint64_t sum = 0;
  if (!GetInt(sum_bytes, 8, &sum) || sum != Checksum(body)) return std::nullopt;

  std::string_view in = body.substr(kMagic.size());
  std::uint64_t count = 0;
  if (!GetInt(in, 4, &count) || count > kMaxWrites) return std::nullopt;
  std::vector<RegisterWrite> writes;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t file = 0, offset = 0, length = 0;
    if (!GetInt(in, 1, &file) || !GetInt(in, 8, &offset) || !GetInt(in, 4, &length)) {
      return std::nullopt;
    }
    if (file < 1 || file > 5 || length > kMaxWriteBytes || length > in.size()) return std::nullopt;
    // Offsets beyond what a 32-bit count of records can reach are damage, not a change.
    if (offset > (std::uint64_t{1} << 40)) return std::nullopt;
    writes.push_back({static_cast<RegisterFile>(file), offset, std::string(in.substr(0, length))});
    in.remove_prefix(length);
  }
  if (!in.empty()) return std::nullopt;
  return writes;
}

SaveResult ApplyRegisterChange(const DataDir& dir, const std::vector<RegisterWrite>& writes) {
  OpenFiles files;
  std::string error;
  if (!files.Open(dir, writes, &error)) return SaveResult::Failed(error);

  const std::filesystem::path journal = JournalPath(dir);
  if (!Step("journal")) return SaveResult::Failed("Stopped before the journal");
  const std::string bytes = EncodeRegisterJournal(writes);
  int fd = io::Open(journal, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return SaveResult::Failed(ErrnoText("Cannot create", journal));
  bool ok = WriteAt(fd, bytes, 0, journal) && SyncFile(fd, journal) == 0;
  if (!ok) error = ErrnoText("Cannot write", journal);
  if (io::Close(fd, journal) != 0 && ok) {
    ok = false;
    error = ErrnoText("Cannot write", journal);
  }
  if (ok && !SyncFolder(dir.Root())) {
    ok = false;
    error = ErrnoText("Cannot flush the folder of", journal);
  }
  if (!ok) {
    // Nothing has changed yet: without its journal the change simply did not happen.
    ::unlink(journal.c_str());
    return SaveResult::Failed(error);
  }

  std::vector<Before> before(writes.size());
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (!Capture(dir, files, writes[i], &before[i], &error)) {
      // Still nothing changed: the journal goes and the change is not made.
      if (SaveResult removed = RemoveJournal(dir); !removed) return removed;
      return SaveResult::Failed(error);
    }
  }
  std::size_t started = 0;
  stopped_by_hook = false;
  SaveResult applied = ApplyWrites(dir, files, writes, &started);
  if (!applied && !stopped_by_hook) {
    bool restored = true;
    for (std::size_t i = started; i-- > 0;) {
      restored = Restore(dir, files, writes[i], before[i]) && restored;
    }
    // Taken back: the change did not happen.
    if (restored && RemoveJournal(dir)) return applied;
    // Otherwise the journal stays and completes the change the next time the register is
    // read, so it has been made as far as anyone can tell: a retry would make it twice.
    return SaveResult::SavedWithWarning(applied.error + "; it is finished from " +
                                        journal.filename().string() +
                                        " the next time the register is read");
  }
  if (!applied) return applied;
  // Made in full. A journal that cannot be removed only repeats the same bytes, and every
  // later change refuses to start until it is gone.
  if (SaveResult removed = RemoveJournal(dir); !removed) {
    // A test's stop stands for a crash: the caller never hears back.
    if (stopped_by_hook) return removed;
    return SaveResult::SavedWithWarning(removed.error);
  }
  return SaveResult::Ok();
}

SaveResult RecoverRegister(const DataDir& dir) {
  const std::filesystem::path journal = JournalPath(dir);
  struct stat info {};
  if (io::Lstat(journal, &info) != 0) {
    if (errno == ENOENT) return SaveResult::Ok();
    return SaveResult::Failed(ErrnoText("Cannot read", journal));
  }
  std::string bytes;
  if (!ReadJournal(journal, &bytes)) return SaveResult::Failed(ErrnoText("Cannot read", journal));
  std::optional<std::vector<RegisterWrite>> writes = DecodeRegisterJournal(bytes);
  if (writes) {
    OpenFiles files;
    std::string error;
    if (!files.Open(dir, *writes, &error)) return SaveResult::Failed(error);
    bool fits = true;
    if (!WritesFit(dir, files, *writes, &fits, &error)) return SaveResult::Failed(error);
    // A write past what its file can hold was never made by this program (a store adds at
    // most one record at the end): applying it would grow the file to any size it names.
    // Such a journal is damage, thrown away like a partial one.
    if (!fits) return RemoveJournal(dir);
    SaveResult applied = ApplyWrites(dir, files, *writes);
    if (!applied) return applied;
  }
  return RemoveJournal(dir);
}

}  // namespace tenvora
