/*
 * Tests the invoice code: InvoiceDueDate and the two parsers of typed amounts, and the layouts
 * ComposeGeneralInvoice and ComposeTenantInvoice set under the letterhead. It also covers the
 * Invoices window, built on AppFixture with tenants from RentInfo.Dat, and a PDF-only run that
 * puts all tenant invoices in one file. Last is the single-tenant invoice, which prompts for a
 * month and a year. Window tests write the record file with WriteTenants before OpenInvoices.
 * Lines flattens every page's runs so whole invoices can be compared in order.
 */
#include "documents/invoice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "data/file_store.h"
#include "support/app_fixture.h"
#include "support/pdf_text.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"
#include "surface/system_printer.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

const CompanyInfo kCompany{"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                           "(217) 555-0142"};

// Every line of text of the document's pages, in order (blank paragraphs leave none).
std::vector<std::string> Lines(const Document& document) {
  std::vector<std::string> lines;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) lines.push_back(run.text);
  }
  return lines;
}

TEST(InvoiceDueDate, DayFromTheStartOfRentDueDayKeptInsideTheMonth) {
  struct Case {
    const char* month;
    const char* year;
    const char* due_day;
    const char* expected;
  };
  // The day comes from the leading digits, so "1st" gives 1; empty, zero or negative gives 1. A
  // day past the month's end is clamped, for example 31 in February 2001 gives 28 and in February
  // 2004 gives 29. An unknown month is clamped at 31. The month name is printed as typed.
  const Case cases[] = {
      {"March", "2001", "15", "March 15, 2001"},
      {"Mar", "2001", "1st", "Mar 1, 2001"},
      {"April", "2001", "", "April 1, 2001"},
      {"April", "2001", "0", "April 1, 2001"},
      {"April", "2001", "-3", "April 1, 2001"},
      {"June", "2001", "31", "June 30, 2001"},
      {"February", "2001", "31st", "February 28, 2001"},
      {"february", "2004", "30", "february 29, 2004"},
      {"Feb", "", "31", "Feb 29, "},  // no year: February may have a 29th
      {"", "", "15", " 15, "},        // cancelled answers leave their places empty
      {"Smarch", "2001", "45", "Smarch 31, 2001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvoiceDueDate(c.month, c.year, c.due_day), c.expected)
        << c.month << " " << c.year << " " << c.due_day;
  }
}

TEST(InvoiceAmounts, TypedAmountsReadAsTheyShow) {
  struct Case {
    const char* typed;
    std::optional<int64_t> cents;  // for the general invoice; none asks again
    const char* rent_printed;      // the same text as a tenant's RentAmount
  };
  // Commas must group three digits, so "1,20" is rejected. Spaces, "$" and a minus sign are
  // accepted. A rent that is no number is printed as typed; "$1,200" gives 120000 cents and
  // "$1200.00".
  const Case cases[] = {
      {"$1,200", 120000, "$1200.00"},
      {"1,200.50", 120050, "$1200.50"},
      {" 75 ", 7500, "$75.00"},
      {"-$5", -500, "-$5.00"},
      {"", std::nullopt, ""},
      {"abc", std::nullopt, "abc"},
      {"600 a month", std::nullopt, "600 a month"},
      {"1,20", std::nullopt, "1,20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<Money> amount = GeneralInvoiceAmount(c.typed);
    ASSERT_EQ(amount.has_value(), c.cents.has_value());
    if (c.cents) EXPECT_EQ(*amount, Money::FromCents(*c.cents));
    EXPECT_EQ(InvoiceRentAmount(c.typed), c.rent_printed);
  }
}

TEST(ComposeInvoices, GeneralAndTenantInvoicesUnderTheLetterhead) {
  CapturingPrinter printer;
  Surface surface(printer);
  // The due date is kept as typed and printed verbatim.
  GeneralInvoice general{"Acme Roofing",           "1 Main St",
                         "Peoria, IL 61602",       "Gutter repair\r\nat 4 Oak Lane",
                         Money::FromCents(120050), "Mar, 5 2001"};
  // The invoice date is printed as "March, 2 2001".
  ComposeGeneralInvoice(surface, kCompany, Date{2001, 3, 2}, general);
  TenantRecord tenant;
  tenant.UnitId = "A1";
  tenant.StreetAddress = "4 Oak Lane";
  tenant.CityStateZip = "Springfield, IL 62704";
  tenant.RenterName = "Ann Lee";
  tenant.RentDueDay = "15";
  tenant.RentAmount = "600";
  ComposeTenantInvoice(surface, kCompany, "March", "2001", tenant);

  ASSERT_EQ(printer.Printed().size(), 2u);
  EXPECT_THAT(
      Lines(printer.Printed()[0]),
      ElementsAre("Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                  "(217) 555-0142", "INVOICE", "March, 2 2001", "Company  : Acme Roofing",
                  "Address  : 1 Main St", "CSZ      : Peoria, IL 61602", "For      : Gutter repair",
                  "at 4 Oak Lane", "Amount Due : $1200.50", "Date Due : Mar, 5 2001",
                  "Please mail to the address above.", "Please pay promptly!  Thank you."));
  EXPECT_THAT(Lines(printer.Printed()[1]),
              ElementsAre("Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142", "INVOICE", "March - 2001", "Tenant : Ann Lee",
                          "Unit ID : A1", "Address : 4 Oak Lane",
                          "City, State, Zip : Springfield, IL 62704", "Amount Due : $600.00",
                          "Date Due : March 15, 2001", "Please pay on or before the date shown."));

  for (const Document& document : printer.Printed()) {
    ASSERT_EQ(document.pages.size(), 1u);
    const auto& runs = document.pages[0].texts;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(runs[i].text);
      // The first six runs are headings, bold and centred: four letterhead lines, "INVOICE" and
      // the date line. Company name and INVOICE are 18 points, the other headings 12, the body 10.
      const bool heading = i < 6;
      EXPECT_EQ(runs[i].bold, heading);
      EXPECT_EQ(runs[i].align, heading ? Align::kCentre : Align::kLeft);
      const double size = i == 0 || i == 4 ? 18 : heading ? 12 : 10;
      EXPECT_EQ(runs[i].size, size);
    }
    // Blank paragraphs keep their lines: three between the amount and the due date.
    const auto amount = std::find_if(runs.begin(), runs.end(), [](const TextRun& run) {
      return run.text.starts_with("Amount Due");
    });
    ASSERT_NE(amount, runs.end());
    const int line = (amount + 1)->y - amount->y;
    EXPECT_GT(line, 0);
    EXPECT_EQ(line % 4, 0) << "three blank lines and the due date's own";
  }
}

class InvoiceWindowTest : public testing::AppFixture {
 protected:
  // The fixture's date, 2 March 2001, sets today's due date, month and year in the window.
  InvoiceWindowTest() : AppFixture(QDate(2001, 3, 2)) { context_.Company() = kCompany; }
  ~InvoiceWindowTest() override { DeleteOpenWindows(); }

  void WriteTenants(const std::vector<TenantRecord>& tenants) {
    std::vector<Record> records;
    for (const TenantRecord& tenant : tenants) records.push_back(tenant.ToRecord());
    ASSERT_TRUE(WriteRecordFile(context_.Data(), "RentInfo.Dat", records));
  }

  // ASSERT cannot be used in a function that returns a value, so a missing child fails an EXPECT
  // and null is returned.
  template <typename W>
  W* Child(Invoice* window, const char* name) {
    auto* child = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(InvoiceWindowTest, OpensWithTodayAndTheLists) {
  Invoice* window = OpenInvoices(context_);
  EXPECT_EQ(window->windowTitle(), "Invoices");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Child<QGroupBox>(window, "generalFrame")->title(), "General Invoices");
  EXPECT_EQ(Child<QGroupBox>(window, "tenantFrame")->title(), "Tenant Invoices");
  EXPECT_EQ(Child<QLineEdit>(window, "dateDueEdit")->text(), "Mar, 2 2001");
  auto* month = Child<QComboBox>(window, "monthCombo");
  EXPECT_FALSE(month->isEditable());
  EXPECT_EQ(month->count(), 12);
  EXPECT_EQ(month->currentText(), "March");
  auto* year = Child<QComboBox>(window, "yearCombo");
  EXPECT_FALSE(year->isEditable());
  // Eleven years, counting back from the current year.
  EXPECT_EQ(year->count(), 11);
  EXPECT_EQ(year->itemText(0), "2001");
  EXPECT_EQ(year->itemText(10), "1991");
  EXPECT_EQ(year->currentText(), "2001");
  // Main Menu only hides the window, so opening again returns the same one.
  Child<QPushButton>(window, "mainMenuButton")->click();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(OpenInvoices(context_), window);
}

TEST_F(InvoiceWindowTest, GeneralAmountThatIsNoNumberAsksAgain) {
  Invoice* window = OpenInvoices(context_);
  Child<QLineEdit>(window, "companyEdit")->setText("Acme Roofing");
  auto* amount = Child<QLineEdit>(window, "amountEdit");
  // "twelve" is no number, so a message is shown and nothing prints.
  amount->setText("twelve");
  Child<QPushButton>(window, "printGeneralButton")->click();
  EXPECT_TRUE(printer_.Printed().empty());
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_EQ(dialogs_.MessageTexts()[0],
            "Please enter the Amount as a number, for example 1,200.50.");

  amount->setText("$1,200");
  Child<QPushButton>(window, "printGeneralButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_THAT(Lines(printer_.Last()), ::testing::Contains("Amount Due : $1200.00"));
  // A printed general invoice leaves the window open and the amount as typed.
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(amount->text(), "$1,200");
}

TEST_F(InvoiceWindowTest, TenantInvoicesOnePerRecordWithAnAddressThenHides) {
  TenantRecord ann;
  ann.UnitId = "A1";
  ann.StreetAddress = "4 Oak Lane";
  ann.RenterName = "Ann Lee";
  ann.RentDueDay = "31";
  ann.RentAmount = "$600";
  // A copy with no street address is skipped when printing.
  TenantRecord no_address = ann;
  no_address.UnitId = "A2";
  no_address.StreetAddress = "";
  no_address.RenterName = "Bob Ray";
  // The vacant unit has no RentDueDay, so its due date falls on the 1st.
  TenantRecord vacant;
  vacant.UnitId = "B1";
  vacant.StreetAddress = "6 Oak Lane";
  vacant.RenterName = "Vacant";
  vacant.RentAmount = "550";
  WriteTenants({ann, no_address, vacant});

  Invoice* window = OpenInvoices(context_);
  Child<QComboBox>(window, "monthCombo")->setCurrentText("February");
  Child<QComboBox>(window, "yearCombo")->setCurrentText("2000");
  Child<QPushButton>(window, "printTenantsButton")->click();

  // Two invoices print: the record without an address is skipped. Day 31 in February 2000 becomes
  // the 29th.
  ASSERT_EQ(printer_.Printed().size(), 2u);
  EXPECT_THAT(Lines(printer_.Printed()[0]),
              ::testing::IsSupersetOf({"February - 2000", "Tenant : Ann Lee",
                                       "Amount Due : $600.00", "Date Due : February 29, 2000"}));
  EXPECT_THAT(Lines(printer_.Printed()[1]),
              ::testing::IsSupersetOf({"Tenant : Vacant", "Unit ID : B1", "Amount Due : $550.00",
                                       "Date Due : February 1, 2000"}));
  // Printing tenant invoices hides the window.
  EXPECT_FALSE(window->isVisible());
}

// Scripted dialogs that also note whether a window still showed when the notice came.
class NoticeWatchingDialogs : public ScriptedDialogs {
 public:
  FileNoticeAnswer FileNotice(QWidget* parent, const QString& text, const QString& path) override {
    watched_showed = watched && watched->isVisible();
    return ScriptedDialogs::FileNotice(parent, text, path);
  }
  QPointer<QWidget> watched;
  bool watched_showed = true;
};

TEST(TenantInvoicesWithoutAPrinter, OnePdfNamedForTheMonthAndOneNoticeOnceHidden) {
  testing::TempDataDir data;
  CreateDataFiles(DataDir(data.Path()));
  TenantRecord ann;
  ann.UnitId = "A1";
  ann.StreetAddress = "4 Oak Lane";
  ann.RenterName = "Ann Lee";
  TenantRecord no_address = ann;
  no_address.StreetAddress = "";
  no_address.RenterName = "Bob Ray";
  TenantRecord cy = ann;
  cy.UnitId = "B1";
  cy.RenterName = "Cy Oh";
  ASSERT_TRUE(WriteRecordFile(DataDir(data.Path()), "RentInfo.Dat",
                              {ann.ToRecord(), no_address.ToRecord(), cy.ToRecord()}));
  NoticeWatchingDialogs dialogs;
  FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(7, 30, 0)));
  // kPdfFile collects the printouts into a PDF, which the clock's date and time name.
  SystemPrinter printer(DataDir(data.Path()), dialogs, clock, SystemPrinter::Target::kPdfFile);
  Preferences preferences(QString::fromStdString((data / "t.ini").string()));
  AppContext context(DataDir(data.Path()), dialogs, clock, printer, preferences);
  context.Company() = kCompany;

  QPointer<Invoice> window = OpenInvoices(context);
  dialogs.watched = window.data();
  window->findChild<QPushButton*>("printTenantsButton")->click();

  EXPECT_EQ(TenantInvoicesTitle("March", "2026"), "Invoices - March 2026");
  const std::string name = "Printouts/2026-03-02 073000 Invoices - March 2026.pdf";
  ASSERT_TRUE(data.Exists(name));
  // Exactly one file, with one page per tenant that has an address.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data / "Printouts"), {}), 1);
  const std::vector<std::string> pages = testing::PdfPageWords((data.Path() / name).string());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_THAT(pages[0], ::testing::HasSubstr("Tenant : Ann Lee"));
  EXPECT_THAT(pages[1], ::testing::HasSubstr("Tenant : Cy Oh"));
  EXPECT_TRUE(dialogs.Messages().empty());
  ASSERT_EQ(dialogs.Notices().size(), 1u);
  EXPECT_THAT(dialogs.Notices()[0].text.toStdString(),
              ::testing::HasSubstr("the 2 documents were saved as one PDF file"));
  // The window was already hidden when the notice appeared.
  EXPECT_FALSE(dialogs.watched_showed);
  delete window.data();
}

TEST_F(InvoiceWindowTest, SingleTenantInvoiceAsksMonthAndYear) {
  TenantRecord fields;
  fields.UnitId = "A1";
  fields.StreetAddress = "4 Oak Lane";
  fields.RenterName = "Ann Lee";
  fields.RentDueDay = "15";
  fields.RentAmount = "600";

  dialogs_.PushPrompt(QStringLiteral("March"));
  dialogs_.PushPrompt(QStringLiteral("2001"));
  // Two prompts are answered in order, month then year.
  PrintSingleTenantInvoice(context_, fields, &main_);
  // Both cancelled: the places stay empty, and the invoice still prints.
  dialogs_.PushPrompt(std::nullopt);
  dialogs_.PushPrompt(std::nullopt);
  PrintSingleTenantInvoice(context_, fields, &main_);

  const auto& log = dialogs_.Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].text, "Please enter a Month for this invoice.");
  EXPECT_EQ(log[0].title, "Month");
  // The defaults come from the fixture's date: the short month name and the year.
  EXPECT_EQ(log[0].default_text, "Mar");
  EXPECT_EQ(log[1].text, "Please enter a Year for this invoice.");
  EXPECT_EQ(log[1].title, "Year");
  EXPECT_EQ(log[1].default_text, "2001");
  ASSERT_EQ(printer_.Printed().size(), 2u);
  EXPECT_THAT(Lines(printer_.Printed()[0]),
              ::testing::IsSupersetOf({"March - 2001", "Date Due : March 15, 2001"}));
  EXPECT_THAT(Lines(printer_.Printed()[1]), ::testing::IsSupersetOf({" - ", "Date Due :  15, "}));
}

}  // namespace
}  // namespace tenvora
