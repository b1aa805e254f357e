#include "reports/today_chart.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>

#include "reports/report_data.h"
#include "reports/today_window.h"
#include "support/app_fixture.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::FindRun;

TodayYear SampleYear() {
  TodayYear year;
  for (int i = 0; i < 12; ++i) {
    TodayMonth m;
    m.year = i < 3 ? 2025 : 2026;
    m.month = (9 + i) % 12 + 1;  // October 2025 … September 2026
    m.income = Money::FromCents(100000 * (i + 1));
    m.expenses = Money::FromCents(i == 5 ? 2000000 : 50000);
    year.months.push_back(m);
    year.income += m.income;
    year.expenses += m.expenses;
  }
  return year;
}

TEST(ShortAmountTest, ShortEnoughToStandOverABar) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {85000, "850"},
      {912000, "9,120"},
      {1234567, "12.3k"},
      {-1234567, "-12.3k"},
      {25000000, "250k"},
      {99999900, "1000k"},
  };
  for (const auto& [cents, text] : cases) {
    EXPECT_EQ(ShortAmount(Money::FromCents(cents)), text) << cents;
  }
}

TEST(YearChartTest, BarsAreToScaleWithTheirAmountsAndTheNetIsALine) {
  const TodayYear year = SampleYear();
  const Page chart = YearChart(year, 1000, 2000, 12000, 4000);
  // The two key swatches and two bars a month.
  ASSERT_EQ(chart.rects.size(), 2u + 24u);
  std::vector<RectItem> bars(chart.rects.begin() + 2, chart.rects.end());
  // March's expenses (20 000) are the tallest; January's income is half of December's.
  const RectItem tallest =
      *std::max_element(bars.begin(), bars.end(),
                        [](const RectItem& a, const RectItem& b) { return a.height < b.height; });
  EXPECT_EQ(tallest, bars[11]);
  EXPECT_EQ(tallest.color, kExpenseColor);
  EXPECT_NEAR(bars[2 * 4].height * 2.0, bars[2 * 9].height * 1.0, 2.0);
  EXPECT_EQ(bars[0].color, kIncomeColor);
  // All bars stand on one baseline, inside the box, left to right.
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].y + bars[i].height, bars[0].y + bars[0].height);
    EXPECT_GE(bars[i].y, 2000);
    if (i > 0) {
      EXPECT_GT(bars[i].x, bars[i - 1].x);
    }
    EXPECT_LE(bars[i].x + bars[i].width, 13000);
  }
  // Amounts stand over their bars.
  Document doc;
  doc.pages = {chart};
  const TextRun* big = FindRun(doc, "20.0k");
  ASSERT_NE(big, nullptr);
  EXPECT_LT(big->y, tallest.y);
  EXPECT_NEAR(big->x + big->width / 2.0, tallest.x + tallest.width / 2.0, 2.0);
  EXPECT_NE(FindRun(doc, "Oct 2025"), nullptr);
  EXPECT_NE(FindRun(doc, "Jan 2026"), nullptr);
  EXPECT_NE(FindRun(doc, "Sep"), nullptr);
  // The net: one point a month, lower where the net is lower (March is far below zero).
  const PolylineItem& net = chart.polylines.back();
  ASSERT_EQ(net.points.size(), 12u);
  EXPECT_EQ(net.color, kNetColor);
  EXPECT_GT(net.points[5].y, net.points[4].y);
  EXPECT_LT(net.points[11].y, net.points[10].y);
  EXPECT_NE(FindRun(doc, "-$14,000"), nullptr);  // the scale reaches the lowest net
}

class TodayPageTest : public testing::AppFixture {
 protected:
  TodayPageTest() : AppFixture(QDate(2026, 9, 15)) {
    testing::WriteUnits(tmp_, {"101"});
    testing::WriteRegister(tmp_, {{"Shop", "E", "03/01/2026", 4000, "", "", ""}});
  }
  ~TodayPageTest() override { DeleteOpenWindows(); }
};

