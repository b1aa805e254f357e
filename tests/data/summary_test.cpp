#include "data/summary.h"

#include <gtest/gtest.h>

#include "data/register.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

TransactionRecord Entry(std::string type, double dollars, std::string category,
                        std::string date = "03/01/2001") {
  TransactionRecord record;
  record.Payee = "Someone";
  record.TypeCode = std::move(type);
  record.TransDate = std::move(date);
  record.Amount = Money::FromDouble(dollars);
  record.Category = std::move(category);
  return record;
}

RegisterSnapshot Snapshot(const std::vector<TransactionRecord>& records, int32_t count) {
  std::string rent;
  for (const TransactionRecord& record : records) rent += EncodeTransactionRecord(record);
  return RegisterSnapshot(count, rent, "");
}

TEST(SummaryFiguresTest, EmptyRegister) {
  SummaryFigures figures = ComputeSummaryFigures(RegisterSnapshot());
  EXPECT_TRUE(figures.register_empty);
  EXPECT_EQ(figures.last_rent_payment_date, "None On Record");
  EXPECT_EQ(figures.balance, Money());
  // Records past the count are not the register.
  figures = ComputeSummaryFigures(Snapshot({Entry("I", 5, "Rents Received")}, 0));
  EXPECT_EQ(figures.income, Money());
  EXPECT_EQ(figures.last_rent_payment_date, "None On Record");
}

TEST(SummaryFiguresTest, TotalsOverTheWholeRegister) {
  std::vector<TransactionRecord> records = {
      Entry("I", 600, "Rents Received", " 04/01/2001"),
      Entry("E", 125.5, "Repairs"),
      Entry("D", 500, "Deposit"),
      Entry("D", -150, "Deposit Refund"),
      Entry("I", 450, "Late Rents Received", "02/01/2001"),  // contained, earlier date: still last
      Entry("C", 20, "Credit"),
      Entry("F", 15, "Fee"),
      Entry("i", 1000, "rents received"),             // case counts: neither income nor rent
      Entry("IE", 10, "Odd"),                         // contains both letters: counts in both
      Entry("I", 0, "Rents Received", "05/01/2001"),  // past the count
  };
  SummaryFigures figures = ComputeSummaryFigures(Snapshot(records, 9));
  EXPECT_FALSE(figures.register_empty);
  EXPECT_EQ(figures.income, Money::FromDouble(1060));
  EXPECT_EQ(figures.expenses, Money::FromDouble(135.5));
  EXPECT_EQ(figures.balance, Money::FromDouble(924.5));
  EXPECT_EQ(figures.deposits_collected, Money::FromDouble(350));
  EXPECT_EQ(figures.last_rent_payment_date, "02/01/2001");
}

TEST(SummaryFiguresTest, RentPaymentIsFoundAnywhereInTheCategory) {
  // Every start position the 35-byte field allows, behind runs of other 'R's.
  for (std::size_t at = 0; at + 14 <= 35; ++at) {
    for (char filler : {'R', ' ', 'x'}) {
      std::string category = std::string(at, filler) + "Rents Received";
      SummaryFigures figures = ComputeSummaryFigures(
          Snapshot({Entry("I", 1, category, "01/02/2001"), Entry("E", 1, "Repairs")}, 2));
      EXPECT_EQ(figures.last_rent_payment_date, "01/02/2001") << '"' << category << '"';
    }
  }
  for (const char* miss :
       {"Rents Receive", "Rents  Received", "rents Received", "RentsReceived",
        "Rents Receivedx is fine but cut", "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR"}) {
    std::string category = miss;
    bool found = category.find("Rents Received") != std::string::npos;
    SummaryFigures figures =
        ComputeSummaryFigures(Snapshot({Entry("I", 1, category, "01/02/2001")}, 1));
    EXPECT_EQ(figures.last_rent_payment_date, found ? "01/02/2001" : "") << miss;
  }
}

TEST(SummaryFiguresTest, NoRentPaymentLeavesTheDateEmptyAndVoidsAddNothing) {
  TransactionRecord voided = VoidedRecord(Entry("E", 80, "Repairs"));
  SummaryFigures figures = ComputeSummaryFigures(
      Snapshot({Entry("E", 200, "Repairs"), voided}, 5));  // count past the stored records
  EXPECT_EQ(figures.last_rent_payment_date, "");
  EXPECT_EQ(figures.expenses, Money::FromDouble(200));
  EXPECT_EQ(figures.balance, Money::FromDouble(-200));
}

