#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// A bank's CSV export: rows of fields split by one separator character. A field that starts
// with a double quote runs to the closing quote (separators and line breaks inside it are
// text, a doubled quote is one quote); text after the closing quote up to the separator is
// kept. Lines end in CR LF, LF or a lone CR; blank lines are skipped; a UTF-8 byte-order mark
// at the start is dropped. The bytes are not converted: the caller knows the encoding.
struct CsvRow {
  std::vector<std::string> fields;
  int line = 0;  // the line the row starts on, from 1
};

struct CsvParse {
  std::vector<CsvRow> rows;
  // Empty when the whole text was read; else what went wrong, at `error_line`.
  std::string error;
  int error_line = 0;
};

// Rows and fields are bounded by the bytes given, so a caller that capped the file's size has
// capped the memory.
CsvParse ReadCsvRows(std::string_view bytes, char separator);

}  // namespace tenvora
