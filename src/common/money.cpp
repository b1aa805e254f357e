#include "common/money.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tenvora {
namespace {

__extension__ typedef __int128 Int128;

constexpr int64_t kMax = Money::kMaxTenThousandths;

Money Saturate(Int128 value) {
  if (value > kMax) return Money::FromTenThousandths(kMax);
  if (value < -kMax) return Money::FromTenThousandths(-kMax);
  return Money::FromTenThousandths(static_cast<int64_t>(value));
}

// numerator / denominator rounded half away from zero; denominator is not zero.
Int128 DivideRounded(Int128 numerator, Int128 denominator) {
  Int128 quotient = numerator / denominator;
  Int128 remainder = numerator % denominator;
  Int128 abs_remainder = remainder < 0 ? -remainder : remainder;
  Int128 abs_denominator = denominator < 0 ? -denominator : denominator;
  if (2 * abs_remainder >= abs_denominator) {
    quotient += ((numerator < 0) != (denominator < 0)) ? -1 : 1;
  }
  return quotient;
}

}  // namespace

Money Money::FromDecimalDigits(bool negative, std::string_view digits, int64_t point) {
  // Leading zeros carry no value; dropping them keeps the magnitude test below simple.
  while (!digits.empty() && digits.front() == '0') {
    digits.remove_prefix(1);
    --point;
  }
  if (digits.empty()) return Money();
  // Digits of the result: everything up to four places after the point.
  const int64_t kept = point + 4;
  if (kept > 19) return Saturate(negative ? -Int128(kMax) - 1 : Int128(kMax) + 1);
  Int128 magnitude = 0;
  for (int64_t i = 0; i < kept; ++i) {
    int digit = i < static_cast<int64_t>(digits.size()) ? digits[i] - '0' : 0;
    magnitude = magnitude * 10 + digit;
  }
  // Half away from zero: only the first dropped digit decides.
  if (kept >= 0 && kept < static_cast<int64_t>(digits.size()) && digits[kept] >= '5') {
    ++magnitude;
  }
  return Saturate(negative ? -magnitude : magnitude);
}

Money Money::FromDouble(double value) {
  if (std::isnan(value)) return Money();
  if (std::isinf(value)) return Saturate(value < 0 ? -Int128(kMax) - 1 : Int128(kMax) + 1);
  // Shortest round-trip scientific form, "d.ddde±x": the decimal the user meant.
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  if (error != std::errc()) return Money();
  std::string_view text(buffer, end - buffer);
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return FromDecimalDigits(value < 0, digits, 1 + exponent);
}

Money Money::operator*(int64_t factor) const { return Saturate(Int128(value_) * factor); }

Money Money::MultiplyBy(Money factor) const {
  return Saturate(DivideRounded(Int128(value_) * factor.value_, kScale));
}

Money Money::DivideBy(int64_t divisor) const {
  if (divisor == 0) return Money();
  return Saturate(DivideRounded(value_, divisor));
}

Money Money::DivideBy(Money divisor) const {
  if (divisor.value_ == 0) return Money();
  return Saturate(DivideRounded(Int128(value_) * kScale, divisor.value_));
}

}  // namespace tenvora
