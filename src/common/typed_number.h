#pragma once

#include <optional>
#include <string_view>

#include "common/money.h"

namespace tenvora {

// The typed text as a number a person would type: surrounding blanks, an optional sign, a leading
// "$", thousands commas, one decimal point; nullopt for anything else (text).
//
// Documents use it to decide whether a typed amount prints as "$0.00" or exactly as typed.
// The rules, in full:
// - Blanks (space, tab, CR, LF) may surround the number, never sit inside it ("- 5" is text).
// - A sign ("+" or "-") and a "$" may both be given, in either order ("-$5", "$-5").
// - Digits are required ("", "$", "." and "-" are text); ".5" and "5." are numbers.
// - Commas group the whole-number part in thousands: the first group has one to three
//   digits and every group after a comma exactly three ("1,200" and "12,345,678" are
//   numbers; "1,2,3", "1,20", "1200,000", ",200" and "1,200," are text). Commas never
//   appear after the decimal point.
// - No exponent ("1e3" is text), no second point, no other character ("12abc" is text).
// Decimal places beyond the fourth are rounded half away from zero; huge values saturate
// (both as Money::FromDecimalDigits).
std::optional<Money> ParseTypedNumber(std::string_view text);

}  // namespace tenvora
