/*
 * Tests the report date-range helpers against fixed dates, so no result depends on the clock.
 * PresetRange turns a named period and today into From/To texts. PeriodPresetNames and
 * PeriodPresetNamed map between names and enum values. ShortcutRange gives zero-padded, hyphenated
 * numeric ranges. CheckDateRange parses two typed texts into a DateRange and reports the first
 * problem it finds.
 */
#include "reports/date_range.h"

#include <gtest/gtest.h>

namespace tenvora {
namespace {

// One row of the parameterised table: the day treated as today, the preset, and the exact From and
// To texts expected.
struct PresetCase {
  Date today;
  PeriodPreset preset;
  const char* from;
  const char* to;
};

class PresetRangeTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetRangeTest, GivesThePeriod) {
  const PresetCase& c = GetParam();
  // The whole DateRangeText is compared at once; the extra parentheses keep the brace list's comma
  // from splitting the macro arguments.
  EXPECT_EQ(PresetRange(c.preset, c.today), (DateRangeText{c.from, c.to}));
}

// January forces the year to roll back, leap-year March exercises February 29, and December 5 has
// a one-digit day.
constexpr Date kJanuary{2024, 1, 15};
constexpr Date kLeapMarch{2024, 3, 10};
constexpr Date kDecember{2023, 12, 5};

// From texts use a month abbreviation and an unpadded day, and kIncludeAllDates always starts at
// Jan-1-1990.
INSTANTIATE_TEST_SUITE_P(
    FixedDays, PresetRangeTest,
    ::testing::Values(
        // January: last month and last quarter fall in the year before.
        PresetCase{kJanuary, PeriodPreset::kIncludeAllDates, "Jan-1-1990", "Jan-15-2024"},
        PresetCase{kJanuary, PeriodPreset::kCurrentMonth, "Jan-1-2024", "Jan-15-2024"},
        PresetCase{kJanuary, PeriodPreset::kCurrentQuarter, "Jan-1-2024", "Jan-15-2024"},
        PresetCase{kJanuary, PeriodPreset::kCurrentYear, "Jan-1-2024", "Jan-15-2024"},
        PresetCase{kJanuary, PeriodPreset::kLastMonth, "Dec-1-2023", "Dec-31-2023"},
        PresetCase{kJanuary, PeriodPreset::kLastQuarter, "Oct-1-2023", "Dec-31-2023"},
        PresetCase{kJanuary, PeriodPreset::kLastYear, "Jan-1-2023", "Dec-31-2023"},
        // March of a leap year: February ends on the 29th.
        PresetCase{kLeapMarch, PeriodPreset::kCurrentMonth, "Mar-1-2024", "Mar-10-2024"},
        PresetCase{kLeapMarch, PeriodPreset::kCurrentQuarter, "Jan-1-2024", "Mar-10-2024"},
        PresetCase{kLeapMarch, PeriodPreset::kLastMonth, "Feb-1-2024", "Feb-29-2024"},
        PresetCase{kLeapMarch, PeriodPreset::kLastQuarter, "Oct-1-2023", "Dec-31-2023"},
        PresetCase{Date{2023, 3, 31}, PeriodPreset::kLastMonth, "Feb-1-2023", "Feb-28-2023"},
        // December: today keeps its leading zero in the To text.
        PresetCase{kDecember, PeriodPreset::kCurrentMonth, "Dec-1-2023", "Dec-05-2023"},
        PresetCase{kDecember, PeriodPreset::kCurrentQuarter, "Oct-1-2023", "Dec-05-2023"},
        PresetCase{kDecember, PeriodPreset::kLastMonth, "Nov-1-2023", "Nov-30-2023"},
        PresetCase{kDecember, PeriodPreset::kLastQuarter, "Jul-1-2023", "Sep-30-2023"},
        PresetCase{kDecember, PeriodPreset::kLastYear, "Jan-1-2022", "Dec-31-2022"},
        PresetCase{Date{2024, 5, 2}, PeriodPreset::kLastQuarter, "Jan-1-2024", "Mar-31-2024"},
        PresetCase{Date{2024, 8, 2}, PeriodPreset::kLastQuarter, "Apr-1-2024", "Jun-30-2024"}));

// The names come back sorted, seven in all, and each name's position in the list equals its enum
// value. An unknown name gives an empty result.
TEST(PeriodPresetTest, ListIsSortedAndNamesMapBack) {
  const std::vector<std::string>& names = PeriodPresetNames();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  ASSERT_EQ(names.size(), 7u);
  for (const std::string& name : names) {
    ASSERT_TRUE(PeriodPresetNamed(name)) << name;
    EXPECT_EQ(PeriodPresetNames()[static_cast<std::size_t>(*PeriodPresetNamed(name))], name);
  }
  EXPECT_FALSE(PeriodPresetNamed("Next Year"));
  // The opening range runs from January 1 of today's year through today, with no padding on the
  // day.
  EXPECT_EQ(OwnerReportsOpeningRange(Date{2001, 3, 7}),
            (DateRangeText{"Jan-1-2001", "Mar-7-2001"}));
}

// ShortcutRange writes MM-DD-YYYY with hyphens, and its week starts on Sunday.
TEST(ShortcutRangeTest, WeekMonthYearWithHyphens) {
  const Date wednesday{2024, 1, 3};  // its week began on Sunday, December 31
  EXPECT_EQ(ShortcutRange(RangeShortcut::kThisWeek, wednesday),
            (DateRangeText{"12-31-2023", "01-03-2024"}));
  EXPECT_EQ(ShortcutRange(RangeShortcut::kThisMonth, wednesday),
            (DateRangeText{"01-01-2024", "01-03-2024"}));
  EXPECT_EQ(ShortcutRange(RangeShortcut::kThisYear, Date{2001, 3, 7}),
            (DateRangeText{"01-01-2001", "03-07-2001"}));
  // On a Sunday the week is that single day.
  const Date sunday{2024, 3, 10};
  EXPECT_EQ(ShortcutRange(RangeShortcut::kThisWeek, sunday),
            (DateRangeText{"03-10-2024", "03-10-2024"}));
}

// Numeric texts with slashes or hyphens and month-name texts are all accepted. When both texts are
// bad, only From is reported, and February 30 counts as no date.
TEST(CheckDateRangeTest, FromIsCheckedFirstThenTo) {
  DateRange range;
  EXPECT_EQ(CheckDateRange("", "1/1/2001", &range), RangeProblem::kFrom);
  EXPECT_EQ(CheckDateRange("junk", "junk", &range), RangeProblem::kFrom);
  EXPECT_EQ(CheckDateRange("1/1/2001", "2/30/2001", &range), RangeProblem::kTo);
  ASSERT_EQ(CheckDateRange("Jan-1-2001", "03-31-2001", &range), RangeProblem::kNone);
  EXPECT_EQ(range.from, (Date{2001, 1, 1}));
  EXPECT_EQ(range.to, (Date{2001, 3, 31}));
  // Contains includes both ends of the range.
  EXPECT_TRUE(range.Contains(Date{2001, 1, 1}));
  EXPECT_TRUE(range.Contains(Date{2001, 3, 31}));
  EXPECT_FALSE(range.Contains(Date{2001, 4, 1}));
  EXPECT_STREQ(RangeProblemMessage(RangeProblem::kFrom),
               "You must enter a Valid 'From' Date to generate the Report.");
  EXPECT_STREQ(RangeProblemMessage(RangeProblem::kTo),
               "You must enter a valid 'Through' Date to generate the Report.");
}

// Order is checked only after both texts parse, and the comparison is by date, not by text format.
TEST(CheckDateRangeTest, AFromAfterToIsRefusedAndOneDayIsARange) {
  DateRange range;
  EXPECT_EQ(CheckDateRange("03/02/2001", "03/01/2001", &range), RangeProblem::kOrder);
  EXPECT_EQ(CheckDateRange("1/1/2002", "12-31-2001", &range), RangeProblem::kOrder);
  EXPECT_EQ(CheckDateRange("junk", "03/01/2001", &range), RangeProblem::kFrom);  // still first
  ASSERT_EQ(CheckDateRange("03/01/2001", "Mar-1-2001", &range), RangeProblem::kNone);
  EXPECT_EQ(range.from, range.to);
  EXPECT_STREQ(RangeProblemMessage(RangeProblem::kOrder), "The From date is after the To date.");
}

}  // namespace
}  // namespace tenvora
