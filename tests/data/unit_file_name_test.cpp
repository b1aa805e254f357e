#include "data/unit_file_name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

struct NameCase {
  const char* id;
  std::optional<std::string> name;
};

class UnitFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnitFileNameTest, MapsTheIdToASafeNameInsideTheFolder) {
  const NameCase& c = GetParam();
  EXPECT_EQ(UnitFileName(c.id, ".Log"), c.name) << c.id;
  if (c.name) {
    // Whatever the id, the file is a plain name in the data folder.
    const std::filesystem::path path = std::filesystem::path("/data") / *c.name;
    EXPECT_EQ(path.parent_path(), std::filesystem::path("/data")) << c.id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ids, UnitFileNameTest,
    ::testing::Values(NameCase{"A101", "A101.Log"},       // ordinary ids keep the classic name
                      NameCase{"12/B", "12%2FB.Log"},     // a folder separator is escaped
                      NameCase{"..", std::nullopt},       // refused
                      NameCase{".", std::nullopt},        //
                      NameCase{"", std::nullopt},         //
                      NameCase{"../x", "..%2Fx.Log"},     // cannot climb out of the folder
                      NameCase{"C:\\x", "C%3A%5Cx.Log"},  //
                      NameCase{"a*?\"<>|", "a%2A%3F%22%3C%3E%7C.Log"},
                      NameCase{"a\tb\x7F", "a%09b%7F.Log"},  // control characters
                      NameCase{"Unit 7.", "Unit 7..Log"},    // blanks and dots stand as they are
                      NameCase{"50%", "50%.Log"},            // a lone percent sign stays
                      NameCase{"a%2F", "a%252F.Log"},        // but never mimics an escape
                      NameCase{"Caf\xC3\xA9", "Caf\xC3\xA9.Log"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(UnitFileNameTest, DifferentIdsNeverShareAName) {
  const char* ids[] = {"a/", "a%2F", "a%2f", "a%", "a%%2F", "a:", "a%3A", "A/", "a"};
  std::set<std::string> names;
  for (const char* id : ids) names.insert(*UnitFileName(id, ".Wrk"));
  EXPECT_EQ(names.size(), std::size(ids));
}

class FindUnitFileTest : public ::testing::Test {
 protected:
  FindUnitFileTest() : dir_(tmp_.Path()) {}
  std::filesystem::path Found(const char* id, const std::vector<std::string>& units) {
    return FindUnitFile(dir_, id, ".Log", units).path.filename();
  }
  TempDataDir tmp_;
  DataDir dir_;
};

TEST_F(FindUnitFileTest, ExactNameFirstOtherCaseOnlyWithoutATwinUnit) {
  tmp_.Write("A1.Log", "x");
  // "a1" beside "A1": each unit has its own file; "a1" never takes "A1.Log".
  UnitFile lower = FindUnitFile(dir_, "a1", ".Log", {"A1", "a1"});
  EXPECT_EQ(lower.path, tmp_ / "a1.Log");
  EXPECT_FALSE(lower.exists);
  EXPECT_EQ(Found("A1", {"A1", "a1"}), "A1.Log");
  // Without a twin, a file written under another case by an older program is found.
  UnitFile only = FindUnitFile(dir_, "a1", ".Log", {"a1", "B2"});
  EXPECT_EQ(only.path, tmp_ / "A1.Log");
  EXPECT_TRUE(only.exists);
  // An exact name wins over another spelling.
  tmp_.Write("a1.Log", "y");
  EXPECT_EQ(Found("a1", {"a1"}), "a1.Log");
  // Two other spellings and no exact one: neither is taken.
  std::filesystem::remove(tmp_ / "a1.Log");
  tmp_.Write("A1.LOG", "z");
  EXPECT_EQ(Found("a1", {"a1"}), "a1.Log");
}

TEST_F(FindUnitFileTest, IdWithoutANameHasNoFile) {
  EXPECT_TRUE(FindUnitFile(dir_, "..", ".Log", {".."}).path.empty());
  EXPECT_TRUE(FindUnitFile(dir_, "", ".Wrk", {}).path.empty());
}

}  // namespace
}  // namespace tenvora
