#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/date.h"
#include "data/register.h"

class QWidget;

namespace tenvora {

class AppContext;
class Surface;

// The printed register's column widths, in twips (9900 in all).
inline constexpr std::string_view kListingWidths = "1200|1200|2500|1000|2000|2000;";
inline constexpr int kListingWidth = 9900;

// The first transaction to print, from the answer to "Start with Transaction Number :".
// Cancel prints nothing (nullopt); an empty answer, text that is no number, or a number
// below 1 starts at the first transaction.
std::optional<int32_t> ListingStart(const std::optional<std::string>& answer);

// The table rows of transactions `start` … Count(), each " n|date|payee|$amount|category|memo;".
// The unit is not printed.
std::string ListingRows(const RegisterSnapshot& snapshot, int32_t start);
// The same for a piece of the register whose record 1 is transaction `first`: the rows of its
// transactions numbered `start` or more.
std::string ListingRows(const RegisterSnapshot& piece, int32_t first, int32_t start);

// "Tenvora Transaction Listing", dated `today`, with the data folder's register from `start`
// on as one bold table; composed with the preview off, so EndDocument prints it. The register
// is read in pieces of `piece_records`, each laid out as it comes, so only the document grows
// with it. When a piece cannot be read the table stops there, the listing ends with
// ListingCutShortNote, and `error` (when given) names the file and the reason.
void ComposeRegisterListing(Surface& surface, const DataDir& dir, int32_t start, Date today,
                            int32_t piece_records = kRegisterPieceRecords,
                            std::string* error = nullptr);

// The last line of a listing cut short by a register that could not be read.
std::string ListingCutShortNote(std::string_view reason);

// The register view's "&Print": asks for the start number, then prints. A register that cannot
// be read prints nothing and is told, naming the file and the reason; one that fails part way
// prints the listing up to the fault, says so on the paper, and is told.
void PrintRegisterListing(AppContext& context, QWidget* parent);

}  // namespace tenvora
