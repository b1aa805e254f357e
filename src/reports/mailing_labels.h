#pragma once

#include <cstddef>
#include <vector>

#include "data/unit_records.h"

namespace tenvora {

class AppContext;
class Surface;

// Avery 5160 stock (or compatible), three labels across and eight rows to a page, in twips
// from the page's top-left corner.
inline constexpr int kLabelColumnX[3] = {144, 4032, 8064};
inline constexpr int kLabelFirstRowY = 576;  // 0.4 inch
inline constexpr int kLabelRowHeight = 1440;
inline constexpr int kLabelRowsPerPage = 8;
inline constexpr int kLabelLineStep = 288;  // 0.2 inch between a label's lines

struct LabelPlace {
  int page = 0;  // from 0
  int x = 0;
  int y = 0;  // the top of the label's first line
};

// Where the label of the tenant record at `index` (from 0, in file order) goes.
LabelPlace MailingLabelPlace(std::size_t index);

// One label for every tenant record (name, street address, city/state/zip), straight to the
// printer: from StartDocument up to (not including) EndDocument, with the preview off. A new
// page is started only when labels follow, so a full last page brings no empty sheet.
void ComposeMailingLabels(Surface& surface, const TenantTable& tenants);

// The main window's "&Mailing Labels", once the question about the label stock was answered
// OK: reads RentInfo.Dat and prints the labels (every record, however many).
void PrintMailingLabels(AppContext& context);

}  // namespace tenvora
