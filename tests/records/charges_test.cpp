/*
 * Table-driven tests for the rent charge helpers: month length, the prorate question, prorated
 * rent, the month-days check, late fees and the result messages. Numbers are read as the leading
 * number of the text. A leading $ therefore reads as 0, and reading stops at a comma or a word.
 * Amounts are compared after FormatMoney with "$0.00" as the pattern, so rounding shows as two
 * decimals.
 */
#include "records/charges.h"

#include <gtest/gtest.h>

#include "common/format.h"

namespace tenvora {
namespace {

TEST(DaysInCurrentMonthTest, OffersTheMonthsOwnLength) {
  struct Case {
    Date today;
    int days;
  };
  // Covers the 400-year leap rule, an ordinary leap year, a common February, a century that is not
  // a leap year, and 30- and 31-day months.
  const Case cases[] = {
      {{2000, 2, 10}, 29},  // leap year (divisible by 400)
      {{2024, 2, 1}, 29},   // leap year
      {{2001, 2, 28}, 28},  //
      {{2100, 2, 5}, 28},   // century, not a leap year
      {{2001, 4, 30}, 30},  //
      {{2001, 1, 31}, 31},  //
      {{2001, 12, 1}, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysInCurrentMonth(c.today), c.days)
        << c.today.year << "-" << c.today.month << "-" << c.today.day;
  }
}

TEST(ProrateTest, QuestionNamesTheDays) {
  EXPECT_EQ(ProrateMonthQuestion(29),
            "This month has 29 days. Accept this or enter the number of days you wish to use.");
}

TEST(ProrateTest, AmountIsRentOverMonthDaysTimesProratedDays) {
  struct Case {
    const char* rent;
    const char* month_days;
    const char* prorated;
    const char* shown;
  };
  // Worked values: 550 / 31 × 15 = 266.129… shows as $266.13; "1,200" reads as 1, so 1 / 30 × 30 =
  // $1.00; an empty third answer gives $0.00.
  const Case cases[] = {
      {"600", "30", "10", "$200.00"},
      {"550.00", "31", "15", "$266.13"},  // 266.129032...
      {"$600", "30", "10", "$0.00"},      // a leading $ makes the rent worth 0
      {"1,200", "30", "30", "$1.00"},     // reading stops at the comma
      {"600", "30", "", "$0.00"},         // second question cancelled
      {"600", "30 days", "10 days", "$200.00"},
      {"1000", "28", "1", "$35.71"},      // 35.714285...
      {"975.50", "31", "31", "$975.50"},  // a whole month is the rent
      {" 600", " 30", " 10", "$200.00"},  // blanks ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMoney(ProratedRent(c.rent, c.month_days, c.prorated), "$0.00"), c.shown)
        << c.rent << " / " << c.month_days << " x " << c.prorated;
  }
}

TEST(ProrateTest, MonthDaysMustBeANumberAboveZero) {
  struct Case {
    const char* answer;
    bool usable;
  };
  // Fractions pass, but zero in any spelling, negatives, text and a leading $ are refused.
  const Case cases[] = {{"30", true},   {"0.5", true},  {"0", false},  {"", false},
                        {"abc", false}, {"-30", false}, {"00", false}, {"$30", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(UsableMonthDays(c.answer), c.usable) << '"' << c.answer << '"';
  }
  // Zero month days yields an empty Money rather than dividing by zero.
  EXPECT_EQ(ProratedRent("600", "0", "10"), Money());
}

TEST(LateFeeTest, DaysTimesDailyRate) {
  struct Case {
    const char* days;
    const char* rate;
    const char* shown;
  };
  // Fee is days × rate, with 2.5 × 7 = $17.50 and "7 days" × 2.25 = $15.75; an empty or $-prefixed
  // value on either side gives $0.00.
  const Case cases[] = {
      {"5", "10", "$50.00"},  {"3", "12.50", "$37.50"},     {"", "10", "$0.00"},
      {"5", "", "$0.00"},     {"$5", "10", "$0.00"},        {"10", "$5", "$0.00"},
      {"2.5", "7", "$17.50"}, {"7 days", "2.25", "$15.75"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMoney(LateFee(c.days, c.rate), "$0.00"), c.shown) << c.days << " x " << c.rate;
  }
}

TEST(ChargeMessagesTest, ExactWording) {
  // FromCents(20000) formats as $200.00 inside the fixed wording.
  EXPECT_EQ(ProrateMessage(Money::FromCents(20000)),
            "The amount due for this prorate period is : $200.00");
  EXPECT_EQ(ProrateMessage(Money()), "The amount due for this prorate period is : $0.00");
  EXPECT_EQ(LateFeeMessage(Money::FromCents(5000)), "The amount due is : $50.00");
}

}  // namespace
}  // namespace tenvora
