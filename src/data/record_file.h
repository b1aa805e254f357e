#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

using Record = std::vector<std::string>;

// How a reader of a whole file treats a record cut short by the end of the file.
enum class ReadFailure {
  kIgnore,        // keep the short record (missing fields empty) and stop
  kCloseAndGoOn,  // drop the short record and stop
};

// Reads a text file of quoted, comma-separated items (a record file) or of plain lines
// (a list file). The whole file is read at Open; items come back as UTF-8.
//
// Item rules: blanks before an item are skipped; a quoted item runs to the next quote
// (commas and line breaks included) and whatever follows it up to the next comma or line
// end is skipped; a bare item runs to the next comma or line end without its trailing
// blanks; an empty line is one empty item.
class RecordReader {
 public:
  RecordReader() = default;
  static RecordReader FromBytes(std::string bytes);

  // False when the file cannot be read (missing, a folder, no permission, a read error, more
  // than kMaxDocumentBytes); the reader is then empty and at its end, and `error` (when
  // given) says why, naming the file.
  bool Open(const std::filesystem::path& path, std::string* error = nullptr);

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // Back to the first item, for a second pass over the same bytes.
  void Rewind() { pos_ = 0; }

  // False when asked past the end of the file (a read error): `out` is left as it was.
  bool ReadItem(std::string& out);
  // The next line without its line end, quotes kept.
  bool ReadLine(std::string& out);
  // Reads `count` items into `fields` (resized to `count`). False when the file ended
  // first; the items read so far are in place and the rest keep their previous values.
  bool ReadRecord(Record& fields, std::size_t count);

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// The records of a whole file, held compactly: the UTF-8 text of every field in one buffer
// and where each field ends. A std::string per field would cost 32 bytes for a field the
// file holds in one comma; this way a table costs at most about five times its file however
// short the fields, and reading it about six (the file's bytes are held while it is parsed).
class RecordTable {
 public:
  // One record of the table; valid while the table lives.
  class View {
   public:
    View(const RecordTable& table, std::size_t record) : table_(&table), record_(record) {}
    std::size_t size() const { return table_->fields_per_record_; }
    std::string_view operator[](std::size_t field) const { return table_->Field(record_, field); }
    Record ToRecord() const;

   private:
    const RecordTable* table_;
    std::size_t record_;
  };

  class Iterator {
   public:
    using difference_type = std::ptrdiff_t;
    using value_type = View;
    Iterator(const RecordTable& table, std::size_t record) : table_(&table), record_(record) {}
    View operator*() const { return View(*table_, record_); }
    Iterator& operator++() {
      ++record_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++record_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.record_ == b.record_; }

   private:
    const RecordTable* table_;
    std::size_t record_;
  };

  RecordTable() = default;
  // Every record of `bytes`, `count` items each; see ReadAllRecords for `mode`.
  static RecordTable FromRecords(std::string_view bytes, std::size_t count, ReadFailure mode);
  // Every item of a list file as a record of one field.
  static RecordTable FromItems(std::string_view bytes);
  // Every line, without its line end, as a record of one field.
  static RecordTable FromLines(std::string_view bytes);
  // Records already at hand (UTF-8 text), `count` fields each: a shorter record's missing
  // fields are empty, a longer one's extra fields are left out.
  static RecordTable FromFieldLists(const std::vector<Record>& records, std::size_t count);

  std::size_t size() const {
    return fields_per_record_ == 0 ? 0 : ends_.size() / fields_per_record_;
  }
  bool empty() const { return ends_.empty(); }
  std::size_t FieldsPerRecord() const { return fields_per_record_; }
  // Field `field` of record `record`, both counted from 0 and in range.
  std::string_view Field(std::size_t record, std::size_t field) const {
    const std::size_t at = record * fields_per_record_ + field;
    const std::size_t begin = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(text_).substr(begin, ends_[at] - begin);
  }
  View operator[](std::size_t record) const { return View(*this, record); }
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, size()); }

  // Every record as strings, for the small files whose callers edit them.
  std::vector<Record> ToRecords() const;

 private:
  enum class Unit { kItem, kLine };
  static RecordTable Build(std::string_view bytes, Unit unit, std::size_t count, ReadFailure mode);

  std::size_t fields_per_record_ = 0;
  std::string text_;
  // Where each field ends in text_. The text of a file within kMaxDocumentBytes is at most
  // three times that (a Windows-1252 byte is at most three UTF-8 bytes): it fits 32 bits.
  std::vector<std::uint32_t> ends_;
};

// Every record of a file, `count` items each, in file order. A file that cannot be read
// gives no records; `readable` (when given) tells the two cases apart.
RecordTable ReadAllRecords(const std::filesystem::path& path, std::size_t count, ReadFailure mode,
                           bool* readable = nullptr);

// Every item of a list file (one item per read, until the end), as records of one field.
RecordTable ReadItemTable(const std::filesystem::path& path, bool* readable = nullptr);
// Every line of a file, without line ends, as records of one field.
RecordTable ReadLineTable(const std::filesystem::path& path, bool* readable = nullptr);

// The same as strings, for the short lists whose callers keep them.
std::vector<std::string> ReadAllItems(const std::filesystem::path& path, bool* readable = nullptr);
std::vector<std::string> ReadAllLines(const std::filesystem::path& path, bool* readable = nullptr);

// Writing. Results are Windows-1252 bytes ready for the file.
// A text field in double quotes. A record file cannot hold a double quote inside a field
// (it would end the field early and shift every later field), so one is stored as an
// apostrophe.
std::string QuoteField(std::string_view text);
// The fields, each quoted, joined by commas, ended by CR LF.
std::string EncodeRecord(const Record& fields);
// The text as it is, ended by CR LF.
std::string EncodeBareLine(std::string_view text);
// A bare number, ended by CR LF.
std::string EncodeNumberLine(std::int64_t number);

}  // namespace tenvora
