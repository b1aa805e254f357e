#include "reports/today_chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/format.h"
#include "surface/fonts.h"
#include "surface/printer.h"
#include "surface/render.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

constexpr const char* kChartFont = "Arial";
constexpr double kLabelPoints = 6.5;
constexpr double kKeyPoints = 8;

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The chart's two faces, each measured through one QFontMetricsF for the whole chart.
class Faces {
 public:
  Faces()
      : label_(SurfaceFont(kChartFont, kLabelPoints, false)),
        key_(SurfaceFont(kChartFont, kKeyPoints, false)) {}

  double Width(const std::string& text, double points) const {
    return Of(points).horizontalAdvance(QString::fromStdString(text));
  }
  double Height(double points) const { return Of(points).height(); }

  TextRun Run(std::string text, double points, double x, double y) const {
    TextRun run;
    run.width = static_cast<int>(std::lround(Width(text, points)));
    run.text = std::move(text);
    run.font = kChartFont;
    run.size = points;
    run.x = static_cast<int>(std::lround(x));
    run.y = static_cast<int>(std::lround(y));
    return run;
  }

  // A run centred on `centre`.
  TextRun Centred(std::string text, double points, double centre, double y) const {
    const double width = Width(text, points);
    return Run(std::move(text), points, centre - width / 2, y);
  }

 private:
  const QFontMetricsF& Of(double points) const { return points == kKeyPoints ? key_ : label_; }

