/*
 * Tests the rent roll: which register entries count as rent for a month, how the roll is printed,
 * and the window that asks for it. Entry rows are encoded as transactions with category "Rents
 * Received", each with a unit link. They are either held in memory as a snapshot or written to a
 * temporary data folder. Tenants supply each unit's due day and rent. The window tests run
 * OpenRentRoll with a fixed clock and a capturing printer and find widgets by object name.
 */
#include "reports/rent_roll.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// One register row: its unit goes to UnitLink.Dat, and everything else goes to Rent.Dat.
struct Entry {
  const char* payee;
  const char* type;
  const char* date;
  int64_t cents;
  const char* memo;
  const char* unit;
};

std::string RentDat(const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& e : entries) {
    bytes += EncodeTransactionRecord(
        {e.payee, e.type, e.date, Money::FromCents(e.cents), e.memo, "Rents Received"});
  }
  return bytes;
}

std::string UnitLinkDat(const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& e : entries) bytes += EncodeUnitLinkRecord(e.unit);
  return bytes;
}

// The count is the number of entries, so the snapshot covers exactly them.
RegisterSnapshot Register(const std::vector<Entry>& entries) {
  return RegisterSnapshot(static_cast<int32_t>(entries.size()), RentDat(entries),
                          UnitLinkDat(entries));
}

TenantRecord Tenant(std::string unit, std::string name, std::string due, std::string rent) {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit);
  tenant.RenterName = std::move(name);
  tenant.RentDueDay = std::move(due);
  tenant.RentAmount = std::move(rent);
  return tenant;
}

// 1A has two records, and the expected rolls show due day 1 and 500.00 for it, so the earlier
// record is the one used.
const std::vector<TenantRecord> kTenants = {
    Tenant("1A", "Ann Lee", "1", "500.00"), Tenant("2B", "Bob Ray", "5", "610.50"),
    Tenant("1A", "Old Record", "9", "999.99"),  // a later record of the same unit
};

// An entry counts here when its memo contains "March Payment" with that case and its date falls in
// 2001. The type is not checked, "3/6/01" counts as 2001, and entries with no tenant or no unit
// still appear, with due day and rent empty. The total is 50000 + 61050 + 30000 - 5000 = 136050
// cents.
TEST(RentRollTest, MemoAndYearMatchInNumberOrder) {
  const RegisterSnapshot reg = Register({
      {"Ann Lee", "I", "03/01/2001", 50000, "March Payment", "1A"},
      {"Bob Ray", "E", "3/6/01", 61050, "March Payment", "2B"},               // type ignored
      {"Cy Oh", "I", "03/02/2001", 40000, "march payment", "2B"},             // case counts
      {"Dee Fox", "I", "03/02/2000", 40000, "March Payment", "2B"},           // other year
      {"Eve Kim", "D", "03-10-2001", 30000, "Late March Payment fee", "9Z"},  // no tenant
      {"Gus Poe", "I", "04/01/2001", 20000, "April Payment", "1A"},           // other month
      {"Hal Ives", "I", "not a date", 20000, "March Payment", "1A"},          // no year
      {"Ida Wu", "I", "3/30/2001", -5000, "March Payment", ""},               // no unit
  });
  const RentRollReport report = BuildRentRoll(reg, kTenants, "March", "2001");

  const std::vector<RentRollEntry> expected = {
      {"1A", "1", "03/01/2001", "500.00", Money::FromCents(50000), "Ann Lee", "March Payment"},
      {"2B", "5", "3/6/01", "610.50", Money::FromCents(61050), "Bob Ray", "March Payment"},
      {"9Z", "", "03-10-2001", "", Money::FromCents(30000), "Eve Kim", "Late March Payment fee"},
      {"", "", "3/30/2001", "", Money::FromCents(-5000), "Ida Wu", "March Payment"},
  };
  EXPECT_EQ(report.entries, expected);
  EXPECT_EQ(report.total, Money::FromCents(50000 + 61050 + 30000 - 5000));
}

TEST(RentRollTest, YearIsComparedAsFourDigits) {
  const RegisterSnapshot reg = Register({{"Ann Lee", "I", "3/1/01", 50000, "March Payment", "1A"}});
  EXPECT_EQ(BuildRentRoll(reg, kTenants, "March", "2001").entries.size(), 1u);
  // The year argument is matched as written: a short year, or one with a blank, finds nothing,
  // even though the stored "3/1/01" is read as 2001.
  for (const char* year : {"01", "1", " 2001", "2001 ", "2000"}) {
    EXPECT_TRUE(BuildRentRoll(reg, kTenants, "March", year).entries.empty()) << year;
  }
}

