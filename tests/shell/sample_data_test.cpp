/*
 * Tests MakeSampleFolder, which writes a full demonstration data folder for a given day. The
 * fixture tests build it for kToday in a temporary directory. They read it back through the
 * ordinary data readers and report builders, checking company, owners, units, tenants, register
 * totals, lists, books and history files. The SampleFolder tests cover refusing a non-empty folder
 * or a file, the default folder name, and lease figures that stay the same on other days.
 */
#include "shell/sample_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/category_lists.h"
#include "data/company.h"
#include "data/contact_file.h"
#include "data/data_dir.h"
#include "data/owner_records.h"
#include "data/register.h"
#include "data/summary.h"
#include "data/unit_details.h"
#include "data/unit_history.h"
#include "data/unit_records.h"
#include "data/vehicles.h"
#include "reports/past_due.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lease ends and register dates are checked relative to this day.
constexpr Date kToday{2026, 12, 13};

class SampleDataTest : public ::testing::Test {
 protected:
  // If writing fails, the ASSERT ends SetUp and the test body does not run.
  void SetUp() override { ASSERT_TRUE(MakeSampleFolder(Folder(), kToday)) << "written"; }
  std::filesystem::path Folder() const { return tmp_ / "sample"; }
  DataDir Data() const { return DataDir(Folder()); }

  testing::TempDataDir tmp_;
};

