/*
 * Places transaction listing rows straight on the surface when each cell surely stays on one line,
 * and hands any other row to ComposeListingRows. AddPlain measures the number and the amount, then
 * checks each nonempty text cell against its column's room. Only after all checks pass does it
 * write the cells and advance y, so a refused row leaves the surface untouched. Fit results for
 * payees, units, categories and memos are kept in a fixed hash table keyed by column and text.
 */
#include "reports/listing_composer.h"

#include <QFontMetricsF>
#include <charconv>
#include <functional>

#include "common/format.h"
#include "surface/fonts.h"

namespace tenvora {

namespace {

constexpr double kListingPoints = 8;
// Enough for the distinct payees, units, categories and memos a listing repeats.
constexpr std::size_t kCachedCells = 4096;

bool PrintableAscii(std::string_view text) {
  for (char c : text) {
    // Any byte outside space to tilde, such as a UTF-8 or Windows-1252 byte, sends the row to the
    // general layout.
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

}  // namespace

std::string_view ListingAmountText(Money amount, char (&buffer)[32]) {
  // "$0.00;($0.00)": no thousands separator, a negative amount in brackets unless it rounds
  // to nothing.
  static_assert(sizeof buffer >= 3 + kCentsTextBytes);
  const uint64_t cents = ShownCents(amount);
  // An amount that rounds to zero cents is shown as "$0.00", not "($0.00)".
  const bool bracketed = amount < Money() && cents != 0;
  char* p = buffer;
  if (bracketed) *p++ = '(';
  *p++ = '$';
  p = PutCentsText(p, cents);
  if (bracketed) *p++ = ')';
  return std::string_view(buffer, static_cast<std::size_t>(p - buffer));
}

ListingRowComposer::ListingRowComposer(Surface& surface, int first_y)
    : surface_(surface),
      y_(first_y),
      lowest_(surface.SurfacePageHeight() - surface.SurfaceBottomMargin()),
      memo_room_(surface.SurfacePageWidth() - surface.SurfaceMargin() - ListingColumns::kMemo),
      // What ComposeListingRows's wrapping takes as surely fitting: as many of the widest
      // character as the column holds.
      widest_(QFontMetricsF(SurfaceFont(kDefaultFontName, kListingPoints, false)).maxWidth()),
      cache_(kCachedCells) {}

bool ListingRowComposer::CellFits(std::string_view text, int x, int room,
                                  Surface::PlainWidth* width) {
  // A blank text places no run at all.
  if (!PrintableAscii(text) || text.find_first_not_of(' ') == std::string_view::npos) {
    return false;
  }
  *width = surface_.SurfacePlainWidth(text);
  // The wrapping keeps a text whole when it surely fits or, measured, does.
  const bool whole = static_cast<double>(text.size()) * widest_ <= room || width->run <= room;
  // For example, with a widest glyph of 6 and room 600, any text of up to 100 characters passes
  // without its measured run; the surface must still accept the placement at x.
  return whole && surface_.SurfacePlainFits(x, *width);
}

bool ListingRowComposer::CachedCellFits(CachedColumn column, std::string_view text, int x, int room,
                                        Surface::PlainWidth* width) {
  // Mixing in the column sends the same text in different columns to different slots. A collision
  // just overwrites the slot, since text and column are compared on lookup.
  const std::size_t hash = std::hash<std::string_view>{}(text) + column * 0x9e3779b97f4a7c15u;
  Cached& slot = cache_[hash % kCachedCells];
  if (!slot.used || slot.column != column || slot.text != text) {
    slot.fits = CellFits(text, x, room, &slot.width);
    slot.text.assign(text);
    slot.column = column;
    slot.used = true;
  }
  *width = slot.width;
  // The kept result depends only on column and text, because AddPlain always passes the same x and
  // room for a given column.
  return slot.fits;
}

bool ListingRowComposer::AddPlain(int32_t number, std::string_view date, std::string_view payee,
                                  Money amount, std::string_view unit, std::string_view category,
                                  std::string_view memo) {
  using C = ListingColumns;
  const int gap = Surface::kCellGap;
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
  const std::string_view number_text(digits, static_cast<std::size_t>(end - digits));
  char amount_buffer[32];
  const std::string_view amount_text = ListingAmountText(amount, amount_buffer);
  // The number and the amount are never wrapped in their column.
  const Surface::PlainWidth number_width = surface_.SurfacePlainWidth(number_text);
  const Surface::PlainWidth amount_width = surface_.SurfacePlainWidth(amount_text);
  // Checked before the text cells, so a row whose number or amount would not fit goes to the
  // general layout.
  if (!surface_.SurfacePlainFits(C::kId, number_width) ||
      !surface_.SurfacePlainFits(C::kAmount, amount_width)) {
    return false;
  }
  Surface::PlainWidth widths[5];
  // Empty cells are skipped rather than tested, because CellFits refuses blank text and would send
  // every row with an empty memo to the slow path.
  if ((!date.empty() && !CellFits(date, C::kDate, C::kPayee - C::kDate - gap, &widths[0])) ||
      (!payee.empty() &&
       !CachedCellFits(kPayee, payee, C::kPayee, C::kAmount - C::kPayee - gap, &widths[1])) ||
      (!unit.empty() &&
       !CachedCellFits(kUnit, unit, C::kUnit, C::kCategory - C::kUnit - gap, &widths[2])) ||
      (!category.empty() && !CachedCellFits(kCategory, category, C::kCategory,
                                            C::kMemo - C::kCategory - gap, &widths[3])) ||
      (!memo.empty() && !CachedCellFits(kMemo, memo, C::kMemo, memo_room_, &widths[4]))) {
    return false;
  }
  surface_.SurfacePlainText(C::kId, y_, number_text, number_width);
  if (!date.empty()) surface_.SurfacePlainText(C::kDate, y_, date, widths[0]);
  if (!payee.empty()) surface_.SurfacePlainText(C::kPayee, y_, payee, widths[1]);
  surface_.SurfacePlainText(C::kAmount, y_, amount_text, amount_width);
  if (!unit.empty()) surface_.SurfacePlainText(C::kUnit, y_, unit, widths[2]);
  if (!category.empty()) surface_.SurfacePlainText(C::kCategory, y_, category, widths[3]);
  if (!memo.empty()) surface_.SurfacePlainText(C::kMemo, y_, memo, widths[4]);
  y_ += C::kRowHeight;
  // A new page starts once y comes within 500 of the page's lowest line, and rows resume at 720.
  if (y_ > lowest_ - 500) {
    surface_.SurfaceAction(Surface::NewPage);
    y_ = 720;
  }
  return true;
}

void ListingRowComposer::Add(const ListingRow& row) {
  if (AddPlain(row.number, row.date, row.payee, row.amount, row.unit, row.category, row.memo)) {
    return;
  }
  // one_row_ is reused across fallback rows; ComposeListingRows returns the y after the row, which
  // keeps later AddPlain rows in step.
  one_row_.assign(1, row);
  y_ = ComposeListingRows(surface_, one_row_, y_);
}

}  // namespace tenvora
