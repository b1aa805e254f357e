/*
 * Low-level file work for the data layer. It provides crash-safe whole-file replacement (temporary
 * file, fsync, rename, folder flush), flushed appends that are cut back when they fail, and
 * positioned reads and writes that loop until done. It also creates the first-run data files and
 * rewrites record files by building the new bytes in memory before handing them to ReplaceFile.
 * Each fsync issued here, failed ones included, adds to one shared counter. Most calls go through
 * the io:: layer, which can inject faults.
 */
#include "data/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "data/io_faults.h"

namespace tenvora {
namespace {

// Only a running total that orders no other memory, so relaxed atomic operations are enough.
std::atomic<std::uint64_t> sync_count{0};

// fsync, counted for FileSyncCount.
int CountedSync(int fd) {
  sync_count.fetch_add(1, std::memory_order_relaxed);
  return ::fsync(fd);
}

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// Loops on short writes until every byte is written; any negative return ends the call with false.
bool WriteAll(int fd, const std::filesystem::path& path, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = io::Write(fd, path, p, left);
    if (n < 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool SyncFolder(const std::filesystem::path& folder, std::string* error) {
  // A bare file name has an empty parent path, meaning the current folder, so "." is flushed.
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  // Counted before the call, so a flush that fails is still included in the total.
  sync_count.fetch_add(1, std::memory_order_relaxed);
  const bool ok = io::SyncFolder(where) == 0;
  if (!ok) SetError(error, ErrnoText("Cannot flush the folder", where));
  return ok;
}

std::uint64_t FileSyncCount() { return sync_count.load(std::memory_order_relaxed); }

int SyncFile(int fd, const std::filesystem::path& path) {
  if (InjectedIoFault(IoCall::kSync, path)) return -1;
  return CountedSync(fd);
}

std::size_t ReadAt(int fd, char* out, std::size_t size, long long offset,
                   const std::filesystem::path& path, bool* failed) {
  std::size_t done = 0;
  if (failed) *failed = false;
  while (done < size) {
    const ssize_t got = io::Pread(fd, path, out + done, size - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
    // An interrupted read is retried without being marked as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && failed) *failed = true;
    // Stops at end of file (0) or at an error, and still returns the bytes already read.
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool WriteAt(int fd, std::string_view bytes, long long offset, const std::filesystem::path& path) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = io::Pwrite(fd, path, p, left, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
    // Advancing the offset makes a partial write resume right where it stopped.
    offset += n;
  }
  return true;
}

const std::vector<std::string_view>& FirstRunFiles() {
  // The classic nineteen in their order, then the recurring transactions' file.
  static const std::vector<std::string_view> kFiles = {
      "Crewlist.dat", "Company.Dat",  "Employ.Dat",  "ExpList.Dat",  "IncList.Dat",
      "OldRent.dat",  "Payee.Dat",    "Rent.Dat",    "RentInfo.Dat", "RentUnit.Dat",
      "UnitLink.Dat", "Rent.IDX",     "Make.dat",    "Model.dat",    "Color.dat",
      "State.dat",    "Vehicles.dat", "PropOwn.dat", "Checks.dat",   "Schedule.Dat"};
  return kFiles;
}

const std::vector<std::string_view>& DefaultExpenseCategories() {
  static const std::vector<std::string_view> kDefaults = {
      "Advertising",     "Auto and Travel",   "Cleaning and Maintenance",
      "Commissions",     "Insurance",         "Legal and Prof. Fees",
      "Management Fees", "Mortgage Interest", "Other Interest",
      "Repairs",         "Supplies",          "Utilities",
      "Taxes",           "Mortgage "};
  return kDefaults;
}

bool FileExists(const DataDir& dir, std::string_view name) {
  std::filesystem::path path = dir.Resolve(name);
  std::error_code ec;
  // A folder with the data file's name is not a data file, even if a stream could be opened on it.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

int CreateTempFile(const std::filesystem::path& temp) {
  // unlink never follows a link: it takes the link itself away.
  if (io::Unlink(temp) != 0 && errno != ENOENT) return -1;
  // O_EXCL fails if something reappears at the name after the unlink, instead of writing through
  // it.
  return io::Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const std::filesystem::path& temp, std::string* error, std::string* warning) {
  int fd = CreateTempFile(temp);
  if (fd < 0) {
    SetError(error, ErrnoText("Cannot create", temp));
    return false;
  }
  bool ok = WriteAll(fd, temp, bytes);
  if (ok) {
    sync_count.fetch_add(1, std::memory_order_relaxed);
    // The bytes are flushed before the rename, so the rename can never expose a file whose content
    // is not yet on disk.
    ok = io::Fsync(fd, temp) == 0;
  }
  if (!ok) SetError(error, ErrnoText("Cannot write", temp));
  // Close can report a delayed write error; it changes the result only after an earlier success,
  // so the first error message is kept.
  if (io::Close(fd, temp) != 0 && ok) {
    ok = false;
    SetError(error, ErrnoText("Cannot write", temp));
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename swaps the new file in as one step, so a reader sees either the old content or the
  // new.
  if (io::Rename(temp, target) != 0) {
    SetError(error, ErrnoText("Cannot replace", target));
    ::unlink(temp.c_str());
    return false;
  }
  // The new content is in place. Until the folder is flushed a power cut could still bring
  // the old one back, but reporting that as a failure would make a retry do the change twice.
  std::string flush_error;
  if (!SyncFolder(target.parent_path(), &flush_error)) SetError(warning, flush_error);
  return true;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                  std::string* warning) {
  // Whether this append makes the file decides whether its folder must be flushed.
  bool created = false;
  // Opening without O_CREAT first means an existing file is never counted as created.
  int fd = io::Open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = io::Open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    created = fd >= 0;
    // Another writer created the file between the two opens; it is used, and created stays false.
    if (fd < 0 && errno == EEXIST) fd = io::Open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) {
    SetError(error, ErrnoText("Cannot open", path));
    return false;
  }
  // The file's length before the append is the point a failure cuts back to.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    SetError(error, ErrnoText("Cannot read", path));
    ::close(fd);
    return false;
  }
  // Each append is flushed before the call reports success.
  bool ok = WriteAll(fd, path, bytes) && CountedSync(fd) == 0;
  if (!ok) {
    SetError(error, ErrnoText("Cannot write", path));
    // Half a record at the end would swallow the next one: cut back to the old length.
    if (::ftruncate(fd, info.st_size) == 0) CountedSync(fd);
  }
  if (io::Close(fd, path) != 0 && ok) {
    ok = false;
    SetError(error, ErrnoText("Cannot write", path));
    // The descriptor is gone after a failed close, so the file is shortened by path and reopened
    // only to flush that length.
    if (::truncate(path.c_str(), info.st_size) == 0) {
      int again = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (again >= 0) {
        CountedSync(again);
        ::close(again);
      }
    }
  }
  // A new file's entry lives in its folder, so only an append that created the file needs the
  // folder flushed.
  if (ok && created) {
    std::string flush_error;
    if (!SyncFolder(path.parent_path(), &flush_error)) SetError(warning, flush_error);
  }
  return ok;
}

SaveResult EnsureFile(const DataDir& dir, std::string_view name) {
  if (FileExists(dir, name)) return SaveResult::Ok();
  std::string contents;
  if (EqualsIgnoreCase(name, "Rent.IDX")) {
    contents = EncodeNumberLine(0);
  } else if (EqualsIgnoreCase(name, "ExpList.Dat")) {
    for (std::string_view line : DefaultExpenseCategories()) contents += EncodeBareLine(line);
  }
  // The second existence check catches something at the name that FileExists could not open, such
  // as a folder or an unreadable file.
  std::filesystem::path path = dir.Resolve(name);
  std::error_code ec;
  // Something that is there but cannot be read (a folder, a file without read permission)
  // is not ours to replace; whoever reads it says so.
  if (std::filesystem::exists(path, ec)) return SaveResult::Ok();
  std::string error;
  std::string warning;
  // The temporary name is the requested name plus ".new" under the root, not TempNameFor's shared
  // file.
  if (!ReplaceFile(path, contents, dir.Root() / (std::string(name) + ".new"), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

SaveResult CreateDataFiles(const DataDir& dir) {
  std::string errors;
  std::string warning;
  // Every file is tried even after a failure, and the errors are joined, for example "Rent.IDX: …;
  // Payee.Dat: …"; only the first folder warning is kept.
  for (std::string_view name : FirstRunFiles()) {
    SaveResult made = EnsureFile(dir, name);
    if (!made) {
      if (!errors.empty()) errors += "; ";
      errors += std::string(name) + ": " + made.error;
    } else if (warning.empty()) {
      warning = made.warning;
    }
  }
  if (!errors.empty()) return SaveResult::Failed(errors);
  return SaveResult::SavedWithWarning(warning);
}

SaveResult AddLineIfAbsent(const DataDir& dir, std::string_view name, std::string_view text) {
  std::filesystem::path path = dir.Resolve(name);
  bool readable = false;
  const RecordTable lines = ReadLineTable(path, &readable);
  std::string error;
  std::string warning;
  // Unreadable because it is missing: an empty append creates the file and adds no line, as on
  // first use.
  if (!readable) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      return SaveResult::Failed("it is there but could not be read");
    }
    if (!AppendToFile(path, "", &error, &warning)) return SaveResult::Failed(error);
    return SaveResult::SavedWithWarning(warning);
  }
  for (RecordTable::View line : lines) {
    // Compares the whole first field exactly, so case and spaces count.
    if (line[0] == text) return SaveResult::Ok();
  }
  if (!AppendToFile(path, EncodeBareLine(text), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

std::string_view TempNameFor(std::string_view name) {
  return EqualsIgnoreCase(name, "PropUnit.dat") ? "Prop.Tmp" : "Rent.Tmp";
}

bool WriteRecordFile(const DataDir& dir, std::string_view name, const std::vector<Record>& records,
                     std::string* error, std::string* warning) {
  std::string bytes;
  // Every record is encoded into one buffer first, so the file is replaced in a single ReplaceFile
  // call.
  for (const Record& record : records) bytes += EncodeRecord(record);
  return ReplaceFile(dir.Resolve(name), bytes, dir.Resolve(TempNameFor(name)), error, warning);
}

bool RewriteRecordFile(const DataDir& dir, std::string_view name, std::size_t fields_per_record,
                       const std::function<bool(const Record&)>& matches,
                       const std::optional<Record>& replacement, std::string* error,
                       std::string* warning) {
  std::filesystem::path path = dir.Resolve(name);
  RecordReader reader;
  // A missing file is not an error here; only a file that exists but cannot be opened stops the
  // rewrite.
  if (!reader.Open(path)) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      SetError(error, "Cannot read " + path.string());
      return false;
    }
  }
  // One record at a time from the file's bytes into the new bytes, sized by a first pass: a
  // rewrite holds the old file and the new one, never a string per field or a buffer grown
  // by doubling.
  const std::string replacement_bytes = replacement ? EncodeRecord(*replacement) : std::string();
  Record record;
  auto encode = [&](std::string* out) {
    reader.Rewind();
    std::size_t size = 0;
    bool matched = false;
    auto add = [&](std::string_view bytes) {
      size += bytes.size();
      if (out) *out += bytes;
    };
    while (!reader.AtEnd()) {
      // Clearing each field, instead of assigning a new record, reuses the field buffers from one
      // record to the next.
      for (std::string& field : record) field.clear();
      // A record cut short by the end of the file is kept with its missing fields empty.
      reader.ReadRecord(record, fields_per_record);
      // Each match is replaced separately, so two matching records become two copies of the
      // replacement, or disappear when there is none.
      if (matches(record)) {
        matched = true;
        add(replacement_bytes);
        continue;
      }
      for (std::size_t i = 0; i < record.size(); ++i) {
        if (i > 0) add(",");
        add(QuoteField(record[i]));
      }
      add("\r\n");
    }
    // With no match the replacement goes at the end; with no replacement nothing is added.
    if (!matched) add(replacement_bytes);
    return size;
  };
  std::string bytes;
  // The first pass only counts bytes and the second fills the buffer; for example, records of 40,
  // 55 and 60 bytes reserve 155 bytes once.
  bytes.reserve(encode(nullptr));
  encode(&bytes);
  return ReplaceFile(path, bytes, dir.Resolve(TempNameFor(name)), error, warning);
}

}  // namespace tenvora
