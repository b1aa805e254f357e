/*
 * Tests the past-due report, which lists income entries in the "Rents Received" category dated
 * within 30 days of today, then the tenants without such a payment. Registers are built in memory
 * as RegisterSnapshot from encoded records, or on disk in a data folder. The tests cover the
 * matching rules and agreement between the two date readers. They also cover the preview window
 * and its CSV export, and reading Rent.Dat in pieces, including a read that fails part way.
 */
#include "reports/past_due.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <cstring>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// One register line. The category defaults to the rent category, so most entries need not name it.
struct Entry {
  const char* payee;
  const char* type;
  const char* date;
  int64_t cents;
  const char* memo;
  const char* category = "Rents Received";
};

// Each transaction gets an empty unit link, so the rent and link data both hold entries.size()
// records.
RegisterSnapshot Register(const std::vector<Entry>& entries) {
  std::string rent;
  std::string links;
  for (const Entry& e : entries) {
    rent += EncodeTransactionRecord(
        {e.payee, e.type, e.date, Money::FromCents(e.cents), e.memo, e.category});
    links += EncodeUnitLinkRecord("");
  }
  return RegisterSnapshot(static_cast<int32_t>(entries.size()), rent, links);
}

// Units are numbered U1 onward in name order; only the renter names take part in matching.
std::vector<TenantRecord> Tenants(const std::vector<std::string>& names) {
  std::vector<TenantRecord> tenants;
  for (std::size_t i = 0; i < names.size(); ++i) {
    TenantRecord tenant;
    tenant.UnitId = "U" + std::to_string(i + 1);
    tenant.RenterName = names[i];
    tenants.push_back(tenant);
  }
  return tenants;
}

// From 03/31 the 30-day window excludes 03/01 and includes 03/02. Dates after today are also
// counted.
constexpr Date kToday{2001, 3, 31};

TEST(PastDueTest, LastThirtyDaysAndWhoDidNotPay) {
  const RegisterSnapshot reg = Register({
      {"Ann Lee", "I", "03/02/2001", 50000, "March Payment"},        // 29 days: counted
      {"Bob Ray", "I", "03/01/2001", 50000, "March Payment"},        // 30 days: not
      {"Cy Oh", "I", "4/15/2001", 61050, "April Payment"},           // post-dated: counted
      {"DEE FOX", "I", "03/20/2001", 40000, "March Payment"},        // other case
      {"Eve  Kim", "I", "03/20/2001", 40000, "March Payment"},       // inner blanks
      {"Gus Poe", "E", "03/20/2001", 40000, "March Payment"},        // not income
      {"Hal Ives", "I", "03/20/2001", 40000, "", "rents received"},  // other category
      {"Ida Wu", "I", "someday", 40000, "March Payment"},            // not a date
      {"Jo Lin", "I", " 3-25-01 ", 35000, "M"},                      // one-letter memo
  });
  const PastDueReport report =
      BuildPastDueReport(reg,
                         Tenants({"Ann Lee", "Bob Ray", "Cy Oh", "Dee Fox", "Eve Kim", "Gus Poe",
                                  "Hal Ives", "Ida Wu", "Jo Lin", "Vacant", "ann lee"}),
                         kToday);

  // Counted payments appear in register order. The date is shown without its surrounding blanks,
  // and the one-letter memo "M" gets no Memo line.
  EXPECT_EQ(report.paid,
            "Paid By : Ann Lee\r\nDate : 03/02/2001\r\nAmount : $500.00\r\n"
            "Memo : March Payment\r\n\r\n"
            "Paid By : Cy Oh\r\nDate : 4/15/2001\r\nAmount : $610.50\r\n"
            "Memo : April Payment\r\n\r\n"
            "Paid By : DEE FOX\r\nDate : 03/20/2001\r\nAmount : $400.00\r\n"
            "Memo : March Payment\r\n\r\n"
            "Paid By : Eve  Kim\r\nDate : 03/20/2001\r\nAmount : $400.00\r\n"
            "Memo : March Payment\r\n\r\n"
            "Paid By : Jo Lin\r\nDate : 3-25-01\r\nAmount : $350.00\r\n\r\n");
  // Not-paid keeps tenant order and needs an exact name match with a counted payment. "Dee Fox",
  // "Eve Kim" and "ann lee" differ from the payees by case or spacing, so they stay listed even
  // though those payments are shown above.
  EXPECT_EQ(report.not_paid, (std::vector<std::string>{"Bob Ray", "Dee Fox", "Eve Kim", "Gus Poe",
                                                       "Hal Ives", "Ida Wu", "Vacant", "ann lee"}));
}

