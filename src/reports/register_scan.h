#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/date.h"
#include "data/data_dir.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "reports/date_range.h"

namespace tenvora {

// One transaction met by a register scan: its number and its stored fields (Windows-1252,
// blank-padded; the views live only for the visit). The unit is read only when asked for:
// most transactions are passed over on their date or type before it matters.
struct ScannedTransaction {
  int32_t number = 0;
  TransactionBytes record;
  const RegisterSnapshot* piece = nullptr;
  int32_t index = 0;  // the record within `piece`

  // The unit id of UnitLink.Dat, trimmed, as UTF-8; empty when it has none.
  std::string UnitId() const { return std::string(piece->UnitLink(index).TrimmedUnitId()); }
};

// How a scan went.
struct ScanStatus {
  int32_t count = 0;     // TransactionCount when the scan started
  bool readable = true;  // false: the register holds transactions but Rent.Dat cannot be read
};

// Whether the register can be read: Rent.IDX readable, and Rent.Dat a file that opens (or,
// for an empty register, missing).
bool RegisterReadable(const DataDir& dir, int32_t count);

// Whether a stored date (blank-padded) is a valid date within `range`, and which. Most of a
// long register lies outside a report's range: the entry window's own date forms are read
// straight from their digits and passed over before they are checked to exist.
inline bool StoredDateWithin(std::string_view field, DateRange range, Date* date) {
  const std::string_view text = stored::Trim(field);
  // Every date form ends with its year; one of four digits outside the range's years rules
  // the record out before anything else is read.
  if (text.size() >= 5) {
    const char* end = text.data() + text.size();
    if (stored::IsDigit(end[-1]) && stored::IsDigit(end[-2]) && stored::IsDigit(end[-3]) &&
        stored::IsDigit(end[-4]) && !stored::IsDigit(end[-5])) {
      const int year =
          (end[-4] - '0') * 1000 + (end[-3] - '0') * 100 + (end[-2] - '0') * 10 + (end[-1] - '0');
      if (year < range.from.year || year > range.to.year) return false;
    }
  }
  if (stored::NumericDate(text, date)) return range.Contains(*date) && IsValidDate(*date);
  const std::optional<Date> parsed = ParseDateText(text);
  if (!parsed || !range.Contains(*parsed)) return false;
  *date = *parsed;
  return true;
}

namespace scan_detail {

// Passes each record of a piece on as a ScannedTransaction.
template <typename Visit>
auto EachRecord(Visit& visit) {
  return [&visit](const RegisterSnapshot& piece, int32_t first) {
    const int32_t stored = piece.StoredRecords();
    for (int32_t i = 1; i <= piece.Count(); ++i) {
      ScannedTransaction scanned;
      scanned.number = first + i - 1;
      if (i <= stored) scanned.record = piece.Bytes(i);
      scanned.piece = &piece;
      scanned.index = i;
      visit(static_cast<const ScannedTransaction&>(scanned));
    }
  };
}

}  // namespace scan_detail

// The one pass over the register that the reports filter: records 1 … TransactionCount in
// order, read a piece at a time through a small buffer, so memory stays flat however long
// the register is. A damaged file reads as far as it goes; records past it read empty. A read
// that fails (of Rent.Dat, or of a UnitLink.Dat that is there) makes the scan unreadable.
template <typename Visit>
ScanStatus ScanRegister(const DataDir& dir, Visit&& visit) {
  ScanStatus status;
  std::string error;
  status.count = ForEachRegisterPiece(dir, /*with_unit_links=*/true, scan_detail::EachRecord(visit),
                                      kRegisterPieceRecords, &error);
  // A walk cut short by a failed read is not the register: the report says so instead.
  status.readable = error.empty() && RegisterReadable(dir, status.count);
  return status;
}

// Records first … last of a register of `count` transactions (TransactionCountState's, read
// once for the whole pass), as ScanRegister passes them on: one stretch of a pass that walks
// several side by side. `error` is set when a read failed or Rent.Dat was cut short under the
// walk; whether the register as a whole is readable is RegisterReadable's to say.
template <typename Visit>
void ScanRegisterStretch(const DataDir& dir, int32_t first, int32_t last, int32_t count,
                         Visit&& visit, std::string* error) {
  ForEachRegisterPieceIn(dir, /*with_unit_links=*/true, first, last, count,
                         scan_detail::EachRecord(visit), kRegisterPieceRecords, error);
}

// The same, passing on only the transactions whose stored date is a valid date within
// `range` (both days included): visit(transaction, date).
template <typename Visit>
ScanStatus ScanRegisterWithin(const DataDir& dir, DateRange range, Visit&& visit) {
  return ScanRegister(dir, [&](const ScannedTransaction& t) {
    Date date;
    if (StoredDateWithin(t.record.trans_date, range, &date)) visit(t, date);
  });
}

}  // namespace tenvora
