/*
 * Checks the lenient parsers that read a number from the start of a text and ignore whatever
 * follows. Leading whitespace and blanks inside the number are skipped. A sign, digits, one
 * decimal point and an optional exponent are taken until the first other character. Text with no
 * digits gives zero. LeadingNumber returns a double, LeadingMoney rounds into ten-thousandths, and
 * LeadingInt truncates to int.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tenvora {
namespace {

TEST(NumberTextTest, LeadingNumberAndLeadingMoney) {
  struct Case {
    const char* text;
    double number;
    int64_t ten_thousandths;
  };
  // A comma, '$' or second point ends the number, so "1,200" reads as 1. An exponent with no
  // digits after it is ignored, leaving the mantissa. For money, 1234.56789 rounds half away to
  // 12345679 ten-thousandths.
  const Case cases[] = {
      {"600", 600, 6000000},
      {"$600", 0, 0},
      {"1,200", 1, 10000},
      {"12abc", 12, 120000},
      {" -3.5", -3.5, -35000},
      {"\t\r\n+7", 7, 70000},
      {"1 2 3", 123, 1230000},  // blanks are ignored inside the number too
      {"- 4 . 5", -4.5, -45000},
      {".", 0, 0},
      {"-", 0, 0},
      {"", 0, 0},
      {".5", 0.5, 5000},
      {"5.", 5, 50000},
      {"1.2.3", 1.2, 12000},
      {"--1", 0, 0},
      {"1e3", 1000, 10000000},
      {"2.5E-2", 0.025, 250},
      {"1e", 1, 10000},
      {"1e+", 1, 10000},
      {"1ex", 1, 10000},
      {"e5", 0, 0},
      {"19.99", 19.99, 199900},
      {"0.00005", 0.00005, 1},
      {"-0.00005", -0.00005, -1},
      {"0.00004999", 0.00004999, 0},
      {"1234.56789", 1234.56789, 12345679},
      {"007", 7, 70000},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(LeadingMoney(c.text).TenThousandths(), c.ten_thousandths) << '"' << c.text << '"';
  }
}

// Huge exponents give an infinite double but a saturated Money, and an exponent too long for any
// integer still clamps. Tiny exponents give zero.
TEST(NumberTextTest, ExtremeExponents) {
  EXPECT_EQ(LeadingNumber("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
  EXPECT_EQ(LeadingMoney("1e999").TenThousandths(), Money::kMaxTenThousandths);
  EXPECT_EQ(LeadingMoney("-1e99999999999999999999").TenThousandths(), -Money::kMaxTenThousandths);
  EXPECT_EQ(LeadingMoney("1e-999").TenThousandths(), 0);
}

TEST(NumberTextTest, LeadingInt) {
  struct Case {
    const char* text;
    int expected;
  };
  // The fraction is cut toward zero, so -3.9 gives -3, and out-of-range values clamp to the int
  // limits.
  const Case cases[] = {
      {"30", 30},
      {"3.9 days", 3},
      {"-3.9", -3},
      {"abc", 0},
      {"1e20", std::numeric_limits<int>::max()},
      {"-1e20", std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tenvora
