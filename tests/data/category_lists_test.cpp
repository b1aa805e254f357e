/*
 * Tests the category and payee list files: loading a list into the fixture's HeldLists, then
 * adding an item, which rewrites the whole file from what is held, each item quoted and ending in
 * CRLF. Each test starts from a fresh temporary data folder made by CreateDataFiles, and compares
 * file bytes exactly. Because a load replaces what is held, the order of loads and adds within a
 * test decides what an add writes. Some tests also check recovery: missing files recreated with
 * default items, unreadable ones left alone, and a replaced file's inode compared to show whether
 * it was rewritten.
 */
#include "data/category_lists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/unit_records.h"
#include "support/temp_data_dir.h"

namespace tenvora {
namespace {

using testing::TempDataDir;
using Rows = std::vector<std::string>;

// The expected ExpList.Dat after an add rewrites it from the defaults: fourteen quoted lines, so a
// first new expense category is written as the fifteenth.
const char* const kQuotedExpenseDefaults =
    "\"Advertising\"\r\n\"Auto and Travel\"\r\n\"Cleaning and Maintenance\"\r\n"
    "\"Commissions\"\r\n\"Insurance\"\r\n\"Legal and Prof. Fees\"\r\n\"Management Fees\"\r\n"
    "\"Mortgage Interest\"\r\n\"Other Interest\"\r\n\"Repairs\"\r\n\"Supplies\"\r\n"
    "\"Utilities\"\r\n\"Taxes\"\r\n\"Mortgage\"\r\n";

class CategoryListsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so tmp_ exists and has its path before dir_ is built
  // from it.
  CategoryListsTest() : dir_(tmp_.Path()) { CreateDataFiles(dir_); }
  TempDataDir tmp_;
  DataDir dir_;
  HeldLists lists_;
};

TEST_F(CategoryListsTest, NewExpenseCategoryBecomesTheFifteenthQuotedLine) {
  AddCategoryResult result = AddCategory(dir_, CategoryType::kExpense, "Snow Removal", lists_);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.added);
  EXPECT_TRUE(result.clear_rows);
  // No load came first, yet the defaults are still written ahead of the new item.
  EXPECT_EQ(tmp_.Read("ExpList.Dat"), std::string(kQuotedExpenseDefaults) + "\"Snow Removal\"\r\n");

  // Known now: nothing is written and the rows stay.
  tmp_.Write("ExpList.Dat", "marker\r\n");
  // The file no longer names the category, so the match must come from what lists_ holds after the
  // first add, not from the file.
  result = AddCategory(dir_, CategoryType::kExpense, "Snow Removal", lists_);
  EXPECT_FALSE(result.added);
  EXPECT_FALSE(result.clear_rows);
  EXPECT_EQ(tmp_.Read("ExpList.Dat"), "marker\r\n");
}

TEST_F(CategoryListsTest, DepositCategoriesGoToTheExpenseFile) {
  CategoryListLoad load = LoadCategoryList(dir_, CategoryType::kDeposit, lists_);
  // Loading a deposit list writes DepList.Dat with its two default items.
  EXPECT_EQ(load.rows, (Rows{"Deposit", "Deposit Refund"}));
  EXPECT_EQ(tmp_.Read("DepList.Dat"), "Deposit\r\nDeposit Refund\r\n");

  AddCategoryResult result = AddCategory(dir_, CategoryType::kDeposit, "Key Deposit", lists_);
  EXPECT_TRUE(result.added);
  // Adding a deposit category appends it to ExpList.Dat and leaves DepList.Dat as it was.
  EXPECT_EQ(tmp_.Read("ExpList.Dat"), std::string(kQuotedExpenseDefaults) + "\"Key Deposit\"\r\n");
  EXPECT_EQ(tmp_.Read("DepList.Dat"), "Deposit\r\nDeposit Refund\r\n");

  // Choosing Deposit, then Income: "Deposit Refund" does not reach IncList.Dat.
  LoadCategoryList(dir_, CategoryType::kIncome, lists_);
  ASSERT_TRUE(AddCategory(dir_, CategoryType::kIncome, "Laundry", lists_).ok);
  // The income load replaced the held deposit rows, so only the new item is written; the offered
  // "Rents Received" is not stored.
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "\"Laundry\"\r\n");
}

