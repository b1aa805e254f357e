#include "reports/balance.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "common/format.h"
#include "data/record_file.h"
#include "data/register.h"
#include "documents/frm_lease.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "support/failing_reads.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using testing::Txn;

TenantRecord Tenant(std::string unit, std::string name, std::string start, std::string rent) {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit);
  tenant.StreetAddress = "12 Oak St";
  tenant.RenterName = std::move(name);
  tenant.LeaseStart = std::move(start);
  tenant.RentAmount = std::move(rent);
  return tenant;
}

struct DueCase {
  const char* start;
  Date today;
  std::vector<const char*> dates;  // as "mm/dd/yyyy"
};

TEST(RentDueDatesTest, MonthsFromTheLeaseStart) {
  const std::vector<DueCase> cases = {
      {"01/15/2001", {2001, 4, 20}, {"01/15/2001", "02/15/2001", "03/15/2001", "04/15/2001"}},
      {"01/15/2001", {2001, 4, 15}, {"01/15/2001", "02/15/2001", "03/15/2001", "04/15/2001"}},
      {"01/28/2001", {2001, 3, 27}, {"01/28/2001", "02/28/2001"}},
      {"01/29/2001", {2001, 3, 29}, {"01/29/2001", "02/28/2001", "03/29/2001"}},
      {"01/30/2004", {2004, 4, 1}, {"01/30/2004", "02/29/2004", "03/30/2004"}},
      {"01/31/2001", {2001, 5, 1}, {"01/31/2001", "02/28/2001", "03/31/2001", "04/30/2001"}},
      {"12/15/2000", {2001, 2, 20}, {"12/15/2000", "01/15/2001", "02/15/2001"}},
      {"12/31/2000", {2001, 3, 1}, {"12/31/2000", "01/31/2001", "02/28/2001"}},
      {"06/01/2001", {2001, 5, 31}, {}},  // a lease that starts in the future
  };
  for (const DueCase& c : cases) {
    std::vector<std::string> got;
    for (const Date d : RentDueDates(*ParseDateText(c.start), c.today)) {
      got.push_back(FormatDate(d, "mm/dd/yyyy"));
    }
    EXPECT_EQ(got, std::vector<std::string>(c.dates.begin(), c.dates.end())) << c.start;
  }
}

TEST(RentAmountTest, OnlyALeadingDollarAndCommas) {
  const std::tuple<const char*, const char*, int64_t> cases[] = {{"$450", "450", 45000},
                                                                 {"450", "450", 45000},
                                                                 {"450 $", "450 $", 45000},
                                                                 {"$1,200.50", "1,200.50", 120050},
                                                                 {"", "", 0},
                                                                 {"call", "call", 0}};
  for (const auto& [typed, shown, cents] : cases) {
    EXPECT_EQ(RentAmountText(typed), shown);
    EXPECT_EQ(RentAmountValue(typed), Money::FromCents(cents)) << typed;
  }
}

const std::vector<Txn> kRegister = {
    {"Ann Lee", "D", "01/10/2001", 45000, "Security", "Deposit", "A1"},
    {"Ann Lee", "I", "01/15/2001", 45000, "January Payment", "Rents Received", "A1"},
    {"Ann Lee", "C", "01/20/2001", 2500, "x", "Credit", "A1"},  // one-letter memo
    {"Ann Lee", "I", "02/15/2001", 45000, "", "Rents Received", "A1"},
    {"Ann Lee", "I", "03/15/2001", 45000, "Wrong unit", "Rents Received", ""},
    {"Ann Lee ", "F", "03/16/2001", 1500, "Late fee", "Late Fee", "A1"},
    {"Ann Lee", "E", "03/17/2001", 9900, "Not hers", "Repairs", "A1"},
    {"Bob Ray", "I", "03/01/2001", 90000, "Paid ahead", "Rents Received", "B2"},
};

