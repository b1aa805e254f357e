#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// How back up and restore replace a set of files all or nothing, across a crash (see
// backup_files.h). The journal lives in the folder whose files are replaced and is settled
// from what is on disk, so settling it again after a crash part way through does the rest.

enum class JournalState : char {
  kStaging = 'S',    // new copies being made under their staged names: a crash here is undone
  kReplacing = 'R',  // every copy made and flushed: the renames are completed
  kUndoing = 'U',    // a rename could not be made: what was replaced is put back
  kInPlace = 'P',    // a backup in place under way: the folder holds no whole backup
};

struct ReplaceEntry {
  std::string staged;  // every name relative to the journal's folder
  std::string target;
  std::string aside;  // where the old target is moved; empty when there is none to keep
};

struct ReplaceJournal {
  JournalState state = JournalState::kStaging;
  // A restore keeps the old files moved aside (its "Before restore ..." folder); a backup
  // removes them once the new one stands whole.
  bool keep_asides = false;
  // The backup folder held an unfinished backup in place before: undoing this one leaves it so.
  bool unfinished_before = false;
  // A folder made for this change, removed when it is undone before any rename.
  std::string made_folder;
  std::vector<ReplaceEntry> entries;
};

// Length-prefixed fields and a checksum: any file name survives the trip.
std::string EncodeReplaceJournal(const ReplaceJournal& journal);
// nullopt unless the bytes are one whole journal whose checksum agrees and whose names all
// stay inside the journal's folder.
std::optional<ReplaceJournal> DecodeReplaceJournal(std::string_view bytes);

// A journal by its folder and name.
struct JournalPlace {
  std::filesystem::path root;
  std::string name;
  std::filesystem::path Path() const { return root / name; }
};

// ---- Steps. Every change on disk goes through StepAllowed first, so a test can stop a
// command at any step as a crash would (SetBackupStepHookForTesting).

// Starts a command: a stop of the previous one no longer holds.
void StartCommand();
// False once the hook stopped the command: nothing more may be changed on disk.
bool StepAllowed(const std::string& step);
bool CommandStopped();

// Copies `from` to a new file `to` in pieces (memory never follows the file's size), through
// the io:: wrappers, and flushes it. Whatever stood at `to` is removed first (a link there
// is removed, never followed). A failure leaves no `to` behind; a read error is a failure.
bool CopyInPieces(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::string* error);
bool CopyStep(const std::string& step, const std::filesystem::path& from,
              const std::filesystem::path& to, std::string* error);
// Removes a file; one that is not there is fine.
bool RemoveStep(const std::string& step, const std::filesystem::path& path, std::string* error);
bool FlushFolder(const std::filesystem::path& folder, std::string* error);

// ---- The journal's life.

bool WriteJournal(const JournalPlace& place, const ReplaceJournal& journal, std::string* error);
// Ends a change that was cut short while its copies were being made: the copies and the
// made folder go, nothing was replaced.
bool UndoStaging(const JournalPlace& place, const ReplaceJournal& journal, std::string* error);

enum class Settled { kClean, kUnfinishedInPlace, kFailed };
// Settles whatever change the folder's journal records: copies cut short are cleared away,
// renames under way completed, and undone only when a rename cannot be made.
Settled Settle(const JournalPlace& place, std::string* error);

struct CommitResult {
  bool ok = true;
  std::size_t failed_entry = 0;  // the entry whose rename failed
  bool at_entry = false;         // the failure concerns that entry
  std::string error;
  std::string warning;  // done, but a folder could not be flushed or the journal removed
};
// Makes the renames of a change whose copies are all staged and flushed (the journal is
// rewritten as kReplacing first). On a failed rename the renames already made are undone.
CommitResult Commit(const JournalPlace& place, ReplaceJournal journal);

}  // namespace tenvora
