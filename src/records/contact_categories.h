#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/owner_records.h"

namespace tenvora {

// How the owners window and the phone book offer the categories a person is known for (the
// KnownFor field). The names themselves live with the record layout in data/owner_records.h.

// KnownFor in a window that has just opened.
inline constexpr const char* kKnownForOnOpen = "Misc";
// KnownFor after New, Save or Delete: listed under "All" only.
inline constexpr const char* kKnownForAny = "Any";
// The phone book filter row that shows every entry.
inline constexpr const char* kAllTrades = "All";

// The owners window's category list, sorted as a list box shows it (letters without regard
// to case). The names and their spelling are those of the stored files ("Telehone").
std::vector<std::string> OwnerCategories();

// The phone book filter: "All", then the trades.
std::vector<std::string> PhoneBookFilterRows();

// The names a list of people shows for a filter row, in file order: every name for "All",
// else the names of those whose KnownFor equals the row exactly.
std::vector<std::string> NamesKnownFor(const std::vector<ContactRecord>& contacts,
                                       std::string_view filter);

// The order of a sorted list box: letters compared without regard to case, ties broken by
// case, so that "AC/Heating" comes before "Accounting" and "adams" before "Baker".
bool ListBoxLess(const std::string& a, const std::string& b);

}  // namespace tenvora
