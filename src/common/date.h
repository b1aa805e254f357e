#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tenvora {

// A calendar date in the proleptic Gregorian calendar. Dates are stored in the data files
// as the text the user typed; this is what that text turns into where dates are compared
// or computed with.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const Date&, const Date&) = default;
  friend auto operator<=>(const Date&, const Date&) = default;  // year, then month, then day
};

// Years 100 to 9999 are the range date text can name (a two-digit year never means the
// first century), so a date outside it is not valid.
bool IsValidDate(int year, int month, int day);
bool IsValidDate(Date date);
bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Days since 1 January 1970 (negative before it); differences of day numbers are day
// counts, which is what date ranges, lateness and proration need.
int64_t DayNumber(Date date);
Date FromDayNumber(int64_t day_number);
Date AddDays(Date date, int64_t days);
// 0 is Sunday … 6 is Saturday.
int DayOfWeek(Date date);
// Day within the year, 1 for 1 January.
int DayOfYear(Date date);
// Moves by whole months; a day past the end of the target month becomes its last day
// (January 31 plus one month is February 28 or 29).
Date AddMonths(Date date, int months);

// The ordinary date-text conversion used by every reader of a typed or stored date. Blanks
// around the text are allowed; fields may have leading zeros or not; numeric dates are month
// first. Accepted forms:
//   m/d/yyyy, m/d/yy, m-d-yyyy, m-d-yy, yyyy-m-d (also with '/'),
//   mmm-d-yyyy, mmmm-d-yyyy, "mmm d, yyyy", "mmmm d, yyyy", "mmm, d yyyy", "mmmm, d yyyy"
//   (and the other mixes of '-', '/', blanks and one comma between a month name and the
//   numbers), and d-mmm-yyyy.
// Month names are English, in any case, full or three letters, "Sept" too, optionally with
// a period after an abbreviation. A one- or two-digit year 00-29 means 2000-2029 and 30-99
// means 1930-1999; a year of three or four digits is taken as written and must be 100-9999.
// Impossible dates (02/30/2001), a missing year and anything else after the date give
// nullopt.
std::optional<Date> ParseDateText(std::string_view text);

// The year a one- or two-digit year (0-99) names, as ParseDateText reads it: 2000-2029 below
// 30, else 1930-1999.
inline int YearOfTwoDigits(int two_digits) {
  return two_digits < 30 ? 2000 + two_digits : 1900 + two_digits;
}

}  // namespace tenvora