TEST_F(TodayPageTest, PrintAndPdfGiveTheWholePageTitledToday) {
  context_.surface().SurfaceOrientation(static_cast<int>(Orientation::kPortrait));
  TodayWindow* window = OpenToday(context_);
  window->findChild<QPushButton*>("printButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document& page = printer_.Last();
  EXPECT_EQ(page.title, "Today");
  EXPECT_EQ(page.orientation, Orientation::kLandscape);
  for (const char* text : {"Rent this month", "Leases ending within 60 days", "Vacant units",
                           "Checks for the next deposit", "The year at a glance", "101"}) {
    EXPECT_NE(FindRun(page, text), nullptr) << text;
  }
  std::size_t rects = 0;
  for (const Page& p : page.pages) rects += p.rects.size();
  EXPECT_EQ(rects, 26u);
  EXPECT_EQ(page.pages.back().polylines.size(), 2u);  // the key's line and the net
  // The other reports keep their paper.
  EXPECT_EQ(context_.surface().SurfaceOrientation(), static_cast<int>(Orientation::kPortrait));

  const std::filesystem::path pdf = tmp_ / "today.pdf";
  dialogs_.PushFileName(QString::fromStdString(pdf.string()));
  EXPECT_TRUE(window->SaveAsPdf());
  EXPECT_EQ(printer_.Printed().size(), 1u);  // saving prints nothing
  EXPECT_EQ(tmp_.Read("today.pdf").substr(0, 5), "%PDF-");
}

// Figures the size of a small landlord's: `tenants` rent rows, a few leases ending, two
// vacant units and a year of months.
TodayFigures FiguresWithTenants(int tenants) {
  TodayFigures figures;
  figures.today = Date{2026, 9, 15};
  for (int i = 0; i < tenants; ++i) {
    TodayRentRow row;
    row.unit = "U" + std::to_string(100 + i);
    row.tenant = "Tenant Number " + std::to_string(i);
    row.rent = Money::FromCents(85000);
    row.still_due = i % 3 == 0 ? row.rent : Money();
    row.received = row.rent - row.still_due;
    row.standing = i % 3 == 0 ? RentStanding::kLate : RentStanding::kPaid;
    figures.rent.rows.push_back(row);
  }
  for (int days : {-20, 0, 15, 45}) {
    figures.leases.rows.push_back({"U100", "Tenant Number 0", "10/01/2026", days});
  }
  figures.vacant.rows.push_back({"C4", true, true, Money::FromCents(70000)});
  figures.vacant.rows.push_back({"C5", false, false, Money()});
  figures.checks.count = 3;
  figures.year = SampleYear();
  return figures;
}

int LowestText(const Page& page) {
  int lowest = 0;
  for (const TextRun& run : page.texts) lowest = std::max(lowest, run.y);
  return lowest;
}

TEST_F(TodayPageTest, APageOfUsualSizeIsOneSheetWithItsChartUnderTheSections) {
  for (int tenants : {0, 12, 20}) {
    SCOPED_TRACE(tenants);
    ComposeTodayPage(context_.surface(), FiguresWithTenants(tenants), /*preview=*/true);
    const Document& doc = context_.surface().CurrentDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_EQ(page.rects.size(), 26u);
    EXPECT_EQ(page.polylines.size(), 2u);
    // The other sections stand beside the rent table, the chart under both and on the paper.
    const TextRun* rent = FindRun(doc, "Rent this month");
    const TextRun* vacant = FindRun(doc, "Vacant units");
    const TextRun* chart = FindRun(doc, "The year at a glance");
    ASSERT_TRUE(rent && vacant && chart);
    EXPECT_GT(vacant->x, rent->x + 6000);
    // Texts are placed in order: all of the sections come before the chart's heading.
    for (const TextRun& run : page.texts) {
      if (&run == chart) break;
      EXPECT_LT(run.y, chart->y) << run.text;
    }
    for (const RectItem& bar : page.rects) {
      EXPECT_GT(bar.y, chart->y);
      EXPECT_LE(bar.y + bar.height, doc.height - 720);
    }
    for (const TextRun& run : page.texts) {
      EXPECT_LE(run.y, doc.height - 720) << run.text;
      EXPECT_LE(run.x + run.width, doc.width - 720 + 60) << run.text;
    }
  }
}

TEST_F(TodayPageTest, ALongRentTableRunsOnAndTheChartFollowsIt) {
  ComposeTodayPage(context_.surface(), FiguresWithTenants(90), /*preview=*/true);
  const Document& doc = context_.surface().CurrentDocument();
  ASSERT_GT(doc.pages.size(), 1u);
  // Every row is there once, and the first sheet is full, not left short for the chart.
  for (const char* text : {"Tenant Number 0", "Tenant Number 89", "Vacant units"}) {
    EXPECT_NE(FindRun(doc, text), nullptr) << text;
  }
  EXPECT_GT(LowestText(doc.pages.front()), doc.height - 720 - 600);
  std::size_t rects = 0;
  for (const Page& p : doc.pages) rects += p.rects.size();
  EXPECT_EQ(rects, 26u);
  EXPECT_EQ(doc.pages.back().rects.size(), 26u);
  Document last;
  last.pages = {doc.pages.back()};
  EXPECT_NE(FindRun(last, "The year at a glance"), nullptr);
}

}  // namespace
}  // namespace tenvora
