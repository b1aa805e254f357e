/*
 * Keeps bank CSV column mappings in the bank maps record file, eleven fields per record, and uses
 * a mapping to turn a statement file's bytes into dated lines with signed amounts. Reading decodes
 * each record and passes over those that fail to decode or break the rules. Saving checks the
 * mapping with MappingProblem, then rewrites the file, replacing the record whose name matches
 * ignoring case. ReadCsvStatement checks the mapping, converts Windows-1252 text when asked,
 * splits the rows with ReadCsvRows, then reads each row's date and amount. The first bad row ends
 * the import with an error naming the file and line, and ok stays false.
 */
#include "statements/bank_maps.h"

#include <charconv>

#include "common/codepage.h"
#include "data/file_store.h"
#include "data/record_file.h"
#include "statements/csv_reader.h"

namespace tenvora {
namespace {

// Name, six column numbers, date order, header flag, separator and encoding, in the order that
// EncodeMapping writes and DecodeMapping reads.
constexpr std::size_t kMapFields = 11;

std::string_view OrderCode(DateOrder order) {
  switch (order) {
    case DateOrder::kMonthDayYear:
      return "MDY";
    case DateOrder::kDayMonthYear:
      return "DMY";
    case DateOrder::kYearMonthDay:
      return "YMD";
  }
  // Reached only for a value outside the three enumerators; MDY is also what DecodeMapping falls
  // back to for unknown text.
  return "MDY";
}

// A tab is stored as the word "Tab", which DecodeMapping turns back into '\t'; any other separator
// is stored as its one character.
std::string SeparatorText(char separator) {
  return separator == '\t' ? std::string("Tab") : std::string(1, separator);
}

// The whole text must be a non-negative int: "3" gives 3, while "", "3a", "-1" and an overflowing
// number give -1. Zero passes and means the column is not used.
int Column(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return -1;
  return value;
}

// Assumes the reader gave all kMapFields fields. Unknown date-order or encoding text falls back to
// MDY or UTF-8, but a bad column number, a separator longer than one character, or a mapping
// MappingProblem rejects drops the whole record.
std::optional<BankMapping> DecodeMapping(const Record& fields) {
  BankMapping mapping;
  mapping.name = fields[0];
  int* columns[] = {&mapping.date_column,   &mapping.payee_column, &mapping.memo_column,
                    &mapping.amount_column, &mapping.debit_column, &mapping.credit_column};
  for (std::size_t i = 0; i < 6; ++i) {
    *columns[i] = Column(fields[1 + i]);
    if (*columns[i] < 0) return std::nullopt;
  }
  if (fields[7] == "DMY") {
    mapping.date_order = DateOrder::kDayMonthYear;
  } else if (fields[7] == "YMD") {
    mapping.date_order = DateOrder::kYearMonthDay;
  } else {
    mapping.date_order = DateOrder::kMonthDayYear;
  }
  // Any text but exactly "No", an empty field included, means the first row is skipped.
  mapping.skip_header = fields[8] != "No";
  if (fields[9] == "Tab") {
    mapping.separator = '\t';
  } else if (fields[9].size() == 1) {
    mapping.separator = fields[9][0];
  } else {
    return std::nullopt;
  }
  mapping.encoding =
      fields[10] == "Windows-1252" ? TextEncoding::kWindows1252 : TextEncoding::kUtf8;
  if (MappingProblem(mapping)) return std::nullopt;
  return mapping;
}

Record EncodeMapping(const BankMapping& mapping) {
  return {mapping.name,
          std::to_string(mapping.date_column),
          std::to_string(mapping.payee_column),
          std::to_string(mapping.memo_column),
          std::to_string(mapping.amount_column),
          std::to_string(mapping.debit_column),
          std::to_string(mapping.credit_column),
          std::string(OrderCode(mapping.date_order)),
          mapping.skip_header ? "Yes" : "No",
          SeparatorText(mapping.separator),
          mapping.encoding == TextEncoding::kWindows1252 ? "Windows-1252" : "UTF-8"};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strips spaces and tabs only; carriage returns and other whitespace stay.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The field of a row, or empty when the row is short or the column is none.
std::string_view FieldAt(const CsvRow& row, int column) {
  // Columns are counted from 1: column 2 reads fields[1]; column 0 or one past the row's end gives
  // an empty view.
  if (column < 1 || static_cast<std::size_t>(column) > row.fields.size()) return {};
  return Trim(row.fields[static_cast<std::size_t>(column) - 1]);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::string StatementError(const std::string& file, int line, const std::string& what) {
  return file + ", line " + std::to_string(line) + ": " + what + ". Nothing was imported.";
}

// Returns the first rule broken, in the order checked, or nullopt when the mapping can be used.
std::optional<std::string> MappingProblem(const BankMapping& mapping) {
  if (mapping.name.empty()) return "The mapping needs a name";
  if (mapping.date_column < 1) return "Choose the date column";
  if (mapping.payee_column < 1) return "Choose the payee column";
  if (mapping.UsesDebitCredit()) {
    if (mapping.debit_column < 1 || mapping.credit_column < 1) {
      return "Choose an amount column, or both a debit and a credit column";
    }
    if (mapping.debit_column == mapping.credit_column) {
      return "The debit and credit columns must differ";
    }
  }
  // These characters already mark quoted fields and row ends in CSV text.
  if (mapping.separator == '"' || mapping.separator == '\r' || mapping.separator == '\n') {
    return "That separator cannot be used";
  }
  // Every pair of the six is compared; zeros (unused) may repeat, so memo 0 with amount 0 passes,
  // while date 2 with payee 2 fails.
  const int used[] = {mapping.date_column,   mapping.payee_column, mapping.memo_column,
                      mapping.amount_column, mapping.debit_column, mapping.credit_column};
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) {
      if (used[i] > 0 && used[i] == used[j]) return "One column is chosen for two things";
    }
  }
  return std::nullopt;
}

std::vector<BankMapping> ReadBankMaps(const DataDir& dir, bool* readable, std::string* error) {
  std::vector<BankMapping> mappings;
  const std::filesystem::path path = dir.Resolve(kBankMapsFile);
  std::error_code ec;
  // A missing file is an empty list that still counts as readable; when existence cannot be
  // checked, Open is tried and reports the failure.
  if (!std::filesystem::exists(path, ec) && !ec) {
    if (readable) *readable = true;
    return mappings;
  }
  RecordReader reader;
  if (!reader.Open(path, error)) {
    if (readable) *readable = false;
    return mappings;
  }
  if (readable) *readable = true;
  Record fields;
  while (!reader.AtEnd()) {
    // A record that cannot be read ends the loop; the mappings read before it are kept.
    if (!reader.ReadRecord(fields, kMapFields)) break;
    // A damaged record is passed over; the others still serve.
    if (std::optional<BankMapping> mapping = DecodeMapping(fields)) {
      mappings.push_back(std::move(*mapping));
    }
  }
  return mappings;
}

SaveResult SaveBankMap(const DataDir& dir, const BankMapping& mapping) {
  // Checked first, so a mapping that breaks the rules never reaches the file.
  if (std::optional<std::string> problem = MappingProblem(mapping)) {
    return SaveResult::Failed(*problem);
  }
  std::string error;
  std::string warning;
  // The match ignores case, so saving "Bank A" replaces a stored "bank a".
  const bool written = RewriteRecordFile(
      dir, kBankMapsFile, kMapFields,
      [&](const Record& fields) { return EqualsIgnoreCase(fields[0], mapping.name); },
      EncodeMapping(mapping), &error, &warning);
  if (!written) return SaveResult::Failed(error);
  return SaveResult::SavedWithWarning(warning);
}

// Three runs of digits joined by '/', '-' or '.', which may be mixed ("3/4-2024"). Each run takes
// at most four digits, so a fifth is left over and fails the separator or end check.
std::optional<Date> ParseOrderedDate(std::string_view text, DateOrder order) {
  text = Trim(text);
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (pos >= text.size() || (text[pos] != '/' && text[pos] != '-' && text[pos] != '.')) {
        return std::nullopt;
      }
      ++pos;
    }
    while (pos < text.size() && IsDigit(text[pos]) && digits[i] < 4) {
      parts[i] = parts[i] * 10 + (text[pos] - '0');
      ++digits[i];
      ++pos;
    }
    if (digits[i] == 0) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  int year = 0, month = 0, day = 0, year_digits = 0;
  switch (order) {
    case DateOrder::kMonthDayYear:
      month = parts[0], day = parts[1], year = parts[2], year_digits = digits[2];
      break;
    case DateOrder::kDayMonthYear:
      day = parts[0], month = parts[1], year = parts[2], year_digits = digits[2];
      break;
    case DateOrder::kYearMonthDay:
      year = parts[0], month = parts[1], day = parts[2], year_digits = digits[0];
      break;
  }
  // One- or two-digit years under 30 go to the 2000s, the rest to the 1900s: "03/04/25" in MDY is
  // 2025-03-04, "1/2/99" is 1999-01-02.
  if (year_digits <= 2) year += year < 30 ? 2000 : 1900;
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

// Parentheses, then a trailing sign, then a leading sign, then '$' are taken off in that order;
// "$-5" therefore fails. Each sign flips the result, so "(5.00-)" comes out positive.
std::optional<Money> ParseBankAmount(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    negative = true;
    text = Trim(text.substr(1, text.size() - 2));
  }
  if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    negative = negative != (text.back() == '-');
    text = Trim(text.substr(0, text.size() - 1));
  }
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = negative != (text.front() == '-');
    text = Trim(text.substr(1));
  }
  if (!text.empty() && text.front() == '$') text = Trim(text.substr(1));
  std::string digits;
  int64_t point = -1;
  bool seen_digit = false;
  // Digits are gathered without point or commas: "1,234.50" gives digits "123450" with point 4,
  // meaning four whole digits. A comma is allowed only after a digit, before the point, and
  // followed by exactly three digits, so "1,23" and ",123" fail; a second '.' fails.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits += c;
      seen_digit = true;
    } else if (c == '.' && point < 0) {
      point = static_cast<int64_t>(digits.size());
    } else if (c == ',' && point < 0 && seen_digit) {
      // A thousands comma stands before exactly three digits.
      std::size_t run = 0;
      while (i + 1 + run < text.size() && IsDigit(text[i + 1 + run])) ++run;
      if (run != 3) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!seen_digit || digits.size() > 30) return std::nullopt;
  // No decimal point means every digit is whole.
  if (point < 0) point = static_cast<int64_t>(digits.size());
  return Money::FromDecimalDigits(negative, digits, point);
}

