/*
 * Maps UnitDetailRecord to and from a 21-field record through one list of member pointers, and
 * reads, looks up and saves the records of UnitDetl.Dat. A lookup reads the whole file and scans
 * it in order. A save rewrites the file, matching lines on their first field.
 */
#include "data/unit_details.h"

#include "data/file_store.h"
#include "data/record_fields.h"

namespace tenvora {
namespace {

using R = UnitDetailRecord;

// The order of this list is the column order of the file. Field 0 must stay UnitId, because
// SaveUnitDetails matches on fields[0]. Moving or adding a member changes the meaning of every
// stored line, so kFieldCount must equal the number of entries.
FieldList<R, R::kFieldCount> DetailFields() {
  return {&R::UnitId,
          &R::SquareFootage,
          &R::WallCoverings,
          &R::Flooring,
          &R::KeyId,
          &R::WaterHeaterDesc,
          &R::WaterHeaterNotes,
          &R::FurnaceDesc,
          &R::FurnaceNotes,
          &R::RefrigeratorDesc,
          &R::RefrigeratorNotes,
          &R::StoveDesc,
          &R::StoveNotes,
          &R::AirConditioningDesc,
          &R::AirConditioningNotes,
          &R::CeilingFansDesc,
          &R::CeilingFansNotes,
          &R::SecuritySystemDesc,
          &R::SecuritySystemNotes,
          &R::MiscDesc,
          &R::MiscNotes};
}

}  // namespace

Record UnitDetailRecord::ToRecord() const { return ToFields(*this, DetailFields()); }
UnitDetailRecord UnitDetailRecord::FromRecord(const Record& fields) {
  return FromFields(fields, DetailFields());
}

std::vector<UnitDetailRecord> ReadUnitDetails(const DataDir& dir, bool* readable) {
  std::vector<UnitDetailRecord> details;
  // `readable` is handed straight to ReadAllRecords, so only the caller learns whether the file
  // could be read; this loop only ever sees records.
  for (RecordTable::View fields : ReadAllRecords(dir.Resolve(kUnitDetailsFile), R::kFieldCount,
                                                 ReadFailure::kIgnore, readable)) {
    details.push_back(FromFields(fields, DetailFields()));
  }
  return details;
}

std::optional<UnitDetailRecord> FindUnitDetails(const DataDir& dir, std::string_view unit_id) {
  for (UnitDetailRecord& details : ReadUnitDetails(dir)) {
    // The vector is a temporary, so the match is moved out. A later record with the same UnitId is
    // never seen.
    if (details.UnitId == unit_id) return std::move(details);
  }
  return std::nullopt;
}

SaveResult SaveUnitDetails(const DataDir& dir, const UnitDetailRecord& details) {
  std::string error;
  std::string warning;
  // The matcher compares field 0 with the UnitId exactly, so "a1" and "A1 " are different units.
  if (!RewriteRecordFile(
          dir, kUnitDetailsFile, R::kFieldCount,
          [&](const Record& fields) { return fields[0] == details.UnitId; }, details.ToRecord(),
          &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

}  // namespace tenvora
