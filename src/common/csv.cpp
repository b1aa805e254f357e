/*
 * Writes CSV text for spreadsheets and turns typed dates and amounts into plain cells.
 * AppendCsvRow joins fields with commas, quoting only where needed, and CsvText puts the
 * byte-order mark and the header first. Date and amount cells that do not parse fall back to
 * CsvTextCell, which adds an apostrophe when a text would read as a formula.
 */
#include "common/csv.h"

#include "common/format.h"
#include "common/typed_number.h"

namespace tenvora {

namespace {

// Strips spaces and tabs only; a CR or LF at either end stays.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void AppendCsvRow(std::string& out, const CsvRow& row) {
  bool first = true;
  for (const std::string& field : row) {
    if (!first) out += ',';
    first = false;
    // A plain field is copied as it is; otherwise quotes are doubled inside a quoted field, so
    // a"b,c becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      out += field;
      continue;
    }
    out += '"';
    for (const char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

std::string CsvText(const CsvTable& table) {
  std::string out(kCsvByteOrderMark);
  AppendCsvRow(out, table.header);
  for (const CsvRow& row : table.rows) AppendCsvRow(out, row);
  return out;
}

bool CsvBeginsFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

std::string CsvTextCell(std::string_view text) {
  // For example, "-x" becomes "'-x", while "x-" stays as it is.
  if (!CsvBeginsFormula(text)) return std::string(text);
  std::string cell;
  cell.reserve(text.size() + 1);
  cell += '\'';
  cell += text;
  return cell;
}

std::string CsvDate(Date date) { return FormatDate(date, "yyyy-mm-dd"); }

std::string CsvDateText(std::string_view text) {
  // The blanks trimmed here are also left out of the fallback text cell.
  text = Trimmed(text);
  const std::optional<Date> date = ParseDateText(text);
  return date ? CsvDate(*date) : CsvTextCell(text);
}

std::string CsvAmount(Money amount) { return FormatMoney(amount, "0.00"); }

std::string CsvTypedAmount(std::string_view text) {
  text = Trimmed(text);
  const std::optional<Money> amount = ParseTypedNumber(text);
  return amount ? CsvAmount(*amount) : CsvTextCell(text);
}

}  // namespace tenvora
