#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/date.h"
#include "common/money.h"

namespace tenvora {

// Formats an amount with a number pattern in the manner of the classic Format function.
// Every money pattern the windows and documents use goes through here, among them "$0.00",
// "0.00", "#.00", "$#.00", "$0.00;($0.00)", "$0.00;(-$0.00)", "$#,#.00" and
// "$#,##0.00;($#,##0.00)".
//
// The pattern is interpreted, not looked up:
//   - Sections are split on ';': one section serves every value (a negative one gets a
//     leading "-"); with two, the second serves negatives and shows no sign of its own;
//     with three, the third serves amounts that round to zero. A negative amount that
//     rounds to zero uses the first section, without a sign.
//   - '0' is a digit that is always shown, '#' one shown only when significant: "#.00"
//     shows 0.5 as ".50" and 0 as ".00". Integer digits beyond the placeholders are all
//     shown.
//   - '.' places the decimal point; the number of placeholders after it is the number of
//     decimals, rounded half away from zero.
//   - ',' between integer placeholders groups thousands; ',' right before the decimal
//     point (or at the end of the integer placeholders) divides by 1000.
//   - '%' multiplies by 100 and is shown.
//   - "quoted text" and \c are copied as literals; every other character is copied as is.
std::string FormatMoney(Money value, std::string_view pattern);

// The cents an amount shows in a two-place pattern, without its sign: half a cent and more
// rounds away from zero, as FormatMoney rounds. Even the most negative amount's fits.
inline uint64_t ShownCents(Money value) {
  const int64_t stored = value.TenThousandths();
  const uint64_t magnitude =
      stored < 0 ? uint64_t{0} - static_cast<uint64_t>(stored) : static_cast<uint64_t>(stored);
  return magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
}

// The most PutCentsText writes: the 18 digits of the largest count's whole units, ".", two.
inline constexpr std::size_t kCentsTextBytes = 21;

// Writes `cents` as whole units, "." and two digits ("1234.05", "0.07") at `at`, returning
// the place after them. For the long documents and files that write an amount on every line,
// where reading a pattern each time would cost more than the rest of the line.
inline char* PutCentsText(char* at, uint64_t cents) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint64_t whole = cents / 100;
  std::size_t digits = 1;
  for (uint64_t above = whole; above >= 10; above /= 10) ++digits;
  // From the end, two digits at a time, the cents first.
  char* const end = at + digits + 3;
  char* last = end - 2;
  std::memcpy(last, kPairs + 2 * (cents % 100), 2);
  *--last = '.';
  for (; whole >= 100; whole /= 100) {
    last -= 2;
    std::memcpy(last, kPairs + 2 * (whole % 100), 2);
  }
  if (whole >= 10) {
    std::memcpy(last - 2, kPairs + 2 * whole, 2);
  } else {
    last[-1] = static_cast<char>('0' + whole);
  }
  return end;
}

// The amount as a plain number, as the entry window shows a stored amount for editing:
// no trailing zeros, no point for whole amounts, "-" for negatives (450, 12.5, -150, 0).
std::string FormatPlainNumber(Money value);

// Formats a date, and a date with a time of day, with a date pattern in the manner of the
// classic Format function. Tokens (letters in either case):
//   d, dd      day without / with leading zero;  ddd, dddd  "Sun", "Sunday"
//   ddddd      m/d/yyyy;  dddddd  "dddd, mmmm dd, yyyy"
//   m, mm      month without / with leading zero, or minutes when the previous token is an
//              hour or the next token is seconds;  mmm, mmmm  "Mar", "March"
//   y          day of the year;  yy  two-digit year;  yyy, yyyy  the four-digit year
//   h, hh      hour;  n, nn  minutes;  s, ss  seconds
//   w          day of the week, 1 for Sunday;  q  quarter
//   AM/PM, am/pm, A/P, a/p  the half of the day, written in the pattern's letter case;
//              any of them makes the hours run 1 to 12
// "quoted text" and \c are literals; every other character is copied as is.
std::string FormatDate(Date date, std::string_view pattern);
std::string FormatDateTime(Date date, int hour, int minute, int second, std::string_view pattern);

// English names: month 1..12, day of the week 0 (Sunday)..6. Empty when out of range.
std::string MonthName(int month);
std::string MonthAbbrev(int month);
std::string DayName(int day_of_week);
std::string DayAbbrev(int day_of_week);

}  // namespace tenvora
