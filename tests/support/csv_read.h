#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora::testing {

using CsvRows = std::vector<std::vector<std::string>>;

// A strict RFC 4180 reader: rows end with CR LF, a quoted field may hold commas, CR, LF and
// doubled quotes; anything else (a bare quote, a lone LF, text after a closing quote, no
// final CR LF) throws, so a writer that strays is caught. The text must begin with the UTF-8
// byte-order mark.
inline CsvRows ReadCsvStrict(std::string_view text) {
  if (text.substr(0, 3) != "\xEF\xBB\xBF") throw std::runtime_error("no UTF-8 byte-order mark");
  text.remove_prefix(3);
  CsvRows rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t i = 0;
  const auto fail = [&](const char* what) {
    throw std::runtime_error(std::string(what) + " at byte " + std::to_string(i));
  };
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) fail("unclosed quote");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r') {
        if (text[i] == '"' || text[i] == '\n') fail("bare quote or line feed");
        field += text[i++];
      }
    }
    if (i >= text.size()) fail("no CR LF after the last row");
    if (text[i] == ',') {
      row.push_back(std::move(field));
      field.clear();
      ++i;
      continue;
    }
    if (text.substr(i, 2) != "\r\n") fail("field not followed by a comma or CR LF");
    i += 2;
    row.push_back(std::move(field));
    field.clear();
    rows.push_back(std::move(row));
    row.clear();
  }
  return rows;
}

// The file read by Python's csv module (UTF-8 after its byte-order mark), each field written back
// one per line with its characters as code point numbers; nothing when python3 cannot be run.
inline std::optional<CsvRows> ReadCsvWithPython(const std::filesystem::path& path) {
  const std::string command =
      "python3 -c \"import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "  for row in csv.reader(f):\n"
      "    print('R')\n"
      "    for field in row: print('F', field.encode('utf-8').hex())\n\" '" +
      path.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  if (::pclose(pipe) != 0) return std::nullopt;
  CsvRows rows;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string_view line(out.data() + start, end - start);
    start = end + 1;
    if (line == "R") {
      rows.emplace_back();
    } else if (line.substr(0, 2) == "F " && !rows.empty()) {
      std::string field;
      for (std::size_t k = 2; k + 1 < line.size(); k += 2) {
        field += static_cast<char>(std::stoi(std::string(line.substr(k, 2)), nullptr, 16));
      }
      rows.back().push_back(std::move(field));
    } else if (line == "F" && !rows.empty()) {
      rows.back().emplace_back();
    }
  }
  return rows;
}

}  // namespace tenvora::testing
