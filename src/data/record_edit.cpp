/*
 * Loads a record file whole so a caller can edit and rewrite it; a missing file gives an empty
 * list, but a file that exists yet cannot be read fails.
 */
#include "data/record_edit.h"

#include <filesystem>
#include <system_error>

namespace tenvora {

bool ReadRecordsForRewrite(const DataDir& dir, std::string_view name, std::size_t count,
                           std::vector<Record>& records, std::string& error) {
  std::filesystem::path path = dir.Resolve(name);
  bool readable = false;
  records = ReadAllRecords(path, count, ReadFailure::kIgnore, &readable).ToRecords();
  std::error_code ec;
  if (!readable && std::filesystem::exists(path, ec)) {
    error = "Cannot read " + path.string();
    return false;
  }
  return true;
}

}  // namespace tenvora
