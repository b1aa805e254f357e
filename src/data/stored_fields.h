#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/date.h"

namespace tenvora {

// Fast readers of the stored, blank-padded fields of register records, for the loops that
// look at every record of a long register. The padding is nearly always spaces, so it is
// passed over eight bytes at a time.
namespace stored {

inline bool IsBlankByte(char c) { return c == ' ' || c == '\0'; }

// The loops over the register look at a few padded fields of every record; the padding is
// nearly always spaces, so it is passed over eight bytes at a time, byte by byte otherwise.
constexpr std::uint64_t kEightSpaces = 0x2020202020202020;

inline std::uint64_t EightBytes(const char* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

inline bool AllBlank(const char* at, const char* end) {
  while (end - at >= 8 && EightBytes(at) == kEightSpaces) at += 8;
  for (; at < end; ++at) {
    if (!IsBlankByte(*at)) return false;
  }
  return true;
}

// Surrounding blanks removed, as TrimBlanks does.
inline std::string_view Trim(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && IsBlankByte(*begin)) ++begin;
  while (end - begin >= 8 && EightBytes(end - 8) == kEightSpaces) end -= 8;
  while (end > begin && IsBlankByte(end[-1])) --end;
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Whether Trim(field) == text, for a text that neither starts nor ends with a blank; most
// fields differ in their first letters and are passed over without trimming their padding.
inline bool PaddedEquals(std::string_view field, std::string_view text) {
  const char* at = field.data();
  const char* const end = at + field.size();
  while (at < end && IsBlankByte(*at)) ++at;
  if (static_cast<std::size_t>(end - at) < text.size()) return false;
  for (char c : text) {
    if (*at++ != c) return false;
  }
  return AllBlank(at, end);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads 1 or 2 digits at `at`; -1 when there are none.
inline int SmallNumber(const char*& at, const char* end) {
  if (at == end || !IsDigit(*at)) return -1;
  int value = *at++ - '0';
  if (at < end && IsDigit(*at)) value = value * 10 + (*at++ - '0');
  return value;
}

// The entry window's own forms, m/d/yyyy and mm-dd-yyyy, and the same with a two-digit year
// (read as ParseDateText reads it), straight from their digits; false for any other text.
// The date is not checked to exist.
inline bool NumericDate(std::string_view text, Date* date) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const int month = SmallNumber(at, end);
  if (month < 0 || at == end || (*at != '/' && *at != '-')) return false;
  const char separator = *at++;
  const int day = SmallNumber(at, end);
  if (day < 0 || (end - at != 5 && end - at != 3) || *at != separator) return false;
  const bool two_digits = end - at == 3;
  int year = 0;
  for (++at; at < end; ++at) {
    if (!IsDigit(*at)) return false;
    year = year * 10 + (*at - '0');
  }
  *date = Date{two_digits ? YearOfTwoDigits(year) : year, month, day};
  return true;
}

}  // namespace stored

// A stored TransDate (Windows-1252 bytes, blank-padded) as a date, as ParseDateText reads it.
// The entry window's own forms (m/d/yyyy, mm-dd-yyyy) are read directly: whole-register
// reports meet one on nearly every record.
inline std::optional<Date> ReadStoredDate(std::string_view field) {
  const std::string_view text = stored::Trim(field);
  Date date;
  if (stored::NumericDate(text, &date))
    return IsValidDate(date) ? std::optional<Date>(date) : std::nullopt;
  return ParseDateText(text);
}

}  // namespace tenvora
