#include "data/unit_history.h"

#include <system_error>

#include "common/codepage.h"
#include "data/file_store.h"
#include "data/record_file.h"
#include "data/unit_file_name.h"

namespace tenvora {

UnitHistory ReadUnitHistory(const DataDir& dir, std::string_view unit_id,
                            std::string_view extension, const std::vector<std::string>& unit_ids) {
  UnitHistory history;
  const UnitFile file = FindUnitFile(dir, unit_id, extension, unit_ids);
  history.path = file.path;
  if (file.path.empty()) {
    history.state = HistoryState::kNoName;
    return history;
  }
  bool readable = false;
  // Compact lines: a log of blank lines costs a few times its size, not a string per line.
  const RecordTable lines = ReadLineTable(file.path, &readable);
  if (!readable) {
    std::error_code ec;
    history.state = std::filesystem::exists(file.path, ec) || ec ? HistoryState::kUnreadable
                                                                 : HistoryState::kMissing;
    return history;
  }
  history.state = HistoryState::kRead;
  std::size_t size = 0;
  for (RecordTable::View line : lines) size += line[0].size() + 2;
  history.text.reserve(size);
  for (RecordTable::View line : lines) {
    history.text += line[0];
    history.text += "\r\n";
  }
  return history;
}

HistorySave AppendUnitHistory(const DataDir& dir, std::string_view unit_id,
                              std::string_view extension, const std::vector<std::string>& unit_ids,
                              std::string_view entry) {
  HistorySave save;
  const UnitHistory stored = ReadUnitHistory(dir, unit_id, extension, unit_ids);
  save.state = stored.state;
  if (stored.state == HistoryState::kNoName) {
    save.error = "The unit id cannot name a file";
    return save;
  }
  if (stored.state == HistoryState::kUnreadable) {
    save.error = "Cannot read " + stored.path.string();
    return save;
  }
  save.history = stored.text;
  save.history += entry;
  const std::string bytes = Utf8ToCp1252(save.history + "\r\n");
  // One file replaced whole: the entry is all there or not at all. Once it is in place it is
  // saved, even when the folder could not be flushed (then `warning` says so).
  save.ok = ReplaceFile(stored.path, bytes, dir.Resolve("Rent.Tmp"), &save.error, &save.warning);
  return save;
}

}  // namespace tenvora
