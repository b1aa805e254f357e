/*
 * Checks ComputeTodayFigures against a small data directory written in SetUp: eight units, seven
 * tenant records, a register and a checks file, with today fixed at 15 September 2026. Each test
 * reads one section of the figures (this month's rent, leases near their end, vacant units, checks
 * waiting for deposit, the year's monthly sums) and compares it with numbers worked by hand or
 * with what GatherLedgers and BuildTransactionListing give for the same data. Tests that need
 * other tenants rewrite RentInfo.Dat after SetUp and before computing. The last test swaps files
 * for directories so a read fails, and checks that only the sections built from that file carry
 * the message.
 */
#include "reports/today_figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/format.h"
#include "data/record_file.h"
#include "reports/balance.h"
#include "reports/report_data.h"
#include "reports/unit_rpt.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using testing::Txn;

// Tuesday 15 September 2026: September has 30 days.
constexpr Date kToday{2026, 9, 15};

// Fills only the fields the figures read; every other field keeps its default.
TenantRecord Tenant(std::string unit, std::string name, std::string rent, std::string due_day,
                    std::string lease_end) {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit);
  tenant.RenterName = std::move(name);
  tenant.RentAmount = std::move(rent);
  tenant.RentDueDay = std::move(due_day);
  tenant.LeaseEnd = std::move(lease_end);
  return tenant;
}

class TodayFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unit 109 gets no tenant record, 110 a record named kVacant, and 111 a record with a blank
    // name, so the vacant section meets all three kinds.
    testing::WriteUnits(tmp_, {"101", "102", "103", "104", "105", "109", "110", "111"});
    // Lease ends are worked from 15 September: 09/25 is 10 days on, 11/15 is 30 + 31 = 61 days on,
    // and 08/20 was 11 + 15 = 26 days ago.
    tenants_ = {
        Tenant("101", "Ann Paid", "500", "1", "09/15/2026"),      // lease ends today
        Tenant("102", "Bob Part", "600", "5", "09/25/2026"),      // in 10 days
        Tenant("103", "Cat Early", "700", "20", "11/15/2026"),    // in 61 days
        Tenant("104", "Dan Late", "800.50", "10", "08/20/2026"),  // ended last month
        Tenant("105", "Eve End", "900", "31", ""),                // due day past the month's end
        Tenant("110", std::string(kVacant), "750", "", ""),
        Tenant("111", "", "", "", ""),
    };
    std::string bytes;
    // tenants_ is kept as well as written, because one test passes it to GatherLedgers and pairs
    // ledgers[i] with tenants_[i].
    for (const TenantRecord& t : tenants_) bytes += EncodeRecord(t.ToRecord());
    tmp_.Write("RentInfo.Dat", bytes);
    // September income is 30000 + 20000 (Ann) + 20000 (Bob, given as 9/4/26) + 60000 (the unit 999
    // row) = 130000. The 999 row counts for the year but not for Bob's rent. The deposit, the
    // October row and the row that is not a date count for neither.
    testing::WriteRegister(
        tmp_, {
                  {"Ann Paid", "I", "09/02/2026", 30000, "Rent", "Rents Received", "101"},
                  {"Ann Paid", "I", "09/03/2026", 20000, "Rent", "Rents Received", "101"},
                  {"Ann Paid", "I", "08/28/2026", 50000, "Rent", "Rents Received", "101"},
                  {"Bob Part", "I", "9/4/26", 20000, "Rent", "Rents Received", "102"},
                  {"Bob Part", "I", "09/04/2026", 60000, "Other unit", "Rents Received", "999"},
                  {"Bob Part", "D", "09/04/2026", 60000, "Deposit", "Deposit", "102"},
                  {"Bob Part", "E", "09/05/2026", 1000, "Refund", "Repairs", "102"},
                  {"Bob Part", "I", "10/01/2026", 60000, "Next month", "Rents Received", "102"},
                  {"Dan Late", "I", "09/01/2025", 80050, "A year ago", "Rents Received", "104"},
                  {"Dan Late", "I", "10/01/2025", 80050, "Oldest month", "Rents Received", "104"},
                  {"Hardware", "E", "02/10/2026", 12345, "Paint", "Repairs", ""},
                  {"Hardware", "E", "09/10/2026", 5000, "Nails", "Repairs", "103"},
                  {"Nobody", "I", "not a date", 99900, "", "", "101"},
              });
    // The two amounts, $450 and $1,200.50, make 165050 cents; the second also shows that a
    // thousands comma is read.
    tmp_.Write("Checks.dat",
               "09/10/26 - Ann Paid - $450 - Check No.1042\r\n"
               "09/11/26 - Smith, J - $1,200.50 - Check No.7\r\n");
  }

  // tmp_ must be declared before dir_, since dir_ is built from tmp_'s path and members are built
  // in declaration order.
  TempDataDir tmp_;
  DataDir dir_{tmp_.Path()};
  std::vector<TenantRecord> tenants_;
};