TEST(BalanceStatementTest, TheWorkedExample) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  const std::vector<TenantRecord> tenants = {Tenant("A1", "Ann Lee", "01/15/2001", "$450")};
  bool readable = false;
  const auto ledgers = GatherLedgers(DataDir(dir.Path()), tenants, &readable);
  ASSERT_TRUE(readable);
  EXPECT_EQ(BalanceStatement(tenants[0], ledgers[0], Date{2001, 4, 20}),
            "Ann Lee - Unit A1 - as of 04/20/2001\r\n"
            "\r\n\r\n"
            "------------- DEPOSITS ---------------\r\n\r\n"
            "----- DEPOSIT -----\r\nUNIT : A1\r\nPaid By : Ann Lee\r\nDate : 01/10/2001\r\n"
            "Amount : $450.00\r\nMemo : Security\r\n\r\n" +
                std::string(66, '*') +
                "\r\n"
                "------------- CREDITS AND FEES ---------------\r\n\r\n"
                "----- CREDIT -----\r\nUNIT : A1\r\nGiven to : Ann Lee\r\nDate : 01/20/2001\r\n"
                "Amount : $25.00\r\n\r\n"
                "----- FEE -----\r\nUNIT : A1\r\nGiven to : Ann Lee\r\nDate : 03/16/2001\r\n"
                "Amount : $15.00\r\nMemo : Late fee\r\n\r\n"
                "\r\n\r\n"
                "------------- RENTS DUE ---------------\r\n\r\n"
                "01/15/2001 Rent Due : 450\r\n"
                "February 15, 2001 Rent Due : 450\r\n"
                "March 15, 2001 Rent Due : 450\r\n"
                "April 15, 2001 Rent Due : 450\r\n"
                "\r\nTotal Rent Due to Date : $1800.00\r\n"
                "------------- RENTS PAID ---------------\r\n\r\n"
                "Paid By : Ann Lee\r\nDate : 01/15/2001\r\nAmount : $450.00\r\n"
                "Memo : January Payment\r\n\r\n"
                "Paid By : Ann Lee\r\nDate : 02/15/2001\r\nAmount : $450.00\r\n\r\n"
                "\r\nTotal Rent Paid to Date : $900.00\r\n\r\n"
                "Current Balance DUE : ($900.00)\r\n");
}

