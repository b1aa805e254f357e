#include "transactions/register_csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "common/codepage.h"
#include "common/csv.h"
#include "common/date.h"
#include "surface/csv_file.h"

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
inline StoredText Examine(std::string_view stored) {
  const char* begin = stored.data();
  const char* end = begin + stored.size();
  while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;
  while (begin < end && (*begin == ' ' || *begin == '\0')) ++begin;
  unsigned char kind = kPlain;
  for (const char* p = begin; p < end; ++p) {
    kind = std::max(kind, kByteKinds[static_cast<unsigned char>(*p)]);
  }
  return {std::string_view(begin, static_cast<std::size_t>(end - begin)), kind};
}

// Appends a cell already in its final form, quoted as AppendCsvRow quotes it.
void AppendCell(std::string& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A stored text as a cell (CsvTextCell of its converted, trimmed text), written straight from
// the stored bytes: the characters that decide quoting and the guard are ASCII, the same in
// either code page, and only a text holding other characters is converted first.
void AppendStoredText(std::string& out, std::string_view stored) {
  const auto [text, kind] = Examine(stored);
  if (kind == kNotAscii) {
    AppendCell(out, CsvTextCell(Cp1252ToUtf8(text)));
    return;
  }
  const bool guard = CsvBeginsFormula(text);
  if (kind == kPlain) {
    if (guard) out += '\'';
    out.append(text.data(), text.size());
    return;
  }
  out += '"';
  if (guard) out += '\'';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// An amount as CsvAmount writes it ("0.00": two places, half away from zero, no sign on what
// rounds to nothing), without a format pattern to read for every row.
void AppendAmount(std::string& out, Money amount) {
  const int64_t value = amount.TenThousandths();
  // Amounts beyond any rent go through the general formatter.
  if (value <= -100000000000000 || value >= 100000000000000) {
    out += CsvAmount(amount);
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
  out.append(at, static_cast<std::size_t>(end - at));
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
void AppendStoredDate(std::string& out, std::string_view stored) {
  const auto [text, kind] = Examine(stored);
  if (kind == kNotAscii) {
    AppendCell(out, CsvDateText(Cp1252ToUtf8(text)));
    return;
  }
  std::optional<Date> date = UsualDate(text);
  if (!date) date = ParseDateText(text);
  if (date && date->year >= 1000 && date->year <= 9999) {
    char iso[10] = {static_cast<char>('0' + date->year / 1000),
                    static_cast<char>('0' + date->year / 100 % 10),
                    static_cast<char>('0' + date->year / 10 % 10),
                    static_cast<char>('0' + date->year % 10),
                    '-',
                    static_cast<char>('0' + date->month / 10),
                    static_cast<char>('0' + date->month % 10),
                    '-',
                    static_cast<char>('0' + date->day / 10),
                    static_cast<char>('0' + date->day % 10)};
    out.append(iso, sizeof iso);
    return;
  }
  AppendCell(out, CsvDateText(text));
}

// "Net": the amount as it moves the balance. Income adds it, an expense takes it away, and the
// other types (deposits, credits, fees) leave the balance alone and the cell empty. The letters
// are looked for as the balance looks for them (anywhere in the stored type), so the column
// always sums to it.
void AppendNet(std::string& out, const TransactionBytes& record) {
  const bool income = record.type_code.find('I') != std::string_view::npos;
  const bool expense = record.type_code.find('E') != std::string_view::npos;
  if (!income && !expense) return;
  AppendAmount(out, (income ? record.amount : Money()) - (expense ? record.amount : Money()));
}

// One row, ended with CR LF, appended to `out`.
void AppendRow(std::string& out, int32_t number, const TransactionBytes& record,
               std::string_view unit_id) {
  char id[16];
  const auto [id_end, ec] = std::to_chars(id, id + sizeof id, number);
  out.append(id, static_cast<std::size_t>(id_end - id));
  out += ',';
  AppendStoredDate(out, record.trans_date);
  out += ',';
  AppendStoredText(out, record.payee);
  out += ',';
  AppendAmount(out, record.amount);
  out += ',';
  AppendCell(out, CsvTextCell(unit_id));
  out += ',';
  AppendStoredText(out, record.category);
  out += ',';
  AppendStoredText(out, record.memo);
  out += ',';
  AppendStoredText(out, record.type_code);
  out += ',';
  AppendNet(out, record);
  out += "\r\n";
}

}  // namespace

std::string RegisterCsvUnreadableMessage(std::string_view reason) {
  return "Tenvora could not read the transaction register:\n\n" + std::string(reason) +
         "\n\nNothing was exported.";
}

bool WriteRegisterCsv(const DataDir& dir, const std::function<bool(std::string_view)>& write,
                      int32_t piece_records, std::string* error) {
  // One buffer for every row, handed on whenever it has grown past a stretch.
  std::string out;
  out.reserve(kFlushBytes + 64 * 1024);
  out += kCsvByteOrderMark;
  out += kHeader;
  bool writing = true;
  std::string why;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/true,
      [&](const RegisterSnapshot& piece, int32_t first) {
        if (!writing) return;
        for (int32_t i = 1; i <= piece.Count(); ++i) {
          AppendRow(out, first + i - 1, piece.Bytes(i), piece.UnitLink(i).TrimmedUnitId());
          if (out.size() >= kFlushBytes) {
            writing = write(out);
            out.clear();
            if (!writing) return;
          }
        }
      },
      piece_records, &why);
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  return writing && write(out);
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
