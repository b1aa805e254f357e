#include "reports/column_listing.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <vector>

#include "common/codepage.h"
#include "common/format.h"
#include "surface/fonts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr double kListingPoints = 8;
constexpr const char* kAmountPattern = "$0.00;($0.00)";

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

// Wraps texts within the width of their column, with the font the surface lays them out in.
class ColumnFitter {
 public:
  ColumnFitter()
      : metrics_(SurfaceFont(kDefaultFontName, kListingPoints, false)),
        widest_(metrics_.maxWidth()),
        space_(metrics_.horizontalAdvance(QLatin1Char(' '))) {}

  // Whether the cell fits on one line as it is, whatever its letters: most cells are short
  // enough, and only the others are measured.
  bool SurelyFits(const std::string& stored, int width) const {
    return static_cast<double>(stored.size()) * widest_ <= width &&
           stored.find_first_of("\r\n") == std::string::npos;
  }

  // The lines of the cell: one when it fits, else broken between words (a word wider than the
  // column between letters). A line break in the stored text is a space.
  std::vector<std::string> Wrap(const std::string& stored, int width) const {
    const bool has_break = stored.find_first_of("\r\n") != std::string::npos;
    if (SurelyFits(stored, width)) return {stored};
    QString q = QString::fromStdString(stored);
    if (has_break) {
      q.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
      q.replace(QLatin1Char('\r'), QLatin1Char(' '));
      q.replace(QLatin1Char('\n'), QLatin1Char(' '));
      q = q.trimmed();
    }
    if (metrics_.horizontalAdvance(q) <= width) return {q.toStdString()};
    std::vector<std::string> lines;
    QString line;
    double used = 0;
    auto flush = [&] {
      if (!line.isEmpty()) lines.push_back(line.toStdString());
      line.clear();
      used = 0;
    };
    for (QStringView word : QStringView(q).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      double w = metrics_.horizontalAdvance(word.toString());
      if (!line.isEmpty() && used + space_ + w <= width) {
        line += QLatin1Char(' ');
        line += word;
        used += space_ + w;
        continue;
      }
      flush();
      while (w > width) {  // a word wider than the column goes on over lines of its own
        int keep = 0;
        double part = 0;
        while (keep < word.size()) {
          const int len = word[keep].isHighSurrogate() && keep + 1 < word.size() ? 2 : 1;
          const double cw = metrics_.horizontalAdvance(word.mid(keep, len).toString());
          if (keep > 0 && part + cw > width) break;
          part += cw;
          keep += len;
        }
        lines.push_back(word.left(keep).toString().toStdString());
        word = word.mid(keep);
        w -= part;
      }
      if (!word.isEmpty()) {
        line = word.toString();
        used = w;
      }
    }
    flush();
    if (lines.empty()) lines.emplace_back();
    return lines;
  }

 private:
  QFontMetricsF metrics_;
  double widest_;
  double space_;
};

void Cell(Surface& surface, int x, int y, const std::string& text) {
  if (text.empty()) return;
  surface.SurfaceX(x);
  surface.SurfaceY(y);
  surface.SurfaceText(text);
}

}  // namespace

ListingRow ListingRowOf(const ScannedTransaction& transaction, Money amount) {
  const TransactionBytes& record = transaction.record;
  return {transaction.number,   TextOf(record.trans_date), TextOf(record.payee), amount,
          transaction.UnitId(), TextOf(record.category),   TextOf(record.memo)};
}

void ComposeListingHeadings(Surface& surface, int y) {
  using C = ListingColumns;
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(kListingPoints);
  surface.SurfaceBold(true);
  const std::pair<int, const char*> headings[] = {
      {C::kId, "ID"},         {C::kDate, "DATE"}, {C::kPayee, "PAYEE"},
      {C::kAmount, "AMOUNT"}, {C::kUnit, "UNIT"}, {C::kCategoryHeading, "CATEGORY"},
      {C::kMemo, "MEMO"}};
  for (const auto& [x, text] : headings) Cell(surface, x, y, text);
  surface.SurfaceBold(false);
}

int ComposeListingRows(Surface& surface, const std::vector<ListingRow>& rows, int first_y) {
  using C = ListingColumns;
  static const ColumnFitter fitter;
  const int gap = Surface::kCellGap;
  const int right = surface.SurfacePageWidth() - surface.SurfaceMargin();
  const int lowest = surface.SurfacePageHeight() - surface.SurfaceBottomMargin();
  int y = first_y;
  // A cell's lines; a cell that surely fits is its row's own text, not a copy.
  struct Wrapped {
    int x = 0;
    const std::string* single = nullptr;
    std::vector<std::string> lines;
    std::size_t Count() const { return single ? 1 : lines.size(); }
    const std::string& Line(std::size_t i) const { return single ? *single : lines[i]; }
  };
  Wrapped cells[7];
  std::string number;
  std::string amount;
  auto fit = [&](Wrapped& cell, int x, const std::string& text, int width) {
    cell.x = x;
    cell.lines.clear();
    if (fitter.SurelyFits(text, width)) {
      cell.single = &text;
    } else {
      cell.single = nullptr;
      cell.lines = fitter.Wrap(text, width);
    }
  };
  for (const ListingRow& row : rows) {
    // The number is never cut: a long one may reach into the date column.
    number = std::to_string(row.number);
    amount = FormatMoney(row.amount, kAmountPattern);
    cells[0] = Wrapped{C::kId, &number, {}};
    fit(cells[1], C::kDate, row.date, C::kPayee - C::kDate - gap);
    fit(cells[2], C::kPayee, row.payee, C::kAmount - C::kPayee - gap);
    cells[3] = Wrapped{C::kAmount, &amount, {}};
    fit(cells[4], C::kUnit, row.unit, C::kCategory - C::kUnit - gap);
    fit(cells[5], C::kCategory, row.category, C::kMemo - C::kCategory - gap);
    fit(cells[6], C::kMemo, row.memo, right - C::kMemo);
    std::size_t lines = 1;
    for (const Wrapped& cell : cells) lines = std::max(lines, cell.Count());
    // A row that grew keeps its lines on one page.
    const int extra = static_cast<int>(lines - 1) * C::kRowHeight;
    if (extra > 0 && y + extra > lowest - 500 && y > 720) {
      surface.SurfaceAction(Surface::NewPage);
      y = 720;
    }
    for (const Wrapped& cell : cells) {
      for (std::size_t i = 0; i < cell.Count(); ++i) {
        Cell(surface, cell.x, y + static_cast<int>(i) * C::kRowHeight, cell.Line(i));
      }
    }
    y += static_cast<int>(lines) * C::kRowHeight;
    if (y > lowest - 500) {
      surface.SurfaceAction(Surface::NewPage);
      y = 720;
    }
  }
  return y;
}

void ComposeListingTotal(Surface& surface, int y, std::string_view label, std::string_view total) {
  using C = ListingColumns;
  y += 360;
  if (!label.empty()) Cell(surface, C::kPayee, y, std::string(label));
  Cell(surface, C::kTotal, y, std::string(total));
}

}  // namespace tenvora
