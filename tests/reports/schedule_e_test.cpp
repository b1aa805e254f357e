/*
 * Tests the Schedule E report. The cases cover per-unit yearly totals from the register,
 * straight-line depreciation from the typed house value, the fixed-width page with its gain and
 * loss lines, the year prompt, and how per-unit jobs reach a printer or one PDF. Register() mixes
 * edge-case transactions with one A1 expense per Schedule E line, each a different number of
 * cents, so every line total names its own line. Window tests run on the fixture with the clock at
 * 1 February 2002. SystemPrinterRun drives a SystemPrinter either without a job printer, falling
 * back to a PDF, or with one that records job titles.
 */
#include "reports/schedule_e.h"

#include <gtest/gtest.h>

#include "reports/report_data.h"
#include "support/app_fixture.h"
#include "support/pdf_text.h"
#include "surface/capturing_printer.h"
#include "surface/line_printer.h"
#include "surface/system_printer.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using testing::Txn;

// Every unit built here shares one address, so only the id and the house value vary between cases.
UnitRecord Unit(std::string id, std::string house_value) {
  UnitRecord unit;
  unit.UnitId = std::move(id);
  unit.StreetAddress = "12 Oak St";
  unit.CityStateZip = "Springfield, IL 62701";
  unit.HouseValue = std::move(house_value);
  return unit;
}

// Every expense line once for A1, and the cases that must land elsewhere or nowhere.
std::vector<Txn> Register() {
  // Rent for 2000, income that is not rent, a missing unit, month 13, a voided row and another
  // unit's rent all must stay out of A1's line totals.
  std::vector<Txn> txns = {
      {"Ann Lee", "I", "01/05/2001", 120000, "January Payment", "Rents Received", "A1"},
      {"Ann Lee", "I", "12/31/2001", 120000, "December Payment", "Rents Received", "A1"},
      {"Ann Lee", "I", "12/31/2000", 99900, "Last year", "Rents Received", "A1"},
      {"Laundry Co", "I", "03/01/2001", 5000, "Coins", "Other Income", "A1"},    // not rent
      {"Ann Lee", "E", "03/01/2001", 7000, "Odd", "Rents Received", "A1"},       // E: line 18
      {"Home Store", "E", "03/02/2001", 4500, "Blinds", "Window Blinds", "A1"},  // line 18
      {"Nobody", "E", "03/02/2001", 100000, "No unit", "Repairs", ""},
      {"Bad Date", "E", "13/02/2001", 100000, "x", "Repairs", "A1"},
      {"Voided", "E", "03/03/2001", 100000, "Gone", "Repairs", "A1", true},
      {"Bob Ray", "I", "02/01/2001", 50000, "Rent", "Rents Received", "B2"},
  };
  // Amounts start at 100 cents and step by 100, so line i totals 100 × (i + 1) cents; the first
  // test checks exactly that.
  int cents = 100;
  for (const ScheduleELine& line : ScheduleELines()) {
    txns.push_back({"Vendor", "E", "6/1/2001", cents, "x", line.category, "A1"});
    cents += 100;
  }
  return txns;
}

TEST(ScheduleETest, PerUnitTotalsInOnePass) {
  TempDataDir dir;
  testing::WriteRegister(dir, Register());
  // The third unit has an empty id, to check that unit-less transactions are not matched to it.
  const std::vector<UnitRecord> units = {Unit("A1", "110000"), Unit("B2", ""), Unit("", "")};
  const ScheduleE report = ComputeScheduleE(DataDir(dir.Path()), units, 2001);
  ASSERT_TRUE(report.readable);
  ASSERT_EQ(report.totals.size(), 3u);
  const ScheduleETotals& a1 = report.totals[0];
  // The rents are the two 2001 payments of 1200.00 each. The 31 December 2000 payment and the
  // 50.00 of Other Income are not counted.
  EXPECT_EQ(a1.rents, Money::FromCents(240000));
  for (int i = 0; i < kScheduleELineCount; ++i) {
    EXPECT_EQ(a1.expense[i], Money::FromCents(100 * (i + 1))) << ScheduleELines()[i].category;
  }
  // 1.00 + … + 13.00 = 91.00, plus 70.00 and 45.00 outside the thirteen.
  EXPECT_EQ(a1.all_expenses, Money::FromCents(9100 + 7000 + 4500));
  EXPECT_EQ(report.totals[1].rents, Money::FromCents(50000));
  // A unit with an empty id is not the home of the transactions without a unit.
  EXPECT_EQ(report.totals[2], ScheduleETotals{});
}

