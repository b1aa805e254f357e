/*
 * Tests that each report's CSV export holds the same rows and figures as its printed or text form,
 * and that text cells a spreadsheet could read as a formula get a leading apostrophe. Before each
 * fixture test, the constructor writes a six-transaction register, three units, three tenants and
 * one owner into a temporary data directory. Export queues the save-dialog answer and runs one
 * export. It then reads the file twice, with a strict reader and with Python's csv module, and
 * requires the two to agree. Printed output is checked as a set of text runs from the fixture
 * printer's last document. The final test calls the CSV builders directly, without the fixture.
 */
#include "reports/report_csv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "common/format.h"
#include "common/typed_number.h"
#include "data/owner_records.h"
#include "data/record_file.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "support/csv_read.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::CsvRows;
using testing::Txn;

// Commas, quotes, a line break and accented names in the fields the reports print.
const std::vector<Txn> kRegister = {
    {"Zoë \"Z\" O'Neil, Jr.", "I", "03/01/2001", 123450, "March Payment", "Rents Received", "A1"},
    {"Ace Hardware, Inc.", "E", "3/15/2001", 4599, "Faucet\r\nwashers", "Repairs", "A1"},
    {"Élodie Brun", "D", "03-05-2001", 30000, "Security, \"last\"", "Deposit", "B2"},
    {"Élodie Brun", "D", "03/20/2001", -10000, "Refund", "Deposit", "B2"},
    {"Élodie Brun", "I", "03/25/2001", 61050, "March Payment", "Rents Received", "B2"},
    {"Late Payer", "I", "02/01/2001", 50000, "February Payment", "Rents Received", "C3"},
};

// Binary mode keeps the CRLF inside the Repairs memo byte for byte, so the CSV readers see the
// line break as it was written; an unopened file yields an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every text of a document, for finding what the printed report shows.
std::set<std::string> Texts(const Document& document) {
  // A set drops duplicates and order, which is enough because callers only ask whether a text was
  // printed somewhere.
  std::set<std::string> texts;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) texts.insert(run.text);
  }
  return texts;
}

// A CSV amount as the listings print it.
std::string Printed(const std::string& csv_amount, std::string_view pattern) {
  // Parses the CSV amount back into Money and formats it with the listing's own pattern, so the
  // lookup compares printed text to printed text; a parse failure is recorded and gives an empty
  // string, which then fails the lookup rather than crashing.
  const std::optional<Money> amount = ParseTypedNumber(csv_amount);
  EXPECT_TRUE(amount.has_value()) << csv_amount;
  return amount ? FormatMoney(*amount, pattern) : std::string();
}

class ReportCsvTest : public testing::AppFixture {
 protected:
  // The clock stands at 31 March 2001, so the March range covers every register row except the
  // February payment.
  ReportCsvTest() : AppFixture(QDate(2001, 3, 31)) {
    testing::WriteRegister(tmp_, kRegister);
    testing::WriteUnits(tmp_, {"A1", "B2", "C3"});
    std::string tenants;
    // Rents are typed in three forms, "$1,234.50", "610.50" and "500", so the rent roll's Amount
    // Due shows how each typed value becomes a CSV number.
    const std::array<std::array<const char*, 4>, 3> rows = {
        {{"A1", "Zoë \"Z\" O'Neil, Jr.", "1", "$1,234.50"},
         {"B2", "Élodie Brun", "5", "610.50"},
         {"C3", "Late Payer", "1", "500"}}};
    for (const auto& [unit, name, due, rent] : rows) {
      TenantRecord tenant;
      tenant.UnitId = unit;
      tenant.RenterName = name;
      tenant.RentDueDay = due;
      tenant.RentAmount = rent;
      tenants += EncodeRecord(tenant.ToRecord());
    }
    tmp_.Write("RentInfo.Dat", tenants);
    OwnerRecord owner;
    owner.Name = "Owner, \"One\"";
    tmp_.Write("PropOwn.dat", EncodeRecord(owner.ToRecord()));
    // Only A1 and B2 are linked to the owner, and the owner reports select by this single-quoted
    // name, not by the double-quoted name in PropOwn.dat; C3 has no owner link.
    tmp_.Write("PropUnit.dat",
               EncodeRecord(UnitOwnerRecord{"A1", "Owner, 'One'", ""}.ToRecord()) +
                   EncodeRecord(UnitOwnerRecord{"B2", "Owner, 'One'", ""}.ToRecord()));
    main_.show();
  }
  // Deletes windows the tests leave open, such as the one PropRpt::Open returns.
  ~ReportCsvTest() override { DeleteOpenWindows(); }

