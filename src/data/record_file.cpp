/*
 * Turns record files and list files into UTF-8 text, and UTF-8 fields back into Windows-1252 file
 * bytes. RecordReader and RecordTable both scan with NextRawItem or NextRawLine, which give an
 * item's raw file bytes; conversion to UTF-8 comes afterwards. RecordTable::Build scans the bytes
 * twice: the first pass counts items and sizes the buffers, and the second copies the text. The
 * path readers go through FileBytes, so a file that cannot be read parses as empty input, and only
 * `readable` tells that apart from an empty file.
 */
#include "data/record_file.h"

#include <algorithm>

#include "common/codepage.h"
#include "data/io_faults.h"

namespace tenvora {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Takes CR LF, a lone CR or a lone LF as one line end. LF followed by CR counts as two ends, with
// an empty line between them.
void SkipLineEnd(std::string_view bytes, std::size_t& pos) {
  if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
  if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
}

// The next item's bytes as they stand in the file (not yet converted), moving `pos` past it
// and its separator; false at the end.
bool NextRawItem(std::string_view bytes, std::size_t& pos, std::string_view& raw) {
  // Returns false only once the bytes are used up. So "a\r\n" gives the single item "a" and no
  // trailing empty item, while an empty line in the middle still gives one empty item.
  if (pos >= bytes.size()) return false;
  while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t')) ++pos;
  if (pos < bytes.size() && bytes[pos] == '"') {
    std::size_t close = bytes.find('"', pos + 1);
    // With no closing quote, the item runs to the end of the file.
    if (close == std::string_view::npos) close = bytes.size();
    raw = bytes.substr(pos + 1, close - pos - 1);
    pos = close < bytes.size() ? close + 1 : close;
    while (pos < bytes.size() && bytes[pos] != ',' && !IsLineEnd(bytes[pos])) ++pos;
  } else {
    std::size_t start = pos;
    while (pos < bytes.size() && bytes[pos] != ',' && !IsLineEnd(bytes[pos])) ++pos;
    raw = bytes.substr(start, pos - start);
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) raw.remove_suffix(1);
  }
  // Exactly one separator is consumed. So the line "a," gives two items, "a" and an empty one,
  // because the next call starts at the line end and reads an empty bare item there.
  if (pos < bytes.size()) {
    if (bytes[pos] == ',') {
      ++pos;
    } else {
      SkipLineEnd(bytes, pos);
    }
  }
  return true;
}

bool NextRawLine(std::string_view bytes, std::size_t& pos, std::string_view& raw) {
  if (pos >= bytes.size()) return false;
  std::size_t start = pos;
  while (pos < bytes.size() && !IsLineEnd(bytes[pos])) ++pos;
  raw = bytes.substr(start, pos - start);
  SkipLineEnd(bytes, pos);
  return true;
}

// ASCII bytes are the same in Windows-1252 and UTF-8, so a plain item is copied without
// conversion.
bool IsPlain(std::string_view raw) {
  for (char c : raw) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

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

bool RecordReader::ReadItem(std::string& out) {
  std::string_view raw;
  if (!NextRawItem(bytes_, pos_, raw)) return false;
  out = Cp1252ToUtf8(raw);
  return true;
}

bool RecordReader::ReadLine(std::string& out) {
  std::string_view raw;
  if (!NextRawLine(bytes_, pos_, raw)) return false;
  out = Cp1252ToUtf8(raw);
  return true;
}

// Resizing first means a short read leaves the new items in front and the old values behind them.
bool RecordReader::ReadRecord(Record& fields, std::size_t count) {
  fields.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadItem(fields[i])) return false;
  }
  return true;
}

Record RecordTable::View::ToRecord() const {
  Record record;
  record.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) record.emplace_back((*this)[i]);
  return record;
}

std::vector<Record> RecordTable::ToRecords() const {
  std::vector<Record> records;
  records.reserve(size());
  for (View record : *this) records.push_back(record.ToRecord());
  return records;
}

RecordTable RecordTable::FromRecords(std::string_view bytes, std::size_t count, ReadFailure mode) {
  return Build(bytes, Unit::kItem, count, mode);
}

RecordTable RecordTable::FromItems(std::string_view bytes) {
  return Build(bytes, Unit::kItem, 1, ReadFailure::kIgnore);
}

RecordTable RecordTable::FromLines(std::string_view bytes) {
  return Build(bytes, Unit::kLine, 1, ReadFailure::kIgnore);
}

