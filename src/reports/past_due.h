#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/date.h"
#include "data/company.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "data/unit_records.h"

namespace tenvora {

class AppContext;
class Surface;

// One rent payment of the last 30 days, as the report lists it (texts trimmed, UTF-8).
struct PastDuePayment {
  std::string paid_by;
  std::string date;
  Money amount;
  std::string memo;  // empty when the report leaves the memo line out
  friend bool operator==(const PastDuePayment&, const PastDuePayment&) = default;
};

// The two halves of the past due report.
struct PastDueReport {
  // False when the register could not be read to its end: the report is then no report.
  bool readable = true;
  // The payments `paid` lists, in the same order.
  std::vector<PastDuePayment> payments;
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
//
// The scan takes the register a piece at a time, in order, so it never holds the register.
class PastDueScan {
 public:
  explicit PastDueScan(Date today);
  // The piece's records 1 … Count(), the next ones of the register.
  void Add(const RegisterSnapshot& piece);
  // The report, with the renter names that made no counted payment.
  PastDueReport Finish(const TenantTable& tenants);

 private:
  Date first_day_;
  PastDueReport report_;
  std::unordered_set<std::string> payers_;
};

PastDueReport BuildPastDueReport(const RegisterSnapshot& snapshot, const TenantTable& tenants,
                                 Date today);
// Over the data folder's register, read in pieces of `piece_records` (Rent.Dat only).
PastDueReport BuildPastDueReport(const DataDir& dir, const TenantTable& tenants, Date today,
                                 int32_t piece_records = kRegisterPieceRecords);

// The report below the letterhead, bold throughout, with the preview on: the caller shows
// the preview window after it.
void ComposePastDueReport(Surface& surface, const CompanyInfo& company,
                          const PastDueReport& report);

// "Past Due Report" on the main window: builds the report for today and previews it.
void ShowPastDueReport(AppContext& context);

}  // namespace tenvora
