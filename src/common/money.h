#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace tenvora {

// An amount of money as a signed 64-bit count of ten-thousandths (four decimal places).
// The register stores amounts in exactly this form, so all arithmetic stays in it and
// never drifts through binary floating point. Every rounding step rounds half away from
// zero to four places.
//
// Sums and differences are 64-bit arithmetic (about ±922 trillion dollars of room); products
// and quotients go through 128-bit intermediates. Results that would not fit saturate at
// ±kMaxTenThousandths instead of wrapping into a wrong amount of the other sign. (Loops that
// add up a whole register add in a wider type and saturate once, at the end.)
class Money {
 public:
  static constexpr int64_t kScale = 10000;
  // Symmetric bound, so negating a saturated amount is always defined.
  static constexpr int64_t kMaxTenThousandths = INT64_MAX;

  constexpr Money() = default;

  static constexpr Money FromTenThousandths(int64_t ten_thousandths) {
    return Money(ten_thousandths);
  }
  static constexpr Money FromCents(int64_t cents) { return Money(cents * 100); }
  // Rounds half away from zero to four places on the double's shortest decimal form, so
  // FromDouble(0.00015) is 0.0002 as typed, not 0.0001 from its binary value. NaN gives
  // zero; infinities and huge values saturate.
  static Money FromDouble(double value);
  // The exact value of a decimal written as `digits` with the decimal point after the
  // first `point` digits (`point` may be negative or beyond the end: "15" with point -3
  // is 0.00015), negated when `negative`; rounded half away from zero to four places and
  // saturated. `digits` holds only '0'-'9'. The shared core of the text and double
  // conversions.
  static Money FromDecimalDigits(bool negative, std::string_view digits, int64_t point);

  constexpr int64_t TenThousandths() const { return value_; }
  double ToDouble() const { return static_cast<double>(value_) / kScale; }

  constexpr Money operator-() const {
    return Money(value_ == INT64_MIN ? kMaxTenThousandths : -value_);
  }
  constexpr Money operator+(Money other) const { return Money(SaturatedAdd(value_, other.value_)); }
  constexpr Money operator-(Money other) const { return Money(SaturatedSub(value_, other.value_)); }
  constexpr Money& operator+=(Money other) { return *this = *this + other; }
  constexpr Money& operator-=(Money other) { return *this = *this - other; }
  constexpr auto operator<=>(const Money&) const = default;

  // A count of items at this price (rent × months); exact, saturating.
  Money operator*(int64_t factor) const;
  friend Money operator*(int64_t factor, Money money) { return money * factor; }

  // Amount × amount as fixed-point numbers (rent × a fractional count of days), rounded
  // half away from zero to four places.
  Money MultiplyBy(Money factor) const;
  // Division rounds half away from zero to four places. Dividing by zero gives zero:
  // callers that can meet a zero divisor (a typed day count of 0) check it first and
  // decide what to show.
  Money DivideBy(int64_t divisor) const;
  Money DivideBy(Money divisor) const;

 private:
  static constexpr int64_t Limit(bool negative) {
    return negative ? -kMaxTenThousandths : kMaxTenThousandths;
  }
  static constexpr int64_t SaturatedAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? Limit(b < 0) : sum;
  }
  static constexpr int64_t SaturatedSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    return __builtin_sub_overflow(a, b, &difference) ? Limit(b > 0) : difference;
  }

  constexpr explicit Money(int64_t value) : value_(value) {}

  int64_t value_ = 0;
};

}  // namespace tenvora
