#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/category_lists.h"
#include "data/register.h"

namespace tenvora {

// What the entry window's fields hold, exactly as they stand on the screen.
struct TransFields {
  CategoryType type = CategoryType::kIncome;
  std::string payee;
  std::string date;
  std::string amount;
  std::string category;
  std::string unit;
  std::string memo;

  friend bool operator==(const TransFields&, const TransFields&) = default;
};

inline constexpr std::string_view kPayeeMissing = "You must enter a Payee";
inline constexpr std::string_view kAmountMissing = "You must enter an Amount";
inline constexpr std::string_view kDateMissing = "You must enter a Date";
inline constexpr std::string_view kCategoryMissing = "You must enter a Category";

// The first of Save's four checks that fails, in the order payee, amount, date, category.
// Nothing else is checked: a date need not be a date, an amount need not be a number.
std::optional<std::string_view> MissingFieldMessage(const TransFields& fields);

// Whether the typed amount's leading number fits the register, which holds amounts of at
// most 922 337 203 685 477.5807 either way (a signed 64-bit count of ten-thousandths). One
// beyond it ("1e30") is refused rather than stored as the largest amount.
bool AmountFitsRegister(std::string_view amount);
inline constexpr std::string_view kAmountTooLarge =
    "This amount is too large for the register, which holds amounts up to "
    "922,337,203,685,477.58 (and down to -922,337,203,685,477.58). Please enter a smaller "
    "amount.";

// The record Save stores: the type's letter, the amount's leading number to four places, the
// texts as typed (storing cuts them to their widths).
TransactionRecord BuildTransactionRecord(const TransFields& fields);

// A stored transaction as the fields show it.
struct ShownTransaction {
  // No type when the stored letter is none of I, E, D, C, F: the chosen option stays.
  std::optional<CategoryType> type;
  std::string payee;
  std::string amount;  // a plain number: 450, 12.5, -150, 0
  std::string date;
  std::string category;
  std::string memo;
  std::string unit;

  friend bool operator==(const ShownTransaction&, const ShownTransaction&) = default;
};

// How the date of a stored transaction is shown.
enum class StoredDate {
  kAsStored,   // the stored text; today when it is blank
  kValidOnly,  // the stored text only when it is a date; else today (Save's move on)
};

// Texts trimmed of their padding; today's date "mm/dd/yyyy" stands in for a missing date.
ShownTransaction ShowTransaction(const TransactionRecord& record, const UnitLinkRecord& link,
                                 Date today, StoredDate date_rule);

// What leaving the amount field makes of its text: the leading number as "0.00" (12.5 becomes
// 12.50, a word becomes 0.00). An amount too large for the register stays as typed, so that
// Save can say so.
std::string AmountAfterLeaving(std::string_view text);

// The three date forms the window writes: today "mm/dd/yyyy" (03/07/2001), New's
// "mm-dd-yyyy" (03-07-2001), and the calendar's month/day/year without leading zeros
// (3/7/2001).
std::string TodayText(Date today);
std::string NewTransactionDateText(Date today);
std::string CalendarDateText(Date day);

// "January Payment" … "December Payment".
std::vector<std::string> MemoRows();

// Rows of a sorted drop-down: alphabetical without regard to case (ties by case), as a sorted
// list box orders them.
std::vector<std::string> SortedRows(std::vector<std::string> rows);

// The answer to the recall question.
struct RecallChoice {
  enum class Kind {
    kNothing,  // 0, an empty answer, Cancel, a word
    kInvalid,  // below 0 or above the count
    kShow,     // `number` is a stored transaction
  };
  Kind kind = Kind::kNothing;
  int32_t number = 0;
};
inline constexpr std::string_view kRecallPrompt = "Enter the Transaction to Recall.";
inline constexpr std::string_view kInvalidTransactionId = "Invalid Transaction ID. Please Retry.";
// The answer's leading number rounded to a whole number (half away from zero), checked
// against 1 … count.
RecallChoice ParseRecallAnswer(const std::optional<std::string>& answer, int32_t count);

}  // namespace tenvora
