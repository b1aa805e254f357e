#pragma once

// What the back up and restore crash writer stores, so that the checker can tell a whole
// backup or data folder from a mixed one: every data file of a set at generation g begins
// "gen <g> " and names itself. A set has the nineteen fixed files, a deposit list, a
// logbook whose name is at the file system's limit, and a unit file read in several pieces.
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/file_store.h"

namespace tenvora::backup_crash {

inline const std::vector<std::string>& SetNames() {
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (std::string_view name : FirstRunFiles()) names.emplace_back(name);
    names.push_back("Checks.Lst");
    names.push_back(std::string(251, 'L') + ".Log");
    return names;
  }();
  return kNames;
}

inline std::string Content(long generation, const std::string& name) {
  std::string bytes = "gen " + std::to_string(generation) + " " + name.substr(0, 20) + "\r\n";
  if (name == "RentUnit.Dat") bytes += std::string(150000, 'u');
  return bytes;
}

// Writes a whole set, plainly: what the data folder holds before a command.
inline bool WriteSet(const std::filesystem::path& folder, long generation) {
  for (const std::string& name : SetNames()) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << Content(generation, name);
    if (!out) return false;
  }
  return true;
}

// The generation a file's bytes name; nullopt for anything else.
inline std::optional<long> GenerationOf(const std::string& bytes) {
  if (bytes.rfind("gen ", 0) != 0) return std::nullopt;
  std::size_t end = 0;
  try {
    const long generation = std::stol(bytes.substr(4), &end);
    return generation;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace tenvora::backup_crash
