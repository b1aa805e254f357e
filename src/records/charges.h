#pragma once

#include <string>
#include <string_view>

#include "common/date.h"
#include "common/money.h"

namespace tenvora {

// The two charges of the tenants window's "&Charges" menu. Answers are the texts typed into
// the prompts (a cancelled prompt is an empty text, worth 0).

inline constexpr const char* kProrateTitle = "Prorated Days";
inline constexpr const char* kNoRentMessage = "You must enter the amount due monthly for rent.";
inline constexpr const char* kProrateDaysQuestion = "How many days are you prorating?";
// Dividing by a month of 0 days would make no sense of the amount: said instead.
inline constexpr const char* kNoMonthDaysMessage =
    "The number of days in the month must be a number greater than 0.";
inline constexpr const char* kLateFeeDaysTitle = "Late Fee";
inline constexpr const char* kLateFeeDaysQuestion = "For how many days a you charging late fees?";
inline constexpr const char* kLateFeeRateTitle = "late Fee";
inline constexpr const char* kLateFeeRateQuestion = "What is the daily fee rate?";

// The number of days of the month `today` falls in: the first of 32, 31, 30, 29, 28 that
// makes a valid date in that month.
int DaysInCurrentMonth(Date today);

// "This month has 30 days. Accept this or enter the number of days you wish to use."
std::string ProrateMonthQuestion(int days);

// False when the month's day count (the first answer) is 0, negative or no number at all;
// the amount would then divide by it.
bool UsableMonthDays(std::string_view month_days);

// Rent ÷ days in the month × days prorated, each the leading-number value of its text, kept
// to four decimal places. The month's days must be usable (see above); otherwise 0.
Money ProratedRent(std::string_view rent_amount, std::string_view month_days,
                   std::string_view prorated_days);

// Days late × daily rate, each the leading-number value of its text.
Money LateFee(std::string_view days, std::string_view daily_rate);

// "The amount due for this prorate period is : $200.00"
std::string ProrateMessage(Money amount);
// "The amount due is : $50.00"
std::string LateFeeMessage(Money amount);

}  // namespace tenvora
