#pragma once

#include <string_view>

#include "common/money.h"

namespace tenvora {

// The leading-number value of a text, as the classic Val computes it: amounts, counts and
// days are stored as the user typed them and only turned into numbers where they are
// computed with. Blanks (space, tab, CR, LF) are ignored wherever they appear; then come an
// optional sign, digits, at most one decimal point, and an exponent (e or E, optional sign)
// when digits follow it. Reading stops at the first character that cannot continue the
// number, and a text that does not start with one is worth 0: "$600" is 0, "1,200" is 1,
// "12abc" is 12, " -3.5" is -3.5, "1e3" is 1000. Too large an exponent gives ±infinity.
double LeadingNumber(std::string_view text);

// The same number read exactly as Money: decimal places beyond the fourth are rounded half
// away from zero, so "0.00005" is 0.0001 and "19.99" is exactly 19.99. Saturates at the
// bounds of Money.
Money LeadingMoney(std::string_view text);

// The leading number truncated toward zero and clamped to the int range ("3.9 days" is 3).
int LeadingInt(std::string_view text);

}  // namespace tenvora