TEST(SummaryFiguresTest, ReadFromTheDataFolder) {
  testing::TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("Rent.IDX", "0\r\n");
  ASSERT_TRUE(StoreTransaction(dir, 1, Entry("I", 600, "Rents Received", "03/05/2001"), "A1"));
  ASSERT_TRUE(StoreTransaction(dir, 2, Entry("E", 100, "Repairs"), "A1"));
  SummaryFigures figures = ComputeSummaryFigures(ReadRegister(dir));
  EXPECT_EQ(figures.balance, Money::FromDouble(500));
  EXPECT_EQ(figures.last_rent_payment_date, "03/05/2001");
}

// The streaming read must give what the in-memory pass gives: across its read pieces (the last
// rent payment in an early piece, later pieces without one), with a count past the data, a
// file cut inside a record, and no register at all.
TEST(SummaryFiguresTest, ReadingInPiecesMatchesTheWholeRegister) {
  testing::TempDataDir tmp;
  DataDir dir(tmp.Path());
  std::string rent;
  for (int n = 1; n <= 5000; ++n) {
    bool rent_payment = n == 1500;
    rent += EncodeTransactionRecord(Entry(n % 3 == 0   ? "E"
                                          : n % 7 == 0 ? "D"
                                                       : "I",
                                          n % 97, rent_payment ? "Rents Received" : "Repairs",
                                          rent_payment ? "06/30/2002" : "01/01/2001"));
  }
  for (int32_t count : {5000, 5003, 2048, 1}) {
    tmp.Write("Rent.Dat", rent + "partial");
    tmp.Write("Rent.IDX", std::to_string(count) + "\r\n");
    SummaryFigures read = ReadSummaryFigures(dir);
    EXPECT_EQ(read, ComputeSummaryFigures(ReadRegister(dir))) << count;
    EXPECT_EQ(read.transaction_count, std::min(count, 5000));  // never past the records
    EXPECT_EQ(read.last_rent_payment_date, count >= 1500 ? "06/30/2002" : "") << count;
  }
  tmp.Write("Rent.Dat", "");
  tmp.Write("Rent.IDX", "0\r\n");
  EXPECT_EQ(ReadSummaryFigures(dir).last_rent_payment_date, "None On Record");
  std::filesystem::remove(tmp / "Rent.Dat");
  tmp.Write("Rent.IDX", "3\r\n");
  EXPECT_EQ(ReadSummaryFigures(dir), ComputeSummaryFigures(ReadRegister(dir)));
}

TEST(PropertyFiguresTest, CountsAndLeaseWindows) {
  const Date today{2001, 3, 1};
  auto tenant = [](std::string name, std::string street, std::string lease_end) {
    TenantRecord t;
    t.RenterName = std::move(name);
    t.StreetAddress = std::move(street);
    t.LeaseEnd = std::move(lease_end);
    return t;
  };
  auto in_days = [&](int days) {
    Date d = AddDays(today, days);
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
  };
  std::vector<TenantRecord> tenants = {
      tenant("Ann", "1 Main", in_days(10)),    tenant("Bob", "2 Main", in_days(45)),
      tenant("Cy", "3 Main", in_days(75)),     tenant("Di", "4 Main", in_days(-1)),
      tenant("Vacant", "5 Main", in_days(30)), tenant("Ed", "", in_days(60)),
      tenant("Flo", "7 Main", in_days(90)),    tenant("Gus", "8 Main", in_days(0)),
      tenant("Hal", "9 Main", "not a date"),
  };
  std::vector<UnitRecord> units(5);
  PropertyFigures figures = ComputePropertyFigures(units, tenants, today);
  EXPECT_EQ(figures.units, 5);
  EXPECT_EQ(figures.tenants, 8);  // "Vacant" with an address counts, no address does not
  EXPECT_EQ(figures.vacancies, -3);
  EXPECT_EQ(figures.occupancy_rate, Money::FromDouble(160));  // 8 named of 5 units
  EXPECT_EQ(figures.expiring_in_30_days, 1);
  EXPECT_EQ(figures.expiring_in_60_days, 1);
  EXPECT_EQ(figures.expiring_in_90_days, 1);
  EXPECT_EQ(figures.expired, 1);  // exactly 30, 60, 90 days and today count nowhere
}

}  // namespace
}  // namespace tenvora
