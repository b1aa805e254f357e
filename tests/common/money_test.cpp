/*
 * Checks Money, a fixed-point amount stored as an int64 count of ten-thousandths. Conversions from
 * cents, doubles and decimal digit strings are tested, along with arithmetic and comparisons,
 * multiplication and division. Every rounding step goes half away from zero, and results beyond
 * kMaxTenThousandths clamp to plus or minus that limit rather than wrap.
 */
#include "common/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tenvora {
namespace {

// Shortens the table entries that give raw ten-thousandths.
Money Tt(int64_t ten_thousandths) { return Money::FromTenThousandths(ten_thousandths); }

TEST(MoneyTest, ConstructionAndConversion) {
  EXPECT_EQ(Money().TenThousandths(), 0);
  EXPECT_EQ(Money::FromCents(-15050).TenThousandths(), -1505000);
  EXPECT_DOUBLE_EQ(Tt(-1505000).ToDouble(), -150.5);

  struct Case {
    double value;
    int64_t expected;
  };
  // FromDouble rounds the decimal value as written: 0.00015 gives 2 even though its binary double
  // lies slightly below. NaN maps to 0, and out-of-range or infinite values clamp to the signed
  // limit.
  const Case cases[] = {
      {0.0, 0},
      {19.99, 199900},
      {-19.99, -199900},
      {0.00005, 1},
      {-0.00005, -1},
      {0.00015, 2},  // as written, not as stored in binary
      {0.00004, 0},
      {1.23456, 12346},
      {1e-9, 0},
      {123456789.0123, 1234567890123},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e30, Money::kMaxTenThousandths},
      {-std::numeric_limits<double>::infinity(), -Money::kMaxTenThousandths},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Money::FromDouble(c.value).TenThousandths(), c.expected) << c.value;
  }
}

TEST(MoneyTest, FromDecimalDigitsPlacesThePointAndRounds) {
  struct Case {
    bool negative;
    const char* digits;
    int64_t point;
    int64_t expected;
  };
  // The point is placed after the given digit count, and a negative count adds leading zeros. "15"
  // with point -3 is 0.00015, which rounds to 2. "1234565" with point 2 is 12.34565, which rounds
  // to 12.3457. A point far beyond the digits clamps.
  const Case cases[] = {
      {false, "15", -3, 2},
      {false, "0012345", 5, 1234500},  // 123.45
      {true, "1234565", 2, -123457},
      {false, "", 0, 0},
      {false, "9", 40, Money::kMaxTenThousandths},
      {true, "9", 40, -Money::kMaxTenThousandths},
      {false, "4", -4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Money::FromDecimalDigits(c.negative, c.digits, c.point).TenThousandths(), c.expected)
        << c.digits << " point " << c.point;
  }
}

TEST(MoneyTest, ArithmeticAndComparison) {
  Money a = Tt(1505000);  // 150.50
  Money b = Tt(-250);     // -0.025
  EXPECT_EQ((a + b).TenThousandths(), 1504750);
  EXPECT_EQ((a - b).TenThousandths(), 1505250);
  EXPECT_EQ((-a).TenThousandths(), -1505000);
  EXPECT_EQ((a * 3).TenThousandths(), 4515000);
  EXPECT_EQ((-2 * b).TenThousandths(), 500);
  Money c = a;
  c += b;
  c -= a;
  EXPECT_EQ(c, b);
  EXPECT_LT(b, Money());
  EXPECT_GT(a, b);
  EXPECT_NE(a, b);
  // Multiplying by an integer saturates at the limit instead of overflowing.
  EXPECT_EQ((Tt(Money::kMaxTenThousandths) * 2).TenThousandths(), Money::kMaxTenThousandths);
}

TEST(MoneyTest, MultiplyByRoundsHalfAwayFromZero) {
  struct Case {
    int64_t a, b, expected;
  };
  // The raw product is divided by 10000 and rounded. For the 1e10 case the raw product of 1e20
  // exceeds int64, yet the result 1e16 must still come out exact.
  const Case cases[] = {
      {6000000, 100000, 60000000},  // 600 × 10
      {5, 5000, 3},                 // 0.0005 × 0.5 = 0.00025 → 0.0003
      {-5, 5000, -3},
      {4, 5000, 2},                                   // 0.0002 exactly
      {3, 3333, 1},                                   // 0.0003 × 0.3333 = 0.00009999 → 0.0001
      {10000000000, 10000000000, 10000000000000000},  // 1e6 × 1e6 without overflow
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tt(c.a).MultiplyBy(Tt(c.b)).TenThousandths(), c.expected) << c.a << " × " << c.b;
  }
}

TEST(MoneyTest, DivisionRoundsHalfAwayFromZero) {
  struct IntCase {
    int64_t value, divisor, expected;
  };
  // The integer divisor divides the raw count; a divisor of zero yields zero. For example, 5 / 2
  // is 2.5, which rounds away from zero to 3, and the sign follows the usual rules for either
  // operand.
  const IntCase int_cases[] = {
      {10000, 3, 3333}, {20000, 3, 6667}, {-10000, 3, -3333}, {-20000, 3, -6667},    {5, 2, 3},
      {-5, 2, -3},      {5, -2, -3},      {-5, -2, 3},        {6000000, 30, 200000},  // 600 / 30 =
                                                                                      // 20
      {12345, 0, 0},  // division by zero is zero; callers guard
  };
  for (const IntCase& c : int_cases) {
    EXPECT_EQ(Tt(c.value).DivideBy(c.divisor).TenThousandths(), c.expected)
        << c.value << " / " << c.divisor;
  }

  struct MoneyCase {
    int64_t value, divisor, expected;
  };
  // Dividing by a Money value divides two ten-thousandths counts, so 1 / 20000 is 0.00005 in money
  // terms and rounds to 0.0001.
  const MoneyCase money_cases[] = {
      {10000, 30000, 3333},       // 1 / 3
      {-20000, 30000, -6667},     // -2 / 3
      {6000000, 300000, 200000},  // 600 / 30 days = 20
      {1, 20000, 1},              // 0.0001 / 2 = 0.00005 → 0.0001
      {-1, 20000, -1},
      {10000, 0, 0},
  };
  for (const MoneyCase& c : money_cases) {
    EXPECT_EQ(Tt(c.value).DivideBy(Tt(c.divisor)).TenThousandths(), c.expected)
        << c.value << " / " << c.divisor;
  }
}

}  // namespace
}  // namespace tenvora
