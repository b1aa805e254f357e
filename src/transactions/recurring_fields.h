#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"
#include "data/category_lists.h"
#include "data/schedule.h"
#include "transactions/trans_fields.h"

namespace tenvora {

inline constexpr std::string_view kRecurringCaption = "Recurring Transactions";
inline constexpr std::string_view kDueCaption = "Recurring Transactions Due";

// The refusals of the recurring transactions window, each naming its field.
inline constexpr std::string_view kScheduleAmountNotNumber =
    "Please enter the Amount as a number, for example 1250.00.";
inline constexpr std::string_view kScheduleDayNotInMonth =
    "Please enter a day from 1 to 31, or L for the last day of the month.";
inline constexpr std::string_view kScheduleEndBeforeFirst =
    "The end date is before the first date.";
inline constexpr std::string_view kScheduleEveryNotCount =
    "Please enter how often, as a number of 1 or more.";
inline constexpr std::string_view kScheduleDayNotInWeek =
    "Please enter a day of the week from 1 to 7, 1 being Monday.";
inline constexpr std::string_view kScheduleFirstDateNotDate =
    "Please enter the First Date as a date, for example 01/31/2025.";
inline constexpr std::string_view kScheduleEndDateNotDate =
    "Please enter the End Date as a date, or leave it empty.";
inline constexpr std::string_view kScheduleTimesNotCount =
    "Please enter how many times as a number of 1 or more, or leave it empty.";
inline constexpr std::string_view kDueDateNotDate =
    "Please enter the Date as a date, for example 01/31/2025.";

inline constexpr std::string_view kDeleteScheduleQuestion =
    "Are you sure you wish to delete this recurring transaction?";
inline constexpr std::string_view kDeleteScheduleTitle = "Delete Recurring Transaction";
inline constexpr std::string_view kNothingDue = "No recurring transaction has fallen due.";
inline constexpr std::string_view kDueExplanation =
    "These recurring transactions have fallen due. The ticked ones are entered into the "
    "register with the date and amount shown; the others are skipped.";

// What the window's fields hold, as typed.
struct ScheduleFields {
  CategoryType type = CategoryType::kIncome;
  std::string payee;
  std::string amount;
  std::string category;
  std::string unit;
  std::string memo;
  std::string every;
  RepeatUnit period = RepeatUnit::kMonths;
  std::string day;
  std::string first_date;
  std::string end_date;
  std::string times;

  friend bool operator==(const ScheduleFields&, const ScheduleFields&) = default;
};

// The first refusal the fields earn, in the order of the form; nullopt when they make a
// schedule. A year's day is not looked at.
std::optional<std::string_view> ScheduleFieldsProblem(const ScheduleFields& fields);

// The record the fields make (dates written mm/dd/yyyy, a month's "l" as "L", a year's day
// empty); the id and LastDone are left empty.
ScheduleRecord ScheduleFromFields(const ScheduleFields& fields);
ScheduleFields FieldsFromSchedule(const ScheduleRecord& record);

// A new schedule from the entry window's transaction: monthly, on the transaction's day,
// from its date (today when it holds no date).
ScheduleFields FieldsFromTransaction(const TransFields& transaction, Date today);

// How the schedule repeats, for the list: "Monthly on day 1", "Every 3 months on the last
// day", "Every 2 weeks on Friday", "Yearly on 02/29", with ", until 12/31/2026" or ", 12
// times" after it.
std::string DescribeRepeat(const ScheduleRecord& record);

}  // namespace tenvora
