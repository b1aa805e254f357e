/*
 * Exercises the deposit file layer against a real temporary data folder. It covers the Checks.dat
 * list of check lines, archive files, and the two history lists Checks.Lst and Deposit.Lst that
 * SaveDeposit appends to. The fault tests install an I/O hook that makes chosen opens, reads,
 * writes, syncs or renames fail. They then verify that both history lists are left byte for byte
 * as before and that a retry saves the deposit exactly once. Each fault test clears the hook right
 * after the save so that the file checks that follow read normally, and the fixture destructor
 * clears it again.
 */
#include "bank/deposit_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Each test gets a fresh temporary folder. dir_ is built from tmp_.Path(), so tmp_ must stay
// declared before it.
class DepositFilesTest : public ::testing::Test {
 protected:
  testing::TempDataDir tmp_;
  DataDir dir_{tmp_.Path()};
};

// Only the 500's and 10's fields are set, with change 2.5 and less cash 100; saved records are
// compared field by field against these.
const CashFields kCash{{"500", "", "", "60.5", "", "", ""}, "2.5", "100"};

TEST_F(DepositFilesTest, ChecksFileIsOneBareLinePerCheck) {
  const std::vector<std::string> rows = {"03/07/01 - J. Doe - $450 - Check No.1042",
                                         "03/07/01 - Smith, Ann - $12.50 - Check No.77",
                                         "03/07/01 - Café Ltd - $5 - Check No."};
  // Lines are written as given, with CRLF endings and no quoting, so a payer containing a comma
  // stays on one line and reads back as one check.
  ASSERT_TRUE(WriteChecksFile(dir_, rows));
  EXPECT_EQ(tmp_.Read("Checks.dat"),
            "03/07/01 - J. Doe - $450 - Check No.1042\r\n"
            "03/07/01 - Smith, Ann - $12.50 - Check No.77\r\n"
            "03/07/01 - Caf\xE9 Ltd - $5 - Check No.\r\n");
  // The payer holding a comma comes back as one check, and rewriting keeps it one line.
  const ChecksFileRows read = ReadChecksFile(dir_);
  EXPECT_TRUE(read.usable);
  EXPECT_EQ(read.rows, rows);

  // An empty list truncates the file rather than leaving the old rows behind.
  ASSERT_TRUE(WriteChecksFile(dir_, {}));
  EXPECT_EQ(tmp_.Read("Checks.dat"), "");
}

TEST_F(DepositFilesTest, DamagedOrMissingChecksFile) {
  // Missing: no checks, and it may be written.
  ChecksFileRows read = ReadChecksFile(dir_);
  EXPECT_TRUE(read.usable);
  EXPECT_TRUE(read.rows.empty());
  // Binary junk and a last line without its end read as lines.
  tmp_.Write("checks.DAT", std::string("a\0b\r\n\x01\xff", 7));
  read = ReadChecksFile(dir_);
  EXPECT_TRUE(read.usable);
  EXPECT_EQ(read.rows.size(), 2u);
  // A folder in its place can be neither read nor rewritten.
  fs::remove(tmp_ / "checks.DAT");
  // A directory named Checks.dat makes the list unusable: reading reports usable as false, and
  // writing fails instead of replacing the folder.
  fs::create_directory(tmp_ / "Checks.dat");
  read = ReadChecksFile(dir_);
  EXPECT_FALSE(read.usable);
  EXPECT_FALSE(WriteChecksFile(dir_, {"x"}));
}

TEST_F(DepositFilesTest, ArchiveIsWrittenWholeOrLeftAsItWas) {
  const fs::path archive = tmp_ / "Checks03-07-2001.txt";
  tmp_.Write("Checks03-07-2001.txt", "earlier archive\r\n");
  // An existing archive is replaced in full, not appended to.
  ASSERT_TRUE(WriteChecksArchive(archive, {"row one", "row, two"}));
  EXPECT_EQ(tmp_.Read("Checks03-07-2001.txt"), "row one\r\nrow, two\r\n");
  ASSERT_TRUE(WriteChecksArchive(tmp_ / "empty.txt", {}));
  EXPECT_EQ(tmp_.Read("empty.txt"), "");
  // No temporary file is left beside it.
  int files = 0;
  // Only the two archives may be in the folder afterwards, so no temporary file is left over from
  // either write.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp_.Path())) ++files;
  EXPECT_EQ(files, 2);

  // A missing parent folder and a directory at the target path both fail without creating
  // anything.
  EXPECT_FALSE(WriteChecksArchive(tmp_ / "no such folder" / "a.txt", {"row"}));
  fs::create_directory(tmp_ / "taken.txt");
  EXPECT_FALSE(WriteChecksArchive(tmp_ / "taken.txt", {"row"}));
}

