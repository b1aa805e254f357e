/*
 * Tests the unit transaction report at four levels: building a listing from a temporary register,
 * working out the default date range, laying the listing out on a capturing printer surface, and
 * driving the report window. Each data test writes kRegister, or records of its own, into a
 * TempDataDir and checks the rows, numbers and balance that BuildTransactionListing returns. The
 * layout tests either call ComposeTransactionListing whole or call StartDocument,
 * ComposeListingHeadings and ComposeListingRows in that order. They then read the text runs back
 * by position. The window tests open UnitRpt through an AppFixture whose today is 7 March 2001, so
 * default ranges and shortcuts are fixed.
 */
#include "reports/unit_rpt.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::FindRun;
using testing::RowAt;
using testing::TempDataDir;
using testing::Txn;

// Every type, a voided entry, dates that are not dates, a transaction without a unit, and
// dates just outside the range.
const std::vector<Txn> kRegister = {
    {"Ann Lee", "I", "03/01/2001", 50000, "March Payment", "Rents Received", "A1"},
    {"Ace Hardware", "E", "3/15/2001", 7500, "Faucet", "Repairs", "A1"},
    {"Ann Lee", "D", "03-05-2001", 30000, "Security", "Deposit", "A1"},
    {"Bob Ray", "D", "03/20/2001", -30000, "Refund", "Deposit", "B2"},
    {"Bob Ray", "C", "03/21/2001", 2500, "Paint", "Credit", "B2"},
    {"Bob Ray", "F", "03/31/2001", 1500, "Late", "Late Fee", "B2"},
    {"Cy Oh", "I", "03/10/2001", 45000, "March Payment", "Rents Received", "A1", true},
    {"Dee Fox", "I", "not a date", 10000, "x", "Rents Received", "A1"},
    {"Eve Kim", "I", "03/12/2001", 20000, "Laundry", "Other Income", ""},
    {"Fay Poe", "E", "04/01/2001", 5000, "Late bill", "Utilities", "A1"},
    {"Gus Ives", "I", "02/28/2001", 5000, "Early", "Rents Received", "A1"},
    {"Hal Wu", "I", "2/30/2001", 5000, "Impossible", "Rents Received", "A1"},
};

// The inclusive range the listing tests use: 02/28 and 04/01 fall just outside it, and 2/30 is no
// date at all.
constexpr DateRange kMarch{Date{2001, 3, 1}, Date{2001, 3, 31}};

// Collects the row numbers in listing order, so a test can see which register records were kept
// and which were skipped.
std::vector<int32_t> Numbers(const TransactionListing& listing) {
  std::vector<int32_t> numbers;
  for (const ListingRow& row : listing.rows) numbers.push_back(row.number);
  return numbers;
}

// Row numbers are record positions in the register, not a running count. Record 8 is absent
// because "not a date" cannot be placed in March, and records 10 to 12 are outside the range or
// invalid. Rows keep register order, not date order, and show dates as entered, so 3/15 precedes
// 03-05 and both separators and unpadded fields are accepted.
TEST(TransactionListingTest, AllUnitsSignsAndBalance) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  const TransactionListing listing = BuildTransactionListing(DataDir(dir.Path()), {}, kMarch);
  ASSERT_TRUE(listing.readable);
  EXPECT_EQ(Numbers(listing), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 9}));
  // Expenses are listed negated, so 7500 becomes -7500. Deposits, credits and fees keep the sign
  // they were entered with, so the refund stays -30000.
  const std::vector<ListingRow> expected_start = {
      {1, "03/01/2001", "Ann Lee", Money::FromCents(50000), "A1", "Rents Received",
       "March Payment"},
      {2, "3/15/2001", "Ace Hardware", Money::FromCents(-7500), "A1", "Repairs", "Faucet"},
      {3, "03-05-2001", "Ann Lee", Money::FromCents(30000), "A1", "Deposit", "Security"},
      {4, "03/20/2001", "Bob Ray", Money::FromCents(-30000), "B2", "Deposit", "Refund"},
      {5, "03/21/2001", "Bob Ray", Money::FromCents(2500), "B2", "Credit", "Paint"},
      {6, "03/31/2001", "Bob Ray", Money::FromCents(1500), "B2", "Late Fee", "Late"},
  };
  EXPECT_EQ(std::vector<ListingRow>(listing.rows.begin(), listing.rows.begin() + 6),
            expected_start);
  // The voided income still takes a row, with its payee prefixed and its amount cleared to zero.
  EXPECT_EQ(listing.rows[6].payee, "VOIDED : Cy Oh");
  EXPECT_EQ(listing.rows[6].amount, Money());
  EXPECT_EQ(listing.rows[7].unit, "");  // no unit: listed under All Units
  // Only income and expenses move the balance: 500 - 75 + 0 + 200.
  EXPECT_EQ(listing.balance, Money::FromCents(62500));
}

