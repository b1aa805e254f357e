#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "reports/column_listing.h"
#include "surface/surface.h"

namespace tenvora {

// What FormatMoney(amount, "$0.00;($0.00)") gives, the listing's amount column, written at
// the end of `buffer` without parsing the pattern.
std::string_view ListingAmountText(Money amount, char (&buffer)[32]);

// Composes the rows of a transaction listing one at a time, laid out exactly as
// ComposeListingRows lays them out, so that a long listing is composed as the register is
// read rather than gathered first. A row whose texts are printable ASCII, not blank, and each
// stay on one line of its column (nearly every row) is placed straight from its texts, the widths
// of the repeated ones (payees, units, categories, memos) kept in a small cache; any other row goes
// through ComposeListingRows.
class ListingRowComposer {
 public:
  // After the headings: the surface's font is the listing's, and `first_y` the first row's y.
  ListingRowComposer(Surface& surface, int first_y);

  // Places a row given by its texts, trimmed (stored Windows-1252 or UTF-8 alike: only ASCII
  // ones are placed here). False, placing nothing, when the row needs the general layout:
  // then Add it as a ListingRow.
  bool AddPlain(int32_t number, std::string_view date, std::string_view payee, Money amount,
                std::string_view unit, std::string_view category, std::string_view memo);
  void Add(const ListingRow& row);

  // The y after the rows placed so far.
  int Y() const { return y_; }

 private:
  enum CachedColumn : std::uint8_t { kPayee, kUnit, kCategory, kMemo };
  struct Cached {
    std::string text;
    CachedColumn column = kPayee;
    bool used = false;
    bool fits = false;
    Surface::PlainWidth width;
  };
  // Whether a text cell stays on one line of its column [x, x + room): the wrapping of
  // ComposeListingRows keeps it whole, and the surface does not wrap it.
  bool CellFits(std::string_view text, int x, int room, Surface::PlainWidth* width);
  bool CachedCellFits(CachedColumn column, std::string_view text, int x, int room,
                      Surface::PlainWidth* width);

  Surface& surface_;
  int y_;
  int lowest_;     // the page's lowest line
  int memo_room_;  // the memo column runs to the right margin
  double widest_;  // the widest character of the listing's font
  std::vector<Cached> cache_;
  std::vector<ListingRow> one_row_;
};

}  // namespace tenvora