  // Runs an export that asks for out.csv; the file read back strictly, and by Python's csv
  // module to the same rows.
  CsvRows Export(const std::function<bool()>& run) {
    // Removing the previous out.csv first keeps a file from an earlier export in the same test
    // from passing as this export's output; the owner test exports three times.
    const std::filesystem::path target = tmp_.Path() / "out.csv";
    std::filesystem::remove(target);
    dialogs_.PushFileName(QString::fromStdString(target.string()));
    EXPECT_TRUE(run());
    const CsvRows rows = testing::ReadCsvStrict(ReadFile(target));
    // A missing or failing python3 is recorded as a failure, but the strictly read rows are still
    // returned so the remaining checks run.
    const std::optional<CsvRows> python = testing::ReadCsvWithPython(target);
    EXPECT_TRUE(python.has_value()) << "python3 could not read the file";
    if (python) {
      EXPECT_EQ(*python, rows);
    }
    return rows;
  }
  // The full path the save dialog should offer by default: the report's file name inside the data
  // directory.
  QString Proposed(const char* name) const {
    return QString::fromStdString((tmp_.Path() / name).string());
  }
};

TEST_F(ReportCsvTest, TransactionReportRowsAreThePrintedLines) {
  UnitRpt window(context_);
  window.FromEdit()->setText("3/1/2001");
  window.ToEdit()->setText("3/31/2001");
  ASSERT_NE(window.findChild<QPushButton*>("exportCsvButton"), nullptr);
  const CsvRows rows = Export([&] { return window.ExportToCsv(); });
  EXPECT_EQ(dialogs_.Log().front().default_text, Proposed("Transaction Listing.csv"));
  // Rows stay in register order, even though ID 3 falls before ID 2 by date. All three input date
  // forms are written as ISO dates, and the expense is written as a negative amount. The February
  // row falls outside the range. The balance is 1234.50 − 45.99 + 610.50 = 1799.01, which leaves
  // out both deposit rows.
  const CsvRows expected = {
      {"ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"},
      {"1", "2001-03-01", "Zoë \"Z\" O'Neil, Jr.", "1234.50", "A1", "Rents Received",
       "March Payment"},
      {"2", "2001-03-15", "Ace Hardware, Inc.", "-45.99", "A1", "Repairs", "Faucet\r\nwashers"},
      {"3", "2001-03-05", "Élodie Brun", "300.00", "B2", "Deposit", "Security, \"last\""},
      {"4", "2001-03-20", "Élodie Brun", "-100.00", "B2", "Deposit", "Refund"},
      {"5", "2001-03-25", "Élodie Brun", "610.50", "B2", "Rents Received", "March Payment"},
      {"", "", "Current Balance", "1799.01", "", "", ""},
  };
  EXPECT_EQ(rows, expected);

  // The same figures as the printed listing.
  ASSERT_TRUE(window.MakeReport(false));
  const std::set<std::string> printed = Texts(printer_.Last());
  // Starts at 1 to skip the header row and includes the balance row, so every CSV amount, the
  // balance too, must also appear on the printed listing.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_TRUE(printed.contains(Printed(rows[r][3], "$0.00;($0.00)"))) << rows[r][3];
  }
}

