#include "common/date.h"

#include <array>
#include <string>
#include <vector>

namespace tenvora {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 January 1970 to the given civil date. Counts in 400-year eras of 146097
// days starting on 1 March, so that the leap day is the last day of each counted year.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A run of digits or of letters in a date text, with the characters before it.
struct DateToken {
  std::string gap;  // what separates it from the previous token, as written
  std::string text;
  bool is_number = false;
};

// Splits into digit runs and letter runs; nullopt if the text ends in anything but blanks.
std::optional<std::vector<DateToken>> Tokenize(std::string_view text) {
  std::vector<DateToken> tokens;
  std::string gap;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (IsAsciiDigit(c) || IsAsciiLetter(c)) {
      DateToken token{gap, "", IsAsciiDigit(c)};
      while (i < text.size() &&
             (token.is_number ? IsAsciiDigit(text[i]) : IsAsciiLetter(text[i]))) {
        token.text += text[i++];
      }
      tokens.push_back(std::move(token));
      gap.clear();
    } else {
      gap += c;
      ++i;
    }
  }
  for (char c : gap) {
    if (!IsBlank(c)) return std::nullopt;  // "3/7/2001x" ends in a token, "3/7/2001/" here
  }
  return tokens;
}

std::string WithoutBlanks(std::string_view gap) {
  std::string out;
  for (char c : gap) {
    if (!IsBlank(c)) out += c;
  }
  return out;
}

// 1..12 for an English month name or abbreviation in any case, 0 otherwise.
int MonthFromWord(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  std::string lower;
  for (char c : word) lower += ToLower(c);
  if (lower == "sept") return 9;
  for (int i = 0; i < 12; ++i) {
    if (lower == kNames[i] || lower == kNames[i].substr(0, 3)) return i + 1;
  }
  return 0;
}

// Day or month: one or two digits.
std::optional<int> SmallField(const DateToken& token) {
  if (!token.is_number || token.text.empty() || token.text.size() > 2) return std::nullopt;
  return std::stoi(token.text);
}

std::optional<int> YearField(const DateToken& token) {
  if (!token.is_number || token.text.empty() || token.text.size() > 4) return std::nullopt;
  int value = std::stoi(token.text);
  if (token.text.size() <= 2) return YearOfTwoDigits(value);
  if (value < 100) return std::nullopt;  // "0099" names no year we can tell apart
  return value;
}

// Gap between a month name and a number: blanks, a hyphen, a slash or a comma, possibly
// after the period of an abbreviation ("Mar. 15, 2001").
bool IsNameGap(std::string_view raw, bool after_word) {
  if (raw.empty()) return false;
  std::string gap = WithoutBlanks(raw);
  if (after_word && !gap.empty() && gap.front() == '.') gap.erase(0, 1);
  return gap.empty() || gap == "-" || gap == "/" || gap == ",";
}

std::optional<Date> Checked(std::optional<int> year, std::optional<int> month,
                            std::optional<int> day) {
  if (!year || !month || !day || !IsValidDate(*year, *month, *day)) return std::nullopt;
  return Date{*year, *month, *day};
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool IsValidDate(Date date) { return IsValidDate(date.year, date.month, date.day); }

int64_t DayNumber(Date date) { return DaysFromCivil(date.year, date.month, date.day); }

Date FromDayNumber(int64_t day_number) {
  const int64_t shifted = day_number + 719468;
  const int64_t era = FloorDiv(shifted, 146097);
  const int64_t day_of_era = shifted - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  const int month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  const int64_t year = year_of_era + era * 400 + (month <= 2);
  return Date{static_cast<int>(year), month, day};
}

Date AddDays(Date date, int64_t days) { return FromDayNumber(DayNumber(date) + days); }

int DayOfWeek(Date date) {
  // 1 January 1970 was a Thursday.
  return static_cast<int>(((DayNumber(date) + 4) % 7 + 7) % 7);
}

int DayOfYear(Date date) {
  return static_cast<int>(DayNumber(date) - DayNumber(Date{date.year, 1, 1}) + 1);
}

Date AddMonths(Date date, int months) {
  const int64_t index = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
  const int year = static_cast<int>(FloorDiv(index, 12));
  const int month = static_cast<int>(index - static_cast<int64_t>(year) * 12) + 1;
  const int last = DaysInMonth(year, month);
  return Date{year, month, date.day > last ? last : date.day};
}

std::optional<Date> ParseDateText(std::string_view text) {
  std::optional<std::vector<DateToken>> tokens = Tokenize(text);
  if (!tokens || tokens->size() != 3) return std::nullopt;
  const DateToken& first = (*tokens)[0];
  const DateToken& second = (*tokens)[1];
  const DateToken& third = (*tokens)[2];
  if (!WithoutBlanks(first.gap).empty()) return std::nullopt;

  if (first.is_number && second.is_number && third.is_number) {
    // Numeric dates use one separator, '/' or '-', written tightly.
    if (second.gap != third.gap || (second.gap != "/" && second.gap != "-")) return std::nullopt;
    if (first.text.size() >= 3) {
      if (first.text.size() != 4) return std::nullopt;
      return Checked(YearField(first), SmallField(second), SmallField(third));
    }
    return Checked(YearField(third), SmallField(first), SmallField(second));
  }
  if (!first.is_number && second.is_number && third.is_number) {  // Mar 15, 2001
    if (!IsNameGap(second.gap, true) || !IsNameGap(third.gap, false)) return std::nullopt;
    return Checked(YearField(third), MonthFromWord(first.text), SmallField(second));
  }
  if (first.is_number && !second.is_number && third.is_number) {  // 15-Mar-2001
    if (!IsNameGap(second.gap, false) || !IsNameGap(third.gap, true)) return std::nullopt;
    return Checked(YearField(third), MonthFromWord(second.text), SmallField(first));
  }
  return std::nullopt;
}

}  // namespace tenvora
