/*
 * Stores units (RentUnit.Dat), current tenants (RentInfo.Dat) and former tenants (OldRent.dat) as
 * field records, each struct mapped to its columns by a list of member pointers. Reads of units
 * and tenants return RecordList tables that build a struct only for the record asked for.
 * Single-record saves and deletes go through RewriteRecordFile, keyed on one column. A move-out
 * computes the new contents of both tenant files inside one journalled ApplyFileChange. Occupancy
 * counts named renters against units.
 */
#include "data/unit_records.h"

#include <algorithm>

#include "data/change_journal.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_edit.h"
#include "data/record_fields.h"

namespace tenvora {
namespace {

constexpr std::string_view kUnitFile = "RentUnit.Dat";
constexpr std::string_view kTenantFile = "RentInfo.Dat";
constexpr std::string_view kFormerTenantFile = "OldRent.dat";

// Column order of RentUnit.Dat. SaveUnit and DeleteUnit match on fields[0], so UnitId must stay
// first.
FieldList<UnitRecord, UnitRecord::kFieldCount> UnitFields() {
  return {&UnitRecord::UnitId,          &UnitRecord::StreetAddress,
          &UnitRecord::CityStateZip,    &UnitRecord::Bedrooms,
          &UnitRecord::GarageBays,      &UnitRecord::Furnished,
          &UnitRecord::HouseValue,      &UnitRecord::MortgageCompany,
          &UnitRecord::MortgageAddress, &UnitRecord::MortgageCityStateZip,
          &UnitRecord::InsuranceAgent,  &UnitRecord::AgentPhone,
          &UnitRecord::UnitComments};
}

// Column order of RentInfo.Dat and OldRent.dat. The saves match UnitId as fields[0], and
// MoveOutTenant and DeleteFormerTenant read RenterName as fields[3], so neither position may move.
FieldList<TenantRecord, TenantRecord::kFieldCount> TenantFields() {
  return {
      &TenantRecord::UnitId,          &TenantRecord::StreetAddress, &TenantRecord::CityStateZip,
      &TenantRecord::RenterName,      &TenantRecord::HomePhone,     &TenantRecord::WorkPhone,
      &TenantRecord::LeaseStart,      &TenantRecord::LeaseEnd,      &TenantRecord::RentDueDay,
      &TenantRecord::SecurityDeposit, &TenantRecord::PetDeposit,    &TenantRecord::OtherOccupants,
      &TenantRecord::PetTypes,        &TenantRecord::CleaningFee,   &TenantRecord::RentAmount};
}

// Unlike ReadTenants, this builds every struct at once; the former-tenant callers take a plain
// vector.
std::vector<TenantRecord> ReadTenantFile(const DataDir& dir, std::string_view name,
                                         bool* readable) {
  const RecordTable table =
      ReadAllRecords(dir.Resolve(name), TenantRecord::kFieldCount, ReadFailure::kIgnore, readable);
  std::vector<TenantRecord> tenants;
  tenants.reserve(table.size());
  for (RecordTable::View fields : table) tenants.push_back(FromFields(fields, TenantFields()));
  return tenants;
}

// The member list of each record type, made once.
template <typename T>
struct Members;
template <>
struct Members<UnitRecord> {
  // A function-local static, built on the first call. operator[] and Field reuse it rather than
  // rebuilding the list for each record.
  static const FieldList<UnitRecord, UnitRecord::kFieldCount>& List() {
    static const FieldList<UnitRecord, UnitRecord::kFieldCount> list = UnitFields();
    return list;
  }
};
template <>
struct Members<TenantRecord> {
  static const FieldList<TenantRecord, TenantRecord::kFieldCount>& List() {
    static const FieldList<TenantRecord, TenantRecord::kFieldCount> list = TenantFields();
    return list;
  }
};

template <typename T>
RecordTable TableOf(const std::vector<T>& records) {
  std::vector<Record> fields;
  fields.reserve(records.size());
  for (const T& record : records) fields.push_back(record.ToRecord());
  return RecordTable::FromFieldLists(fields, T::kFieldCount);
}

SaveResult WriteTenantFile(const DataDir& dir, std::string_view name,
                           const std::vector<Record>& records) {
  std::string error;
  std::string warning;
  if (!WriteRecordFile(dir, name, records, &error, &warning)) return SaveResult::Failed(error);
  return SaveResult::SavedWithWarning(warning);
}

SaveResult Rewrite(const DataDir& dir, std::string_view name, std::size_t count,
                   const std::function<bool(const Record&)>& matches,
                   const std::optional<Record>& replacement) {
  std::string error;
  std::string warning;
  if (!RewriteRecordFile(dir, name, count, matches, replacement, &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

}  // namespace

template <typename T>
RecordList<T>::RecordList(const std::vector<T>& records) : table_(TableOf(records)) {}

template <typename T>
RecordList<T>::RecordList(std::initializer_list<T> records)
    : table_(TableOf(std::vector<T>(records))) {}

template <typename T>
T RecordList<T>::operator[](std::size_t index) const {
  // Decodes the record again on every call; nothing is cached.
  return FromFields(table_[index], Members<T>::List());
}

template <typename T>
std::string_view RecordList<T>::Field(std::size_t index, std::string T::*member) const {
  const auto& list = Members<T>::List();
  for (std::size_t field = 0; field < list.size(); ++field) {
    if (list[field] == member) return table_.Field(index, field);
  }
  return {};
}

template <typename T>
std::vector<T> RecordList<T>::ToVector() const {
  std::vector<T> records;
  records.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) records.push_back((*this)[i]);
  return records;
}

// The member templates are defined only in this file, so these two instantiations are the only
// ones; the header's extern declarations keep other files from making their own.
template class RecordList<UnitRecord>;
template class RecordList<TenantRecord>;

Record UnitRecord::ToRecord() const { return ToFields(*this, UnitFields()); }
UnitRecord UnitRecord::FromRecord(const Record& fields) { return FromFields(fields, UnitFields()); }
Record TenantRecord::ToRecord() const { return ToFields(*this, TenantFields()); }
TenantRecord TenantRecord::FromRecord(const Record& fields) {
  return FromFields(fields, TenantFields());
}

// UnitId, HomePhone and WorkPhone have no buffer and are not copied.
void FillTenantBuffers(TenantBuffers& buffers, const TenantRecord& tenant) {
  buffers.StreetAddress = tenant.StreetAddress;
  buffers.CityStateZip = tenant.CityStateZip;
  buffers.RenterName = tenant.RenterName;
  buffers.LeaseStart = tenant.LeaseStart;
  buffers.LeaseEnd = tenant.LeaseEnd;
  buffers.RentDueDay = tenant.RentDueDay;
  buffers.SecurityDeposit = tenant.SecurityDeposit;
  buffers.PetDeposit = tenant.PetDeposit;
  buffers.OtherOccupants = tenant.OtherOccupants;
  buffers.PetTypes = tenant.PetTypes;
  buffers.CleaningFee = tenant.CleaningFee;
  buffers.RentAmount = tenant.RentAmount;
}

// Buffers other than the two address fields keep whatever they held before.
void FillTenantBuffers(TenantBuffers& buffers, const UnitRecord& unit) {
  buffers.StreetAddress = unit.StreetAddress;
  buffers.CityStateZip = unit.CityStateZip;
}

// --- Units ---

UnitTable ReadUnits(const DataDir& dir, bool* readable) {
  return UnitTable(ReadAllRecords(dir.Resolve(kUnitFile), UnitRecord::kFieldCount,
                                  ReadFailure::kIgnore, readable));
}

std::optional<UnitRecord> FindUnit(const DataDir& dir, std::string_view unit_id) {
  const UnitTable units = ReadUnits(dir);
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Field compares without building a UnitRecord; only the match is made whole through units[i].
    if (units.Field(i, &UnitRecord::UnitId) == unit_id) return units[i];
  }
  return std::nullopt;
}

SaveResult SaveUnit(const DataDir& dir, const UnitRecord& unit) {
  return Rewrite(
      dir, kUnitFile, UnitRecord::kFieldCount,
      [&](const Record& fields) { return fields[0] == unit.UnitId; }, unit.ToRecord());
}

SaveResult DeleteUnit(const DataDir& dir, std::string_view unit_id) {
  return Rewrite(
      dir, kUnitFile, UnitRecord::kFieldCount,
      [&](const Record& fields) { return fields[0] == unit_id; }, std::nullopt);
}

std::string VerifyUnit(const DataDir& dir, std::string_view text) {
  bool readable = false;
  const UnitTable units = ReadUnits(dir, &readable);
  if (!readable) return std::string(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (units.Field(i, &UnitRecord::UnitId) == text) return std::string(text);
  }
  return " ";
}

bool IsNamedRenter(std::string_view renter_name) {
  return !renter_name.empty() && renter_name != kVacant;
}

bool IsNamedTenant(const TenantRecord& tenant) { return IsNamedRenter(tenant.RenterName); }

Money OccupancyRate(const UnitTable& units, const TenantTable& tenants) {
  int64_t named = 0;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (IsNamedRenter(tenants.Field(i, &TenantRecord::RenterName))) ++named;
  }
  // The check also keeps the division from seeing zero units. For example, 3 named tenants and 4
  // units give 3 × 100 = 300, scaled by Money::kScale, divided by 4: 75.
  if (units.empty() || named == 0) return Money();
  return Money::FromTenThousandths(named * 100 * Money::kScale)
      .DivideBy(static_cast<int64_t>(units.size()));
}

Money OccupancyRate(const DataDir& dir) { return OccupancyRate(ReadUnits(dir), ReadTenants(dir)); }

// --- Current tenants ---

TenantTable ReadTenants(const DataDir& dir, bool* readable) {
  return TenantTable(ReadAllRecords(dir.Resolve(kTenantFile), TenantRecord::kFieldCount,
                                    ReadFailure::kIgnore, readable));
}

namespace {

// The first current tenant whose `member` is exactly `value`; only that record is made whole.
std::optional<TenantRecord> FirstTenantWith(const DataDir& dir, std::string TenantRecord::*member,
                                            std::string_view value) {
  // Only field views are compared; tenants[i] builds just the matching record.
  const TenantTable tenants = ReadTenants(dir);
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (tenants.Field(i, member) == value) return tenants[i];
  }
  return std::nullopt;
}

}  // namespace