struct RentExpect {
  const char* tenant;
  int64_t rent_cents;
  int due_day;
  int64_t received_cents;
  int64_t still_due_cents;
  RentStanding standing;
};

// Totals from the rows: due 60000 + 80050 + 70000 + 90000 + 50000 = 350050, received 20000 + 50000
// = 70000, and outstanding is the difference, 280050. Units 110 and 111, with no named tenant,
// give no row.
TEST_F(TodayFiguresTest, RentThisMonthLateFirstThenNotYetDueThenPaid) {
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  ASSERT_EQ(f.rent.error, "");
  const std::vector<RentExpect> expected = {
      {"Bob Part", 60000, 5, 20000, 40000, RentStanding::kLate},  // part-paid, past due day
      {"Dan Late", 80050, 10, 0, 80050, RentStanding::kLate},     // unpaid, past due day
      {"Cat Early", 70000, 20, 0, 70000, RentStanding::kNotYetDue},
      {"Eve End", 90000, 30, 0, 90000, RentStanding::kNotYetDue},  // 31 capped at the 30th
      {"Ann Paid", 50000, 1, 50000, 0, RentStanding::kPaid},
  };
  ASSERT_EQ(f.rent.rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TodayRentRow& row = f.rent.rows[i];
    SCOPED_TRACE(expected[i].tenant);
    EXPECT_EQ(row.tenant, expected[i].tenant);
    EXPECT_EQ(row.rent, Money::FromCents(expected[i].rent_cents));
    EXPECT_EQ(row.due_day, expected[i].due_day);
    EXPECT_EQ(row.received, Money::FromCents(expected[i].received_cents));
    EXPECT_EQ(row.still_due, Money::FromCents(expected[i].still_due_cents));
    EXPECT_EQ(row.standing, expected[i].standing);
  }
  EXPECT_EQ(f.rent.total_due, Money::FromCents(350050));
  EXPECT_EQ(f.rent.total_received, Money::FromCents(70000));
  EXPECT_EQ(f.rent.total_outstanding, Money::FromCents(280050));
}

// Today is the 15th. A due day of 15 is therefore not yet due, while "0" and "" fall back to the
// 1st. Bob, with 20000 received against 60000, is then late, and Ann's 50000 pays her 500 in full.
TEST_F(TodayFiguresTest, DueDayNoneOrZeroIsTheFirstAndTheDueDayItselfIsNotLate) {
  tenants_ = {Tenant("101", "Ann Paid", "500", "0", ""), Tenant("102", "Bob Part", "600", "", ""),
              Tenant("103", "Cat Early", "700", "15th", "")};
  std::string bytes;
  for (const TenantRecord& t : tenants_) bytes += EncodeRecord(t.ToRecord());
  tmp_.Write("RentInfo.Dat", bytes);
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  ASSERT_EQ(f.rent.rows.size(), 3u);
  EXPECT_EQ(f.rent.rows[0].tenant, "Bob Part");
  EXPECT_EQ(f.rent.rows[0].due_day, 1);
  EXPECT_EQ(f.rent.rows[0].standing, RentStanding::kLate);
  EXPECT_EQ(f.rent.rows[1].tenant, "Cat Early");
  EXPECT_EQ(f.rent.rows[1].due_day, 15);
  EXPECT_EQ(f.rent.rows[1].standing, RentStanding::kNotYetDue);
  EXPECT_EQ(f.rent.rows[2].tenant, "Ann Paid");
  EXPECT_EQ(f.rent.rows[2].due_day, 1);
}

