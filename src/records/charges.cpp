/*
 * Works out the prorated rent and the late fee from the texts typed into prompts, each read by
 * LeadingMoney, and words the prompts and results; an empty answer counts as 0.
 */
#include "records/charges.h"

#include "common/format.h"
#include "common/number_text.h"

namespace tenvora {

int DaysInCurrentMonth(Date today) {
  // Relies on IsValidDate rejecting days past the month's end: February 2024 fails 32, 31 and 30
  // and gives 29; a date whose month is invalid gives 0.
  for (int day : {32, 31, 30, 29, 28}) {
    if (IsValidDate(today.year, today.month, day)) return day;
  }
  return 0;
}

std::string ProrateMonthQuestion(int days) {
  return "This month has " + std::to_string(days) +
         " days. Accept this or enter the number of days you wish to use.";
}

bool UsableMonthDays(std::string_view month_days) { return LeadingMoney(month_days) > Money(); }

Money ProratedRent(std::string_view rent_amount, std::string_view month_days,
                   std::string_view prorated_days) {
  // Rent 900 for 10 days of a 30-day month gives 900 × 10 = 9000, then 9000 ÷ 30 = 300.
  if (!UsableMonthDays(month_days)) return Money();
  // Multiplying before dividing keeps the one rounding step at the end.
  return LeadingMoney(rent_amount)
      .MultiplyBy(LeadingMoney(prorated_days))
      .DivideBy(LeadingMoney(month_days));
}

Money LateFee(std::string_view days, std::string_view daily_rate) {
  return LeadingMoney(days).MultiplyBy(LeadingMoney(daily_rate));
}

std::string ProrateMessage(Money amount) {
  return "The amount due for this prorate period is : " + FormatMoney(amount, "$0.00");
}

std::string LateFeeMessage(Money amount) {
  return "The amount due is : " + FormatMoney(amount, "$0.00");
}

}  // namespace tenvora