TEST_F(DepositFilesTest, SaveAppendsTheChecksAndTheCash) {
  // Each check becomes a quoted date,amount record. The deposit record is the date, the seven bill
  // fields, change and less cash, all quoted exactly as typed.
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {"450.00", "12.50"}, kCash).ok);
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "\"03/07/01\",\"450.00\"\r\n\"03/07/01\",\"12.50\"\r\n");
  EXPECT_EQ(tmp_.Read("Deposit.Lst"),
            "\"03/07/01\",\"500\",\"\",\"\",\"60.5\",\"\",\"\",\"\",\"2.5\",\"100\"\r\n");

  // Saving again appends the same deposit again; a deposit without checks adds none.
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {"450.00", "12.50"}, kCash).ok);
  // Empty cash still writes a full ten-field deposit record, so there are 3 deposits, while the
  // checks stay at 4 because this save adds none.
  ASSERT_TRUE(SaveDeposit(dir_, "03/08/01", {}, CashFields{}).ok);
  bool readable = false;
  EXPECT_EQ(ReadCheckRecords(dir_, &readable).size(), 4u);
  EXPECT_TRUE(readable);
  const std::vector<Record> deposits = ReadDepositRecords(dir_, &readable);
  ASSERT_EQ(deposits.size(), 3u);
  EXPECT_EQ(deposits[2], (Record{"03/08/01", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(DepositFilesTest, SaveWithoutChecksStillCreatesTheChecksList) {
  // Checks.Lst is created empty even when there are no checks, so a later read reports it as
  // readable.
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {}, kCash).ok);
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "");
  bool readable = false;
  ReadCheckRecords(dir_, &readable);
  EXPECT_TRUE(readable);
}

TEST_F(DepositFilesTest, ARecordThatLostItsLineEndKeepsItsOwnLine) {
  // The last record lacks CRLF and its final field is unquoted. The save must start a new line
  // before appending, or the two records would merge into one.
  tmp_.Write("Deposit.Lst", "\"03/06/01\",\"20\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1");
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {}, kCash).ok);
  bool readable = false;
  const std::vector<Record> deposits = ReadDepositRecords(dir_, &readable);
  ASSERT_EQ(deposits.size(), 2u);
  // The unquoted 1 is read back as an ordinary field.
  EXPECT_EQ(deposits[0][9], "1");
  EXPECT_EQ(deposits[1], (Record{"03/07/01", "500", "", "", "60.5", "", "", "", "2.5", "100"}));
}

// Fails every call of `call` on a file named `name` (any folder), until reset.
void FailOn(IoCall call, std::string name, int error = EIO) {
  // An empty name matches every path. The returned value is the errno reported for the call, and 0
  // lets the call go ahead.
  SetIoFaultHookForTesting([call, name, error](IoCall made, const fs::path& path) {
    return made == call && (name.empty() || path.filename() == name) ? error : 0;
  });
}

class DepositFaultTest : public DepositFilesTest {
 protected:
  // Clearing the hook here keeps a failed assertion from leaving faults active for later tests.
  ~DepositFaultTest() override { SetIoFaultHookForTesting(nullptr); }

  // The old contents hold one record each; the new_ strings are what one successful save of 450.00
  // with kCash appends to them.
  const std::string old_checks_ = "\"03/06/01\",\"99.00\"\r\n";
  const std::string old_deposit_ = "\"03/06/01\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  const std::string new_checks_ = old_checks_ + "\"03/07/01\",\"450.00\"\r\n";
  const std::string new_deposit_ =
      old_deposit_ + "\"03/07/01\",\"500\",\"\",\"\",\"60.5\",\"\",\"\",\"\",\"2.5\",\"100\"\r\n";
};

TEST_F(DepositFaultTest, AFailedWriteOfEitherFileLeavesBothAsTheyWere) {
  // Each way a replacement can fail, on either file: nothing of the deposit stays, and a
  // retry then saves it once.
  for (IoCall call : {IoCall::kOpen, IoCall::kWrite, IoCall::kSync, IoCall::kRename}) {
    for (const char* file : {"Checks.Lst", "Deposit.Lst"}) {
      SCOPED_TRACE(std::string(file) + " call " + std::to_string(static_cast<int>(call)));
      tmp_.Write("Checks.Lst", old_checks_);
      tmp_.Write("Deposit.Lst", old_deposit_);
      // The temporary file is where opens, writes and flushes go; the rename names the target.
      FailOn(call, call == IoCall::kRename ? file : "Change.Tmp");
      if (call != IoCall::kRename && std::string(file) == "Deposit.Lst") {
        // Fail only the second use of the temporary file: the first replacement lands and
        // its putting back works.
        auto uses = std::make_shared<int>(0);
        // A shared counter lets the non-mutable lambda count uses across calls. The first use of
        // Change.Tmp (for Checks.Lst) succeeds and the second (for Deposit.Lst) fails, so the
        // already replaced Checks.Lst has to be put back.
        SetIoFaultHookForTesting([call, uses](IoCall made, const fs::path& path) {
          if (made != call || path.filename() != "Change.Tmp") return 0;
          return ++*uses == 2 ? EIO : 0;
        });
      }
      const DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
      SetIoFaultHookForTesting(nullptr);
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.failed_file, file);
      EXPECT_EQ(tmp_.Read("Checks.Lst"), old_checks_);
      EXPECT_EQ(tmp_.Read("Deposit.Lst"), old_deposit_);
      // No Change.Jnl may be left behind after the failed save.
      EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
      // The retry appends exactly one deposit, which shows that the failed attempt left nothing of
      // it in either list.
      ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash).ok);
      EXPECT_EQ(tmp_.Read("Checks.Lst"), new_checks_);
      EXPECT_EQ(tmp_.Read("Deposit.Lst"), new_deposit_);
    }
  }
  // A Checks.Lst made by the failed save goes again.
  fs::remove(tmp_ / "Checks.Lst");
  FailOn(IoCall::kRename, "Deposit.Lst");
  EXPECT_FALSE(SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash).ok);
  EXPECT_FALSE(tmp_.Exists("Checks.Lst"));
}

