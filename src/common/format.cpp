/*
 * Formats amounts, plain numbers and dates by spreadsheet-style patterns. A money pattern is split
 * on ';' into positive, negative and zero sections. NumberSection reads each section once into
 * tokens and counts, then renders an amount's ten-thousandths with 128-bit integers, so percent
 * and thousands scaling stay exact. FormatMoney picks the section. Date patterns become tokens of
 * same-letter runs, with "m" settled as month or minute by its neighbours, and FormatDateTime
 * fills each token from the date and time.
 */
#include "common/format.h"

#include <array>
#include <optional>
#include <vector>

namespace tenvora {
namespace {

// Render multiplies a magnitude by up to 10^12 (two percents and eight decimals); 64 bits could
// not hold that for large amounts, 128 bits can.
__extension__ typedef __int128 Int128;

char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// 1 for a zero or negative exponent, since the loop then never runs.
Int128 PowerOfTen(int exponent) {
  Int128 result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// Called only with magnitudes and rounded values, none of them negative; zero prints "0".
std::string ToDecimal(Int128 value) {
  if (value == 0) return "0";
  std::string text;
  for (; value > 0; value /= 10) text.insert(text.begin(), static_cast<char>('0' + value % 10));
  return text;
}

// Splits a pattern on ';' outside quoted text and escapes.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  // A ';' inside double quotes or after a backslash stays in its section, so
  // "$#,##0.00;($#,##0.00)" gives two sections; an empty pattern gives one empty section.
  std::vector<std::string_view> sections;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '"') {
      quoted = !quoted;
    } else if (pattern[i] == '\\' && !quoted) {
      ++i;
    } else if (pattern[i] == ';' && !quoted) {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  return sections;
}

// ---- Number patterns -------------------------------------------------------------------

enum class NumberKind { kLiteral, kDigit, kPoint, kComma, kPercent };

struct NumberToken {
  NumberKind kind;
  std::string text;  // the literal, or "0" / "#" for a digit placeholder
};

// One section of a number pattern, read once and then filled with a value.
class NumberSection {
 public:
  explicit NumberSection(std::string_view section) {
    Tokenize(section);
    Analyze();
  }

  // The amount's magnitude in this section's form; `is_zero` tells whether it rounded to 0.
  std::string Render(Int128 ten_thousandths, bool* is_zero) const {
    // Rounded to the shown decimals, with percent and thousands scaling applied exactly.
    // Decimals past the eighth are always zero for an amount with four.
    const int exact_decimals = decimals_ < 8 ? decimals_ : 8;
    // Half-up rounding of the magnitude: 1234.5 is 12345000 ten-thousandths; with "0.00",
    // numerator 1234500000 and denominator 10^4 give (2469000000 + 10000) / 20000 = 123450
    // hundredths, shown as "1234.50".
    Int128 numerator = ten_thousandths * PowerOfTen(2 * percents_) * PowerOfTen(exact_decimals);
    Int128 denominator = PowerOfTen(4 + 3 * scalings_);
    Int128 rounded = (2 * numerator + denominator) / (2 * denominator);
    *is_zero = rounded == 0;

    const Int128 unit = PowerOfTen(exact_decimals);
    // A zero integer part has no digits, so "#.00" shows 0.5 as ".50"; '0' placeholders pad it
    // back through min_int_digits_, so "0.00" shows "0.50".
    std::string int_digits = rounded / unit == 0 ? "" : ToDecimal(rounded / unit);
    if (static_cast<int>(int_digits.size()) < min_int_digits_) {
      int_digits = std::string(min_int_digits_ - int_digits.size(), '0') + int_digits;
    }
    std::string frac_digits;
    if (exact_decimals > 0) {
      frac_digits = ToDecimal(rounded % unit);
      frac_digits.insert(0, exact_decimals - frac_digits.size(), '0');
    }
    // Places past the eighth are appended as zeros, as the comment above says.
    frac_digits.append(decimals_ - exact_decimals, '0');

    // '#' decimals show only up to the last significant digit or the last '0' placeholder.
    int last_shown = last_zero_frac_;
    // With "0.0#" and 1.50, last_zero_frac_ is 0 and digit 1 is '0', so one decimal shows: "1.5".
    for (int i = static_cast<int>(frac_digits.size()) - 1; i > last_shown; --i) {
      if (frac_digits[i] != '0') last_shown = i;
    }

    std::string out;
    int int_index = 0;
    int frac_index = 0;
    bool point_seen = false;
    for (const NumberToken& token : tokens_) {
      switch (token.kind) {
        case NumberKind::kLiteral:
          out += token.text;
          break;
        case NumberKind::kComma:
          break;
        case NumberKind::kPercent:
          out += '%';
          break;
        case NumberKind::kPoint:
          // With no integer placeholders, as in ".00", the whole integer part still prints before
          // the point.
          if (int_placeholders_ == 0)
            AppendIntDigits(int_digits, 0, static_cast<int>(int_digits.size()), &out);
          out += '.';
          point_seen = true;
          break;
        case NumberKind::kDigit:
          if (!point_seen) {
            EmitIntPlaceholder(int_digits, int_index++, &out);
          } else {
            if (frac_index <= last_shown) out += frac_digits[frac_index];
            ++frac_index;
          }
          break;
      }
    }
    return out;
  }

