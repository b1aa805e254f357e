/*
 * Builds a per-unit Schedule E tax worksheet for one calendar year and prints it. ComputeScheduleE
 * makes one register pass and adds each transaction's amount to the totals of every unit whose id
 * matches. ScheduleEPage turns one unit's totals, and the depreciation from its house value, into
 * fixed-width text lines. PrintScheduleE sends each unit's lines as a job of its own.
 * PrintScheduleEReport ties these together: it asks for the year, reads the units, computes the
 * totals and only then prints, stopping if the register was unreadable.
 */
#include "reports/schedule_e.h"

#include <unordered_map>

#include "common/format.h"
#include "common/number_text.h"
#include "context/app_context.h"
#include "data/register.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "reports/register_scan.h"
#include "surface/document.h"
#include "surface/line_printer.h"
#include "surface/printer.h"

namespace tenvora {

namespace {

constexpr const char* kLoss = "$0.00;(-$0.00)";
const std::string kRule(74, '-');
constexpr const char* kPropertyRule =
    "---|----------------------------------------------------------------------";

std::string Amount(Money value) { return FormatMoney(value, "$0.00"); }

}  // namespace

// Built once, on the first call. The position of each entry is the index into
// ScheduleETotals::expense, and its category string is what ComputeScheduleE matches against the
// trimmed stored category.
const std::array<ScheduleELine, kScheduleELineCount>& ScheduleELines() {
  static const std::array<ScheduleELine, kScheduleELineCount> lines = {{
      {"  5  Advertising                    | 5 | ", "Advertising"},
      {"  6  Auto and Travel                | 6 | ", "Auto and Travel"},
      {"  7  Cleaning and Maintenance       | 7 | ", "Cleaning and Maintenance"},
      {"  8  Commissions                    | 8 | ", "Commissions"},
      {"  9  Insurance                      | 9 | ", "Insurance"},
      {" 10  Legal and other Prof. Fees     |10 | ", "Legal and Prof. Fees"},
      {" 11  Management                     |11 | ", "Management Fees"},
      {" 12  Mortgage interest pd. to banks |12 | ", "Mortgage Interest"},
      {" 13  Other Interest                 |13 | ", "Other Interest"},
      {" 14  Repairs                        |14 | ", "Repairs"},
      {" 15  Supplies                       |15 | ", "Supplies"},
      {" 16  Taxes                          |16 | ", "Taxes"},
      {" 17  Utilities                      |17 | ", "Utilities"},
  }};
  return lines;
}

ScheduleE ComputeScheduleE(const DataDir& dir, const UnitTable& units, int year) {
  ScheduleE report;
  report.year = year;
  // Sized to the unit table up front so totals[i] always pairs with units[i], even for a unit with
  // an empty or unmatched id, whose totals stay zero.
  report.totals.resize(units.size());
  // unit id -> the units of that id (a repeated id gets the same totals on each page).
  std::unordered_map<std::string, std::vector<std::size_t>> by_id;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::string_view id = units.Field(i, &UnitRecord::UnitId);
    // Empty ids are not keyed, so a transaction with a blank unit finds no entry and is passed
    // over.
    if (!id.empty()) by_id[std::string(id)].push_back(i);
  }
  // The keys view the literals of the static table, so they stay valid for the program's life.
  std::unordered_map<std::string_view, int> line_of;
  for (int i = 0; i < kScheduleELineCount; ++i) line_of.emplace(ScheduleELines()[i].category, i);

  const DateRange whole_year{Date{year, 1, 1}, Date{year, 12, 31}};
  const ScanStatus status =
      ScanRegisterWithin(dir, whole_year, [&](const ScannedTransaction& t, Date) {
        const bool income = stored::PaddedEquals(t.record.type_code, kIncomeCode);
        const std::string_view category = stored::Trim(t.record.category);
        const bool rent = income && category == "Rents Received";
        // Income of any other category, and any type that is neither income nor expense, adds to
        // nothing.
        if (!rent && !stored::PaddedEquals(t.record.type_code, kExpenseCode)) return;
        const auto units_of = by_id.find(t.UnitId());
        if (units_of == by_id.end()) return;
        // The thirteen categories are ASCII: the stored bytes compare as their text would.
        const auto line = line_of.find(category);
        // A repeated unit id appears more than once in the list, so the same amount is added to
        // each of those units.
        for (const std::size_t i : units_of->second) {
          ScheduleETotals& totals = report.totals[i];
          if (rent) {
            totals.rents += t.record.amount;
            continue;
          }
          if (line != line_of.end()) totals.expense[line->second] += t.record.amount;
          totals.all_expenses += t.record.amount;
        }
      });
  report.readable = status.readable;
  return report;
}

Money StraightLineDepreciation(std::string_view house_value) {
  // 275000 ten-thousandths is 27.5, so a house value of "110000" gives 4000.00 a year.
  return LeadingMoney(house_value).DivideBy(Money::FromTenThousandths(275000));
}

