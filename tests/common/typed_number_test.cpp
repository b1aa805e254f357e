/*
 * Checks ParseTypedNumber, the strict parser for numbers a person types in. It returns nullopt
 * unless the whole text, apart from surrounding whitespace, is a number. That number may have one
 * sign and one '$' directly adjacent in either order, comma grouping, and one decimal point. The
 * value is rounded into ten-thousandths, and magnitudes beyond the limit saturate.
 */
#include "common/typed_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tenvora {
namespace {

TEST(TypedNumberTest, NumbersAsPeopleTypeThemAndEverythingElseIsText) {
  struct Case {
    const char* text;
    std::optional<int64_t> ten_thousandths;  // nullopt: the text is not a number
  };
  // Exponents and internal blanks are refused. After a comma every group must have exactly three
  // digits, and the first group must not be longer than three. So "1,2000" and "1200,000" fail
  // while "999,999" parses. "0.00005" rounds half away to 1.
  const Case cases[] = {
      {"1200", 12000000},
      {"1,200", 12000000},
      {"$500", 5000000},
      {" 500 ", 5000000},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {"-5", -50000},
      {"1e3", std::nullopt},
      {"1,2,3", std::nullopt},
      // Signs and the dollar sign, in either order.
      {"+5", 50000},
      {"-$5", -50000},
      {"$-5", -50000},
      {"$ 5", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"$$5", std::nullopt},
      {"5$", std::nullopt},
      {"$", std::nullopt},
      {"-", std::nullopt},
      {"   ", std::nullopt},
      // Decimal point.
      {"200.5", 2005000},
      {"$1,200.50", 12005000},
      {".5", 5000},
      {"5.", 50000},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"0.00005", 1},
      {"\t19.99\r\n", 199900},
      // Thousands grouping.
      {"12,345,678", 123456780000},
      {"999,999", 9999990000},
      {"1,20", std::nullopt},
      {"1,2000", std::nullopt},
      {"1200,000", std::nullopt},
      {",200", std::nullopt},
      {"1,200,", std::nullopt},
      {"1,,200", std::nullopt},
      {"1.200,5", std::nullopt},
      {"1 200", std::nullopt},
      {"0", 0},
      {"-0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<Money> parsed = ParseTypedNumber(c.text);
    // ASSERT stops this case on a mismatch so that the dereference below only runs when both sides
    // hold a value.
    ASSERT_EQ(parsed.has_value(), c.ten_thousandths.has_value());
    if (parsed) {
      EXPECT_EQ(parsed->TenThousandths(), *c.ten_thousandths);
    }
  }
}

// Digit strings far beyond int64, with or without grouping, clamp to plus or minus
// kMaxTenThousandths.
TEST(TypedNumberTest, HugeNumbersSaturateInsteadOfWrapping) {
  std::optional<Money> huge = ParseTypedNumber("99999999999999999999999");
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->TenThousandths(), Money::kMaxTenThousandths);
  std::optional<Money> negative = ParseTypedNumber("-99,999,999,999,999,999,999,999");
  ASSERT_TRUE(negative.has_value());
  EXPECT_EQ(negative->TenThousandths(), -Money::kMaxTenThousandths);
}

}  // namespace
}  // namespace tenvora