 private:
  // Quoted text runs to the closing quote, or to the end when there is none; a backslash escapes
  // one character; only the first '.' is the point, later ones are literal text.
  void Tokenize(std::string_view section) {
    bool point_seen = false;
    for (size_t i = 0; i < section.size(); ++i) {
      char c = section[i];
      if (c == '"') {
        size_t close = section.find('"', i + 1);
        if (close == std::string_view::npos) close = section.size();
        AddLiteral(section.substr(i + 1, close - i - 1));
        i = close;
      } else if (c == '\\') {
        if (i + 1 < section.size()) AddLiteral(section.substr(++i, 1));
      } else if (c == '0' || c == '#') {
        tokens_.push_back({NumberKind::kDigit, std::string(1, c)});
      } else if (c == '.' && !point_seen) {
        tokens_.push_back({NumberKind::kPoint, "."});
        point_seen = true;
      } else if (c == ',') {
        tokens_.push_back({NumberKind::kComma, ","});
      } else if (c == '%') {
        tokens_.push_back({NumberKind::kPercent, "%"});
      } else {
        AddLiteral(std::string_view(&section[i], 1));
      }
    }
  }

  // Adjacent literals merge into one token.
  void AddLiteral(std::string_view text) {
    if (!tokens_.empty() && tokens_.back().kind == NumberKind::kLiteral) {
      tokens_.back().text += text;
    } else {
      tokens_.push_back({NumberKind::kLiteral, std::string(text)});
    }
  }

  // Grouping is set when a comma lies between two integer placeholders ("#,##0"). min_int_digits_
  // counts the placeholders from the first '0' on, so "#,##0" gives 1 and "00" gives 2.
  void Analyze() {
    bool after_point = false;
    int last_int_token = -1;
    bool zero_seen = false;
    bool comma_after_digit = false;
    for (int i = 0; i < static_cast<int>(tokens_.size()); ++i) {
      const NumberToken& token = tokens_[i];
      if (token.kind == NumberKind::kPoint) after_point = true;
      if (token.kind == NumberKind::kPercent) ++percents_;
      if (token.kind == NumberKind::kComma && !after_point && last_int_token >= 0) {
        comma_after_digit = true;
      }
      if (token.kind != NumberKind::kDigit) continue;
      if (after_point) {
        if (token.text == "0") last_zero_frac_ = decimals_;
        ++decimals_;
      } else {
        if (comma_after_digit) group_ = true;  // a comma between two integer placeholders
        zero_seen = zero_seen || token.text == "0";
        if (zero_seen) ++min_int_digits_;
        ++int_placeholders_;
        last_int_token = i;
      }
    }
    // Commas right after the last integer placeholder scale by a thousand each.
    for (int i = last_int_token + 1; last_int_token >= 0 && i < static_cast<int>(tokens_.size()) &&
                                     tokens_[i].kind == NumberKind::kComma;
         ++i) {
      ++scalings_;
    }
    // The caps bound the powers of ten Render builds.
    if (percents_ > 2) percents_ = 2;
    if (scalings_ > 3) scalings_ = 3;
  }

  // Integer digits are right-aligned to the placeholders; the first one takes any extra.
  void EmitIntPlaceholder(const std::string& digits, int index, std::string* out) const {
    const int length = static_cast<int>(digits.size());
    const int position = length - int_placeholders_ + index;  // digit under this placeholder
    if (index == 0) {
      AppendIntDigits(digits, 0, position + 1 > 0 ? position + 1 : 0, out);
    } else if (position >= 0) {
      AppendIntDigits(digits, position, position + 1, out);
    }
  }

  void AppendIntDigits(const std::string& digits, int from, int to, std::string* out) const {
    const int length = static_cast<int>(digits.size());
    for (int k = from; k < to; ++k) {
      *out += digits[k];
      // A comma follows digit k when the digits left after it are a multiple of three; the
      // pattern's own comma tokens print nothing.
      if (group_ && k < length - 1 && (length - 1 - k) % 3 == 0) *out += ',';
    }
  }

