#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_dir.h"
#include "data/register.h"

namespace tenvora {

// What the export says when the register could not be read; `reason` names the file.
std::string RegisterCsvUnreadableMessage(std::string_view reason);

// The register as CSV text (see common/csv.h): the byte-order mark, a header row, then one row per
// transaction number, read a piece at a time: "ID", "Date" (yyyy-mm-dd when it is a date, otherwise
// as typed), "Payee", "Amount" (as stored, a plain number), "Unit", "Category", "Memo" and "Type"
// (the stored type letter), then "Net": the amount as it moves the balance (+amount for income,
// -amount for an expense, empty for deposits, credits and fees), so that a spreadsheet's sum of
// it is the register's balance; texts without their blank padding. Nothing, with `error` (when
// given) naming the file, when Rent.IDX or Rent.Dat cannot be read or measured, when UnitLink.Dat
// is there but cannot be read, or when records the count promises could not be read: a register
// that could not be read must not export as an empty one. A missing UnitLink.Dat (links lost)
// exports every Unit blank, as the register shows it.
// The same text handed to `write` a stretch at a time as it is made, one reused buffer for
// every row, so memory stays flat however long the register is. Stops when `write` returns
// false. False when the register could not be read (with `error`, as above: what was handed
// on is then not the whole register) or a write failed.
bool WriteRegisterCsv(const DataDir& dir, const std::function<bool(std::string_view)>& write,
                      int32_t piece_records = kRegisterPieceRecords, std::string* error = nullptr);

std::optional<std::string> RegisterCsv(const DataDir& dir,
                                       int32_t piece_records = kRegisterPieceRecords,
                                       std::string* error = nullptr);

// What writing the register's CSV file came to.
struct RegisterCsvFileResult {
  bool written = false;
  // Why not, naming the file: the register could not be read (`unreadable`), or the CSV file
  // could not be written (`write_error`). Either way a file already at the target is as it was.
  std::string unreadable;
  std::string write_error;
};

// The register's CSV (as RegisterCsv) streamed into a temporary file beside `target`, which
// replaces the target only once the whole register was read and written (see CsvFileWriter).
RegisterCsvFileResult WriteRegisterCsvFile(const DataDir& dir, const std::filesystem::path& target,
                                           int32_t piece_records = kRegisterPieceRecords);

}  // namespace tenvora
