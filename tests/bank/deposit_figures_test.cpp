/*
 * Checks the arithmetic and text shaping behind a bank deposit. It covers switching a bill field
 * between a dollar amount and a count of bills, totalling cash in either mode, and folding cash
 * and history fields into the held DepositAmounts. It also covers rendering the six dollar boxes
 * and shaping check rows. Every test builds plain values with LeadingMoney and CashFields and
 * compares the results directly, so no files or windows are involved.
 */
#include "bank/deposit_figures.h"

#include <gtest/gtest.h>

#include "common/format.h"
#include "common/number_text.h"

namespace tenvora {
namespace {

// Turns decimal text into Money so that expected values can be written as short literals.
Money M(std::string_view text) { return LeadingMoney(text); }

// The seven bill fields run from 500's down to 1's, then change, then less cash; the last two
// default to empty.
CashFields Fields(std::array<std::string, 7> bills, std::string change = "",
                  std::string less_cash = "") {
  return {std::move(bills), std::move(change), std::move(less_cash)};
}

TEST(CashConversion, AmountsAndCountsSwitchWithoutDrifting) {
  struct Case {
    const char* amount;
    int denomination;
    const char* count;
    const char* back;  // the amount after switching there and back
  };
  // A count is the amount divided by the denomination, written without trailing zeros: 30 under 20
  // is 1.5, 7 under 20 is 0.35, and 12.34 under 500 is 0.02468. Empty or non-numeric text counts
  // as 0, a leading number before junk is kept (12abc under 10 gives 1.2), and the trip back drops
  // trailing zeros, so 30.00 returns as 30.
  const Case cases[] = {
      {"60", 20, "3", "60"},
      {"1500", 500, "3", "1500"},
      {"30", 20, "1.5", "30"},
      {"50", 20, "2.5", "50"},
      {"7", 20, "0.35", "7"},
      {"1", 500, "0.002", "1"},
      {"12.34", 500, "0.02468", "12.34"},
      {"0.0001", 500, "0.0000002", "0.0001"},
      {"45.5", 5, "9.1", "45.5"},
      {"30.00", 20, "1.5", "30"},
      {"", 100, "0", "0"},
      {"abc", 50, "0", "0"},
      {"-40", 10, "-4", "-40"},
      {"12abc", 10, "1.2", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.amount) + " under " + std::to_string(c.denomination));
    const std::string count = AmountToCount(c.amount, c.denomination);
    EXPECT_EQ(count, c.count);
    // Switching back must return exactly the typed value, so 0.35 under 20 has to come back as 7
    // and not as a value near it.
    EXPECT_EQ(CountToAmount(count, c.denomination), c.back);
  }
  // A count typed by hand.
  EXPECT_EQ(CountToAmount("3", 20), "60");
  // Surrounding spaces are tolerated and exponent notation is accepted, so 1e1 fives is 50; text
  // with no number at all becomes 0.
  EXPECT_EQ(CountToAmount(" 2 ", 500), "1000");
  EXPECT_EQ(CountToAmount("1e1", 5), "50");
  EXPECT_EQ(CountToAmount("X", 5), "0");
}

TEST(CashConversion, SwitchingConvertsTheSixLargerBillsOnly) {
  // The 1's field is already a count of one-dollar bills, so it stays 7, and change and less cash
  // are untouched; 1000 under 500's becomes 2 and each of the others becomes 3.
  const CashFields amounts = Fields({"1000", "300", "150", "60", "30", "15", "7"}, "2.50", "100");
  const CashFields counts = SwitchCashMode(amounts, CashMode::kCount);
  EXPECT_EQ(counts, Fields({"2", "3", "3", "3", "3", "3", "7"}, "2.50", "100"));
  EXPECT_EQ(SwitchCashMode(counts, CashMode::kAmount),
            Fields({"1000", "300", "150", "60", "30", "15", "7"}, "2.50", "100"));
}

TEST(CashConversion, TotalCashIsTheSameInEitherModeAndLeavesOutLessCash) {
  const CashFields samples[] = {
      Fields({"1000", "300", "150", "60", "30", "15", "7"}, "2.50", "100"),
      Fields({"12.34", "", "30", "abc", "0.01", "7", "3.5"}, "0.99", "5"),
      Fields({"", "", "", "", "", "", ""}),
  };
  // First sample: 1000+300+150+60+30+15+7 plus 2.50 change is 1564.50, with the 100 less cash left
  // out. Second: 12.34+30+0.01+7+3.5+0.99 is 53.84, and the blank and abc fields add nothing.
  const Money expected[] = {M("1564.5"), M("53.84"), Money()};
  for (std::size_t i = 0; i < std::size(samples); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TotalCash(samples[i], CashMode::kAmount), expected[i]);
    // The same total must come out after switching to counts, so the conversion may not lose
    // precision on values like 12.34 under 500's.
    EXPECT_EQ(TotalCash(SwitchCashMode(samples[i], CashMode::kCount), CashMode::kCount),
              expected[i]);
  }
  // Counts typed in count mode: 3 twenties are 60; "1's" and "Change" count as they stand.
  EXPECT_EQ(TotalCash(Fields({"1", "", "", "3", "", "", "4"}, ".25"), CashMode::kCount),
            M("564.25"));
}