TEST_F(ReportCsvTest, TransactionReportChecksDatesFirstAndCancelWritesNothing) {
  UnitRpt window(context_);
  // Day 40 fails the date check, which shows one message and returns before any save dialog is
  // opened.
  window.FromEdit()->setText("3/40/2001");
  EXPECT_FALSE(window.ExportToCsv());
  EXPECT_TRUE(dialogs_.Log().size() == 1 && dialogs_.Log()[0].kind == "message");
  window.FromEdit()->setText("3/1/2001");
  window.ToEdit()->setText("3/31/2001");
  // No file name is queued, so the scripted save dialog cancels and nothing may be written under
  // the proposed name.
  EXPECT_FALSE(window.ExportToCsv());  // the file question cancelled
  EXPECT_EQ(dialogs_.Log().back().kind, "save");
  EXPECT_FALSE(std::filesystem::exists(tmp_.Path() / "Transaction Listing.csv"));
}

TEST_F(ReportCsvTest, OwnerListingsAndBalance) {
  PropRpt* window = PropRpt::Open(context_);
  window->OwnerEdit()->setText("Owner, 'One'");
  window->FromEdit()->setText("3/1/2001");
  window->ToEdit()->setText("3/31/2001");
  window->CsvOption()->setChecked(true);
  // Checking the CSV option sends MakeReport to a file instead of the printer.
  const CsvRows expenses = Export([&] { return window->MakeReport(OwnerReportKind::kExpense); });
  EXPECT_EQ(dialogs_.Log().front().default_text, Proposed("Owner, 'One' Expense Report.csv"));
  // The listing shows the expense as -45.99, and the owner's closing row repeats the owner name so
  // every row stays attributable to that owner.
  EXPECT_EQ(expenses,
            (CsvRows{{"Owner", "ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"},
                     {"Owner, 'One'", "2", "2001-03-15", "Ace Hardware, Inc.", "-45.99", "A1",
                      "Repairs", "Faucet\r\nwashers"},
                     {"Owner, 'One'", "", "", "Current Balance", "-45.99", "", "", ""}}));
  // The window stays open after an export, so the next two report kinds can be exported from it.
  EXPECT_TRUE(window->isVisible());
  const CsvRows deposits = Export([&] { return window->MakeReport(OwnerReportKind::kDeposit); });
  // Deposits collected are 300.00 − 100.00 = 200.00 for B2.
  EXPECT_EQ(deposits.back(), (std::vector<std::string>{"Owner, 'One'", "", "", "Deposits Collected",
                                                       "200.00", "", "", ""}));
  const CsvRows balance = Export([&] { return window->MakeReport(OwnerReportKind::kBalance); });
  // The balance report gives expenses as a positive 45.99 from one item, and income as 1234.50 +
  // 610.50 = 1845.00 from two items. The period balance is therefore 1845.00 − 45.99 = 1799.01.
  EXPECT_EQ(balance, (CsvRows{{"Owner", "Expenses This Period", "No. of Expense Items",
                               "Income This Period", "No. of Income Items", "Period Balance"},
                              {"Owner, 'One'", "45.99", "1", "1845.00", "2", "1799.01"}}));

  // The same figures as the printed balance report.
  window->PrinterOption()->setChecked(true);
  // The printer option switches the same report from a file to the fixture's printer.
  ASSERT_TRUE(window->MakeReport(OwnerReportKind::kBalance));
  const std::set<std::string> printed = Texts(printer_.Last());
  EXPECT_TRUE(printed.contains("Expenses This Period : $45.99"));
  EXPECT_TRUE(printed.contains("Income This Period : $1845.00"));
  EXPECT_TRUE(printed.contains("Period Balance : $1799.01"));
}

