#include "transactions/register_find.h"

#include <fcntl.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/codepage.h"
#include "common/format.h"
#include "common/nearest_letters.h"
#include "common/typed_number.h"
#include "data/io_faults.h"

namespace tenvora {

namespace {

// Letters folded in Windows-1252 as a person reads them: without case and without accents
// (A-Z and À-Ý to a-z, Š Ž Ÿ and š ž ÿ to s z y), so "zoe" and "ZOË" both find "Zoë". Letters
// that are two letters in English (Æ, Œ, ß, Þ) fold only their case; so does Ð/ð to d.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<unsigned char>(c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c) {
    if (c != 0xD7) table[c] = static_cast<unsigned char>(c + 32);
  }
  table[0x8A] = 0x9A;
  table[0x8C] = 0x9C;
  table[0x8E] = 0x9E;
  table[0x9F] = 0xFF;
  // The small accented letters (and so their capitals) to their plain letters.
  constexpr std::pair<const char*, char> kPlain[] = {{"\xE0\xE1\xE2\xE3\xE4\xE5", 'a'},
                                                     {"\xE7", 'c'},
                                                     {"\xE8\xE9\xEA\xEB", 'e'},
                                                     {"\xEC\xED\xEE\xEF", 'i'},
                                                     {"\xF0", 'd'},
                                                     {"\xF1", 'n'},
                                                     {"\xF2\xF3\xF4\xF5\xF6\xF8", 'o'},
                                                     {"\xF9\xFA\xFB\xFC", 'u'},
                                                     {"\xFD\xFF", 'y'},
                                                     {"\x9A", 's'},
                                                     {"\x9E", 'z'}};
  for (const auto& [accented, plain] : kPlain) {
    for (const char* c = accented; *c; ++c) {
      const auto small = static_cast<unsigned char>(*c);
      for (int b = 0; b < 256; ++b) {
        if (table[b] == small) table[b] = static_cast<unsigned char>(plain);
      }
    }
  }
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

// Every byte that folds to each byte ("a": a, A, à, À, á, …): the scan looks for a needle's
// byte in any of its spellings.
struct Variants {
  static constexpr std::size_t kMost = 16;
  std::array<std::array<unsigned char, kMost>, 256> of{};
  std::array<std::size_t, 256> count{};
  constexpr Variants() {
    for (int c = 0; c < 256; ++c) {
      const unsigned char folded = kFold[c];
      if (count[folded] < kMost) of[folded][count[folded]++] = static_cast<unsigned char>(c);
    }
  }
};
constexpr Variants kVariants;
static_assert([] {
  for (const std::size_t n : kVariants.count) {
    if (n >= Variants::kMost) return false;
  }
  return true;
}());

// What a scan looks for: the folded needle, and two of its bytes (those with the fewest
// spellings) with every spelling of each, which pick out the places worth comparing.
struct Probe {
  const char* folded = nullptr;
  std::size_t length = 0;
  std::size_t at_a = 0;  // offsets of the two picked bytes in the needle
  std::size_t at_b = 0;
  const std::array<unsigned char, Variants::kMost>* a = nullptr;
  std::size_t a_count = 0;
  const std::array<unsigned char, Variants::kMost>* b = nullptr;
  std::size_t b_count = 0;
};

Probe MakeProbe(std::string_view folded) {
  Probe probe;
  probe.folded = folded.data();
  probe.length = folded.size();
  if (folded.empty()) return probe;
  auto spellings = [&](std::size_t i) {
    return kVariants.count[static_cast<unsigned char>(folded[i])];
  };
  // The rarest byte, then the rarest of the others (the first and last bytes when equal).
  std::size_t a = 0;
  for (std::size_t i = 1; i < folded.size(); ++i) {
    if (spellings(i) < spellings(a)) a = i;
  }
  std::size_t b = folded.size() - 1;
  for (std::size_t i = folded.size(); i-- > 0;) {
    if (i != a && (b == a || spellings(i) < spellings(b))) b = i;
  }
  probe.at_a = a;
  probe.at_b = b;
  probe.a = &kVariants.of[static_cast<unsigned char>(folded[a])];
  probe.a_count = spellings(a);
  probe.b = &kVariants.of[static_cast<unsigned char>(folded[b])];
  probe.b_count = spellings(b);
  return probe;
}

inline bool EqualsFolded(const char* at, const Probe& probe) {
  for (std::size_t k = 0; k < probe.length; ++k) {
    if (kFold[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(probe.folded[k])) {
      return false;
    }
  }
  return true;
}

// Calls visit(offset) for each offset of `bytes` where the needle stands (folded), in order,
// until visit returns true. Candidates are found 32 (or 16) bytes at a time by two of the
// needle's bytes in any of their spellings, then compared in full; nothing is copied or
// folded.
template <typename Visit>
bool ScanScalar(const char* bytes, std::size_t from, std::size_t n, const Probe& probe,
                Visit& visit) {
  for (std::size_t i = from; i + probe.length <= n; ++i) {
    if (EqualsFolded(bytes + i, probe) && visit(i)) return true;
  }
  return false;
}

#if defined(__x86_64__)
template <typename Visit>
__attribute__((target("avx2"))) bool ScanAvx2(const char* bytes, std::size_t n, const Probe& probe,
                                              Visit& visit) {
  __m256i a_set[Variants::kMost];
  __m256i b_set[Variants::kMost];
  for (std::size_t v = 0; v < probe.a_count; ++v) {
    a_set[v] = _mm256_set1_epi8(static_cast<char>((*probe.a)[v]));
  }
  for (std::size_t v = 0; v < probe.b_count; ++v) {
    b_set[v] = _mm256_set1_epi8(static_cast<char>((*probe.b)[v]));
  }
  const std::size_t reach = std::max(probe.at_a, probe.at_b);
  std::size_t i = 0;
  if (probe.length <= n) {
    for (; i + reach + 32 <= n && i + probe.length + 31 <= n; i += 32) {
      const __m256i a =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + probe.at_a));
      const __m256i b =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i + probe.at_b));
      __m256i hit_a = _mm256_cmpeq_epi8(a, a_set[0]);
      for (std::size_t v = 1; v < probe.a_count; ++v) {
        hit_a = _mm256_or_si256(hit_a, _mm256_cmpeq_epi8(a, a_set[v]));
      }
      __m256i hit_b = _mm256_cmpeq_epi8(b, b_set[0]);
      for (std::size_t v = 1; v < probe.b_count; ++v) {
        hit_b = _mm256_or_si256(hit_b, _mm256_cmpeq_epi8(b, b_set[v]));
      }
      auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(hit_a, hit_b)));
      while (mask) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (EqualsFolded(bytes + at, probe) && visit(at)) return true;
        mask &= mask - 1;
      }
    }
  }
  return ScanScalar(bytes, i, n, probe, visit);
}