TEST(DepositFigures, HeldAmountsFromTheCashAndHistoryFields) {
  DepositAmounts held;
  held.DepositChecks = M("462.5");
  // Currency is the sum of the seven bill fields (300+60+140 = 500), coin is the change field, and
  // less cash is the last field.
  TakeCashAmounts(Fields({"", "300", "", "60", "", "", "140"}, "2.50", "100"), held);
  EXPECT_EQ(held.DepositCurrency, M("500"));
  EXPECT_EQ(held.DepositCoin, M("2.5"));
  EXPECT_EQ(held.DepositLessCash, M("100"));
  EXPECT_EQ(held.DepositChecks, M("462.5"));  // not the currency window's

  // The history record holds seven bill fields and then coin: 500+50+1 = 551 currency and 0.75
  // coin. Less cash arrives as a separate Money, and the checks figure again stays as held.
  TakeHistoryAmounts({"500", "", "50", "", "", "", "1", "0.75"}, M("20"), held);
  EXPECT_EQ(held.DepositCurrency, M("551"));
  EXPECT_EQ(held.DepositCoin, M("0.75"));
  EXPECT_EQ(held.DepositLessCash, M("20"));
  EXPECT_EQ(held.DepositChecks, M("462.5"));
}

TEST(DepositFigures, BoxesShowTotalAndNetDeposit) {
  // Fields are in the order currency, coin, checks, less cash. The total is 500+2.50+462.50 =
  // 965.00, and the net deposit subtracts the less cash to give 865.00.
  DepositAmounts held{M("500"), M("2.50"), M("462.50"), M("100")};
  EXPECT_EQ(DepositBoxTexts(held),
            (DepositBoxes{"$500.00", "$2.50", "$462.50", "$965.00", "$100.00", "$865.00"}));
  // Zero prints with no leading digit, as $.00, in every box.
  EXPECT_EQ(DepositBoxTexts(DepositAmounts{}),
            (DepositBoxes{"$.00", "$.00", "$.00", "$.00", "$.00", "$.00"}));
  // 10+0.5-20 gives a negative net deposit of 9.50, shown with the minus sign before the dollar
  // sign.
  DepositAmounts more_kept_back{M("10"), M("0.5"), Money(), M("20")};
  EXPECT_EQ(DepositBoxTexts(more_kept_back).net_deposit, "-$9.50");
  EXPECT_EQ(DepositBoxTexts(DepositAmounts{M("1234.5"), Money(), Money(), Money()}).currency,
            "$1234.50");
}

TEST(CheckRows, AmountRowsAndTheirSum) {
  struct Case {
    const char* typed;
    const char* row;
  };
  // Numeric text is normalised to two decimals after spaces, a dollar sign and thousands commas
  // are dropped. Anything that does not parse as a whole number, such as 12abc or 1.2.3, is kept
  // exactly as typed.
  const Case cases[] = {{"450", "450.00"},     {"12.5", "12.50"}, {" 7 ", "7.00"},
                        {"$1,200", "1200.00"}, {"-3", "-3.00"},   {"abc", "abc"},
                        {"12abc", "12abc"},    {"", ""},          {".5", "0.50"},
                        {"1.2.3", "1.2.3"}};
  for (const Case& c : cases) EXPECT_EQ(TodaysCheckRow(c.typed), c.row) << c.typed;

  EXPECT_EQ(SumOfRows({"450.00", "12.50"}), M("462.5"));
  // Plain formatting drops trailing zeros, so 462.50 prints as 462.5.
  EXPECT_EQ(FormatPlainNumber(SumOfRows({"450.00", "12.50"})), "462.5");
  // Each row counts its leading number: abc and the empty row add nothing, and 12abc adds 12, so
  // the sum is 12 + 1.50 = 13.5.
  EXPECT_EQ(SumOfRows({"abc", "12abc", "", "1.50"}), M("13.5"));
  // Arguments are date, payer, amount as typed and check number; the amount is not reformatted.
  EXPECT_EQ(AllChecksRow("03/07/01", "J. Doe", "450", "1042"),
            "03/07/01 - J. Doe - $450 - Check No.1042");
}

TEST(CheckRows, CashFieldOnTheListing) {
  // An empty field stays empty rather than becoming $0.00, and text that is not a number is passed
  // through unchanged.
  EXPECT_EQ(CashFieldListingText(""), "");
  EXPECT_EQ(CashFieldListingText("500"), "$500.00");
  EXPECT_EQ(CashFieldListingText("60.5"), "$60.50");
  EXPECT_EQ(CashFieldListingText("2.5"), "$2.50");
  EXPECT_EQ(CashFieldListingText("lots"), "lots");
}

}  // namespace
}  // namespace tenvora
