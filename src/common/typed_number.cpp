/*
 * Reads a typed number strictly, not as a leading-number reading does. Blanks around the text are
 * trimmed, then come at most one sign and one '$' in either order, a whole part of plain or
 * comma-grouped digits, and an optional point with digits after it. Any other character rejects
 * the whole text. The digits go to Money::FromDecimalDigits, which applies Money's rounding and
 * saturation.
 */
#include "common/typed_number.h"

#include <string>

namespace tenvora {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole-number part: plain digits, or digits grouped in thousands by commas. Appends
// the digits to `digits`; false when the grouping is not a thousands grouping.
bool ReadWholePart(std::string_view whole, std::string& digits) {
  if (whole.find(',') == std::string_view::npos) {
    for (char c : whole) {
      if (!IsDigit(c)) return false;
      digits += c;
    }
    return true;
  }
  // The first group holds 1 to 3 digits and every later one exactly 3, so "1,234,567" passes and
  // "12,34" and ",123" fail; a doubled or trailing comma leaves an empty group, which fails too.
  size_t group_start = 0;
  bool first = true;
  while (true) {
    size_t comma = whole.find(',', group_start);
    std::string_view group =
        whole.substr(group_start, comma == std::string_view::npos ? std::string_view::npos
                                                                  : comma - group_start);
    bool size_ok = first ? (group.size() >= 1 && group.size() <= 3) : group.size() == 3;
    if (!size_ok) return false;
    for (char c : group) {
      if (!IsDigit(c)) return false;
      digits += c;
    }
    if (comma == std::string_view::npos) return true;
    group_start = comma + 1;
    first = false;
  }
}

}  // namespace

std::optional<Money> ParseTypedNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  bool negative = false;
  bool have_sign = false;
  bool have_dollar = false;
  // A second sign or '$' ends this loop and then fails as a non-digit: "--5" is rejected, while
  // "-$5" and "$-5" both give -5.
  while (!text.empty()) {
    char c = text.front();
    if ((c == '+' || c == '-') && !have_sign) {
      have_sign = true;
      negative = c == '-';
    } else if (c == '$' && !have_dollar) {
      have_dollar = true;
    } else {
      break;
    }
    text.remove_prefix(1);
  }

  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

  std::string digits;
  if (!ReadWholePart(whole, digits)) return std::nullopt;
  int64_t whole_digits = static_cast<int64_t>(digits.size());
  for (char c : fraction) {
    if (!IsDigit(c)) return std::nullopt;  // a second point, a comma, a letter
    digits += c;
  }
  // A bare "." or a text of only marks lands here; ".5" and "5." pass with one side empty.
  if (digits.empty()) return std::nullopt;
  // For "1,234.5", digits is "12345" and the point falls after 4 of them, giving 1234.5.
  return Money::FromDecimalDigits(negative, digits, whole_digits);
}

}  // namespace tenvora
