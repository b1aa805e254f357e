#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/save_result.h"

namespace tenvora {

inline constexpr std::string_view kVehiclesFile = "Vehicles.dat";
// The lists the vehicle window offers again: one value a line.
inline constexpr std::string_view kMakeFile = "Make.dat";
inline constexpr std::string_view kModelFile = "Model.dat";
inline constexpr std::string_view kColorFile = "Color.dat";
inline constexpr std::string_view kStateFile = "State.dat";

// One line of Vehicles.dat. A vehicle is known by Owner and License together (exactly).
struct VehicleRecord {
  static constexpr std::size_t kFieldCount = 6;

  std::string Owner;
  std::string Make;
  std::string Model;
  std::string Color;
  std::string License;
  std::string State;

  Record ToRecord() const;
  static VehicleRecord FromRecord(const Record& fields);
  bool SameVehicle(const VehicleRecord& other) const {
    return Owner == other.Owner && License == other.License;
  }
  friend bool operator==(const VehicleRecord&, const VehicleRecord&) = default;
};

// Every vehicle in file order (a short last record is kept with its missing fields empty).
std::vector<VehicleRecord> ReadVehicles(const DataDir& dir, bool* readable = nullptr);

// The vehicle of the same Owner and License takes the record's make, model, colour and
// state in its place; when there is none the record is added at the end (through
// "Rent.Tmp"). A file that is there but cannot be read is left alone.
SaveResult SaveVehicle(const DataDir& dir, const VehicleRecord& vehicle);

// Leaves out every vehicle with that Owner and License. `removed` (when given) counts them;
// none leaves the file as it was.
SaveResult RemoveVehicle(const DataDir& dir, std::string_view owner, std::string_view license,
                         int* removed = nullptr);

// A list file's lines, each taken whole (commas included).
std::vector<std::string> ReadListLines(const DataDir& dir, std::string_view name);

}  // namespace tenvora
