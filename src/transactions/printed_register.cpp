#include "transactions/printed_register.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/codepage.h"
#include "common/format.h"
#include "common/number_text.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/qt_text.h"
#include "surface/surface.h"
#include "transactions/register_model.h"

namespace tenvora {

namespace {

// A bar or semicolon inside a cell would end the cell or the row of the table and shift
// everything after it, so they are printed as a slash and a comma.
void AppendCell(std::string& out, std::string_view bytes) {
  for (char c : Cp1252ToUtf8(TrimBlanks(bytes))) {
    out += c == '|' ? '/' : c == ';' ? ',' : c;
  }
}

}  // namespace

std::optional<int32_t> ListingStart(const std::optional<std::string>& answer) {
  if (!answer) return std::nullopt;
  const double value = std::round(LeadingNumber(*answer));
  if (!(value >= 1)) return 1;  // also NaN
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

std::string ListingRows(const RegisterSnapshot& snapshot, int32_t start) {
  return ListingRows(snapshot, 1, start);
}

std::string ListingRows(const RegisterSnapshot& piece, int32_t first, int32_t start) {
  std::string rows;
  // Record i of the piece is transaction first + i - 1; begin at the one numbered `start`.
  const int64_t from = std::max<int64_t>(1, int64_t{start} - first + 1);
  for (int64_t i = from; i <= piece.Count(); ++i) {
    const TransactionBytes record = piece.Bytes(static_cast<int32_t>(i));
    rows += ' ';
    rows += std::to_string(int64_t{first} + i - 1);
    rows += '|';
    AppendCell(rows, record.trans_date);
    rows += '|';
    AppendCell(rows, record.payee);
    rows += '|';
    rows += FormatMoney(record.amount, "$0.00");
    rows += '|';
    AppendCell(rows, record.category);
    rows += '|';
    AppendCell(rows, record.memo);
    rows += ';';
  }
  return rows;
}

void ComposeRegisterListing(Surface& surface, const DataDir& dir, int32_t start, Date today,
                            int32_t piece_records, std::string* error) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Tenvora Transaction Listing");
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAlign(1);
  surface.SurfaceFontSize(8);
  surface.SurfaceBold(true);
  surface.SurfaceY(720);
  surface.SurfaceFontSize(24);
  surface.SurfaceParagraph("Tenvora Transaction Listing");
  surface.SurfaceFontSize(12);
  surface.SurfaceParagraph("Date : " + FormatDate(today, "mm/dd/yyyy"));
  surface.SurfaceAlign(0);
  surface.SurfaceParagraph("");
  surface.SurfaceFontSize(10);
  surface.SurfaceBold(true);
  surface.SurfaceTable(std::string(kListingWidths) +
                       "Transaction|Date|Payee|Amount|Category|Memo;");
  surface.SurfaceAreaRight(surface.SurfaceAreaLeft() + kListingWidth);
  surface.SurfaceAreaTop(surface.SurfaceY());
  // Each piece's rows are one more stretch of the same table: a table goes on where the last
  // one ended, and its rows are laid out one by one, so the pages come out as from one table.
  bool table_begun = false;
  std::string why;
  ForEachRegisterPiece(
      dir, /*with_unit_links=*/false,
      [&](const RegisterSnapshot& piece, int32_t first) {
        if (int64_t{first} + piece.Count() <= start) return;  // wholly before the start
        std::string rows = ListingRows(piece, first, start);
        if (rows.empty()) return;
        surface.SurfaceTable(std::string(kListingWidths) + rows);
        table_begun = true;
      },
      piece_records, &why);
  if (!table_begun) surface.SurfaceTable(std::string(kListingWidths));
  surface.SurfaceParagraph("");
  // The walk stopped at a piece it could not read: the paper says it is not the whole register.
  if (!why.empty()) surface.SurfaceParagraph(ListingCutShortNote(why));
  if (error) *error = why;
  surface.SurfaceAction(Surface::EndDocument);
}

void PrintRegisterListing(AppContext& context, QWidget* parent) {
  const std::optional<QString> answer =
      context.dialogs().Prompt(parent, QStringLiteral("Start with Transaction Number :"),
                               QStringLiteral("Tenvora"), QStringLiteral("1"));
  const std::optional<int32_t> start =
      ListingStart(answer ? std::optional<std::string>(S(*answer)) : std::nullopt);
  if (!start) return;
  auto tell = [&](const std::string& reason, std::string_view outcome) {
    context.dialogs().Message(parent,
                              QString::fromStdString(RegisterUnreadableMessage(reason, outcome)),
                              QString(), MsgButtons::kOk, MsgIcon::kExclamation);
  };
  std::string error;
  {
    Hourglass busy;
    // One read through first, so a register that cannot be read prints no listing at all
    // rather than the part before the fault.
    ForEachRegisterPiece(
        context.Data(), /*with_unit_links=*/false, [](const RegisterSnapshot&, int32_t) {},
        kRegisterPieceRecords, &error);
    if (!error.empty()) {
      tell(error, "Nothing was printed.");
      return;
    }
    ComposeRegisterListing(context.surface(), context.Data(), *start,
                           ToDate(context.clock().Today()), kRegisterPieceRecords, &error);
  }
  if (!error.empty()) tell(error, "The listing stops where the register could not be read.");
}

std::string ListingCutShortNote(std::string_view reason) {
  return "The register could not be read past this point (" + std::string(reason) +
         "): this listing is not the whole register.";
}

}  // namespace tenvora