// For A1 the rows are records 1, 2, 3 and the voided 7. The balance is 50000 - 7500 = 42500 cents,
// since the deposit and the void add nothing.
TEST(TransactionListingTest, OneUnitAndTheEmptyUnitId) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  const DataDir data(dir.Path());
  const TransactionListing a1 = BuildTransactionListing(data, std::string("A1"), kMarch);
  EXPECT_EQ(Numbers(a1), (std::vector<int32_t>{1, 2, 3, 7}));
  EXPECT_EQ(a1.balance, Money::FromCents(42500));
  // A unit saved with an empty id must not collect the transactions without a unit.
  const TransactionListing empty = BuildTransactionListing(data, std::string(), kMarch);
  EXPECT_TRUE(empty.rows.empty());
  EXPECT_EQ(empty.balance, Money());
  // An unknown unit id gives an empty listing rather than falling back to all units.
  EXPECT_TRUE(BuildTransactionListing(data, std::string("Z9"), kMarch).rows.empty());
}

TEST(TransactionListingTest, DamagedOrMissingRegister) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  // A Rent.Dat cut off in the middle of record 3: the first two are listed, none crashes.
  const std::string rent = dir.Read("Rent.Dat");
  // Two whole records plus 40 bytes of the third: the partial record must be dropped, not read.
  dir.Write("Rent.Dat", rent.substr(0, 2 * kTransactionRecordSize + 40));
  // A link file this short leaves the surviving rows with no unit, as checked below.
  dir.Write("UnitLink.Dat", "A1");
  const TransactionListing cut = BuildTransactionListing(DataDir(dir.Path()), {}, kMarch);
  EXPECT_TRUE(cut.readable);
  EXPECT_EQ(Numbers(cut), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(cut.rows[0].unit, "");

  std::filesystem::remove(dir / "Rent.Dat");
  // A directory under the register's name makes the read fail, so readable is false rather than
  // the listing merely being empty.
  std::filesystem::create_directory(dir / "Rent.Dat");  // there, but no file to read
  EXPECT_FALSE(BuildTransactionListing(DataDir(dir.Path()), {}, kMarch).readable);
}

