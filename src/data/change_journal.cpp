#include "data/change_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/journal_coding.h"

namespace tenvora {
namespace {

constexpr std::string_view kMagic = "TVC1";
constexpr std::string_view kEndMark = "END.";
// A change touches two files; anything far beyond is damage.
constexpr std::uint64_t kMaxFiles = 16;
constexpr std::uint64_t kMaxNameBytes = 255;

ChangeStepHook step_hook = nullptr;
// Set when the test hook stopped a change: that stands for a crash, so nothing is put back.
bool stopped_by_hook = false;

bool Step(std::string_view name) {
  if (step_hook == nullptr || step_hook(name)) return true;
  stopped_by_hook = true;
  return false;
}

using journal_coding::Checksum;
using journal_coding::GetInt;
using journal_coding::PutInt;

bool IsBareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::filesystem::path JournalPath(const DataDir& dir) {
  return dir.Root() / std::string(kChangeJournalName);
}

void KeepFirst(std::string* warning, const std::string& why) {
  if (warning->empty()) *warning = why;
}

// Replaces each file with its content in the journal, in order. On a failure `*done` is the
// number replaced before it.
SaveResult ReplaceAll(const DataDir& dir, const std::vector<FileChange>& files, bool with_steps,
                      std::size_t* done, std::string* warning) {
  *done = 0;
  for (const FileChange& file : files) {
    if (with_steps && !Step(file.name)) return SaveResult::Failed("Stopped before " + file.name);
    std::string error;
    std::string flush;
    if (!ReplaceFile(dir.Resolve(file.name), file.bytes, dir.Resolve(kChangeTempName), &error,
                     &flush)) {
      return SaveResult::Failed(error);
    }
    if (!flush.empty()) KeepFirst(warning, flush);
    ++*done;
  }
  return SaveResult::Ok();
}

// Removes the journal and flushes the folder, so that a journal of whole contents never comes
// back after later changes to its files (applying it then would undo them).
SaveResult RemoveJournal(const DataDir& dir, std::string* warning) {
  const std::filesystem::path path = JournalPath(dir);
  if (io::Unlink(path) != 0 && errno != ENOENT) {
    return SaveResult::Failed(ErrnoText("Cannot remove", path));
  }
  if (io::SyncFolder(dir.Root()) != 0) {
    KeepFirst(warning, ErrnoText("Cannot flush the folder", dir.Root()));
  }
  return SaveResult::Ok();
}

// The journal on disk, flushed. False (with nothing left behind) when it could not be
// written; a folder that could not be flushed afterwards is only a warning.
bool WriteJournal(const DataDir& dir, std::string_view bytes, std::string* error,
                  std::string* warning) {
  const std::filesystem::path path = JournalPath(dir);
  const int fd = CreateTempFile(path);
  if (fd < 0) {
    *error = ErrnoText("Cannot create", path);
    return false;
  }
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = io::Write(fd, path, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && io::Fsync(fd, path) == 0;
  if (!ok) *error = ErrnoText("Cannot write", path);
  if (io::Close(fd, path) != 0 && ok) {
    ok = false;
    *error = ErrnoText("Cannot write", path);
  }
  if (!ok) {
    ::unlink(path.c_str());
    return false;
  }
  if (io::SyncFolder(dir.Root()) != 0) {
    KeepFirst(warning, ErrnoText("Cannot flush the folder", dir.Root()));
  }
  return true;
}

// Puts back a file's content from before the change, when the change fails part way.
bool PutBack(const DataDir& dir, const FileChange& file, const FileBefore& before) {
  const std::filesystem::path path = dir.Resolve(file.name);
  if (!before.existed) return io::Unlink(path) == 0 || errno == ENOENT;
  return ReplaceFile(path, before.bytes, dir.Resolve(kChangeTempName));
}

}  // namespace

void SetChangeStepHookForTesting(ChangeStepHook hook) { step_hook = hook; }

std::string EncodeChangeJournal(const std::vector<FileChange>& files) {
  std::string out(kMagic);
  // Sized at once: a journal grown by doubling would for a moment hold it up to three times.
  std::size_t size = kMagic.size() + 4 + 8 + kEndMark.size();
  for (const FileChange& file : files) size += 2 + file.name.size() + 8 + file.bytes.size();
  out.reserve(size);
  PutInt(out, files.size(), 4);
  for (const FileChange& file : files) {
    PutInt(out, file.name.size(), 2);
    out += file.name;
    PutInt(out, file.bytes.size(), 8);
    out += file.bytes;
  }
  PutInt(out, Checksum(out), 8);
  out += kEndMark;
  return out;
}

std::optional<std::vector<FileChange>> DecodeChangeJournal(std::string_view bytes) {
  constexpr std::size_t kTrailer = 8 + kEndMark.size();
  if (bytes.size() < kMagic.size() + 4 + kTrailer) return std::nullopt;
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (bytes.substr(bytes.size() - kEndMark.size()) != kEndMark) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kTrailer);
  std::string_view sum_bytes = bytes.substr(body.size(), 8);
  std::uint64_t sum = 0;
  if (!GetInt(sum_bytes, 8, &sum) || sum != Checksum(body)) return std::nullopt;