  std::vector<NumberToken> tokens_;
  int decimals_ = 0;
  // -1 when no '0' placeholder follows the point.
  int last_zero_frac_ = -1;
  int int_placeholders_ = 0;
  // Leading zeros padded in Render.
  int min_int_digits_ = 0;
  int percents_ = 0;
  int scalings_ = 0;
  bool group_ = false;
};

// ---- Date patterns ---------------------------------------------------------------------

enum class DateKind {
  kLiteral,
  kDay,
  kMonthOrMinute,
  kMonthName,
  kYear,
  kHour,
  kMinute,
  kSecond,
  kWeekday,
  kQuarter,
  kHalfDay
};

struct DateToken {
  DateKind kind;
  int width = 1;     // run length of the letter (dd is 2)
  std::string text;  // the literal, or the half-day marker as written ("am/pm")
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (ToLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

// Same letters, in any case, form one run whose length is the width ("Mmm" is width 3). "am/pm"
// and "a/p" are matched in any case before runs and kept as written. Letters with no meaning,
// quoted text and escaped characters become literals.
std::vector<DateToken> TokenizeDatePattern(std::string_view pattern) {
  std::vector<DateToken> tokens;
  auto literal = [&tokens](std::string_view text) {
    if (!tokens.empty() && tokens.back().kind == DateKind::kLiteral) {
      tokens.back().text += text;
    } else {
      tokens.push_back({DateKind::kLiteral, 0, std::string(text)});
    }
  };
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char lower = ToLower(c);
    if (c == '"') {
      size_t close = pattern.find('"', i + 1);
      if (close == std::string_view::npos) close = pattern.size();
      literal(pattern.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < pattern.size()) literal(pattern.substr(i + 1, 1));
      i += 2;
      continue;
    }
    if (StartsWithNoCase(pattern.substr(i), "am/pm")) {
      tokens.push_back({DateKind::kHalfDay, 0, std::string(pattern.substr(i, 5))});
      i += 5;
      continue;
    }
    if (StartsWithNoCase(pattern.substr(i), "a/p")) {
      tokens.push_back({DateKind::kHalfDay, 0, std::string(pattern.substr(i, 3))});
      i += 3;
      continue;
    }
    size_t run = 1;
    while (i + run < pattern.size() && ToLower(pattern[i + run]) == lower) ++run;
    const int width = static_cast<int>(run);
    switch (lower) {
      case 'd':
        tokens.push_back({DateKind::kDay, width, ""});
        break;
      case 'm':
        // One or two m's may be a month or a minute, settled below; three or more name the month.
        tokens.push_back({width <= 2 ? DateKind::kMonthOrMinute : DateKind::kMonthName, width, ""});
        break;
      case 'y':
        tokens.push_back({DateKind::kYear, width, ""});
        break;
      case 'h':
        tokens.push_back({DateKind::kHour, width, ""});
        break;
      case 'n':
        tokens.push_back({DateKind::kMinute, width, ""});
        break;
      case 's':
        tokens.push_back({DateKind::kSecond, width, ""});
        break;
      case 'w':
        tokens.push_back({DateKind::kWeekday, width, ""});
        break;
      case 'q':
        tokens.push_back({DateKind::kQuarter, width, ""});
        break;
      default:
        literal(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  // "m" is minutes right after an hour ("h:mm") or right before seconds ("mm:ss").
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind != DateKind::kMonthOrMinute) continue;
    std::optional<DateKind> before;
    std::optional<DateKind> after;
    for (size_t j = k; j-- > 0;) {
      if (tokens[j].kind != DateKind::kLiteral) {
        before = tokens[j].kind;
        break;
      }
    }
    for (size_t j = k + 1; j < tokens.size(); ++j) {
      if (tokens[j].kind != DateKind::kLiteral) {
        after = tokens[j].kind;
        break;
      }
    }
    // "h:mm" and "mm:ss" read as minutes; "m/d/yyyy" stays a month.
    if (before == DateKind::kHour || after == DateKind::kSecond) tokens[k].kind = DateKind::kMinute;
  }
  return tokens;
}

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

}  // namespace

std::string FormatMoney(Money value, std::string_view pattern) {
  std::vector<std::string_view> sections = SplitSections(pattern);
  const bool negative = value < Money();
  const Int128 magnitude = negative ? -Int128(value.TenThousandths()) : value.TenThousandths();
  bool is_zero = false;

  // Negative amounts use their own section, when there is one, without a sign.
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    std::string text = NumberSection(sections[1]).Render(magnitude, &is_zero);
    // A negative that rounds to zero in its own section falls through: -0.001 under "0.00;(0.00)"
    // renders "0.00" in the first section, with no minus.
    if (!is_zero) return text;
  }
  std::string text = NumberSection(sections[0]).Render(magnitude, &is_zero);
  if (is_zero && sections.size() >= 3 && !sections[2].empty()) {
    // The zero section is rendered for 0, so it prints its literals and placeholders as they show
    // zero.
    return NumberSection(sections[2]).Render(0, &is_zero);
  }
  // Without a negative section a minus is prefixed: -150 with "0.00" gives "-150.00".
  return negative && !is_zero ? "-" + text : text;
}

std::string FormatPlainNumber(Money value) {
  const bool negative = value < Money();
  const Int128 magnitude = negative ? -Int128(value.TenThousandths()) : value.TenThousandths();
  // The fraction is padded to four places, then trailing zeros drop, so 1234.5 prints "1234.5" and
  // 7 prints "7".
  std::string text = ToDecimal(magnitude / Money::kScale);
  std::string fraction = ToDecimal(magnitude % Money::kScale);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return negative ? "-" + text : text;
}

std::string FormatDate(Date date, std::string_view pattern) {
  return FormatDateTime(date, 0, 0, 0, pattern);
}

std::string FormatDateTime(Date date, int hour, int minute, int second, std::string_view pattern) {
  std::vector<DateToken> tokens = TokenizeDatePattern(pattern);
  // Any half-day marker puts every hour token on a 12-hour clock.
  bool twelve_hour = false;
  for (const DateToken& token : tokens)
    twelve_hour = twelve_hour || token.kind == DateKind::kHalfDay;

  std::string out;
  for (const DateToken& token : tokens) {
    const bool wide = token.width >= 2;
    switch (token.kind) {
      case DateKind::kLiteral:
        out += token.text;
        break;
      case DateKind::kDay:
        // d or dd is the day number, ddd and dddd the weekday, ddddd a short date, six or more a
        // long date.
        if (token.width <= 2) {
          out += wide ? TwoDigits(date.day) : std::to_string(date.day);
        } else if (token.width == 3) {
          out += DayAbbrev(DayOfWeek(date));
        } else if (token.width == 4) {
          out += DayName(DayOfWeek(date));
        } else if (token.width == 5) {
          out += FormatDate(date, "m/d/yyyy");
        } else {
          out += FormatDate(date, "dddd, mmmm dd, yyyy");
        }
        break;
      case DateKind::kMonthOrMinute:
        out += wide ? TwoDigits(date.month) : std::to_string(date.month);
        break;
      case DateKind::kMonthName:
        out += token.width == 3 ? MonthAbbrev(date.month) : MonthName(date.month);
        break;
      case DateKind::kYear:
        // A lone y is the day of the year, yy the last two year digits, three or more the full
        // year.
        if (token.width == 1) {
          out += std::to_string(DayOfYear(date));
        } else if (token.width == 2) {
          out += TwoDigits(((date.year % 100) + 100) % 100);
        } else {
          out += std::to_string(date.year);
        }
        break;
      case DateKind::kHour: {
        int shown = hour;
        // Hour 0 shows as 12 and 13 as 1.
        if (twelve_hour) shown = hour % 12 == 0 ? 12 : hour % 12;
        out += wide ? TwoDigits(shown) : std::to_string(shown);
        break;
      }
      case DateKind::kMinute:
        out += wide ? TwoDigits(minute) : std::to_string(minute);
        break;
      case DateKind::kSecond:
        out += wide ? TwoDigits(second) : std::to_string(second);
        break;
      case DateKind::kWeekday:
        // 1 for Sunday to 7 for Saturday.
        out += std::to_string(DayOfWeek(date) + 1);
        break;
      case DateKind::kQuarter:
        // Month 4 falls in quarter 2.
        out += std::to_string((date.month - 1) / 3 + 1);
        break;
      case DateKind::kHalfDay: {
        // "AM/PM" → "AM" or "PM", "a/p" → "a" or "p": the marker's own halves, as written.
        const size_t slash = token.text.find('/');
        // Before noon the part before the slash, else the part after: at 13:00 "AM/PM" gives "PM".
        out += hour < 12 ? token.text.substr(0, slash) : token.text.substr(slash + 1);
        break;
      }
    }
  }
  return out;
}

// An out-of-range month gives an empty text, and so an empty abbreviation.
std::string MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

std::string MonthAbbrev(int month) { return MonthName(month).substr(0, 3); }

std::string DayName(int day_of_week) {
  return day_of_week >= 0 && day_of_week <= 6 ? kDayNames[day_of_week] : "";
}

std::string DayAbbrev(int day_of_week) { return DayName(day_of_week).substr(0, 3); }

}  // namespace tenvora
