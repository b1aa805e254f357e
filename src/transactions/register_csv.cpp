#include "transactions/register_csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/codepage.h"
#include "common/csv.h"
#include "common/date.h"
#include "surface/csv_file.h"
#include "transactions/register_model.h"

namespace tenvora {

namespace {

constexpr std::string_view kHeader = "ID,Date,Payee,Amount,Unit,Category,Memo,Type,Net\r\n";

// The pieces of the CSV are handed on in stretches of about this many bytes.
constexpr std::size_t kFlushBytes = 256 * 1024;

// What a byte of a stored text asks of the writer: nothing, quotes around the cell (a comma,
// a double quote, a CR or a LF), or conversion (a byte outside ASCII).
enum ByteKind : unsigned char { kPlain, kQuoted, kNotAscii };
constexpr std::array<unsigned char, 256> MakeByteKinds() {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0x80; c < 256; ++c) kinds[c] = kNotAscii;
  for (const char c : {',', '"', '\r', '\n'}) kinds[static_cast<unsigned char>(c)] = kQuoted;
  return kinds;
}
constexpr std::array<unsigned char, 256> kByteKinds = MakeByteKinds();

// The stored text without its blank padding (as TrimBlanks), and the most any byte asks.
struct StoredText {
  std::string_view text;
  unsigned char kind = kPlain;
};

constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

inline uint64_t EightBytes(const char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// Nonzero when one of the eight bytes of `word` is `byte` (bytes below 0x80 only).
inline uint64_t HasByte(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kEachByte * byte);
  return (x - kEachByte) & ~x & kHighBits;
}

// The high bit of each byte of `word` that is neither a blank nor a NUL (the bytes with no
// bit but 0x20 set).
inline uint64_t NonBlankBytes(uint64_t word) {
  const uint64_t y = word & (kEachByte * 0xDF);
  return (((y & ~kHighBits) + ~kHighBits) | y) & kHighBits;
}

inline bool IsBlank(char c) { return c == ' ' || c == '\0'; }

// The texts are mostly letters and padding, so both are looked at eight bytes at a time.
inline StoredText Examine(std::string_view stored) {
  const char* begin = stored.data();
  const char* end = begin + stored.size();
  while (end - begin >= 8) {
    // Bytes are in address order from the lowest: the leading zero bits count the padding.
    const uint64_t nonblank = NonBlankBytes(EightBytes(end - 8));
    if (nonblank) {
      end -= std::countl_zero(nonblank) / 8;
      break;
    }
    end -= 8;
  }
  while (end > begin && IsBlank(end[-1])) --end;
  if (end - begin >= 8) {
    if (const uint64_t nonblank = NonBlankBytes(EightBytes(begin))) {
      begin += std::countr_zero(nonblank) / 8;
    }
  }
  while (begin < end && IsBlank(*begin)) ++begin;
  const std::string_view text(begin, static_cast<std::size_t>(end - begin));
  if (text.size() < 8) {
    unsigned char kind = kPlain;
    for (const char c : text) kind = std::max(kind, kByteKinds[static_cast<unsigned char>(c)]);
    return {text, kind};
  }
  uint64_t high = 0;
  uint64_t quoted = 0;
  auto look = [&](const char* at) {
    const uint64_t word = EightBytes(at);
    high |= word & kHighBits;
    quoted |= HasByte(word, ',') | HasByte(word, '"') | HasByte(word, '\r') | HasByte(word, '\n');
  };
  for (const char* p = begin; end - p > 8; p += 8) look(p);
  look(end - 8);  // the last eight, overlapping what was looked at already
  return {text, high ? kNotAscii : quoted ? kQuoted : kPlain};
}

// Rows are written through a cursor into room made beforehand, byte by byte without a
// capacity check each: the most one row can take (every text at its width, each byte three
// in UTF-8 and doubled by quoting, amounts at their longest).
constexpr std::size_t kRowMost = 2048;

inline void Put(char*& p, std::string_view bytes) {
  if (bytes.empty()) return;  // an empty view may hold no pointer for memcpy
  std::memcpy(p, bytes.data(), bytes.size());
  p += bytes.size();
}

// A cell already in its final form, quoted as AppendCsvRow quotes it.
void PutCell(char*& p, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    Put(p, cell);
    return;
  }
  *p++ = '"';
  for (const char c : cell) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
}