std::vector<PrintedLine> ScheduleEPage(const UnitRecord& unit, const ScheduleETotals& totals) {
  std::vector<PrintedLine> page;
  auto bold = [&](std::string text) { page.push_back({std::move(text), true}); };
  auto line = [&](std::string text) { page.push_back({std::move(text), false}); };

  bold("                          Tenvora Schedule E Assistance Report");
  bold("                          ----------------------------------------   ");
  bold("");
  bold("   *** IMPORTANT NOTE ***");
  bold("       Use this report only as a guide to complete your tax forms! You are");
  bold("       solely responsible for the accuracy of your taxes, for the amounts");
  bold("       listed here and for current allowable tax deductions. ");
  bold("");
  bold("");
  bold("");
  bold("PART I   Income or Loss From Rental Real Estate");
  bold("");

  line("1  | Show the kind and location of each rental real estate property:");
  line(kPropertyRule);
  line("A  | " + unit.UnitId + " - " + unit.StreetAddress + ", " + unit.CityStateZip);
  line("   | ");
  line(kPropertyRule);
  line("");
  line("");
  line(kRule);

  bold("Income");
  line("  3  Rents Received                 | 3 | " + Amount(totals.rents));
  line(kRule);
  line("");

  bold("Expenses");
  Money listed;
  for (int i = 0; i < kScheduleELineCount; ++i) {
    line(ScheduleELines()[i].caption + Amount(totals.expense[i]));
    listed += totals.expense[i];
  }
  // Other is the expenses that matched none of the thirteen lines, e.g. all_expenses 1200.00 with
  // 1000.00 listed prints 200.00.
  line(" 18  Other                          |18 | " + Amount(totals.all_expenses - listed));
  line("");
  line(kRule);
  line(" 19  Add Lines 5 through 18         |19 | " + Amount(totals.all_expenses));

  const Money depreciation = StraightLineDepreciation(unit.HouseValue);
  const Money total_expenses = totals.all_expenses + depreciation;
  line(" 20  Depreciation Exp. or Depletion |20 | " + Amount(depreciation));
  line("");
  line(" 21 Total Exp. Add lines 19 & 20    |21 | " + Amount(total_expenses));
  line("");

  const Money result = totals.rents - total_expenses;
  line(" 22 Income or (loss) from rental");
  line("    real estate. Subtract line 21 From line 3");
  line("If the result is a loss, then see page E-2 in the tax guide for more information");
  line("                                    |22 | " + FormatMoney(result, kLoss));
  line("");

  const Money loss = result > Money() ? Money() : result;
  if (result > Money()) {
    line(" 23 Deductible real estate loss.    |23 | " + Amount(Money()));
  } else {
    line(" 23 Deductible real estate loss.    |23 | " + FormatMoney(result, kLoss));
    line("CAUTION: Your deductible losses may be limited. See page E-3 in your tax guide.");
  }
  line("");
  const Money income = result > Money() ? result : Money();
  line(" 24 Income. Add positive amounts shown on line 22.          24. " + Amount(income));
  line("");
  line(" 25 Losses. Add r.e. losses from line 23.                      25. " +
       FormatMoney(loss, kLoss));
  line("");
  line(" 26 Total rental r.e. income or (loss). Add Lines 24 & 25.     26. " +
       FormatMoney(income + loss, kLoss));
  return page;
}

std::string ScheduleETitle(int year, const UnitRecord& unit) {
  return JoinTitle({"Schedule E " + std::to_string(year), unit.UnitId});
}

std::string ScheduleEBatchTitle(int year) { return "Schedule E " + std::to_string(year); }

void PrintScheduleE(LinePrinter& printer, const UnitTable& units, const ScheduleE& report) {
  printer.FontName("FixedSys");
  // Bounded by both sizes, so a report computed for a different unit table never indexes past
  // either.
  for (std::size_t i = 0; i < units.size() && i < report.totals.size(); ++i) {
    const UnitRecord unit = units[i];
    printer.Title(ScheduleETitle(report.year, unit));
    for (const PrintedLine& line : ScheduleEPage(unit, report.totals[i])) {
      printer.Bold(line.bold);
      printer.PrintLine(line.text);
    }
    // Bold is reset before each document ends, so a page never starts in the last page's weight.
    printer.Bold(false);
    printer.EndDoc();
  }
}

// Only spaces are trimmed, and a leading zero is refused, so the accepted range is 1000 to 9999: "
// 2025 " gives 2025, while "0999" and "25" give none.
std::optional<int> ScheduleEYear(std::string_view answer) {
  while (!answer.empty() && answer.front() == ' ') answer.remove_prefix(1);
  while (!answer.empty() && answer.back() == ' ') answer.remove_suffix(1);
  if (answer.size() != 4 || answer.front() == '0') return std::nullopt;
  int year = 0;
  for (const char c : answer) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  return year;
}

void PrintScheduleEReport(AppContext& context, QWidget* parent) {
  const QString current_year = QString::number(context.clock().Today().year());
  std::optional<int> year;
  // The note is shown only from the second pass on, i.e. after an answer that was not a year.
  for (bool again = false; !year; again = true) {
    if (again) context.dialogs().Message(parent, QString::fromUtf8(kScheduleEYearRetryNote));
    const std::optional<QString> answer = context.dialogs().Prompt(
        parent, QString::fromUtf8(kScheduleEYearPrompt), QStringLiteral("Tenvora"), current_year);
    if (!answer) return;  // Cancel prints nothing
    year = ScheduleEYear(S(*answer));
  }
  UnitTable units;
  ScheduleE report;
  {
    // The busy cursor covers only the reading and computing, and is gone before any dialog or
    // printing.
    Hourglass busy;
    units = ReadUnits(context.Data());
    report = ComputeScheduleE(context.Data(), units, *year);
  }
  // An unreadable register prints no pages at all, not pages with partial totals.
  if (!report.readable) {
    context.dialogs().Message(parent, QString::fromUtf8(kScheduleERegisterUnreadableMessage));
    return;
  }
  // One file and one notice for all the units when they cannot go to a printer.
  PrintBatch batch(context.printer(), ScheduleEBatchTitle(*year));
  LinePrinter printer(context.printer());
  PrintScheduleE(printer, units, report);
}

}  // namespace tenvora
