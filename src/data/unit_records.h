#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

// One line of RentUnit.Dat: a rental unit. Every field is the text as typed.
struct UnitRecord {
  static constexpr std::size_t kFieldCount = 13;

  std::string UnitId;
  std::string StreetAddress;
  std::string CityStateZip;
  std::string Bedrooms;
  std::string GarageBays;
  std::string Furnished;
  std::string HouseValue;
  std::string MortgageCompany;
  std::string MortgageAddress;
  std::string MortgageCityStateZip;
  std::string InsuranceAgent;
  std::string AgentPhone;
  std::string UnitComments;

  Record ToRecord() const;
  // Missing fields (a short record) are empty; extra ones are ignored.
  static UnitRecord FromRecord(const Record& fields);
  friend bool operator==(const UnitRecord&, const UnitRecord&) = default;
};

// One line of RentInfo.Dat (the current tenant of a unit) or of OldRent.dat (a former
// tenant, some fields then carrying the move-out meanings).
struct TenantRecord {
  static constexpr std::size_t kFieldCount = 15;

  std::string UnitId;
  std::string StreetAddress;
  std::string CityStateZip;
  std::string RenterName;
  std::string HomePhone;
  std::string WorkPhone;
  std::string LeaseStart;
  std::string LeaseEnd;
  std::string RentDueDay;
  std::string SecurityDeposit;
  std::string PetDeposit;
  std::string OtherOccupants;
  std::string PetTypes;
  std::string CleaningFee;
  std::string RentAmount;

  Record ToRecord() const;
  static TenantRecord FromRecord(const Record& fields);
  friend bool operator==(const TenantRecord&, const TenantRecord&) = default;
};

// The records of a whole RentUnit.Dat or RentInfo.Dat, held as compactly as a RecordTable
// (the text in one buffer and an end per field). A record becomes a UnitRecord or a
// TenantRecord only when it is asked for: a file of many short records would otherwise cost
// a dozen strings, over 400 bytes, for each record of 15 bytes. Read-only; a window that
// edits the list takes ToVector().
template <typename T>
class RecordList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = T;
    using reference = T;
    using pointer = void;

    Iterator() = default;
    Iterator(const RecordList& list, std::size_t index) : list_(&list), index_(index) {}
    T operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    // The index of the record the iterator stands at.
    std::size_t Index() const { return index_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    const RecordList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  RecordList() = default;
  explicit RecordList(RecordTable table) : table_(std::move(table)) {}
  // Records at hand (a chosen few, a test's), held the same compact way.
  RecordList(const std::vector<T>& records);     // NOLINT(google-explicit-constructor)
  RecordList(std::initializer_list<T> records);  // NOLINT(google-explicit-constructor)

  std::size_t size() const { return table_.size(); }
  bool empty() const { return table_.empty(); }
  // Record `index` made whole: a copy each time, so a loop takes it once per record.
  T operator[](std::size_t index) const;
  // One field of record `index` without making the record; valid while the list lives.
  std::string_view Field(std::size_t index, std::string T::*member) const;
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, size()); }

  std::vector<T> ToVector() const;

 private:
  RecordTable table_;
};

using UnitTable = RecordList<UnitRecord>;
using TenantTable = RecordList<TenantRecord>;
extern template class RecordList<UnitRecord>;
extern template class RecordList<TenantRecord>;

// The renter name of a unit without a tenant.
inline constexpr std::string_view kVacant = "Vacant";

// The current record buffers: the tenant fields a document builder takes its data from.
// Held in the application context for the run; the tenants window copies its fields here
// before a lease or an invoice is built.
struct TenantBuffers {
  std::string StreetAddress;
  std::string CityStateZip;
  std::string RenterName;
  std::string LeaseStart;
  std::string LeaseEnd;
  std::string RentDueDay;
  std::string SecurityDeposit;
  std::string PetDeposit;
  std::string OtherOccupants;
  std::string PetTypes;
  std::string CleaningFee;
  std::string RentAmount;

  friend bool operator==(const TenantBuffers&, const TenantBuffers&) = default;
};

