#include "transactions/register_find.h"

#include <string.h>  // memmem

#include <algorithm>
#include <array>
#include <cstring>

#include "common/codepage.h"
#include "common/format.h"

namespace tenvora {

namespace {

// Letter case folded in Windows-1252: A-Z, the accented capitals À-Þ (but ×), Š, Œ, Ž and Ÿ.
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
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

void FoldAll(const char* in, char* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>(kFold[static_cast<unsigned char>(in[i])]);
}

// A-Z only, eight bytes at a time: enough when the needle is plain ASCII, since a byte of
// 0x80 and above can then never be part of a match.
void FoldAscii(const char* in, char* out, std::size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, in + i, 8);
    const uint64_t heptets = x & (0x7F * kOnes);
    const uint64_t at_least_a = heptets + (0x80 - 'A') * kOnes;  // high bit: byte >= 'A'
    const uint64_t above_z = heptets + (0x7F - 'Z') * kOnes;     // high bit: byte > 'Z'
    const uint64_t upper = at_least_a & ~above_z & ~x & (0x80 * kOnes);
    x |= upper >> 2;
    std::memcpy(out + i, &x, 8);
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    out[i] = static_cast<char>(static_cast<unsigned>(c - 'A') < 26u ? c + 32 : c);
  }
}

// The searched fields of a stored record, as [start, end) byte offsets: payee, date, memo,
// category. Type code and amount bytes are never searched.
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

// Reused between blocks, so a long search does not fault in fresh pages for every block.
thread_local std::string fold_buffer;
thread_local std::string unit_buffer;

}  // namespace

std::string RegisterAmountText(Money amount) {
  const int64_t value = amount.TenThousandths();
  const uint64_t magnitude =
      value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  // Amounts beyond any rent go through the general formatter.
  if (magnitude >= uint64_t{100000000000000}) return FormatMoney(amount, "$0.00");
  const uint64_t cents = (magnitude + 50) / 100;
  char text[32];
  char* end = text + sizeof text;
  char* at = end;
  *--at = static_cast<char>('0' + cents % 10);
  *--at = static_cast<char>('0' + cents / 10 % 10);
  *--at = '.';
  uint64_t whole = cents / 100;
  do {
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole);
  *--at = '$';
  if (value < 0 && cents > 0) *--at = '-';
  return std::string(at, end);
}

RegisterSearch::RegisterSearch(std::string_view text) {
  std::string stored = Utf8ToCp1252(text);
  valid_ = Cp1252ToUtf8(stored) == text;
  needle_.resize(stored.size());
  FoldAll(stored.data(), needle_.data(), stored.size());
  for (const char c : needle_) {
    if (static_cast<unsigned char>(c) >= 0x80) ascii_ = false;
    if (!std::strchr("$-.0123456789", c) || c == '\0') numeric_ = false;
  }
}

bool RegisterSearch::Contains(std::string_view haystack) const {
  if (needle_.size() > haystack.size()) return false;
  std::string folded(haystack.size(), '\0');
  FoldAll(haystack.data(), folded.data(), haystack.size());
  return memmem(folded.data(), folded.size(), needle_.data(), needle_.size()) != nullptr;
}

FoundField RegisterSearch::FieldOf(const TransactionBytes& record, std::string_view unit_id) const {
  if (!valid_ || needle_.empty()) return FoundField::kNone;
  if (Contains(record.trans_date)) return FoundField::kDate;
  if (Contains(record.payee)) return FoundField::kPayee;
  if (numeric_ && Contains(RegisterAmountText(record.amount))) return FoundField::kAmount;
  if (Contains(Utf8ToCp1252(unit_id))) return FoundField::kUnit;
  if (Contains(record.category)) return FoundField::kCategory;
  if (Contains(record.memo)) return FoundField::kMemo;
  return FoundField::kNone;
}

