/*
 * Builds the unit data sheet's text from a unit record plus the owner and fee, then composes it on
 * a Surface under the letterhead. Unlike ComposeTenantSheet, ComposeDataSheetPage does not end the
 * document, so the caller must add EndDocument.
 */
#include "records/unit_sheet.h"

#include <cstddef>
#include <string_view>

#include "surface/surface.h"

namespace tenvora {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Characters, not bytes: an owner "É" is one character.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte (top bits 10), so a multi-byte
  // character such as "É" counts once.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

void AddLine(std::string& body, std::string_view caption, std::string_view value,
             int empty_lines_after) {
  body += caption;
  body += value;
  body += kCrLf;
  // Each extra CR LF is one blank line below the field, separating groups on the page.
  for (int i = 0; i < empty_lines_after; ++i) body += kCrLf;
}

}  // namespace

std::string UnitSheetBody(const UnitSheetData& data) {
  const UnitRecord& unit = data.unit;
  std::string body;
  AddLine(body, "Unit Id : ", unit.UnitId, 2);
  AddLine(body, "Address : ", unit.StreetAddress, 1);
  AddLine(body, "City, State, Zip : ", unit.CityStateZip, 2);
  // Owner and fee print only when the owner has at least two characters. An empty or one-character
  // owner, "É" included, drops both lines, so the fee never prints without an owner.
  if (CharacterCount(data.owner) > 1) {
    AddLine(body, "Property Owner : ", data.owner, 1);
    AddLine(body, "Management Fee : ", data.fee, 2);
  }
  AddLine(body, "No. of Bedrooms : ", unit.Bedrooms, 1);
  AddLine(body, "No. of Garage Bays : ", unit.GarageBays, 1);
  AddLine(body, "Furnished : ", unit.Furnished, 1);
  AddLine(body, "Value of House : ", unit.HouseValue, 1);
  AddLine(body, "Comments : ", unit.UnitComments, 2);
  AddLine(body, "Mortgage Co. : ", unit.MortgageCompany, 1);
  AddLine(body, "Address : ", unit.MortgageAddress, 1);
  AddLine(body, "City, State, Zip : ", unit.MortgageCityStateZip, 2);
  AddLine(body, "Insurance Agent : ", unit.InsuranceAgent, 1);
  AddLine(body, "Agent Phone : ", unit.AgentPhone, 1);
  return body;
}

void ComposeDataSheetPage(Surface& surface, const CompanyInfo& company, const std::string& body) {
  // Letterhead starts the document: centred, bold, y 1440, the company at 18 and 12 points.
  Letterhead(surface, company);
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph("UNIT DATA SHEET ");
  surface.SurfaceParagraph(" ");
  surface.SurfaceParagraph(" ");
  // Bold and alignment are reset only after the heading paragraphs, so "UNIT DATA SHEET " keeps
  // the letterhead's style while the body is plain 12-point text.
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(12);
  surface.SurfaceText(body);
}

void ComposeUnitSheet(Surface& surface, const CompanyInfo& company, const UnitSheetData& data) {
  ComposeDataSheetPage(surface, company, UnitSheetBody(data));
}

}  // namespace tenvora