// The same register read from the data folder in pieces of any size gives the same report,
// and the same printed document, as the register read whole; payments sit on both sides of
// piece boundaries, and the count runs past the last stored record.
TEST(RentRollTest, ReadInPiecesItIsTheSameReport) {
  // 41 entries, all dated in March 2001. Every third has an April memo, leaving 41 - 13 = 28 in
  // the roll. Units cycle through 1A, 2B, none and 9Z.
  std::vector<Entry> entries;
  const char* const units[] = {"1A", "2B", "", "9Z"};
  for (int n = 1; n <= 41; ++n) {
    const bool march = n % 3 != 0;
    entries.push_back({"Payee", n % 5 ? "I" : "E", n % 7 ? "03/01/2001" : "3/9/01", n * 100,
                       march ? "March Payment" : "April Payment", units[n % 4]});
  }
  testing::TempDataDir tmp;
  const DataDir dir(tmp.Path());
  tmp.Write("Rent.Dat", RentDat(entries));
  tmp.Write("UnitLink.Dat", UnitLinkDat(entries));
  // The stored count is 43, while only 41 records are written.
  ASSERT_TRUE(WriteTransactionCount(dir, 43).ok);
  const RegisterSnapshot whole(43, RentDat(entries), UnitLinkDat(entries));
  const RentRollReport expected = BuildRentRoll(whole, kTenants, "March", "2001");
  ASSERT_EQ(expected.entries.size(), 28u);
  {
    // A Rent.Dat that cannot be measured or read is no rent roll.
    for (IoCall call : {IoCall::kStat, IoCall::kRead}) {
      // The hook fails just the chosen call, with EIO, and only for Rent.Dat; it is cleared each
      // time so that later reads are unaffected.
      SetIoFaultHookForTesting([call](IoCall made, const std::filesystem::path& path) {
        return made == call && path.filename() == "Rent.Dat" ? EIO : 0;
      });
      EXPECT_FALSE(BuildRentRoll(dir, kTenants, "March", "2001", 7).readable);
      SetIoFaultHookForTesting(nullptr);
    }
    // The same call with no hook succeeds, so the failures above come from the hook.
    EXPECT_TRUE(BuildRentRoll(dir, kTenants, "March", "2001", 7).readable);
  }

  CapturingPrinter printer;
  Surface surface(printer);
  const CompanyInfo company{"Oak Rentals", "12 Elm St", "Springfield, IL 62701", "555-0100"};
  ComposeRentRoll(surface, company, "March", "2001", expected);
  const Document expected_document = printer.Last();
  EXPECT_EQ(expected_document.title, "Rent Roll - March 2001");
  // Pieces of one record, a few records, just under the record count, equal to the stored count
  // and far beyond it must all match the whole read, page by page.
  for (int32_t piece : {1, 2, 3, 7, 40, 43, 2048}) {
    const RentRollReport report = BuildRentRoll(dir, kTenants, "March", "2001", piece);
    EXPECT_EQ(report.entries, expected.entries) << piece;
    EXPECT_EQ(report.total, expected.total) << piece;
    ComposeRentRoll(surface, company, "March", "2001", report);
    const Document& document = printer.Last();
    ASSERT_EQ(document.pages.size(), expected_document.pages.size()) << piece;
    for (std::size_t page = 0; page < document.pages.size(); ++page) {
      EXPECT_EQ(document.pages[page].texts, expected_document.pages[page].texts) << piece;
    }
  }
}

// Collects every page's runs in order, so a whole document can be compared at once.
std::vector<std::string> Texts(const Document& document) {
  std::vector<std::string> texts;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) texts.push_back(run.text);
  }
  return texts;
}

class RentRollWindowTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so tmp_ exists before preferences_ takes its path, and
  // every object context_ refers to exists before context_ does.
  RentRollWindowTest()
      : clock_(QDate(2001, 3, 31)),
        preferences_(QString::fromStdString((tmp_ / "t.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {
    // Tests that write no files of their own still find data files and print an empty roll.
    CreateDataFiles(DataDir(tmp_.Path()));
    context_.Company() = {"Oak Rentals", "12 Elm St", "Springfield, IL 62701", "555-0100"};
    context_.SetMainWindow(&main_);
  }

  testing::TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  FixedClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
  QWidget main_;
};

// The month and year default from the clock's day, Mar-31-2001, and the year list runs from that
// year back ten years. Cancel hides the window without printing, and opening it again returns the
// same window.
TEST_F(RentRollWindowTest, OpensOnThisMonthAndYear) {
  RentRoll* window = OpenRentRoll(context_);
  EXPECT_EQ(window->windowTitle(), "Rent Roll Report");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->size(), QSize(TwipsToPixels(6585), TwipsToPixels(3000)));
  EXPECT_EQ(window->findChild<QGroupBox*>("monthYearFrame")->title(), "Select a Month and Year");

  auto* month = window->findChild<QComboBox*>("monthCombo");
  auto* year = window->findChild<QComboBox*>("yearCombo");
  ASSERT_TRUE(month && year);
  EXPECT_TRUE(month->isEditable());
  EXPECT_TRUE(year->isEditable());
  EXPECT_EQ(month->currentText(), "March");
  QStringList months;
  for (int i = 0; i < month->count(); ++i) months << month->itemText(i);
  EXPECT_EQ(months, QStringList({"January", "February", "March", "April", "May", "June", "July",
                                 "August", "September", "October", "November", "December"}));
  QStringList years;
  for (int i = 0; i < year->count(); ++i) years << year->itemText(i);
  EXPECT_EQ(years, QStringList({"2001", "2000", "1999", "1998", "1997", "1996", "1995", "1994",
                                "1993", "1992", "1991"}));
  EXPECT_EQ(year->currentText(), "2001");
  EXPECT_EQ(window->findChild<QLabel*>("criteriaLabel")->text(),
            "For this report to compile correctly, the following criteria must be met: 1. The "
            "transaction must be marked as an Income. 2. The Memo field must have \"Payment\" in "
            "the text. 3. The transaction must have a unit assignment.");

  window->findChild<QPushButton*>("cancelButton")->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(printer_.Printed().empty());
  EXPECT_EQ(OpenRentRoll(context_), window);
}

