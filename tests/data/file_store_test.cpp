/*
 * Tests the helpers that create, extend and rewrite the data folder's files, each reporting
 * through a SaveResult that carries an error, or a warning on success. CreateDataFiles makes the
 * first-run files and leaves any file that already exists under any capitalisation alone.
 * AddLineIfAbsent appends a line to a pick list only when no line matches it exactly.
 * RewriteRecordFile, WriteRecordFile and ReplaceFile write through a temporary file. Faults are
 * injected with SetIoFaultHookForTesting, which matches a call kind and a file name, and each test
 * resets the hook to nullptr before it checks results.
 */
#include "data/file_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

// Expected bytes of ExpList.Dat after the first run, one CRLF-ended name per line; the space after
// the last "Mortgage" is part of the expected contents.
const char* const kExpenseDefaults =
    "Advertising\r\nAuto and Travel\r\nCleaning and Maintenance\r\nCommissions\r\n"
    "Insurance\r\nLegal and Prof. Fees\r\nManagement Fees\r\nMortgage Interest\r\n"
    "Other Interest\r\nRepairs\r\nSupplies\r\nUtilities\r\nTaxes\r\nMortgage \r\n";

// The folder's listing after one run must equal FirstRunFiles exactly: nothing missing and nothing
// extra, such as a leftover temporary.
TEST(CreateDataFilesTest, FirstRunCreatesEveryFileByteForByte) {
  TempDataDir tmp;
  CreateDataFiles(DataDir(tmp.Path()));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tmp.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // Both lists are sorted so that the comparison does not depend on directory iteration order.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected(FirstRunFiles().begin(), FirstRunFiles().end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // The nineteen classic files and the recurring transactions' Schedule.Dat.
  EXPECT_EQ(names.size(), 20u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Schedule.Dat"), names.end());
  for (std::string_view name : FirstRunFiles()) {
    // Only Rent.IDX ("0" and CRLF) and ExpList.Dat (the defaults above) have contents; every other
    // first-run file starts empty.
    std::string want = name == "Rent.IDX" ? "0\r\n" : name == "ExpList.Dat" ? kExpenseDefaults : "";
    EXPECT_EQ(tmp.Read(name), want) << name;
  }
}

TEST(CreateDataFilesTest, SecondRunChangesNothingAndFindsOtherCapitals) {
  TempDataDir tmp;
  tmp.Write("explist.dat", "");  // emptied by the user, stored under other capitals
  tmp.Write("RENT.idx", "7\r\n");
  CreateDataFiles(DataDir(tmp.Path()));
  EXPECT_EQ(tmp.Read("explist.dat"), "");
  EXPECT_EQ(tmp.Read("RENT.idx"), "7\r\n");
  EXPECT_FALSE(tmp.Exists("ExpList.Dat"));
  EXPECT_FALSE(tmp.Exists("Rent.IDX"));
  // A further run over all 20 files adds nothing, so the count stays at 20.
  CreateDataFiles(DataDir(tmp.Path()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                          std::filesystem::directory_iterator()),
            20);
}

TEST(CreateDataFilesTest, ThingsThatCannotBeReadAreLeftAlone) {
  TempDataDir tmp;
  // A directory named Rent.Dat stands where a file is expected.
  std::filesystem::create_directory(tmp / "Rent.Dat");
  tmp.Write("Payee.Dat", "\"Kept\"\r\n");
  std::filesystem::permissions(tmp / "Payee.Dat", std::filesystem::perms::none);
  DataDir dir(tmp.Path());
  bool root = ::geteuid() == 0;  // root reads whatever the permissions say
  // A file without read permission counts as not existing, except for root; a directory never
  // counts as a file.
  EXPECT_EQ(FileExists(dir, "Payee.Dat"), root);
  EXPECT_FALSE(FileExists(dir, "Rent.Dat"));
  // Neither the directory nor the unreadable file may be replaced by a fresh empty file.
  CreateDataFiles(dir);
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "Rent.Dat"));
  // Read permission is restored only so that the test itself can check that the bytes were kept.
  std::filesystem::permissions(tmp / "Payee.Dat", std::filesystem::perms::owner_read);
  EXPECT_EQ(tmp.Read("Payee.Dat"), "\"Kept\"\r\n");
}

TEST(AddLineIfAbsentTest, AppendsOnlyNewLinesComparedExactly) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("Make.dat", "Ford\r\n");
  // The file name resolves regardless of case, and "Ford" is already a line, so nothing is added.
  AddLineIfAbsent(dir, "MAKE.DAT", "Ford");
  // Line comparison is exact: a change of case or a trailing space counts as a new line, so both
  // get appended.
  AddLineIfAbsent(dir, "Make.dat", "ford");
  AddLineIfAbsent(dir, "Make.dat", "Ford ");
  EXPECT_EQ(tmp.Read("Make.dat"), "Ford\r\nford\r\nFord \r\n");

  AddLineIfAbsent(dir, "Color.dat", "Red");  // missing: created empty, nothing added
  EXPECT_EQ(tmp.Read("Color.dat"), "");
}

