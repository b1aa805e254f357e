#pragma once

// A folder of the fuzzing process's own, emptied before each input, for the readers that take
// files rather than bytes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tenvora::fuzz {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("tenvora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline void ClearFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    std::filesystem::remove_all(entry.path());
  }
}

inline void WriteFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(Folder() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits the input at the first `marker`: what comes before, and what after.
inline std::pair<std::string_view, std::string_view> SplitAt(std::string_view bytes,
                                                             std::string_view marker) {
  const std::size_t at = bytes.find(marker);
  if (at == std::string_view::npos) return {bytes, {}};
  return {bytes.substr(0, at), bytes.substr(at + marker.size())};
}

}  // namespace tenvora::fuzz