template <typename Visit>
bool ScanSse2(const char* bytes, std::size_t n, const Probe& probe, Visit& visit) {
  __m128i a_set[Variants::kMost];
  __m128i b_set[Variants::kMost];
  for (std::size_t v = 0; v < probe.a_count; ++v) {
    a_set[v] = _mm_set1_epi8(static_cast<char>((*probe.a)[v]));
  }
  for (std::size_t v = 0; v < probe.b_count; ++v) {
    b_set[v] = _mm_set1_epi8(static_cast<char>((*probe.b)[v]));
  }
  const std::size_t reach = std::max(probe.at_a, probe.at_b);
  std::size_t i = 0;
  if (probe.length <= n) {
    for (; i + reach + 16 <= n && i + probe.length + 15 <= n; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + probe.at_a));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + probe.at_b));
      __m128i hit_a = _mm_cmpeq_epi8(a, a_set[0]);
      for (std::size_t v = 1; v < probe.a_count; ++v) {
        hit_a = _mm_or_si128(hit_a, _mm_cmpeq_epi8(a, a_set[v]));
      }
      __m128i hit_b = _mm_cmpeq_epi8(b, b_set[0]);
      for (std::size_t v = 1; v < probe.b_count; ++v) {
        hit_b = _mm_or_si128(hit_b, _mm_cmpeq_epi8(b, b_set[v]));
      }
      auto mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(hit_a, hit_b)));
      while (mask) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
        if (EqualsFolded(bytes + at, probe) && visit(at)) return true;
        mask &= mask - 1;
      }
    }
  }
  return ScanScalar(bytes, i, n, probe, visit);
}
#endif

