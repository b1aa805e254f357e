#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "reports/register_scan.h"

namespace tenvora {

class Surface;

// One line of a transaction listing (the transaction report, the owners' expense, income
// and deposit reports): texts trimmed, in UTF-8; the amount as the listing shows it.
struct ListingRow {
  int32_t number = 0;
  std::string date;
  std::string payee;
  Money amount;
  std::string unit;
  std::string category;
  std::string memo;
  friend bool operator==(const ListingRow&, const ListingRow&) = default;
};

// The row of a scanned transaction with `amount` in place of the stored one.
ListingRow ListingRowOf(const ScannedTransaction& transaction, Money amount);

// Where the columns stand, in twips. Headings and cells share them, except the category,
// whose cells stand right of its heading.
struct ListingColumns {
  static constexpr int kHeadingY = 3780;
  static constexpr int kFirstRowY = kHeadingY + 360;
  static constexpr int kRowHeight = 180;
  static constexpr int kId = 720;
  static constexpr int kDate = 1080;
  static constexpr int kPayee = 2160;
  static constexpr int kAmount = 4320;
  static constexpr int kUnit = 5400;
  static constexpr int kCategoryHeading = 6120;
  static constexpr int kCategory = 6480;
  static constexpr int kMemo = 7920;
  static constexpr int kTotal = 5040;
  // The margin of the listing documents.
  static constexpr int kMargin = 1080;
};

// "ID", "DATE", "PAYEE", "AMOUNT", "UNIT", "CATEGORY", "MEMO" at SurfaceY `y` (3780 unless a
// longer heading above needs more room), left-aligned, 8 points, bold; bold is off
// afterwards.
void ComposeListingHeadings(Surface& surface, int y = ListingColumns::kHeadingY);

// The rows from `first_y` (the headings' y + 360) on, 180 apart, the amount as "$0.00;($0.00)".
// When a row leaves y below the page's lowest line less 500, a new page starts at y 720 (headings
// are not repeated). A text too wide for its column wraps within it, 60 twips short of the next
// column, and the row grows by 180 a line (a grown row that would pass that limit starts the next
// page); a line break in a stored text is a space. Columns never run into each other. Returns the
// y after the last row.
int ComposeListingRows(Surface& surface, const std::vector<ListingRow>& rows,
                       int first_y = ListingColumns::kFirstRowY);

// The closing line 360 below `y`: `label` at x 2160 (none when empty) and `total` text at
// x 5040.
void ComposeListingTotal(Surface& surface, int y, std::string_view label, std::string_view total);

}  // namespace tenvora
