#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

// Yes when the file can be opened for reading. Never fails.
bool FileExists(const DataDir& dir, std::string_view name);

// Replaces `target` with `bytes` so that a crash at any instant leaves either the old file
// or the new one: the bytes go to `temp` (in the same folder), are flushed to disk, and the
// temporary file is renamed over the target; then the folder itself is flushed. Whatever
// stands at `temp` (a leftover of a crash, a planted link) is removed first and the temporary
// file created new (O_EXCL | O_NOFOLLOW), so a link there never redirects the write.
// False, with `error` set and the target as it was, when the new content did not land. True
// once it is in place; when the folder could not be flushed afterwards `warning` gets the
// reason (UnconfirmedSaveMessage): the change stands, and a retry would make it twice.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes,
                 const std::filesystem::path& temp, std::string* error = nullptr,
                 std::string* warning = nullptr);

// Creates `temp` new for writing, after removing whatever stood at its name (a link is
// removed, never followed). -1 with errno set on failure.
int CreateTempFile(const std::filesystem::path& temp);

// Appends bytes to a file, creating it when missing, and flushes them to disk. False, with
// `error` set and the file cut back to its old length, when the bytes did not land. When the
// append created the file, its folder is flushed too; a failure there is the `warning`, as
// for ReplaceFile.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                  std::string* error = nullptr, std::string* warning = nullptr);

// The fsync calls this process has made through the functions above (files and folders,
// failed ones included); there so benchmarks can check a save costs a fixed number of them.
std::uint64_t FileSyncCount();
// Flushes a folder (its entries: a rename or a new file in it), through the fault seam and
// counted in FileSyncCount. False with `error` (when given) set on a failure.
bool SyncFolder(const std::filesystem::path& folder, std::string* error = nullptr);
// fsync(fd), counted in FileSyncCount: every flush of the data layer goes through here.
// `path` is the file fd was opened by, for the fault seam (io_faults.h).
int SyncFile(int fd, const std::filesystem::path& path = {});
// Writes all of `bytes` at `offset` (pwrite until done; EINTR retried). False on an error.
bool WriteAt(int fd, std::string_view bytes, long long offset,
             const std::filesystem::path& path = {});
// Reads up to `size` bytes at `offset` into `out` (pread until done; EINTR retried). The
// number read: fewer where the file ends or a read fails (`failed`, when given, tells which).
std::size_t ReadAt(int fd, char* out, std::size_t size, long long offset,
                   const std::filesystem::path& path = {}, bool* failed = nullptr);

// Creates the file with its first-run contents when FileExists says no: "0" for Rent.IDX,
// the default expense categories for ExpList.Dat, nothing for any other name. Failed when it
// was missing and could not be made (the error does not name the file; the caller does).
SaveResult EnsureFile(const DataDir& dir, std::string_view name);

// The first-run creation of every data file, in its fixed order; files already there are
// left untouched, whatever they hold. Every file is tried; the result names those that could
// not be made (or, all made, a folder flush that failed).
SaveResult CreateDataFiles(const DataDir& dir);

// The data files CreateDataFiles makes, in order.
const std::vector<std::string_view>& FirstRunFiles();

// The 14 default expense categories (the last keeps its trailing blank).
const std::vector<std::string_view>& DefaultExpenseCategories();

// Appends `text` as a bare line unless a line equal to it (case and blanks count) is
// there. A missing file is created empty and nothing is added (the classic first use). A
// file that is there but cannot be read is left alone, and that is a failure, as is a
// create or append that did not land. The error does not name the file; the caller does.
SaveResult AddLineIfAbsent(const DataDir& dir, std::string_view name, std::string_view text);

// The temporary file a rewrite of `name` goes through: "Prop.Tmp" for PropUnit.dat,
// "Rent.Tmp" for every other file.
std::string_view TempNameFor(std::string_view name);

// Rewrites a record file through its temporary file: every record for which `matches`
// holds is replaced by `replacement`, or left out when `replacement` is empty; when a
// replacement is given and nothing matched it is added at the end. A file that does not
// exist counts as empty; one that exists but cannot be read is left alone and the call
// fails, so that a passing fault never costs the user the file's records. True once the new
// content is in place, with `warning` set as by ReplaceFile when the folder was not flushed.
bool RewriteRecordFile(const DataDir& dir, std::string_view name, std::size_t fields_per_record,
                       const std::function<bool(const Record&)>& matches,
                       const std::optional<Record>& replacement, std::string* error = nullptr,
                       std::string* warning = nullptr);

// Writes the records as the whole new content of the file (through its temporary file);
// `warning` as for ReplaceFile.
bool WriteRecordFile(const DataDir& dir, std::string_view name, const std::vector<Record>& records,
                     std::string* error = nullptr, std::string* warning = nullptr);

}  // namespace tenvora
