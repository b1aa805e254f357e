#pragma once

#include <optional>
#include <string>

#include "data/data_dir.h"
#include "data/register.h"

namespace tenvora {

inline constexpr const char* kRegisterCsvUnreadableMessage =
    "Tenvora could not read the transaction register (Rent.Dat). Nothing was exported.";

// The register as CSV text (see common/csv.h): the byte-order mark, a header row, then one row per
// transaction number, read a piece at a time: "ID", "Date" (yyyy-mm-dd when it is a date, otherwise
// as typed), "Payee", "Amount" (as stored, a plain number), "Unit", "Category", "Memo" and "Type"
// (the stored type letter), texts without their blank padding. Nothing when Rent.IDX or Rent.Dat
// cannot be read, or records the count promises could not be read.
std::optional<std::string> RegisterCsv(const DataDir& dir,
                                       int32_t piece_records = kRegisterPieceRecords);

}  // namespace tenvora
