// The pages a few real documents compose to, compared item by item with pages recorded in
// tests/surface/golden: a change to how text is measured or stored must leave every text,
// position and width where it was. Run with TENVORA_WRITE_GOLDEN=1 to record them again
// (only after a change meant to move things).

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/record_file.h"
#include "data/register.h"
#include "data/unit_records.h"
#include "documents/final_edit.h"
#include "documents/lease.h"
#include "reports/rent_roll.h"
#include "reports/unit_rpt.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/document.h"
#include "surface/line_printer.h"
#include "surface/surface.h"
#include "transactions/printed_register.h"
#include "transactions/receipt.h"

namespace tenvora {
namespace {

// Letterhead shared by every composed document here. Changing any field moves text in every
// recording.
const CompanyInfo kCompany{"Oakfield Property Management", "1200 Main Street, Suite 4",
                           "Springfield, IL 62701", "(217) 555-0142"};

// Writes the shortest text that reads back as the same double, so 10 prints as "10" and 10.5 as
// "10.5", whatever the stream's precision or locale. 32 bytes holds any double in this form.
std::string Number(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Every item of a page, one a line, in the order the page holds them.
std::string PageText(const Page& page) {
  std::ostringstream out;
  // Items are written grouped by kind: all texts, then lines, rects and polylines. Order is
  // recorded within a kind but not across kinds. The font name can contain spaces, so '|'
  // separates it from size, weight and alignment, e.g. `text 1440 1440 900 Times New
  // Roman|10|plain|left "Dear"`.
  for (const TextRun& run : page.texts) {
    out << "text " << run.x << ' ' << run.y << ' ' << run.width << ' ' << run.font << '|'
        << Number(run.size) << (run.bold ? "|bold" : "|plain")
        << (run.align == Align::kCentre ? "|centre" : "|left") << " \"" << run.text << "\"\n";
  }
  for (const LineItem& line : page.lines) {
    out << "line " << line.x1 << ' ' << line.y1 << ' ' << line.x2 << ' ' << line.y2 << ' '
        << line.thickness << '\n';
  }
  for (const RectItem& rect : page.rects) {
    out << "rect " << rect.x << ' ' << rect.y << ' ' << rect.width << ' ' << rect.height << ' '
        << rect.color << '\n';
  }
  for (const PolylineItem& polyline : page.polylines) {
    out << "polyline " << polyline.thickness << ' ' << polyline.color;
    // Each point is written as x,y after the thickness and colour, in drawing order.
    for (const PointItem& point : polyline.points) out << ' ' << point.x << ',' << point.y;
    out << '\n';
  }
  return out.str();
}

// Entry 0 is a header such as `document "Rent Roll" 12240x15840`, and each page follows as one
// entry. ReadGolden splits a recording back into this same shape, so the two lists compare index
// by index.
std::vector<std::string> Pages(const Document& document) {
  std::vector<std::string> pages;
  pages.push_back("document \"" + document.title + "\" " + std::to_string(document.width) + "x" +
                  std::to_string(document.height) + "\n");
  for (const Page& page : document.pages) pages.push_back(PageText(page));
  return pages;
}

// Written between entries and never before the first, so a recording begins with the document
// line.
const char kPageMark[] = "=== page\n";

// The recorded pages of `name`: the document line first, then one entry per page.
std::vector<std::string> ReadGolden(const std::string& name) {
  std::ifstream in(std::filesystem::path(TENVORA_GOLDEN_DIR) / (name + ".txt"), std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> pages;
  std::size_t at = 0;
  // Trace of "doc\n=== page\nA\n": the mark is found at 4, so "doc\n" is pushed and `at` moves to
  // 4+9=13. No mark follows, so "A\n" is pushed and `at` reaches the end. A missing file reads as
  // empty and yields no entries, which the page-count assertion then reports.
  while (at < all.size()) {
    std::size_t next = all.find(kPageMark, at);
    if (next == std::string::npos) next = all.size();
    pages.push_back(all.substr(at, next - at));
    // sizeof counts the terminating null, so the skip is the 9 visible characters of the mark.
    at = next == all.size() ? next : next + sizeof kPageMark - 1;
  }
  return pages;
}

void ExpectAsRecorded(const std::string& name, const Document& document) {
  const std::vector<std::string> pages = Pages(document);
  // Any value, even an empty one, switches to recording: the pages are written and nothing is
  // compared.
  if (std::getenv("TENVORA_WRITE_GOLDEN")) {
    std::ofstream out(std::filesystem::path(TENVORA_GOLDEN_DIR) / (name + ".txt"),
                      std::ios::binary | std::ios::trunc);
    for (std::size_t i = 0; i < pages.size(); ++i) out << (i > 0 ? kPageMark : "") << pages[i];
    return;
  }
  const std::vector<std::string> recorded = ReadGolden(name);
  // ASSERT stops here, before the loop could index past the shorter list.
  ASSERT_EQ(pages.size(), recorded.size()) << name << ": page count";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Pages are compared one at a time so a failure names its page, where 0 is the document line.
    EXPECT_EQ(pages[i], recorded[i]) << name << ", page " << i;
  }
}

// A register with what a listing meets: plain rows, long payees and memos that wrap in their
// column, a bar and a semicolon, a letter outside ASCII, negative and voided amounts, dates in
// the forms people type, enough rows for several pages.
void WriteRegister(const testing::TempDataDir& dir) {
  const char* const payees[] = {"Ann Lee", "City Water Dept", "Ace Hardware",
                                "Bob Ray | Sons; Plumbing and Heating Contractors of Springfield",
                                "Zoë Müller"};
  const char* const memos[] = {"January Payment", "September Payment", "",
                               "Replaced the kitchen faucet, the bathroom sink trap and two "
                               "leaking valves under the laundry tub",
                               "Late fee 5%"};
  const char* const categories[] = {"Rents Received", "Utilities", "Repairs", "Deposit", ""};
  const char* const types[] = {"I", "E", "E", "D", "F"};
  std::string rent;
  std::string links;
  for (int i = 0; i < 173; ++i) {
    // Payee, type and category share index k, so they stay matched, while the memo is chosen
    // separately. For example, i=6 gives (42+1)%5=3, so the payee is "Bob Ray | Sons…" with type
    // "D" and category "Deposit", and the memo index (3+6)%5=4 picks "Late fee 5%".
    const int k = (i * 7 + i / 5) % 5;
    std::string date = std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/20" +
                       (i % 3 == 0 ? "24" : "25");
    if (i % 17 == 0) date = "12-31-2025";
    // Applied after the 17 rule, so i=0, which matches both, gets "Jan-5-2026".
    if (i % 41 == 0) date = "Jan-5-2026";
    // `*` binds before `%`, so the amount is 4500 + (i*7919 % 1234567) cents. Rows with i%9==4 are
    // negative: i=4 gives -(4500+31676) = -36176 cents.
    int64_t cents = (i % 9 == 4 ? -1 : 1) * (4500 + int64_t{i} * 7919 % 1234567);
    // 1,234,567,890.12 is far wider than any other amount, whose largest possible value is about
    // 12,391.
    if (i == 50) cents = 123456789012;
    TransactionRecord record{payees[k],          types[k],     date, Money::FromCents(cents),
                             memos[(k + i) % 5], categories[k]};
    // Voids i = 11, 34, 57, … (every 23rd row from 11).
    if (i % 23 == 11) record = VoidedRecord(record);
    rent += EncodeTransactionRecord(record);
    // One link is written per transaction, in the same order. Every fourth record (i%4==0) has no
    // unit, and the others cycle through A101, A102 and A103.
    links += EncodeUnitLinkRecord(i % 4 == 0 ? "" : "A10" + std::to_string(i % 4));
  }
  dir.Write("Rent.Dat", rent);
  dir.Write("UnitLink.Dat", links);
  // The same count as the records written above, ended with CR LF.
  dir.Write("Rent.IDX", "173\r\n");
}

class ComposedPagesTest : public ::testing::Test {
 protected:
  CapturingPrinter printer_;
  // Declared after printer_ so that the printer exists before Surface is built on it.
  Surface surface_{printer_};
  testing::TempDataDir dir_;
};

TEST_F(ComposedPagesTest, PrintedRegister) {
  WriteRegister(dir_);
  const DataDir data(dir_.Path());
  // From the first transaction in pieces of 16 records, and from the 40th in one piece.
  ComposeRegisterListing(surface_, data, 1, Date{2026, 3, 14}, 16);
  // Last() is the most recently printed document, which is the listing just composed.
  ExpectAsRecorded("printed_register", printer_.Last());
  ComposeRegisterListing(surface_, data, 40, Date{2026, 3, 14});
  ExpectAsRecorded("printed_register_from_40", printer_.Last());
}

TEST_F(ComposedPagesTest, TransactionReport) {
  WriteRegister(dir_);
  const DataDir data(dir_.Path());
  const DateRange range{Date{2024, 1, 1}, Date{2026, 12, 31}};
  ComposeTransactionListing(surface_, kCompany, std::nullopt,
                            BuildTransactionListing(data, std::nullopt, range), false);
  ExpectAsRecorded("transaction_report", printer_.Last());
  // Limited to A102, one of the three units WriteRegister links transactions to.
  ComposeTransactionListing(surface_, kCompany, std::string("A102"),
                            BuildTransactionListing(data, std::string("A102"), range), false);
  ExpectAsRecorded("transaction_report_a102", printer_.Last());
}

TEST_F(ComposedPagesTest, RentRoll) {
  RentRollReport report;
  for (int i = 0; i < 70; ++i) {
    RentRollEntry entry;
    // Rows with i%9==3 (3, 12, 21, …) have no unit, so their due date and amount due are also left
    // blank.
    entry.unit_id = i % 9 == 3 ? "" : "B" + std::to_string(100 + i);
    entry.date_due = entry.unit_id.empty() ? "" : std::to_string(1 + i % 5);
    entry.date_paid = "03/" + std::to_string(10 + i % 20) + "/2025";
    entry.amount_due = entry.unit_id.empty() ? "" : std::to_string(450 + i * 25) + ".00";
    entry.amount_paid = Money::FromCents(45000 + i * 2537);
    // The long name appears at i = 5, 16, 27, … and the two-line purpose at i%7==2.
    entry.paid_by = i % 11 == 5 ? "Maximilian Alexander Wolfeschlegelsteinhausen-Bergdorff"
                                : "Tenant " + std::to_string(i);
    entry.purpose = i % 7 == 2 ? "March Payment and the water bill for February" : "March Payment";
    // The total is summed from the same amounts as the rows, so it agrees with them.
    report.total += entry.amount_paid;
    report.entries.push_back(entry);
  }
  ComposeRentRoll(surface_, kCompany, "March", "2025", report);
  ExpectAsRecorded("rent_roll", printer_.Last());
}

TEST_F(ComposedPagesTest, LeaseInFinalEdit) {
  TenantBuffers tenant;
  tenant.StreetAddress = "42 Birch Lane, Apt. 3";
  tenant.CityStateZip = "Springfield, IL 62704";
  tenant.RenterName = "Linda Kowalski";
  tenant.LeaseStart = "04/01/2025";
  tenant.LeaseEnd = "03/31/2026";
  tenant.RentDueDay = "1";
  tenant.SecurityDeposit = "$900.00";
  tenant.PetDeposit = "250";
  tenant.OtherOccupants = "Marek Kowalski";
  tenant.PetTypes = "one cat";
  tenant.CleaningFee = "75.00";
  tenant.RentAmount = "875.00";
  const std::string lease = ComposeSimpleLease(tenant, kCompany);
  const std::string title = LeaseTitle(tenant, "B2");
  ComposeFinalEdit(surface_, kCompany, lease, title, /*preview=*/false);
  ExpectAsRecorded("lease_final_edit", printer_.Last());
  ComposeFinalEdit(surface_, kCompany, lease, title, /*preview=*/false, FinalEditFace::kFixedPitch);
  ExpectAsRecorded("lease_final_edit_fixed", printer_.Last());
  // The preview's form, with its larger letterhead.
  ComposeFinalEdit(surface_, kCompany, lease, title, /*preview=*/true);
  // A preview is kept on the surface rather than printed, so it is read from the surface itself.
  ExpectAsRecorded("lease_final_edit_preview", surface_.CurrentDocument());
}

TEST_F(ComposedPagesTest, Receipts) {
  ComposeTransactionReceipt(surface_, kCompany,
                            {"3/7/2025", "1,250.5", "Linda Kowalski", "B2", "Rents Received",
                             "March Payment, paid by check no. 1042"});
  ExpectAsRecorded("transaction_receipt", printer_.Last());
  ComposeQuickReceipt(surface_, kCompany,
                      {"Bob Ray", "$75.00", "Key replacement", "Paid in cash at the office"},
                      "3/7/2025 2:05:09 PM");
  ExpectAsRecorded("quick_receipt", printer_.Last());
}

TEST_F(ComposedPagesTest, LinePrinterListing) {
  LinePrinter lines(printer_, "Tax Summary");
  for (int i = 0; i < 130; ++i) {
    // Every tenth line is empty, starting with the first.
    lines.PrintLine(i % 10 == 0 ? std::string()
                                : "  Repairs            " + std::to_string(i * 37) + ".25    " +
                                      std::to_string(1000 + i) + "/" + std::to_string(i % 12));
  }
  // Only EndDoc hands the pages to the printer, after which Last() holds them.
  lines.EndDoc();
  ExpectAsRecorded("line_printer", printer_.Last());
}

}  // namespace
}  // namespace tenvora
