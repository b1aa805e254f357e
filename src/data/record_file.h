#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

using Record = std::vector<std::string>;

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

  // False when asked past the end of the file (a read error): `out` is left as it was.
  bool ReadItem(std::string& out);
  // The next line without its line end, quotes kept.
  bool ReadLine(std::string& out);
  // Reads `count` items into `fields` (resized to `count`). False when the file ended
  // first; the items read so far are in place and the rest keep their previous values.
  bool ReadRecord(Record& fields, std::size_t count);

 private:
  void SkipLineEnd();
  std::string bytes_;
  std::size_t pos_ = 0;
};

// How a reader of a whole file treats a record cut short by the end of the file.
enum class ReadFailure {
  kIgnore,        // keep the short record (missing fields empty) and stop
  kCloseAndGoOn,  // drop the short record and stop
};

// Every record of a file, `count` items each, in file order. A file that cannot be read
// gives no records; `readable` (when given) tells the two cases apart.
std::vector<Record> ReadAllRecords(const std::filesystem::path& path, std::size_t count,
                                   ReadFailure mode, bool* readable = nullptr);

// Every item of a list file, one item per read, until the end.
std::vector<std::string> ReadAllItems(const std::filesystem::path& path, bool* readable = nullptr);

// Every line of a file, without line ends.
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
