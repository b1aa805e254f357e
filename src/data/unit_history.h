#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"

namespace tenvora {

// A unit's logbook and its work history: plain text files (not record files) named after
// the unit (data/unit_file_name.h), entries only ever added, oldest first.
inline constexpr std::string_view kLogExtension = ".Log";
inline constexpr std::string_view kWorkExtension = ".Wrk";

enum class HistoryState {
  kRead,        // the file was read
  kMissing,     // no file yet: nothing recorded for the unit
  kUnreadable,  // the file is there but cannot be read (a folder, no permission)
  kNoName,      // the unit id cannot name a file (empty, "." or "..")
};

struct UnitHistory {
  HistoryState state = HistoryState::kMissing;
  // Every line of the file followed by CR LF (UTF-8); empty unless read.
  std::string text;
  std::filesystem::path path;
};

// Reads the unit's file line by line. `unit_ids` are the units of RentUnit.Dat, which decide
// whether a file spelled in another case may be this unit's (FindUnitFile).
UnitHistory ReadUnitHistory(const DataDir& dir, std::string_view unit_id,
                            std::string_view extension, const std::vector<std::string>& unit_ids);

struct HistorySave {
  HistoryState state = HistoryState::kRead;  // kUnreadable or kNoName: refused, nothing written
  bool ok = false;
  std::string error;
  // Set (ok true) when the entry landed but the folder could not be flushed: the reason for
  // UnconfirmedSaveMessage. A retry would add the entry twice.
  std::string warning;
  // The stored history with the entry added (what the file holds, but for its last CR LF).
  std::string history;
};

// Adds an entry to the unit's file: the history stored now (read again here, so an entry
// saved meanwhile or a unit typed rather than chosen never costs the file its content),
// then `entry`, then one more CR LF, written through the crash-safe replace. A file that is
// there but cannot be read is left as it is and the save refused.
HistorySave AppendUnitHistory(const DataDir& dir, std::string_view unit_id,
                              std::string_view extension, const std::vector<std::string>& unit_ids,
                              std::string_view entry);

}  // namespace tenvora
