#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"

namespace tenvora {

// The From and To texts of a report's date range, as the windows show them.
struct DateRangeText {
  std::string from;
  std::string to;
  friend bool operator==(const DateRangeText&, const DateRangeText&) = default;
};

// A checked range; both days are included.
struct DateRange {
  Date from;
  Date to;
  bool Contains(Date date) const { return from <= date && date <= to; }
};

// The messages of the range check, shared by the reports that ask for a range.
inline constexpr const char* kInvalidFromMessage =
    "You must enter a Valid 'From' Date to generate the Report.";
inline constexpr const char* kInvalidToMessage =
    "You must enter a valid 'Through' Date to generate the Report.";

inline constexpr const char* kFromAfterToMessage = "The From date is after the To date.";

enum class RangeProblem { kNone, kFrom, kTo, kOrder };

// From is checked first, then To, then that From is not after To (kOrder); on kNone `range`
// holds both dates.
RangeProblem CheckDateRange(std::string_view from, std::string_view to, DateRange* range);
// The message for a problem (empty for kNone).
const char* RangeProblemMessage(RangeProblem problem);

// "This &Week", "This &Month", "This &Year" of the transaction and deposit reports. From is
// the week's Sunday, the month's first day or 1 January, in the form mm-dd-yyyy; To is
// today in the same form.
enum class RangeShortcut { kThisWeek, kThisMonth, kThisYear };
DateRangeText ShortcutRange(RangeShortcut shortcut, Date today);

// The period list of the property owner reports, in the order the list shows them (sorted).
enum class PeriodPreset {
  kCurrentMonth,
  kCurrentQuarter,
  kCurrentYear,
  kIncludeAllDates,
  kLastMonth,
  kLastQuarter,
  kLastYear,
};
const std::vector<std::string>& PeriodPresetNames();
std::optional<PeriodPreset> PeriodPresetNamed(std::string_view name);
// The range a preset gives on `today`: months as three-letter names, dates as month-day-year
// with hyphens ("Mar-1-2001"); today as "mmm-dd-yyyy".
DateRangeText PresetRange(PeriodPreset preset, Date today);
// What the owner reports window shows when it opens: "Jan-1-" + the year, today as
// "mmm-d-yyyy".
DateRangeText OwnerReportsOpeningRange(Date today);

}  // namespace tenvora
