#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"

namespace tenvora {

// Each unit keeps its logbook ("A101.Log") and its work history ("A101.Wrk") in a file named
// after its UnitId. A unit id is typed text, so it is made into a safe name here, in one
// place, and nowhere else:
// - an id that is a plain file name is used as it stands ("A101" gives "A101.Log");
// - a character that cannot stand in a file name here or on the systems data folders come
//   from ("/", "\", ":", "*", "?", double quote, "<", ">", "|", control characters) is
//   written as "%XX" (its byte in hexadecimal, upper case); so is a "%" that is followed by
//   two hexadecimal digits, so that no two ids ever share a name ("a/" gives "a%2F.Log",
//   "a%2F" gives "a%252F.Log");
// - an empty id, "." and ".." have no name.
// The result never holds a folder separator, so the file stays inside the data folder.
std::optional<std::string> UnitFileName(std::string_view unit_id, std::string_view extension);

struct UnitFile {
  // Empty when the id has no name (see UnitFileName).
  std::filesystem::path path;
  // The file is there under `path` (it may still be unreadable: a folder, no permission).
  bool exists = false;
};

// Where a unit's file is. Unit ids are compared exactly but the files of older data folders
// may differ in case: the file of exactly the safe name is taken first; failing that, a file
// whose name differs from it only in case, provided no other unit in `unit_ids` has an id
// that differs from this one only in case (so unit "a1" never reads or writes "A1.Log" while
// there is a unit "A1"), and provided there is only one such file. Otherwise the path of the
// exact name, where a new file is created.
UnitFile FindUnitFile(const DataDir& dir, std::string_view unit_id, std::string_view extension,
                      const std::vector<std::string>& unit_ids);

}  // namespace tenvora
