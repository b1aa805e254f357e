/*
 * Supplies the category lists for the owners window and the phone-book filter, and the names each
 * filter row shows, together with the case-insensitive order the list boxes are sorted in.
 */
#include "records/contact_categories.h"

#include <algorithm>
#include <cctype>

#include "data/owner_records.h"

namespace tenvora {

bool ListBoxLess(const std::string& a, const std::string& b) {
  auto fold = [](unsigned char c) { return std::tolower(c); };
  const std::size_t n = std::min(a.size(), b.size());
  // Bytes are folded with tolower and the first difference decides: in AC/Heating against
  // Accounting, '/' meets 'c' and sorts first.
  for (std::size_t i = 0; i < n; ++i) {
    const int x = fold(static_cast<unsigned char>(a[i]));
    const int y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  // A text that matches the start of a longer one comes first; texts equal but for case fall back
  // to plain byte order, so Abc precedes abc.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<std::string> OwnerCategories() {
  // The stored order lives with the record layout; the window shows it sorted.
  std::vector<std::string> sorted = KnownForCategories();
  std::stable_sort(sorted.begin(), sorted.end(), ListBoxLess);
  return sorted;
}

std::vector<std::string> PhoneBookFilterRows() {
  std::vector<std::string> rows = {kAllTrades};
  const std::vector<std::string>& trades = PhoneBookTrades();
  rows.insert(rows.end(), trades.begin(), trades.end());
  return rows;
}

std::vector<std::string> NamesKnownFor(const std::vector<ContactRecord>& contacts,
                                       std::string_view filter) {
  std::vector<std::string> names;
  for (const ContactRecord& contact : contacts) {
    // The match is exact and case-sensitive, so a contact whose KnownFor is Any matches no trade
    // row.
    if (filter == kAllTrades || contact.KnownFor == filter) names.push_back(contact.Name);
  }
  return names;
}

}  // namespace tenvora
