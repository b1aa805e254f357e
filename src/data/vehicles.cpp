/*
 * Maps VehicleRecord to six-field records of the vehicles file and back, and reads, saves and
 * removes vehicles there. VehicleFields fixes the field order that ToRecord, FromRecord and
 * ReadVehicles share. Matches picks out a vehicle by fields 0 and 4 of that order, Owner and
 * License. SaveVehicle hands the rewrite to RewriteRecordFile with Matches as the test;
 * RemoveVehicle reads every record, drops the matches and writes the rest back only when it
 * dropped something.
 */
#include "data/vehicles.h"

#include "data/file_store.h"
#include "data/record_edit.h"
#include "data/record_fields.h"

namespace tenvora {
namespace {

// This order is the column order in the file; Matches relies on Owner staying at index 0 and
// License at index 4.
FieldList<VehicleRecord, VehicleRecord::kFieldCount> VehicleFields() {
  return {&VehicleRecord::Owner, &VehicleRecord::Make,    &VehicleRecord::Model,
          &VehicleRecord::Color, &VehicleRecord::License, &VehicleRecord::State};
}

// `Fields` is a Record or a RecordTable::View.
template <typename Fields>
bool Matches(const Fields& fields, std::string_view owner, std::string_view license) {
  // Both fields must be equal exactly, so the same license under another owner is another vehicle.
  return fields[0] == owner && fields[4] == license;
}

}  // namespace

Record VehicleRecord::ToRecord() const { return ToFields(*this, VehicleFields()); }
VehicleRecord VehicleRecord::FromRecord(const Record& fields) {
  return FromFields(fields, VehicleFields());
}

std::vector<VehicleRecord> ReadVehicles(const DataDir& dir, bool* readable) {
  std::vector<VehicleRecord> vehicles;
  for (RecordTable::View fields :
       ReadAllRecords(dir.Resolve(kVehiclesFile), VehicleRecord::kFieldCount, ReadFailure::kIgnore,
                      readable)) {
    // Each field view becomes a VehicleRecord of std::string members, so the result holds its own
    // text.
    vehicles.push_back(FromFields(fields, VehicleFields()));
  }
  return vehicles;
}

SaveResult SaveVehicle(const DataDir& dir, const VehicleRecord& vehicle) {
  std::string error;
  std::string warning;
  if (!RewriteRecordFile(
          dir, kVehiclesFile, VehicleRecord::kFieldCount,
          [&](const Record& fields) { return Matches(fields, vehicle.Owner, vehicle.License); },
          vehicle.ToRecord(), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

SaveResult RemoveVehicle(const DataDir& dir, std::string_view owner, std::string_view license,
                         int* removed) {
  // Zeroed first so every early return reports 0; the count is stored only after the write has
  // succeeded.
  if (removed) *removed = 0;
  std::vector<Record> records;
  std::string error;
  // A read failure ends the removal before anything is written.
  if (!ReadRecordsForRewrite(dir, kVehiclesFile, VehicleRecord::kFieldCount, records, error)) {
    return SaveResult::Failed(error);
  }
  std::vector<Record> kept;
  kept.reserve(records.size());
  int count = 0;
  for (Record& fields : records) {
    // Every matching record is counted and left out, so duplicates all go in one call.
    if (Matches(fields, owner, license)) {
      ++count;
    } else {
      kept.push_back(std::move(fields));
    }
  }
  if (count == 0) return SaveResult::Ok();  // nothing to take out: the file stays untouched
  std::string warning;
  if (!WriteRecordFile(dir, kVehiclesFile, kept, &error, &warning))
    return SaveResult::Failed(error);
  if (removed) *removed = count;
  return SaveResult::SavedWithWarning(warning);
}

std::vector<std::string> ReadListLines(const DataDir& dir, std::string_view name) {
  return ReadAllLines(dir.Resolve(name));
}

}  // namespace tenvora
