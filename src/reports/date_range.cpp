/*
 * Checks the date texts typed into report windows and builds the From and To texts those windows
 * fill in. CheckDateRange and RangeProblemMessage validate a typed range in a fixed order.
 * ShortcutRange gives the mm-dd-yyyy texts of the week, month and year buttons. PresetRange gives
 * the month-name texts of the owner reports' period list. PeriodPresetNamed turns a list name back
 * into a preset by its position.
 */
#include "reports/date_range.h"

#include <string>

#include "common/format.h"

namespace tenvora {

namespace {

std::string Hyphenated(Date date) { return FormatDate(date, "mm-dd-yyyy"); }

// "Mar-1-2001": the three-letter month, the day as given, the year.
std::string MonthDay(int year, int month, int day) {
  return MonthAbbrev(month) + "-" + std::to_string(day) + "-" + std::to_string(year);
}

}  // namespace

RangeProblem CheckDateRange(std::string_view from, std::string_view to, DateRange* range) {
  const std::optional<Date> first = ParseDateText(from);
  if (!first) return RangeProblem::kFrom;
  const std::optional<Date> last = ParseDateText(to);
  if (!last) return RangeProblem::kTo;
  // A reversed range would list nothing and show a $0.00 balance as if that were the truth.
  if (*last < *first) return RangeProblem::kOrder;
  if (range) *range = DateRange{*first, *last};
  return RangeProblem::kNone;
}

const char* RangeProblemMessage(RangeProblem problem) {
  switch (problem) {
    case RangeProblem::kFrom:
      return kInvalidFromMessage;
    case RangeProblem::kTo:
      return kInvalidToMessage;
    case RangeProblem::kOrder:
      return kFromAfterToMessage;
    case RangeProblem::kNone:
      break;
  }
  return "";
}

DateRangeText ShortcutRange(RangeShortcut shortcut, Date today) {
  Date from = today;
  switch (shortcut) {
    case RangeShortcut::kThisWeek:
      from = AddDays(today, -DayOfWeek(today));
      break;
    case RangeShortcut::kThisMonth:
      from = Date{today.year, today.month, 1};
      break;
    case RangeShortcut::kThisYear:
      from = Date{today.year, 1, 1};
      break;
  }
  return {Hyphenated(from), Hyphenated(today)};
}

const std::vector<std::string>& PeriodPresetNames() {
  static const std::vector<std::string> names = {
      "Current Month", "Current Quarter", "Current Year", "Include All Dates",
      "Last Month",    "Last Quarter",    "Last Year"};
  return names;
}

std::optional<PeriodPreset> PeriodPresetNamed(std::string_view name) {
  const std::vector<std::string>& names = PeriodPresetNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The position in the list is the enum value, so PeriodPresetNames and PeriodPreset must list
    // their members in the same sorted order.
    if (names[i] == name) return static_cast<PeriodPreset>(i);
  }
  return std::nullopt;
}

DateRangeText PresetRange(PeriodPreset preset, Date today) {
  const std::string now = FormatDate(today, "mmm-dd-yyyy");
  // Rounds the month down to the first of its quarter: month 8 gives 7 / 3 * 3 + 1 = 7, July, and
  // months 1 to 3 give 1.
  const int quarter_first_month = (today.month - 1) / 3 * 3 + 1;
  switch (preset) {
    case PeriodPreset::kIncludeAllDates:
      return {"Jan-1-1990", now};
    case PeriodPreset::kCurrentMonth:
      return {MonthDay(today.year, today.month, 1), now};
    case PeriodPreset::kCurrentQuarter:
      return {MonthDay(today.year, quarter_first_month, 1), now};
    case PeriodPreset::kCurrentYear:
      return {MonthDay(today.year, 1, 1), now};
    case PeriodPreset::kLastMonth: {
      // Stepping back from the first of the month, not from today, means AddMonths never meets a
      // day the previous month lacks; DaysInMonth then gives the closing day.
      const Date month = AddMonths(Date{today.year, today.month, 1}, -1);
      return {MonthDay(month.year, month.month, 1),
              MonthDay(month.year, month.month, DaysInMonth(month.year, month.month))};
    }
    case PeriodPreset::kLastQuarter: {
      // In February 2026 the quarter starts in month 1, three months back is October 2025, and
      // last_month 12 closes on the 31st; first.month is always 1, 4, 7 or 10, so adding 2 never
      // passes 12.
      const Date first = AddMonths(Date{today.year, quarter_first_month, 1}, -3);
      const int last_month = first.month + 2;
      return {MonthDay(first.year, first.month, 1),
              MonthDay(first.year, last_month, DaysInMonth(first.year, last_month))};
    }
    case PeriodPreset::kLastYear:
      return {MonthDay(today.year - 1, 1, 1), MonthDay(today.year - 1, 12, 31)};
  }
  // Reached only for a value outside the enum; both texts are then empty.
  return {};
}

DateRangeText OwnerReportsOpeningRange(Date today) {
  // Unlike the presets' "mmm-dd-yyyy", today's day here has no leading zero.
  return {MonthDay(today.year, 1, 1), FormatDate(today, "mmm-d-yyyy")};
}

}  // namespace tenvora
