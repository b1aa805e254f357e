/*
 * Tests the per-unit history files: AppendUnitHistory adds an entry to the file named for a unit
 * id and extension, and ReadUnitHistory returns the stored text together with a HistoryState.
 * Every call gets the fixture's one unit list, so the file lookup can tell ids that differ only in
 * case apart. Each entry is stored with an extra CRLF after it. Text goes to disk one byte per
 * character and comes back as UTF-8. An injected I/O fault hook shows that a failed append leaves
 * the file as it was.
 */
#include "data/unit_history.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

class UnitHistoryTest : public ::testing::Test {
 protected:
  UnitHistoryTest() : dir_(tmp_.Path()) {}
  // Appends using the fixture's unit list; the extension defaults to kLogExtension, so most tests
  // here write .Log files.
  HistorySave Append(const char* unit, const std::string& entry,
                     std::string_view extension = kLogExtension) {
    return AppendUnitHistory(dir_, unit, extension, units_, entry);
  }
  TempDataDir tmp_;
  DataDir dir_;
  // Holds both "a1" and "A1", so each must get its own file and never take the other's.
  std::vector<std::string> units_ = {"A101", "12/B", "a1", "A1"};
};

TEST_F(UnitHistoryTest, AppendsToTheStoredFileAndReadsBackLineForLine) {
  // Before any append the history is kMissing. The returned history is the entry as given, while
  // the file gets one more CRLF after it, leaving a blank line between entries.
  EXPECT_EQ(ReadUnitHistory(dir_, "A101", kLogExtension, units_).state, HistoryState::kMissing);
  HistorySave first = Append("A101", "03/07/2001\r\nFixed the sink\r\n---\r\n");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.history, "03/07/2001\r\nFixed the sink\r\n---\r\n");
  EXPECT_EQ(tmp_.Read("A101.Log"), "03/07/2001\r\nFixed the sink\r\n---\r\n\r\n");

  // A second entry keeps the first, and the file reads back as written.
  HistorySave second = Append("A101", "03/08/2001\r\nTwo\r\nlines\r\n---\r\n");
  ASSERT_TRUE(second.ok);
  const std::string stored =
      "03/07/2001\r\nFixed the sink\r\n---\r\n\r\n03/08/2001\r\nTwo\r\nlines\r\n---\r\n\r\n";
  EXPECT_EQ(tmp_.Read("A101.Log"), stored);
  // Reading returns the file's bytes unchanged, including the blank lines between entries.
  UnitHistory read = ReadUnitHistory(dir_, "A101", kLogExtension, units_);
  EXPECT_EQ(read.state, HistoryState::kRead);
  EXPECT_EQ(read.text, stored);
}

TEST_F(UnitHistoryTest, StoresWindows1252AndKeepsEachUnitApart) {
  // "12/B" is stored as 12%2FB.Wrk, and é goes to disk as the single byte 0xE9; reading turns it
  // back into the two UTF-8 bytes.
  ASSERT_TRUE(Append("12/B", "Caf\xC3\xA9\r\n", kWorkExtension).ok);
  EXPECT_EQ(tmp_.Read("12%2FB.Wrk"), "Caf\xE9\r\n\r\n");
  EXPECT_EQ(ReadUnitHistory(dir_, "12/B", kWorkExtension, units_).text, "Caf\xC3\xA9\r\n\r\n");
  // Both ids are in the unit list, so each writes its own file.
  ASSERT_TRUE(Append("A1", "upper\r\n").ok);
  ASSERT_TRUE(Append("a1", "lower\r\n").ok);
  EXPECT_EQ(tmp_.Read("A1.Log"), "upper\r\n\r\n");
  EXPECT_EQ(tmp_.Read("a1.Log"), "lower\r\n\r\n");
}

