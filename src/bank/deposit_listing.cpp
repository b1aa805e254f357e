/*
 * Builds the printed text of a deposit, one string per line, and sends it to the printer.
 * DepositListing draws on the live check rows, the currency window's fields and the held amounts.
 * FindHistoryDeposit gathers a saved deposit from the records of both lists, HistoryBoxTexts turns
 * it into box texts, and HistoryListing lays those texts out with the window's fields.
 * PrintListing prints the lines from either listing as one job.
 */
#include "bank/deposit_listing.h"

#include "common/format.h"
#include "common/number_text.h"
#include "surface/line_printer.h"

namespace tenvora {
namespace {

const std::string kDashes18(18, '-');
const std::string kDashes19(19, '-');

}  // namespace

std::vector<std::string> DepositListing(std::string_view today,
                                        const std::vector<std::string>& todays_checks,
                                        const CashFields& cash, const DepositAmounts& held) {
  std::vector<std::string> lines;
  lines.push_back("Date : " + std::string(today));
  lines.emplace_back();
  for (const std::string& row : todays_checks) lines.push_back(row);
  lines.push_back(kDashes18);
  // The check total is summed again from the rows printed above it and formatted without a dollar
  // sign.
  lines.push_back(FormatMoney(SumOfRows(todays_checks), "#.00"));
  lines.emplace_back();
  lines.emplace_back();
  for (std::size_t i = 0; i < kCashListingLabels.size(); ++i) {
    const std::string& field = i < cash.bills.size() ? cash.bills[i] : cash.change;
    lines.push_back(kCashListingLabels[i] + CashFieldListingText(field));
  }
  lines.emplace_back();
  // Cash here is the held currency plus coin, not a sum of the fields printed just above.
  lines.push_back("     CASH - " + FormatMoney(held.DepositCurrency + held.DepositCoin, "$0.00"));
  lines.emplace_back();
  lines.push_back("   CHECKS - " + FormatMoney(held.DepositChecks, "$0.00"));
  lines.push_back(kDashes19);
  lines.push_back("Less Cash - " + FormatMoney(held.DepositLessCash, "$0.00"));
  lines.push_back(kDashes19);
  lines.push_back("  DEPOSIT - " + FormatMoney(NetDeposit(held), "$0.00"));
  return lines;
}

HistoryDeposit FindHistoryDeposit(const std::vector<Record>& deposits,
                                  const std::vector<Record>& checks, std::string_view date) {
  HistoryDeposit deposit;
  // Every record of the date is visited, and each one overwrites the cash, so the last one in the
  // file wins. `currency` starts at zero for each record, so the totals of two records never mix.
  for (const Record& record : deposits) {
    if (record.empty() || record[0] != date) continue;
    deposit.found = true;
    Money currency;
    for (std::size_t i = 0; i < deposit.cash.size(); ++i) {
      // A record cut short leaves the later fields empty: a record of the date and three fields
      // fills cash[0..2] and blanks the other five.
      deposit.cash[i] = i + 1 < record.size() ? record[i + 1] : std::string();
      if (i < 7) currency += LeadingMoney(deposit.cash[i]);
    }
    deposit.currency = currency;
    deposit.coin = LeadingMoney(deposit.cash[7]);
    // Less Cash is the tenth field, record[9], and is zero when a short record lacks it.
    deposit.less_cash = record.size() > 9 ? LeadingMoney(record[9]) : Money();
  }
  // Checks are not limited to one save: every Checks.Lst record of the date adds its amount.
  // Records with fewer than two fields are skipped.
  for (const Record& record : checks) {
    if (record.size() < 2 || record[0] != date) continue;
    deposit.checks.push_back(record[1]);
    deposit.checks_sum += LeadingMoney(record[1]);
  }
  return deposit;
}

DepositBoxes HistoryBoxTexts(const HistoryDeposit& deposit) {
  constexpr std::string_view kBox = "$0.00";
  // For example, currency 100.00, coin 2.50 and checks 50.00 give a total of 152.50; with less
  // cash 20.00 the last box shows 132.50.
  const Money total = deposit.checks_sum + deposit.coin + deposit.currency;
  return {FormatMoney(deposit.currency, kBox),   FormatMoney(deposit.coin, kBox),
          FormatMoney(deposit.checks_sum, kBox), FormatMoney(total, kBox),
          FormatMoney(deposit.less_cash, kBox),  FormatMoney(total - deposit.less_cash, kBox)};
}

std::vector<std::string> HistoryListing(std::string_view date,
                                        const std::vector<std::string>& check_listing,
                                        const std::array<std::string, 8>& cash_fields,
                                        const DepositBoxes& boxes) {
  std::vector<std::string> lines;
  lines.push_back("Date : " + std::string(date));
  lines.emplace_back();
  lines.emplace_back("CHECKS");
  for (const std::string& row : check_listing) lines.push_back(row);
  lines.push_back(kDashes18);
  lines.push_back(FormatMoney(SumOfRows(check_listing), "#.00"));
  lines.emplace_back();
  lines.emplace_back("CURRENCY & COIN");
  for (std::size_t i = 0; i < kCashListingLabels.size(); ++i) {
    // Unlike the deposit listing, each field prints as its leading-number value in "$0.00" form,
    // whatever else it holds.
    lines.push_back(kCashListingLabels[i] + FormatMoney(LeadingMoney(cash_fields[i]), "$0.00"));
  }
  lines.emplace_back(25, '_');
  lines.emplace_back();
  lines.emplace_back("*******NET DEPOSIT*******");
  lines.emplace_back();
  lines.push_back(" CURRENCY + " + boxes.currency);
  lines.emplace_back();
  lines.push_back("     COIN + " + boxes.coin);
  lines.emplace_back();
  lines.push_back("   CHECKS + " + boxes.checks);
  lines.emplace_back();
  lines.push_back("LESS CASH - " + boxes.less_cash);
  lines.push_back(kDashes19);
  lines.push_back("  DEPOSIT = " + boxes.net_deposit);
  return lines;
}

void PrintListing(Printer& printer, std::string title, const std::vector<std::string>& lines) {
  LinePrinter line_printer(printer, std::move(title));
  // EndDoc after the last line ends the job; the lines go out in order, one per call.
  for (const std::string& line : lines) line_printer.PrintLine(line);
  line_printer.EndDoc();
}

}  // namespace tenvora