TEST(ScheduleETest, DepreciationFromTheHouseValue) {
  // Depreciation divides the leading number of the text by 27.5. For example, "110000" gives
  // 4000.00, and "55000.55" gives 2000.02. "110,000" reads only as 110, which gives 4.00. Text
  // starting with "$", or empty text, gives 0.
  const std::pair<const char*, int64_t> cases[] = {
      {"110000", 400000}, {"110,000", 400}, {"$110000", 0}, {"", 0}, {"55000.55", 200002}};
  for (const auto& [value, cents] : cases) {
    EXPECT_EQ(StraightLineDepreciation(value), Money::FromCents(cents)) << value;
  }
}

// The lines of a page that start with `prefix`.
std::string LineStarting(const std::vector<PrintedLine>& page, std::string_view prefix) {
  for (const PrintedLine& line : page) {
    if (line.text.starts_with(prefix)) return line.text;
  }
  return "<none>";
}

TEST(ScheduleETest, GainAndLossPages) {
  ScheduleETotals gain;
  gain.rents = Money::FromCents(150000);
  gain.expense[9] = Money::FromCents(100000);  // repairs
  gain.all_expenses = Money::FromCents(100000);
  const std::vector<PrintedLine> up = ScheduleEPage(Unit("A1", ""), gain);
  EXPECT_EQ(LineStarting(up, "                                    |22 | "),
            "                                    |22 | $500.00");
  EXPECT_EQ(LineStarting(up, " 23 "), " 23 Deductible real estate loss.    |23 | $0.00");
  EXPECT_EQ(LineStarting(up, " 24 "),
            " 24 Income. Add positive amounts shown on line 22.          24. $500.00");
  EXPECT_EQ(LineStarting(up, " 25 "),
            " 25 Losses. Add r.e. losses from line 23.                      25. $0.00");
  EXPECT_EQ(LineStarting(up, " 26 "),
            " 26 Total rental r.e. income or (loss). Add Lines 24 & 25.     26. $500.00");
  EXPECT_EQ(LineStarting(up, "CAUTION"), "<none>");
  EXPECT_EQ(LineStarting(up, " 14 "), " 14  Repairs                        |14 | $1000.00");
  EXPECT_EQ(LineStarting(up, " 18 "), " 18  Other                          |18 | $0.00");

  ScheduleETotals loss;
  loss.all_expenses = Money::FromCents(20000);
  loss.expense[0] = Money::FromCents(5000);
  const std::vector<PrintedLine> down = ScheduleEPage(Unit("B2", ""), loss);
  EXPECT_EQ(LineStarting(down, "                                    |22 | "),
            "                                    |22 | (-$200.00)");
  EXPECT_EQ(LineStarting(down, " 23 "), " 23 Deductible real estate loss.    |23 | (-$200.00)");
  EXPECT_EQ(LineStarting(down, "CAUTION"),
            "CAUTION: Your deductible losses may be limited. See page E-3 in your tax guide.");
  EXPECT_EQ(LineStarting(down, " 24 ").substr(64), "$0.00");
  EXPECT_EQ(LineStarting(down, " 25 ").substr(67), "(-$200.00)");
  EXPECT_EQ(LineStarting(down, " 26 ").substr(67), "(-$200.00)");
  EXPECT_EQ(LineStarting(down, " 18 "), " 18  Other                          |18 | $150.00");
  EXPECT_EQ(LineStarting(down, " 19 "), " 19  Add Lines 5 through 18         |19 | $200.00");
}