TEST(PastDueTest, TwoPaymentsBothListedAndVacantPaying) {
  const RegisterSnapshot reg = Register({
      {"Ann Lee", "I", "03/05/2001", 25000, "Half"},
      {"Vacant", "I", "03/06/2001", 100, "Mistake"},
      {"Ann Lee", "I", "03/19/2001", -2500, "Rest"},
  });
  const PastDueReport report =
      BuildPastDueReport(reg, Tenants({"Ann Lee", "Vacant", "Bo Diaz"}), kToday);
  // Both payments by one tenant are listed, a negative amount keeps its sign before the dollar
  // sign, and a payment by "Vacant" clears that name too.
  EXPECT_EQ(report.paid,
            "Paid By : Ann Lee\r\nDate : 03/05/2001\r\nAmount : $250.00\r\nMemo : Half\r\n\r\n"
            "Paid By : Vacant\r\nDate : 03/06/2001\r\nAmount : $1.00\r\nMemo : Mistake\r\n\r\n"
            "Paid By : Ann Lee\r\nDate : 03/19/2001\r\nAmount : -$25.00\r\nMemo : Rest\r\n\r\n");
  EXPECT_EQ(report.not_paid, std::vector<std::string>{"Bo Diaz"});
}

TEST(PastDueTest, EmptyRegisterListsEveryTenant) {
  const PastDueReport report =
      BuildPastDueReport(RegisterSnapshot(), Tenants({"Ann Lee", "Vacant", ""}), kToday);
  EXPECT_EQ(report.paid, "");
  EXPECT_EQ(report.not_paid, (std::vector<std::string>{"Ann Lee", "Vacant", ""}));
}

// The quick reading of the entry window's date forms must agree with the full conversion.
TEST(PastDueTest, StoredDatesReadAsTheFullConversionReadsThem) {
  const char* const texts[] = {
      "03/07/2001",     "3/7/2001",    "03-07-2001",    "3-7-2001",   "12/31/9999",
      "02/29/2000",     "02/29/2001",  "02/30/2001",    "13/01/2001", "0/1/2001",
      "1/0/2001",       "1/1/0099",    "1/1/0100",      "3/7/01",     "3/7/2001x",
      "3/7-2001",       "3//2001",     "March 7, 2001", "2001-03-07", "",
      "  03/07/2001  ", "003/07/2001", "3/7/20011",     "+3/7/2001",  "3/7/ 2001",
  };
  for (const char* text : texts) {
    // Each text is padded with blanks to 20 characters before ReadStoredDate reads it.
    // ParseDateText gets the unpadded text.
    const std::string padded = std::string(text) + std::string(20 - std::strlen(text), ' ');
    EXPECT_EQ(ReadStoredDate(padded), ParseDateText(text)) << '"' << text << '"';
  }
}

class PastDueWindowTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so tmp_ exists before preferences_ and context_ use
  // its path.
  PastDueWindowTest()
      : clock_(QDate(2001, 3, 31)),
        preferences_(QString::fromStdString((tmp_ / "t.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {
    CreateDataFiles(DataDir(tmp_.Path()));
    context_.Company() = {"Oak Rentals", "12 Elm St", "Springfield, IL 62701", "555-0100"};
  }
  // Runs before the members are destroyed, so the preview is deleted while context_ and the
  // dialogs it may use are still alive.
  ~PastDueWindowTest() override {
    if (QWidget* preview = context_.FindWindow("fEZPrint")) delete preview;
  }

  testing::TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  FixedClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
};

TEST_F(PastDueWindowTest, ReportIsPreviewedNeverPrinted) {
  const DataDir dir(tmp_.Path());
  // The entries are linked to units 1A and 1B. Bob's 03/01 payment is 30 days back, so he is
  // reported as not paid.
  ASSERT_TRUE(StoreTransaction(dir, 1,
                               {"Ann Lee", "I", "03/02/2001", Money::FromCents(50000),
                                "March Payment", "Rents Received"},
                               "1A")
                  .ok);
  ASSERT_TRUE(StoreTransaction(
                  dir, 2,
                  {"Bob Ray", "I", "03/01/2001", Money::FromCents(50000), "", "Rents Received"},
                  "1B")
                  .ok);
  TenantRecord ann;
  ann.UnitId = "1A";
  ann.RenterName = "Ann Lee";
  TenantRecord bob = ann;
  bob.UnitId = "1B";
  bob.RenterName = "Bob Ray";
  tmp_.Write("RentInfo.Dat", EncodeRecord(ann.ToRecord()) + EncodeRecord(bob.ToRecord()));

  ShowPastDueReport(context_);

  EXPECT_TRUE(printer_.Printed().empty());
  QWidget* preview = context_.FindWindow("fEZPrint");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());

  const Document& doc = context_.surface().CurrentDocument();
  struct Expected {
    std::string text;
    double size;
  };
  // Order: company lines, title, paid heading, one four-line block per payment, a 60-dash rule,
  // the not-paid heading, then names. Every run is bold and centred.
  const std::vector<Expected> expected = {
      {"Oak Rentals", 18},
      {"12 Elm St", 12},
      {"Springfield, IL 62701", 12},
      {"555-0100", 12},
      {"Past Due Report", 18},
      {"The following tenants have made payments in the last 30 days:", 12},
      {"Paid By : Ann Lee", 10},
      {"Date : 03/02/2001", 10},
      {"Amount : $500.00", 10},
      {"Memo : March Payment", 10},
      {std::string(60, '-'), 12},
      {"The following tenants have NOT made payments in the last 30 days:", 12},
      {"Bob Ray", 10},
  };
  ASSERT_EQ(doc.pages.size(), 1u);
  const std::vector<TextRun>& runs = doc.pages[0].texts;
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, expected[i].text);
    EXPECT_EQ(runs[i].size, expected[i].size) << runs[i].text;
    EXPECT_TRUE(runs[i].bold) << runs[i].text;
    EXPECT_EQ(runs[i].align, Align::kCentre) << runs[i].text;
  }
  EXPECT_EQ(runs[0].y, 1440);

  // The preview offers the same figures for a spreadsheet.
  auto* export_csv = preview->findChild<QPushButton*>("exportCsvButton");
  ASSERT_NE(export_csv, nullptr);
  EXPECT_TRUE(export_csv->isVisible());
  const QString path = QString::fromStdString((tmp_ / "due.csv").string());
  // Queues the file name that the export asks for. The CSV writes the date as 2001-03-02 rather
  // than as stored.
  dialogs_.PushFileName(path);
  export_csv->click();
  const std::string csv = tmp_.Read("due.csv");
  EXPECT_NE(csv.find("Ann Lee"), std::string::npos) << csv;
  EXPECT_NE(csv.find("2001-03-02"), std::string::npos) << csv;
  EXPECT_NE(csv.find("500.00"), std::string::npos) << csv;

  // A preview of a document without an export shows no such command.
  context_.ShowPreview(false);
  // The same button is checked after the second preview, so the window and its button are reused
  // and only hidden.
  EXPECT_FALSE(export_csv->isVisible());
}

// The same register read from the data folder in pieces of any size gives the same report as
// the register read whole, payments on both sides of piece boundaries.
TEST(PastDueTest, ReadInPiecesItIsTheSameReport) {
  std::vector<Entry> entries;
  const char* const names[] = {"Ann Lee", "Bob Ray", "Cy Oh", "Dee Fox", "Eve Kim"};
  const char* const dates[] = {"03/02/2001", "03/01/2001", "4/15/2001", "3-25-01", "junk"};
  // 37 entries: payee n % 5, type "E" when n is a multiple of 4, date (n / 5) % 5, amount n * 100
  // cents, and memo alternating. Payments therefore fall on both sides of every piece boundary
  // tried.
  for (int n = 1; n <= 37; ++n) {
    entries.push_back({names[n % 5], n % 4 ? "I" : "E", dates[(n / 5) % 5], n * 100,
                       n % 2 ? "March Payment" : "M"});
  }
  testing::TempDataDir tmp;
  const DataDir dir(tmp.Path());
  const RegisterSnapshot whole = Register(entries);
  std::string rent;
  // Rent.Dat gets the same transactions re-encoded, and the count is written separately.
  for (int32_t n = 1; n <= whole.Count(); ++n)
    rent += EncodeTransactionRecord(whole.Transaction(n));
  tmp.Write("Rent.Dat", rent);
  ASSERT_TRUE(WriteTransactionCount(dir, whole.Count()).ok);
  const std::vector<TenantRecord> tenants = Tenants({"Ann Lee", "Zed Orr", "Vacant", "Eve Kim"});
  const PastDueReport expected = BuildPastDueReport(whole, tenants, kToday);
  ASSERT_FALSE(expected.paid.empty());
  // The piece sizes cover one, sizes that do not divide 37, one short of the file, the exact file,
  // and larger than the file.
  for (int32_t piece : {1, 2, 5, 36, 37, 2048}) {
    const PastDueReport report = BuildPastDueReport(dir, tenants, kToday, piece);
    EXPECT_EQ(report.paid, expected.paid) << piece;
    EXPECT_EQ(report.not_paid, expected.not_paid) << piece;
    EXPECT_TRUE(report.readable) << piece;
  }

  // A read failing part way would list payers as not paying: the report is marked unread.
  static int reads;
  reads = 0;
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "Rent.Dat" && ++reads == 3 ? EIO : 0;
  });
  const PastDueReport failed = BuildPastDueReport(dir, tenants, kToday, 5);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_FALSE(failed.readable);
}

}  // namespace
}  // namespace tenvora
