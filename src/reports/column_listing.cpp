#include "reports/column_listing.h"

#include <QFontMetricsF>
#include <QString>

#include "common/codepage.h"
#include "common/format.h"
#include "surface/fonts.h"
#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr double kListingPoints = 8;
constexpr const char* kAmountPattern = "$0.00;($0.00)";

std::string TextOf(std::string_view stored) { return Cp1252ToUtf8(TrimBlanks(stored)); }

// Cuts texts to the width of their column with the font the surface lays them out in.
class ColumnFitter {
 public:
  ColumnFitter()
      : metrics_(SurfaceFont(kDefaultFontName, kListingPoints, false)),
        widest_(metrics_.maxWidth()) {}

  std::string Fit(const std::string& text, int width) const {
    // Most cells are short enough to fit whatever their letters; only the others are measured.
    if (static_cast<double>(text.size()) * widest_ <= width) return text;
    const QString q = QString::fromStdString(text);
    if (metrics_.horizontalAdvance(q) <= width) return text;
    int keep = static_cast<int>(q.size());
    while (keep > 0 && metrics_.horizontalAdvance(q.left(keep)) > width) --keep;
    return q.left(keep).trimmed().toStdString();
  }

 private:
  QFontMetricsF metrics_;
  double widest_;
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
  for (const ListingRow& row : rows) {
    // The number is never cut: a long one may reach into the date column.
    Cell(surface, C::kId, y, std::to_string(row.number));
    Cell(surface, C::kDate, y, fitter.Fit(row.date, C::kPayee - C::kDate - gap));
    Cell(surface, C::kPayee, y, fitter.Fit(row.payee, C::kAmount - C::kPayee - gap));
    Cell(surface, C::kAmount, y, FormatMoney(row.amount, kAmountPattern));
    Cell(surface, C::kUnit, y, fitter.Fit(row.unit, C::kCategory - C::kUnit - gap));
    Cell(surface, C::kCategory, y, fitter.Fit(row.category, C::kMemo - C::kCategory - gap));
    Cell(surface, C::kMemo, y, fitter.Fit(row.memo, right - C::kMemo));
    y += C::kRowHeight;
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
