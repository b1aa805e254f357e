/*
 * Tests how company details and the employee list are read from and written to the data folder.
 * LoadCompanyInfo fills a CompanyInfo from the four lines of Company.Dat and reports whether all
 * four were read. WriteEmptyCompanyFile and SaveCompanyInfo write that file. AppendEmployee,
 * ReadEmployees and WriteEmployees handle Employ.Dat, one quoted name per line. The I/O fault
 * hook, once set, stays in force until it is reset to nullptr.
 */
#include "data/company.h"

#include <gtest/gtest.h>

#include "data/io_faults.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;

TEST(CompanyTest, LoadKeepsWhatCouldBeRead) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  CompanyInfo info;
  // With no Company.Dat at all, the load fails.
  EXPECT_FALSE(LoadCompanyInfo(dir, info));  // missing
  tmp.Write("Company.Dat", "\"Acme & Sons\"\r\n\"1 Main St\"\r\n");
  // Two of the four lines are present: the load still fails, but the two fields it read stay
  // filled and the phone keeps its empty value.
  EXPECT_FALSE(LoadCompanyInfo(dir, info));
  EXPECT_EQ(info.CompanyName, "Acme & Sons");
  EXPECT_EQ(info.CompanyAddress, "1 Main St");
  EXPECT_EQ(info.CompanyPhone, "");
}

TEST(CompanyTest, AReadErrorAtStartUpIsAFailedLoadNotAnAbort) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("Company.Dat", "\"Acme\"\r\n\"1 Main St\"\r\n\"Town\"\r\n\"555\"\r\n");
  // Every read of Company.Dat now fails with EIO, so the load must fail without throwing and must
  // set no field.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "Company.Dat" ? EIO : 0;
  });
  CompanyInfo info;
  EXPECT_FALSE(LoadCompanyInfo(dir, info));
  // The hook is cleared before the second load; otherwise that load would fail the same way.
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(info.CompanyName, "");
  EXPECT_TRUE(LoadCompanyInfo(dir, info));
  EXPECT_EQ(info.CompanyName, "Acme");
}

TEST(CompanyTest, SaveWritesFourQuotedLinesAndEmptyFileFourBareLines) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  ASSERT_TRUE(WriteEmptyCompanyFile(dir));
  EXPECT_EQ(tmp.Read("Company.Dat"), "\r\n\r\n\r\n\r\n");
  // The fields start as "x" so the test can see the four bare lines overwrite each of them with an
  // empty string.
  CompanyInfo empty{"x", "x", "x", "x"};
  EXPECT_TRUE(LoadCompanyInfo(dir, empty));
  EXPECT_EQ(empty.CompanyName, "");

  // Each field is quoted on write, so commas inside a field and an empty phone survive as they
  // are.
  ASSERT_TRUE(SaveCompanyInfo(dir, {"Acme, Inc.", "1 Main St", "Springfield, IL 62701", ""}));
  EXPECT_EQ(tmp.Read("Company.Dat"),
            "\"Acme, Inc.\"\r\n\"1 Main St\"\r\n\"Springfield, IL 62701\"\r\n\"\"\r\n");
}

TEST(CompanyTest, EmployeesAddAndRewrite) {
  TempDataDir tmp;
  DataDir dir(tmp.Path());
  tmp.Write("Employ.Dat", "");
  ASSERT_TRUE(AppendEmployee(dir, "Zoe"));
  // An empty name is still written as a quoted empty line and is read back as an entry.
  ASSERT_TRUE(AppendEmployee(dir, ""));
  EXPECT_EQ(tmp.Read("Employ.Dat"), "\"Zoe\"\r\n\"\"\r\n");
  EXPECT_EQ(ReadEmployees(dir), (std::vector<std::string>{"Zoe", ""}));
  // WriteEmployees replaces the whole file rather than appending to it.
  ASSERT_TRUE(WriteEmployees(dir, {"Al"}));
  EXPECT_EQ(tmp.Read("Employ.Dat"), "\"Al\"\r\n");
}

}  // namespace
}  // namespace tenvora
