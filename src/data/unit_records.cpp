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

FieldList<UnitRecord, UnitRecord::kFieldCount> UnitFields() {
  return {&UnitRecord::UnitId,          &UnitRecord::StreetAddress,
          &UnitRecord::CityStateZip,    &UnitRecord::Bedrooms,
          &UnitRecord::GarageBays,      &UnitRecord::Furnished,
          &UnitRecord::HouseValue,      &UnitRecord::MortgageCompany,
          &UnitRecord::MortgageAddress, &UnitRecord::MortgageCityStateZip,
          &UnitRecord::InsuranceAgent,  &UnitRecord::AgentPhone,
          &UnitRecord::UnitComments};
}

FieldList<TenantRecord, TenantRecord::kFieldCount> TenantFields() {
  return {
      &TenantRecord::UnitId,          &TenantRecord::StreetAddress, &TenantRecord::CityStateZip,
      &TenantRecord::RenterName,      &TenantRecord::HomePhone,     &TenantRecord::WorkPhone,
      &TenantRecord::LeaseStart,      &TenantRecord::LeaseEnd,      &TenantRecord::RentDueDay,
      &TenantRecord::SecurityDeposit, &TenantRecord::PetDeposit,    &TenantRecord::OtherOccupants,
      &TenantRecord::PetTypes,        &TenantRecord::CleaningFee,   &TenantRecord::RentAmount};
}

std::vector<TenantRecord> ReadTenantFile(const DataDir& dir, std::string_view name,
                                         bool* readable) {
  const RecordTable table =
      ReadAllRecords(dir.Resolve(name), TenantRecord::kFieldCount, ReadFailure::kIgnore, readable);
  std::vector<TenantRecord> tenants;
  tenants.reserve(table.size());
  for (RecordTable::View fields : table) tenants.push_back(FromFields(fields, TenantFields()));
  return tenants;
}

// A landed change whose folder was not flushed is saved, with the warning.
SaveResult Landed(const std::string& warning) {
  return warning.empty() ? SaveResult::Ok() : SaveResult::SavedWithWarning(warning);
}

SaveResult WriteTenantFile(const DataDir& dir, std::string_view name,
                           const std::vector<Record>& records) {
  std::string error;
  std::string warning;
  if (!WriteRecordFile(dir, name, records, &error, &warning)) return SaveResult::Failed(error);
  return Landed(warning);
}

