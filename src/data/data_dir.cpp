/*
 * Finds data files in one folder by name, ignoring ASCII case.
 */
#include "data/data_dir.h"

#include <cctype>
#include <system_error>

namespace tenvora {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Different lengths never match, so "Rent.dat" and "Rent.dat " are different names.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

DataDir::DataDir(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DataDir::Resolve(std::string_view name) const {
  std::filesystem::path exact = root_ / std::filesystem::path(std::string(name));
  std::error_code ec;
  // An exact hit costs one lookup and skips the folder scan.
  if (std::filesystem::exists(exact, ec)) return exact;
  std::filesystem::path found;
  // A listing error ends the scan quietly, and the exact path is then returned as the place to
  // create the file.
  for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    // Of several spellings, take the first in name order so the choice never varies.
    if (EqualsIgnoreCase(candidate, name) && (found.empty() || it->path() < found)) {
      found = it->path();
    }
  }
  return found.empty() ? exact : found;
}

}  // namespace tenvora