// Finds the row's ledger by tenant name and sums its 'I' entries dated in September 2026. The
// received figure must equal that sum, so both reports read the same dates and units alike.
TEST_F(TodayFiguresTest, ReceivedEqualsTheBalanceReportsPaymentsOfTheMonth) {
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  const std::vector<std::vector<LedgerEntry>> ledgers = GatherLedgers(dir_, tenants_);
  for (const TodayRentRow& row : f.rent.rows) {
    Money paid;
    for (std::size_t i = 0; i < tenants_.size(); ++i) {
      if (tenants_[i].RenterName != row.tenant) continue;
      for (const LedgerEntry& entry : ledgers[i]) {
        const std::optional<Date> date = ParseDateText(entry.date);
        if (entry.type == 'I' && date && date->year == kToday.year && date->month == kToday.month) {
          paid += entry.amount;
        }
      }
    }
    EXPECT_EQ(row.received, paid) << row.tenant;
  }
}

// The horizon is inclusive: Cat's lease, 61 days away, is listed at 61 but not at 60. Leases
// already ended, and today's, are listed whatever the horizon, even at 0.
TEST_F(TodayFiguresTest, LeasesEndingWithinTheHorizonAndThoseEndedSoonestFirst) {
  struct Case {
    int days;
    std::vector<std::string> tenants;
    std::vector<int64_t> days_left;
  };
  const std::vector<Case> cases = {
      {60, {"Dan Late", "Ann Paid", "Bob Part"}, {-26, 0, 10}},
      {61, {"Dan Late", "Ann Paid", "Bob Part", "Cat Early"}, {-26, 0, 10, 61}},
      {0, {"Dan Late", "Ann Paid"}, {-26, 0}},
  };
  for (const Case& c : cases) {
    const TodayFigures f = ComputeTodayFigures(dir_, kToday, c.days);
    std::vector<std::string> tenants;
    std::vector<int64_t> days_left;
    for (const TodayLeaseRow& row : f.leases.rows) {
      tenants.push_back(row.tenant);
      days_left.push_back(row.days_left);
    }
    EXPECT_EQ(tenants, c.tenants) << c.days;
    EXPECT_EQ(days_left, c.days_left) << c.days;
  }
}

// Occupancy is five named tenants over eight units, 62.5%, held in a Money as 6250 cents.
TEST_F(TodayFiguresTest, VacantUnitsSayWhichKindAndTheVacantRecordsRent) {
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  ASSERT_EQ(f.vacant.error, "");
  ASSERT_EQ(f.vacant.rows.size(), 3u);
  EXPECT_EQ(f.vacant.rows[0].unit, "109");
  EXPECT_FALSE(f.vacant.rows[0].has_record);
  EXPECT_FALSE(f.vacant.rows[0].has_rent);
  EXPECT_EQ(f.vacant.rows[1].unit, "110");
  EXPECT_TRUE(f.vacant.rows[1].has_record);
  EXPECT_TRUE(f.vacant.rows[1].has_rent);
  EXPECT_EQ(f.vacant.rows[1].rent, Money::FromCents(75000));
  EXPECT_EQ(f.vacant.rows[2].unit, "111");
  EXPECT_TRUE(f.vacant.rows[2].has_record);
  EXPECT_FALSE(f.vacant.rows[2].has_rent);
  // Five named tenants in eight units.
  EXPECT_EQ(f.occupancy_rate, Money::FromCents(6250));
}

TEST_F(TodayFiguresTest, ChecksForTheNextDeposit) {
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  EXPECT_EQ(f.checks.error, "");
  EXPECT_EQ(f.checks.count, 2);
  EXPECT_EQ(f.checks.total, Money::FromCents(165050));

  // A missing checks file counts as no checks, not as an error.
  std::filesystem::remove(tmp_ / "Checks.dat");
  const TodayFigures none = ComputeTodayFigures(dir_, kToday);
  EXPECT_EQ(none.checks.error, "");
  EXPECT_EQ(none.checks.count, 0);
}

// In the second line the figure just before "Check No." is the one taken, not the earlier "$B";
// text that does not read as an amount, or a line without the parts, gives zero.
TEST(CheckLineAmountTest, TheAmountBetweenPayerAndCheckNumber) {
  EXPECT_EQ(CheckLineAmount("03/07/01 - J. Doe - $450 - Check No.1042"), Money::FromCents(45000));
  EXPECT_EQ(CheckLineAmount("03/07/01 - A - $B - $12.5 - Check No.9"), Money::FromCents(1250));
  EXPECT_EQ(CheckLineAmount("03/07/01 - J. Doe - $abc - Check No.1"), Money());
  EXPECT_EQ(CheckLineAmount("just a line"), Money());
}