SaveResult Rewrite(const DataDir& dir, std::string_view name, std::size_t count,
                   const std::function<bool(const Record&)>& matches,
                   const std::optional<Record>& replacement) {
  std::string error;
  std::string warning;
  if (!RewriteRecordFile(dir, name, count, matches, replacement, &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return Landed(warning);
}

}  // namespace

Record UnitRecord::ToRecord() const { return ToFields(*this, UnitFields()); }
UnitRecord UnitRecord::FromRecord(const Record& fields) { return FromFields(fields, UnitFields()); }
Record TenantRecord::ToRecord() const { return ToFields(*this, TenantFields()); }
TenantRecord TenantRecord::FromRecord(const Record& fields) {
  return FromFields(fields, TenantFields());
}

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

void FillTenantBuffers(TenantBuffers& buffers, const UnitRecord& unit) {
  buffers.StreetAddress = unit.StreetAddress;
  buffers.CityStateZip = unit.CityStateZip;
}

// --- Units ---

std::vector<UnitRecord> ReadUnits(const DataDir& dir, bool* readable) {
  const RecordTable table = ReadAllRecords(dir.Resolve(kUnitFile), UnitRecord::kFieldCount,
                                           ReadFailure::kIgnore, readable);
  std::vector<UnitRecord> units;
  units.reserve(table.size());
  for (RecordTable::View fields : table) units.push_back(FromFields(fields, UnitFields()));
  return units;
}

std::optional<UnitRecord> FindUnit(const DataDir& dir, std::string_view unit_id) {
  for (UnitRecord& unit : ReadUnits(dir)) {
    if (unit.UnitId == unit_id) return std::move(unit);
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
  std::vector<UnitRecord> units = ReadUnits(dir, &readable);
  if (!readable) return std::string(text);
  for (const UnitRecord& unit : units) {
    if (unit.UnitId == text) return std::string(text);
  }
  return " ";
}

bool IsNamedTenant(const TenantRecord& tenant) {
  return !tenant.RenterName.empty() && tenant.RenterName != kVacant;
}

Money OccupancyRate(const std::vector<UnitRecord>& units,
                    const std::vector<TenantRecord>& tenants) {
  auto named = std::count_if(tenants.begin(), tenants.end(), IsNamedTenant);
  if (units.empty() || named == 0) return Money();
  return Money::FromTenThousandths(static_cast<int64_t>(named) * 100 * Money::kScale)
      .DivideBy(static_cast<int64_t>(units.size()));
}

Money OccupancyRate(const DataDir& dir) { return OccupancyRate(ReadUnits(dir), ReadTenants(dir)); }

// --- Current tenants ---

std::vector<TenantRecord> ReadTenants(const DataDir& dir, bool* readable) {
  return ReadTenantFile(dir, kTenantFile, readable);
}

std::optional<TenantRecord> FindTenant(const DataDir& dir, std::string_view unit_id) {
  for (TenantRecord& tenant : ReadTenants(dir)) {
    if (tenant.UnitId == unit_id) return std::move(tenant);
  }
  return std::nullopt;
}

std::optional<TenantRecord> FindTenantByName(const DataDir& dir, std::string_view renter_name) {
  for (TenantRecord& tenant : ReadTenants(dir)) {
    if (tenant.RenterName == renter_name) return std::move(tenant);
  }
  return std::nullopt;
}

SaveResult SaveTenant(const DataDir& dir, const TenantRecord& tenant) {
  return Rewrite(
      dir, kTenantFile, TenantRecord::kFieldCount,
      [&](const Record& fields) { return fields[0] == tenant.UnitId; }, tenant.ToRecord());
}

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
    std::string former;
    std::string tenants;
    for (RecordTable::View fields : RecordTable::FromRecords(
             rent_info.bytes, TenantRecord::kFieldCount, ReadFailure::kIgnore)) {
      Record record = fields.ToRecord();
      const TenantRecord tenant = TenantRecord::FromRecord(record);
      if (tenant.RenterName == renter_name) {
        former += EncodeRecord(record);
        record = VacatedTenant(tenant).ToRecord();
        ++result.moved;
      }
      tenants += EncodeRecord(record);
    }
    if (result.moved == 0) return SaveResult::Ok();  // no change
    std::string old_former = old_rent.bytes;
    // A last record that lost its line end keeps its own line.
    if (!old_former.empty() && old_former.back() != '\n') old_former += "\r\n";
    files.push_back({old_rent.name, old_former + former});
    files.push_back({rent_info.name, std::move(tenants)});
    return SaveResult::Ok();
  };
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
  for (TenantRecord& tenant : ReadFormerTenants(dir)) {
    if (tenant.RenterName == renter_name) return std::move(tenant);
  }
  return std::nullopt;
}

SaveResult AppendFormerTenant(const DataDir& dir, const TenantRecord& tenant) {
  std::string error;
  std::string warning;
  if (!AppendToFile(dir.Resolve(kFormerTenantFile), EncodeRecord(tenant.ToRecord()), &error,
                    &warning)) {
    return SaveResult::Failed(error);
  }
  return Landed(warning);
}

SaveResult SaveFormerTenant(const DataDir& dir, std::string_view selected_name,
                            const TenantRecord& edited) {
  std::vector<Record> records;
  std::string error;
  if (!ReadRecordsForRewrite(dir, kFormerTenantFile, TenantRecord::kFieldCount, records, error)) {
    return SaveResult::Failed(error);
  }
  bool matched = false;
  for (Record& fields : records) {
    TenantRecord stored = TenantRecord::FromRecord(fields);
    if (stored.RenterName != selected_name) continue;
    matched = true;
    TenantRecord updated = edited;
    updated.UnitId = stored.UnitId;
    fields = updated.ToRecord();
  }
  if (!matched) records.push_back(edited.ToRecord());
  return WriteTenantFile(dir, kFormerTenantFile, records);
}

SaveResult DeleteFormerTenant(const DataDir& dir, std::string_view renter_name) {
  return Rewrite(
      dir, kFormerTenantFile, TenantRecord::kFieldCount,
      [&](const Record& fields) { return fields[3] == renter_name; }, std::nullopt);
}

}  // namespace tenvora
