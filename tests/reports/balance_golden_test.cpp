// The balance report for every tenant over a register with the awkward cases (a name and unit
// shared by two tenants, Windows-1252 and unrepresentable letters, blanks and NUL padding,
// links missing at the end, amounts that round and one near the largest) must stay exactly
// the text it was when its gathering and composing were rewritten for speed.

#include "reports/balance_golden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/record_file.h"
#include "data/register.h"
#include "reports/balance.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

struct Stored {
  std::string payee;
  std::string type;
  std::string date;
  int64_t ten_thousandths;
  std::string memo;
  std::string category;
  std::string unit;
  bool voided = false;
  bool nul_padded = false;  // payee and link padded with NUL bytes instead of blanks
};

const std::vector<Stored> kRegister = {
    {"Ann Lee", "D", "01/10/2001", 4500000, "Security", "Deposit", "A1"},
    {"Ann Lee", "I", "01/15/2001", 4500000, "January Payment", "Rents Received", "A1"},
    {"Ann Lee", "C", "01/20/2001", 250000, "x", "Credit", "A1"},
    {"Ann Lee", "I", "02/15/2001", 4500000, "", "Rents Received", "A1", false, true},
    {"Ann Lee", "I", "03/15/2001", 4500000, "Wrong unit", "Rents Received", ""},
    {"  Ann Lee", "F", "03/16/2001", 150000, "ab", "Late Fee", "A1"},
    {"Ann Lee", "E", "03/17/2001", 990000, "Not hers", "Repairs", "A1"},
    {"Ann Lee", "i", "03/18/2001", 100, "lower case", "Rents Received", "A1"},
    {"Ann Lee", "ID", "03/19/2001", 100, "two letters", "Rents Received", "A1"},
    {"Ann Lee", " D", "03/20/2001", 1000000, "padded type", "Deposit", "A1"},
    {"Ann Lee", "I", "03/21/2001", 4500000, "Voided one", "Rents Received", "A1", true},
    {"Ann Lee", "I", "03/01/2001", 9000000, "Paid ahead", "Rents Received", "B2"},
    {"Ann Lee", "D", "03/02/2001", -2000000, "Refund", "Deposit", "B2"},
    {"Ann Lee", "I", "03/03/2001", 4500000, "wrong case unit", "Rents Received", "b2"},
    {"José Núñez", "I", "1/5/2001", 12345, "Café €5 “note”", "Rents Received", "C3"},
    {"José Núñez", "I", "Jan-6-2001", 4999950, "rounds up", "Rents Received", "C3"},
    {"José Núñez", "F", "01/07/2001", -50, "rounds away", "Late Fee", "C3"},
    {"José Nunez", "I", "01/08/2001", 10000, "not his name", "Rents Received", "C3"},
    {"Łukasz Nowak", "I", "02/01/2001", 4507500, "Ł stored as ?", "Rents Received", "D4"},
    {"Zoë Ray", "F", "04/02/2001", 50000, "early fee", "Late Fee", "É6"},
    {"Zoë Ray", "C", "04/03/2001", 900000000000000000, "near the largest", "Credit", "É6"},
    {"Dee Gone", "I", "04/04/2001", 50000, "no address", "Rents Received", "F7"},
    {"Vacant", "I", "04/05/2001", 60000, "vacant unit", "Rents Received", "E5"},
    {"Cy Free", "I", "04/06/2001", 10000, "no unit, no link", "Rents Received", ""},
    {"Cy Free", "C", "04/07/2001", 2500, "", "Credit", ""},
};

TenantRecord Tenant(std::string unit, std::string name, std::string start, std::string rent,
                    std::string street = "12 Oak St") {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit);
  tenant.StreetAddress = std::move(street);
  tenant.RenterName = std::move(name);
  tenant.LeaseStart = std::move(start);
  tenant.RentAmount = std::move(rent);
  return tenant;
}

// The tenants "All" lists: every one with a street address, in file order.
const std::vector<TenantRecord> kTenants = {
    Tenant("A1", "Ann Lee", "01/15/2001", "$450"),
    Tenant("B2", "Ann Lee", "03/01/2001", "900"),
    Tenant("A1", "Ann Lee", "02/01/2001", "$1,200.50"),
    Tenant("C3", "José Núñez", "12/31/2000", "500"),
    Tenant("D4", "Łukasz Nowak", "01/31/2001", "$450.75"),
    Tenant("", "Cy Free", "soon", "100"),
    Tenant("E5", "Vacant", "", "600"),
    Tenant("É6", "Zoë Ray", "06/01/2001", "700"),
};

void WriteRegister(const testing::TempDataDir& dir) {
  std::string rent;
  std::string links;
  for (std::size_t i = 0; i < kRegister.size(); ++i) {
    const Stored& s = kRegister[i];
    TransactionRecord record{
        s.payee, s.type, s.date, Money::FromTenThousandths(s.ten_thousandths), s.memo, s.category};
    if (s.voided) record = VoidedRecord(record);
    std::string bytes = EncodeTransactionRecord(record);
    std::string link = EncodeUnitLinkRecord(s.unit);
    if (s.nul_padded) {
      for (std::size_t at = s.payee.size(); at < kPayeeWidth; ++at) bytes[at] = '\0';
      for (std::size_t at = s.unit.size(); at < kUnitLinkRecordSize; ++at) link[at] = '\0';
    }
    rent += bytes;
    // The links end two records early, as a link file cut short leaves them.
    if (i + 2 < kRegister.size()) links += link;
  }
  dir.Write("Rent.Dat", rent);
  dir.Write("UnitLink.Dat", links);
  dir.Write("Rent.IDX", std::to_string(kRegister.size()) + "\r\n");
}

TEST(BalanceReportGoldenTest, EveryTenantsStatementIsTheTextItAlwaysWas) {
  testing::TempDataDir tmp;
  WriteRegister(tmp);
  bool readable = false;
  const std::string text =
      BalanceReportText(DataDir(tmp.Path()), kTenants, Date{2001, 4, 20}, &readable);
  ASSERT_TRUE(readable);
  EXPECT_EQ(text, kBalanceAllGolden);
  // One tenant alone is that tenant's part of the whole.
  const std::string one = BalanceReportText(DataDir(tmp.Path()), {kTenants[3]}, Date{2001, 4, 20});
  EXPECT_NE(std::string(kBalanceAllGolden).find(one), std::string::npos);
  EXPECT_TRUE(one.starts_with("José Núñez - Unit C3 - as of 04/20/2001\r\n")) << one;
}

}  // namespace
}  // namespace tenvora
