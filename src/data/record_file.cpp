#include "data/record_file.h"

#include "common/codepage.h"
#include "data/io_faults.h"

namespace tenvora {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

RecordReader RecordReader::FromBytes(std::string bytes) {
  RecordReader reader;
  reader.bytes_ = std::move(bytes);
  return reader;
}

bool RecordReader::Open(const std::filesystem::path& path, std::string* error) {
  bytes_.clear();
  pos_ = 0;
  // Read in pieces with a cap: a read error is a failed open the caller reports, never an
  // exception, and a file far larger than any the program writes is refused.
  std::string why;
  if (!ReadFileBytes(path, kMaxDocumentBytes, &bytes_, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

void RecordReader::SkipLineEnd() {
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
}

bool RecordReader::ReadItem(std::string& out) {
  if (AtEnd()) return false;
  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t')) ++pos_;
  std::string raw;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    std::size_t close = bytes_.find('"', pos_ + 1);
    if (close == std::string::npos) close = bytes_.size();
    raw = bytes_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < bytes_.size() ? close + 1 : close;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  } else {
    std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
    raw = bytes_.substr(start, pos_ - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
  }
  if (pos_ < bytes_.size()) {
    if (bytes_[pos_] == ',') {
      ++pos_;
    } else {
      SkipLineEnd();
    }
  }
  out = Cp1252ToUtf8(raw);
  return true;
}

bool RecordReader::ReadLine(std::string& out) {
  if (AtEnd()) return false;
  std::size_t start = pos_;
  while (pos_ < bytes_.size() && !IsLineEnd(bytes_[pos_])) ++pos_;
  out = Cp1252ToUtf8(std::string_view(bytes_).substr(start, pos_ - start));
  SkipLineEnd();
  return true;
}

bool RecordReader::ReadRecord(Record& fields, std::size_t count) {
  fields.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadItem(fields[i])) return false;
  }
  return true;
}

std::vector<Record> ReadAllRecords(const std::filesystem::path& path, std::size_t count,
                                   ReadFailure mode, bool* readable) {
  RecordReader reader;
  bool ok = reader.Open(path);
  if (readable) *readable = ok;
  std::vector<Record> records;
  while (!reader.AtEnd()) {
    Record record(count);
    if (!reader.ReadRecord(record, count)) {
      if (mode == ReadFailure::kIgnore) records.push_back(std::move(record));
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::string> ReadAllItems(const std::filesystem::path& path, bool* readable) {
  RecordReader reader;
  bool ok = reader.Open(path);
  if (readable) *readable = ok;
  std::vector<std::string> items;
  std::string item;
  while (reader.ReadItem(item)) items.push_back(item);
  return items;
}

std::vector<std::string> ReadAllLines(const std::filesystem::path& path, bool* readable) {
  RecordReader reader;
  bool ok = reader.Open(path);
  if (readable) *readable = ok;
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

std::string QuoteField(std::string_view text) {
  std::string bytes = Utf8ToCp1252(text);
  for (char& c : bytes) {
    if (c == '"') c = '\'';
  }
  return "\"" + bytes + "\"";
}

std::string EncodeRecord(const Record& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += QuoteField(fields[i]);
  }
  out += "\r\n";
  return out;
}

std::string EncodeBareLine(std::string_view text) { return Utf8ToCp1252(text) + "\r\n"; }

std::string EncodeNumberLine(std::int64_t number) { return std::to_string(number) + "\r\n"; }

}  // namespace tenvora
