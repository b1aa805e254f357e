#pragma once

#include <string>
#include <utility>

namespace tenvora {

// The outcome of a change to a data file. The data layer never shows anything: the window
// decides whether and how to tell the user, using `error` for the detail.
struct SaveResult {
  bool ok = true;
  std::string error;

  static SaveResult Ok() { return {}; }
  static SaveResult Failed(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace tenvora
