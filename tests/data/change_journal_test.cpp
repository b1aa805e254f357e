#include "data/change_journal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;
using testing::TempDataDir;

class ChangeJournalTest : public ::testing::Test {
 protected:
  ChangeJournalTest() : dir_(tmp_.Path()) {
    tmp_.Write("One.Lst", "old one\r\n");
    tmp_.Write("Two.Lst", "old two\r\n");
  }
  ~ChangeJournalTest() override {
    SetIoFaultHookForTesting(nullptr);
    SetChangeStepHookForTesting(nullptr);
  }

  bool Old() const {
    return tmp_.Read("One.Lst") == "old one\r\n" && tmp_.Read("Two.Lst") == "old two\r\n";
  }
  bool New() const {
    return tmp_.Read("One.Lst") == "new one\r\n" && tmp_.Read("Two.Lst") == "new two\r\n";
  }

  const std::vector<FileChange> change_ = {{"One.Lst", "new one\r\n"}, {"Two.Lst", "new two\r\n"}};
  TempDataDir tmp_;
  DataDir dir_;
};

TEST(ChangeJournalName, IsNeitherABackedUpDataFileNorTheRegistersJournal) {
  std::string lower(kChangeJournalName);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* extension : {".dat", ".lst", ".log", ".wrk", ".idx"}) {
    EXPECT_FALSE(lower.ends_with(extension)) << extension;
  }
  EXPECT_NE(lower, "rent.jnl");
}

TEST(ChangeJournalCoding, RoundTripsAndRefusesAnythingButAWholeJournal) {
  const std::vector<FileChange> files = {{"Checks.Lst", std::string("a\0b\r\n", 5)},
                                         {"Deposit.Lst", ""}};
  const std::string bytes = EncodeChangeJournal(files);
  ASSERT_EQ(DecodeChangeJournal(bytes), files);
  // Every cut a crash can make is no journal; so is any changed byte.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(DecodeChangeJournal(bytes.substr(0, size)).has_value()) << size;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(DecodeChangeJournal(damaged).has_value()) << at;
  }
  // Names that would reach outside the data folder are refused even with a good checksum.
  for (const char* name : {"../Rent.Dat", "/etc/passwd", "..", ".", ""}) {
    EXPECT_FALSE(DecodeChangeJournal(EncodeChangeJournal({{name, "x"}})).has_value()) << name;
  }
}

TEST_F(ChangeJournalTest, AChangeReplacesEveryFileAndLeavesNoJournal) {
  ASSERT_TRUE(ApplyFileChange(dir_, change_));
  EXPECT_TRUE(New());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
  EXPECT_FALSE(tmp_.Exists("Change.Tmp"));
  // A file named in another case is the one changed; a missing one is created.
  ASSERT_TRUE(ApplyFileChange(dir_, {{"ONE.LST", "again\r\n"}, {"Three.Lst", "3\r\n"}}));
  EXPECT_EQ(tmp_.Read("One.Lst"), "again\r\n");
  EXPECT_EQ(tmp_.Read("Three.Lst"), "3\r\n");
  EXPECT_FALSE(fs::exists(tmp_ / "ONE.LST"));
}

// A crash before each step, then the settling a start does: the files end wholly old or
// wholly new, never mixed, and no journal stays.
TEST_F(ChangeJournalTest, ACrashAtEveryStepSettlesToOldOrNew) {
  static std::string stop_at;
  const std::vector<std::pair<std::string, bool>> steps = {
      {"journal", false}, {"One.Lst", true}, {"Two.Lst", true}, {"remove", true}};
  for (const auto& [step, lands] : steps) {
    SCOPED_TRACE(step);
    tmp_.Write("One.Lst", "old one\r\n");
    tmp_.Write("Two.Lst", "old two\r\n");
    stop_at = step;
    SetChangeStepHookForTesting([](std::string_view name) { return name != stop_at; });
    EXPECT_FALSE(ApplyFileChange(dir_, change_).ok);
    SetChangeStepHookForTesting(nullptr);
    ASSERT_TRUE(SettleChangeJournal(dir_));
    EXPECT_TRUE(lands ? New() : Old());
    EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
    // Settling again changes nothing.
    ASSERT_TRUE(SettleChangeJournal(dir_));
    EXPECT_TRUE(lands ? New() : Old());
  }
}

TEST_F(ChangeJournalTest, AJournalCutShortIsThrownAwayAndAWholeOneApplied) {
  const std::string whole = EncodeChangeJournal(change_);
  tmp_.Write("Change.Jnl", whole.substr(0, whole.size() - 3));
  ASSERT_TRUE(SettleChangeJournal(dir_));
  EXPECT_TRUE(Old());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));

  tmp_.Write("Change.Jnl", whole);
  ASSERT_TRUE(SettleChangeJournal(dir_));
  EXPECT_TRUE(New());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));

  // A change made over a journal left behind settles it first.
  tmp_.Write("Change.Jnl", EncodeChangeJournal({{"One.Lst", "left\r\n"}}));
  ASSERT_TRUE(ApplyFileChange(dir_, {{"Two.Lst", "later\r\n"}}));
  EXPECT_EQ(tmp_.Read("One.Lst"), "left\r\n");
  EXPECT_EQ(tmp_.Read("Two.Lst"), "later\r\n");
}