TEST_F(CategoryListsTest, IncomeFileIsRewrittenEvenWhenTheCategoryIsKnown) {
  tmp_.Write("IncList.Dat", "Laundry\r\nParking\r\n");
  // "Rents Received" is offered after the file's own items even though the file does not hold it.
  EXPECT_EQ(LoadCategoryList(dir_, CategoryType::kIncome, lists_).rows,
            (Rows{"Laundry", "Parking", "Rents Received"}));
  AddCategoryResult result = AddCategory(dir_, CategoryType::kIncome, "Parking", lists_);
  EXPECT_TRUE(result.ok);
  EXPECT_FALSE(result.added);
  EXPECT_FALSE(result.clear_rows);
  // Nothing was added, yet the file is rewritten, now with each item quoted.
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "\"Laundry\"\r\n\"Parking\"\r\n");
}

TEST_F(CategoryListsTest, EmptyIncomeFileStillOffersRentsReceived) {
  CategoryListLoad load = LoadCategoryList(dir_, CategoryType::kIncome, lists_);
  EXPECT_EQ(load.rows, (Rows{"Rents Received"}));
  // The offered row is neither held nor written, and an existing empty file counts as no recovery.
  EXPECT_TRUE(lists_.Income().empty());
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "");
  EXPECT_EQ(load.recoveries, 0);
}

TEST_F(CategoryListsTest, MissingFilesAreCreatedWithTheirRecoveryItems) {
  struct Case {
    CategoryType type;
    const char* file;
    const char* bytes;
    Rows rows;
  };
  std::filesystem::remove(tmp_ / "IncList.Dat");
  std::filesystem::remove(tmp_ / "ExpList.Dat");
  const Case cases[] = {
      {CategoryType::kCredit, "CreditList.Dat", "Credit\r\n", {"Credit"}},
      {CategoryType::kFee, "FeeList.Dat", "Fee\r\n", {"Fee"}},
      {CategoryType::kDeposit,
       "DepList.Dat",
       "Deposit\r\nDeposit Refund\r\n",
       {"Deposit", "Deposit Refund"}},
      {CategoryType::kIncome, "IncList.Dat", "Rents Received\r\n", {"Rents Received"}},
  };
  // Each missing file is recreated with its recovery items and counts one recovery; unlike an
  // empty income file, a recreated one stores "Rents Received".
  for (const Case& c : cases) {
    CategoryListLoad load = LoadCategoryList(dir_, c.type, lists_);
    EXPECT_EQ(tmp_.Read(c.file), c.bytes) << c.file;
    EXPECT_EQ(load.rows, c.rows) << c.file;
    EXPECT_EQ(load.recoveries, 1) << c.file;
    EXPECT_EQ(load.failure_message, "") << c.file;
  }
  // The expense file was removed too; its load recreates the fourteen defaults and holds them.
  CategoryListLoad expense = LoadCategoryList(dir_, CategoryType::kExpense, lists_);
  ASSERT_EQ(expense.rows.size(), 14u);
  EXPECT_EQ(expense.rows.back(), "Mortgage");  // the stored trailing blank is dropped on reading
  EXPECT_EQ(lists_.Expense(), expense.rows);
}