// From is the earliest valid date in the register, as entered. To is the latest valid date when
// that is after today, otherwise today in the given format. With no usable date, From stays empty.
// In the third case 4-2-2001 is after 3-7-2001, so it is kept as entered; in the fourth both dates
// are past, so today wins.
TEST(WholeRegisterRangeTest, FromTheEarliestToTheLatestOrToday) {
  struct Case {
    const char* what;
    std::vector<Txn> register_;
    Date today;
    DateRangeText range;
  };
  const Case cases[] = {
      {"empty register", {}, Date{2001, 3, 7}, {"", "3-7-2001"}},
      {"no valid date",
       {{"A", "I", "2/30/2001"}, {"B", "I", "soon"}},
       Date{2001, 3, 7},
       {"", "3-7-2001"}},
      {"late-entered earlier and post-dated",
       {{"A", "I", "03/05/2001"}, {"B", "E", "4-2-2001"}, {"C", "I", "12/31/2000"}},
       Date{2001, 3, 7},
       {"12/31/2000", "4-2-2001"}},
      {"all in the past",
       {{"A", "I", "03/05/2000"}, {"B", "I", "01/02/2000"}},
       Date{2001, 3, 7},
       {"01/02/2000", "3-7-2001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataDir dir;
    testing::WriteRegister(dir, c.register_);
    EXPECT_EQ(WholeRegisterRange(DataDir(dir.Path()), c.today, "m-d-yyyy"), c.range);
  }
}

// A document composed here lands on printer_ when printed, or stays on surface_ for preview;
// company_ supplies the heading lines.
class ListingDocumentTest : public ::testing::Test {
 protected:
  CapturingPrinter printer_;
  Surface surface_{printer_};
  CompanyInfo company_{"Oak Rentals", "1 Main St", "Springfield, IL", "555-0100"};
};

// Composes the A1 listing for print, which must give exactly one printed document of one page,
// titled after the unit.
TEST_F(ListingDocumentTest, HeadingsColumnsAndBalanceLine) {
  TempDataDir dir;
  testing::WriteRegister(dir, kRegister);
  const TransactionListing listing =
      BuildTransactionListing(DataDir(dir.Path()), std::string("A1"), kMarch);
  ComposeTransactionListing(surface_, company_, std::string("A1"), listing, false);
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& doc = printer_.Last();
  EXPECT_EQ(doc.title, "Transaction Listing - A1");
  ASSERT_EQ(doc.pages.size(), 1u);
  const Page& page = doc.pages[0];
  const TextRun* title = FindRun(doc, "Transaction Listing");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->size, 18);
  EXPECT_TRUE(title->bold);
  const TextRun* unit = FindRun(doc, " Unit ID : A1");
  ASSERT_TRUE(unit);
  // The period under the heading; the columns stand below it, 3780 or lower.
  const TextRun* period = FindRun(doc, "Period : 03/01/2001 Through 03/31/2001");
  ASSERT_TRUE(period);
  EXPECT_GT(period->y, unit->y);
  EXPECT_EQ(period->align, Align::kCentre);
  const int heading_y = FindRun(doc, "ID")->y;
  EXPECT_GE(heading_y, 3780);
  EXPECT_GE(heading_y, period->y + 230);  // below the 10-point period line
  // Headings and cells are placed by their left x in twips. CATEGORY is headed at 6120 while its
  // cells start at 6480.
  EXPECT_EQ(RowAt(page, heading_y),
            (std::vector<std::string>{"720:ID", "1080:DATE", "2160:PAYEE", "4320:AMOUNT",
                                      "5400:UNIT", "6120:CATEGORY", "7920:MEMO"}));
  EXPECT_TRUE(FindRun(doc, "ID")->bold);
  EXPECT_EQ(FindRun(doc, "ID")->size, 8);
  // The first data row sits 360 below the headings, and each later row 180 below the one before.
  const int first_row = heading_y + 360;
  EXPECT_EQ(RowAt(page, first_row),
            (std::vector<std::string>{"720:1", "1080:03/01/2001", "2160:Ann Lee", "4320:$500.00",
                                      "5400:A1", "6480:Rents Received", "7920:March Payment"}));
  // Negative amounts are shown in parentheses.
  EXPECT_EQ(RowAt(page, first_row + 180)[3], "4320:($75.00)");
  EXPECT_FALSE(FindRun(doc, "Ace Hardware")->bold);
  // Four rows, then 360 further down.
  const int balance_y = first_row + 4 * 180 + 360;
  // The balance line carries the A1 total of 42500 cents, with its label under PAYEE and its
  // figure at 5040.
  EXPECT_EQ(RowAt(page, balance_y),
            (std::vector<std::string>{"2160:Current Balance", "5040:$425.00"}));
}

// With no unit chosen the "Unit ID" caption is left out, and with preview requested nothing goes
// to the printer.
TEST_F(ListingDocumentTest, AllUnitsCaptionAndPagesWithoutRepeatedHeadings) {
  std::vector<ListingRow> rows;
  for (int32_t n = 1; n <= 100; ++n) {
    rows.push_back({n, "03/01/2001", "Payee " + std::to_string(n), Money::FromCents(100), "A1",
                    "Repairs", "New faucet"});
  }
  TransactionListing listing{rows, Money::FromCents(-100)};
  ComposeTransactionListing(surface_, company_, std::nullopt, listing, true);
  EXPECT_TRUE(printer_.Printed().empty());  // kept for the preview
  const Document& doc = surface_.CurrentDocument();
  ASSERT_EQ(doc.pages.size(), 2u);
  // Margins of 1080: the 57th row ends below 15840 - 1080 - 500, so the 58th starts at 720.
  int page = -1;
  // Row 57 stands at 4140 + 56 * 180 = 14220, inside the limit of 14260. Row 58 would stand at
  // 14400, so it opens page two at 720.
  EXPECT_EQ(FindRun(doc, "Payee 57", &page)->y, 4140 + 56 * 180);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(FindRun(doc, "Payee 58", &page)->y, 720);
  EXPECT_EQ(page, 1);
  // Rows 58 to 100 make 43 rows on page two, so the balance stands 43 * 180 + 360 below 720, at
  // 8820.
  EXPECT_EQ(FindRun(doc, "Current Balance", &page)->y, 720 + 43 * 180 + 360);
  const std::vector<std::string> second = testing::PageTexts(doc.pages[1]);
  // The column headings appear on the first page only.
  EXPECT_EQ(std::find(second.begin(), second.end(), "PAYEE"), second.end());
  for (const TextRun& run : doc.pages[0].texts)
    EXPECT_EQ(run.text.find("Unit ID"), std::string::npos);
}

// The cells of one column from `y` down to (not including) `below`, joined by blanks.
std::string ColumnText(const Page& page, int x, int y, int below) {
  std::vector<const TextRun*> runs;
  for (const TextRun& run : page.texts) {
    if (run.x == x && run.y >= y && run.y < below) runs.push_back(&run);
  }
  // Runs are gathered in page order; sorting by y reads a wrapped cell's lines from top to bottom.
  std::sort(runs.begin(), runs.end(),
            [](const TextRun* a, const TextRun* b) { return a->y < b->y; });
  std::string text;
  for (const TextRun* run : runs) text += (text.empty() ? "" : " ") + run->text;
  return text;
}

TEST_F(ListingDocumentTest, LongCellsWrapInTheirColumnsAndTheRowGrows) {
  using C = ListingColumns;
  const std::string memo = "Paid the plumber for the\r\nkitchen sink and the tap in B2";
  const std::vector<ListingRow> rows = {
      {1, "03/01/2001", "Springfield Water and Sewer Department", Money::FromCents(4250), "A1",
       "Cleaning and Maintenance", memo},
      {2, "03/02/2001", "Ann Lee", Money::FromCents(500), "A1", "Rents Received",
       std::string(50, 'W')},
      {3, "03/03/2001", "Bob Ray", Money::FromCents(500), "B2", "Rents Received", "March"}};
  // Starts a fresh document, then draws headings, then rows from 4140. ComposeListingRows returns
  // the y just below the last row.
  surface_.SurfaceAction(Surface::StartDocument);
  ComposeListingHeadings(surface_);
  const int end = ComposeListingRows(surface_, rows, 4140);
  const Page& page = surface_.CurrentDocument().pages.at(0);
  // The page is 12240 wide with margins of 1440, so the memo column may run to 10800.
  const int right = 12240 - 1440;
  struct Column {
    int x;
    int right;
  };
  // Each column's text must end a cell gap before the next column starts; the memo column is
  // bounded by the right margin instead, hence right + kCellGap. No run may carry the memo's CR
  // LF, which has to become a break between words.
  for (const Column& column :
       {Column{C::kDate, C::kPayee}, Column{C::kPayee, C::kAmount}, Column{C::kUnit, C::kCategory},
        Column{C::kCategory, C::kMemo}, Column{C::kMemo, right + Surface::kCellGap}}) {
    for (const TextRun& run : page.texts) {
      if (run.x != column.x) continue;
      EXPECT_LE(run.x + run.width, column.right - Surface::kCellGap) << run.text;
      EXPECT_EQ(run.text.find_first_of("\r\n"), std::string::npos) << run.text;
    }
  }
  // Row 1 holds every word; row 2 starts below its tallest cell.
  const TextRun* second = FindRun(surface_.CurrentDocument(), "2");
  ASSERT_TRUE(second);
  EXPECT_GT(second->y, 4140 + 180);
  // A grown row still advances the next row by whole lines of 180.
  EXPECT_EQ((second->y - 4140) % 180, 0);
  EXPECT_EQ(ColumnText(page, C::kCategory, 4140, second->y), "Cleaning and Maintenance");
  EXPECT_EQ(ColumnText(page, C::kPayee, 4140, second->y), "Springfield Water and Sewer Department");
  // Read back in order, the wrapped pieces give the memo's words with the CR LF turned into a
  // single blank.
  EXPECT_EQ(ColumnText(page, C::kMemo, 4140, second->y),
            "Paid the plumber for the kitchen sink and the tap in B2");
  // A fifty-letter word goes on over lines of its own, whole.
  const TextRun* third = FindRun(surface_.CurrentDocument(), "3");
  ASSERT_TRUE(third);
  std::string word = ColumnText(page, C::kMemo, second->y, third->y);
  word.erase(std::remove(word.begin(), word.end(), ' '), word.end());
  EXPECT_EQ(word, std::string(50, 'W'));
  // The unbroken word takes more than one line, so row 3 starts more than one line below row 2.
  EXPECT_GT(third->y, second->y + 180);
  // The returned y is one line below the last row.
  EXPECT_EQ(end, third->y + 180);
}

TEST_F(ListingDocumentTest, AGrownRowAtThePageFootStartsTheNextPage) {
  std::vector<ListingRow> rows;
  for (int32_t n = 1; n <= 55; ++n) {
    rows.push_back({n, "03/01/2001", "Payee " + std::to_string(n), Money::FromCents(100), "A1",
                    n == 55 ? "Cleaning and Maintenance" : "Repairs", "memo"});
  }
  surface_.SurfaceAction(Surface::StartDocument);
  ComposeListingHeadings(surface_);
  // Margins of 1440: a one-line row 55 would stand at 4140 + 54 * 180 = 13860, within
  // 15840 - 1440 - 500, but its second line would not.
  ComposeListingRows(surface_, rows, 4140);
  int page = -1;
  const TextRun* last = FindRun(surface_.CurrentDocument(), "Payee 55", &page);
  ASSERT_TRUE(last);
  // Row 55 moves whole. The limit is 15840 - 1440 - 500 = 13900, and its second line would fall at
  // 14040, so both lines go to the top of page two.
  EXPECT_EQ(page, 1);
  EXPECT_EQ(last->y, 720);
  EXPECT_TRUE(FindRun(surface_.CurrentDocument(), "Maintenance", &page));
  EXPECT_EQ(page, 1);
  const TextRun* before = FindRun(surface_.CurrentDocument(), "Payee 54", &page);
  ASSERT_TRUE(before);
  EXPECT_EQ(page, 0);
  // Row 54 stays on page one at 4140 + 53 * 180 = 13680.
  EXPECT_EQ(before->y, 4140 + 53 * 180);
}

// Each test starts with today at 7 March 2001 and with the shared register and units A1 and B2 in
// the fixture's directory. Any windows left open are deleted afterwards.
class UnitRptWindowTest : public testing::AppFixture {
 protected:
  UnitRptWindowTest() : AppFixture(QDate(2001, 3, 7)) {
    testing::WriteRegister(tmp_, kRegister);
    testing::WriteUnits(tmp_, {"A1", "B2"});
  }
  ~UnitRptWindowTest() override { DeleteOpenWindows(); }
};

TEST_F(UnitRptWindowTest, OpensWithUnitsAndDefaultRange) {
  UnitRpt* window = OpenUnitRpt(context_);
  // The list holds All Units followed by the two units, and All Units is chosen.
  ASSERT_EQ(window->UnitList()->count(), 3);
  EXPECT_EQ(window->UnitList()->item(0)->text(), "All Units");
  EXPECT_EQ(window->UnitList()->currentRow(), 0);
  // Transaction 11 was entered late with the earliest date; 04/01/2001 is after today.
  EXPECT_EQ(window->FromEdit()->text(), "02/28/2001");
  EXPECT_EQ(window->ToEdit()->text(), "4-1-2001");
  EXPECT_EQ(window->windowTitle(), "Transaction Report");
  // This week runs from Sunday 03-04 to today, both written as mm-dd-yyyy.
  window->Shortcut(RangeShortcut::kThisWeek);  // 7 March 2001 was a Wednesday
  EXPECT_EQ(window->FromEdit()->text(), "03-04-2001");
  EXPECT_EQ(window->ToEdit()->text(), "03-07-2001");
}

// Each refusal returns false and shows one message, and the messages come in the order the checks
// were hit. The window stays up with nothing printed.
TEST_F(UnitRptWindowTest, RefusesBadDatesThenPrintsAndHides) {
  UnitRpt* window = OpenUnitRpt(context_);
  window->FromEdit()->setText("soon");
  EXPECT_FALSE(window->MakeReport(false));
  window->FromEdit()->setText("03/01/2001");
  window->ToEdit()->setText("03/32/2001");
  EXPECT_FALSE(window->MakeReport(false));
  // A From after To would list nothing and show a $0.00 balance.
  window->ToEdit()->setText("02/28/2001");
  EXPECT_FALSE(window->MakeReport(false));
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"You must enter a Valid 'From' Date to generate the Report.",
                         "You must enter a valid 'Through' Date to generate the Report.",
                         "The From date is after the To date."}));
  EXPECT_TRUE(printer_.Printed().empty());
  EXPECT_TRUE(window->isVisible());

  window->ToEdit()->setText("03/31/2001");
  window->UnitList()->setCurrentRow(2);  // B2
  // With valid dates and B2 chosen, the print succeeds: one document goes to the printer and the
  // window hides.
  ASSERT_TRUE(window->MakeReport(false));
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_TRUE(FindRun(printer_.Last(), " Unit ID : B2"));
  EXPECT_TRUE(FindRun(printer_.Last(), "$0.00"));  // B2's balance: no income, no expense
  EXPECT_FALSE(window->isVisible());
}

// After a print, Present shows the window again. A view then composes the same runs onto the
// surface without sending a second document to the printer.
TEST_F(UnitRptWindowTest, ViewGivesTheSameLinesAsPrint) {
  UnitRpt* window = OpenUnitRpt(context_);
  window->ToEdit()->setText("03/31/2001");
  ASSERT_TRUE(window->MakeReport(false));
  const Document printed = printer_.Last();
  window->Present();
  ASSERT_TRUE(window->MakeReport(true));
  EXPECT_EQ(printer_.Printed().size(), 1u);
  const Document& viewed = context_.surface().CurrentDocument();
  ASSERT_EQ(viewed.pages.size(), printed.pages.size());
  EXPECT_EQ(viewed.pages[0].texts, printed.pages[0].texts);
}

}  // namespace
}  // namespace tenvora
