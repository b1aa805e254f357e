#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "context/app_context.h"

namespace tenvora {

// The bill fields of the currency window, top to bottom: "500's" … "1's".
inline constexpr std::array<int, 7> kBillDenominations = {500, 100, 50, 20, 10, 5, 1};
// The first six bill fields switch between amounts and counts; "1's" and "Change" are the
// same either way.
inline constexpr std::size_t kConvertedBills = 6;

// The currency window's fields as typed: dollar amounts in amount mode, numbers of bills
// in count mode.
enum class CashMode { kAmount, kCount };

struct CashFields {
  std::array<std::string, 7> bills;  // "500's", "100's", "50's", "20's", "10's", "5's", "1's"
  std::string change;
  std::string less_cash;

  friend bool operator==(const CashFields&, const CashFields&) = default;
};

// "Total Cash": the seven bill fields and "Change" (in count mode each of the first six
// times its denomination). "Less Cash" is not part of it.
Money TotalCash(const CashFields& fields, CashMode mode);

// The fields rewritten for the other mode: the first six bill fields are divided by their
// denomination (amount to count) or multiplied by it (count to amount) and written as plain
// numbers. The division is exact (a count may need up to seven decimals: 12.34 under 500's
// is 0.02468), so an amount switched to a count and back is the amount again.
CashFields SwitchCashMode(const CashFields& fields, CashMode to);
std::string AmountToCount(std::string_view amount, int denomination);
std::string CountToAmount(std::string_view count, int denomination);

// What leaving the currency window by "&Main Menu" holds (the fields in amount mode):
// the bills, the coins and the cash kept back. `held` keeps its checks.
void TakeCashAmounts(const CashFields& amount_fields, DepositAmounts& held);
// The same from the history window's fields; the cash kept back is the chosen deposit's.
void TakeHistoryAmounts(const std::array<std::string, 8>& cash_fields, Money less_cash,
                        DepositAmounts& held);

// The six boxes of the deposit window, each formatted "$#.00".
struct DepositBoxes {
  std::string currency;
  std::string coin;
  std::string checks;
  std::string total;
  std::string less_cash;
  std::string net_deposit;

  friend bool operator==(const DepositBoxes&, const DepositBoxes&) = default;
};
Money DepositTotal(const DepositAmounts& held);  // currency + checks + coin
Money NetDeposit(const DepositAmounts& held);    // the total less the cash kept back
DepositBoxes DepositBoxTexts(const DepositAmounts& held);

// True when the whole text (blanks around it allowed) is a number: an optional sign and "$",
// digits that may be grouped with commas, an optional decimal part. `value` gets it.
bool ReadsAsNumber(std::string_view text, Money* value = nullptr);

// A row of "Today's Checks": the typed amount in "0.00" form, or as typed when it is no number.
std::string TodaysCheckRow(std::string_view typed_amount);
// A row of "All Checks" and line of Checks.dat: 03/07/01 - J. Doe - $450 - Check No.1042
std::string AllChecksRow(std::string_view date, std::string_view from, std::string_view amount,
                         std::string_view check_number);
// The sum of the leading-number values of the rows (a row that is no number counts 0).
Money SumOfRows(const std::vector<std::string>& rows);

// A cash field on the printed listing: empty prints nothing, a number prints "$0.00", any
// other text prints as typed.
std::string CashFieldListingText(std::string_view field);

}  // namespace tenvora
