#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/register.h"
#include "data/unit_records.h"

namespace tenvora {

inline constexpr std::string_view kNoneOnRecord = "None On Record";

// The money figures over the whole register (records 1 … TransactionCount; not a calendar
// year despite the captions).
struct SummaryFigures {
  bool register_empty = true;
  int32_t transaction_count = 0;  // TransactionCount when the figures were taken
  Money income;                   // TypeCode contains "I"
  Money expenses;                 // TypeCode contains "E"
  Money balance;                  // income - expenses
  // Trimmed TransDate of the last record (by number) whose Category contains "Rents
  // Received": "None On Record" for an empty register, empty when no rent was recorded.
  std::string last_rent_payment_date;
  // Trimmed TypeCode exactly "D".
  Money deposits_collected;

  friend bool operator==(const SummaryFigures&, const SummaryFigures&) = default;
};

// One pass over the snapshot. Tests are case-sensitive "contains" tests on the stored text.
SummaryFigures ComputeSummaryFigures(const RegisterSnapshot& snapshot);

// The same figures read straight from Rent.Dat in pieces through one small buffer, for the
// windows that need only the figures: the whole register never sits in memory at once.
SummaryFigures ReadSummaryFigures(const DataDir& dir);

// The unit and tenant figures of the general information window.
struct PropertyFigures {
  int64_t units = 0;
  int64_t tenants = 0;    // tenant records with a non-empty StreetAddress ("Vacant" included)
  int64_t vacancies = 0;  // units - tenants; negative when records outnumber units
  Money occupancy_rate;   // OccupancyRate: named tenants only
  // Tenant records with a LeaseEnd that is a valid date, by strict comparison with today:
  int64_t expiring_in_90_days = 0;  // today + 60 < end < today + 90
  int64_t expiring_in_60_days = 0;  // today + 30 < end < today + 60
  int64_t expiring_in_30_days = 0;  // today < end < today + 30
  int64_t expired = 0;              // end < today
};

PropertyFigures ComputePropertyFigures(const std::vector<UnitRecord>& units,
                                       const std::vector<TenantRecord>& tenants, Date today);

}  // namespace tenvora