TEST_F(ReportCsvTest, RentRollRowsAndTotal) {
  RentRoll window(context_);
  window.findChild<QComboBox*>("monthCombo")->setCurrentText("March");
  window.findChild<QComboBox*>("yearCombo")->setCurrentText("2001");
  const CsvRows rows = Export([&] { return window.ExportToCsv(); });
  EXPECT_EQ(dialogs_.Log().front().default_text, Proposed("Rent Roll - March 2001.csv"));
  // Amount Due "1234.50" comes from the typed "$1,234.50", and Date Due is the tenant's due day.
  // C3 is absent because its only payment is in February. The total is 1234.50 + 610.50 = 1845.00.
  EXPECT_EQ(
      rows,
      (CsvRows{
          {"Unit ID", "Date Due", "Date Paid", "Amount Due", "Amount Paid", "Paid by", "Purpose"},
          {"A1", "1", "2001-03-01", "1234.50", "1234.50", "Zoë \"Z\" O'Neil, Jr.", "March Payment"},
          {"B2", "5", "2001-03-25", "610.50", "610.50", "Élodie Brun", "March Payment"},
          {"Amount Collected For March", "", "", "", "1845.00", "", ""}}));
  window.PrintRentRoll();
  const std::set<std::string> printed = Texts(printer_.Last());
  EXPECT_TRUE(printed.contains("Amount Paid : $1234.50"));
  EXPECT_TRUE(printed.contains("Amount Collected For March : $1845.00"));
}

TEST_F(ReportCsvTest, PastDueFromTheSamePaymentsAsItsText) {
  // Built straight from the data files as of 30 March, without a window, so the CSV and the text
  // come from one PastDueReport.
  const PastDueReport report = BuildPastDueReport(
      DataDir(tmp_.Path()), ReadTenants(DataDir(tmp_.Path())), Date{2001, 3, 30});
  // Only the strict reader checks this table, because it is serialised in memory and never written
  // to a file.
  const CsvRows rows = testing::ReadCsvStrict(CsvText(PastDueCsv(report)));
  EXPECT_EQ(rows,
            (CsvRows{{"Status", "Tenant", "Date", "Amount", "Memo"},
                     {"Paid", "Zoë \"Z\" O'Neil, Jr.", "2001-03-01", "1234.50", "March Payment"},
                     {"Paid", "Élodie Brun", "2001-03-25", "610.50", "March Payment"},
                     // The tenant file holds no double quote: the name differs.
                     {"Not paid", "Zoë 'Z' O'Neil, Jr.", "", "", ""},
                     {"Not paid", "Late Payer", "", "", ""}}));
  // The text report's amounts match the CSV's two paid rows.
  EXPECT_NE(report.paid.find("Amount : $1234.50\r\n"), std::string::npos);
  EXPECT_NE(report.paid.find("Amount : $610.50\r\n"), std::string::npos);
}

TEST_F(ReportCsvTest, DepositReportFromTheSameEntriesAsItsText) {
  // The window is allocated here and deleted at the end of the test.
  auto* window = new DepositDate(context_);
  window->FromEdit()->setText("3/1/2001");
  window->ToEdit()->setText("3/31/2001");
  const CsvRows rows = Export([&] { return window->ExportToCsv(); });
  // A positive deposit is written as Paid and the negative one as Refunded, each with its register
  // ID.
  EXPECT_EQ(
      rows,
      (CsvRows{{"Transaction ID", "Unit", "Kind", "Name", "Date", "Amount", "Memo"},
               {"3", "B2", "Paid", "Élodie Brun", "2001-03-05", "300.00", "Security, \"last\""},
               {"4", "B2", "Refunded", "Élodie Brun", "2001-03-20", "-100.00", "Refund"}}));
  const std::string text = BuildDepositReport(DataDir(tmp_.Path()), {"3/1/2001", "3/31/2001"},
                                              {Date{2001, 3, 1}, Date{2001, 3, 31}});
  EXPECT_NE(text.find("Amount : $300.00\r\n"), std::string::npos);
  // The text report prints the refund with a leading minus, -$100.00, while the CSV carries
  // -100.00.
  EXPECT_NE(text.find("REFUNDED TO : Élodie Brun\r\nDate : 03/20/2001\r\nAmount : -$100.00"),
            std::string::npos);
  delete window;
}

