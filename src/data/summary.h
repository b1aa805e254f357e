#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/register.h"
#include "data/save_result.h"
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
// windows that need only the figures: the whole register never sits in memory at once. When
// the register cannot be read, `error` (when given) names the file and why, and the figures
// are those of what was read.
SummaryFigures ReadSummaryFigures(const DataDir& dir, std::string* error = nullptr);

// The sums behind the figures, in 128 bits so that adding and taking out amounts never
// wraps or loses anything; they saturate only in Figures(). Kept with the number of the last
// rent payment, so that a correction knows whether it touched that very record.
class SummaryTotals {
 public:
  // Record n (1 … count) added or taken out. Only amounts and the last rent payment depend
  // on it.
  void Add(int32_t n, const TransactionBytes& record);
  void Remove(const TransactionBytes& record);
  // Record n, no longer a rent payment, was the last one: the earlier one is `n_before`
  // (0 for none) with its stored date.
  void SetLastRent(int32_t n_before, std::string_view stored_date);
  static bool IsRentPayment(const TransactionBytes& record);

  int32_t LastRentNumber() const { return last_rent_number_; }
  // TransactionCount of the register summed.
  int32_t Count() const { return count_; }
  void SetCount(int32_t count) { count_ = count; }
  SummaryFigures Figures() const;

  friend bool operator==(const SummaryTotals&, const SummaryTotals&) = default;

 private:
  int32_t count_ = 0;
  __int128 income_ = 0;
  __int128 expenses_ = 0;
  __int128 deposits_ = 0;
  int32_t last_rent_number_ = 0;
  std::string last_rent_date_;  // stored bytes, untrimmed
};

// What the summary figures were computed from. When any of it differs from the register as it
// now stands, something other than this program's own store path changed the register.
struct RegisterFingerprint {
  int32_t count = 0;
  bool rent_dat_exists = false;
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t modified_seconds = 0;
  int64_t modified_nanoseconds = 0;
  // Also changed by any write; unlike the modification time, no program can set it back.
  int64_t changed_seconds = 0;
  int64_t changed_nanoseconds = 0;

  friend bool operator==(const RegisterFingerprint&, const RegisterFingerprint&) = default;
};
// False when the count or Rent.Dat's status cannot be learned; `error` names the file.
bool ReadRegisterFingerprint(const DataDir& dir, RegisterFingerprint* out, std::string* error);

// The summary figures of a data folder, kept for the run. Summing the whole register takes a
// read of all of Rent.Dat; after a store through this object, the figures are instead brought
// up to date from the records the store changed alone. The register is summed again only when
// the figures are not known yet or the register was changed some other way (a restore,
// another program, or StoreNewTransactions called directly), which the fingerprint shows.
class RegisterSummary {
 public:
  explicit RegisterSummary(DataDir dir) : dir_(std::move(dir)) {}

  struct Result {
    bool ok = false;         // false: the register could not be read; nothing to show
    SummaryFigures figures;  // when ok
    std::string error;       // when not: the file and the reason
  };
  // The figures as the register now stands.
  Result Current();

  // StoreTransaction, StoreNewTransactions and VoidTransaction, with the figures brought up to
  // date by the changed records alone.
  SaveResult Store(int32_t n, const TransactionRecord& record, std::string_view unit_id);
  SaveResult StoreNew(const std::vector<NewTransaction>& transactions,
                      const std::vector<CompanionFileChange>& files = {}, int32_t* first = nullptr);
  SaveResult Void(int32_t n);

  // Whether Current() would give the kept figures without summing the register.
  bool UpToDate();
  // The figures are summed again at the next Current().
  void Forget() { known_ = false; }

 private:
  // Whether the kept figures describe the register as it stands (before a change).
  bool KeptFiguresHold();
  // After a change of records first … last that was made with the figures holding: takes out
  // `before` (those records as they were, for the ones at most the old count), adds them as
  // they are now and takes the fingerprint again. Any read that fails forgets the figures.
  void Update(int32_t first, int32_t last, const std::string& before);
  // The stored bytes of records first … last (each 153 bytes); false when they cannot be read.
  bool ReadStored(int32_t first, int32_t last, std::string* bytes);

  DataDir dir_;
  bool known_ = false;
  SummaryTotals totals_;
  RegisterFingerprint fingerprint_;
};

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

PropertyFigures ComputePropertyFigures(const UnitTable& units, const TenantTable& tenants,
                                       Date today);

}  // namespace tenvora
