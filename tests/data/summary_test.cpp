#include "data/summary.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "data/io_faults.h"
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

// The kept figures against a full sum of the register as it stands, after each change.
class RegisterSummaryTest : public ::testing::Test {
 protected:
  RegisterSummaryTest() : dir_(tmp_.Path()), summary_(dir_) { tmp_.Write("Rent.IDX", "0\r\n"); }
  ~RegisterSummaryTest() override { SetIoFaultHookForTesting(nullptr); }

  // The kept figures equal a full recompute; `kept` says whether they had to be summed again.
  void ExpectFiguresOfTheRegister(bool kept, const std::string& step) {
    EXPECT_EQ(summary_.UpToDate(), kept) << step;
    const RegisterSummary::Result current = summary_.Current();
    ASSERT_TRUE(current.ok) << step << ": " << current.error;
    std::string error;
    EXPECT_EQ(current.figures, ReadSummaryFigures(dir_, &error)) << step;
    EXPECT_EQ(error, "") << step;
    EXPECT_TRUE(summary_.UpToDate()) << step;
  }

  testing::TempDataDir tmp_;
  DataDir dir_;
  RegisterSummary summary_;
};

TEST_F(RegisterSummaryTest, EachStoreCorrectionAndVoidUpdatesTheFiguresAlone) {
  ExpectFiguresOfTheRegister(false, "empty");
  struct Step {
    enum Kind { kStore, kVoid } kind;
    int32_t n;
    TransactionRecord record;
    const char* what;
  };
  const Step steps[] = {
      {Step::kStore, 1, Entry("I", 600, "Rents Received", "01/05/2001"), "first rent"},
      {Step::kStore, 2, Entry("E", 125.25, "Repairs"), "an expense"},
      {Step::kStore, 3, Entry("D", 500, "Deposit"), "a deposit"},
      {Step::kStore, 4, Entry("I", 450, "Late Rents Received", "02/05/2001"), "a later rent"},
      {Step::kStore, 5, Entry("IE", 10, "Odd"), "both letters"},
      {Step::kStore, 2, Entry("E", 99.99, "Repairs"), "expense corrected"},
      {Step::kStore, 3, Entry("I", 500, "Rents Received", "01/20/2001"), "deposit made rent"},
      {Step::kVoid, 1, {}, "earlier rent voided"},
      {Step::kStore, 6, Entry("D", -150, "Deposit Refund"), "a refund"},
      {Step::kVoid, 4, {}, "last rent voided: its date stays"},
      {Step::kStore, 5, Entry("I", 75, "Rents Received", "06/01/2001"), "later record made rent"},
      {Step::kStore, 5, Entry("E", 75, "Repairs"), "last rent made an expense"},
      {Step::kStore, 4, Entry("I", 1, "Repairs", "07/01/2001"), "voided rent corrected"},
      {Step::kStore, 3, Entry("I", 1, "Repairs"), "the only rent left corrected away"},
      {Step::kVoid, 6, {}, "refund voided"},
  };
  for (const Step& step : steps) {
    SaveResult result = step.kind == Step::kStore ? summary_.Store(step.n, step.record, "A1")
                                                  : summary_.Void(step.n);
    ASSERT_TRUE(result) << step.what << ": " << result.error;
    ExpectFiguresOfTheRegister(true, step.what);
  }
  // A voided rent payment keeps its category and date: it is still the last one.
  EXPECT_EQ(summary_.Current().figures.last_rent_payment_date, "01/05/2001");
  EXPECT_EQ(summary_.Current().figures.transaction_count, 6);
}

