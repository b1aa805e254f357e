#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "data/company.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "data/unit_records.h"

namespace tenvora {

class AppContext;
class Surface;

// The two halves of the past due report.
struct PastDueReport {
  // The rent payments of the last 30 days, in register order, as one block of text: for
  // each, "Paid By : ", "Date : ", "Amount : " and (for a memo of two characters or more)
  // "Memo : " lines, then an empty line; every line ends with CR LF.
  std::string paid;
  // The renter names, in file order, that made no such payment.
  std::vector<std::string> not_paid;
};

// A rent payment is an "I" transaction of category "Rents Received" (exactly, after
// trimming). It counts when its date is a date and `today` is less than 30 days after it
// (post-dated payments count). A tenant has paid when a counted payment's payee, trimmed,
// equals the RenterName exactly.
PastDueReport BuildPastDueReport(const RegisterSnapshot& snapshot,
                                 const std::vector<TenantRecord>& tenants, Date today);

// The report below the letterhead, bold throughout, with the preview on: the caller shows
// the preview window after it.
void ComposePastDueReport(Surface& surface, const CompanyInfo& company,
                          const PastDueReport& report);

// "Past Due Report" on the main window: builds the report for today and previews it.
void ShowPastDueReport(AppContext& context);

}  // namespace tenvora