// Long ledgers interleaved in the register, with more distinct memos than the gathering
// remembers at once and texts that come back: every entry keeps its own date and memo, in
// register order, and "All" is each tenant's statement joined.
TEST(BalanceStatementTest, LongInterleavedLedgersKeepEveryEntryAndText) {
  TempDataDir dir;
  const std::vector<TenantRecord> tenants = {Tenant("A1", "Ann Lee", "01/15/2001", "$450"),
                                             Tenant("B2", "Bob Ray", "bad", "900"),
                                             Tenant("A1", "Ann Lee", "02/01/2001", "1")};
  std::vector<testing::Txn> txns;
  std::vector<std::vector<LedgerEntry>> expected(2);
  const char* const types[] = {"I", "D", "C", "F", "E", "IE"};
  for (int i = 0; i < 6000; ++i) {
    testing::Txn t;
    const bool ann = i % 3 != 0;
    t.payee = ann ? "Ann Lee" : "Bob Ray";
    t.unit = ann ? "A1" : (i % 7 == 0 ? "A1" : "B2");  // Bob's on A1 are no one's
    t.type = types[i % 6];
    t.date = i % 11 == 0 ? "soon"
                         : std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/2001";
    // Ann's memos are each new (with a letter outside ASCII now and then); Bob's repeat.
    t.memo =
        ann ? (i % 50 == 1 ? "Pay\xC3\xA9 " : "Memo ") + std::to_string(i) : (i % 2 ? "Same" : "");
    t.cents = 100 + i;
    t.category = "Cat";
    txns.push_back(t);
    const bool bob_here = !ann && t.unit == "B2";
    if ((ann || bob_here) && t.type.size() == 1 && t.type != "E") {
      expected[ann ? 0 : 1].push_back(
          {t.type[0], t.unit, t.payee, t.date, Money::FromCents(t.cents), t.memo});
    }
  }
  testing::WriteRegister(dir, txns);
  bool readable = false;
  const auto ledgers = GatherLedgers(DataDir(dir.Path()), tenants, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(ledgers.size(), 3u);
  EXPECT_EQ(ledgers[0], expected[0]);
  EXPECT_EQ(ledgers[1], expected[1]);
  EXPECT_EQ(ledgers[2], expected[0]);
  const Date today{2001, 4, 20};
  EXPECT_EQ(BalanceReportText(DataDir(dir.Path()), tenants, today),
            JoinStatements({BalanceStatement(tenants[0], expected[0], today),
                            BalanceStatement(tenants[1], expected[1], today),
                            BalanceStatement(tenants[2], expected[0], today)}));
}

// Surrounding blanks (spaces and NUL bytes) removed, as a stored field is read.
std::string Trimmed(std::string_view field) {
  const auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (!field.empty() && blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && blank(field.back())) field.remove_suffix(1);
  return std::string(field);
}

// `text` then `pad` up to `width` bytes.
std::string Padded(std::string text, std::size_t width, char pad = ' ') {
  text.resize(width, pad);
  return text;
}

// The type and the unit link are read in their stored bytes when they hold the letter or the
// id padded with spaces, and trimmed otherwise: every stored form counts exactly as its
// trimmed text does, for ids that could match and ids that never can.
TEST(BalanceStatementTest, StoredTypeAndLinkFormsCountAsTheirTrimmedText) {
  using namespace std::string_literals;
  const std::vector<TenantRecord> tenants = {
      Tenant("A1", "Ann Lee", "01/15/2001", "450"), Tenant("", "Bob Ray", "01/15/2001", "450"),
      Tenant("C3 ", "Cy Free", "01/15/2001", "450"), Tenant(" D4", "Dee Gone", "01/15/2001", "450"),
      Tenant("E5", "Eve Kim", "01/15/2001", "450")};
  const std::string types[] = {"I    ",      "D    ",       "C    ",      "F    ", " I   ", "    D",
                               "C\0\0\0\0"s, "\0\0F  "s,    "\0\0\0\0I"s, "i    ", "II   ", "I D  ",
                               "     ",      "\0\0\0\0\0"s, "E    ",      "I   \t"};
  const std::string ids[] = {"A1", "C3", "D4", "E5"};
  std::vector<std::string> links = {Padded("", kUnitLinkRecordSize),
                                    Padded("", kUnitLinkRecordSize, '\0')};
  for (const std::string& id : ids) {
    links.push_back(Padded(id, kUnitLinkRecordSize));
    links.push_back(Padded(id, kUnitLinkRecordSize, '\0'));
    links.push_back(Padded(" " + id, kUnitLinkRecordSize));
    links.push_back(Padded("\0"s + id, kUnitLinkRecordSize));
    links.push_back(Padded(id + " ", kUnitLinkRecordSize - 1) + '\0');
    links.push_back(Padded(id + " x", kUnitLinkRecordSize));
  }
  links.push_back(Padded("a1", kUnitLinkRecordSize));
  links.push_back(Padded("C3 ", kUnitLinkRecordSize, '\0'));
  // Dates in the entry window's forms and others; memos short, long and outside ASCII (a
  // memo of fifty euro signs is 150 bytes of UTF-8).
  const char* const dates[] = {"01/15/2001", "1/5/2001", "01-15-2001", "févr. 15, 2001", "soon"};
  std::string euros;
  for (int i = 0; i < 50; ++i) euros += "€";
  const std::string memos[] = {"", "x", "Rent", "A memo that runs well past thirty-two bytes",
                               euros};

  std::string rent;
  std::string stored_links;
  std::vector<std::vector<LedgerEntry>> expected(tenants.size());
  int count = 0;
  for (std::size_t who = 0; who < tenants.size(); ++who) {
    for (const std::string& type : types) {
      for (const std::string& link : links) {
        ++count;
        const std::string date = dates[count % std::size(dates)];
        const std::string memo = memos[count % std::size(memos)];
        const Money amount = Money::FromCents(100 * count + count % 7);
        std::string bytes = EncodeTransactionRecord(
            {tenants[who].RenterName, "I", date, amount, memo, "Rents Received"});
        bytes.replace(kTypeCodeOffset, kTypeCodeWidth, type);
        rent += bytes;
        stored_links += link;
        const std::string kind = Trimmed(type);
        if (kind.size() == 1 && std::string_view("IDCF").find(kind[0]) != std::string::npos &&
            Trimmed(link) == tenants[who].UnitId) {
          expected[who].push_back(
              {kind[0], tenants[who].UnitId, tenants[who].RenterName, date, amount, memo});
        }
      }
    }
  }
  TempDataDir dir;
  testing::WriteRegisterFiles(dir, rent, stored_links);
  bool readable = false;
  const auto ledgers = GatherLedgers(DataDir(dir.Path()), tenants, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(ledgers.size(), tenants.size());
  for (std::size_t who = 0; who < tenants.size(); ++who) {
    EXPECT_EQ(ledgers[who], expected[who]) << tenants[who].RenterName;
  }
  // Ids with blanks at their ends are never a trimmed link; the others are met in every form.
  EXPECT_TRUE(expected[2].empty());
  EXPECT_TRUE(expected[3].empty());
  EXPECT_EQ(expected[0].size(), 9u * 5u);  // 9 types that trim to a kind, 5 forms of "A1"
  EXPECT_EQ(expected[1].size(), 9u * 2u);  // a blank link, of spaces or of NULs
  const Date today{2001, 4, 20};
  std::vector<std::string> statements;
  for (std::size_t who = 0; who < tenants.size(); ++who) {
    statements.push_back(BalanceStatement(tenants[who], expected[who], today));
  }
  EXPECT_EQ(BalanceReportText(DataDir(dir.Path()), tenants, today), JoinStatements(statements));
}

// The payees met are remembered by their stored bytes only up to a point: a register with
// thousands of other payees before and between the tenant's records still finds every one of
// them, in each stored form of the name.
TEST(BalanceStatementTest, TenantsFoundPastThePayeesRemembered) {
  using namespace std::string_literals;
  const std::vector<TenantRecord> tenants = {Tenant("A1", "Ann Lee", "01/15/2001", "450")};
  const std::string names[] = {Padded("Ann Lee", kPayeeWidth), Padded("Ann Lee", kPayeeWidth, '\0'),
                               Padded("  Ann Lee", kPayeeWidth), Padded("\0Ann Lee"s, kPayeeWidth)};
  std::string rent;
  std::string links;
  std::vector<LedgerEntry> expected;
  for (int i = 0; i < 12000; ++i) {
    const bool hers = i % 40 == 39;
    const Money amount = Money::FromCents(i);
    const std::string memo = "Memo " + std::to_string(i);
    std::string bytes = EncodeTransactionRecord(
        {"Vendor " + std::to_string(i), "I", "02/01/2001", amount, memo, "Repairs"});
    if (hers) {
      // The other forms come only once the payees met fill what is remembered.
      bytes.replace(kPayeeOffset, kPayeeWidth, names[i < 6000 ? 0 : i / 40 % std::size(names)]);
      expected.push_back({'I', "A1", "Ann Lee", "02/01/2001", amount, memo});
    }
    rent += bytes;
    links += EncodeUnitLinkRecord("A1");
  }
  TempDataDir dir;
  testing::WriteRegisterFiles(dir, rent, links);
  bool readable = false;
  const auto ledgers = GatherLedgers(DataDir(dir.Path()), tenants, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(ledgers.size(), 1u);
  EXPECT_EQ(ledgers[0], expected);
}

// Where two long texts first differ, for a failure that does not print them whole.
std::size_t FirstDifference(std::string_view a, std::string_view b) {
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at - a.begin());
}

// A long register is gathered in stretches side by side and the statements of "All" composed
// in one run or in two: entries on either side of every cut keep their register order and
// their own texts, a ledger may lie in the first stretch only, the last only or throughout, a
// tenant listed twice is composed in each run, and the second run fills several blocks.
TEST(BalanceStatementTest, LongRegisterGatheredAndComposedSideBySide) {
  const std::vector<TenantRecord> tenants = {
      Tenant("A1", "Ann Lee", "01/15/2001", "$450"), Tenant("B2", "Bob Ray", "02/01/2001", "900"),
      Tenant("C3", "Cy Fox", "bad", "700"), Tenant("D4", "Di Ng", "03/01/2001", "1"),
      Tenant("A1", "Ann Lee", "02/01/2001", "5")};
  const std::size_t ledger_of[] = {0, 1, 2, 3, 0};
  constexpr int kRecords = 60000;
  const char* const types[] = {"I", "D", "C", "F", "E", "IE"};
  std::vector<Txn> txns;
  std::vector<std::vector<LedgerEntry>> expected(4);
  for (int i = 0; i < kRecords; ++i) {
    // Ann throughout, Bob in the first quarter, Cy in the last tenth, Di never.
    int who = 3;
    if (i % 2 == 0) {
      who = 0;
    } else if (i % 4 == 1 && i < kRecords / 4) {
      who = 1;
    } else if (i % 4 == 3 && i >= kRecords / 10 * 9) {
      who = 2;
    }
    Txn t;
    t.payee = who == 3 ? "Vendor " + std::to_string(i % 500) : tenants[who].RenterName;
    t.unit = tenants[who].UnitId;
    t.type = types[i / 2 % 6];
    t.date = std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/2001";
    t.memo = (i % 97 == 0 ? "Pay\xC3\xA9 " : "Memo ") + std::to_string(i);
    t.cents = int64_t{i} * 7 - 5000;
    t.category = "Cat";
    txns.push_back(t);
    if (who < 3 && t.type.size() == 1 && t.type != "E") {
      expected[who].push_back(
          {t.type[0], t.unit, t.payee, t.date, Money::FromCents(t.cents), t.memo});
    }
  }
  TempDataDir dir;
  testing::WriteRegister(dir, txns);
  bool readable = false;
  const auto ledgers = GatherLedgers(DataDir(dir.Path()), tenants, &readable);
  ASSERT_TRUE(readable);
  ASSERT_EQ(ledgers.size(), tenants.size());
  for (std::size_t k = 0; k < tenants.size(); ++k) {
    EXPECT_TRUE(ledgers[k] == expected[ledger_of[k]]) << tenants[k].RenterName;
  }
  EXPECT_TRUE(expected[3].empty());

  const Date today{2001, 4, 20};
  std::vector<std::string> statements;
  for (std::size_t k = 0; k < tenants.size(); ++k) {
    statements.push_back(BalanceStatement(tenants[k], expected[ledger_of[k]], today));
  }
  const std::string wanted = JoinStatements(statements);
  // The second run takes two thirds of the text, more than its first block of 2 MB holds.
  ASSERT_GT(wanted.size(), std::size_t{4} << 20);
  for (const std::size_t side_by_side_from : {kComposeSideBySideFrom, std::size_t{0}}) {
    readable = false;
    const std::string all =
        BalanceReportText(DataDir(dir.Path()), tenants, today, &readable, side_by_side_from);
    EXPECT_TRUE(readable);
    EXPECT_EQ(all.size(), wanted.size()) << side_by_side_from;
    EXPECT_EQ(FirstDifference(all, wanted), wanted.size()) << side_by_side_from;
  }
}

// A read that fails anywhere in a long register, whichever stretch meets it, makes the
// statements unreadable; the register then reads whole again once the disk is well.
TEST(BalanceStatementTest, AFailedReadInAnyStretchIsAnUnreadableRegister) {
  const std::vector<TenantRecord> tenants = {Tenant("A1", "Ann Lee", "01/15/2001", "450")};
  std::vector<Txn> txns;
  for (int i = 0; i < 20000; ++i) {
    txns.push_back(
        {"Ann Lee", "I", "2/1/2001", 100 + i, "Memo " + std::to_string(i), "Rent", "A1"});
  }
  TempDataDir dir;
  testing::WriteRegister(dir, txns);
  const DataDir data(dir.Path());
  for (const char* file : {"Rent.Dat", "UnitLink.Dat"}) {
    // The register is read in ten pieces of each file: the first fails, or the fifth, or the
    // last.
    for (const int allowed : {0, 4, 9}) {
      bool readable = true;
      {
        const testing::FailingReads fault(file, allowed);
        GatherLedgers(data, tenants, &readable);
      }
      EXPECT_FALSE(readable) << file << " after " << allowed;
      readable = true;
      {
        const testing::FailingReads fault(file, allowed);
        BalanceReportText(data, tenants, Date{2001, 4, 20}, &readable);
      }
      EXPECT_FALSE(readable) << file << " after " << allowed;
    }
  }
  bool readable = false;
  EXPECT_EQ(GatherLedgers(data, tenants, &readable)[0].size(), txns.size());
  EXPECT_TRUE(readable);
}

TEST(BalanceStatementTest, CreditBalanceFutureAndUnreadableStart) {
  TenantRecord bob = Tenant("B2", "Bob Ray", "03/01/2001", "450");
  const std::vector<LedgerEntry> paid = {
      {'I', "B2", "Bob Ray", "03/01/2001", Money::FromCents(190000), "Paid ahead"}};
  const std::string ahead = BalanceStatement(bob, paid, Date{2001, 4, 20});
  EXPECT_TRUE(ahead.ends_with("Current Balance : $1,000.00\r\n")) << ahead;
  EXPECT_NE(ahead.find("No Deposits have been recorded.\r\n\r\n*****"), std::string::npos);

  bob.LeaseStart = "06/01/2001";
  const std::string future = BalanceStatement(bob, {}, Date{2001, 4, 20});
  EXPECT_NE(future.find("RENTS DUE ---------------\r\n\r\n\r\nTotal Rent Due to Date : $0.00"),
            std::string::npos);

  bob.LeaseStart = "soon";
  const std::string unknown = BalanceStatement(bob, {}, Date{2001, 4, 20});
  EXPECT_NE(unknown.find("Start Period = soon\r\nUnable to compute rents due with this start "
                         "period.\r\n------------- RENTS PAID"),
            std::string::npos);
  EXPECT_TRUE(unknown.ends_with("Current Balance : $0.00\r\n"));
}

// Every amount line reads as the money pattern "$0.00" gives it, at the edges of rounding and
// of what an amount holds.
TEST(BalanceStatementTest, AmountsAsTheMoneyPatternShowsThem) {
  const TenantRecord ann = Tenant("A1", "Ann Lee", "none", "450");
  const int64_t cases[] = {0,
                           1,
                           49,
                           50,
                           51,
                           -1,
                           -49,
                           -50,
                           -51,
                           12345,
                           4999950,
                           -4999949,
                           99999999,
                           -100000000,
                           INT64_MAX,
                           INT64_MIN,
                           INT64_MIN + 1,
                           INT64_MAX - 49,
                           1000000000000000000,
                           99950,
                           999950,
                           9999950,
                           -999950};
  for (const int64_t ten_thousandths : cases) {
    const Money amount = Money::FromTenThousandths(ten_thousandths);
    const std::string text = BalanceStatement(
        ann, {{'D', "A1", "Ann Lee", "01/01/2001", amount, "m"}}, Date{2001, 4, 20});
    EXPECT_NE(text.find("\r\nAmount : " + FormatMoney(amount, "$0.00") + "\r\n"), std::string::npos)
        << ten_thousandths;
    const std::string paid = BalanceStatement(
        ann, {{'I', "A1", "Ann Lee", "01/01/2001", amount, "m"}}, Date{2001, 4, 20});
    EXPECT_NE(paid.find("Total Rent Paid to Date : " + FormatMoney(amount, "$0.00") + "\r\n"),
              std::string::npos)
        << ten_thousandths;
  }
}

class BalanceWindowTest : public testing::AppFixture {
 protected:
  BalanceWindowTest() : AppFixture(QDate(2001, 4, 20)) {
    testing::WriteRegister(tmp_, kRegister);
    std::string bytes;
    TenantRecord vacant = Tenant("C3", "Vacant", "", "500");
    TenantRecord gone = Tenant("D4", "Old Record", "", "");
    gone.StreetAddress = "";
    for (const TenantRecord& t : {Tenant("A1", "Ann Lee", "01/15/2001", "$450"),
                                  Tenant("B2", "Ann Lee", "03/01/2001", "900"), vacant, gone,
                                  Tenant("E5", "Vacant", "", "600")}) {
      bytes += EncodeRecord(t.ToRecord());
    }
    tmp_.Write("RentInfo.Dat", bytes);
  }
  ~BalanceWindowTest() override { DeleteOpenWindows(); }
};

TEST_F(BalanceWindowTest, EachRowIsItsOwnTenant) {
  QPointer<Balance> window = OpenBalance(context_);
  EXPECT_EQ(window->windowTitle(), "Balance Report");
  ASSERT_EQ(window->TenantList()->count(), 5);  // All, two Ann Lee, two Vacant
  EXPECT_FALSE(window->Print());
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"You must first select a tenant for this report."});

  window->TenantList()->setCurrentRow(2);  // the second Ann Lee, of B2
  ASSERT_TRUE(window->Print());
  const std::string text = FinalEditWindow(context_).DocumentText();
  EXPECT_NE(text.find("03/01/2001 Rent Due : 900\r\n"), std::string::npos);
  EXPECT_EQ(text.find("UNIT : A1"), std::string::npos);
  EXPECT_TRUE(text.ends_with("Current Balance DUE : ($1,800.00)\r\n")) << text;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(BalanceWindowTest, AllGivesEveryListedStatementInOrder) {
  Balance* window = OpenBalance(context_);
  window->TenantList()->setCurrentRow(0);
  ASSERT_TRUE(window->Print());
  const std::string text = FinalEditWindow(context_).DocumentText();
  const std::string rule = std::string(66, '=') + "\r\n";
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(rule, at)) != std::string::npos;
       at = next + rule.size()) {
    parts.push_back(text.substr(at, next - at));
  }
  parts.push_back(text.substr(at));
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_TRUE(parts[0].starts_with("Ann Lee - Unit A1 - as of 04/20/2001\r\n\r\n\r\n---"));
  EXPECT_TRUE(parts[0].ends_with("Current Balance DUE : ($900.00)\r\n"));
  // Each further statement starts a page of its own with whose it is.
  EXPECT_TRUE(parts[1].starts_with("\fAnn Lee - Unit B2 - as of 04/20/2001\r\n\r\n\r\n---"));
  EXPECT_NE(parts[1].find("03/01/2001 Rent Due : 900"), std::string::npos);
  EXPECT_TRUE(parts[2].starts_with("\fVacant - Unit C3 - as of 04/20/2001\r\n"));
  EXPECT_NE(parts[2].find("Start Period = \r\n"), std::string::npos);
  EXPECT_TRUE(parts[3].starts_with("\fVacant - Unit E5 - as of 04/20/2001\r\n"));
}

