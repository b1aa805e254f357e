/*
 * Checks the text the formatting functions produce for money amounts, plain numbers, dates, times
 * and month and day names. Each test is a table of inputs and expected strings, run in a loop
 * whose failure message names the pattern or amount. Amounts enter as ten-thousandths through
 * Money::FromTenThousandths, so 1505000 stands for 150.50. One test ties PutCentsText and
 * ShownCents to FormatMoney's "0.00" pattern across rounding, digit counts and the whole int64
 * range.
 */
#include "common/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/date.h"
#include "common/money.h"

namespace tenvora {
namespace {

// Patterns use up to three sections split by ';' (positive, negative, zero). A value that rounds
// to zero falls in the positive section and gets no sign. Rounding to the shown places is half
// away from zero.
TEST(FormatTest, FormatMoney) {
  struct Case {
    const char* pattern;
    int64_t ten_thousandths;
    const char* expected;
  };
  // Worked examples: 99999950 is 9999.995, which rounds half away to 10000.00 and so gains a group
  // separator. "0" of 25000 is 2.5, which rounds to 3. "0.0%" of 1250 is 0.125 times 100, giving
  // 12.5.
  const Case cases[] = {
      {"$0.00", 1505000, "$150.50"},
      {"$0.00", -1500000, "-$150.00"},
      {"$0.00", 0, "$0.00"},
      {"$0.00", 5000, "$0.50"},
      {"$0.00", 50, "$0.01"},  // .005 rounds away from zero
      {"$0.00", 49, "$0.00"},
      {"$0.00", -50, "-$0.01"},
      {"$0.00", -49, "$0.00"},  // rounds to zero: no sign
      {"$0.00", 12345000, "$1234.50"},
      {"0.00", -1500000, "-150.00"},
      {"0.00", 4500000, "450.00"},
      {"0.00", 10050, "1.01"},
      {"#.00", 0, ".00"},
      {"#.00", 5000, ".50"},
      {"#.00", 12345000, "1234.50"},
      {"$#.00", 0, "$.00"},
      {"$#.00", 5000, "$.50"},
      {"$#.00", 12345000, "$1234.50"},
      {"$#.00", -5000, "-$.50"},
      {"$0.00;($0.00)", 1500000, "$150.00"},
      {"$0.00;($0.00)", -1500000, "($150.00)"},
      {"$0.00;($0.00)", 0, "$0.00"},
      {"$0.00;($0.00)", -49, "$0.00"},  // rounds to zero: the positive section
      {"$0.00;($0.00)", -50, "($0.01)"},
      {"$0.00;(-$0.00)", -1500000, "(-$150.00)"},
      {"$0.00;(-$0.00)", 1500000, "$150.00"},
      {"$#,#.00", 12345000, "$1,234.50"},
      {"$#,#.00", 0, "$.00"},
      {"$#,#.00", 9990000, "$999.00"},
      {"$#,#.00", 12345678900000, "$1,234,567,890.00"},
      {"$#,#.00", -12345000, "-$1,234.50"},
      {"$#,##0.00;($#,##0.00)", 12345000, "$1,234.50"},
      {"$#,##0.00;($#,##0.00)", -12345000, "($1,234.50)"},
      {"$#,##0.00;($#,##0.00)", 0, "$0.00"},
      {"$#,##0.00;($#,##0.00)", 1000000000, "$100,000.00"},
      {"$#,##0.00;($#,##0.00)", 99999950, "$10,000.00"},
      {"0.00;(0.00);\"nil\"", 0, "nil"},
      {"0", 25000, "3"},
      {"00.0#", 12500, "01.25"},
      {"00.0#", 12000, "01.2"},
      {"0.0%", 1250, "12.5%"},
      {"#,##0,", 123456780000, "12,346"},  // trailing comma divides by a thousand
      {"\\$0.00 \"due\"", 1000000, "$100.00 due"},
      {"000-00", 12345 * 10000, "123-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMoney(Money::FromTenThousandths(c.ten_thousandths), c.pattern), c.expected)
        << c.pattern << " of " << c.ten_thousandths;
  }
}

// The digits the long documents write an amount with are FormatMoney's "0.00" of it, at the
// edges of rounding, of digit counts and of the stored range.
TEST(FormatTest, CentsTextIsTheTwoPlacePattern) {
  // Near-half values, the sign boundary and both ends of int64 are included. INT64_MIN has no
  // positive counterpart in int64, so it tests magnitude handling.
  std::vector<int64_t> amounts = {0,   49,  50,  51,        149,       150,
                                  -49, -50, -51, INT64_MAX, INT64_MIN, INT64_MIN + 1};
  // The bound is checked before multiplying, so power never overflows. The powers run from 100 to
  // 10^17, and adding or subtracting at most 51 stays in range.
  for (int64_t power = 100; power <= INT64_MAX / 10; power *= 10) {
    for (const int64_t near : {-51, -50, -1, 0, 49, 50}) {
      amounts.push_back(power + near);
      amounts.push_back(-(power + near));
    }
  }
  for (const int64_t amount : amounts) {
    const Money value = Money::FromTenThousandths(amount);
    // The buffer has exactly kCentsTextBytes and no terminator is written. For that reason the
    // string is built from the [text, end) range rather than as a C string.
    char text[kCentsTextBytes];
    const char* const end = PutCentsText(text, ShownCents(value));
    const std::string written(static_cast<const char*>(text), end);
    std::string expected = FormatMoney(value, "0.00");
    // The cents text carries no sign, so the minus FormatMoney puts on negative amounts is dropped
    // before comparing.
    if (!expected.empty() && expected[0] == '-') expected.erase(0, 1);
    EXPECT_EQ(written, expected) << amount;
  }
  // UINT64_MAX is the widest input, and it fills the buffer exactly. That proves kCentsTextBytes
  // is neither short nor padded.
  char widest[kCentsTextBytes];
  EXPECT_EQ(PutCentsText(widest, UINT64_MAX) - widest,
            static_cast<std::ptrdiff_t>(kCentsTextBytes));
}

TEST(FormatTest, FormatPlainNumber) {
  struct Case {
    int64_t ten_thousandths;
    const char* expected;
  };
  const Case cases[] = {
      {4500000, "450"}, {125000, "12.5"}, {-1500000, "-150"},
      {0, "0"},         {1, "0.0001"},    {-5000, "-0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPlainNumber(Money::FromTenThousandths(c.ten_thousandths)), c.expected);
  }
}

// Date tokens are case-insensitive. "m" means minutes when it follows an hour or precedes seconds,
// and months otherwise. "yyy" prints four digits like "yyyy". "h" is 24-hour unless an am/pm or
// a/p marker appears, in which case hours 0 and 12 both show as 12. Quoted text and
// backslash-escaped characters are copied literally.
TEST(FormatTest, FormatDateAndTime) {
  const Date kMarch7{2001, 3, 7};   // a Wednesday
  const Date kMarch5{2001, 3, 5};   // a Monday
  const Date kDec25{1999, 12, 25};  // a Saturday
  struct Case {
    Date date;
    int hour, minute, second;
    const char* pattern;
    const char* expected;
  };
  // For "y w q" on 7 March 2001, the day of the year is 31 + 28 + 7 = 66. Wednesday is weekday 4
  // counting Sunday as 1, and March is in quarter 1.
  const Case cases[] = {
      {kMarch7, 0, 0, 0, "mm/dd/yyyy", "03/07/2001"},
      {kMarch7, 0, 0, 0, "mm/dd/yy", "03/07/01"},
      {kDec25, 0, 0, 0, "mm/dd/yy", "12/25/99"},
      {kMarch7, 0, 0, 0, "MM-dd-yyyy", "03-07-2001"},
      {kMarch7, 0, 0, 0, "MM-DD-YYYY", "03-07-2001"},
      {kMarch7, 0, 0, 0, "MM/DD/YYYY", "03/07/2001"},
      {kMarch7, 0, 0, 0, "m-d-yyyy", "3-7-2001"},
      {kMarch7, 0, 0, 0, "m/d/yyyy", "3/7/2001"},
      {kMarch7, 0, 0, 0, "mm/d/yyyy", "03/7/2001"},
      {kMarch7, 0, 0, 0, "mm/dd/yyy", "03/07/2001"},
      {kMarch7, 0, 0, 0, "mmm-d-yyyy", "Mar-7-2001"},
      {kMarch7, 0, 0, 0, "mmm-dd-yyyy", "Mar-07-2001"},
      {kMarch7, 0, 0, 0, "mmmm-d-yyyy", "March-7-2001"},
      {kMarch5, 0, 0, 0, "MMMM dd, YYYY", "March 05, 2001"},
      {kMarch5, 0, 0, 0, "MMM, D YYYY", "Mar, 5 2001"},
      {kMarch5, 0, 0, 0, "MMMM, D YYYY", "March, 5 2001"},
      {kMarch7, 0, 0, 0, "ddd, mmm-d-yyyy", "Wed, Mar-7-2001"},
      {kMarch7, 0, 0, 0, "dddd, mmmm-d-yyyy", "Wednesday, March-7-2001"},
      {kDec25, 0, 0, 0, "dddd, mmmm-d-yyyy", "Saturday, December-25-1999"},
      {kMarch7, 0, 0, 0, "mmm", "Mar"},
      {kMarch7, 0, 0, 0, "mmmm", "March"},
      {kMarch7, 0, 0, 0, "yyyy", "2001"},
      {kMarch7, 14, 5, 9, "M-d-yyyy h:nn:ss am/pm", "3-7-2001 2:05:09 pm"},
      {kMarch7, 9, 30, 0, "M-d-yyyy h:nn:ss am/pm", "3-7-2001 9:30:00 am"},
      {kMarch7, 0, 1, 2, "M-d-yyyy h:nn:ss AM/PM", "3-7-2001 12:01:02 AM"},
      {kMarch7, 12, 0, 0, "h:nn a/p", "12:00 p"},
      {kMarch5, 14, 5, 9, "ddd, M-d-yyyy h:nn:ss am/pm", "Mon, 3-5-2001 2:05:09 pm"},
      {kMarch7, 14, 5, 9, "hh:mm:ss", "14:05:09"},          // m after an hour is minutes
      {kMarch7, 14, 5, 9, "m/d/yy mm:ss", "3/7/01 05:09"},  // m before seconds too
      {kMarch7, 14, 5, 9, "mm-dd h:nn", "03-07 14:05"},
      {kMarch7, 0, 0, 0, "ddddd", "3/7/2001"},
      {kMarch7, 0, 0, 0, "dddddd", "Wednesday, March 07, 2001"},
      {kMarch7, 0, 0, 0, "y w q", "66 4 1"},
      {kMarch7, 0, 0, 0, "\"Due \"m/d \\d", "Due 3/7 d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(c.date, c.hour, c.minute, c.second, c.pattern), c.expected)
        << c.pattern;
  }
  // FormatDate passes a zero time, so "h:nn" prints 0:00 rather than being left out.
  EXPECT_EQ(FormatDate(kMarch7, "mm/dd/yyyy h:nn"), "03/07/2001 0:00");
}

// Months are numbered from 1 and days from 0 (Sunday). Abbreviations are the first three letters
// of the full name.
TEST(FormatTest, Names) {
  const char* const kMonths[] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonthName(m), kMonths[m - 1]);
    EXPECT_EQ(MonthAbbrev(m), std::string(kMonths[m - 1]).substr(0, 3));
  }
  const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
  for (int d = 0; d <= 6; ++d) {
    EXPECT_EQ(DayName(d), kDays[d]);
    EXPECT_EQ(DayAbbrev(d), std::string(kDays[d]).substr(0, 3));
  }
  // Numbers outside 1 to 12 or 0 to 6 yield an empty string instead of failing.
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthAbbrev(13), "");
  EXPECT_EQ(DayName(7), "");
}

}  // namespace
}  // namespace tenvora