StatementRead ReadCsvStatement(std::string_view bytes, const BankMapping& mapping,
                               const std::string& file) {
  StatementRead read;
  if (std::optional<std::string> problem = MappingProblem(mapping)) {
    read.error = *problem;
    return read;
  }
  std::string converted;
  if (mapping.encoding == TextEncoding::kWindows1252) {
    converted = Cp1252ToUtf8(bytes);
    // `converted` must outlive this function's use of `bytes`, which now views it.
    bytes = converted;
  }
  CsvParse parse = ReadCsvRows(bytes, mapping.separator);
  if (!parse.error.empty()) {
    read.error = StatementError(file, parse.error_line, parse.error);
    return read;
  }
  std::size_t first = mapping.skip_header ? 1 : 0;
  if (parse.rows.size() <= first) {
    const int line = parse.rows.empty() ? 1 : parse.rows.back().line + 1;
    read.error = StatementError(file, line, "the file holds no statement lines");
    return read;
  }
  // The highest column the mapping uses; every row must have at least that many fields, even when
  // the field it lacks is only the memo.
  const int needed = std::max({mapping.date_column, mapping.payee_column, mapping.memo_column,
                               mapping.amount_column, mapping.debit_column, mapping.credit_column});
  read.statement.lines.reserve(parse.rows.size() - first);
  for (std::size_t i = first; i < parse.rows.size(); ++i) {
    const CsvRow& row = parse.rows[i];
    if (row.fields.size() < static_cast<std::size_t>(needed)) {
      read.error = StatementError(file, row.line,
                                  "the line has " + std::to_string(row.fields.size()) +
                                      (row.fields.size() == 1 ? " column" : " columns") +
                                      " where the mapping needs " + std::to_string(needed));
      return read;
    }
    StatementLine line;
    line.line = row.line;
    const std::string_view date_text = FieldAt(row, mapping.date_column);
    std::optional<Date> date = ParseOrderedDate(date_text, mapping.date_order);
    if (!date) {
      read.error =
          StatementError(file, row.line, "the date " + Quoted(date_text) + " cannot be read");
      return read;
    }
    line.date = *date;
    line.name = std::string(FieldAt(row, mapping.payee_column));
    line.memo = std::string(FieldAt(row, mapping.memo_column));
    if (!mapping.UsesDebitCredit()) {
      const std::string_view text = FieldAt(row, mapping.amount_column);
      std::optional<Money> amount = ParseBankAmount(text);
      if (!amount) {
        read.error =
            StatementError(file, row.line, "the amount " + Quoted(text) + " cannot be read");
        return read;
      }
      line.amount = *amount;
    } else {
      const std::string_view debit = FieldAt(row, mapping.debit_column);
      const std::string_view credit = FieldAt(row, mapping.credit_column);
      // An empty side counts as zero, but both empty is an error. The message quotes the debit
      // text when it failed, otherwise the credit text.
      std::optional<Money> out = debit.empty() ? Money() : ParseBankAmount(debit);
      std::optional<Money> in = credit.empty() ? Money() : ParseBankAmount(credit);
      if (!out || !in || (debit.empty() && credit.empty())) {
        const std::string_view bad = !out ? debit : credit;
        read.error =
            StatementError(file, row.line, "the amount " + Quoted(bad) + " cannot be read");
        return read;
      }
      // Banks write debits with or without a minus; either way it is money out.
      const Money out_abs = *out < Money() ? -*out : *out;
      // Debit "12.50" or "-12.50" with an empty credit both give -12.50; credit "100" with an
      // empty debit gives 100.
      line.amount = *in - out_abs;
    }
    read.statement.lines.push_back(std::move(line));
  }
  // Set only after every row was read; on an error, lines pushed before it remain in
  // read.statement while ok stays false.
  read.ok = true;
  return read;
}

}  // namespace tenvora