TEST_F(SampleDataTest, UnitsTenantsAndOwnersReadBack) {
  const DataDir dir = Data();
  CompanyInfo company;
  ASSERT_TRUE(LoadCompanyInfo(dir, company));
  EXPECT_EQ(company.CompanyName, "Maple Street Rentals");

  OwnerList owners = ReadOwners(dir);
  ASSERT_EQ(owners.owners.size(), 3u);
  EXPECT_EQ(owners.owners[2].Name, "Cedar Court Partners LLC");
  // ElementsAre requires these units in this exact order.
  EXPECT_THAT(UnitsOfOwner(dir, "Robert Chen"), ElementsAre("B1", "B2", "B3", "ELM-417"));
  EXPECT_EQ(FindUnitOwner(dir, "C2")->MgmtFee, "10%");

  bool readable = false;
  const UnitTable units = ReadUnits(dir, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(units.size(), 12u);
  EXPECT_EQ(units[7].UnitId, "ELM-417");
  EXPECT_EQ(units[7].UnitComments,
            "Single-family house; tenant mows the lawn.\r\nFence repaired two years ago.");

  const TenantTable tenants = ReadTenants(dir, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(tenants.size(), 12u);  // one a unit, in the units' order
  // Tenant i must belong to unit i.
  for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(tenants[i].UnitId, units[i].UnitId);
  EXPECT_EQ(FindTenant(dir, "B3")->RenterName, "Chloé Dubois");
  const TenantRecord vacant = *FindTenant(dir, "C4");
  EXPECT_EQ(vacant.RenterName, "Vacant");
  EXPECT_EQ(vacant.StreetAddress, "800 Cedar Court, #4");
  EXPECT_EQ(vacant.LeaseEnd, "");

  const TenantRecord priya = *FindTenant(dir, "102");
  EXPECT_EQ(priya.LeaseStart, "06/01/2026");
  EXPECT_EQ(priya.LeaseEnd, "05/31/2027");
  EXPECT_EQ(priya.RentAmount, "875");

  const std::vector<TenantRecord> former = ReadFormerTenants(dir, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(former.size(), 2u);
  EXPECT_EQ(former[0].RenterName, "Kevin Walsh");
  EXPECT_EQ(former[0].LeaseEnd, "05/31/2026");
  EXPECT_EQ(former[1].RenterName, "Dolores Fitzgerald");
  EXPECT_EQ(former[1].UnitId, "C4");
  EXPECT_EQ(former[1].LeaseEnd, "10/31/2026");

  // Leases end at various times from the day the sample was made.
  const PropertyFigures figures = ComputePropertyFigures(units, tenants, kToday);
  EXPECT_EQ(figures.units, 12);
  // 11 of 12 units are occupied: 11/12 × 100 = 91.6667 percent, which is 916667 ten-thousandths.
  EXPECT_EQ(figures.occupancy_rate, Money::FromTenThousandths(916667));  // 11 of 12
  EXPECT_EQ(figures.expired, 1);
  EXPECT_EQ(figures.expiring_in_30_days, 1);
  EXPECT_EQ(figures.expiring_in_60_days, 1);
  EXPECT_EQ(figures.expiring_in_90_days, 1);
}

TEST_F(SampleDataTest, AYearOfTheRegisterWithTheFiguresItShouldGive) {
  const DataDir dir = Data();
  // 129 rents, a voided duplicate, 4 laundry incomes, a late fee, 5 deposits, 2 refunds,
  // 14 expenses.
  EXPECT_EQ(ReadTransactionCount(dir), 156);

  const SummaryFigures summary = ReadSummaryFigures(dir);
  EXPECT_EQ(summary.transaction_count, 156);
  // 118,975.00 + 480.00 = 119,455.00, which is 11945500 cents.
  EXPECT_EQ(summary.income, Money::FromCents(11945500));  // rents 118,975 + laundry 480
  EXPECT_EQ(summary.expenses, Money::FromCents(1270432));
  // Balance is income minus expenses: 11945500 − 1270432 = 10675068.
  EXPECT_EQ(summary.balance, Money::FromCents(10675068));
  EXPECT_EQ(summary.deposits_collected, Money::FromCents(285000));  // 4,150 - 1,300
  EXPECT_EQ(summary.last_rent_payment_date, "12/4/2026");

  // Dates in the entry window's own form, a year back; the unit of every entry linked.
  const TransactionRecord first = ReadTransaction(dir, 1);
  EXPECT_EQ(first.TrimmedTransDate(), "12/27/2025");
  EXPECT_EQ(first.TrimmedPayee(), "Samuel Okafor");
  EXPECT_EQ(first.TrimmedCategory(), "Deposit");
  EXPECT_EQ(ReadUnitLink(dir, 1).TrimmedUnitId(), "104");
  int voided = 0;
  ForEachRegisterPiece(dir, true, [&](const RegisterSnapshot& piece, int32_t first_number) {
    for (int32_t i = 1; i <= piece.Count(); ++i) {
      const TransactionRecord record = piece.Transaction(i);
      // first_number + i − 1 turns a position within a piece into the register-wide transaction
      // number.
      SCOPED_TRACE(first_number + i - 1);
      EXPECT_TRUE(ParseDateText(record.TrimmedTransDate()));
      EXPECT_NE(record.TrimmedTransDate().front(), '0');  // m/d/yyyy: no leading zero
      EXPECT_FALSE(piece.UnitLink(i).TrimmedUnitId().empty());
      if (record.TrimmedPayee().starts_with("VOIDED : ")) {
        ++voided;
        EXPECT_EQ(record.TrimmedPayee(), "VOIDED : Grace Thompson");
        EXPECT_EQ(record.TrimmedMemo(), "September Payment - VOIDED : $725.00");
        // The voided entry keeps its payee and memo text but holds a zero amount.
        EXPECT_EQ(record.Amount, Money());
      }
    }
  });
  EXPECT_EQ(voided, 1);

  // The lists the entry window offers grew as it would have grown them.
  HeldLists lists;
  const PayeeListLoad payees = LoadPayeeList(dir, lists);
  EXPECT_THAT(payees.rows, Contains("Sangamon County Treasurer"));
  EXPECT_THAT(payees.rows, Contains("Chloé Dubois"));
  EXPECT_THAT(LoadCategoryList(dir, CategoryType::kIncome, lists).rows, Contains("Laundry Income"));

  // This month's rent is missing from one tenant only (and the vacant unit's record).
  const PastDueReport past_due = BuildPastDueReport(dir, ReadTenants(dir), kToday);
  // Only Linda Kowalski and the vacant unit's record lack this month's rent.
  EXPECT_THAT(past_due.not_paid, ElementsAre("Linda Kowalski", "Vacant"));
  EXPECT_THAT(past_due.paid, HasSubstr("Paid By : Maria Alvarez"));
}

TEST_F(SampleDataTest, LeasesStartWithinTheRegisterAndHouseValuesArePlainNumbers) {
  const DataDir dir = Data();
  // The register's first day: a lease starting long before it would be owed for months the
  // register never records, and its statement would show years of rent behind.
  Date first = kToday;
  // first starts at kToday and drops to the earliest parsed date in the register.
  ForEachRegisterPiece(dir, false, [&](const RegisterSnapshot& piece, int32_t) {
    for (int32_t i = 1; i <= piece.Count(); ++i) {
      first = std::min(first, *ParseDateText(piece.Transaction(i).TrimmedTransDate()));
    }
  });
  for (const TenantRecord& tenant : ReadTenants(dir)) {
    if (tenant.LeaseStart.empty()) continue;  // the vacant unit
    SCOPED_TRACE(tenant.RenterName);
    const std::optional<Date> start = ParseDateText(tenant.LeaseStart);
    ASSERT_TRUE(start);
    // A lease may start at most one month before the register begins. With a first date of
    // 12/27/2025, the earliest start allowed is 11/27/2025.
    EXPECT_LE(AddMonths(first, -1), *start);
    EXPECT_LE(*start, kToday);
  }
  // Typed as the reports read them: no "$" or thousands commas, so depreciation is counted.
  for (const UnitRecord& unit : ReadUnits(dir)) {
    SCOPED_TRACE(unit.UnitId);
    ASSERT_FALSE(unit.HouseValue.empty());
    // find_first_not_of returning npos means the value is digits only.
    EXPECT_EQ(unit.HouseValue.find_first_not_of("0123456789"), std::string::npos)
        << unit.HouseValue;
  }
}

TEST_F(SampleDataTest, EveryBookHoldsAFewEntries) {
  const DataDir dir = Data();
  const ContactList phone_book = ReadContactList(dir, kPhoneBookFile);
  EXPECT_TRUE(phone_book.readable);
  EXPECT_GE(phone_book.contacts.size(), 3u);
  const std::vector<VehicleRecord> vehicles = ReadVehicles(dir);
  EXPECT_GE(vehicles.size(), 3u);
  for (const VehicleRecord& vehicle : vehicles) {
    // Each belongs to a tenant, and the window's lists offer its make again.
    EXPECT_THAT(ReadListLines(dir, kMakeFile), Contains(vehicle.Make));
  }
  EXPECT_GE(ReadUnitDetails(dir).size(), 3u);
  std::vector<std::string> unit_ids;
  for (const UnitRecord& unit : ReadUnits(dir)) unit_ids.push_back(unit.UnitId);
  int logs = 0;
  int work = 0;
  for (const std::string& id : unit_ids) {
    const UnitHistory log = ReadUnitHistory(dir, id, kLogExtension, unit_ids);
    const UnitHistory orders = ReadUnitHistory(dir, id, kWorkExtension, unit_ids);
    // Only units whose history reads back successfully are counted. Each log must contain a dashed
    // separator line.
    if (log.state == HistoryState::kRead) {
      ++logs;
      EXPECT_THAT(log.text, HasSubstr("--------"));
    }
    if (orders.state == HistoryState::kRead) ++work;
  }
  EXPECT_GE(logs, 3);
  EXPECT_GE(work, 3);
  const std::vector<std::string> checks = ReadListLines(dir, "Checks.dat");
  ASSERT_GE(checks.size(), 3u);
  EXPECT_THAT(checks[0], HasSubstr(" - Maria Alvarez - $850 - Check No."));
  // Check lines begin with a two-digit mm/dd/yy date.
  EXPECT_EQ(checks[0].substr(0, 8), "12/01/26");
}

TEST(SampleFolder, NeverTouchesAFolderThatHoldsAnything) {
  testing::TempDataDir tmp;
  tmp.Write("Rent.IDX", "41\r\n");
  // A folder holding any file is refused with an "is not empty" error. The file stays byte for
  // byte, and no other entry appears.
  SaveResult refused = MakeSampleFolder(tmp.Path(), kToday);
  EXPECT_FALSE(refused);
  EXPECT_THAT(refused.error, HasSubstr("is not empty"));
  EXPECT_EQ(tmp.Read("Rent.IDX"), "41\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                          std::filesystem::directory_iterator()),
            1);

  // A path that names a file is refused, and the file is left unchanged.
  EXPECT_FALSE(MakeSampleFolder(tmp / "Rent.IDX", kToday));  // a file
  EXPECT_EQ(tmp.Read("Rent.IDX"), "41\r\n");

  std::filesystem::create_directory(tmp / "empty");
  EXPECT_TRUE(MakeSampleFolder(tmp / "empty", kToday));
  // Missing parent folders are created, and the full 156-transaction register is written.
  EXPECT_TRUE(MakeSampleFolder(tmp / "new" / "deeper", kToday));
  EXPECT_EQ(ReadTransactionCount(DataDir(tmp / "new" / "deeper")), 156);
}

TEST(SampleFolder, TheDefaultPlaceIsTheFirstNameNotInUse) {
  testing::TempDataDir tmp;
  EXPECT_EQ(NewSampleFolderPath(tmp.Path()), tmp / "Tenvora Sample");
  std::filesystem::create_directory(tmp / "Tenvora Sample");
  tmp.Write("Tenvora Sample 2", "");
  // "Tenvora Sample" is a folder and "Tenvora Sample 2" is a file, so the next free name, "Tenvora
  // Sample 3", is chosen.
  EXPECT_EQ(NewSampleFolderPath(tmp.Path()), tmp / "Tenvora Sample 3");
}

TEST(SampleFolder, LeasesStayCurrentWhateverDayItIsMade) {
  // The days include a 31st, a leap day and a first of the month, to test month arithmetic at its
  // edges.
  for (Date today : {Date{2025, 1, 31}, Date{2028, 2, 29}, Date{2030, 7, 1}}) {
    SCOPED_TRACE(today.year);
    testing::TempDataDir tmp;
    ASSERT_TRUE(MakeSampleFolder(tmp.Path(), today));
    const DataDir dir(tmp.Path());
    const PropertyFigures figures = ComputePropertyFigures(ReadUnits(dir), ReadTenants(dir), today);
    EXPECT_EQ(figures.expired, 1);
    EXPECT_EQ(figures.expiring_in_30_days, 1);
    EXPECT_EQ(figures.expiring_in_60_days, 1);
    EXPECT_EQ(figures.expiring_in_90_days, 1);
    // Nothing dated after the day it was made.
    ForEachRegisterPiece(dir, false, [&](const RegisterSnapshot& piece, int32_t) {
      for (int32_t i = 1; i <= piece.Count(); ++i) {
        EXPECT_LE(*ParseDateText(piece.Transaction(i).TrimmedTransDate()), today);
      }
    });
    // The register still holds a year's worth of entries, over 120, whatever the day.
    EXPECT_GT(ReadTransactionCount(dir), 120);
  }
}

}  // namespace
}  // namespace tenvora