// Rent.IDX holds the count, 3. The plumbing entry has no payment memo and is left out. 9Z has no
// tenant, so its due date and amount due print empty. The total is $500.00 + $300.00 = $800.00.
TEST_F(RentRollWindowTest, PrintListsThePaymentsAndTheTotalThenHides) {
  const DataDir dir(tmp_.Path());
  const std::vector<Entry> entries = {
      {"Ann Lee", "I", "03/01/2001", 50000, "March Payment", "1A"},
      {"Zed Co", "E", "03/02/2001", 12345, "Plumbing", "1A"},
      {"Eve Kim", "I", "03/04/2001", 30000, "March Payment", "9Z"},
  };
  tmp_.Write("Rent.Dat", RentDat(entries));
  tmp_.Write("UnitLink.Dat", UnitLinkDat(entries));
  tmp_.Write("Rent.IDX", "3\r\n");
  tmp_.Write("RentInfo.Dat", EncodeRecord(kTenants[0].ToRecord()));

  RentRoll* window = OpenRentRoll(context_);
  window->findChild<QPushButton*>("printButton")->click();

  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& doc = printer_.Last();
  EXPECT_EQ(Texts(doc), (std::vector<std::string>{"Oak Rentals",
                                                  "12 Elm St",
                                                  "Springfield, IL 62701",
                                                  "555-0100",
                                                  "Rent Roll",
                                                  "March - 2001",
                                                  "The following rents have been paid this month:",
                                                  "Unit ID : 1A",
                                                  "Date Due : 1",
                                                  "Date Paid : 03/01/2001",
                                                  "Amount Due : 500.00",
                                                  "Amount Paid : $500.00",
                                                  "Paid by : Ann Lee",
                                                  "Purpose : March Payment",
                                                  "Unit ID : 9Z",
                                                  "Date Due : ",
                                                  "Date Paid : 03/04/2001",
                                                  "Amount Due : ",
                                                  "Amount Paid : $300.00",
                                                  "Paid by : Eve Kim",
                                                  "Purpose : March Payment",
                                                  "*****************************************",
                                                  "Amount Collected For March : $800.00"}));
  // The first six runs (four company lines, the title and the month line) are bold and centred;
  // the rest are plain and left-aligned.
  const std::vector<TextRun>& runs = doc.pages.at(0).texts;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const bool heading = i < 6;
    EXPECT_EQ(runs[i].bold, heading) << runs[i].text;
    EXPECT_EQ(runs[i].align, heading ? Align::kCentre : Align::kLeft) << runs[i].text;
  }
  EXPECT_EQ(runs[4].size, 18);
  EXPECT_EQ(runs[5].size, 12);
  EXPECT_EQ(runs[6].size, 10);
}

// The typed month is used as it stands in the heading and the total. With no entries the document
// has nine runs: four company lines, the title, the month line, the intro line, the stars and the
// total.
TEST_F(RentRollWindowTest, TypedMonthThatMatchesNothing) {
  RentRoll* window = OpenRentRoll(context_);
  window->findChild<QComboBox*>("monthCombo")->setEditText("Marchh");
  window->findChild<QPushButton*>("printButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const std::vector<std::string> texts = Texts(printer_.Last());
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[5], "Marchh - 2001");
  EXPECT_EQ(texts[texts.size() - 2], "*****************************************");
  EXPECT_EQ(texts.back(), "Amount Collected For Marchh : $0.00");
  EXPECT_EQ(texts.size(), 9u);
}

}  // namespace
}  // namespace tenvora
