#include "bank/deposit_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "data/file_store.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

class DepositFilesTest : public ::testing::Test {
 protected:
  testing::TempDataDir tmp_;
  DataDir dir_{tmp_.Path()};
};

const CashFields kCash{{"500", "", "", "60.5", "", "", ""}, "2.5", "100"};

TEST_F(DepositFilesTest, ChecksFileIsOneBareLinePerCheck) {
  const std::vector<std::string> rows = {"03/07/01 - J. Doe - $450 - Check No.1042",
                                         "03/07/01 - Smith, Ann - $12.50 - Check No.77",
                                         "03/07/01 - Café Ltd - $5 - Check No."};
  ASSERT_TRUE(WriteChecksFile(dir_, rows));
  EXPECT_EQ(tmp_.Read("Checks.dat"),
            "03/07/01 - J. Doe - $450 - Check No.1042\r\n"
            "03/07/01 - Smith, Ann - $12.50 - Check No.77\r\n"
            "03/07/01 - Caf\xE9 Ltd - $5 - Check No.\r\n");
  // The payer holding a comma comes back as one check, and rewriting keeps it one line.
  const ChecksFileRows read = ReadChecksFile(dir_);
  EXPECT_TRUE(read.usable);
  EXPECT_EQ(read.rows, rows);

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
  fs::create_directory(tmp_ / "Checks.dat");
  read = ReadChecksFile(dir_);
  EXPECT_FALSE(read.usable);
  EXPECT_FALSE(WriteChecksFile(dir_, {"x"}));
}

TEST_F(DepositFilesTest, ArchiveIsWrittenWholeOrLeftAsItWas) {
  const fs::path archive = tmp_ / "Checks03-07-2001.txt";
  tmp_.Write("Checks03-07-2001.txt", "earlier archive\r\n");
  ASSERT_TRUE(WriteChecksArchive(archive, {"row one", "row, two"}));
  EXPECT_EQ(tmp_.Read("Checks03-07-2001.txt"), "row one\r\nrow, two\r\n");
  ASSERT_TRUE(WriteChecksArchive(tmp_ / "empty.txt", {}));
  EXPECT_EQ(tmp_.Read("empty.txt"), "");
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp_.Path())) ++files;
  EXPECT_EQ(files, 2);

  EXPECT_FALSE(WriteChecksArchive(tmp_ / "no such folder" / "a.txt", {"row"}));
  fs::create_directory(tmp_ / "taken.txt");
  EXPECT_FALSE(WriteChecksArchive(tmp_ / "taken.txt", {"row"}));
}

TEST_F(DepositFilesTest, SaveAppendsTheChecksAndTheCash) {
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {"450.00", "12.50"}, kCash).ok);
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "\"03/07/01\",\"450.00\"\r\n\"03/07/01\",\"12.50\"\r\n");
  EXPECT_EQ(tmp_.Read("Deposit.Lst"),
            "\"03/07/01\",\"500\",\"\",\"\",\"60.5\",\"\",\"\",\"\",\"2.5\",\"100\"\r\n");

  // Saving again appends the same deposit again; a deposit without checks adds none.
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {"450.00", "12.50"}, kCash).ok);
  ASSERT_TRUE(SaveDeposit(dir_, "03/08/01", {}, CashFields{}).ok);
  bool readable = false;
  EXPECT_EQ(ReadCheckRecords(dir_, &readable).size(), 4u);
  EXPECT_TRUE(readable);
  const std::vector<Record> deposits = ReadDepositRecords(dir_, &readable);
  ASSERT_EQ(deposits.size(), 3u);
  EXPECT_EQ(deposits[2], (Record{"03/08/01", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(DepositFilesTest, SaveWithoutChecksStillCreatesTheChecksList) {
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {}, kCash).ok);
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "");
  bool readable = false;
  ReadCheckRecords(dir_, &readable);
  EXPECT_TRUE(readable);
}

TEST_F(DepositFilesTest, ARecordThatLostItsLineEndKeepsItsOwnLine) {
  tmp_.Write("Deposit.Lst", "\"03/06/01\",\"20\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1");
  ASSERT_TRUE(SaveDeposit(dir_, "03/07/01", {}, kCash).ok);
  bool readable = false;
  const std::vector<Record> deposits = ReadDepositRecords(dir_, &readable);
  ASSERT_EQ(deposits.size(), 2u);
  EXPECT_EQ(deposits[0][9], "1");
  EXPECT_EQ(deposits[1], (Record{"03/07/01", "500", "", "", "60.5", "", "", "", "2.5", "100"}));
}

TEST_F(DepositFilesTest, AFailedWriteOfEitherFileLeavesBothAsTheyWere) {
  const std::string old_checks = "\"03/06/01\",\"99.00\"\r\n";
  const std::string old_deposit = "\"03/06/01\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  for (int failing_call : {1, 2}) {
    SCOPED_TRACE(failing_call);
    tmp_.Write("Checks.Lst", old_checks);
    tmp_.Write("Deposit.Lst", old_deposit);
    int calls = 0;
    const DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash,
                                                 [&](const fs::path& target, std::string_view bytes,
                                                     const fs::path& temp, std::string* error) {
                                                   if (++calls == failing_call) return false;
                                                   return ReplaceFile(target, bytes, temp, error);
                                                 });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failed_file, failing_call == 1 ? "Checks.Lst" : "Deposit.Lst");
    EXPECT_EQ(tmp_.Read("Checks.Lst"), old_checks);
    EXPECT_EQ(tmp_.Read("Deposit.Lst"), old_deposit);
  }
  // A Checks.Lst made by the failed save goes again.
  fs::remove(tmp_ / "Checks.Lst");
  int calls = 0;
  EXPECT_FALSE(SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash,
                           [&](const fs::path& target, std::string_view bytes, const fs::path& temp,
                               std::string* error) {
                             return ++calls == 1 && ReplaceFile(target, bytes, temp, error);
                           })
                   .ok);
  EXPECT_FALSE(tmp_.Exists("Checks.Lst"));
}

TEST_F(DepositFilesTest, AFolderInPlaceOfAHistoryFileFailsTheSave) {
  fs::create_directory(tmp_ / "Deposit.Lst");
  DepositSaveResult result = SaveDeposit(dir_, "03/07/01", {"450.00"}, kCash);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_file, "Deposit.Lst");
  EXPECT_FALSE(tmp_.Exists("Checks.Lst"));
  bool readable = true;
  EXPECT_TRUE(ReadDepositRecords(dir_, &readable).empty());
  EXPECT_FALSE(readable);

  fs::remove(tmp_ / "Deposit.Lst");
  fs::create_directory(tmp_ / "Checks.Lst");
  result = SaveDeposit(dir_, "03/07/01", {}, kCash);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failed_file, "Checks.Lst");
  EXPECT_FALSE(tmp_.Exists("Deposit.Lst"));
}

}  // namespace
}  // namespace tenvora
