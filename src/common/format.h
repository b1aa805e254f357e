#pragma once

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