// Sums held in 128 bits: amounts past what one amount holds saturate only when shown, so
// taking one out again gives the exact figure, not one off the saturated total.
TEST_F(RegisterSummaryTest, SumsPastTheLargestAmountComeBackExactly) {
  const Money largest = Money::FromTenThousandths(Money::kMaxTenThousandths);
  ExpectFiguresOfTheRegister(false, "empty");
  TransactionRecord big = Entry("I", 0, "Rents Received");
  big.Amount = largest;
  for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(summary_.Store(n, big, ""));
  ExpectFiguresOfTheRegister(true, "three largest amounts");
  EXPECT_EQ(summary_.Current().figures.income, largest);
  ASSERT_TRUE(summary_.Void(1));
  ASSERT_TRUE(summary_.Void(2));
  ExpectFiguresOfTheRegister(true, "two taken out");
  EXPECT_EQ(summary_.Current().figures.income, largest);
  big.Amount = Money::FromDouble(-1);
  ASSERT_TRUE(summary_.Store(2, big, ""));
  ExpectFiguresOfTheRegister(true, "one back below");
  EXPECT_EQ(summary_.Current().figures.income, largest - Money::FromDouble(1));
}

// When the last rent payment is corrected into something else, the one before it is found,
// however far back (past a piece of the register read at a time).
TEST_F(RegisterSummaryTest, CorrectingTheLastRentPaymentFindsTheOneBefore) {
  std::string rent;
  const int32_t count = kRegisterPieceRecords + 500;
  for (int32_t n = 1; n <= count; ++n) {
    const bool rent_payment = n == 7 || n == 100 || n == count;
    rent += EncodeTransactionRecord(Entry(rent_payment ? "I" : "E", n % 50,
                                          rent_payment ? "Rents Received" : "Repairs",
                                          std::to_string(n % 12 + 1) + "/1/2001"));
  }
  tmp_.Write("Rent.Dat", rent);
  tmp_.Write("Rent.IDX", std::to_string(count) + "\r\n");
  ExpectFiguresOfTheRegister(false, "summed once");
  const struct {
    int32_t n;
    TransactionRecord record;
    const char* expected_date;
  } cases[] = {
      {count, Entry("I", 5, "Rents Received", "12/31/2001"), "12/31/2001"},  // new date
      {count, Entry("E", 5, "Repairs"), "5/1/2001"},  // back past a piece to 100
      {100, Entry("I", 5, "Back Rents Received", "08/08/2001"), "08/08/2001"},
      {50, Entry("I", 5, "Rents Received", "09/09/2001"), "08/08/2001"},  // earlier: no change
      {50, Entry("E", 5, "Repairs"), "08/08/2001"},
      {100, Entry("I", 5, "Repairs"), "8/1/2001"},  // back to 7
      {7, Entry("C", 5, "Credit"), ""},             // none left
      {count - 1, Entry("I", 5, "Rents Received", "10/10/2001"), "10/10/2001"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(summary_.Store(c.n, c.record, ""));
    ExpectFiguresOfTheRegister(true, std::to_string(c.n) + " " + c.record.Category);
    EXPECT_EQ(summary_.Current().figures.last_rent_payment_date, c.expected_date) << c.n;
  }
}

// Another program changing the register behind this one's back: the figures are summed
// again, whichever of count, size, time or file it changed.
TEST_F(RegisterSummaryTest, ARegisterChangedElsewhereIsSummedAgain) {
  ExpectFiguresOfTheRegister(false, "empty");
  for (int32_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(summary_.Store(n, Entry(n % 2 ? "I" : "E", 100 * n, "Rents Received"), ""));
  }
  const std::string four = tmp_.Read("Rent.Dat");
  const std::string other = EncodeTransactionRecord(Entry("I", 7, "Rents Received", "12/12/2012"));
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a record rewritten in place, its time set back",
       [&] {
         const auto time = std::filesystem::last_write_time(tmp_ / "Rent.Dat");
         std::string bytes = four;
         bytes.replace(kTransactionRecordSize, kTransactionRecordSize, other);
         tmp_.Write("Rent.Dat", bytes);
         std::filesystem::last_write_time(tmp_ / "Rent.Dat", time);
       }},
      {"the file replaced by another",
       [&] {
         tmp_.Write("Rent.New", four);
         std::filesystem::rename(tmp_ / "Rent.New", tmp_ / "Rent.Dat");
       }},
      {"records added with the count",
       [&] {
         tmp_.Write("Rent.Dat", four + other + other);
         tmp_.Write("Rent.IDX", "6\r\n");
       }},
      {"the count lowered", [&] { tmp_.Write("Rent.IDX", "2\r\n"); }},
      {"the register removed", [&] { std::filesystem::remove(tmp_ / "Rent.Dat"); }},
  };
  for (const auto& c : changes) {
    ExpectFiguresOfTheRegister(true, std::string("before ") + c.what);
    c.change();
    ExpectFiguresOfTheRegister(false, c.what);
    // The program's own stores go on updating from there.
    const int32_t next = summary_.Current().figures.transaction_count + 1;
    ASSERT_TRUE(summary_.Store(next, Entry("D", 3, "Deposit"), "")) << c.what;
    ExpectFiguresOfTheRegister(true, std::string("a store after ") + c.what);
  }
}

