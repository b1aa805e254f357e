#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace tenvora {
namespace {

// The number at the start of a text, as its decimal parts: the value is
// (negative ? -1 : 1) × 0.digits × 10^(int_digits + exponent) once the point is placed.
struct LeadingParts {
  bool negative = false;
  std::string digits;  // integer then fraction digits, no point
  int64_t int_digits = 0;
  int64_t exponent = 0;
};

// Far beyond any double or Money, yet small enough that point arithmetic cannot overflow.
constexpr int64_t kExponentLimit = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  // The next character that is not a blank, or '\0' at the end.
  char Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Take() { ++pos_; }
  size_t Position() const { return pos_; }
  void Reset(size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

LeadingParts ScanLeadingNumber(std::string_view text) {
  LeadingParts parts;
  Scanner scan(text);
  if (scan.Peek() == '+' || scan.Peek() == '-') {
    parts.negative = scan.Peek() == '-';
    scan.Take();
  }
  while (IsDigit(scan.Peek())) {
    parts.digits += scan.Peek();
    ++parts.int_digits;
    scan.Take();
  }
  if (scan.Peek() == '.') {
    scan.Take();
    while (IsDigit(scan.Peek())) {
      parts.digits += scan.Peek();
      scan.Take();
    }
  }
  if (parts.digits.empty()) return LeadingParts();
  if (scan.Peek() == 'e' || scan.Peek() == 'E') {
    size_t before_exponent = scan.Position();
    scan.Take();
    bool exponent_negative = false;
    if (scan.Peek() == '+' || scan.Peek() == '-') {
      exponent_negative = scan.Peek() == '-';
      scan.Take();
    }
    if (!IsDigit(scan.Peek())) {
      scan.Reset(before_exponent);  // "1e" and "1e+" are just 1
    } else {
      while (IsDigit(scan.Peek())) {
        if (parts.exponent < kExponentLimit) {
          parts.exponent = parts.exponent * 10 + (scan.Peek() - '0');
        }
        scan.Take();
      }
      if (exponent_negative) parts.exponent = -parts.exponent;
    }
  }
  return parts;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  LeadingParts parts = ScanLeadingNumber(text);
  if (parts.digits.empty()) return 0.0;
  // Written as "0.<digits>e<point>", which from_chars reads with correct rounding and
  // without regard to the process's locale.
  std::string normal =
      "0." + parts.digits + "e" + std::to_string(parts.int_digits + parts.exponent);
  double value = 0.0;
  auto [ptr, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Either overflow or underflow; the sign of the point position tells which.
    value = parts.int_digits + parts.exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return parts.negative ? -value : value;
}

Money LeadingMoney(std::string_view text) {
  LeadingParts parts = ScanLeadingNumber(text);
  return Money::FromDecimalDigits(parts.negative, parts.digits, parts.int_digits + parts.exponent);
}

int LeadingInt(std::string_view text) {
  double value = std::trunc(LeadingNumber(text));
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(value);
}

}  // namespace tenvora