// The first-run files and the pick lists say when a file could not be made, read or added
// to, instead of going on as if it had.
TEST(AddLineIfAbsentTest, FailuresAreReportedAndTheFileIsLeftAsItWas) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("Make.dat", "Ford\r\n");
  // Installs a hook that fails only the given call kind on only the named file, with ENOSPC.
  const auto fail_writes_to = [](const char* name, IoCall failing) {
    SetIoFaultHookForTesting([=](IoCall call, const std::filesystem::path& path) {
      return call == failing && path.filename() == name ? ENOSPC : 0;
    });
  };
  fail_writes_to("Make.dat", IoCall::kWrite);
  SaveResult added = AddLineIfAbsent(dir, "Make.dat", "Honda");
  // Runs while writes still fail: a line that is already present needs no write, so the call
  // succeeds.
  const SaveResult already_there = AddLineIfAbsent(dir, "Make.dat", "Ford");
  SetIoFaultHookForTesting(nullptr);
  EXPECT_FALSE(added);
  // The error carries the system's text for the failed call (ENOSPC's "No space left...").
  EXPECT_NE(added.error.find("No space left"), std::string::npos) << added.error;
  EXPECT_TRUE(already_there);
  EXPECT_EQ(tmp.Read("Make.dat"), "Ford\r\n");

  // The helper is reused to fail reads: a file that exists but cannot be read must not be
  // rewritten as if it were empty.
  fail_writes_to("Make.dat", IoCall::kRead);
  added = AddLineIfAbsent(dir, "Make.dat", "Honda");  // there, but unreadable: not touched
  SetIoFaultHookForTesting(nullptr);
  EXPECT_FALSE(added);
  EXPECT_EQ(tmp.Read("Make.dat"), "Ford\r\n");

  // Only the flush of the folder fails; file writes themselves succeed.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  added = AddLineIfAbsent(dir, "Model.dat", "Civic");  // created: the folder flush counts
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(added);
  // A created file whose folder could not be flushed is a success that carries a warning, and the
  // file still exists, empty.
  EXPECT_FALSE(added.warning.empty());
  EXPECT_EQ(tmp.Read("Model.dat"), "");
}

TEST(CreateDataFilesTest, FilesThatCannotBeMadeAreNamed) {
  TempDataDir tmp;
  // Only opening the two temporaries (target name plus ".new") fails, so Rent.IDX and Payee.Dat
  // cannot be made while every other file can.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return call == IoCall::kOpen && (name == "Rent.IDX.new" || name == "Payee.Dat.new") ? EACCES
                                                                                        : 0;
  });
  const SaveResult made = CreateDataFiles(DataDir(tmp.Path()));
  SetIoFaultHookForTesting(nullptr);
  EXPECT_FALSE(made);
  // Failures are joined into one error as "name: reason", separated by "; ", with Payee.Dat's
  // failure ahead of Rent.IDX's.
  EXPECT_EQ(made.error.find("Payee.Dat: "), 0u) << made.error;
  EXPECT_NE(made.error.find("; Rent.IDX: "), std::string::npos) << made.error;
  EXPECT_FALSE(tmp.Exists("Rent.IDX"));
  EXPECT_TRUE(tmp.Exists("Checks.dat"));  // the others were still made
  // Once the fault is gone, a second run makes only what is missing and succeeds.
  EXPECT_TRUE(CreateDataFiles(DataDir(tmp.Path())));
  EXPECT_EQ(tmp.Read("Rent.IDX"), "0\r\n");
}

TEST(RewriteRecordFileTest, ReplacesDeletesAndAppendsKeepingOrder) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("RentUnit.Dat", "\"A\",\"1\"\r\n\"B\",\"2\"\r\n\"C\",\"3\"\r\n");
  // key(id) builds a predicate that matches records whose first field equals id.
  auto key = [](std::string id) { return [id](const Record& r) { return r[0] == id; }; };

  // The lowercase name resolves to RentUnit.Dat; the matching record is replaced in place, and a
  // field containing a comma is quoted.
  ASSERT_TRUE(RewriteRecordFile(dir, "rentunit.dat", 2, key("B"), Record{"B", "x, y"}));
  EXPECT_EQ(tmp.Read("RentUnit.Dat"), "\"A\",\"1\"\r\n\"B\",\"x, y\"\r\n\"C\",\"3\"\r\n");

  // No record matches "D", so the new record is appended at the end.
  ASSERT_TRUE(RewriteRecordFile(dir, "RentUnit.Dat", 2, key("D"), Record{"D", "4"}));
  // A match with std::nullopt deletes that record.
  ASSERT_TRUE(RewriteRecordFile(dir, "RentUnit.Dat", 2, key("A"), std::nullopt));
  // No match and no replacement leaves the file as it was, and the call still succeeds.
  ASSERT_TRUE(RewriteRecordFile(dir, "RentUnit.Dat", 2, key("zz"), std::nullopt));
  EXPECT_EQ(tmp.Read("RentUnit.Dat"), "\"B\",\"x, y\"\r\n\"C\",\"3\"\r\n\"D\",\"4\"\r\n");
  // No file named Rent.Tmp remains in the folder after the rewrites.
  EXPECT_FALSE(tmp.Exists("Rent.Tmp"));
}