int32_t RegisterSearch::FindInBlock(const RegisterSnapshot& block, int32_t lo, int32_t hi,
                                    FindDirection direction) const {
  const bool forward = direction == FindDirection::kNext;
  const std::size_t length = needle_.size();
  auto fold = ascii_ ? FoldAscii : FoldAll;
  int32_t best = 0;
  // Whether `n` comes before what was found so far, in the search's order.
  auto better = [&](int32_t n) { return best == 0 || (forward ? n < best : n > best); };

  // The stored texts: the block's records lie one after the other, so the stretch lo … hi is
  // folded and searched in one go; a hit counts when it lies inside one text field.
  const int32_t stored_hi = std::min(hi, block.StoredRecords());
  if (lo <= stored_hi) {
    const char* base = block.Bytes(lo).payee.data();
    const std::size_t bytes = static_cast<std::size_t>(stored_hi - lo + 1) * kTransactionRecordSize;
    fold_buffer.resize(bytes);
    fold(base, fold_buffer.data(), bytes);
    const char* text = fold_buffer.data();
    std::size_t from = 0;
    while (from + length <= bytes) {
      const void* hit = memmem(text + from, bytes - from, needle_.data(), length);
      if (!hit) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
      if (WithinTextField(at % kTransactionRecordSize, length)) {
        best = lo + static_cast<int32_t>(at / kTransactionRecordSize);
        if (forward) break;
        // Going back, the last hit is wanted: go on from the next record.
        from = (at / kTransactionRecordSize + 1) * kTransactionRecordSize;
        continue;
      }
      from = at + 1;
    }
  }
  // Only records the texts did not already beat need their unit and amount looked at.
  const int32_t unit_lo = forward ? lo : std::max(lo, best + 1);
  const int32_t unit_hi = forward ? (best ? best - 1 : hi) : hi;

  if (numeric_) {
    for (int32_t i = unit_lo; i <= unit_hi; ++i) {
      const int32_t n = forward ? i : unit_lo + unit_hi - i;
      if (!better(n)) break;
      const std::string amount = RegisterAmountText(block.Bytes(n).amount);
      if (memmem(amount.data(), amount.size(), needle_.data(), length)) {
        best = n;
        break;
      }
    }
  }

  // The unit ids, each in a slot of its stored width, searched the same way.
  if (unit_lo <= unit_hi && length <= kUnitLinkRecordSize) {
    const std::size_t bytes = static_cast<std::size_t>(unit_hi - unit_lo + 1) * kUnitLinkRecordSize;
    // Padded with NULs, which no typed text holds, so a needle never runs into the padding.
    unit_buffer.assign(bytes, '\0');
    for (int32_t n = unit_lo; n <= unit_hi; ++n) {
      const UnitLinkRecord link = block.UnitLink(n);
      std::string_view id = link.TrimmedUnitId();
      std::string converted;
      if (std::any_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        converted = Utf8ToCp1252(id);
        id = converted;
      }
      id = id.substr(0, kUnitLinkRecordSize);
      std::memcpy(unit_buffer.data() + static_cast<std::size_t>(n - unit_lo) * kUnitLinkRecordSize,
                  id.data(), id.size());
    }
    fold(unit_buffer.data(), unit_buffer.data(), bytes);
    const char* text = unit_buffer.data();
    std::size_t from = 0;
    while (from + length <= bytes) {
      const void* hit = memmem(text + from, bytes - from, needle_.data(), length);
      if (!hit) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
      if (at % kUnitLinkRecordSize + length <= kUnitLinkRecordSize) {
        const int32_t n = unit_lo + static_cast<int32_t>(at / kUnitLinkRecordSize);
        if (better(n)) best = n;
        if (forward) break;
        from = (at / kUnitLinkRecordSize + 1) * kUnitLinkRecordSize;
        continue;
      }
      from = at + 1;
    }
  }
  return best;
}

int32_t RegisterSearch::FindWithin(const DataDir& dir, int32_t first, int32_t last,
                                   FindDirection direction, int32_t block_records) const {
  block_records = std::max<int32_t>(block_records, 1);
  if (direction == FindDirection::kNext) {
    for (int32_t start = first; start <= last && start > 0;) {
      const int32_t n = std::min(block_records, last - start + 1);
      const RegisterSnapshot block = ReadRegisterRecords(dir, start, n);
      if (const int32_t found = FindInBlock(block, 1, n, direction)) return start + found - 1;
      start += n;
    }
    return 0;
  }
  for (int32_t end = last; end >= first;) {
    const int32_t start = std::max(first, end - block_records + 1);
    const int32_t n = end - start + 1;
    const RegisterSnapshot block = ReadRegisterRecords(dir, start, n);
    if (const int32_t found = FindInBlock(block, 1, n, direction)) return start + found - 1;
    end = start - 1;
  }
  return 0;
}

FoundTransaction RegisterSearch::Find(const DataDir& dir, int32_t count, int32_t from,
                                      FindDirection direction, int32_t block_records) const {
  FoundTransaction found;
  if (!valid_ || needle_.empty() || count <= 0) return found;
  from = std::clamp(from, 0, count);
  if (direction == FindDirection::kNext) {
    found.number = FindWithin(dir, from + 1, count, direction, block_records);
    if (!found.number && from > 0) {
      found.number = FindWithin(dir, 1, from, direction, block_records);
      found.wrapped = found.number != 0;
    }
  } else {
    const int32_t start = from == 0 ? count + 1 : from;
    found.number = FindWithin(dir, 1, start - 1, direction, block_records);
    if (!found.number && start <= count) {
      found.number = FindWithin(dir, start, count, direction, block_records);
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