  QFontMetricsF label_;
  QFontMetricsF key_;
};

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
  const Faces faces;
  const double key_height = faces.Height(kKeyPoints);
  const double label_height = faces.Height(kLabelPoints);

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
    page.texts.push_back(faces.Run(text, kKeyPoints, key_x, y));
    key_x += faces.Width(text, kKeyPoints) + 300;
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
    page.texts.push_back(faces.Run(text, kLabelPoints,
                                   plot_left - 80 - faces.Width(text, kLabelPoints),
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
        page.texts.push_back(faces.Centred(ShortAmount(amount), kLabelPoints, bar_left + bar / 2,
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
    page.texts.push_back(faces.Centred(month, kLabelPoints, centre, plot_bottom + 40));
  }
  page.polylines.push_back(std::move(net));
  return page;
}

namespace {

constexpr int kPageMargin = 720;
constexpr int kSectionGap = 160;
constexpr int kMinChartHeight = 2600;
constexpr int kMaxChartHeight = 4400;
// Two columns as in the window: the rent at the left, the other sections at the right.
constexpr int kLeftWidth = 8000;
constexpr int kColumnGap = 300;

// A surface that composes without printing, to try a layout before the real one.
class NoPrinter : public Printer {
 public:
  void Print(const Document&) override {}
};

// Places texts and tables in a column `offset` twips right of the left margin and `width`
// wide (offset 0 and width 0: the whole width, as plain paragraphs). The surface's tables
// always start at the left margin, so a column further right is an empty first column.
class Column {
 public:
  Column(Surface& surface, int offset, int width)
      : surface_(surface), offset_(offset), width_(width) {}

  void Text(const std::string& text, bool bold = false) {
    surface_.SurfaceBold(bold);
    if (width_ <= 0) {
      surface_.SurfaceParagraph(text);
    } else {
      Table(std::to_string(width_) + ";", {Cell(text)});
    }
    surface_.SurfaceBold(false);
  }

  // `widths` "w1|w2|…;", then rows of cells already joined by '|'.
  void Table(const std::string& widths, const std::vector<std::string>& rows) {
    std::string text = offset_ > 0 ? std::to_string(offset_) + "|" + widths : widths;
    for (const std::string& row : rows) text += (offset_ > 0 ? "|" : "") + row + ";";
    surface_.SurfaceTable(text);
  }

  void Gap() { surface_.SurfaceY(surface_.SurfaceY() + kSectionGap); }

 private:
  Surface& surface_;
  int offset_;
  int width_;
};

void RentSection(Column& column, const TodayFigures& figures) {
  column.Text("Rent this month", true);
  if (!figures.rent.error.empty()) {
    column.Text(figures.rent.error);
  } else {
    std::vector<std::string> rows = {"Unit|Tenant|Rent|Due Day|Received|Still Due|"};
    for (const TodayRentRow& row : figures.rent.rows) {
      rows.push_back(Cell(row.unit) + "|" + Cell(row.tenant) + "|" + Money2(row.rent) + "|" +
                     std::to_string(row.due_day) + "|" + Money2(row.received) + "|" +
                     Money2(row.still_due) + "|" +
                     (row.standing == RentStanding::kLate   ? "Late"
                      : row.standing == RentStanding::kPaid ? "Paid"
                                                            : ""));
    }
    column.Table("800|2250|1150|900|1150|1150|600;", rows);
    column.Text("Due " + Money2(figures.rent.total_due) + "    Received " +
                Money2(figures.rent.total_received) + "    Outstanding " +
                Money2(figures.rent.total_outstanding));
  }
  column.Gap();
}

void OtherSections(Column& column, const TodayFigures& figures) {
  column.Text("Leases ending within " + std::to_string(figures.lease_days) + " days", true);
  if (!figures.leases.error.empty()) {
    column.Text(figures.leases.error);
  } else if (figures.leases.rows.empty()) {
    column.Text("None");
  } else {
    std::vector<std::string> rows = {"Unit|Tenant|Lease Ends|Days Left"};
    for (const TodayLeaseRow& row : figures.leases.rows) {
      const std::string days = row.days_left >= 0
                                   ? std::to_string(row.days_left)
                                   : "Ended " + std::to_string(-row.days_left) + " days ago";
      rows.push_back(Cell(row.unit) + "|" + Cell(row.tenant) + "|" + Cell(row.lease_end) + "|" +
                     days);
    }
    column.Table("800|2200|1250|1850;", rows);
  }
  column.Gap();

  column.Text("Vacant units", true);
  if (!figures.vacant.error.empty()) {
    column.Text(figures.vacant.error);
  } else if (figures.vacant.rows.empty()) {
    column.Text("None");
  } else {
    std::vector<std::string> rows = {"Unit|Tenant Record|Rent"};
    for (const TodayVacantRow& row : figures.vacant.rows) {
      rows.push_back(Cell(row.unit) + "|" + (row.has_record ? "Vacant" : "No tenant record") + "|" +
                     (row.has_rent ? Money2(row.rent) : ""));
    }
    column.Table("800|2000|1300;", rows);
  }
  column.Gap();

  column.Text("Checks for the next deposit", true);
  column.Text(!figures.checks.error.empty()
                  ? figures.checks.error
                  : std::to_string(figures.checks.count) +
                        (figures.checks.count == 1 ? " check, " : " checks, ") +
                        Money2(figures.checks.total));
  column.Text(!figures.occupancy_error.empty()
                  ? figures.occupancy_error
                  : "Occupancy this month: " + FormatMoney(figures.occupancy_rate, "0.0") + "%");
  column.Gap();
}

// The page in one of its two layouts. Returns whether it came out as one page with the
// chart on it at least kMinChartHeight tall.
bool ComposeLayout(Surface& surface, const TodayFigures& figures, bool two_columns) {
  surface.SurfaceMargin(kPageMargin);
  surface.SurfaceTitle("Today");
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceFontName(kChartFont);
  surface.SurfaceFontSize(16);
  surface.SurfaceBold(true);
  surface.SurfaceParagraph("Today");
  surface.SurfaceFontSize(10);
  surface.SurfaceBold(false);
  surface.SurfaceParagraph(FormatDate(figures.today, "dddd, mmmm d, yyyy"));
  surface.SurfaceY(surface.SurfaceY() + kSectionGap);
  surface.SurfaceFontSize(9);

  if (two_columns) {
    const int top = surface.SurfaceY();
    Column left(surface, 0, kLeftWidth);
    RentSection(left, figures);
    const int left_end = surface.SurfaceY();
    surface.SurfaceY(top);
    Column right(surface, kLeftWidth + kColumnGap,
                 surface.SurfaceAreaRight() - surface.SurfaceAreaLeft() - kLeftWidth - kColumnGap);
    OtherSections(right, figures);
    surface.SurfaceY(std::max(left_end, surface.SurfaceY()));
  } else {
    Column whole(surface, 0, 0);
    RentSection(whole, figures);
    OtherSections(whole, figures);
  }

  // The chart takes what is left of the page, up to a height that still reads well; when
  // too little is left it starts the next page with its heading.
  const int bottom = surface.SurfacePageHeight() - surface.SurfaceBottomMargin();
  const int above_chart = 2 * surface.SurfaceTextHeight("Year") + 120;
  if (bottom - surface.SurfaceY() - above_chart < kMinChartHeight) {
    surface.SurfaceAction(Surface::NewPage);
  }
  bool fits = surface.PageCount() == 1;
  surface.SurfaceBold(true);
  surface.SurfaceParagraph("The year at a glance");
  surface.SurfaceBold(false);
  if (!figures.year.error.empty()) {
    surface.SurfaceParagraph(figures.year.error);
  } else {
    surface.SurfaceParagraph("Last 12 months: income " + Money2(figures.year.income) +
                             ", expenses " + Money2(figures.year.expenses) + ", net " +
                             Money2(figures.year.Net()));
    const int top = surface.SurfaceY() + 120;
    const int left = surface.SurfaceAreaLeft();
    const int height = std::min(kMaxChartHeight, bottom - top);
    surface.SurfaceItems(
        YearChart(figures.year, left, top, surface.SurfaceAreaRight() - left, height));
    surface.SurfaceY(top + height);
  }
  fits = fits && surface.PageCount() == 1;
  surface.SurfaceAction(Surface::EndDocument);
  return fits;
}

}  // namespace

void ComposeTodayPage(Surface& surface, const TodayFigures& figures, bool preview) {
  // Two columns, as in the window, when that puts the whole page with its chart on one
  // sheet; else the sections one under another (a long rent table runs on over pages) and
  // the chart after them. Tried first on a surface of its own, which prints nothing.
  NoPrinter no_printer;
  Surface trial(no_printer);
  trial.SurfacePreview(true);
  trial.SurfaceOrientation(static_cast<int>(Orientation::kLandscape));
  const bool two_columns = ComposeLayout(trial, figures, /*two_columns=*/true);

  // The page is landscape; the surface's orientation, margins and preview setting are the
  // other reports' again afterwards.
  const bool was_preview = surface.SurfacePreview();
  const int orientation = surface.SurfaceOrientation();
  const int margin = surface.SurfaceMargin();
  surface.SurfacePreview(preview);
  surface.SurfaceOrientation(static_cast<int>(Orientation::kLandscape));
  ComposeLayout(surface, figures, two_columns);
  surface.SurfaceOrientation(orientation);
  surface.SurfaceMargin(margin);
  surface.SurfacePreview(was_preview);
}

YearChartView::YearChartView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("yearChart"));
  setMinimumSize(480, 200);
}

void YearChartView::SetYear(const TodayYear& year) {
  year_ = year;
  chart_ = Document();  // laid out again at the next paint
  update();
}

void YearChartView::paintEvent(QPaintEvent*) {
  // Laid out at the widget's own size, one pixel to 15 twips, so the labels keep the size
  // they print at however wide the window is; kept until the size or the figures change.
  constexpr int kTwipsPerPixel = 15;
  const int width_twips = width() * kTwipsPerPixel;
  const int height_twips = height() * kTwipsPerPixel;
  if (chart_.pages.empty() || chart_.width != width_twips || chart_.height != height_twips) {
    chart_.width = width_twips;
    chart_.height = height_twips;
    chart_.pages = {YearChart(year_, 150, 150, width_twips - 300, height_twips - 300)};
  }
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  RenderPage(painter, chart_, 0, 1.0 / kTwipsPerPixel);
}

}  // namespace tenvora
