/*
 * Gives each test its own folder under the system temp directory, named "tenvora-test-" plus two
 * random_device draws, created on construction and removed with all its contents on destruction.
 * Read, Write and Exists resolve names against that folder. Read returns "<missing>" instead of
 * failing, so tests can compare results as plain strings. Copying is deleted so that only one
 * object removes the folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace tenvora::testing {

// A fresh, empty folder for one test, removed afterwards.
class TempDataDir {
 public:
  TempDataDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("tenvora-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDataDir() {
    std::error_code ec;
    // Owner permissions are added first so that a folder a test made read-only can still be
    // emptied. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // The file's bytes, or "<missing>" when it cannot be read.
  std::string Read(std::string_view name) const {
    // Checked before opening, so a directory with this name also reads as "<missing>".
    if (std::filesystem::is_directory(path_ / name)) return "<missing>";
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

}  // namespace tenvora::testing