TEST(ScheduleETest, PageHeadAndUnitLine) {
  UnitRecord unit = Unit("A1", "110000");
  const std::vector<PrintedLine> page = ScheduleEPage(unit, ScheduleETotals{});
  ASSERT_GE(page.size(), 20u);
  EXPECT_EQ(page[0],
            (PrintedLine{"                          Tenvora Schedule E Assistance Report", true}));
  EXPECT_EQ(page[10], (PrintedLine{"PART I   Income or Loss From Rental Real Estate", true}));
  EXPECT_EQ(
      page[12],
      (PrintedLine{"1  | Show the kind and location of each rental real estate property:", false}));
  EXPECT_EQ(page[14].text, "A  | A1 - 12 Oak St, Springfield, IL 62701");
  // Row 19 is a rule of 74 dashes that separates the heading from the income lines.
  EXPECT_EQ(page[19].text, std::string(74, '-'));
  EXPECT_EQ(page[20], (PrintedLine{"Income", true}));
  // No transactions: a loss equal to the depreciation.
  EXPECT_EQ(LineStarting(page, " 20 "), " 20  Depreciation Exp. or Depletion |20 | $4000.00");
  EXPECT_EQ(LineStarting(page, " 21 "), " 21 Total Exp. Add lines 19 & 20    |21 | $4000.00");
  EXPECT_EQ(LineStarting(page, " 26 ").substr(67), "(-$4000.00)");
}

TEST(ScheduleETest, YearAnswers) {
  // Accepts exactly four digits after trimming spaces. Shorter, longer, non-digit, leading-zero
  // and signed answers give an empty result.
  EXPECT_EQ(ScheduleEYear("2001"), 2001);
  EXPECT_EQ(ScheduleEYear(" 1999 "), 1999);
  for (const char* bad : {"", "01", "20011", "two", "0999", "20a1", "-200"}) {
    EXPECT_FALSE(ScheduleEYear(bad)) << bad;
  }
}

class ScheduleEWindowTest : public testing::AppFixture {
 protected:
  // The clock's year, 2002, is the prompt's default answer.
  ScheduleEWindowTest() : AppFixture(QDate(2002, 2, 1)) {
    testing::WriteRegister(tmp_, Register());
    testing::WriteUnits(tmp_, {"A1", "B2"});
  }
};

TEST_F(ScheduleEWindowTest, AsksUntilAYearThenOnePagePerUnit) {
  // The first answer is not a year, so a note is shown and the question is asked again before the
  // second answer is used.
  dialogs_.PushPrompt(QString("last year"));
  dialogs_.PushPrompt(QString("2001"));
  PrintScheduleEReport(context_);
  // The question, then why it is asked again, then the question once more.
  ASSERT_EQ(dialogs_.Log().size(), 3u);
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(dialogs_.Log()[i].kind, "prompt");
    EXPECT_EQ(dialogs_.Log()[i].text, "Please enter a year for the report to process.");
    EXPECT_EQ(dialogs_.Log()[i].title, "Tenvora");
    EXPECT_EQ(dialogs_.Log()[i].default_text, "2002");
  }
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Please enter a four-digit year, such as 2026."});
  ASSERT_EQ(printer_.Printed().size(), 2u);  // a job per unit, each named for its unit
  EXPECT_EQ(printer_.Printed()[0].title, "Schedule E 2001 - A1");
  EXPECT_EQ(printer_.Printed()[1].title, "Schedule E 2001 - B2");
  const Document& a1 = printer_.Printed()[0];
  EXPECT_TRUE(testing::FindRun(a1, "  3  Rents Received                 | 3 | $2400.00"));
  EXPECT_EQ(testing::FindRun(a1, "Income")->font, "FixedSys");
  EXPECT_TRUE(testing::FindRun(a1, "Income")->bold);
  // These units come from WriteUnits, so the address is 1 Main St; the unit line is not bold.
  EXPECT_FALSE(testing::FindRun(a1, "A  | A1 - 1 Main St, ")->bold);
}

TEST_F(ScheduleEWindowTest, AGoodFirstAnswerOrACancelGivesNoNote) {
  dialogs_.PushPrompt(QString("2001"));
  PrintScheduleEReport(context_);
  EXPECT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(printer_.Printed().size(), 2u);

  // Only the dialog log is cleared; the printer keeps its two jobs from the first run, so a count
  // of 2 afterwards means nothing more was printed.
  dialogs_.ClearLog();
  dialogs_.PushPrompt(QString("01"));
  // An empty answer cancels the second prompt, which must end the command without a second note.
  dialogs_.PushPrompt(std::nullopt);
  PrintScheduleEReport(context_);
  EXPECT_EQ(dialogs_.MessageTexts(), QStringList{"Please enter a four-digit year, such as 2026."});
  EXPECT_EQ(printer_.Printed().size(), 2u);  // nothing more
}