TEST(RewriteRecordFileTest, MissingFileCountsAsEmptyButAnUnreadableOneIsKept) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  // A missing file is read as holding no records, so the record is written into a new file.
  ASSERT_TRUE(RewriteRecordFile(
      dir, "PropUnit.dat", 2, [](const Record&) { return false; }, Record{"U1", "Owner"}));
  EXPECT_EQ(tmp.Read("PropUnit.dat"), "\"U1\",\"Owner\"\r\n");

  // A directory under the record file's name is unreadable rather than missing: the rewrite fails,
  // reports through error, and leaves the directory in place.
  std::filesystem::create_directory(tmp / "RentInfo.Dat");
  std::string error;
  EXPECT_FALSE(RewriteRecordFile(
      dir, "RentInfo.Dat", 2, [](const Record&) { return false; }, Record{"U1", "x"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(std::filesystem::is_directory(tmp / "RentInfo.Dat"));
}

TEST(RewriteRecordFileTest, ATruncatedLastRecordKeepsWhatWasRead) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  // The last record is cut off after its first field and has no line end.
  tmp.Write("OldRent.dat", "\"A\",\"1\"\r\n\"B\"");
  ASSERT_TRUE(RewriteRecordFile(
      dir, "OldRent.dat", 2, [](const Record&) { return false; }, Record{"C", "3"}));
  // The partial record is kept with its missing field written as empty, ahead of the appended
  // record.
  EXPECT_EQ(tmp.Read("OldRent.dat"), "\"A\",\"1\"\r\n\"B\",\"\"\r\n\"C\",\"3\"\r\n");
}

TEST(ReplaceFileTest, LeavesTheOldFileWhenTheTemporaryCannotBeWritten) {
  TempDataDir tmp;
  tmp.Write("Rent.IDX", "5\r\n");
  // A directory at the temporary's path means the temporary cannot be created.
  std::filesystem::create_directory(tmp / "Rent.Tmp");  // the temporary cannot be created
  std::string error;
  // The target is left untouched, and the error names the temporary that failed.
  EXPECT_FALSE(ReplaceFile(tmp / "Rent.IDX", "6\r\n", tmp / "Rent.Tmp", &error));
  EXPECT_EQ(tmp.Read("Rent.IDX"), "5\r\n");
  EXPECT_NE(error.find("Rent.Tmp"), std::string::npos);
}

// A rewrite that landed but whose folder could not be flushed is a success that carries the
// reason, through both record-file writers; without a warning to fill it stays empty.
TEST(RewriteRecordFileTest, AnUnflushedFolderIsSuccessWithAWarning) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  // Both writers below run while the folder flush fails with EIO.
  tmp.Write("RentUnit.Dat", "\"A\",\"1\"\r\n");
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path&) {
    return call == IoCall::kFolderSync ? EIO : 0;
  });
  std::string error;
  std::string warning;
  const bool rewritten = RewriteRecordFile(
      dir, "RentUnit.Dat", 2, [](const Record&) { return false; }, Record{"B", "2"}, &error,
      &warning);
  // The warning string is reused for the second writer, so its first value is copied out before
  // being cleared.
  const std::string rewrite_warning = warning;
  warning.clear();
  const bool written = WriteRecordFile(dir, "Payee.Dat", {{"Ann"}}, &error, &warning);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(rewritten);
  EXPECT_TRUE(written);
  EXPECT_TRUE(error.empty());
  EXPECT_NE(rewrite_warning.find("Input/output error"), std::string::npos) << rewrite_warning;
  EXPECT_NE(warning.find("Input/output error"), std::string::npos) << warning;
  EXPECT_EQ(tmp.Read("RentUnit.Dat"), "\"A\",\"1\"\r\n\"B\",\"2\"\r\n");
  EXPECT_EQ(tmp.Read("Payee.Dat"), "\"Ann\"\r\n");

  warning.clear();
  // With the hook cleared, a successful write leaves the warning empty.
  ASSERT_TRUE(WriteRecordFile(dir, "Payee.Dat", {{"Bob"}}, &error, &warning));
  EXPECT_TRUE(warning.empty());
}

}  // namespace
}  // namespace tenvora
