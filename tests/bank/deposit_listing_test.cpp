/*
 * Checks the text lines of the printed deposit slip and the history slip. It also checks how a
 * saved deposit is found among history records and how a listing is handed to a printer. The
 * listing functions return plain lines, so most tests compare them whole. The last test uses a
 * capturing printer to inspect page layout.
 */
#include "bank/deposit_listing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/number_text.h"
#include "surface/capturing_printer.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Turns decimal text into Money for the held amounts and expected sums.
Money M(std::string_view text) { return LeadingMoney(text); }

TEST(DepositListing, ChecksEveryDenominationAndTotals) {
  // Bill fields are listed as typed amounts: 60.5 under 10's shows as $60.50, an empty field
  // leaves nothing after the dash, and abc is shown unchanged.
  const CashFields cash{{"500", "100", "50", "20", "60.5", "", "abc"}, "2.5", "100"};
  const DepositAmounts held{M("500"), M("2.50"), M("462.50"), M("100")};
  // CASH is currency plus coin from the held amounts (500 + 2.50), not a sum of the fields listed
  // above it. DEPOSIT is 462.50 checks plus 502.50 cash, less 100, giving 865.00.
  EXPECT_THAT(DepositListing("03/07/01", {"450.00", "12.50"}, cash, held),
              ElementsAreArray(std::vector<std::string>{
                  "Date : 03/07/01",
                  "",
                  "450.00",
                  "12.50",
                  "------------------",
                  "462.50",
                  "",
                  "",
                  "    500's - $500.00",
                  "    100's - $100.00",
                  "     50's - $50.00",
                  "     20's - $20.00",
                  "     10's - $60.50",
                  "      5's - ",
                  "      1's - abc",
                  "   Change - $2.50",
                  "",
                  "     CASH - $502.50",
                  "",
                  "   CHECKS - $462.50",
                  "-------------------",
                  "Less Cash - $100.00",
                  "-------------------",
                  "  DEPOSIT - $865.00",
              }));
}

TEST(DepositListing, NothingEnteredPrintsZeros) {
  // With no checks, the checks total line prints .00 with no leading digit, while the closing
  // totals use $0.00.
  const std::vector<std::string> lines = DepositListing("03/07/01", {}, CashFields{}, {});
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              ElementsAre("Date : 03/07/01", "", "------------------", ".00", ""));
  EXPECT_THAT(std::vector<std::string>(lines.end() - 7, lines.end()),
              ElementsAre("     CASH - $0.00", "", "   CHECKS - $0.00", "-------------------",
                          "Less Cash - $0.00", "-------------------", "  DEPOSIT - $0.00"));
  // Index 6 is the first denomination line, blank after the dash because the field is empty.
  EXPECT_EQ(lines[6], "    500's - ");
}

// Deposit.Lst and Checks.Lst as the history reads them.
const std::vector<Record> kDeposits = {
    {"03/07/01", "500", "", "", "", "", "", "", "2.5", "100"},
    {"03/08/01", "", "100", "", "", "", "", "", "", ""},
    {"03/07/01", "1000", "", "50", "", "", "", "3", "0.75", "20"},
};
// Checks are matched to a deposit by date alone, so both saves dated 03/07/01 contribute their
// checks.
const std::vector<Record> kChecks = {
    {"03/07/01", "450.00"}, {"03/07/01", "12.50"}, {"03/08/01", "99.00"}, {"03/07/01", "450.00"}};

TEST(DepositHistory, ADateSavedTwiceShowsTheLaterCashAndEveryCheck) {
  // When a date appears twice, the later deposit record supplies the cash: currency 1000+50+3 =
  // 1053, coin 0.75, less cash 20. The checks are every 03/07/01 check in file order:
  // 450+12.50+450 = 912.5.
  const HistoryDeposit deposit = FindHistoryDeposit(kDeposits, kChecks, "03/07/01");
  EXPECT_TRUE(deposit.found);
  EXPECT_EQ(deposit.cash, (std::array<std::string, 8>{"1000", "", "50", "", "", "", "3", "0.75"}));
  EXPECT_EQ(deposit.currency, M("1053"));
  EXPECT_EQ(deposit.coin, M("0.75"));
  EXPECT_EQ(deposit.less_cash, M("20"));
  EXPECT_THAT(deposit.checks, ElementsAre("450.00", "12.50", "450.00"));
  EXPECT_EQ(deposit.checks_sum, M("912.5"));
  // Total is 1053+0.75+912.50 = 1966.25, and the net after the 20 less cash is 1946.25.
  EXPECT_EQ(HistoryBoxTexts(deposit),
            (DepositBoxes{"$1053.00", "$0.75", "$912.50", "$1966.25", "$20.00", "$1946.25"}));

  // Dates compare as text, exactly.
  EXPECT_FALSE(FindHistoryDeposit(kDeposits, kChecks, "3/7/01").found);
  // A record cut short reads with its missing fields empty.
  const HistoryDeposit short_one = FindHistoryDeposit({{"03/09/01", "20"}}, {}, "03/09/01");
  EXPECT_EQ(short_one.currency, M("20"));
  EXPECT_EQ(short_one.less_cash, Money());
}