// All twelve buffered fields from a tenant record.
void FillTenantBuffers(TenantBuffers& buffers, const TenantRecord& tenant);
// Only the address fields, as a reader of RentUnit.Dat leaves them.
void FillTenantBuffers(TenantBuffers& buffers, const UnitRecord& unit);

// --- Units (RentUnit.Dat) ---

// Every unit in file order. A short last record is kept with its missing fields empty.
// `readable` (when given) is false when the file could not be read at all.
UnitTable ReadUnits(const DataDir& dir, bool* readable = nullptr);
// The first unit whose UnitId equals `unit_id` exactly (case and blanks count).
std::optional<UnitRecord> FindUnit(const DataDir& dir, std::string_view unit_id);
// Replaces the unit with the same UnitId, or adds it at the end (through "Rent.Tmp").
SaveResult SaveUnit(const DataDir& dir, const UnitRecord& unit);
// Leaves out the unit with that UnitId; no such unit leaves the content as it was.
SaveResult DeleteUnit(const DataDir& dir, std::string_view unit_id);

// The text itself when a unit has exactly that UnitId, else " ". When RentUnit.Dat cannot be
// read the text itself comes back too: an unreadable file must never make a unit look
// missing (the unit-link check would blank every link).
std::string VerifyUnit(const DataDir& dir, std::string_view text);

// Named tenants (RenterName neither "Vacant" nor empty) × 100 / units, in percent, rounded
// to four places; 0 when either count is 0. Every tenant record counts, also one whose unit
// was deleted, so the rate may pass 100.
Money OccupancyRate(const DataDir& dir);
Money OccupancyRate(const UnitTable& units, const TenantTable& tenants);
bool IsNamedTenant(const TenantRecord& tenant);
bool IsNamedRenter(std::string_view renter_name);

// --- Current tenants (RentInfo.Dat) ---

TenantTable ReadTenants(const DataDir& dir, bool* readable = nullptr);
// The first tenant record of that unit.
std::optional<TenantRecord> FindTenant(const DataDir& dir, std::string_view unit_id);
// The first tenant record with exactly that renter name (the entry window's payee choice).
std::optional<TenantRecord> FindTenantByName(const DataDir& dir, std::string_view renter_name);
// Replaces the record with the same UnitId, or adds it at the end (through "Rent.Tmp").
SaveResult SaveTenant(const DataDir& dir, const TenantRecord& tenant);

// The tenant record after a move-out: "Vacant", the tenant's fields emptied; UnitId, the
// address and RentAmount kept.
TenantRecord VacatedTenant(const TenantRecord& tenant);

struct MoveOutResult {
  bool ok = true;
  std::string error;
  // Set (ok true) when the move-out landed but a folder could not be flushed.
  std::string warning;
  int moved = 0;  // records appended to OldRent.dat and made vacant
};
// Moves out every tenant record whose RenterName equals `renter_name` exactly: each is
// appended to OldRent.dat as it was, then written back vacant. Both files change as one
// journalled change (data/change_journal.h): a crash or a failure leaves both old or both
// new, so a move-out reported failed can be retried without a former tenant twice. No match
// changes nothing.
MoveOutResult MoveOutTenant(const DataDir& dir, std::string_view renter_name);

// --- Former tenants (OldRent.dat), keyed by RenterName ---

std::vector<TenantRecord> ReadFormerTenants(const DataDir& dir, bool* readable = nullptr);
// The first former tenant with exactly that name.
std::optional<TenantRecord> FindFormerTenant(const DataDir& dir, std::string_view renter_name);
// Appends one record at the end of OldRent.dat.
SaveResult AppendFormerTenant(const DataDir& dir, const TenantRecord& tenant);
// Every record whose RenterName equals `selected_name` takes the values of `edited` in fields
// 2 to 15, keeping its own UnitId. Other occupants (field 12) are stored too, so that the
// data sheet prints what the window shows. When no record has that name, `edited` is
// appended as it is (its UnitId included).
SaveResult SaveFormerTenant(const DataDir& dir, std::string_view selected_name,
                            const TenantRecord& edited);
// Leaves out every record whose RenterName equals `renter_name`.
SaveResult DeleteFormerTenant(const DataDir& dir, std::string_view renter_name);

}  // namespace tenvora
