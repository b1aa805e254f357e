#include "transactions/register_csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/codepage.h"
#include "common/csv.h"
#include "common/date.h"
#include "common/format.h"
#include "surface/csv_file.h"
#include "transactions/register_model.h"

namespace tenvora {

namespace {

constexpr std::string_view kHeader = "ID,Date,Payee,Amount,Unit,Category,Memo,Type,Net\r\n";

// The pieces of the CSV are handed on in stretches of about this many bytes.
constexpr std::size_t kFlushBytes = 256 * 1024;

// Rows are written through a cursor into room made beforehand, without a capacity check for
// each byte: the most one row can take (every text at its width, each byte three in UTF-8 and
// doubled by quoting, amounts at their longest), with room to spare for the whole-width
// copies below.
constexpr std::size_t kRowMost = 2048;

// Each piece of a row is written at the cursor it is given and returns the cursor past it.
// The rare cases are kept out of line and the usual ones in it, so that the cursor stays in a
// register along a row.

inline char* Put(char* p, std::string_view bytes) {
  if (bytes.empty()) return p;  // an empty view may hold no pointer for memcpy
  std::memcpy(p, bytes.data(), bytes.size());
  return p + bytes.size();
}

// A cell already in its final form, quoted as AppendCsvRow quotes it.
[[gnu::cold, gnu::noinline]] char* PutCell(char* p, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return Put(p, cell);
  *p++ = '"';
  for (const char c : cell) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

// Whether a byte of a stored text asks anything of the writer: quotes around the cell (a
// comma, a double quote, a CR or a LF) or conversion (outside ASCII).
inline bool AsksQuotes(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }
inline bool NotAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// One bit per byte of a stored field, from its first: `text` for the bytes that are neither a
// blank nor a NUL (the padding), `rare` for every byte that might ask something of the writer
// (at least those AsksQuotes or NotAscii: the fast look also marks the other control
// characters, which are then looked at one by one).
struct FieldBits {
  uint64_t text = 0;
  uint64_t rare = 0;
};

template <std::size_t kWidth>
inline FieldBits LookBytewise(const char* field) {
  FieldBits bits;
  for (std::size_t i = 0; i < kWidth; ++i) {
    const char c = field[i];
    const uint64_t bit = uint64_t{1} << i;
    if (c != ' ' && c != '\0') bits.text |= bit;
    if (AsksQuotes(c) || NotAscii(c)) bits.rare |= bit;
  }
  return bits;
}

#if defined(__SSE2__)
// The sixteen bytes at `from`, added to `bits`.
template <std::size_t kFrom>
inline void LookSixteen(const char* field, FieldBits& bits) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + kFrom));
  const __m128i padding =
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_setzero_si128()));
  // Signed bytes: those outside ASCII count below a blank, as the control characters do.
  const __m128i rare = _mm_or_si128(
      _mm_cmplt_epi8(x, _mm_set1_epi8(' ')),
      _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(',')), _mm_cmpeq_epi8(x, _mm_set1_epi8('"'))));
  bits.text |= static_cast<uint64_t>(~_mm_movemask_epi8(padding) & 0xFFFF) << kFrom;
  bits.rare |= static_cast<uint64_t>(_mm_movemask_epi8(rare)) << kFrom;
}

template <std::size_t kWidth, std::size_t... kChunk>
inline FieldBits LookInSixteens(const char* field, std::index_sequence<kChunk...>) {
  FieldBits bits;
  // The last sixteen overlap what was looked at already rather than pass the field's end.
  (LookSixteen<std::min(kChunk * 16, kWidth - 16)>(field, bits), ...);
  return bits;
}
#endif

// A row's texts are mostly letters and padding: fields of sixteen bytes or more are looked at
// sixteen bytes at a time, never past the field's own bytes.
template <std::size_t kWidth>
inline FieldBits Look(const char* field) {
  static_assert(kWidth <= 64);
#if defined(__SSE2__)
  if constexpr (kWidth >= 16) {
    return LookInSixteens<kWidth>(field, std::make_index_sequence<(kWidth + 15) / 16>());
  }
#endif
  return LookBytewise<kWidth>(field);
}

// The stored text of a field without its padding, and what it asks of the writer.
struct Trimmed {
  const char* text = nullptr;
  std::size_t size = 0;
  std::size_t first = 0;  // where the text begins in the field
  bool quoted = false;
  bool not_ascii = false;
};

