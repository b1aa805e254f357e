#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tenvora {

// The outcome of a change to a data file. The data layer never shows anything: the window
// decides whether and how to tell the user, using `error` for the detail.
struct SaveResult {
  bool ok = true;
  std::string error;
  // Set on a change that landed (ok stays true) but whose folder could not be flushed, so a
  // power cut might still take it back: the reason, for UnconfirmedSaveMessage.
  std::string warning;

  static SaveResult Ok() { return {}; }
  static SaveResult Failed(std::string why) { return {false, std::move(why), {}}; }
  // Made, with the flush's reason when it failed: an empty `why` is a plain save.
  static SaveResult SavedWithWarning(std::string why) { return {true, {}, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// What a window says of a change that landed but could not be confirmed on disk. A retry
// would do it twice, so it is never reported as a failure.
inline std::string UnconfirmedSaveMessage(std::string_view reason) {
  return "Saved, but the system could not confirm it reached the disk: " + std::string(reason) +
         ".";
}

}  // namespace tenvora
