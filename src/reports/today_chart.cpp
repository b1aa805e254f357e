#include "reports/today_chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/format.h"
#include "surface/fonts.h"
#include "surface/render.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

constexpr const char* kChartFont = "Arial";
constexpr double kLabelPoints = 6.5;
constexpr double kKeyPoints = 8;

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

double TextWidth(const std::string& text, double points) {
  return QFontMetricsF(SurfaceFont(kChartFont, points, false))
      .horizontalAdvance(QString::fromStdString(text));
}

double TextHeight(double points) {
  return QFontMetricsF(SurfaceFont(kChartFont, points, false)).height();
}

TextRun Run(std::string text, double points, double x, double y) {
  TextRun run;
  run.width = static_cast<int>(std::lround(TextWidth(text, points)));
  run.text = std::move(text);
  run.font = kChartFont;
  run.size = points;
  run.x = static_cast<int>(std::lround(x));
  run.y = static_cast<int>(std::lround(y));
  return run;
}

// A run centred on `centre`.
TextRun Centred(std::string text, double points, double centre, double y) {
  const double width = TextWidth(text, points);
  return Run(std::move(text), points, centre - width / 2, y);
}

double Dollars(Money amount) { return amount.ToDouble(); }

// Cells of a surface table hold no separators of their own.
std::string Cell(std::string text) {
  for (char& c : text) {
    if (c == '|') c = '/';
    if (c == ';') c = ',';
  }
  return text;
}

std::string Money2(Money amount) { return FormatMoney(amount, "$#,##0.00"); }

}  // namespace

std::string ShortAmount(Money amount) {
  const double dollars = Dollars(amount);
  const double size = std::abs(dollars);
  const std::string sign = dollars < 0 ? "-" : "";
  if (size < 10000) return FormatMoney(amount, "#,##0");
  char text[32];
  if (size < 100000) {
    std::snprintf(text, sizeof text, "%.1fk", size / 1000);
  } else {
    std::snprintf(text, sizeof text, "%.0fk", size / 1000);
  }
  return sign + text;
}

