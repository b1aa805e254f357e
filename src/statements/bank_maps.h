#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/save_result.h"
#include "statements/statement.h"

namespace tenvora {

inline constexpr std::string_view kBankMapsFile = "BankMaps.Dat";

enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };
enum class TextEncoding { kUtf8, kWindows1252 };

// How one bank's CSV export reads: which column (from 1; 0 for none) holds what. Amounts come
// from one signed column or from a debit column (money out) and a credit column (money in).
struct BankMapping {
  std::string name;
  int date_column = 1;
  int payee_column = 2;
  int memo_column = 0;
  int amount_column = 3;  // 0 when debit and credit columns are used
  int debit_column = 0;
  int credit_column = 0;
  DateOrder date_order = DateOrder::kMonthDayYear;
  bool skip_header = true;
  char separator = ',';
  TextEncoding encoding = TextEncoding::kUtf8;

  bool UsesDebitCredit() const { return amount_column == 0; }
  friend bool operator==(const BankMapping&, const BankMapping&) = default;
};

// Why a mapping cannot be used (a column missing, one column for two things), or nothing.
std::optional<std::string> MappingProblem(const BankMapping& mapping);

// BankMaps.Dat: one record per mapping, in the record-file form. A missing file holds none;
// `readable` is false (and `error` set) when it is there but cannot be read.
std::vector<BankMapping> ReadBankMaps(const DataDir& dir, bool* readable = nullptr,
                                      std::string* error = nullptr);
// Replaces the mapping of the same name (case ignored) or adds it; creates the file with the
// first mapping saved.
SaveResult SaveBankMap(const DataDir& dir, const BankMapping& mapping);

// A date in the given order, with "/", "-" or "." between its numbers (leading zeros or not;
// two-digit years 00-29 are 20xx, 30-99 19xx); nothing when it is no real date.
std::optional<Date> ParseOrderedDate(std::string_view text, DateOrder order);
// An amount as banks write it: "-45.10", "1,234.56", "$12.00", "(45.10)", "45.10-", "+3";
// nothing when the text holds anything else. An empty text is nothing too.
std::optional<Money> ParseBankAmount(std::string_view text);

// The statement in `bytes` read with the mapping; `file` names it in messages.
StatementRead ReadCsvStatement(std::string_view bytes, const BankMapping& mapping,
                               const std::string& file);

}  // namespace tenvora