TEST_F(RegisterSummaryTest, NewTransactionsStoredTogether) {
  ASSERT_TRUE(summary_.Store(1, Entry("I", 10, "Rents Received", "01/01/2001"), ""));
  const std::vector<NewTransaction> run = {
      {Entry("I", 600, "Rents Received", "03/01/2001"), "A1"},
      {Entry("E", 40, "Repairs"), "A1"},
      {Entry("D", 300, "Deposit"), ""},
  };
  // Called directly, as a window that knows nothing of the figures would: they are summed
  // again, since the register is not as they were taken from.
  int32_t first = 0;
  ASSERT_TRUE(StoreNewTransactions(dir_, run, {}, &first));
  EXPECT_EQ(first, 2);
  ExpectFiguresOfTheRegister(false, "stored directly");
  // Through the figures, only the new records are read.
  ASSERT_TRUE(summary_.StoreNew(run, {}, &first));
  EXPECT_EQ(first, 5);
  ExpectFiguresOfTheRegister(true, "stored through the figures");
  ASSERT_TRUE(summary_.StoreNew({}, {}));
  ExpectFiguresOfTheRegister(true, "nothing stored");
  EXPECT_EQ(summary_.Current().figures.transaction_count, 7);
  EXPECT_EQ(summary_.Current().figures.income, Money::FromDouble(1210));
}

// A register that cannot be read gives no figures but the reason, naming the file; a store
// that fails leaves figures that still equal the register.
TEST_F(RegisterSummaryTest, AnUnreadableRegisterIsSaidNotSummed) {
  ExpectFiguresOfTheRegister(false, "empty");
  for (int32_t n = 1; n <= 3; ++n) ASSERT_TRUE(summary_.Store(n, Entry("I", n, "Rents"), ""));
  std::filesystem::last_write_time(tmp_ / "Rent.Dat", std::filesystem::file_time_type{});
  for (IoCall call : {IoCall::kRead, IoCall::kStat, IoCall::kOpen}) {
    SetIoFaultHookForTesting([call](IoCall made, const std::filesystem::path& path) {
      return made == call && path.filename() == "Rent.Dat" ? EIO : 0;
    });
    const RegisterSummary::Result current = summary_.Current();
    SetIoFaultHookForTesting(nullptr);
    EXPECT_FALSE(current.ok) << static_cast<int>(call);
    EXPECT_NE(current.error.find("Rent.Dat"), std::string::npos) << current.error;
    EXPECT_NE(current.error.find("Input/output error"), std::string::npos) << current.error;
  }
  ExpectFiguresOfTheRegister(false, "readable again");
  EXPECT_TRUE(summary_.UpToDate());

  SetIoFaultHookForTesting([](IoCall made, const std::filesystem::path& path) {
    return made == IoCall::kStat && path.filename() == "Rent.Dat" ? EIO : 0;
  });
  EXPECT_FALSE(summary_.Store(2, Entry("E", 1000, "Repairs"), ""));
  EXPECT_FALSE(summary_.Store(4, Entry("E", 1000, "Repairs"), ""));
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(summary_.Current().figures, ReadSummaryFigures(dir_));
  EXPECT_EQ(summary_.Current().figures.expenses, Money());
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