TEST_F(CategoryListsTest, AFileThatCannotBeReadGivesTheMessageAfterFiveTries) {
  struct Case {
    CategoryType type;
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {CategoryType::kIncome, "IncList.Dat", "There was a problem with your Income category file"},
      {CategoryType::kExpense, "ExpList.Dat",
       "There was a problem with your Expense category file"},
      {CategoryType::kCredit, "CreditList.Dat",
       "There was a problem with your credit category file"},
      {CategoryType::kFee, "FeeList.Dat", "There was a problem with your fee category file"},
      {CategoryType::kDeposit, "DepList.Dat",
       "There was a problem with your deposit category file"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(tmp_ / c.file);
    // A directory in the file's place makes every read fail, and the directory is still there
    // afterwards, so loading never replaces it to recover.
    std::filesystem::create_directory(tmp_ / c.file);
    CategoryListLoad load = LoadCategoryList(dir_, c.type, lists_);
    EXPECT_EQ(load.failure_message, c.message);
    EXPECT_EQ(load.recoveries, 0);
    EXPECT_TRUE(std::filesystem::is_directory(tmp_ / c.file));
  }
}

TEST_F(CategoryListsTest, EmptyItemsInAListFileNeverCostTheItemsAfterThem) {
  tmp_.Write("IncList.Dat", "\"Laundry\"\r\n\"\"\r\n\"Parking\"\r\n");
  // An empty quoted item keeps its place among the rows instead of ending the read.
  EXPECT_EQ(LoadCategoryList(dir_, CategoryType::kIncome, lists_).rows,
            (Rows{"Laundry", "", "Parking", "Rents Received"}));
  ASSERT_TRUE(AddCategory(dir_, CategoryType::kIncome, "Laundry", lists_).ok);
  // The rewrite drops the empty item and keeps the one after it.
  EXPECT_EQ(tmp_.Read("IncList.Dat"), "\"Laundry\"\r\n\"Parking\"\r\n");
}

TEST_F(CategoryListsTest, HeldListsGrowPastFiveThousand) {
  std::string bytes;
  // 5002 items, two past five thousand, so a cap at that count would show as a short load or a
  // lost append.
  for (int i = 0; i < 5002; ++i) bytes += "\"Payee " + std::to_string(i) + "\"\r\n";
  tmp_.Write("Payee.Dat", bytes);
  EXPECT_EQ(LoadPayeeList(dir_, lists_).rows.size(), 5002u);
  ASSERT_TRUE(AddPayee(dir_, "Last", lists_));
  EXPECT_EQ(tmp_.Read("Payee.Dat"), bytes + "\"Last\"\r\n");
  LoadPayeeList(dir_, lists_);
  ASSERT_EQ(lists_.Payee().size(), 5003u);
  EXPECT_EQ(lists_.Payee().back(), "Last");
}

TEST_F(CategoryListsTest, PayeeListMergesTenantNamesOnce) {
  tmp_.Write("Payee.Dat", "\"Ann Lee\"\r\nAcme Hardware\r\n");
  for (auto [unit, name, street] :
       {std::tuple{"A1", "Ann Lee", "1 Main"}, std::tuple{"B2", "Bob Ray", "2 Main"},
        std::tuple{"C3", "No Street", ""}, std::tuple{"D4", "Vacant", "4 Main"},
        std::tuple{"E5", "Bob Ray", "5 Main"}}) {
    TenantRecord tenant;
    tenant.UnitId = unit;
    tenant.RenterName = name;
    tenant.StreetAddress = street;
    ASSERT_TRUE(SaveTenant(dir_, tenant));
  }
  PayeeListLoad load = LoadPayeeList(dir_, lists_);
  EXPECT_TRUE(load.payee_file_readable);
  // Of the five tenants only Bob Ray is added: Ann Lee is already listed, Bob Ray's second unit
  // adds nothing, and the unit with no street and the one named Vacant add no name.
  EXPECT_EQ(load.rows, (Rows{"Ann Lee", "Acme Hardware", "Bob Ray"}));
  // Tenant names are offered in the rows but not held, so they reach the file only through an add.
  EXPECT_EQ(lists_.Payee(), (Rows{"Ann Lee", "Acme Hardware"}));

  // A tenant chosen as payee is written to Payee.Dat at the first save with it.
  ASSERT_TRUE(AddPayee(dir_, "Bob Ray", lists_));
  EXPECT_EQ(tmp_.Read("Payee.Dat"), "\"Ann Lee\"\r\n\"Acme Hardware\"\r\n\"Bob Ray\"\r\n");
  ASSERT_TRUE(AddPayee(dir_, "Ann Lee", lists_));
  // Adding a name already held leaves the bytes unchanged.
  EXPECT_EQ(tmp_.Read("Payee.Dat"), "\"Ann Lee\"\r\n\"Acme Hardware\"\r\n\"Bob Ray\"\r\n");

  std::filesystem::remove(tmp_ / "Payee.Dat");
  load = LoadPayeeList(dir_, lists_);
  EXPECT_FALSE(load.payee_file_readable);
  // With the file gone, only tenant names are offered.
  EXPECT_EQ(load.rows, (Rows{"Ann Lee", "Bob Ray"}));
  EXPECT_EQ(lists_.Payee().size(), 3u);  // held list kept, so the next add restores the file
  ASSERT_TRUE(AddPayee(dir_, "New Co", lists_));
  EXPECT_EQ(tmp_.Read("Payee.Dat"),
            "\"Ann Lee\"\r\n\"Acme Hardware\"\r\n\"Bob Ray\"\r\n\"New Co\"\r\n");
}

// A Save rewrites IncList.Dat and Payee.Dat from the held lists. Where a file already holds
// exactly those bytes it stays the same file; anything else there (another program's edit, a
// read that fails) is replaced as before.
TEST_F(CategoryListsTest, ListFilesThatAlreadyHoldTheirItemsStayTheSameFile) {
  // A file that cannot be examined gives inode 0.
  auto inode = [&](const char* name) {
    struct stat info {};
    return ::stat((tmp_ / name).c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  ASSERT_TRUE(AddPayee(dir_, "Ann Lee", lists_));
  ASSERT_TRUE(AddCategory(dir_, CategoryType::kIncome, "Laundry", lists_).ok);
  // Inodes are taken after the first writes; a replaced file would get a new inode, so an equal
  // one shows the file was kept.
  const auto payee_file = inode("Payee.Dat");
  const auto income_file = inode("IncList.Dat");
  ASSERT_TRUE(AddPayee(dir_, "Ann Lee", lists_));
  ASSERT_TRUE(AddCategory(dir_, CategoryType::kIncome, "Laundry", lists_).ok);
  EXPECT_EQ(inode("Payee.Dat"), payee_file);
  EXPECT_EQ(inode("IncList.Dat"), income_file);
  EXPECT_EQ(tmp_.Read("Payee.Dat"), "\"Ann Lee\"\r\n");

  // Changed behind the held list (a longer file, a shorter one): rewritten from the list.
  for (const char* other : {"\"Ann Lee\"\r\n\"Zed\"\r\n", "", "\"Ann Lee\""}) {
    tmp_.Write("Payee.Dat", other);
    ASSERT_TRUE(AddPayee(dir_, "Ann Lee", lists_));
    EXPECT_EQ(tmp_.Read("Payee.Dat"), "\"Ann Lee\"\r\n") << other;
  }

  // Unreadable: replaced all the same, and a failing replacement is still reported.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "Payee.Dat" ? EIO : 0;
  });
  const auto before = inode("Payee.Dat");
  EXPECT_TRUE(AddPayee(dir_, "Ann Lee", lists_));
  EXPECT_NE(inode("Payee.Dat"), before);
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    // With the replacing rename also failing, the add reports failure and the file keeps its
    // earlier bytes.
    return (call == IoCall::kRead && path.filename() == "Payee.Dat") ||
                   (call == IoCall::kRename && path.filename() == "Payee.Dat")
               ? EIO
               : 0;
  });
  EXPECT_FALSE(AddPayee(dir_, "Ann Lee", lists_).ok);
  // This fixture has no destructor that resets the hook, so it is cleared here.
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(tmp_.Read("Payee.Dat"), "\"Ann Lee\"\r\n");
}

TEST_F(CategoryListsTest, TypeLetters) {
  EXPECT_EQ(TypeLetter(CategoryType::kCredit), "C");
  // Trailing spaces after the letter are ignored; an unknown letter or an empty string gives no
  // type.
  EXPECT_EQ(TypeFromLetter("F    "), CategoryType::kFee);
  EXPECT_EQ(TypeFromLetter("X"), std::nullopt);
  EXPECT_EQ(TypeFromLetter(""), std::nullopt);
}

}  // namespace
}  // namespace tenvora