template <typename Visit>
bool Scan(const char* bytes, std::size_t n, const Probe& probe, Visit&& visit) {
  if (probe.length == 0 || n < probe.length) return false;
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 ? ScanAvx2(bytes, n, probe, visit) : ScanSse2(bytes, n, probe, visit);
#else
  return ScanScalar(bytes, 0, n, probe, visit);
#endif
}

// The searched fields of a stored record: payee, date, memo, category. Type code and amount
// bytes are never searched.
bool WithinTextField(std::size_t start, std::size_t length) {
  const std::size_t end = start + length;
  constexpr std::pair<std::size_t, std::size_t> kFields[] = {
      {kPayeeOffset, kPayeeOffset + kPayeeWidth},
      {kTransDateOffset, kTransDateOffset + kTransDateWidth},
      {kMemoOffset, kMemoOffset + kMemoWidth},
      {kCategoryOffset, kCategoryOffset + kCategoryWidth}};
  for (const auto& [from, to] : kFields) {
    if (start >= from && end <= to) return true;
  }
  return false;
}

bool Blank(char c) { return c == ' ' || c == '\0'; }

// Whether [start, start + length) of a stored unit id lies within the id as the grid shows
// it, blanks around it removed.
bool WithinUnitId(const char* slot, std::size_t start, std::size_t length) {
  std::size_t first = 0;
  std::size_t end = kUnitLinkRecordSize;
  while (first < end && Blank(slot[first])) ++first;
  while (end > first && Blank(slot[end - 1])) --end;
  return start >= first && start + length <= end;
}

// The stored unit ids of links first … first + n - 1, as bytes (blank past the file's end):
// read straight from UnitLink.Dat, in the same code page as the needle, since decoding each
// id would cost more than all the rest of the search. A missing UnitLink.Dat (links lost)
// reads blank, as the register reads it; one there that cannot be opened or read is an
// error, so that a unit is never said not to hold what could not be looked at.
class UnitLinkBytes {
 public:
  explicit UnitLinkBytes(const DataDir& dir)
      : path_(dir.Resolve("UnitLink.Dat")), fd_(io::Open(path_, O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0 && errno != ENOENT) Fail();
  }
  ~UnitLinkBytes() {
    if (fd_ >= 0) ::close(fd_);
  }
  UnitLinkBytes(const UnitLinkBytes&) = delete;
  UnitLinkBytes& operator=(const UnitLinkBytes&) = delete;

  const std::string& Read(int32_t first, int32_t n) {
    const std::size_t size = static_cast<std::size_t>(n) * kUnitLinkRecordSize;
    bytes_.assign(size, ' ');
    std::size_t done = 0;
    const auto offset = static_cast<off_t>(first - 1) * static_cast<off_t>(kUnitLinkRecordSize);
    while (fd_ >= 0 && error_.empty() && done < size) {
      const ssize_t got = io::Pread(fd_, path_, bytes_.data() + done, size - done,
                                    offset + static_cast<off_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail();
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    // A record cut short by the end of the file reads as no unit, as the register reads it.
    const std::size_t whole = done / kUnitLinkRecordSize * kUnitLinkRecordSize;
    std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(whole), bytes_.end(), ' ');
    return bytes_;
  }

  // Empty while every read succeeded; else why not, naming the file.
  const std::string& Error() const { return error_; }

 private:
  void Fail() { error_ = "Cannot read " + path_.string() + ": " + std::strerror(errno); }

  std::filesystem::path path_;
  int fd_ = -1;
  std::string bytes_;
  std::string error_;
};

}  // namespace

namespace {

// The grid's text of an amount written into `text` (no allocation): the search writes one
// for every record when the needle could be part of one.
std::string_view AmountText(Money amount, std::array<char, 32>& text) {
  static_assert(std::tuple_size_v<std::array<char, 32>> >= 2 + kCentsTextBytes);
  const uint64_t cents = ShownCents(amount);
  char* at = text.data();
  if (amount < Money() && cents > 0) *at++ = '-';
  *at++ = '$';
  at = PutCentsText(at, cents);
  return std::string_view(text.data(), static_cast<std::size_t>(at - text.data()));
}

// Amounts beyond any rent go through the general formatter.
bool Ordinary(Money amount) {
  const int64_t value = amount.TenThousandths();
  return value > -100000000000000 && value < 100000000000000;
}

}  // namespace

