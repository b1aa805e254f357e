// A bank's CSV statement: any bytes are split into rows, and read as a statement under each of
// a few mappings, without a crash or undefined behaviour. Every row's line number lies within
// the text, rows come in order, and a statement that reads has a real date on every line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/date.h"
#include "statements/bank_maps.h"
#include "statements/csv_reader.h"
#include "statements/import_match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tenvora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const long long lines = 1 + static_cast<long long>(std::count(bytes.begin(), bytes.end(), '\n')) +
                          std::count(bytes.begin(), bytes.end(), '\r');
  for (char separator : {',', ';', '\t'}) {
    CsvParse parse = ReadCsvRows(bytes, separator);
    int previous = 0;
    for (const CsvRow& row : parse.rows) {
      if (row.line <= previous || row.line > lines || row.fields.empty()) std::abort();
      previous = row.line;
    }
    if (!parse.error.empty() && (parse.error_line < 1 || parse.error_line > lines)) std::abort();
  }
  BankMapping mapping;
  mapping.name = "fuzz";
  mapping.memo_column = 4;
  BankMapping split = mapping;
  split.amount_column = 0;
  split.debit_column = 3;
  split.credit_column = 5;
  split.date_order = DateOrder::kDayMonthYear;
  split.encoding = TextEncoding::kWindows1252;
  split.separator = ';';
  split.skip_header = false;
  for (const BankMapping* each : {&mapping, &split}) {
    StatementRead read = ReadCsvStatement(bytes, *each, "fuzz.csv");
    if (read.ok != read.error.empty()) std::abort();
    if (read.ok) {
      for (const StatementLine& line : read.statement.lines) {
        if (!IsValidDate(line.date)) std::abort();
        FoldName(line.name);
        StoredFormText(line.memo, 50);
      }
    }
  }
  return 0;
}