// A stored text as a cell (CsvTextCell of its converted, trimmed text), written straight from
// the stored bytes: the characters that decide quoting and the guard are ASCII, the same in
// either code page, and only a text holding other characters is converted first.
inline void PutStoredText(char*& p, std::string_view stored) {
  const auto [text, kind] = Examine(stored);
  if (kind == kNotAscii) {
    PutCell(p, CsvTextCell(Cp1252ToUtf8(text)));
    return;
  }
  if (kind == kPlain) {
    if (CsvBeginsFormula(text)) *p++ = '\'';
    Put(p, text);
    return;
  }
  *p++ = '"';
  if (CsvBeginsFormula(text)) *p++ = '\'';
  for (const char c : text) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
}

// An amount as CsvAmount writes it ("0.00": two places, half away from zero, no sign on what
// rounds to nothing), without a format pattern to read for every row.
inline void PutAmount(char*& p, Money amount) {
  const int64_t value = amount.TenThousandths();
  // Amounts beyond any rent go through the general formatter.
  if (value <= -100000000000000 || value >= 100000000000000) {
    Put(p, CsvAmount(amount));
    return;
  }
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const uint64_t cents = (magnitude + 50) / 100;
  char text[32];
  char* const end = text + sizeof text;
  char* at = end;
  *--at = static_cast<char>('0' + cents % 10);
  *--at = static_cast<char>('0' + cents / 10 % 10);
  *--at = '.';
  uint64_t whole = cents / 100;
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole);
  if (value < 0 && cents > 0) *--at = '-';
  Put(p, std::string_view(at, static_cast<std::size_t>(end - at)));
}

