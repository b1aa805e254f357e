#pragma once

#include <string>

#include "data/company.h"
#include "data/unit_records.h"

namespace tenvora {

class Surface;

// The tenant data sheet's body: one line per field as it stands in the tenants window (the
// UnitId being the selected unit), lines joined by CR LF, each followed by its blank lines.
std::string TenantSheetBody(const TenantRecord& tenant);

// The former tenant data sheet's body, the fields read with their former-tenant meanings
// (forwarding address, move-out date, deposit returned, date mailed).
std::string FormerTenantSheetBody(const TenantRecord& former);

// Composes a data sheet on `surface`: the letterhead, the title "TENANT DATA SHEET " and the
// body, then ends the document. Whether it goes to the printer or stays for the preview
// is the surface's preview setting, chosen by the caller beforehand.
void ComposeTenantSheet(Surface& surface, const CompanyInfo& company, const TenantRecord& tenant);
void ComposeFormerTenantSheet(Surface& surface, const CompanyInfo& company,
                              const TenantRecord& former);

}  // namespace tenvora