Page YearChart(const TodayYear& year, int x, int y, int width, int height) {
  Page page;
  const double key_height = TextHeight(kKeyPoints);
  const double label_height = TextHeight(kLabelPoints);

  // The key along the top.
  double key_x = x + 900;
  const double swatch = key_height * 0.6;
  const auto add_key = [&](const char* text, unsigned color, bool line) {
    if (line) {
      page.polylines.push_back(
          {{{static_cast<int>(key_x), static_cast<int>(y + key_height / 2)},
            {static_cast<int>(key_x + swatch * 2), static_cast<int>(y + key_height / 2)}},
           30,
           color});
      key_x += swatch * 2 + 80;
    } else {
      page.rects.push_back({static_cast<int>(key_x),
                            static_cast<int>(y + (key_height - swatch) / 2),
                            static_cast<int>(swatch), static_cast<int>(swatch), color});
      key_x += swatch + 80;
    }
    page.texts.push_back(Run(text, kKeyPoints, key_x, y));
    key_x += TextWidth(text, kKeyPoints) + 300;
  };
  add_key("Income", kIncomeColor, false);
  add_key("Expenses", kExpenseColor, false);
  add_key("Net", kNetColor, true);

  if (year.months.empty()) return page;

  // The plot: the scale's labels at the left, the amounts over the bars, the months below.
  const double plot_left = x + 900;
  const double plot_right = x + width;
  const double plot_top = y + key_height + label_height + 60;
  const double plot_bottom = y + height - label_height - 40;
  double high = 0;
  double low = 0;
  for (const TodayMonth& m : year.months) {
    high = std::max({high, Dollars(m.income), Dollars(m.expenses), Dollars(m.Net())});
    low = std::min({low, Dollars(m.income), Dollars(m.expenses), Dollars(m.Net())});
  }
  if (high - low <= 0) high = low + 1;
  const auto y_of = [&](double dollars) {
    return plot_bottom - (dollars - low) / (high - low) * (plot_bottom - plot_top);
  };
  const double zero = y_of(0);

  // Scale: the top, zero, and the bottom when the net went below zero.
  const auto scale_label = [&](double dollars) {
    const std::string text =
        FormatMoney(Money::FromTenThousandths(std::llround(dollars * 10000)), "$#,##0");
    page.texts.push_back(Run(text, kLabelPoints, plot_left - 80 - TextWidth(text, kLabelPoints),
                             y_of(dollars) - label_height / 2));
    page.lines.push_back({static_cast<int>(plot_left - 40), static_cast<int>(y_of(dollars)),
                          static_cast<int>(plot_left), static_cast<int>(y_of(dollars)), 10});
  };
  scale_label(high);
  scale_label(0);
  if (low < 0) scale_label(low);
  page.lines.push_back({static_cast<int>(plot_left), static_cast<int>(plot_top),
                        static_cast<int>(plot_left), static_cast<int>(plot_bottom), 10});
  page.lines.push_back({static_cast<int>(plot_left), static_cast<int>(zero),
                        static_cast<int>(plot_right), static_cast<int>(zero), 10});

  const double slot = (plot_right - plot_left) / static_cast<double>(year.months.size());
  const double bar = slot * 0.36;
  PolylineItem net{{}, 30, kNetColor};
  for (std::size_t i = 0; i < year.months.size(); ++i) {
    const TodayMonth& m = year.months[i];
    const double left = plot_left + slot * static_cast<double>(i) + slot * 0.12;
    const auto add_bar = [&](Money amount, double bar_left, unsigned color) {
      // Rounded ends, so every bar stands exactly on the zero line (a negative one hangs).
      const int base = static_cast<int>(std::lround(zero));
      const int end = static_cast<int>(std::lround(y_of(Dollars(amount))));
      page.rects.push_back({static_cast<int>(std::lround(bar_left)), std::min(base, end),
                            static_cast<int>(std::lround(bar)), std::abs(base - end), color});
      if (amount != Money()) {
        page.texts.push_back(Centred(ShortAmount(amount), kLabelPoints, bar_left + bar / 2,
                                     std::min(base, end) - label_height));
      }
    };
    add_bar(m.income, left, kIncomeColor);
    add_bar(m.expenses, left + bar, kExpenseColor);
    const double centre = plot_left + slot * (static_cast<double>(i) + 0.5);
    net.points.push_back({static_cast<int>(std::lround(centre)),
                          static_cast<int>(std::lround(y_of(Dollars(m.Net()))))});
    std::string month = kMonthNames[(m.month + 11) % 12];
    if (m.month == 1 || i == 0) month += " " + std::to_string(m.year);
    page.texts.push_back(Centred(month, kLabelPoints, centre, plot_bottom + 40));
  }
  page.polylines.push_back(std::move(net));
  return page;
}

