/*
 * Turns a tenant or former tenant record into the text of a printed data sheet and composes it on
 * a Surface. JoinLines builds the captioned lines with CR LF breaks and blank lines. ComposeSheet
 * titles the surface, adds the letterhead and heading paragraphs, writes the body and ends the
 * document. Both sheets read the same TenantRecord fields, but the former sheet captions several
 * of them differently.
 */
#include "records/tenant_sheet.h"

#include <initializer_list>
#include <string_view>

#include "surface/surface.h"

namespace tenvora {
namespace {

// value is a reference, so a SheetLine must not outlive the record it reads. The braced lists here
// live only for the JoinLines call.
struct SheetLine {
  std::string_view caption;
  const std::string& value;
  int blank_lines_after;
};

// Each line becomes its caption, its value and CR LF, followed by blank_lines_after bare CR LFs.
// For example, {"Phone : ", "123", 1} adds "Phone : 123\r\n\r\n".
std::string JoinLines(std::initializer_list<SheetLine> lines) {
  std::string body;
  for (const SheetLine& line : lines) {
    body.append(line.caption).append(line.value).append("\r\n");
    for (int i = 0; i < line.blank_lines_after; ++i) body.append("\r\n");
  }
  return body;
}

void ComposeSheet(Surface& surface, const CompanyInfo& company, const std::string& body,
                  const std::string& renter_name) {
  // " - " and the name are added only when the renter has a name; an empty name leaves the plain
  // "Tenant Data Sheet".
  surface.SurfaceTitle("Tenant Data Sheet" + (renter_name.empty() ? "" : " - " + renter_name));
  Letterhead(surface, company);
  // These paragraphs come before bold and alignment are reset below, so the heading and its spacer
  // lines keep the style Letterhead left.
  for (std::string_view paragraph : {" ", "TENANT DATA SHEET ", " ", " "}) {
    surface.SurfaceParagraph(paragraph);
  }
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(12);
  surface.SurfaceText(body);
  surface.SurfaceAction(Surface::EndDocument);
}

}  // namespace

std::string TenantSheetBody(const TenantRecord& t) {
  // The captions' inner spaces line the colons up on the printed page; keep them.
  return JoinLines({
      {"Renter Name : ", t.RenterName, 1},
      {"Phone : ", t.HomePhone, 1},
      {"Work Phone : ", t.WorkPhone, 2},
      {"Unit Id : ", t.UnitId, 1},
      {"Address : ", t.StreetAddress, 1},
      {"City, State, Zip : ", t.CityStateZip, 2},
      {"Lease Period Starts : ", t.LeaseStart, 1},
      {"Lease Period Ends   : ", t.LeaseEnd, 2},
      {"Rent Due on the : ", t.RentDueDay, 1},
      {"Rent Amount $   : ", t.RentAmount, 2},
      {"Security Deposit : ", t.SecurityDeposit, 1},
      {"Pet Deposit  : ", t.PetDeposit, 2},
      {"Cleaning Fee : ", t.CleaningFee, 1},
      {"Pet Types : ", t.PetTypes, 2},
      {"Other Occupants : ", t.OtherOccupants, 1},
  });
}

// The same TenantRecord fields carry the former-tenant values: StreetAddress holds the forwarding
// address, RentDueDay the move-out date, CleaningFee the deposit returned and PetTypes the date
// mailed. The captions here are the only place that mapping shows.
std::string FormerTenantSheetBody(const TenantRecord& f) {
  return JoinLines({
      {"Renter Name : ", f.RenterName, 1},
      {"Forwarding Address : ", f.StreetAddress, 1},
      {"City, State, Zip : ", f.CityStateZip, 2},
      {"Home Phone : ", f.HomePhone, 1},
      {"Work Phone : ", f.WorkPhone, 2},
      {"Lease Period Started : ", f.LeaseStart, 1},
      {"Lease Period Ended   : ", f.LeaseEnd, 2},
      {"Moved Out : ", f.RentDueDay, 1},
      {"Rent Amount $   : ", f.RentAmount, 2},
      {"Security Deposit : ", f.SecurityDeposit, 1},
      {"Pet Deposit  : ", f.PetDeposit, 2},
      {"Amount of Deposit Returned : ", f.CleaningFee, 1},
      {"Date Mailed : ", f.PetTypes, 2},
      {"Other Occupants : ", f.OtherOccupants, 1},
  });
}

void ComposeTenantSheet(Surface& surface, const CompanyInfo& company, const TenantRecord& tenant) {
  ComposeSheet(surface, company, TenantSheetBody(tenant), tenant.RenterName);
}

void ComposeFormerTenantSheet(Surface& surface, const CompanyInfo& company,
                              const TenantRecord& former) {
  ComposeSheet(surface, company, FormerTenantSheetBody(former), former.RenterName);
}

}  // namespace tenvora
