/*
 * Converts between the recurring transaction form's text fields and the stored ScheduleRecord,
 * checks the fields, and describes a schedule in words. ScheduleFieldsProblem is meant to run
 * before ScheduleFromFields, which trims and normalises the text but checks nothing.
 * FieldsFromSchedule goes the other way for display, and FieldsFromTransaction seeds a monthly
 * schedule from a transaction. DescribeRepeat works from the rule that ReadScheduleRule reads out
 * of a record.
 */
#include "transactions/recurring_fields.h"

#include "common/format.h"
#include "common/typed_number.h"

namespace tenvora {
namespace {

// Only blanks and tabs are trimmed here, not other white space.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole number of 1 or more written with digits only.
bool IsCount(std::string_view text, int most) {
  text = Trim(text);
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= most;
}

std::string DateField(std::string_view text) {
  // An empty date stays empty. A date that parses is rewritten in ScheduleDateText form, and one
  // that does not is kept exactly as typed.
  if (Trim(text).empty()) return {};
  const std::optional<Date> date = ParseDateText(text);
  return date ? ScheduleDateText(*date) : std::string(text);
}

std::string_view UnitLetter(RepeatUnit period) {
  switch (period) {
    case RepeatUnit::kMonths:
      return "M";
    case RepeatUnit::kWeeks:
      return "W";
    case RepeatUnit::kYears:
      return "Y";
  }
  // This return covers any RepeatUnit value outside the three cases above.
  return "M";
}

// Monday comes first, so week day 1 names Monday, matching kScheduleDayNotInWeek.
const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};

}  // namespace

std::optional<std::string_view> ScheduleFieldsProblem(const ScheduleFields& f) {
  if (Trim(f.payee).empty()) return kPayeeMissing;
  const std::optional<Money> amount = ParseTypedNumber(f.amount);
  if (!amount) return kScheduleAmountNotNumber;
  // An amount at Money's limit in either sign is refused as too large.
  if (amount->TenThousandths() == Money::kMaxTenThousandths ||
      amount->TenThousandths() == -Money::kMaxTenThousandths) {
    return kAmountTooLarge;
  }
  if (Trim(f.category).empty()) return kCategoryMissing;
  if (!IsCount(f.every, 999)) return kScheduleEveryNotCount;
  const std::string_view day = Trim(f.day);
  // A monthly day accepts "L" or "l" for the last day, or 1 to 31. Yearly schedules skip the day
  // check entirely.
  if (f.period == RepeatUnit::kMonths && !(day == "L" || day == "l" || IsCount(day, 31))) {
    return kScheduleDayNotInMonth;
  }
  if (f.period == RepeatUnit::kWeeks && !IsCount(day, 7)) return kScheduleDayNotInWeek;
  const std::optional<Date> first = ParseDateText(f.first_date);
  if (!first) return kScheduleFirstDateNotDate;
  if (!Trim(f.end_date).empty()) {
    const std::optional<Date> end = ParseDateText(f.end_date);
    if (!end) return kScheduleEndDateNotDate;
    // An end date on the first date itself passes; only an earlier one is refused.
    if (*end < *first) return kScheduleEndBeforeFirst;
  }
  // The number of times is optional; when given it must be from 1 to 999999.
  if (!Trim(f.times).empty() && !IsCount(f.times, 999999)) return kScheduleTimesNotCount;
  return std::nullopt;
}

ScheduleRecord ScheduleFromFields(const ScheduleFields& f) {
  ScheduleRecord record;
  record.TypeCode = std::string(TypeLetter(f.type));
  record.Payee = f.payee;
  record.Amount = std::string(Trim(f.amount));
  record.Category = f.category;
  record.UnitId = f.unit;
  record.Memo = f.memo;
  record.Every = std::string(Trim(f.every));
  record.Unit = std::string(UnitLetter(f.period));
  const std::string_view day = Trim(f.day);
  // Only months and weeks store a day. A monthly "l" is stored as "L", and a yearly record's Day
  // stays empty.
  if (f.period == RepeatUnit::kMonths) record.Day = day == "l" ? "L" : std::string(day);
  if (f.period == RepeatUnit::kWeeks) record.Day = std::string(day);
  record.FirstDate = DateField(f.first_date);
  record.EndDate = DateField(f.end_date);
  record.Times = std::string(Trim(f.times));
  return record;
}

ScheduleFields FieldsFromSchedule(const ScheduleRecord& record) {
  ScheduleFields f;
  // An unknown type letter falls back to income.
  f.type = TypeFromLetter(record.TypeCode).value_or(CategoryType::kIncome);
  f.payee = record.Payee;
  f.amount = record.Amount;
  f.category = record.Category;
  f.unit = record.UnitId;
  f.memo = record.Memo;
  f.every = record.Every;
  const std::string_view unit = Trim(record.Unit);
  // The unit letter is read in either case, and anything that is not W or Y is taken as months.
  f.period = unit == "W" || unit == "w"   ? RepeatUnit::kWeeks
             : unit == "Y" || unit == "y" ? RepeatUnit::kYears
                                          : RepeatUnit::kMonths;
  f.day = record.Day;
  f.first_date = record.FirstDate;
  f.end_date = record.EndDate;
  f.times = record.Times;
  return f;
}

ScheduleFields FieldsFromTransaction(const TransFields& t, Date today) {
  ScheduleFields f;
  f.type = t.type;
  f.payee = t.payee;
  f.amount = t.amount;
  f.category = t.category;
  f.unit = t.unit;
  f.memo = t.memo;
  f.every = "1";
  f.period = RepeatUnit::kMonths;
  // For example, a transaction dated 03/15/2025 gives day "15" and first date 03/15/2025. A date
  // that does not parse falls back to today.
  const Date first = ParseDateText(t.date).value_or(today);
  f.day = std::to_string(first.day);
  f.first_date = ScheduleDateText(first);
  return f;
}

std::string DescribeRepeat(const ScheduleRecord& record) {
  const std::optional<ScheduleRule> rule = ReadScheduleRule(record);
  // A record whose rule cannot be read is described as an empty string.
  if (!rule) return {};
  std::string text;
  const std::string every = std::to_string(rule->every);
  switch (rule->unit) {
    case RepeatUnit::kMonths:
      text = rule->every == 1 ? "Monthly" : "Every " + every + " months";
      // A rule day of 0 stands for the last day of the month.
      text += rule->day == 0 ? " on the last day" : " on day " + std::to_string(rule->day);
      break;
    case RepeatUnit::kWeeks:
      text = rule->every == 1 ? "Weekly" : "Every " + every + " weeks";
      // The weekday is indexed by day − 1, so day 1 gives "on Monday".
      text += std::string(" on ") + kWeekdays[rule->day - 1];
      break;
    case RepeatUnit::kYears:
      text = rule->every == 1 ? "Yearly" : "Every " + every + " years";
      // A yearly schedule names the month and day of its first date.
      text += " on " + FormatDate(rule->first_date, "mm/dd");
      break;
  }
  if (rule->end_date) text += ", until " + ScheduleDateText(*rule->end_date);
  if (rule->times) text += ", " + std::to_string(*rule->times) + " times";
  return text;
}

}  // namespace tenvora