TEST_F(TodayFiguresTest, TheYearsMonthlySumsEqualTheTransactionReportsTotals) {
  const TodayFigures f = ComputeTodayFigures(dir_, kToday);
  ASSERT_EQ(f.year.error, "");
  // The twelve months run from October 2025 to September 2026. So Dan's September 2025 payment
  // falls outside the year and his October 2025 one is the first month's income.
  ASSERT_EQ(f.year.months.size(), 12u);
  EXPECT_EQ(f.year.months.front().year, 2025);
  EXPECT_EQ(f.year.months.front().month, 10);
  EXPECT_EQ(f.year.months.back().month, 9);
  Money income;
  Money expenses;
  for (const TodayMonth& m : f.year.months) {
    const Date from{m.year, m.month, 1};
    const Date to{m.year, m.month, DaysInMonth(m.year, m.month)};
    // Each month is listed over its own days, from the 1st to DaysInMonth.
    const TransactionListing listing = BuildTransactionListing(dir_, std::nullopt, {from, to});
    // Only income and expenses change the listing's balance: income less expenses.
    EXPECT_EQ(m.Net(), listing.balance) << m.year << "-" << m.month;
    income += m.income;
    expenses += m.expenses;
  }
  EXPECT_EQ(f.year.months[0].income, Money::FromCents(80050));    // October 2025
  EXPECT_EQ(f.year.months[4].expenses, Money::FromCents(12345));  // February
  EXPECT_EQ(f.year.months[10].income, Money::FromCents(50000));   // August
  EXPECT_EQ(f.year.months[11].income, Money::FromCents(130000));  // September
  // September's expenses are Bob's 1000 refund plus the 5000 for nails.
  EXPECT_EQ(f.year.months[11].expenses, Money::FromCents(6000));
  EXPECT_EQ(f.year.income, income);
  EXPECT_EQ(f.year.expenses, expenses);
  EXPECT_EQ(f.year.Net(), Money::FromCents(80050 - 12345 + 50000 + 130000 - 6000));
}

TEST_F(TodayFiguresTest, AFileThatCannotBeReadLeavesOnlyItsSectionsWithAMessage) {
  {
    // A directory named like the register makes opening it as a file fail.
    std::filesystem::remove(tmp_ / "Rent.Dat");
    std::filesystem::create_directory(tmp_ / "Rent.Dat");
    const TodayFigures f = ComputeTodayFigures(dir_, kToday);
    EXPECT_EQ(f.rent.error.rfind("The register could not be read: ", 0), 0u) << f.rent.error;
    EXPECT_EQ(f.year.error, f.rent.error);
    EXPECT_TRUE(f.year.months.empty());
    // The sections built from the tenants and the checks are still computed as in SetUp.
    EXPECT_EQ(f.leases.rows.size(), 3u);
    EXPECT_EQ(f.vacant.rows.size(), 3u);
    EXPECT_EQ(f.checks.count, 2);
    // The register stays absent for the next block.
    std::filesystem::remove(tmp_ / "Rent.Dat");
  }
  {
    std::filesystem::remove(tmp_ / "RentInfo.Dat");
    std::filesystem::create_directory(tmp_ / "RentInfo.Dat");
    std::filesystem::remove(tmp_ / "Checks.dat");
    std::filesystem::create_directory(tmp_ / "Checks.dat");
    const TodayFigures f = ComputeTodayFigures(dir_, kToday);
    EXPECT_EQ(f.rent.error.rfind("The tenants could not be read: ", 0), 0u) << f.rent.error;
    EXPECT_EQ(f.leases.error, f.rent.error);
    EXPECT_EQ(f.vacant.error, f.rent.error);
    EXPECT_EQ(f.occupancy_error, f.rent.error);
    EXPECT_EQ(f.checks.error.rfind("The checks could not be read: ", 0), 0u) << f.checks.error;
    // The register removed above is missing, not unreadable, and a missing register reads as
    // empty, so the year has no error.
    EXPECT_EQ(f.year.error, "");  // an empty register reads
  }
}

}  // namespace
}  // namespace tenvora