RecordTable RecordTable::FromFieldLists(const std::vector<Record>& records, std::size_t count) {
  RecordTable table;
  // A count of 0 leaves fields_per_record_ at 0, so size() reports no records.
  if (count == 0) return table;
  table.fields_per_record_ = count;
  std::size_t text_size = 0;
  for (const Record& record : records) {
    for (std::size_t i = 0; i < count && i < record.size(); ++i) text_size += record[i].size();
  }
  table.text_.reserve(text_size);
  table.ends_.reserve(records.size() * count);
  for (const Record& record : records) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i < record.size()) table.text_ += record[i];
      // One end is pushed per field even when the field is missing, so that field reads as an
      // empty span.
      table.ends_.push_back(static_cast<std::uint32_t>(table.text_.size()));
    }
  }
  return table;
}

RecordTable RecordTable::Build(std::string_view bytes, Unit unit, std::size_t count,
                               ReadFailure mode) {
  RecordTable table;
  // Returning here keeps items / count below from dividing by zero.
  if (count == 0) return table;
  table.fields_per_record_ = count;
  std::size_t pos = 0;
  // Both passes share `pos` through this lambda, so resetting `pos` is all the second pass needs.
  auto next = [&](std::string_view& raw) {
    return unit == Unit::kItem ? NextRawItem(bytes, pos, raw) : NextRawLine(bytes, pos, raw);
  };
  // A first pass sizes both buffers exactly: growing them by doubling would, for a moment,
  // hold the old and the new buffer, up to three times the final size.
  std::size_t items = 0;
  std::size_t text_size = 0;
  std::string_view raw;
  while (next(raw)) {
    ++items;
    // A non-plain item is converted here only to measure it, and converted again when it is
    // copied.
    text_size += IsPlain(raw) ? raw.size() : Cp1252ToUtf8(raw).size();
  }
  // Example: 7 items with a count of 3 give 2 whole records. With kIgnore, records becomes 3 and
  // kept_items is 7, and the resize fills the 8th and 9th fields as empty. With kCloseAndGoOn,
  // records stays 2 and the 7th item is dropped.
  std::size_t records = items / count;
  if (items % count != 0 && mode == ReadFailure::kIgnore) ++records;
  const std::size_t kept_items = std::min(items, records * count);
  table.ends_.reserve(records * count);
  table.text_.reserve(text_size);
  pos = 0;
  // i < kept_items is tested first, so no item past the kept ones is scanned.
  for (std::size_t i = 0; i < kept_items && next(raw); ++i) {
    if (IsPlain(raw)) {
      table.text_.append(raw);
    } else {
      table.text_ += Cp1252ToUtf8(raw);
    }
    table.ends_.push_back(static_cast<std::uint32_t>(table.text_.size()));
  }
  // A short last record kept: its missing fields are empty.
  table.ends_.resize(records * count, static_cast<std::uint32_t>(table.text_.size()));
  return table;
}

namespace {

// The file's bytes, or nothing when it cannot be read.
std::string FileBytes(const std::filesystem::path& path, bool* readable) {
  // The reason for a failure is dropped; the caller gets only the `readable` flag.
  std::string bytes;
  std::string why;
  const bool ok = ReadFileBytes(path, kMaxDocumentBytes, &bytes, &why);
  if (readable) *readable = ok;
  if (!ok) bytes.clear();
  return bytes;
}

std::vector<std::string> Strings(const RecordTable& table) {
  std::vector<std::string> out;
  out.reserve(table.size());
  // Only field 0 is taken; the tables passed in here hold one field per record.
  for (RecordTable::View record : table) out.emplace_back(record[0]);
  return out;
}

}  // namespace

RecordTable ReadAllRecords(const std::filesystem::path& path, std::size_t count, ReadFailure mode,
                           bool* readable) {
  return RecordTable::FromRecords(FileBytes(path, readable), count, mode);
}

RecordTable ReadItemTable(const std::filesystem::path& path, bool* readable) {
  return RecordTable::FromItems(FileBytes(path, readable));
}

RecordTable ReadLineTable(const std::filesystem::path& path, bool* readable) {
  return RecordTable::FromLines(FileBytes(path, readable));
}

std::vector<std::string> ReadAllItems(const std::filesystem::path& path, bool* readable) {
  return Strings(ReadItemTable(path, readable));
}

std::vector<std::string> ReadAllLines(const std::filesystem::path& path, bool* readable) {
  return Strings(ReadLineTable(path, readable));
}

// Replacing quotes after the conversion works on the bytes that go to the file: `say "hi"` becomes
// `"say 'hi'"`.
std::string QuoteField(std::string_view text) {
  std::string bytes = Utf8ToCp1252(text);
  for (char& c : bytes) {
    if (c == '"') c = '\'';
  }
  return "\"" + bytes + "\"";
}

// A record with no fields encodes as a bare CR LF, which reads back as one empty item.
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

// std::to_string yields digits and an optional minus sign, so the line needs no quoting.
std::string EncodeNumberLine(std::int64_t number) { return std::to_string(number) + "\r\n"; }

}  // namespace tenvora
