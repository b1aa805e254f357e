/*
 * Checks how a transaction listing is laid out on a Surface whose documents a CapturingPrinter
 * keeps. The tests compare ListingRowComposer, row by row, with ComposeListingRows over a set of
 * awkward rows. They test which rows AddPlain places straight, and compare ListingAmountText with
 * FormatMoney. ComposeTransactionReport, which reads the register as it composes, must print the
 * same document as composing a gathered BuildTransactionListing. An I/O fault hook makes a chosen
 * read of the register fail, and the report must then return false and print nothing. The fixture
 * clears that hook after each test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/format.h"
#include "data/io_faults.h"
#include "reports/listing_composer.h"
#include "reports/report_data.h"
#include "reports/unit_rpt.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using testing::Txn;

const CompanyInfo kCompany{"Oak Rentals", "1 Main St", "Springfield, IL", "555-0100"};

// Page by page, every run, line and position.
void ExpectSameDocument(const Document& got, const Document& want) {
  // Sizes are asserted before indexing, so a shorter page stops the check rather than reading past
  // its end.
  EXPECT_EQ(got.title, want.title);
  ASSERT_EQ(got.pages.size(), want.pages.size());
  for (std::size_t p = 0; p < got.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    const std::vector<TextRun>& a = got.pages[p].texts;
    const std::vector<TextRun>& b = want.pages[p].texts;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "run " << i;
    EXPECT_EQ(got.pages[p].lines, want.pages[p].lines);
  }
}

// Cells a listing meets, beside plain ones: letters outside ASCII, a tab, line breaks, a form
// feed, texts that wrap or reach their column's edge letter by letter, a word wider than its
// column, blanks inside, bars and semicolons, empty cells.
std::vector<ListingRow> AwkwardRows() {
  std::vector<ListingRow> rows;
  // Each row gets the next number, from 1.
  int32_t n = 0;
  auto add = [&](std::string date, std::string payee, int64_t cents, std::string unit,
                 std::string category, std::string memo) {
    rows.push_back({++n, std::move(date), std::move(payee), Money::FromCents(cents),
                    std::move(unit), std::move(category), std::move(memo)});
  };
  add("03/01/2001", "Ann Lee", 50000, "A1", "Rents Received", "March Payment");
  add("3/15/2001", "Zoë Müller", -7500, "Ü2", "Repairs", "Café sign");
  add("Jan-5-2026", "Tab\there", 1, "A1", "Repairs", "a\tb");
  add("03/02/2001", "Line\r\nbreak", 2, "A1", "Utilities", "one\rtwo\nthree");
  add("03/03/2001", "Feed\fpage", 3, "A1", "Utilities", "");
  add("", "", 0, "", "", "");
  add(" 3/5/2001", "  ", 0, " A1", "Rents ", "  two  blanks  ");
  add("03/04/2001", "Bob Ray | Sons; Plumbing and Heating Contractors of Springfield", 123456789012,
      "B2", "Cleaning and Maintenance", "Replaced  the   faucet");
  add("12-31-2025", "Ann", -1, "A1", "Rents", std::string(50, 'W'));
  // Growing texts cross each column's edge, by letters and by words.
  for (int k = 1; k <= 60; k += 3) {
    add("1/1/2001", std::string(k, 'm'), k, std::string(k / 4 + 1, 'U'), std::string(k, 'i'),
        std::string(k, 'W'));
    std::string words;
    for (int w = 0; w < k / 3 + 1; ++w) words += w % 2 ? "Ta " : "AV ";
    add("1/2/2001", words, -k, "A1", words, words);
  }
  // Enough plain rows for several pages, and a grown row at a page's foot.
  for (int k = 0; k < 150; ++k) {
    // Amounts k * 997 - 40000 run from -40000 to 108553 cents, so signs vary. Row 107 alone takes
    // the longer category, which gives the grown row near a page's foot.
    add(std::to_string(1 + k % 12) + "/" + std::to_string(1 + k % 28) + "/2001",
        k % 7 ? "City Water Dept" : "Ace Hardware", k * 997 - 40000, "A" + std::to_string(k % 5),
        k == 107 ? "Cleaning and Maintenance" : "Utilities", k % 3 ? "Water" : "Monthly bill");
  }
  return rows;
}

class TransactionReportTest : public ::testing::Test {
 protected:
  // Clears the hook so a failing one set by a test cannot reach the tests after it.
  ~TransactionReportTest() override { SetIoFaultHookForTesting(nullptr); }

  // printer_ comes before surface_, which is built with a reference to it.
  CapturingPrinter printer_;
  Surface surface_{printer_};
};

TEST_F(TransactionReportTest, RowsComposedOneByOneLieAsTheListingLaysThemOut) {
  const std::vector<ListingRow> rows = AwkwardRows();
  for (const int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    surface_.SurfaceOrientation(orientation);
    for (const int margin : {1080, 1440}) {
      SCOPED_TRACE(margin);
      surface_.SurfaceMargin(margin);
      surface_.SurfaceAction(Surface::StartDocument);
      ComposeListingHeadings(surface_);
      // ComposeListingRows starts the rows at y 4140 and returns where they end, which the
      // composer must also reach.
      const int end = ComposeListingRows(surface_, rows, 4140);
      // Text placed after the rows shows where the surface was left, so the two documents match
      // only if both layouts leave it in the same place.
      surface_.SurfaceText("after");
      surface_.SurfaceAction(Surface::EndDocument);
      const Document want = printer_.Last();

      surface_.SurfaceMargin(margin);
      surface_.SurfaceAction(Surface::StartDocument);
      ComposeListingHeadings(surface_);
      ListingRowComposer composer(surface_, 4140);
      for (const ListingRow& row : rows) composer.Add(row);
      EXPECT_EQ(composer.Y(), end);
      // The surface stands where the general layout leaves it.
      surface_.SurfaceText("after");
      surface_.SurfaceAction(Surface::EndDocument);
      ExpectSameDocument(printer_.Last(), want);
    }
  }
}

TEST_F(TransactionReportTest, PlainRowsOnlyArePlacedStraight) {
  surface_.SurfaceAction(Surface::StartDocument);
  ComposeListingHeadings(surface_);
  ListingRowComposer composer(surface_, 4140);
  const std::size_t runs = surface_.CurrentDocument().pages[0].texts.Count();
  const Money m = Money::FromCents(100);
  // Rows that AddPlain takes add runs and move Y down 180 each. Refused rows (a byte outside
  // ASCII, a tab, a payee too wide, a memo of blanks) return false and add nothing.
  EXPECT_TRUE(composer.AddPlain(1, "03/01/2001", "Ann Lee", m, "A1", "Rents", "March"));
  EXPECT_TRUE(composer.AddPlain(2, "", "", m, "", "", ""));
  EXPECT_FALSE(composer.AddPlain(3, "03/01/2001", "Caf\xe9", m, "A1", "Rents", "March"));
  EXPECT_FALSE(composer.AddPlain(4, "03/01/2001", "Ann", m, "A1", "Rents", "a\tb"));
  EXPECT_FALSE(composer.AddPlain(5, "03/01/2001", std::string(80, 'm'), m, "A1", "Rents", ""));
  EXPECT_FALSE(composer.AddPlain(6, "03/01/2001", "Ann", m, "A1", "Rents", "   "));
  // The first row gives seven runs; the second, with its texts empty, gives two.
  EXPECT_EQ(surface_.CurrentDocument().pages[0].texts.Count(), runs + 7 + 2);
  EXPECT_EQ(composer.Y(), 4140 + 2 * 180);
}

TEST(ListingAmountTextTest, AsFormatMoneyGivesIt) {
  // Amounts are in ten-thousandths: 49/50 and 4999/5000 sit either side of half a cent,
  // 99994999/99995000 either side of a carry, and the int64 limits test the ends.
  const int64_t amounts[] = {0,
                             1,
                             49,
                             50,
                             99,
                             100,
                             -1,
                             -49,
                             -50,
                             -51,
                             -100,
                             12345678,
                             -12345678,
                             99994999,
                             99995000,
                             -99995000,
                             4999,
                             5000,
                             -5000,
                             1234567890123,
                             INT64_MAX,
                             INT64_MIN,
                             INT64_MAX - 49,
                             INT64_MIN + 50,
                             -10000};
  for (const int64_t stored : amounts) {
    const Money amount = Money::FromTenThousandths(stored);
    char buffer[32];
    // The FormatMoney pattern gives $0.00 for amounts of zero and above and ($0.00) for negatives.
    EXPECT_EQ(ListingAmountText(amount, buffer), FormatMoney(amount, "$0.00;($0.00)")) << stored;
  }
}

// A register of the awkward rows, some without a unit and one whose unit is not ASCII.
void WriteAwkwardRegister(const TempDataDir& dir) {
  const char* const types[] = {"I", "E", "D", "C", "F"};
  std::vector<Txn> txns;
  int k = 0;
  for (const ListingRow& row : AwkwardRows()) {
    // Types cycle I, E, D, C, F, and the amount is turned from ten-thousandths into cents. Every
    // ninth row from the fifth has no unit.
    Txn t{row.payee,
          types[k % 5],
          row.date,
          row.amount.TenThousandths() / 100,
          row.memo,
          row.category,
          k % 9 == 4 ? "" : row.unit,
          k % 23 == 11};
    // Every tenth row from the fourth gets a date that does not read.
    if (k % 10 == 3) t.date = "not a date";
    txns.push_back(t);
    ++k;
  }
  testing::WriteRegister(dir, txns);
}

TEST_F(TransactionReportTest, StreamedReportIsTheGatheredOne) {
  TempDataDir dir;
  WriteAwkwardRegister(dir);
  const DataDir data(dir.Path());
  const DateRange ranges[] = {{Date{2001, 1, 1}, Date{2026, 12, 31}},
                              {Date{2001, 3, 1}, Date{2001, 3, 31}}};
  for (const DateRange& range : ranges) {
    // Covers all units, a plain unit, one not in ASCII, the empty unit and one no row has.
    for (const std::optional<std::string>& unit :
         {std::optional<std::string>(), std::optional<std::string>("A1"),
          std::optional<std::string>("Ü2"), std::optional<std::string>(""),
          std::optional<std::string>("Z9")}) {
      SCOPED_TRACE(unit.value_or("all"));
      ComposeTransactionListing(surface_, kCompany, unit,
                                BuildTransactionListing(data, unit, range), false);
      const Document want = printer_.Last();
      ASSERT_TRUE(ComposeTransactionReport(surface_, kCompany, data, unit, range, false));
      // Each pass prints twice, the gathered listing and then the streamed report, so the count
      // stays even.
      ASSERT_EQ(printer_.Printed().size() % 2, 0u);
      ExpectSameDocument(printer_.Last(), want);
    }
  }
  // With the preview, nothing is printed and the document stays.
  const std::size_t printed = printer_.Printed().size();
  // In preview the document is kept on the surface; it must equal the first one printed, composed
  // with the same range and all units.
  ASSERT_TRUE(ComposeTransactionReport(surface_, kCompany, data, std::nullopt, ranges[0], true));
  EXPECT_EQ(printer_.Printed().size(), printed);
  ExpectSameDocument(surface_.CurrentDocument(), printer_.Printed()[0]);
}

TEST_F(TransactionReportTest, UnreadableRegisterComposesNothing) {
  TempDataDir dir;
  WriteAwkwardRegister(dir);
  const DataDir data(dir.Path());
  const DateRange every{Date{2001, 1, 1}, Date{2026, 12, 31}};
  surface_.SurfacePreview(true);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceText("Kept");
  surface_.SurfaceAction(Surface::EndDocument);
  int reads = 0;
  // A hook returning 0 lets each read through and only counts the register's reads.
  SetIoFaultHookForTesting([&](IoCall call, const std::filesystem::path& path) -> int {
    if (call == IoCall::kRead && path.filename() == "Rent.Dat") ++reads;
    return 0;
  });
  ASSERT_TRUE(ComposeTransactionReport(surface_, kCompany, data, std::nullopt, every, true));
  // The register is read through once before anything is composed, then as it is composed.
  const int reads_per_pass = reads / 2;
  ASSERT_GT(reads_per_pass, 0);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceText("Kept");
  surface_.SurfaceAction(Surface::EndDocument);
  // Fails the first read, the last read of the pass before composing, and the first read while
  // composing.
  for (const int failing_read : {1, reads_per_pass, reads_per_pass + 1}) {
    SCOPED_TRACE(failing_read);
    reads = 0;
    SetIoFaultHookForTesting([&](IoCall call, const std::filesystem::path& path) -> int {
      // Only reads of the register count towards the failing read.
      if (call == IoCall::kRead && path.filename() == "Rent.Dat" && ++reads == failing_read) {
        return EIO;
      }
      return 0;
    });
    EXPECT_FALSE(ComposeTransactionReport(surface_, kCompany, data, std::nullopt, every, false));
    SetIoFaultHookForTesting(nullptr);
    EXPECT_TRUE(printer_.Printed().empty());
    // Failing before composing, the document on the surface stays; failing while composing
    // (the file read a moment ago), the part composed is not printed.
    if (failing_read <= reads_per_pass) {
      ASSERT_EQ(surface_.CurrentDocument().pages.size(), 1u);
      EXPECT_EQ(surface_.CurrentDocument().pages[0].texts.at(0).text, "Kept");
    }
  }
}

}  // namespace
}  // namespace tenvora