template <std::size_t kWidth>
inline Trimmed Trim(const char* field) {
  const FieldBits bits = Look<kWidth>(field);
  if (bits.text == 0) return {};
  const int first = std::countr_zero(bits.text);
  const int last = 63 - std::countl_zero(bits.text);
  const uint64_t within = (~uint64_t{0} >> (63 - last)) & (~uint64_t{0} << first);
  Trimmed t{field + first, static_cast<std::size_t>(last - first + 1),
            static_cast<std::size_t>(first)};
  if (bits.rare & within) {
    for (std::size_t i = 0; i < t.size; ++i) {
      t.quoted |= AsksQuotes(t.text[i]);
      t.not_ascii |= NotAscii(t.text[i]);
    }
  }
  return t;
}

// As CsvBeginsFormula, for a text known not to be empty.
inline bool BeginsFormula(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// A stored text as a cell (CsvTextCell of its converted, trimmed text), written straight from
// the stored bytes: the characters that decide quoting and the guard are ASCII, the same in
// either code page, and only a text holding other characters is converted first.
[[gnu::cold, gnu::noinline]] char* PutConvertedText(char* p, std::string_view text) {
  return PutCell(p, CsvTextCell(Cp1252ToUtf8(text)));
}

[[gnu::cold, gnu::noinline]] char* PutQuotedText(char* p, std::string_view text) {
  *p++ = '"';
  if (BeginsFormula(text.front())) *p++ = '\'';
  for (const char c : text) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

template <std::size_t kWidth>
[[gnu::always_inline]] inline char* PutStoredText(char* p, const char* field) {
  const Trimmed t = Trim<kWidth>(field);
  if (t.size == 0) return p;
  if (t.not_ascii) return PutConvertedText(p, std::string_view(t.text, t.size));
  if (t.quoted) return PutQuotedText(p, std::string_view(t.text, t.size));
  if (BeginsFormula(*t.text)) *p++ = '\'';
  // Most texts start at the field's first byte: the whole field is then copied, a size the
  // compiler knows, and the cursor moved past the text alone (the room holds the rest).
  if (t.first == 0) {
    std::memcpy(p, field, kWidth);
  } else {
    std::memcpy(p, t.text, t.size);
  }
  return p + t.size;
}

// Two digits at a time, for the dates.
constexpr std::array<char, 200> MakeDigitPairs() {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}
constexpr std::array<char, 200> kDigitPairs = MakeDigitPairs();

inline void PutTwoDigits(char* p, unsigned value) { std::memcpy(p, &kDigitPairs[2 * value], 2); }

// An amount as CsvAmount writes it ("0.00": two places, half away from zero, no sign on what
// rounds to nothing), without a format pattern to read for every row. Amounts beyond any rent
// go through the general formatter; the others take at most 15 bytes ("-10000000000.00").
constexpr int64_t kAmountFast = 100000000000000;  // ten thousandths: ten billion
[[gnu::cold, gnu::noinline]] char* PutLargeAmount(char* p, int64_t value) {
  return Put(p, CsvAmount(Money::FromTenThousandths(value)));
}

[[gnu::always_inline]] inline char* PutAmount(char* p, int64_t value) {
  if (value <= -kAmountFast || value >= kAmountFast) return PutLargeAmount(p, value);
  const uint64_t cents = ShownCents(Money::FromTenThousandths(value));
  if (value < 0 && cents > 0) *p++ = '-';
  return PutCentsText(p, cents);
}

// The date of the usual stored form, m/d/yyyy with one or two digits for month and day (what
// the entry window stores), read without the general reader; nothing for any other form,
// which the general reader then takes.
inline std::optional<Date> UsualDate(const char* text, std::size_t size) {
  auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
  std::size_t i = 0;
  auto number = [&]() -> int {
    if (i >= size || digit(text[i]) > 9) return -1;
    int value = static_cast<int>(digit(text[i++]));
    if (i < size && digit(text[i]) <= 9) value = value * 10 + static_cast<int>(digit(text[i++]));
    return value;
  };
  const int month = number();
  if (month < 0 || i >= size || text[i++] != '/') return std::nullopt;
  const int day = number();
  if (day < 0 || i >= size || text[i++] != '/' || size - i != 4) return std::nullopt;
  int year = 0;
  for (; i < size; ++i) {
    if (digit(text[i]) > 9) return std::nullopt;
    year = year * 10 + static_cast<int>(digit(text[i]));
  }
  if (year < 1000) return std::nullopt;
  // Every month has a 28th; only later days need the calendar.
  const bool valid =
      month >= 1 && month <= 12 && day >= 1 && (day <= 28 || IsValidDate(year, month, day));
  if (!valid) return std::nullopt;
  return Date{year, month, day};
}

// A date as yyyy-mm-dd.
inline char* PutDate(char* p, const Date& date) {
  PutTwoDigits(p, static_cast<unsigned>(date.year / 100));
  PutTwoDigits(p + 2, static_cast<unsigned>(date.year % 100));
  p[4] = '-';
  PutTwoDigits(p + 5, static_cast<unsigned>(date.month));
  p[7] = '-';
  PutTwoDigits(p + 8, static_cast<unsigned>(date.day));
  return p + 10;
}

// A date not of the usual form, or no date.
[[gnu::cold, gnu::noinline]] char* PutOtherDate(char* p, const Trimmed& t) {
  const std::string_view text(t.text, t.size);
  if (t.not_ascii) return PutCell(p, CsvDateText(Cp1252ToUtf8(text)));
  const std::optional<Date> date = ParseDateText(text);
  if (!date || date->year < 1000 || date->year > 9999) return PutCell(p, CsvDateText(text));
  return PutDate(p, *date);
}

// The stored date as CsvDateText writes it: yyyy-mm-dd when it reads as a date, otherwise the
// text as typed (a guarded text cell).
[[gnu::always_inline]] inline char* PutStoredDate(char* p, const char* field) {
  const Trimmed t = Trim<kTransDateWidth>(field);
  if (t.not_ascii) return PutOtherDate(p, t);
  const std::optional<Date> date = UsualDate(t.text, t.size);
  if (!date) return PutOtherDate(p, t);
  return PutDate(p, *date);
}

// "Net": the amount as it moves the balance. Income adds it, an expense takes it away, and the
// other types (deposits, credits, fees) leave the balance alone and the cell empty. The letters
// are looked for as the balance looks for them (anywhere in the stored type), so the column
// always sums to it. `amount_cell` is the Amount cell already written, copied when it is the
// same.
[[gnu::always_inline]] inline char* PutNet(char* p, const TransactionBytes& record,
                                           std::string_view amount_cell) {
  bool income = false;
  bool expense = false;
  for (const char c : record.type_code) {
    income |= c == 'I';
    expense |= c == 'E';
  }
  if (!income && !expense) return p;
  const int64_t value = record.amount.TenThousandths();
  if (income && !expense && value > -kAmountFast && value < kAmountFast) {
    // Sixteen bytes, a size the compiler moves through one register (the cell may lie closer
    // behind than that); the room holds what lies past the cell.
    std::memmove(p, amount_cell.data(), 16);
    return p + amount_cell.size();
  }
  const Money net = (income ? record.amount : Money()) - (expense ? record.amount : Money());
  return PutAmount(p, net.TenThousandths());
}

// A record past the stored data reads as this one: blank texts and no amount.
const std::string& BlankRecord() {
  static const std::string blank(kTransactionRecordSize, ' ');
  return blank;
}

// One row, ended with CR LF, written at `p` (with kRowMost bytes of room); returns its end.
// `unit_link` is the link's stored bytes (empty when there is no link), converted only when
// they hold more than ASCII.
char* PutRow(char* p, int32_t number, TransactionBytes record, std::string_view unit_link) {
  // The fields are read at their stored widths; a record the snapshot does not hold is blank.
  if (record.payee.size() != kPayeeWidth) {
    record = RegisterSnapshot::BytesOf(BlankRecord().data());
  }
  p = std::to_chars(p, p + 16, number).ptr;
  *p++ = ',';
  p = PutStoredDate(p, record.trans_date.data());
  *p++ = ',';
  p = PutStoredText<kPayeeWidth>(p, record.payee.data());
  *p++ = ',';
  const char* const amount_cell = p;
  p = PutAmount(p, record.amount.TenThousandths());
  const std::string_view amount(amount_cell, static_cast<std::size_t>(p - amount_cell));
  *p++ = ',';
  if (unit_link.size() == kUnitLinkRecordSize) {
    p = PutStoredText<kUnitLinkRecordSize>(p, unit_link.data());
  }
  *p++ = ',';
  p = PutStoredText<kCategoryWidth>(p, record.category.data());
  *p++ = ',';
  p = PutStoredText<kMemoWidth>(p, record.memo.data());
  *p++ = ',';
  p = PutStoredText<kTypeCodeWidth>(p, record.type_code.data());
  *p++ = ',';
  p = PutNet(p, record, amount);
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
