#pragma once

#include <string>

#include "data/company.h"
#include "data/unit_records.h"

namespace tenvora {

class Surface;

// What the unit data sheet prints: the unit's fields and its owner and fee, as the units
// window shows them (unsaved changes included).
struct UnitSheetData {
  UnitRecord unit;
  std::string owner;
  std::string fee;
};

// The sheet's body: one text of captioned lines separated by CR LF, each followed by one or
// two empty lines. The owner and fee lines appear only for an owner text longer than one
// character.
std::string UnitSheetBody(const UnitSheetData& data);

// The letterhead, the heading "UNIT DATA SHEET " and `body` in plain 12-point text at the
// left: the page of both sheets a unit prints (this one and the unit details sheet).
void ComposeDataSheetPage(Surface& surface, const CompanyInfo& company, const std::string& body);

// The unit data sheet: the letterhead, the heading "UNIT DATA SHEET " and the body, composed
// on `surface` from StartDocument up to (not including) EndDocument, so the caller decides
// where it goes.
void ComposeUnitSheet(Surface& surface, const CompanyInfo& company, const UnitSheetData& data);

}  // namespace tenvora
