#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/money.h"

namespace tenvora {

// Comma-separated text for spreadsheets, in UTF-8 after a byte-order mark (without it
// spreadsheets take the text for their local code page and garble accented names): a header
// row, then one row per line of what is exported. Every row ends with CR LF. A field holding a
// comma, a double quote, a CR or a LF is put in double quotes, its double quotes doubled; every
// other field is written as it stands.
using CsvRow = std::vector<std::string>;

struct CsvTable {
  CsvRow header;
  std::vector<CsvRow> rows;
};

// The UTF-8 byte-order mark a CSV text begins with.
inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";

// Appends one row, ended with CR LF.
void AppendCsvRow(std::string& out, const CsvRow& row);
// The whole text: the byte-order mark, the header, then the rows.
std::string CsvText(const CsvTable& table);

// A cell of a text column (a payee, memo, category, unit, name, address) guarded against being
// taken for a formula: one that begins with "=", "+", "-", "@", a tab or a CR gets a leading
// apostrophe, which spreadsheets read as "text follows"; any other text stands as it is.
// Numbers and dates are written by the functions below and never pass through here.
std::string CsvTextCell(std::string_view text);
// Whether a text cell would begin a formula (and so needs the apostrophe).
bool CsvBeginsFormula(std::string_view text);

// A date as yyyy-mm-dd.
std::string CsvDate(Date date);
// A date as it was typed (blanks around it ignored): yyyy-mm-dd when it reads as a date,
// otherwise the text as it stands (a guarded text cell), so nothing typed is lost.
std::string CsvDateText(std::string_view text);
// An amount as a plain signed number with a point and two places, rounded as the reports
// print it ("-150.00", "1234.50", "0.00").
std::string CsvAmount(Money amount);
// A typed amount ("$1,200", "450.00") as a plain number when it reads as one; otherwise the
// text as it stands, as a guarded text cell ("-x" is "'-x").
std::string CsvTypedAmount(std::string_view text);

}  // namespace tenvora