TEST_F(UnitHistoryTest, UnreadableFileIsNeverReplaced) {
  // A folder where the file should be: it cannot be read, so it must not be overwritten
  // with the new entry alone.
  std::filesystem::create_directory(tmp_ / "A101.Log");
  // A directory in place of the file reads as kUnreadable. The append then fails instead of
  // treating the history as empty, and leaves no Rent.Tmp temporary behind.
  EXPECT_EQ(ReadUnitHistory(dir_, "A101", kLogExtension, units_).state, HistoryState::kUnreadable);
  HistorySave save = Append("A101", "entry\r\n");
  EXPECT_FALSE(save.ok);
  EXPECT_EQ(save.state, HistoryState::kUnreadable);
  EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "A101.Log"));
  EXPECT_FALSE(tmp_.Exists("Rent.Tmp"));
}

TEST_F(UnitHistoryTest, IdsWithoutANameAreRefused) {
  // Empty, "." and ".." have no file name, so each append fails with kNoName.
  for (const char* id : {"", ".", ".."}) {
    HistorySave save = Append(id, "entry\r\n");
    EXPECT_FALSE(save.ok) << id;
    EXPECT_EQ(save.state, HistoryState::kNoName) << id;
  }
  // Nothing at all may be created in the folder for these ids.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp_.Path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(UnitHistoryTest, JunkAndAMissingLastLineEndReadAsText) {
  // These 9 bytes hold a NUL and lack a final CRLF. The read keeps the NUL and adds the line end
  // (11 bytes), and the append writes after that added CRLF (11 + 7 = 18 bytes).
  tmp_.Write("A101.Log", std::string("a\0b\r\nlast", 9));
  UnitHistory read = ReadUnitHistory(dir_, "A101", kLogExtension, units_);
  EXPECT_EQ(read.state, HistoryState::kRead);
  EXPECT_EQ(read.text, std::string("a\0b\r\nlast\r\n", 11));
  ASSERT_TRUE(Append("A101", "new\r\n").ok);
  EXPECT_EQ(tmp_.Read("A101.Log"), std::string("a\0b\r\nlast\r\nnew\r\n\r\n", 18));
}

// An entry is one file replaced whole: a failure leaves the stored history as it was, and one
// whose folder could not be flushed afterwards is saved (with the reason), so the user has no
// failure to retry and the entry is never stored twice.
TEST_F(UnitHistoryTest, AnEntryLandsWholeOrNotAndAnUnflushedOneIsSavedWithAWarning) {
  const std::string first = "03/07/2001\r\nOne\r\n---\r\n";
  const std::string second = "03/08/2001\r\nTwo\r\n---\r\n";
  // Each extension is its own file, so both passes start from a first entry of their own.
  for (const char* extension : {".Log", ".Wrk"}) {
    SCOPED_TRACE(extension);
    const std::string file = std::string("A101") + extension;
    ASSERT_TRUE(Append("A101", first, extension).ok);
    // Write, sync and rename each fail with EIO in turn; after each failure the file must hold
    // only the first entry and its separator.
    for (IoCall call : {IoCall::kWrite, IoCall::kSync, IoCall::kRename}) {
      SetIoFaultHookForTesting(
          [call](IoCall made, const std::filesystem::path&) { return made == call ? EIO : 0; });
      const HistorySave failed = Append("A101", second, extension);
      SetIoFaultHookForTesting(nullptr);
      EXPECT_FALSE(failed.ok);
      EXPECT_EQ(tmp_.Read(file), first + "\r\n");
    }
    // Only the folder flush fails. The append counts as saved, with an empty error and a warning
    // that carries the EIO message, and the second entry is on disk exactly once.
    SetIoFaultHookForTesting([](IoCall made, const std::filesystem::path&) {
      return made == IoCall::kFolderSync ? EIO : 0;
    });
    const HistorySave unflushed = Append("A101", second, extension);
    SetIoFaultHookForTesting(nullptr);
    EXPECT_TRUE(unflushed.ok);
    EXPECT_TRUE(unflushed.error.empty());
    EXPECT_NE(unflushed.warning.find("Input/output error"), std::string::npos);
    EXPECT_EQ(tmp_.Read(file), first + "\r\n" + second + "\r\n");
  }
}

}  // namespace
}  // namespace tenvora
