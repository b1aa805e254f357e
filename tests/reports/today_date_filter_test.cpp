#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/date.h"
#include "data/register.h"
#include "reports/register_scan.h"
#include "reports/today_figures.h"

namespace tenvora {
namespace {

// The ranges the filter is tried on: a Today year across New Year, a leap February, a span
// ending on a leap day, the turn of the century two-digit years meet, and the whole span they
// name (1930 … 2029).
const DateRange kRanges[] = {
    {Date{2024, 7, 1}, Date{2025, 6, 30}},  {Date{2024, 2, 1}, Date{2024, 2, 29}},
    {Date{2023, 3, 1}, Date{2024, 2, 29}},  {Date{1999, 12, 1}, Date{2000, 1, 31}},
    {Date{1930, 1, 1}, Date{2029, 12, 31}}, {Date{2025, 6, 1}, Date{2025, 6, 1}},
};

std::string Padded(std::string text, char pad = ' ') {
  text.resize(kTransDateWidth, pad);
  return text;
}

// The filter against the general reading (the trimmed text through ParseDateText, then the
// range) and against StoredDateWithin: the same answer, and the same date when within.
void ExpectSameAsGeneralReading(const std::string& field) {
  ASSERT_EQ(field.size(), kTransDateWidth);
  const std::optional<Date> parsed = ParseDateText(TrimBlanks(field));
  for (const DateRange& range : kRanges) {
    const bool general = parsed && range.Contains(*parsed);
    Date scanned;
    const bool scan = StoredDateWithin(field, range, &scanned);
    Date filtered{-1, -1, -1};
    const bool within = StoredDateFilter(range).Within(field, &filtered);
    const std::string shown = "'" + field + "' in " + std::to_string(range.from.year) + "-" +
                              std::to_string(range.from.month) + "-" +
                              std::to_string(range.from.day) + " … " +
                              std::to_string(range.to.year) + "-" + std::to_string(range.to.month) +
                              "-" + std::to_string(range.to.day);
    EXPECT_EQ(within, general) << shown;
    EXPECT_EQ(within, scan) << shown;
    if (within && general) {
      EXPECT_EQ(filtered, *parsed) << shown;
    }
  }
}

TEST(StoredDateFilterTest, OddStoredDatesReadAsTheGeneralReadingReadsThem) {
  const char* const texts[] = {
      // Blank and short.
      "", "1", "6/1", "6/1/", "2025", "/2025", "-2025", "1/2025", "11/2025",
      // The entry window's forms at each length, both separators, and mixed separators.
      "6/1/2025", "06/01/2025", "6/15/2025", "12/1/2024", "12/31/2024", "6-1-2025", "06-30-2025",
      "7/1/2024", "6/30/2024", "7/1/2025", "6/1-2025", "6-1/2025",
      // Month and day bounds, leap days.
      "0/1/2025", "1/0/2025", "13/1/2025", "1/32/2025", "4/31/2025", "6/31/2025", "2/29/2024",
      "02/29/2024", "2/29/2025", "2/30/2024", "2/29/2000", "2/29/1900", "2/28/2023", "3/1/2023",
      "00/00/2025", "99/99/2025",
      // Two-digit and other short years.
      "6/1/25", "06/01/25", "6-1-25", "12/31/99", "1/1/00", "1/31/00", "12/31/29", "1/1/30",
      "2/29/24", "02/29/24", "2/29/23", "2/29/00", "6/1/5", "6/1/025", "6/1-25", "1/1/0099",
      "1/1/0100", "1/1/9999",
      // Years too long, digits where separators stand, separators in other places.
      "6/1/02025", "06/01/20255", "1/1/20011", "123/1/2025", "1/123/2025", "6//1/2025", "/6/1/2025",
      "6/1/2025/", "6/1//2025", "61/2025", "6/12025", "6.1.2025", "6/1/ 2025", "6 /1/2025",
      "6/ 1/2025", "6/1 /2025",
      // Not digits where the year stands: a letter O, the bytes either side of the digits.
      "6/1/2O25", "6/1/:025", "6/1/202/", "a/b/cdef", "06/01/2025x", "06/01/2025 x",
      "12/31/2024 12", "x6/1/2025",
      // The other forms the general reading takes.
      "2025-06-01", "2025/6/1", "2024-12-31", "2025-1-15", "June 1, 2025", "Jun 1 2025",
      "1-Jun-2025", "Sept 30, 2024", "December 31, 2024", "Feb 29, 2024", "Feb 29, 2025",
      "jul-1-2024", "Mar. 15, 2025",
      // Leading blanks, and texts filling the field.
      " 6/1/2025", "  1/1/2025", "  12/31/2024", "          6/1/2025", "September 30, 2024",
      "12/31/2024      2024", "11111111111111112025"};
  for (const char* text : texts) ExpectSameAsGeneralReading(Padded(text));

  // Padding of NUL bytes (a hole in a damaged file), before or after the text.
  ExpectSameAsGeneralReading(Padded("6/1/2025", '\0'));
  ExpectSameAsGeneralReading(Padded("12/31/2024", '\0'));
  ExpectSameAsGeneralReading(Padded(std::string("\0\0", 2) + "6/1/2025"));
  ExpectSameAsGeneralReading(Padded("6/1/2025          ").substr(0, 16) + std::string(4, '\0'));
  ExpectSameAsGeneralReading(std::string(kTransDateWidth, '\0'));
}

TEST(StoredDateFilterTest, EveryNumericDateAroundTheYearReadsAsTheGeneralReading) {
  const std::vector<std::string> years = {"1899", "1929", "1930", "1999", "2000", "2023", "2024",
                                          "2025", "2026", "0099", "9999", "23",   "24",   "25",
                                          "29",   "30",   "99",   "00",   "0"};
  const std::string separators[][2] = {{"/", "/"}, {"-", "-"}, {"/", "-"}};
  int tried = 0;
  for (int month = 0; month <= 13; ++month) {
    for (int day = 0; day <= 32; ++day) {
      for (const bool zeros : {false, true}) {
        const std::string m = (zeros && month < 10 ? "0" : "") + std::to_string(month);
        const std::string d = (zeros && day < 10 ? "0" : "") + std::to_string(day);
        for (const std::string& year : years) {
          for (const auto& separator : separators) {
            ExpectSameAsGeneralReading(Padded(m + separator[0] + d + separator[1] + year));
            ++tried;
          }
        }
      }
    }
  }
  EXPECT_EQ(tried, 14 * 33 * 2 * 19 * 3);
}

}  // namespace
}  // namespace tenvora