void ComposeTodayPage(Surface& surface, const TodayFigures& figures, bool preview) {
  // The page is landscape; the surface's orientation and preview setting are the other
  // reports' again afterwards.
  const bool was_preview = surface.SurfacePreview();
  const int orientation = surface.SurfaceOrientation();
  surface.SurfacePreview(preview);
  surface.SurfaceOrientation(static_cast<int>(Orientation::kLandscape));
  surface.SurfaceMargin(720);
  surface.SurfaceTitle("Today");
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceFontName(kChartFont);
  surface.SurfaceFontSize(16);
  surface.SurfaceBold(true);
  surface.SurfaceParagraph("Today");
  surface.SurfaceFontSize(10);
  surface.SurfaceBold(false);
  surface.SurfaceParagraph(FormatDate(figures.today, "dddd, mmmm d, yyyy"));
  surface.SurfaceParagraph("");

  const auto heading = [&](const std::string& text) {
    surface.SurfaceBold(true);
    surface.SurfaceParagraph(text);
    surface.SurfaceBold(false);
  };
  surface.SurfaceFontSize(9);

  heading("Rent this month");
  if (!figures.rent.error.empty()) {
    surface.SurfaceParagraph(figures.rent.error);
  } else {
    const std::string widths = "900|3000|1300|900|1300|1300|1500;";
    std::string rows = widths + "Unit|Tenant|Rent|Due Day|Received|Still Due|;";
    for (const TodayRentRow& row : figures.rent.rows) {
      rows += Cell(row.unit) + "|" + Cell(row.tenant) + "|" + Money2(row.rent) + "|" +
              std::to_string(row.due_day) + "|" + Money2(row.received) + "|" +
              Money2(row.still_due) + "|" +
              (row.standing == RentStanding::kLate   ? "Late"
               : row.standing == RentStanding::kPaid ? "Paid"
                                                     : "") +
              ";";
    }
    surface.SurfaceTable(rows);
    surface.SurfaceParagraph("Due " + Money2(figures.rent.total_due) + "    Received " +
                             Money2(figures.rent.total_received) + "    Outstanding " +
                             Money2(figures.rent.total_outstanding));
  }
  surface.SurfaceParagraph("");

  heading("Leases ending within " + std::to_string(figures.lease_days) + " days");
  if (!figures.leases.error.empty()) {
    surface.SurfaceParagraph(figures.leases.error);
  } else if (figures.leases.rows.empty()) {
    surface.SurfaceParagraph("None");
  } else {
    std::string rows = "900|3000|1500|2000;Unit|Tenant|Lease Ends|Days Left;";
    for (const TodayLeaseRow& row : figures.leases.rows) {
      const std::string days = row.days_left >= 0
                                   ? std::to_string(row.days_left)
                                   : "Ended " + std::to_string(-row.days_left) + " days ago";
      rows +=
          Cell(row.unit) + "|" + Cell(row.tenant) + "|" + Cell(row.lease_end) + "|" + days + ";";
    }
    surface.SurfaceTable(rows);
  }
  surface.SurfaceParagraph("");

  heading("Vacant units");
  if (!figures.vacant.error.empty()) {
    surface.SurfaceParagraph(figures.vacant.error);
  } else if (figures.vacant.rows.empty()) {
    surface.SurfaceParagraph("None");
  } else {
    std::string rows = "900|2000|1300;Unit|Tenant Record|Rent;";
    for (const TodayVacantRow& row : figures.vacant.rows) {
      rows += Cell(row.unit) + "|" + (row.has_record ? "Vacant" : "No tenant record") + "|" +
              (row.has_rent ? Money2(row.rent) : "") + ";";
    }
    surface.SurfaceTable(rows);
  }
  surface.SurfaceParagraph("");

  heading("Checks for the next deposit");
  surface.SurfaceParagraph(!figures.checks.error.empty()
                               ? figures.checks.error
                               : std::to_string(figures.checks.count) +
                                     (figures.checks.count == 1 ? " check, " : " checks, ") +
                                     Money2(figures.checks.total));
  surface.SurfaceParagraph(
      !figures.occupancy_error.empty()
          ? figures.occupancy_error
          : "Occupancy this month: " + FormatMoney(figures.occupancy_rate, "0.0") + "%");
  surface.SurfaceParagraph("");

  // The chart keeps to one page: it starts a new one when the rest of this one is too short.
  constexpr int kChartHeight = 3600;
  if (surface.SurfaceY() + 400 + kChartHeight >
      surface.SurfacePageHeight() - surface.SurfaceBottomMargin()) {
    surface.SurfaceAction(Surface::NewPage);
  }
  heading("The year at a glance");
  if (!figures.year.error.empty()) {
    surface.SurfaceParagraph(figures.year.error);
  } else {
    surface.SurfaceParagraph("Last 12 months: income " + Money2(figures.year.income) +
                             ", expenses " + Money2(figures.year.expenses) + ", net " +
                             Money2(figures.year.Net()));
    const int top = surface.SurfaceY() + 120;
    const int left = surface.SurfaceAreaLeft();
    surface.SurfaceItems(
        YearChart(figures.year, left, top, surface.SurfacePageWidth() - 2 * left, kChartHeight));
    surface.SurfaceY(top + kChartHeight);
  }
  surface.SurfaceAction(Surface::EndDocument);
  surface.SurfaceOrientation(orientation);
  surface.SurfacePreview(was_preview);
}

YearChartView::YearChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("yearChart"));
  setMinimumSize(480, 200);
}

void YearChartView::SetYear(const TodayYear& year) {
  year_ = year;
  update();
}

void YearChartView::paintEvent(QPaintEvent*) {
  // Laid out at the widget's own size, one pixel to 15 twips, so the labels keep the size
  // they print at however wide the window is.
  constexpr int kTwipsPerPixel = 15;
  Document chart;
  chart.width = width() * kTwipsPerPixel;
  chart.height = height() * kTwipsPerPixel;
  chart.pages = {YearChart(year_, 150, 150, chart.width - 300, chart.height - 300)};
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  RenderPage(painter, chart, 0, 1.0 / kTwipsPerPixel);
}

}  // namespace tenvora
