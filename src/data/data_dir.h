#pragma once

#include <filesystem>
#include <string_view>

namespace tenvora {

// The folder holding every data file. Files are named by bare names and matched without
// regard to case, so a file written as "explist.dat" by another program is found as
// "ExpList.Dat" and never created a second time.
class DataDir {
 public:
  explicit DataDir(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // The existing file whose name equals `name` ignoring ASCII case (an exact match wins),
  // else the path under the name as given, which is where a new file is created.
  std::filesystem::path Resolve(std::string_view name) const;

 private:
  std::filesystem::path root_;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace tenvora