std::optional<TenantRecord> FindTenant(const DataDir& dir, std::string_view unit_id) {
  return FirstTenantWith(dir, &TenantRecord::UnitId, unit_id);
}

std::optional<TenantRecord> FindTenantByName(const DataDir& dir, std::string_view renter_name) {
  return FirstTenantWith(dir, &TenantRecord::RenterName, renter_name);
}

SaveResult SaveTenant(const DataDir& dir, const TenantRecord& tenant) {
  return Rewrite(
      dir, kTenantFile, TenantRecord::kFieldCount,
      [&](const Record& fields) { return fields[0] == tenant.UnitId; }, tenant.ToRecord());
}

// Every field not copied here stays empty.
TenantRecord VacatedTenant(const TenantRecord& tenant) {
  TenantRecord vacant;
  vacant.UnitId = tenant.UnitId;
  vacant.StreetAddress = tenant.StreetAddress;
  vacant.CityStateZip = tenant.CityStateZip;
  vacant.RenterName = std::string(kVacant);
  vacant.RentAmount = tenant.RentAmount;
  return vacant;
}

MoveOutResult MoveOutTenant(const DataDir& dir, std::string_view renter_name) {
  MoveOutResult result;
  // The change settles a move-out a crash interrupted, then reads both files once; the new
  // contents are computed from what it read.
  auto move_out = [&](const std::vector<FileBefore>& before, std::vector<FileChange>& files) {
    const FileBefore& old_rent = before[0];
    const FileBefore& rent_info = before[1];
    // A record at a time: a pass finds the tenants and sizes the new RentInfo.Dat, a second
    // writes it, so the change holds the old and the new bytes and never a string per field
    // or a buffer grown by doubling.
    RecordReader reader = RecordReader::FromBytes(rent_info.bytes);
    Record record;
    std::string former;
    // Runs twice over the same bytes. With nullptr it only counts matches and totals the encoded
    // size; with a string it also writes the tenants and the former records. Both passes set the
    // same `moved`.
    auto encode = [&](std::string* tenants) {
      reader.Rewind();
      std::size_t size = 0;
      int moved = 0;
      while (!reader.AtEnd()) {
        // The fields are cleared first so that a record cut short does not keep the previous
        // record's values in its missing fields.
        for (std::string& field : record) field.clear();
        // A record cut short by the end of the file is kept with its missing fields empty.
        reader.ReadRecord(record, TenantRecord::kFieldCount);
        if (record[3] != renter_name) {  // RenterName
          const std::string bytes = EncodeRecord(record);
          size += bytes.size();
          if (tenants) *tenants += bytes;
          continue;
        }
        ++moved;
        // The vacant record goes through TenantRecord and back, so it is written with the struct's
        // fields, whatever the length of the line it came from.
        const std::string bytes =
            EncodeRecord(VacatedTenant(TenantRecord::FromRecord(record)).ToRecord());
        size += bytes.size();
        if (tenants) {
          *tenants += bytes;
          // `former` gets the record as it was read, not the vacant one. It is filled only in the
          // second pass, so no record is added twice.
          former += EncodeRecord(record);
        }
      }
      result.moved = moved;
      return size;
    };
    const std::size_t size = encode(nullptr);
    // Returning without pushing any file leaves both files as they are.
    if (result.moved == 0) return SaveResult::Ok();  // no change
    std::string tenants;
    tenants.reserve(size);
    encode(&tenants);
    std::string old_former = old_rent.bytes;
    // A last record that lost its line end keeps its own line.
    if (!old_former.empty() && old_former.back() != '\n') old_former += "\r\n";
    files.push_back({old_rent.name, old_former + former});
    files.push_back({rent_info.name, std::move(tenants)});
    return SaveResult::Ok();
  };
  // The names are passed in this order, which is what fixes before[0] and before[1] inside the
  // change.
  const SaveResult saved = ApplyFileChange(dir,
                                           {dir.Resolve(kFormerTenantFile).filename().string(),
                                            dir.Resolve(kTenantFile).filename().string()},
                                           move_out);
  result.ok = saved.ok;
  result.error = saved.error;
  result.warning = saved.warning;
  return result;
}