std::string RegisterAmountText(Money amount) {
  if (!Ordinary(amount)) return FormatMoney(amount, "$0.00");
  std::array<char, 32> text;
  return std::string(AmountText(amount, text));
}

namespace {

// The text of an amount, as the grid writes it, that a typed amount stands for, or the typed
// text itself when it could be part of one ("$6", "-$1", "."); empty when it can be neither.
// A typed amount is written as the grid writes it: no thousands commas, no "+", "-$" for a
// negative one, no places past the second that are zeros ("1,200" → "1200", "$1,200.00" →
// "$1200.00", "$-1,200" → "-$1200", "+1200.000" → "1200.00"). A positive amount typed
// without "$" stays a part of any amount that shows it ("200" finds $1200.00 too).
std::string AmountNeedle(std::string_view text) {
  const bool part_of_one = !text.empty() && text.find_first_not_of("$-.0123456789") == text.npos;
  const std::optional<Money> typed = ParseTypedNumber(text);
  if (!typed) return part_of_one ? std::string(text) : std::string();
  const bool negative = text.find('-') != text.npos;
  const bool dollar = text.find('$') != text.npos;
  std::string digits;
  for (const char c : text) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  if (const std::size_t point = digits.find('.'); point != std::string::npos) {
    while (digits.size() > point + 3 && digits.back() == '0') digits.pop_back();
  }
  std::string needle = negative ? "-$" : dollar ? "$" : "";
  if (!needle.empty() && digits.front() == '.') needle += '0';
  return needle + digits;
}

}  // namespace

RegisterSearch::RegisterSearch(std::string_view text) : amount_(AmountNeedle(text)) {
  // Characters the files cannot hold were stored as their nearest letters ("Łukasz" as
  // "Lukasz"): looked for the same way. One with no near letter can be in no record.
  const std::string nearest = NearestCp1252Text(text);
  const std::string stored = Utf8ToCp1252(nearest);
  valid_ = Cp1252ToUtf8(stored) == nearest && std::count(nearest.begin(), nearest.end(), '?') ==
                                                  std::count(text.begin(), text.end(), '?');
  needle_.reserve(stored.size());
  for (const char c : stored) needle_ += static_cast<char>(kFold[static_cast<unsigned char>(c)]);
}

bool RegisterSearch::Contains(std::string_view haystack) const {
  if (needle_.size() > haystack.size()) return false;
  for (std::size_t i = 0; i + needle_.size() <= haystack.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < needle_.size() && same; ++k) {
      same = kFold[static_cast<unsigned char>(haystack[i + k])] ==
             static_cast<unsigned char>(needle_[k]);
    }
    if (same) return true;
  }
  return false;
}

FoundField RegisterSearch::FieldOf(const TransactionBytes& record, std::string_view unit_id) const {
  if (!valid_ || needle_.empty()) return FoundField::kNone;
  if (Contains(record.trans_date)) return FoundField::kDate;
  if (Contains(record.payee)) return FoundField::kPayee;
  if (!amount_.empty() && RegisterAmountText(record.amount).find(amount_) != std::string::npos) {
    return FoundField::kAmount;
  }
  if (Contains(Utf8ToCp1252(unit_id))) return FoundField::kUnit;
  if (Contains(record.category)) return FoundField::kCategory;
  if (Contains(record.memo)) return FoundField::kMemo;
  return FoundField::kNone;
}

