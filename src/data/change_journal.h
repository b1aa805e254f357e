#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/save_result.h"

namespace tenvora {

// Some changes replace several files that must agree: a deposit adds its checks to
// Checks.Lst and its cash to Deposit.Lst, a move-out adds the tenant to OldRent.dat and makes
// the unit vacant in RentInfo.Dat. Each such change first writes the whole new content of
// every file to one journal beside them, with a checksum; only once the journal is on disk
// are the files replaced (each crash-safely), then the journal is removed. A whole journal
// found later is applied again (it holds whole contents, so applying twice changes nothing);
// a partial one is a change that never started and is thrown away. A failure part way in a
// running program puts back what had landed, so a change reported failed changed nothing and
// a retry cannot make it twice.
//
// The name ends in none of the extensions a backup copies (.dat, .lst, .log, .wrk, .idx) and
// differs from the register's own journal.
inline constexpr std::string_view kChangeJournalName = "Change.Jnl";
// The temporary file each replacement of a journalled change goes through.
inline constexpr std::string_view kChangeTempName = "Change.Tmp";

struct FileChange {
  std::string name;   // a bare file name in the data folder, matched without regard to case
  std::string bytes;  // its whole new content
  friend bool operator==(const FileChange&, const FileChange&) = default;
};

// The journal's bytes: a magic word, each file's name and content, a checksum over all of it
// and an end mark.
std::string EncodeChangeJournal(const std::vector<FileChange>& files);
// nullopt unless the bytes are one whole journal whose checksum agrees and whose names are
// bare file names (no folder, no "." or "..").
std::optional<std::vector<FileChange>> DecodeChangeJournal(std::string_view bytes);

// A file as it stood before a change, read once (after a journal left over was settled).
struct FileBefore {
  std::string name;  // as given to ApplyFileChange
  bool existed = false;
  std::string bytes;  // empty when it did not exist
};

// Computes a change from the files as they stand: the new whole content of some or all of the
// files read (`before` is in the order the names were given). Adding no file makes no change.
// A failure returned is the change's failure; nothing is written then.
using ChangeBuilder = std::function<SaveResult(const std::vector<FileBefore>& before,
                                               std::vector<FileChange>& files)>;

// Makes the change: settles a journal left over, reads each named file once (the old content
// is both what `build` computes from and what is put back on a failure), writes the journal,
// replaces each file, removes the journal. Failed only when nothing of the change remains in
// place; `failed_name`, when given, then names the file that could not be read or written
// (empty when the journal itself failed). Saved with a warning when it landed but a folder
// could not be flushed.
SaveResult ApplyFileChange(const DataDir& dir, const std::vector<std::string>& names,
                           const ChangeBuilder& build, std::string* failed_name = nullptr);
// The same with the new contents known beforehand.
SaveResult ApplyFileChange(const DataDir& dir, const std::vector<FileChange>& files,
                           std::string* failed_name = nullptr);

// Completes a change a crash interrupted (a whole journal) or throws away one that never
// started (a partial journal). Ok when there is no journal. Called at start-up, before
// anything reads the files; a failure leaves the journal for the next try.
SaveResult SettleChangeJournal(const DataDir& dir);

// A test stops a change part way, as a crash would: called before each step with its name
// ("journal", then each file's name as given, then "remove"); false stops the change there,
// and nothing is put back.
using ChangeStepHook = bool (*)(std::string_view step);
void SetChangeStepHookForTesting(ChangeStepHook hook);

}  // namespace tenvora