// --- Former tenants ---

std::vector<TenantRecord> ReadFormerTenants(const DataDir& dir, bool* readable) {
  return ReadTenantFile(dir, kFormerTenantFile, readable);
}

std::optional<TenantRecord> FindFormerTenant(const DataDir& dir, std::string_view renter_name) {
  // Builds every former-tenant struct and returns the first whose name matches exactly.
  for (TenantRecord& tenant : ReadFormerTenants(dir)) {
    if (tenant.RenterName == renter_name) return std::move(tenant);
  }
  return std::nullopt;
}

SaveResult AppendFormerTenant(const DataDir& dir, const TenantRecord& tenant) {
  std::string error;
  std::string warning;
  // One encoded record goes at the end, without any check for a record of the same name.
  if (!AppendToFile(dir.Resolve(kFormerTenantFile), EncodeRecord(tenant.ToRecord()), &error,
                    &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

SaveResult SaveFormerTenant(const DataDir& dir, std::string_view selected_name,
                            const TenantRecord& edited) {
  std::vector<Record> records;
  std::string error;
  // When the file cannot be read for rewriting, the save fails and nothing is written.
  if (!ReadRecordsForRewrite(dir, kFormerTenantFile, TenantRecord::kFieldCount, records, error)) {
    return SaveResult::Failed(error);
  }
  bool matched = false;
  for (Record& fields : records) {
    TenantRecord stored = TenantRecord::FromRecord(fields);
    if (stored.RenterName != selected_name) continue;
    matched = true;
    TenantRecord updated = edited;
    // Every record of that name is updated, duplicates included, and each keeps its own stored
    // UnitId.
    updated.UnitId = stored.UnitId;
    fields = updated.ToRecord();
  }
  if (!matched) records.push_back(edited.ToRecord());
  // The whole file is written back from `records`, with records of other names kept as read.
  return WriteTenantFile(dir, kFormerTenantFile, records);
}

SaveResult DeleteFormerTenant(const DataDir& dir, std::string_view renter_name) {
  return Rewrite(
      dir, kFormerTenantFile, TenantRecord::kFieldCount,
      [&](const Record& fields) { return fields[3] == renter_name; }, std::nullopt);
}

}  // namespace tenvora
