#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "bank/deposit_figures.h"
#include "common/money.h"
#include "context/app_context.h"
#include "data/record_file.h"

namespace tenvora {

class Printer;

// The labels of the eight cash lines of both listings, 12 characters each.
inline constexpr std::array<const char*, 8> kCashListingLabels = {
    "    500's - ", "    100's - ", "     50's - ", "     20's - ",
    "     10's - ", "      5's - ", "      1's - ", "   Change - "};

// The deposit listing for the bank: `today` ("mm/dd/yy"), today's checks, the currency
// window's fields as they stand and the held amounts as last set.
std::vector<std::string> DepositListing(std::string_view today,
                                        const std::vector<std::string>& todays_checks,
                                        const CashFields& cash, const DepositAmounts& held);

// One saved deposit as the history window shows it: the last Deposit.Lst record of the
// date, and the checks of every save of that date.
struct HistoryDeposit {
  bool found = false;               // a Deposit.Lst record has the date
  std::array<std::string, 8> cash;  // "500's" … "1's" and "Change", as stored
  Money less_cash;
  Money currency;                   // the seven bill fields
  Money coin;                       // "Change"
  std::vector<std::string> checks;  // the CheckAmount of each check, in file order
  Money checks_sum;
};
HistoryDeposit FindHistoryDeposit(const std::vector<Record>& deposits,
                                  const std::vector<Record>& checks, std::string_view date);
// The history window's boxes, each formatted "$0.00".
DepositBoxes HistoryBoxTexts(const HistoryDeposit& deposit);

// The history listing: the chosen date, the check listing, the cash fields (their values)
// and the boxes as the window shows them ("TOTAL" is not printed).
std::vector<std::string> HistoryListing(std::string_view date,
                                        const std::vector<std::string>& check_listing,
                                        const std::array<std::string, 8>& cash_fields,
                                        const DepositBoxes& boxes);

// Prints the lines one under another on the line printer, as one job.
void PrintListing(Printer& printer, std::string title, const std::vector<std::string>& lines);

}  // namespace tenvora
