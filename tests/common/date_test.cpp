/*
 * Tests the calendar functions in common/date for years 100 to 9999: month lengths and validity,
 * day numbers counted from 1970-01-01 with weekday and day of year, the round trip through
 * FromDayNumber, ordering, and adding days and months. ParseDateText is then checked against a
 * table of accepted and rejected date texts.
 */
#include "common/date.h"

#include <gtest/gtest.h>

#include <optional>

namespace tenvora {
namespace {

TEST(DateTest, CalendarRules) {
  struct Case {
    int year, month, days;
    bool feb_29_valid;
  };
  // The days field is the length of the given month. feb_29_valid follows the leap rule: 2000
  // (divisible by 400) and 2004 are leap years, 1900 (a century) and 2001 are not.
  const Case cases[] = {
      {2000, 2, 29, true},  {1900, 2, 28, false}, {2004, 2, 29, true},
      {2001, 2, 28, false}, {2001, 4, 30, false}, {2001, 12, 31, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(IsValidDate(c.year, 2, 29), c.feb_29_valid) << c.year;
  }
  // A month out of range has 0 days.
  EXPECT_EQ(DaysInMonth(2001, 13), 0);
  EXPECT_FALSE(IsValidDate(2001, 4, 31));
  EXPECT_FALSE(IsValidDate(2001, 0, 1));
  EXPECT_FALSE(IsValidDate(2001, 1, 0));
  // Years before 100 or after 9999 are invalid.
  EXPECT_FALSE(IsValidDate(99, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_TRUE(IsValidDate(Date{100, 1, 1}));
  EXPECT_TRUE(IsValidDate(Date{9999, 12, 31}));
}

TEST(DateTest, DayNumbersWeekdaysAndOrder) {
  struct Case {
    Date date;
    int64_t day_number;
    int day_of_week;
    int day_of_year;
  };
  // Day 0 is 1970-01-01. Weekdays count from Sunday as 0, so that Thursday is 4 and 1900-01-01, a
  // Monday, is 1. 2024-12-31 is day 366 of a leap year.
  const Case cases[] = {
      {{1970, 1, 1}, 0, 4, 1},      {{1969, 12, 31}, -1, 3, 365},
      {{2000, 3, 1}, 11017, 3, 61}, {{2001, 3, 7}, 11388, 3, 66},
      {{1900, 1, 1}, -25567, 1, 1}, {{2024, 12, 31}, 20088, 2, 366},
      {{100, 1, 1}, -683003, 5, 1}, {{9999, 12, 31}, 2932896, 5, 365},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.day_number) << c.date.year << "-" << c.date.month;
    EXPECT_EQ(FromDayNumber(c.day_number), c.date) << c.day_number;
    EXPECT_EQ(DayOfWeek(c.date), c.day_of_week) << c.day_number;
    EXPECT_EQ(DayOfYear(c.date), c.day_of_year) << c.day_number;
  }
  // Steps of 997 days cover the whole valid range, from 100-01-01 to 9999-12-31.
  for (int64_t n = -683003; n <= 2932896; n += 997) {
    EXPECT_EQ(DayNumber(FromDayNumber(n)), n);
  }
  EXPECT_LT((Date{2001, 3, 7}), (Date{2001, 3, 8}));
  EXPECT_LT((Date{2000, 12, 31}), (Date{2001, 1, 1}));
  EXPECT_GT((Date{2001, 4, 1}), (Date{2001, 3, 31}));
}

TEST(DateTest, AddDaysAndMonths) {
  EXPECT_EQ(AddDays(Date{2001, 3, 7}, 5), (Date{2001, 3, 12}));
  EXPECT_EQ(AddDays(Date{2000, 2, 28}, 1), (Date{2000, 2, 29}));
  EXPECT_EQ(AddDays(Date{2001, 1, 1}, -1), (Date{2000, 12, 31}));
  struct Case {
    Date from;
    int months;
    Date expected;
  };
  // AddMonths keeps the day where it can and clamps it to the month's end. 31 January plus one
  // month gives 28 February in 2001 but 29 February in 2000, and 2001-03-31 minus 13 months lands
  // on 2000-02-29.
  const Case cases[] = {
      {{2001, 1, 31}, 1, {2001, 2, 28}},   {{2000, 1, 31}, 1, {2000, 2, 29}},
      {{2001, 3, 31}, 1, {2001, 4, 30}},   {{2001, 11, 15}, 2, {2002, 1, 15}},
      {{2001, 1, 15}, -1, {2000, 12, 15}}, {{2001, 3, 31}, -13, {2000, 2, 29}},
      {{2001, 5, 5}, 0, {2001, 5, 5}},     {{2001, 5, 5}, 24, {2003, 5, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddMonths(c.from, c.months), c.expected) << c.months;
  }
}

TEST(DateTest, ParseDateText) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  // Two-digit years 00 to 29 fall in the 2000s and 30 to 99 in the 1900s; one digit gives 2005,
  // while three digits give the year as written. Month names may be full, three letters or "sept",
  // in any case. A four-digit year with a leading zero, impossible dates, trailing text, "."
  // separators and mixed separators are rejected.
  const Case cases[] = {
      {"03/07/2001", Date{2001, 3, 7}},
      {"3/7/2001", Date{2001, 3, 7}},
      {"  3/7/2001  ", Date{2001, 3, 7}},
      {"03-07-2001", Date{2001, 3, 7}},
      {"3-7-01", Date{2001, 3, 7}},
      {"3/7/01", Date{2001, 3, 7}},
      {"12/31/29", Date{2029, 12, 31}},
      {"1/1/30", Date{1930, 1, 1}},
      {"1/1/99", Date{1999, 1, 1}},
      {"1/1/00", Date{2000, 1, 1}},
      {"1/1/5", Date{2005, 1, 1}},
      {"1/1/100", Date{100, 1, 1}},
      {"12/31/9999", Date{9999, 12, 31}},
      {"2001-03-07", Date{2001, 3, 7}},
      {"2001-3-7", Date{2001, 3, 7}},
      {"Jan-1-1990", Date{1990, 1, 1}},
      {"January-1-1990", Date{1990, 1, 1}},
      {"Mar-07-2001", Date{2001, 3, 7}},
      {"March 15, 2001", Date{2001, 3, 15}},
      {"Mar 15, 2001", Date{2001, 3, 15}},
      {"March 05, 2001", Date{2001, 3, 5}},
      {"Mar, 5 2001", Date{2001, 3, 5}},
      {"March, 5 2001", Date{2001, 3, 5}},
      {"Mar. 5, 2001", Date{2001, 3, 5}},
      {"MARCH 5 2001", Date{2001, 3, 5}},
      {"sept 30, 2001", Date{2001, 9, 30}},
      {"Sep-30-01", Date{2001, 9, 30}},
      {"15-Mar-2001", Date{2001, 3, 15}},
      {"2/29/2000", Date{2000, 2, 29}},
      {"2/29/2004", Date{2004, 2, 29}},
      {"2/29/1900", std::nullopt},
      {"2/29/2001", std::nullopt},
      {"02/30/2001", std::nullopt},
      {"13/1/2001", std::nullopt},
      {"0/1/2001", std::nullopt},
      {"4/31/2001", std::nullopt},
      {"Feb 30, 2001", std::nullopt},
      {"3/7/2001x", std::nullopt},
      {"3/7/2001 x", std::nullopt},
      {"3/7/2001/", std::nullopt},
      {"x3/7/2001", std::nullopt},
      {"3/7", std::nullopt},
      {"Mar 7", std::nullopt},
      {"3/7-2001", std::nullopt},
      {"3.7.2001", std::nullopt},
      {"1/1/0099", std::nullopt},
      {"1/1/12345", std::nullopt},
      {"123/1/2001", std::nullopt},
      {"Marc 5, 2001", std::nullopt},
      {"Mar5, 2001", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"today", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDateText(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace tenvora