TEST(DepositHistory, LessCashAndTotalGiveTheNetDeposit) {
  const HistoryDeposit deposit =
      FindHistoryDeposit({{"03/07/01", "500", "", "", "", "", "", "", "2.5", "100"}},
                         {{"03/07/01", "450.00"}, {"03/07/01", "12.50"}}, "03/07/01");
  const DepositBoxes boxes = HistoryBoxTexts(deposit);
  EXPECT_EQ(boxes.total, "$965.00");
  EXPECT_EQ(boxes.less_cash, "$100.00");
  EXPECT_EQ(boxes.net_deposit, "$865.00");
}

TEST(DepositHistory, ListingOfAChosenDeposit) {
  const DepositBoxes boxes{"$500.00", "$2.50", "$462.50", "$965.00", "$100.00", "$865.00"};
  // The arguments are date, check rows, eight cash fields (seven bills, then change) and
  // precomputed boxes. Empty bill fields print $0.00 on this slip, and the net deposit lines take
  // the box texts as given.
  EXPECT_THAT(HistoryListing("03/07/01", {"450.00", "12.50"},
                             {"500", "", "", "", "", "", "", "2.5"}, boxes),
              ElementsAreArray(std::vector<std::string>{
                  "Date : 03/07/01",
                  "",
                  "CHECKS",
                  "450.00",
                  "12.50",
                  "------------------",
                  "462.50",
                  "",
                  "CURRENCY & COIN",
                  "    500's - $500.00",
                  "    100's - $0.00",
                  "     50's - $0.00",
                  "     20's - $0.00",
                  "     10's - $0.00",
                  "      5's - $0.00",
                  "      1's - $0.00",
                  "   Change - $2.50",
                  "_________________________",
                  "",
                  "*******NET DEPOSIT*******",
                  "",
                  " CURRENCY + $500.00",
                  "",
                  "     COIN + $2.50",
                  "",
                  "   CHECKS + $462.50",
                  "",
                  "LESS CASH - $100.00",
                  "-------------------",
                  "  DEPOSIT = $865.00",
              }));
}

TEST(DepositHistory, ListingBeforeADateIsChosen) {
  // With no date chosen, the bill lines still print $0.00, but the net deposit lines show the
  // empty box texts.
  const std::vector<std::string> lines = HistoryListing("", {}, {}, DepositBoxes{});
  EXPECT_EQ(lines.front(), "Date : ");
  EXPECT_EQ(lines[4], ".00");
  EXPECT_EQ(lines[7], "    500's - $0.00");
  EXPECT_THAT(std::vector<std::string>(lines.end() - 9, lines.end()),
              ElementsAre(" CURRENCY + ", "", "     COIN + ", "", "   CHECKS + ", "",
                          "LESS CASH - ", "-------------------", "  DEPOSIT = "));
}

TEST(DepositListing, PrintsOneJobOfLinesAtTheLeftMargin) {
  // The capturing printer records each print job as a document instead of printing it.
  CapturingPrinter printer;
  PrintListing(printer, "Deposit", {"Date : 03/07/01", "", "  DEPOSIT - $865.00"});
  ASSERT_EQ(printer.Printed().size(), 1u);
  const Document& doc = printer.Last();
  EXPECT_EQ(doc.title, "Deposit");
  ASSERT_EQ(doc.pages.size(), 1u);
  // Only the two non-blank lines become text runs. Both share one x position and run down the
  // page.
  ASSERT_EQ(doc.pages[0].texts.size(), 2u);
  EXPECT_EQ(doc.pages[0].texts[0].text, "Date : 03/07/01");
  EXPECT_EQ(doc.pages[0].texts[1].text, "  DEPOSIT - $865.00");
  EXPECT_EQ(doc.pages[0].texts[0].x, doc.pages[0].texts[1].x);
  EXPECT_GT(doc.pages[0].texts[1].y, doc.pages[0].texts[0].y);
}

}  // namespace
}  // namespace tenvora