// The date of the usual stored form, m/d/yyyy with one or two digits for month and day (what
// the entry window stores), read without the general reader; nothing for any other form,
// which the general reader then takes.
std::optional<Date> UsualDate(std::string_view text) {
  std::size_t i = 0;
  auto number = [&](std::size_t least, std::size_t most) -> int {
    const std::size_t from = i;
    int value = 0;
    while (i < text.size() && i - from < most && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i++] - '0');
    }
    return i - from >= least ? value : -1;
  };
  const int month = number(1, 2);
  if (month < 0 || i >= text.size() || text[i++] != '/') return std::nullopt;
  const int day = number(1, 2);
  if (day < 0 || i >= text.size() || text[i++] != '/') return std::nullopt;
  const int year = number(4, 4);
  if (year < 1000 || i != text.size() || !IsValidDate(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

// The stored date as CsvDateText writes it: yyyy-mm-dd when it reads as a date, otherwise the
// text as typed (a guarded text cell).
inline void PutStoredDate(char*& p, std::string_view stored) {
  const auto [text, kind] = Examine(stored);
  if (kind == kNotAscii) {
    PutCell(p, CsvDateText(Cp1252ToUtf8(text)));
    return;
  }
  std::optional<Date> date = UsualDate(text);
  if (!date) date = ParseDateText(text);
  if (!date || date->year < 1000 || date->year > 9999) {
    PutCell(p, CsvDateText(text));
    return;
  }
  const int year = date->year;
  p[0] = static_cast<char>('0' + year / 1000);
  p[1] = static_cast<char>('0' + year / 100 % 10);
  p[2] = static_cast<char>('0' + year / 10 % 10);
  p[3] = static_cast<char>('0' + year % 10);
  p[4] = '-';
  p[5] = static_cast<char>('0' + date->month / 10);
  p[6] = static_cast<char>('0' + date->month % 10);
  p[7] = '-';
  p[8] = static_cast<char>('0' + date->day / 10);
  p[9] = static_cast<char>('0' + date->day % 10);
  p += 10;
}

// "Net": the amount as it moves the balance. Income adds it, an expense takes it away, and the
// other types (deposits, credits, fees) leave the balance alone and the cell empty. The letters
// are looked for as the balance looks for them (anywhere in the stored type), so the column
// always sums to it.
inline void PutNet(char*& p, const TransactionBytes& record) {
  const bool income = record.type_code.find('I') != std::string_view::npos;
  const bool expense = record.type_code.find('E') != std::string_view::npos;
  if (!income && !expense) return;
  PutAmount(p, (income ? record.amount : Money()) - (expense ? record.amount : Money()));
}

// One row, ended with CR LF, written at `p` (with kRowMost bytes of room); returns its end.
// `unit_link` is the link's stored bytes, converted only when they hold more than ASCII.
char* PutRow(char* p, int32_t number, const TransactionBytes& record, std::string_view unit_link) {
  p = std::to_chars(p, p + 16, number).ptr;
  *p++ = ',';
  PutStoredDate(p, record.trans_date);
  *p++ = ',';
  PutStoredText(p, record.payee);
  *p++ = ',';
  PutAmount(p, record.amount);
  *p++ = ',';
  PutStoredText(p, unit_link);
  *p++ = ',';
  PutStoredText(p, record.category);
  *p++ = ',';
  PutStoredText(p, record.memo);
  *p++ = ',';
  PutStoredText(p, record.type_code);
  *p++ = ',';
  PutNet(p, record);
  *p++ = '\r';
  *p++ = '\n';
  return p;
}

}  // namespace

std::string RegisterCsvUnreadableMessage(std::string_view reason) {
  return RegisterUnreadableMessage(reason, "Nothing was exported.");
}

bool WriteRegisterCsv(const DataDir& dir, const std::function<bool(std::string_view)>& write,
                      int32_t piece_records, std::string* error) {
  // One buffer for every row, handed on whenever it has grown past a stretch; `used` is its
  // filled part, the rest the room rows are written into.
  std::string buffer(kFlushBytes + kRowMost, '\0');
  std::size_t used = 0;
  auto put = [&](std::string_view bytes) {
    std::memcpy(buffer.data() + used, bytes.data(), bytes.size());
    used += bytes.size();
  };
  put(kCsvByteOrderMark);
  put(kHeader);
  bool writing = true;
  std::string why;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t first) {
        for (int32_t i = 1; writing && i <= piece.Count(); ++i) {
          char* const end =
              PutRow(buffer.data() + used, first + i - 1, piece.Bytes(i), piece.UnitLinkBytes(i));
          used = static_cast<std::size_t>(end - buffer.data());
          if (used >= kFlushBytes) {
            writing = write(std::string_view(buffer.data(), used));
            used = 0;
          }
        }
      },
      piece_records, &why);
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  return writing && write(std::string_view(buffer.data(), used));
}

std::optional<std::string> RegisterCsv(const DataDir& dir, int32_t piece_records,
                                       std::string* error) {
  std::string csv;
  const bool made = WriteRegisterCsv(
      dir,
      [&](std::string_view bytes) {
        csv += bytes;
        return true;
      },
      piece_records, error);
  if (!made) return std::nullopt;
  return csv;
}

RegisterCsvFileResult WriteRegisterCsvFile(const DataDir& dir, const std::filesystem::path& target,
                                           int32_t piece_records) {
  RegisterCsvFileResult result;
  CsvFileWriter file(target);
  if (!file.Open()) {
    result.write_error = file.Error();
    return result;
  }
  const bool made = WriteRegisterCsv(
      dir, [&](std::string_view bytes) { return file.Write(bytes); }, piece_records,
      &result.unreadable);
  if (!made) {
    // Nothing lands: the register could not be read, or a write failed.
    if (result.unreadable.empty()) result.write_error = file.Error();
    file.Abandon();
    return result;
  }
  result.written = file.Commit();
  if (!result.written) result.write_error = file.Error();
  return result;
}

}  // namespace tenvora