// A failure part way in a running program puts back what landed: a change reported failed
// changed nothing, whatever call failed on whichever file.
TEST_F(ChangeJournalTest, AFailurePartWayPutsBackWhatLanded) {
  struct Case {
    IoCall call;
    const char* file;
    int fail_use;  // which use of that file's name fails (1 = the first)
  };
  const std::vector<Case> cases = {
      {IoCall::kOpen, "Change.Jnl", 1},  {IoCall::kWrite, "Change.Jnl", 1},
      {IoCall::kSync, "Change.Jnl", 1},  {IoCall::kClose, "Change.Jnl", 1},
      {IoCall::kRead, "Two.Lst", 1},     {IoCall::kRename, "One.Lst", 1},
      {IoCall::kRename, "Two.Lst", 1},   {IoCall::kOpen, "Change.Tmp", 2},
      {IoCall::kWrite, "Change.Tmp", 2}, {IoCall::kSync, "Change.Tmp", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " call " + std::to_string(static_cast<int>(c.call)));
    tmp_.Write("One.Lst", "old one\r\n");
    tmp_.Write("Two.Lst", "old two\r\n");
    int uses = 0;
    SetIoFaultHookForTesting([&](IoCall call, const fs::path& path) {
      if (call != c.call || path.filename() != c.file) return 0;
      return ++uses == c.fail_use ? EIO : 0;
    });
    std::string failed_name;
    const SaveResult result = ApplyFileChange(dir_, change_, &failed_name);
    SetIoFaultHookForTesting(nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(Old());
    EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
    // A retry then makes the change once.
    ASSERT_TRUE(ApplyFileChange(dir_, change_));
    EXPECT_TRUE(New());
  }
}

// When what landed cannot be put back either, the journal on disk still holds the whole
// change: it counts as saved (with the reason) and the next settling completes it, so a
// retry never doubles it.
TEST_F(ChangeJournalTest, AChangeThatCanGoNeitherBackNorForwardIsCompletedLater) {
  int uses = 0;
  SetIoFaultHookForTesting([&uses](IoCall call, const fs::path& path) {
    return call == IoCall::kOpen && path.filename() == "Change.Tmp" && ++uses >= 2 ? ENOSPC : 0;
  });
  const SaveResult result = ApplyFileChange(dir_, change_);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(result.ok);
  EXPECT_NE(result.warning.find("No space left on device"), std::string::npos) << result.warning;
  EXPECT_TRUE(tmp_.Exists("Change.Jnl"));
  ASSERT_TRUE(SettleChangeJournal(dir_));
  EXPECT_TRUE(New());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
}

TEST_F(ChangeJournalTest, AFolderThatCannotBeFlushedLandsTheChangeWithAWarning) {
  SetIoFaultHookForTesting(
      [](IoCall call, const fs::path&) { return call == IoCall::kFolderSync ? EIO : 0; });
  const SaveResult result = ApplyFileChange(dir_, change_);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(result.ok);
  EXPECT_NE(result.warning.find("Input/output error"), std::string::npos) << result.warning;
  EXPECT_TRUE(New());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
}

TEST_F(ChangeJournalTest, AFileThatCannotBeReadIsNotReplaced) {
  fs::remove(tmp_ / "Two.Lst");
  fs::create_directory(tmp_ / "Two.Lst");
  std::string failed_name;
  EXPECT_FALSE(ApplyFileChange(dir_, change_, &failed_name).ok);
  EXPECT_EQ(failed_name, "Two.Lst");
  EXPECT_EQ(tmp_.Read("One.Lst"), "old one\r\n");
  EXPECT_TRUE(fs::is_directory(tmp_ / "Two.Lst"));
}

// A change computed from the files as they stand: the builder sees each file once, as it was,
// may leave a file unchanged or make no change at all, and cannot change a file not read.
TEST_F(ChangeJournalTest, ABuiltChangeComputesFromTheFilesReadOnce) {
  std::vector<FileBefore> seen;
  ASSERT_TRUE(ApplyFileChange(
      dir_, {"One.Lst", "Gone.Lst"},
      [&seen](const std::vector<FileBefore>& before, std::vector<FileChange>& files) {
        seen = before;
        files.push_back({"Gone.Lst", before[0].bytes + "more\r\n"});
        return SaveResult::Ok();
      }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].existed);
  EXPECT_EQ(seen[0].bytes, "old one\r\n");
  EXPECT_FALSE(seen[1].existed);
  EXPECT_EQ(tmp_.Read("Gone.Lst"), "old one\r\nmore\r\n");
  EXPECT_TRUE(Old());

  auto nothing = [](const std::vector<FileBefore>&, std::vector<FileChange>&) {
    return SaveResult::Ok();
  };
  ASSERT_TRUE(ApplyFileChange(dir_, {"One.Lst"}, nothing));
  auto refused = [](const std::vector<FileBefore>&, std::vector<FileChange>&) {
    return SaveResult::Failed("no");
  };
  EXPECT_EQ(ApplyFileChange(dir_, {"One.Lst"}, refused).error, "no");
  auto unread = [](const std::vector<FileBefore>&, std::vector<FileChange>& files) {
    files.push_back({"Two.Lst", "sneaked\r\n"});
    return SaveResult::Ok();
  };
  EXPECT_FALSE(ApplyFileChange(dir_, {"One.Lst"}, unread).ok);
  EXPECT_TRUE(Old());
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
}

}  // namespace
}  // namespace tenvora
