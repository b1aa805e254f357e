#include "shell/replace_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/journal_coding.h"
#include "shell/backup_files.h"

namespace tenvora {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 16;
constexpr std::size_t kMaxJournalBytes = std::size_t{64} << 20;

BackupStepHook& StepHook() {
  static BackupStepHook hook;
  return hook;
}

// Set once the step hook stopped a command: from then on no step of it touches the disk, so
// what is left is what a crash at that step would leave.
thread_local bool stopped = false;

bool StoppedAt(const std::string& step, std::string* error) {
  *error = "Stopped before " + step;
  return false;
}

// Whether something stands at `path` (a link counts, never followed).
bool Exists(const fs::path& path, bool* exists, std::string* error) {
  struct stat info {};
  if (io::Lstat(path, &info) == 0) {
    *exists = true;
    return true;
  }
  if (errno == ENOENT) {
    *exists = false;
    return true;
  }
  *error = ErrnoText("Cannot look at", path);
  return false;
}

bool RenameStep(const std::string& step, const fs::path& from, const fs::path& to,
                std::string* error) {
  if (!StepAllowed(step)) return StoppedAt(step, error);
  if (io::Rename(from, to) != 0) {
    *error = ErrnoText("Cannot replace", to);
    return false;
  }
  return true;
}

bool WriteAll(int fd, const fs::path& path, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = io::Write(fd, path, bytes, size);
    if (n < 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void StartCommand() { stopped = false; }

bool StepAllowed(const std::string& step) {
  if (stopped) return false;
  if (StepHook() && !StepHook()(step)) stopped = true;
  return !stopped;
}

bool CommandStopped() { return stopped; }

bool RemoveStep(const std::string& step, const fs::path& path, std::string* error) {
  if (!StepAllowed(step)) return StoppedAt(step, error);
  if (io::Unlink(path) != 0 && errno != ENOENT) {
    *error = ErrnoText("Cannot remove", path);
    return false;
  }
  return true;
}

bool FlushFolder(const fs::path& folder, std::string* error) {
  if (io::SyncFolder(folder) == 0) return true;
  *error = ErrnoText("Cannot flush the folder", folder);
  return false;
}

// Copies `from` to a new file `to` in pieces (memory never follows the file's size) and
// flushes it. Whatever stood at `to` is removed first. A failure leaves no `to` behind.
bool CopyInPieces(const fs::path& from, const fs::path& to, std::string* error) {
  const int in = io::Open(from, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    *error = ErrnoText("Cannot read", from);
    return false;
  }
  struct stat info {};
  const bool looked = io::Fstat(in, from, &info) == 0;
  if (!looked || !S_ISREG(info.st_mode)) {
    if (looked) errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    *error = ErrnoText("Cannot read", from);
    ::close(in);
    return false;
  }
  const int out = CreateTempFile(to);
  if (out < 0) {
    *error = ErrnoText("Cannot create", to);
    ::close(in);
    return false;
  }
  std::vector<char> piece(kPiece);
  bool ok = true;
  for (;;) {
    const ssize_t n = io::Read(in, from, piece.data(), piece.size());
    if (n < 0) {
      *error = ErrnoText("Cannot read", from);
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, to, piece.data(), static_cast<std::size_t>(n))) {
      *error = ErrnoText("Cannot write", to);
      ok = false;
      break;
    }
  }
  if (ok && io::Fsync(out, to) != 0) {
    *error = ErrnoText("Cannot write", to);
    ok = false;
  }
  if (io::Close(out, to) != 0 && ok) {
    *error = ErrnoText("Cannot write", to);
    ok = false;
  }
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

bool CopyStep(const std::string& step, const fs::path& from, const fs::path& to,
              std::string* error) {
  if (!StepAllowed(step)) return StoppedAt(step, error);
  return CopyInPieces(from, to, error);
}

namespace {

// ---- The journal --------------------------------------------------------------------------

constexpr std::string_view kJournalMagic = "Tenvora replace journal 1";

void PutField(std::string* out, std::string_view field) {
  *out += std::to_string(field.size());
  *out += ':';
  out->append(field);
  *out += '\n';
}

std::string ChecksumText(std::string_view bytes) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(journal_coding::Checksum(bytes)));
  return text;
}

}  // namespace

std::string EncodeReplaceJournal(const ReplaceJournal& journal) {
  std::string out;
  PutField(&out, kJournalMagic);
  PutField(&out, std::string(1, static_cast<char>(journal.state)));
  PutField(&out,
           std::string(journal.keep_asides ? "k" : "-") + (journal.unfinished_before ? "u" : "-"));
  PutField(&out, journal.made_folder);
  PutField(&out, std::to_string(journal.entries.size()));
  for (const ReplaceEntry& entry : journal.entries) {
    PutField(&out, entry.staged);
    PutField(&out, entry.target);
    PutField(&out, entry.aside);
  }
  PutField(&out, ChecksumText(out));
  return out;
}

namespace {

// Reads "<length>:<bytes>\n" fields off the front of a journal.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  bool Next(std::string* field) {
    std::size_t length = 0;
    std::size_t i = pos_;
    const std::size_t digits_start = i;
    while (i < bytes_.size() && bytes_[i] >= '0' && bytes_[i] <= '9' && i - digits_start < 9) {
      length = length * 10 + static_cast<std::size_t>(bytes_[i] - '0');
      ++i;
    }
    if (i == digits_start || i >= bytes_.size() || bytes_[i] != ':') return false;
    ++i;
    if (bytes_.size() - i < length + 1 || bytes_[i + length] != '\n') return false;
    field->assign(bytes_.substr(i, length));
    pos_ = i + length + 1;
    return true;
  }
  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A name the journal may act on: relative, inside its folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('/', start);
    const std::string_view part =
        std::string_view(name).substr(start, end == std::string::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

}  // namespace

std::optional<ReplaceJournal> DecodeReplaceJournal(std::string_view bytes) {
  FieldReader reader(bytes);
  std::string magic, state, flags, count;
  ReplaceJournal journal;
  if (!reader.Next(&magic) || magic != kJournalMagic || !reader.Next(&state) || state.size() != 1 ||
      !reader.Next(&flags) || flags.size() != 2 || !reader.Next(&journal.made_folder) ||
      !reader.Next(&count) || count.empty() || count.size() > 9 ||
      count.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  if (std::string_view("SRUP").find(state[0]) == std::string_view::npos) return std::nullopt;
  journal.state = static_cast<JournalState>(state[0]);
  journal.keep_asides = flags[0] == 'k';
  journal.unfinished_before = flags[1] == 'u';
  if (!journal.made_folder.empty() && !SafeName(journal.made_folder)) return std::nullopt;
  const std::size_t entries = std::stoul(count);
  for (std::size_t i = 0; i < entries; ++i) {
    ReplaceEntry entry;
    if (!reader.Next(&entry.staged) || !reader.Next(&entry.target) || !reader.Next(&entry.aside)) {
      return std::nullopt;
    }
    if (!SafeName(entry.staged) || !SafeName(entry.target) ||
        (!entry.aside.empty() && !SafeName(entry.aside))) {
      return std::nullopt;
    }
    journal.entries.push_back(std::move(entry));
  }
  const std::size_t summed = reader.Position();
  std::string sum;
  if (!reader.Next(&sum) || !reader.AtEnd() || sum != ChecksumText(bytes.substr(0, summed))) {
    return std::nullopt;
  }
  return journal;
}

namespace {

enum class JournalFound { kNone, kFound, kFailed };

JournalFound ReadJournal(const fs::path& path, ReplaceJournal* journal, std::string* error) {
  std::string bytes;
  bool missing = false;
  if (!ReadFileBytes(path, kMaxJournalBytes, &bytes, error, &missing)) {
    return missing ? JournalFound::kNone : JournalFound::kFailed;
  }
  std::optional<ReplaceJournal> decoded = DecodeReplaceJournal(bytes);
  if (!decoded) {
    *error = path.string() + " is damaged";
    return JournalFound::kFailed;
  }
  *journal = std::move(*decoded);
  return JournalFound::kFound;
}

}  // namespace

bool WriteJournal(const JournalPlace& place, const ReplaceJournal& journal, std::string* error) {
  if (!StepAllowed("journal")) return StoppedAt("journal", error);
  // The journal lands whole or not at all (a temporary file renamed over it).
  return ReplaceFile(place.Path(), EncodeReplaceJournal(journal),
                     place.root / (place.name + ".Tmp"), error);
}

namespace {

// The change is over: the journal goes. A folder that cannot be flushed afterwards is a
// warning; the change stands.
bool RemoveJournal(const JournalPlace& place, std::string* error, std::string* warning) {
  if (!RemoveStep("unjournal", place.Path(), error)) return false;
  std::string flush_error;
  if (!FlushFolder(place.root, &flush_error) && warning) *warning = flush_error;
  return true;
}

// What is left when a change ends without its renames: nothing, or the unfinished backup in
// place the folder held before.
bool CloseJournal(const JournalPlace& place, const ReplaceJournal& journal, std::string* error,
                  std::string* warning = nullptr) {
  if (journal.unfinished_before) {
    ReplaceJournal in_place;
    in_place.state = JournalState::kInPlace;
    return WriteJournal(place, in_place, error);
  }
  return RemoveJournal(place, error, warning);
}

}  // namespace

// Clears a change cut short while its copies were being made: nothing was replaced yet.
bool UndoStaging(const JournalPlace& place, const ReplaceJournal& journal, std::string* error) {
  for (const ReplaceEntry& entry : journal.entries) {
    if (!RemoveStep("remove " + entry.staged, place.root / entry.staged, error)) return false;
  }
  if (!journal.made_folder.empty()) {
    const std::string step = "remove " + journal.made_folder;
    if (!StepAllowed(step)) return StoppedAt(step, error);
    std::error_code ec;
    fs::remove_all(place.root / journal.made_folder, ec);
    if (ec) {
      *error = "Cannot remove " + (place.root / journal.made_folder).string() + ": " + ec.message();
      return false;
    }
  }
  return CloseJournal(place, journal, error);
}

namespace {

// Completes the renames. Each entry is judged from what is on disk, so running this again
// after a crash part way through it does the rest: a staged copy still there has not been
// renamed yet, and its target has been moved aside when the aside name is taken.
bool RollForward(const JournalPlace& place, const ReplaceJournal& journal, std::size_t* failed,
                 bool* rename_failed, std::string* error) {
  *rename_failed = false;
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    const ReplaceEntry& entry = journal.entries[i];
    *failed = i;
    const fs::path staged = place.root / entry.staged;
    const fs::path target = place.root / entry.target;
    bool staged_there = false;
    if (!Exists(staged, &staged_there, error)) return false;
    if (!staged_there) continue;
    if (!entry.aside.empty()) {
      const fs::path aside = place.root / entry.aside;
      bool aside_there = false;
      bool target_there = false;
      if (!Exists(aside, &aside_there, error) || !Exists(target, &target_there, error)) {
        return false;
      }
      if (!aside_there && target_there &&
          !RenameStep("aside " + entry.target, target, aside, error)) {
        *rename_failed = true;
        return false;
      }
    }
    if (!RenameStep("rename " + entry.target, staged, target, error)) {
      *rename_failed = true;
      return false;
    }
  }
  return true;
}

// After the renames: the old files of a backup go, the folders are flushed, the journal goes.
bool FinishForward(const JournalPlace& place, const ReplaceJournal& journal, std::string* error,
                   std::string* warning) {
  std::string flush_error;
  if (journal.keep_asides) {
    if (!journal.made_folder.empty() &&
        !FlushFolder(place.root / journal.made_folder, &flush_error))
      *warning = flush_error;
  } else {
    for (const ReplaceEntry& entry : journal.entries) {
      if (entry.aside.empty()) continue;
      if (!RemoveStep("remove " + entry.aside, place.root / entry.aside, error)) return false;
    }
  }
  if (!FlushFolder(place.root, &flush_error)) *warning = flush_error;
  return RemoveJournal(place, error, warning);
}

// Puts back what the renames replaced, last first. Judged from the disk like RollForward:
// an old file still aside goes back over its target; a target that had none is new and goes;
// a staged copy still there was never renamed.
bool RollBack(const JournalPlace& place, const ReplaceJournal& journal, std::string* error) {
  for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
    const fs::path staged = place.root / it->staged;
    const fs::path target = place.root / it->target;
    bool staged_there = false;
    if (!Exists(staged, &staged_there, error)) return false;
    if (!it->aside.empty()) {
      const fs::path aside = place.root / it->aside;
      bool aside_there = false;
      if (!Exists(aside, &aside_there, error)) return false;
      if (aside_there && !RenameStep("put back " + it->target, aside, target, error)) return false;
    } else if (!staged_there) {
      if (!RemoveStep("remove " + it->target, target, error)) return false;
    }
    if (staged_there && !RemoveStep("remove " + it->staged, staged, error)) return false;
  }
  std::string ignored;
  FlushFolder(place.root, &ignored);
  return CloseJournal(place, journal, error);
}

// Undoes the renames of a change that cannot be completed; the journal says so first, so a
// crash while undoing goes on undoing.
bool TakeBack(const JournalPlace& place, ReplaceJournal journal, std::string* error) {
  journal.state = JournalState::kUndoing;
  std::string journal_error;
  if (!WriteJournal(place, journal, &journal_error) && stopped) return StoppedAt("journal", error);
  return RollBack(place, journal, error);
}

}  // namespace

