// How the surface measures text and keeps its runs: figures summed from a table, other words
// from a bounded cache, and runs stored compactly; every width must still be the shaped one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "surface/capturing_printer.h"
#include "surface/surface.h"
#include "surface_test_util.h"

namespace tenvora {
namespace {

using testing::TextWidth;

// A word no other call gives: "qa", "qb", … in base 26.
std::string UniqueWord(int n) {
  std::string word = "q";
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return word;
}

struct Face {
  const char* font;
  double points;
  bool bold;
};

const Face kFaces[] = {{"Times New Roman", 10, true},
                       {"Times New Roman", 8, false},
                       {"Courier New", 10, false},
                       {"Arial", 12, true},
                       {"Arial", 9.5, false}};

// Every run's width is its text's shaped width, rounded, whichever way it was measured.
void ExpectShapedWidths(const Document& document, const Face& face) {
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) {
      ASSERT_EQ(run.width, std::lround(TextWidth(face.font, face.points, face.bold, run.text)))
          << run.text << " in " << face.font << " " << face.points;
    }
  }
}

TEST(MeasureTest, FiguresAndWordsMeasureAsShapedInEveryFace) {
  // Dates, amounts and numbers (the figure table), mixed runs, and words seen many times.
  const char* const cells[] = {"12/31/2025",     "$1,234,567.89", "-$0.05",   " 1000000",
                               "($45.00)",       "1/1/99",        "$0.00",    "7,7.7/7-7$",
                               "  42  ",         "$ 1 - 2 / 3",   "11111111", "Ann Lee",
                               "Rents Received", "Zoë 12",        "A1"};
  for (const Face& face : kFaces) {
    CapturingPrinter printer;
    Surface surface(printer);
    surface.SurfaceAction(Surface::StartDocument);
    surface.SurfaceFontName(face.font);
    surface.SurfaceFontSize(face.points);
    surface.SurfaceBold(face.bold);
    std::string table = "2400|2400|2400|2400;";
    for (int row = 0; row < 40; ++row) {
      for (int c = 0; c < 4; ++c) {
        table += cells[(row * 4 + c) % std::size(cells)];
        table += c < 3 ? '|' : ';';
      }
    }
    surface.SurfaceTable(table);
    for (const char* cell : cells) surface.SurfaceParagraph(cell);
    surface.SurfaceAction(Surface::EndDocument);
    ExpectShapedWidths(printer.Last(), face);
  }
}

// More distinct words than the cache keeps, each measured again after it was pushed out and
// after others took its place: a stale or misplaced entry would give some run a wrong width.
TEST(MeasureTest, WidthsStayRightPastTheCachesSize) {
  const Face face{"Times New Roman", 10, false};
  CapturingPrinter printer;
  Surface surface(printer);
  surface.SurfaceAction(Surface::StartDocument);
  std::string table = "3000|3000;";
  const int kWords = 20000;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kWords; ++i) {
      // The second pass goes backwards, so the words met last are found and the rest are not.
      const int n = pass == 0 ? i : kWords - 1 - i;
      table += UniqueWord(n) + "|" + UniqueWord(n % 97) + " " + UniqueWord(n) + ";";
    }
  }
  surface.SurfaceTable(table);
  surface.SurfaceAction(Surface::EndDocument);
  const Document& document = printer.Last();
  std::size_t runs = 0;
  for (const Page& page : document.pages) runs += page.texts.size();
  EXPECT_EQ(runs, 4u * kWords);
  ExpectShapedWidths(document, face);
}

TEST(TextRunsTest, KeepsEveryRunAsGiven) {
  TextRuns runs;
  const std::vector<TextRun> given = {
      {"Zoë Ångström", "Arial", 9.5, true, Align::kCentre, 100, 200, 1234},
      {"", "Courier New", 10, false, Align::kLeft, -5, 0, 0},
      {std::string(300, 'x'), "Arial", 9.5, true, Align::kCentre, 1, 2, 3},
      {"12/31/2025", "Times New Roman", 10, false, Align::kLeft, 1440, 15000, 900}};
  for (const TextRun& run : given) runs.push_back(run);
  ASSERT_EQ(runs.size(), given.size());
  EXPECT_EQ(static_cast<const std::vector<TextRun>&>(runs), given);
  EXPECT_EQ(runs.Text(0), "Zoë Ångström");
  // Equal looks share one style number.
  EXPECT_EQ(runs.ItemAt(0).style, runs.ItemAt(2).style);
  EXPECT_NE(runs.ItemAt(0).style, runs.ItemAt(1).style);
  EXPECT_EQ(RunStyleOf(runs.ItemAt(1).style), (RunStyle{"Courier New", 10, false, Align::kLeft}));

  // A reference taken before stays good while the runs are read; an addition shows.
  const TextRun& first = runs.front();
  TextRuns copy = runs;
  EXPECT_EQ(copy, runs);
  EXPECT_EQ(first.text, "Zoë Ångström");
  copy.push_back({"more", "Arial", 9.5, true, Align::kCentre, 0, 0, 0});
  EXPECT_FALSE(copy == runs);
  EXPECT_EQ(copy.back().text, "more");
  EXPECT_EQ(copy.size(), given.size() + 1);
  copy = runs;
  EXPECT_EQ(copy, runs);
  // Any one field differing makes the runs differ.
  TextRun moved = given[3];
  moved.width += 1;
  TextRuns other;
  for (std::size_t i = 0; i < 3; ++i) other.push_back(given[i]);
  other.push_back(moved);
  EXPECT_FALSE(other == runs);
}

}  // namespace
}  // namespace tenvora
