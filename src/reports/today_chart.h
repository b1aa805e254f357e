#pragma once

#include <QWidget>
#include <string>

#include "reports/today_figures.h"
#include "surface/document.h"

namespace tenvora {

class Surface;

inline constexpr unsigned kIncomeColor = 0x3b78c2;
inline constexpr unsigned kExpenseColor = 0xe07b39;
inline constexpr unsigned kNetColor = 0x2e7d32;

// The year at a glance as document items inside the box at (x, y), `width` × `height`
// twips: per month an income and an expense bar with their amounts above them, the net as a
// line through the months, the month names below, the scale at the left and a key on top.
Page YearChart(const TodayYear& year, int x, int y, int width, int height);

// An amount short enough to stand over a bar: whole dollars below 10 000 ("850", "9,120"),
// then thousands with one decimal ("12.3k") and whole thousands from 100 000 ("250k").
std::string ShortAmount(Money amount);

// The whole Today page (the sections as the window shows them and the chart), landscape,
// titled "Today". Without `preview` the finished document goes to the printer; with it, it
// only stays as the surface's current document (for a PDF).
void ComposeTodayPage(Surface& surface, const TodayFigures& figures, bool preview);

// The chart drawn in the window, scaled to the widget.
class YearChartView : public QWidget {
  Q_OBJECT
 public:
  explicit YearChartView(QWidget* parent = nullptr);
  void SetYear(const TodayYear& year);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TodayYear year_;
  Document chart_;  // the drawing at the widget's size; no page until laid out
};

}  // namespace tenvora