// The same command on the program's own printer, with or without a printer to take it.
struct SystemPrinterRun {
  // The members below are built before this body runs, because member construction precedes the
  // body whatever their place in the struct. The printer, preferences and context are local, so
  // the command runs to its end here and the tests read only the data directory and the dialogs.
  explicit SystemPrinterRun(SystemPrinter::JobPrinter job_printer) {
    testing::WriteRegister(data, Register());
    testing::WriteUnits(data, {"A1", "12/B", "C3"});
    dialogs.PushPrompt(QString("2001"));
    SystemPrinter printer(DataDir(data.Path()), dialogs, clock, std::move(job_printer));
    Preferences preferences(QString::fromStdString((data / "prefs.ini").string()));
    AppContext context(DataDir(data.Path()), dialogs, clock, printer, preferences);
    PrintScheduleEReport(context);
  }
  TempDataDir data;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(QDate(2002, 2, 1), QTime(9, 0, 0))};
};

TEST(ScheduleEWithoutAPrinter, EveryUnitInOnePdfInOrderWithOneNotice) {
  // An empty JobPrinter means no printer takes the jobs. All three unit pages then go, in unit
  // order, into one PDF named from the clock's time and the report title.
  SystemPrinterRun run{SystemPrinter::JobPrinter()};
  const std::string name = "Printouts/2002-02-01 090000 Schedule E 2001.pdf";
  ASSERT_TRUE(run.data.Exists(name));
  // Exactly one file is in Printouts: the three units did not each produce a file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.data / "Printouts"), {}), 1);
  const std::vector<std::string> pages = testing::PdfPageWords((run.data.Path() / name).string());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("A | A1 - 1 Main St,"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("A | 12/B - 1 Main St,"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("A | C3 - 1 Main St,"), std::string::npos) << pages[2];

  // The year question, then one notice naming the file; no message for any unit.
  ASSERT_EQ(run.dialogs.Log().size(), 2u);
  EXPECT_EQ(run.dialogs.Log()[0].kind, "prompt");
  ASSERT_EQ(run.dialogs.Notices().size(), 1u);
  EXPECT_EQ(run.dialogs.Notices()[0].default_text,
            QString::fromStdString((run.data.Path() / name).string()));
  EXPECT_NE(run.dialogs.Notices()[0].text.indexOf("the 3 documents were saved as one PDF file"),
            -1);
}

TEST(ScheduleEWithAPrinter, EachUnitIsAJobOfItsOwn) {
  std::vector<std::string> jobs;
  // The recording job printer accepts every document, so each unit becomes a separate job and no
  // PDF fallback happens. The "12/B" title shows that a slash in a unit id is kept.
  SystemPrinterRun run{[&jobs](const Document& document, QString*) {
    jobs.push_back(document.title);
    return true;
  }};
  EXPECT_EQ(jobs, (std::vector<std::string>{"Schedule E 2001 - A1", "Schedule E 2001 - 12/B",
                                            "Schedule E 2001 - C3"}));
  EXPECT_FALSE(run.data.Exists("Printouts"));
  EXPECT_TRUE(run.dialogs.Notices().empty());
  EXPECT_EQ(run.dialogs.Log().size(), 1u);  // the year question only
}

TEST_F(ScheduleEWindowTest, CancelOrUnreadableRegisterPrintsNothing) {
  dialogs_.PushPrompt(std::nullopt);
  PrintScheduleEReport(context_);
  EXPECT_TRUE(printer_.Printed().empty());
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());

  // A directory in place of Rent.Dat keeps the name present while making the register unreadable.
  std::filesystem::remove(tmp_ / "Rent.Dat");
  std::filesystem::create_directory(tmp_ / "Rent.Dat");
  dialogs_.PushPrompt(QString("2001"));
  PrintScheduleEReport(context_);
  EXPECT_TRUE(printer_.Printed().empty());
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"Tenvora could not read the transaction register (Rent.Dat). Nothing "
                         "was printed."}));
}

}  // namespace
}  // namespace tenvora