  std::string_view in = body.substr(kMagic.size());
  std::uint64_t count = 0;
  if (!GetInt(in, 4, &count) || count > kMaxFiles) return std::nullopt;
  std::vector<FileChange> files;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t name_size = 0;
    if (!GetInt(in, 2, &name_size) || name_size > kMaxNameBytes || name_size > in.size()) {
      return std::nullopt;
    }
    FileChange file;
    file.name = std::string(in.substr(0, name_size));
    in.remove_prefix(name_size);
    std::uint64_t size = 0;
    if (!IsBareName(file.name) || !GetInt(in, 8, &size) || size > in.size()) return std::nullopt;
    file.bytes = std::string(in.substr(0, size));
    in.remove_prefix(size);
    files.push_back(std::move(file));
  }
  if (!in.empty()) return std::nullopt;
  return files;
}

SaveResult ApplyFileChange(const DataDir& dir, const std::vector<FileChange>& files,
                           std::string* failed_name) {
  std::vector<std::string> names;
  for (const FileChange& file : files) names.push_back(file.name);
  return ApplyFileChange(
      dir, names,
      [&files](const std::vector<FileBefore>&, std::vector<FileChange>& out) {
        out = files;
        return SaveResult::Ok();
      },
      failed_name);
}

SaveResult ApplyFileChange(const DataDir& dir, const std::vector<std::string>& names,
                           const ChangeBuilder& build, std::string* failed_name) {
  if (failed_name) failed_name->clear();
  // A change left by a crash lands (or goes) first: the old contents read below must be the
  // settled ones.
  if (SaveResult settled = SettleChangeJournal(dir); !settled) return settled;

  std::vector<FileBefore> read(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!IsBareName(names[i])) return SaveResult::Failed("Bad file name " + names[i]);
    read[i].name = names[i];
    std::string error;
    bool missing = false;
    read[i].existed =
        ReadFileBytes(dir.Resolve(names[i]), kMaxDocumentBytes, &read[i].bytes, &error, &missing);
    if (!read[i].existed && !missing) {
      // Rewriting a file that could not be read would lose what it holds.
      if (failed_name) *failed_name = names[i];
      return SaveResult::Failed(error);
    }
  }
  std::vector<FileChange> files;
  if (SaveResult built = build(read, files); !built) return built;
  if (files.empty()) return SaveResult::Ok();
  // Each file changed must be one read above: its old content is what a failure puts back.
  std::vector<const FileBefore*> before(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (const FileBefore& file : read) {
      if (EqualsIgnoreCase(file.name, files[i].name)) before[i] = &file;
    }
    if (!before[i]) return SaveResult::Failed(files[i].name + " was not read before the change");
  }

  if (!Step("journal")) return SaveResult::Failed("Stopped before the journal");
  std::string error;
  std::string warning;
  if (!WriteJournal(dir, EncodeChangeJournal(files), &error, &warning)) {
    return SaveResult::Failed(error);
  }

  std::size_t done = 0;
  stopped_by_hook = false;
  SaveResult replaced = ReplaceAll(dir, files, true, &done, &warning);
  if (!replaced) {
    if (done < files.size() && failed_name) *failed_name = files[done].name;
    // A test's stop stands for a crash: the journal stays for the settling.
    if (stopped_by_hook) return replaced;
    bool put_back = true;
    for (std::size_t i = done; i-- > 0;) put_back = PutBack(dir, files[i], *before[i]) && put_back;
    if (put_back) {
      std::string ignored;
      RemoveJournal(dir, &ignored);
      return replaced;
    }
    // Neither way back nor forward now: the journal on disk completes the change at the next
    // start, so it counts as made; a retry would make it twice.
    return SaveResult::SavedWithWarning(replaced.error +
                                        "; it will be completed when Tenvora next starts");
  }
  if (!Step("remove")) return SaveResult::Failed("Stopped before removing the journal");
  if (SaveResult removed = RemoveJournal(dir, &warning); !removed) {
    // The files hold the change; the journal only repeats it.
    KeepFirst(&warning, removed.error);
  }
  return SaveResult::SavedWithWarning(std::move(warning));
}

SaveResult SettleChangeJournal(const DataDir& dir) {
  const std::filesystem::path path = JournalPath(dir);
  struct stat info {};
  if (io::Lstat(path, &info) != 0) {
    if (errno == ENOENT) return SaveResult::Ok();
    return SaveResult::Failed(ErrnoText("Cannot read", path));
  }
  std::string warning;
  if (S_ISREG(info.st_mode)) {
    std::string bytes;
    std::string error;
    if (!ReadFileBytes(path, kMaxDocumentBytes, &bytes, &error)) return SaveResult::Failed(error);
    if (std::optional<std::vector<FileChange>> files = DecodeChangeJournal(bytes)) {
      std::size_t done = 0;
      if (SaveResult replaced = ReplaceAll(dir, *files, false, &done, &warning); !replaced) {
        return replaced;
      }
    }
  }
  // Anything else standing at the name (a partial journal, a link) is no change to make.
  if (SaveResult removed = RemoveJournal(dir, &warning); !removed) return removed;
  return SaveResult::SavedWithWarning(std::move(warning));
}

}  // namespace tenvora