// The file name "Save as PDF..." proposes for what Final Edit holds.
std::string ProposedPdfName(AppContext& context, ScriptedDialogs& dialogs) {
  dialogs.ClearLog();
  FinalEditWindow(context).SaveAsPdf();  // cancelled
  if (dialogs.Log().empty()) return "(no dialog)";
  return std::filesystem::path(dialogs.Log().back().default_text.toStdString()).filename().string();
}

TEST_F(BalanceWindowTest, OneStatementIsNamedForItsTenantAndUnitAndAllForNoOne) {
  Balance* one = OpenBalance(context_);
  one->TenantList()->setCurrentRow(2);
  ASSERT_TRUE(one->Print());
  EXPECT_EQ(ProposedPdfName(context_, dialogs_), "Statement - Ann Lee - B2.pdf");

  Balance* all = OpenBalance(context_);
  all->TenantList()->setCurrentRow(0);
  ASSERT_TRUE(all->Print());
  EXPECT_EQ(ProposedPdfName(context_, dialogs_), "Statements - All Tenants.pdf");
  EXPECT_EQ(FinalEditWindow(context_).windowTitle(), "Final Edit");
}

TEST_F(BalanceWindowTest, WithAllEachPrintedStatementStartsAtTheTopOfAPage) {
  Balance* window = OpenBalance(context_);
  window->TenantList()->setCurrentRow(0);
  ASSERT_TRUE(window->Print());
  FinalEditWindow(context_).PrintToPrinter();
  const Document& printed = printer_.Last();
  EXPECT_EQ(printed.title, "Statements - All Tenants");
  // Every statement opens a page; a long one may run on over more.
  std::vector<std::string> heads;
  for (std::size_t p = 0; p < printed.pages.size(); ++p) {
    for (std::size_t i = 0; i < printed.pages[p].texts.size(); ++i) {
      const TextRun& run = printed.pages[p].texts[i];
      if (run.text.find(" - as of ") == std::string::npos) continue;
      heads.push_back(run.text);
      if (p > 0) {  // the first page has the letterhead above
        EXPECT_EQ(i, 0u) << run.text;
        EXPECT_EQ(run.y, 1440) << run.text;
      }
    }
  }
  EXPECT_EQ(heads,
            (std::vector<std::string>{
                "Ann Lee - Unit A1 - as of 04/20/2001", "Ann Lee - Unit B2 - as of 04/20/2001",
                "Vacant - Unit C3 - as of 04/20/2001", "Vacant - Unit E5 - as of 04/20/2001"}));
  EXPECT_GE(printed.pages.size(), 4u);
}

}  // namespace
}  // namespace tenvora
