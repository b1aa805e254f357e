#include "transactions/printed_register.h"

#include <QString>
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
  std::string rows;
  if (start < 1) start = 1;
  for (int32_t n = start; n <= snapshot.Count() && n >= 1; ++n) {
    const TransactionBytes record = snapshot.Bytes(n);
    rows += ' ';
    rows += std::to_string(n);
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
    if (n == std::numeric_limits<int32_t>::max()) break;
  }
  return rows;
}

void ComposeRegisterListing(Surface& surface, const RegisterSnapshot& snapshot, int32_t start,
                            Date today) {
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
  surface.SurfaceTable(std::string(kListingWidths) + ListingRows(snapshot, start));
  surface.SurfaceParagraph("");
  surface.SurfaceAction(Surface::EndDocument);
}

void PrintRegisterListing(AppContext& context, QWidget* parent) {
  const std::optional<QString> answer =
      context.dialogs().Prompt(parent, QStringLiteral("Start with Transaction Number :"),
                               QStringLiteral("Tenvora"), QStringLiteral("1"));
  const std::optional<int32_t> start =
      ListingStart(answer ? std::optional<std::string>(S(*answer)) : std::nullopt);
  if (!start) return;
  Hourglass busy;
  ComposeRegisterListing(context.surface(), ReadRegister(context.Data()), *start,
                         ToDate(context.clock().Today()));
}

}  // namespace tenvora
