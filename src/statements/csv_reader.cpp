/*
 * Splits a bank export's bytes into rows of fields in one forward pass: a leading UTF-8 byte-order
 * mark is dropped, each field is read either as quoted text up to its closing quote or as bare
 * text up to the separator or line end, and each row keeps the line it started on. Lines are
 * counted inside quoted fields as well as at row ends, so a row after a multi-line quoted field
 * reports its true line. An unclosed quote stops the parse with the line where that quote opened.
 */
#include "statements/csv_reader.h"

namespace tenvora {
namespace {

// Checks pos against the size first, so a caller standing at the end never reads past the bytes.
bool AtLineEnd(std::string_view bytes, std::size_t pos) {
  return pos < bytes.size() && (bytes[pos] == '\n' || bytes[pos] == '\r');
}

// Past one line end (CR LF counts as one).
std::size_t SkipLineEnd(std::string_view bytes, std::size_t pos) {
  // Called only at a line end; a CR LF pair is stepped over whole, so it does not leave an empty
  // row between its two bytes.
  if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// A blank line parses as one field of spaces or tabs; a line such as "," has two empty fields and
// is kept.
bool IsBlankRow(const CsvRow& row) {
  return row.fields.size() == 1 && row.fields.front().find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

CsvParse ReadCsvRows(std::string_view bytes, char separator) {
  CsvParse result;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::size_t pos = 0;
  int line = 1;
  while (pos < bytes.size()) {
    CsvRow row;
    row.line = line;
    bool row_done = false;
    while (!row_done) {
      std::string field;
      // Blanks before an opening quote belong to no field.
      std::size_t start = pos;
      // Skipping is off when the separator is itself a blank, or the blanks would swallow empty
      // fields. If no quote follows, pos still points at the blanks, so a bare field keeps them.
      while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t') &&
             separator != ' ' && separator != '\t') {
        ++start;
      }
      if (start < bytes.size() && bytes[start] == '"') {
        const int quote_line = line;
        pos = start + 1;
        bool closed = false;
        while (pos < bytes.size()) {
          const char c = bytes[pos];
          if (c == '"') {
            if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
              field += '"';
              pos += 2;
              continue;
            }
            ++pos;
            closed = true;
            break;
          }
          // A lone CR counts as a line break; in CR LF only the LF counts, so the pair adds one
          // line.
          if (c == '\n' || (c == '\r' && !(pos + 1 < bytes.size() && bytes[pos + 1] == '\n'))) {
            ++line;
          }
          field += c;
          ++pos;
        }
        if (!closed) {
          result.error = "a quoted field is not closed";
          result.error_line = quote_line;
          return result;
        }
      }
      // The rest of a bare field, or what follows a closing quote.
      while (pos < bytes.size() && bytes[pos] != separator && !AtLineEnd(bytes, pos)) {
        field += bytes[pos++];
      }
      row.fields.push_back(std::move(field));
      if (pos >= bytes.size()) {
        row_done = true;
      } else if (bytes[pos] == separator) {
        ++pos;
      } else {
        pos = SkipLineEnd(bytes, pos);
        ++line;
        row_done = true;
      }
    }
    if (!IsBlankRow(row)) result.rows.push_back(std::move(row));
  }
  return result;
}

}  // namespace tenvora
