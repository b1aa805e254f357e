#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

inline constexpr std::string_view kUnitDetailsFile = "UnitDetl.Dat";

// One line of UnitDetl.Dat: the details of a unit, keyed by UnitId. Every field is the
// text as typed. The equipment comes in pairs: a description (model, serial number) and a
// note (installed, repaired).
struct UnitDetailRecord {
  static constexpr std::size_t kFieldCount = 21;

  std::string UnitId;
  std::string SquareFootage;
  std::string WallCoverings;
  std::string Flooring;
  std::string KeyId;
  std::string WaterHeaterDesc;
  std::string WaterHeaterNotes;
  std::string FurnaceDesc;
  std::string FurnaceNotes;
  std::string RefrigeratorDesc;
  std::string RefrigeratorNotes;
  std::string StoveDesc;
  std::string StoveNotes;
  std::string AirConditioningDesc;
  std::string AirConditioningNotes;
  std::string CeilingFansDesc;
  std::string CeilingFansNotes;
  std::string SecuritySystemDesc;
  std::string SecuritySystemNotes;
  std::string MiscDesc;
  std::string MiscNotes;

  Record ToRecord() const;
  // Missing fields (a short record) are empty; extra ones are ignored.
  static UnitDetailRecord FromRecord(const Record& fields);
  friend bool operator==(const UnitDetailRecord&, const UnitDetailRecord&) = default;
};

// Every record in file order; `readable` (when given) is false when the file could not be
// read at all.
std::vector<UnitDetailRecord> ReadUnitDetails(const DataDir& dir, bool* readable = nullptr);
// The first record whose UnitId equals `unit_id` exactly.
std::optional<UnitDetailRecord> FindUnitDetails(const DataDir& dir, std::string_view unit_id);
// Every record of that UnitId is replaced by `details`; when there is none it is added at
// the end (through "Rent.Tmp"). A file that is there but cannot be read is left alone.
SaveResult SaveUnitDetails(const DataDir& dir, const UnitDetailRecord& details);

}  // namespace tenvora