// Text columns guarded, amounts and dates written as numbers and dates, and a typed amount a
// number when it reads as one and guarded text when not: a table of cells by column.
TEST(ReportCsvCellsTest, TextColumnsAreGuardedAndAmountsAreNumbers) {
  // Text starting with =, +, -, @ or a tab gains an apostrophe, and plain text is left unchanged.
  const std::pair<const char*, const char*> texts[] = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"},     {"-x", "'-x"}, {"@a", "'@a"},
      {"\tx", "'\tx"},           {"Smith", "Smith"}};
  for (const auto& [text, cell] : texts) {
    TransactionListing listing;
    // The same text fills payee, unit, category and memo, so every text column is checked for
    // guarding at once. The amount starts with '-' yet must stay a number.
    listing.rows.push_back({7, "3/7/2001", text, Money::FromCents(-1250), text, text, text});
    listing.balance = Money::FromCents(-1250);
    const CsvTable table = TransactionListingCsv(listing);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (CsvRow{"7", "2001-03-07", cell, "-12.50", cell, cell, cell})) << text;
    // The balance row's amount also stays numeric.
    EXPECT_EQ(table.rows[1][3], "-12.50");

    OwnerReports owners;
    owners.reports.push_back({});
    owners.reports[0].owner = text;
    // A balance report with no rows still writes the owner cell guarded.
    EXPECT_EQ(OwnerReportsCsv(OwnerReportKind::kBalance, owners).rows[0][0], cell) << text;
    owners.reports[0].rows = listing.rows;
    const CsvTable expenses = OwnerReportsCsv(OwnerReportKind::kExpense, owners);
    EXPECT_EQ(expenses.rows[0], (CsvRow{cell, "7", "2001-03-07", cell, "-12.50", cell, cell, cell}))
        << text;
    // The owner's closing row guards the owner name as well.
    EXPECT_EQ(expenses.rows[1][0], cell) << text;

    RentRollReport roll;
    // The typed Amount Due "-12.50" reads as a number, so it is written unguarded next to the
    // computed amount.
    roll.entries.push_back({text, text, "3/7/2001", "-12.50", Money::FromCents(-1250), text, text});
    EXPECT_EQ(RentRollCsv("March", roll).rows[0],
              (CsvRow{cell, cell, "2001-03-07", "-12.50", "-12.50", cell, cell}))
        << text;

    PastDueReport due;
    due.payments.push_back({});
    due.payments[0].paid_by = text;
    due.payments[0].memo = text;
    due.payments[0].date = "3/7/2001";
    due.payments[0].amount = Money::FromCents(-1250);
    // The not-paid tenant lands in row 1, column 1, and is guarded there too.
    due.not_paid.push_back(text);
    const CsvTable past_due = PastDueCsv(due);
    EXPECT_EQ(past_due.rows[0], (CsvRow{"Paid", cell, "2001-03-07", "-12.50", cell})) << text;
    EXPECT_EQ(past_due.rows[1][1], cell) << text;

    DepositEntry deposit;
    deposit.number = 3;
    // received being true makes the Kind column "Paid".
    deposit.received = true;
    deposit.unit = text;
    deposit.name = text;
    deposit.date = "3/7/2001";
    deposit.amount = Money::FromCents(-1250);
    deposit.memo = text;
    EXPECT_EQ(DepositReportCsv({deposit}).rows[0],
              (CsvRow{"3", cell, "Paid", cell, "2001-03-07", "-12.50", cell}))
        << text;
  }
  // The rent roll's "Amount Due" is as typed: a number when it reads as one.
  const std::pair<const char*, const char*> due[] = {{"$1,200.00", "1200.00"},
                                                     {"-12.50", "-12.50"},
                                                     {"-x", "'-x"},
                                                     {"=1+2", "'=1+2"},
                                                     {"ask", "ask"}};
  // "$1,200.00" is parsed to 1200.00. "ask" is not a number but starts with no formula character,
  // so it is written as typed.
  for (const auto& [typed, cell] : due) {
    RentRollReport roll;
    roll.entries.push_back({"A1", "1", "", typed, Money(), "", ""});
    EXPECT_EQ(RentRollCsv("March", roll).rows[0][3], cell) << typed;
  }
}

}  // namespace
}  // namespace tenvora