// Settles whatever change the folder's journal records.
Settled Settle(const JournalPlace& place, std::string* error) {
  // A journal cut short while it was written never took effect; its temporary file goes
  // (where the folder can be written to: a backup on read-only media has none).
  io::Unlink(place.root / (place.name + ".Tmp"));
  ReplaceJournal journal;
  switch (ReadJournal(place.Path(), &journal, error)) {
    case JournalFound::kNone:
      return Settled::kClean;
    case JournalFound::kFailed:
      return Settled::kFailed;
    case JournalFound::kFound:
      break;
  }
  const Settled after_undo =
      journal.unfinished_before ? Settled::kUnfinishedInPlace : Settled::kClean;
  switch (journal.state) {
    case JournalState::kInPlace:
      return Settled::kUnfinishedInPlace;
    case JournalState::kStaging:
      return UndoStaging(place, journal, error) ? after_undo : Settled::kFailed;
    case JournalState::kReplacing: {
      std::size_t failed = 0;
      bool rename_failed = false;
      std::string warning;
      if (RollForward(place, journal, &failed, &rename_failed, error)) {
        return FinishForward(place, journal, error, &warning) ? Settled::kClean : Settled::kFailed;
      }
      // Only a rename that cannot be made is a reason to take the change back: once the
      // renames are all made (a backup's old files may be partly removed), it only goes on.
      if (stopped || !rename_failed) return Settled::kFailed;
      std::string forward_error = *error;
      if (TakeBack(place, journal, error)) return after_undo;
      *error = forward_error + "; " + *error;
      return Settled::kFailed;
    }
    case JournalState::kUndoing:
      return RollBack(place, journal, error) ? after_undo : Settled::kFailed;
  }
  return Settled::kFailed;
}

CommitResult Commit(const JournalPlace& place, ReplaceJournal journal) {
  CommitResult result;
  journal.state = JournalState::kReplacing;
  if (!WriteJournal(place, journal, &result.error)) {
    ReplaceJournal staging = journal;
    staging.state = JournalState::kStaging;
    std::string ignored;
    UndoStaging(place, staging, &ignored);
    result.ok = false;
    return result;
  }
  bool rename_failed = false;
  if (!RollForward(place, journal, &result.failed_entry, &rename_failed, &result.error)) {
    std::string ignored;
    TakeBack(place, journal, &ignored);
    result.ok = false;
    result.at_entry = true;
    return result;
  }
  // Every file is in place. Old files or a journal that cannot be removed now are removed
  // by the next settling of the folder; only a folder left unflushed is worth a word.
  std::string error;
  FinishForward(place, journal, &error, &result.warning);
  return result;
}

void SetBackupStepHookForTesting(BackupStepHook hook) { StepHook() = std::move(hook); }

}  // namespace tenvora
