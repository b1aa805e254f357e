#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/unit_records.h"

class QWidget;

namespace tenvora {

class AppContext;
class LinePrinter;

inline constexpr const char* kScheduleEYearPrompt =
    "Please enter a year for the report to process.";
inline constexpr const char* kScheduleERegisterUnreadableMessage =
    "Tenvora could not read the transaction register (Rent.Dat). Nothing was printed.";

// The thirteen expense lines of the tax form (lines 5 to 17): caption and the expense
// category that feeds it.
struct ScheduleELine {
  const char* caption;
  const char* category;
};
inline constexpr int kScheduleELineCount = 13;
const std::array<ScheduleELine, kScheduleELineCount>& ScheduleELines();

// One unit's totals for the year.
struct ScheduleETotals {
  Money rents;                                       // line 3
  std::array<Money, kScheduleELineCount> expense{};  // lines 5 to 17
  Money all_expenses;                                // line 19
  friend bool operator==(const ScheduleETotals&, const ScheduleETotals&) = default;
};

struct ScheduleE {
  int year = 0;
  std::vector<ScheduleETotals> totals;  // one per unit, in the units' order
  bool readable = true;                 // false: Rent.Dat could not be read
};

// One pass over the register for every unit: a transaction counts for the units whose id is
// its unit (an empty id matches nothing) when its date is a valid date in `year`. Rent
// ("I" of category "Rents Received") adds to line 3; any other "E" to its category's line
// (when it is one of the thirteen) and to line 19. Everything else is passed over.
ScheduleE ComputeScheduleE(const DataDir& dir, const UnitTable& units, int year);

// One line of the printed page.
struct PrintedLine {
  std::string text;
  bool bold = false;
  friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};

// The depreciation of line 20: the number the house value starts with, over 27.5 years.
Money StraightLineDepreciation(std::string_view house_value);

// The page of one unit, line by line.
std::vector<PrintedLine> ScheduleEPage(const UnitRecord& unit, const ScheduleETotals& totals);

// A unit's page's title: "Schedule E 2026 - A101".
std::string ScheduleETitle(int year, const UnitRecord& unit);

// The name of the whole report, all units: "Schedule E 2026".
std::string ScheduleEBatchTitle(int year);

// Prints each unit's page as a job of its own, titled by ScheduleETitle, in the printer face
// "FixedSys".
void PrintScheduleE(LinePrinter& printer, const UnitTable& units, const ScheduleE& report);

// The year answer: four digits (blanks around allowed), else none.
std::optional<int> ScheduleEYear(std::string_view answer);

// The note that leads the year question when it is asked again.
inline constexpr const char* kScheduleEYearRetryNote =
    "Please enter a four-digit year, such as 2026.";

// "&Schedule E Assistance Report": asks for the year (again, after a note, until it is a
// year; Cancel prints nothing), then prints a page per unit. Pages that cannot go to a
// printer are gathered into one PDF named by ScheduleEBatchTitle.
void PrintScheduleEReport(AppContext& context, QWidget* parent = nullptr);

}  // namespace tenvora