int32_t RegisterSearch::FindInBlock(const RegisterSnapshot& block, std::string_view units,
                                    FindDirection direction) const {
  const bool forward = direction == FindDirection::kNext;
  const int32_t count = block.Count();
  const Probe probe = MakeProbe(needle_);
  int32_t best = 0;
  // Whether record n comes before what was found so far, in the search's order.
  auto better = [&](int32_t n) { return best == 0 || (forward ? n < best : n > best); };

  // The stored texts: the block's records lie one after the other in one buffer, searched in
  // one go; a hit counts when it lies inside one text field.
  const int32_t stored = std::min(count, block.StoredRecords());
  if (stored > 0) {
    const char* base = block.Bytes(1).payee.data();
    const std::size_t bytes = static_cast<std::size_t>(stored) * kTransactionRecordSize;
    Scan(base, bytes, probe, [&](std::size_t at) {
      if (!WithinTextField(at % kTransactionRecordSize, probe.length)) return false;
      best = 1 + static_cast<int32_t>(at / kTransactionRecordSize);
      return forward;  // going back, the last hit is wanted
    });
  }
  // Only records the texts did not already beat need their unit and amount looked at.
  const int32_t lo = forward ? 1 : best + 1;
  const int32_t hi = forward && best ? best - 1 : count;

  if (!amount_.empty()) {
    std::array<char, 32> text;
    for (int32_t i = lo; i <= hi; ++i) {
      const int32_t n = forward ? i : lo + hi - i;
      const Money amount = block.Bytes(n).amount;
      const std::string_view shown =
          Ordinary(amount) ? AmountText(amount, text) : std::string_view();
      if (Ordinary(amount) ? shown.find(amount_) != std::string_view::npos
                           : RegisterAmountText(amount).find(amount_) != std::string::npos) {
        best = n;
        break;
      }
    }
  }

  if (lo <= hi && probe.length <= kUnitLinkRecordSize) {
    const std::size_t skip = static_cast<std::size_t>(lo - 1) * kUnitLinkRecordSize;
    const std::size_t bytes = static_cast<std::size_t>(hi - lo + 1) * kUnitLinkRecordSize;
    const char* base = units.data() + skip;
    Scan(base, std::min(bytes, units.size() - std::min(skip, units.size())), probe,
         [&](std::size_t at) {
           const std::size_t within = at % kUnitLinkRecordSize;
           if (!WithinUnitId(base + (at - within), within, probe.length)) return false;
           const int32_t n = lo + static_cast<int32_t>(at / kUnitLinkRecordSize);
           if (better(n)) best = n;
           return forward;
         });
  }
  return best;
}

int32_t RegisterSearch::FindWithin(const DataDir& dir, int32_t first, int32_t last,
                                   FindDirection direction, int32_t block_records,
                                   std::string* error) const {
  block_records = std::max<int32_t>(block_records, 1);
  UnitLinkBytes links(dir);
  // The unit links are searched in their own bytes, so the blocks leave them out.
  RegisterBlockReader reader(dir, false);
  // A block that could not be read stops the search: what lies past it was not looked at.
  auto failed = [&] {
    const std::string& why = !reader.Error().empty() ? reader.Error() : links.Error();
    if (why.empty()) return false;
    *error = why;
    return true;
  };
  auto search = [&](int32_t start, int32_t n) {
    const RegisterSnapshot& block = reader.Read(start, n);
    const std::string& units = links.Read(start, n);
    if (failed()) return 0;
    const int32_t found = FindInBlock(block, units, direction);
    return found ? start + found - 1 : 0;
  };
  if (failed()) return 0;
  if (direction == FindDirection::kNext) {
    for (int32_t start = first; start <= last && start > 0 && error->empty();) {
      const int32_t n = std::min(block_records, last - start + 1);
      if (const int32_t found = search(start, n)) return found;
      start += n;
    }
    return 0;
  }
  for (int32_t end = last; end >= first && error->empty();) {
    const int32_t start = std::max(first, end - block_records + 1);
    if (const int32_t found = search(start, end - start + 1)) return found;
    end = start - 1;
  }
  return 0;
}

FoundTransaction RegisterSearch::Find(const DataDir& dir, int32_t count, int32_t from,
                                      FindDirection direction, int32_t block_records) const {
  FoundTransaction found;
  if (!valid_ || needle_.empty() || count <= 0) return found;
  from = std::clamp(from, 0, count);
  std::string* error = &found.error;
  if (direction == FindDirection::kNext) {
    found.number = FindWithin(dir, from + 1, count, direction, block_records, error);
    if (!found.number && from > 0 && error->empty()) {
      found.number = FindWithin(dir, 1, from, direction, block_records, error);
      found.wrapped = found.number != 0;
    }
  } else {
    const int32_t start = from == 0 ? count + 1 : from;
    found.number = FindWithin(dir, 1, start - 1, direction, block_records, error);
    if (!found.number && start <= count && error->empty()) {
      found.number = FindWithin(dir, start, count, direction, block_records, error);
      found.wrapped = found.number != 0;
    }
  }
  if (found.number) {
    const RegisterSnapshot record = ReadRegisterRecords(dir, found.number, 1);
    found.field = FieldOf(record.Bytes(1), record.UnitLink(1).TrimmedUnitId());
  }
  return found;
}

}  // namespace tenvora