TEST_F(DepositFaultTest, AFolderThatCannotBeFlushedIsSavedWithAWarningAndSavedOnce) {
  tmp_.Write("Checks.Lst", old_checks_);
  tmp_.Write("Deposit.Lst", old_deposit_);
  // A folder sync failure does not fail the save: both lists hold the new records, and the warning
  // carries the system error text for EIO.
  FailOn(IoCall::kFolderSync, "");
  const DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
  SetIoFaultHookForTesting(nullptr);
  EXPECT_TRUE(result.ok);
  EXPECT_THAT(result.warning, ::testing::HasSubstr("Input/output error"));
  EXPECT_EQ(tmp_.Read("Checks.Lst"), new_checks_);
  EXPECT_EQ(tmp_.Read("Deposit.Lst"), new_deposit_);
  EXPECT_FALSE(tmp_.Exists("Change.Jnl"));
}

TEST_F(DepositFaultTest, AReadErrorInAHistoryFileIsAFailureThatWritesNothing) {
  for (const char* file : {"Checks.Lst", "Deposit.Lst"}) {
    SCOPED_TRACE(file);
    tmp_.Write("Checks.Lst", old_checks_);
    tmp_.Write("Deposit.Lst", old_deposit_);
    // A read error is reported as a failure naming the unreadable list, and neither list is
    // written.
    FailOn(IoCall::kRead, file);
    const DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
    SetIoFaultHookForTesting(nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failed_file, file);
    EXPECT_THAT(result.error, ::testing::HasSubstr("Cannot read"));
    EXPECT_EQ(tmp_.Read("Checks.Lst"), old_checks_);
    EXPECT_EQ(tmp_.Read("Deposit.Lst"), old_deposit_);
  }
}

TEST_F(DepositFilesTest, AFolderInPlaceOfAHistoryFileFailsTheSave) {
  // A directory at Deposit.Lst fails the save, and Checks.Lst must not be created either.
  fs::create_directory(tmp_ / "Deposit.Lst");
  DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_file, "Deposit.Lst");
  EXPECT_FALSE(tmp_.Exists("Checks.Lst"));
  bool readable = true;
  // Reading the directory yields no records and sets readable to false, even though readable
  // starts out true.
  EXPECT_TRUE(ReadDepositRecords(dir_, &readable).empty());
  EXPECT_FALSE(readable);

  fs::remove(tmp_ / "Deposit.Lst");
  fs::create_directory(tmp_ / "Checks.Lst");
  // Even with no checks to add, a directory at Checks.Lst still fails the save and leaves
  // Deposit.Lst uncreated.
  result = SaveDeposit(dir_, "03/07/01", {}, kCash);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_file, "Checks.Lst");
  EXPECT_FALSE(tmp_.Exists("Deposit.Lst"));
}

// The deposit reads each list once: what it appends to is what the change puts back on a
// failure.
TEST_F(DepositFaultTest, EachListIsReadOnce) {
  tmp_.Write("Checks.Lst", old_checks_);
  tmp_.Write("Deposit.Lst", old_deposit_);
  // The map is static so that the captureless lambda can reach it, and it is cleared in case the
  // test runs more than once in a process.
  static std::map<std::string, int> opens;
  opens.clear();
  SetIoFaultHookForTesting([](IoCall call, const fs::path& path) {
    // Only opens are counted; every call is allowed to go ahead.
    if (call == IoCall::kOpen) ++opens[path.filename().string()];
    return 0;
  });
  const DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
  SetIoFaultHookForTesting(nullptr);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(opens["Checks.Lst"], 1);
  EXPECT_EQ(opens["Deposit.Lst"], 1);
  EXPECT_EQ(tmp_.Read("Checks.Lst"), new_checks_);
  EXPECT_EQ(tmp_.Read("Deposit.Lst"), new_deposit_);
}

}  // namespace
}  // namespace tenvora
