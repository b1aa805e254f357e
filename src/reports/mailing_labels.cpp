/*
 * Prints one three-line label for each tenant record. MailingLabelPlace maps a record's index to a
 * page and a position, and ComposeMailingLabels writes the labels in file order.
 * PrintMailingLabels reads the tenants under an hourglass, ends the document only when the read
 * succeeded, and otherwise warns.
 */
#include "reports/mailing_labels.h"

#include <QString>

#include "context/app_context.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "surface/surface.h"

namespace tenvora {

LabelPlace MailingLabelPlace(std::size_t index) {
  // Three labels to a row: index 25 gives row 8, so page 8 / 8 = 1, x = kLabelColumnX[25 % 3] =
  // 4032, and y = 576 + 0 × 1440 = 576.
  const std::size_t row = index / 3;
  LabelPlace place;
  place.page = static_cast<int>(row / kLabelRowsPerPage);
  place.x = kLabelColumnX[index % 3];
  place.y = kLabelFirstRowY + static_cast<int>(row % kLabelRowsPerPage) * kLabelRowHeight;
  return place;
}

void ComposeMailingLabels(Surface& surface, const TenantTable& tenants) {
  surface.SurfacePreview(false);
  surface.SurfaceTitle("Mailing Labels");
  // The labels are placed by position; a narrow margin keeps the right column's lines from
  // wrapping short of the label's edge.
  surface.SurfaceMargin(kLabelColumnX[0]);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceFontSize(10);
  surface.SurfaceAlign(0);
  int page = 0;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const LabelPlace place = MailingLabelPlace(i);
    // The page is compared rather than counted, so NewPage is issued only when a label actually
    // lands on the next page.
    if (place.page != page) {
      surface.SurfaceAction(Surface::NewPage);
      page = place.page;
    }
    const TenantRecord tenant = tenants[i];
    surface.SurfaceX(place.x);
    surface.SurfaceY(place.y);
    surface.SurfaceParagraph(tenant.RenterName);
    surface.SurfaceX(place.x);
    surface.SurfaceY(place.y + kLabelLineStep);
    surface.SurfaceParagraph(tenant.StreetAddress);
    surface.SurfaceX(place.x);
    surface.SurfaceY(place.y + 2 * kLabelLineStep);
    surface.SurfaceText(tenant.CityStateZip);
  }
}

void PrintMailingLabels(AppContext& context) {
  bool readable = true;
  TenantTable tenants;
  {
    Hourglass busy;
    tenants = ReadTenants(context.Data(), &readable);
    if (readable) {
      Surface& surface = context.surface();
      ComposeMailingLabels(surface, tenants);
      // ComposeMailingLabels leaves EndDocument to its caller, and it is sent only after a
      // successful read.
      surface.SurfaceAction(Surface::EndDocument);
    }
  }
  if (!readable) {
    // An empty sheet of labels would look like a town without tenants.
    context.dialogs().Message(
        context.MainWindow(),
        QStringLiteral("Tenvora could not read RentInfo.Dat, so no labels were printed."), {},
        MsgButtons::kOk, MsgIcon::kExclamation);
  }
}

}  // namespace tenvora
