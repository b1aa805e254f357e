/*
 * Maps each of the five category types to its stored letter, list file, recovery items and problem
 * message, and reads and extends the list files. Loading fills drop-down rows and, for income and
 * expense, the run's HeldLists. A missing file is rewritten with its recovery items and then read
 * again. Adding fills a held list from its file when it has not been loaded yet, appends the item
 * and rewrites the whole file from the list.
 */
#include "data/category_lists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "data/unit_records.h"

namespace tenvora {
namespace {

constexpr std::string_view kPayeeFile = "Payee.Dat";
// Four rewrites with the recovery items; the fifth failure is reported.
constexpr int kAttempts = 5;

void SetHeld(std::vector<std::string>& held, const std::vector<std::string>& items) {
  held.clear();
  for (const std::string& item : items) {
    if (!item.empty()) held.push_back(item);
  }
}

// The search is linear and exact, with case counted; an empty or already held item leaves the list
// unchanged and returns false.
bool AddHeld(std::vector<std::string>& held, std::string_view item) {
  if (item.empty()) return false;
  if (std::find(held.begin(), held.end(), item) != held.end()) return false;
  held.emplace_back(item);
  return true;
}

// The whole list file, each item as a one-field record (in double quotes).
// Every Save in the entry window rewrites IncList.Dat and Payee.Dat, nearly always with the
// bytes they already hold. A file that already holds them exactly is left as it is: the
// result on disk is the same, without two more replacements and folder flushes per Save. A
// file that cannot be read, or holds anything else, is replaced whole.
SaveResult WriteQuotedList(const DataDir& dir, std::string_view name,
                           const std::vector<std::string>& items) {
  std::string bytes;
  for (const std::string& item : items) bytes += EncodeRecord(Record{item});
  const std::filesystem::path path = dir.Resolve(name);
  std::string held;
  // The read limit is one byte past the new content's size, so a file of that size is read whole
  // for the comparison, and a longer one can never equal the new bytes.
  if (ReadFileBytes(path, bytes.size() + 1, &held) && held == bytes) return SaveResult::Ok();
  std::string error;
  std::string warning;
  if (!ReplaceFile(path, bytes, dir.Resolve(TempNameFor(name)), &error, &warning)) {
    return SaveResult::Failed(error);
  }
  return SaveResult::SavedWithWarning(warning);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::string_view TypeLetter(CategoryType type) {
  switch (type) {
    case CategoryType::kIncome:
      return "I";
    case CategoryType::kExpense:
      return "E";
    case CategoryType::kDeposit:
      return "D";
    case CategoryType::kCredit:
      return "C";
    case CategoryType::kFee:
      return "F";
  }
  return "";
}

// Only spaces are trimmed, and letters match with case counted: "  E " gives kExpense, while "e"
// gives none.
std::optional<CategoryType> TypeFromLetter(std::string_view type_code) {
  while (!type_code.empty() && type_code.front() == ' ') type_code.remove_prefix(1);
  while (!type_code.empty() && type_code.back() == ' ') type_code.remove_suffix(1);
  for (CategoryType type : {CategoryType::kIncome, CategoryType::kExpense, CategoryType::kDeposit,
                            CategoryType::kCredit, CategoryType::kFee}) {
    if (type_code == TypeLetter(type)) return type;
  }
  return std::nullopt;
}

std::string_view CategoryFileName(CategoryType type) {
  switch (type) {
    case CategoryType::kIncome:
      return "IncList.Dat";
    case CategoryType::kExpense:
      return "ExpList.Dat";
    case CategoryType::kDeposit:
      return "DepList.Dat";
    case CategoryType::kCredit:
      return "CreditList.Dat";
    case CategoryType::kFee:
      return "FeeList.Dat";
  }
  return "";
}

// The statics are built on the first call and live for the rest of the run, so the returned
// reference stays valid.
const std::vector<std::string>& RecoveryItems(CategoryType type) {
  static const std::vector<std::string> kIncome = {std::string(kRentsReceived)};
  static const std::vector<std::string> kExpense(DefaultExpenseCategories().begin(),
                                                 DefaultExpenseCategories().end());
  static const std::vector<std::string> kDeposit = {"Deposit", "Deposit Refund"};
  static const std::vector<std::string> kCredit = {"Credit"};
  static const std::vector<std::string> kFee = {"Fee"};
  switch (type) {
    case CategoryType::kIncome:
      return kIncome;
    case CategoryType::kExpense:
      return kExpense;
    case CategoryType::kDeposit:
      return kDeposit;
    case CategoryType::kCredit:
      return kCredit;
    case CategoryType::kFee:
      return kFee;
  }
  return kIncome;
}

std::string_view CategoryProblemMessage(CategoryType type) {
  switch (type) {
    case CategoryType::kIncome:
      return "There was a problem with your Income category file";
    case CategoryType::kExpense:
      return "There was a problem with your Expense category file";
    case CategoryType::kDeposit:
      return "There was a problem with your deposit category file";
    case CategoryType::kCredit:
      return "There was a problem with your credit category file";
    case CategoryType::kFee:
      return "There was a problem with your fee category file";
  }
  return "";
}

// Marks the list loaded even when it ends up empty, and that flag stops AddCategory and AddPayee
// from reading its file again.
void HeldLists::SetIncome(const std::vector<std::string>& items) {
  SetHeld(income_, items);
  income_loaded_ = true;
}
void HeldLists::SetExpense(const std::vector<std::string>& items) {
  SetHeld(expense_, items);
  expense_loaded_ = true;
}
void HeldLists::SetPayee(const std::vector<std::string>& items) {
  SetHeld(payee_, items);
  payee_loaded_ = true;
}
bool HeldLists::AddIncome(std::string_view item) { return AddHeld(income_, item); }
bool HeldLists::AddExpense(std::string_view item) { return AddHeld(expense_, item); }
bool HeldLists::AddPayee(std::string_view item) { return AddHeld(payee_, item); }

CategoryListLoad LoadCategoryList(const DataDir& dir, CategoryType type, HeldLists& lists) {
  CategoryListLoad load;
  const std::string_view name = CategoryFileName(type);
  // A missing file is rewritten and then read by the next pass, so kAttempts of 5 allows four
  // rewrites before the fifth failed read sets failure_message.
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::filesystem::path path = dir.Resolve(name);
    bool readable = false;
    std::vector<std::string> items = ReadAllItems(path, &readable);
    if (readable) {
      // The rows keep empty items, while the held list drops them; deposit, credit and fee lists
      // fill only the rows.
      load.rows = items;
      if (type == CategoryType::kIncome) lists.SetIncome(items);
      if (type == CategoryType::kExpense) lists.SetExpense(items);
      break;
    }
    if (attempt == kAttempts) {
      load.failure_message = std::string(CategoryProblemMessage(type));
      break;
    }
    // Only a file that is not there is written with the recovery items; one that is there but
    // cannot be read may hold the user's own categories.
    if (Exists(path)) continue;
    std::string bytes;
    for (const std::string& item : RecoveryItems(type)) bytes += EncodeBareLine(item);
    // The file is written as bare lines, not quoted records. The write's result is not checked, so
    // a failed write shows up as the next pass's failed read.
    ReplaceFile(path, bytes, dir.Resolve(TempNameFor(name)));
    ++load.recoveries;
  }
  // Only the rows gain Rents Received, never the held list or the file; after a failed load it is
  // the only row.
  if (type == CategoryType::kIncome &&
      std::find(load.rows.begin(), load.rows.end(), kRentsReceived) == load.rows.end()) {
    load.rows.emplace_back(kRentsReceived);
  }
  return load;
}

PayeeListLoad LoadPayeeList(const DataDir& dir, HeldLists& lists) {
  PayeeListLoad load;
  // When the read fails, the held payee list is left as it was and the rows start empty.
  std::vector<std::string> items = ReadAllItems(dir.Resolve(kPayeeFile), &load.payee_file_readable);
  if (load.payee_file_readable) {
    lists.SetPayee(items);
    load.rows = std::move(items);
  }
  // Tenant names go only into the rows, never into the held list, so Payee.Dat does not gain them.
  for (const TenantRecord& tenant : ReadTenants(dir)) {
    if (tenant.StreetAddress.empty() || !IsNamedTenant(tenant)) continue;
    if (std::find(load.rows.begin(), load.rows.end(), tenant.RenterName) == load.rows.end()) {
      load.rows.push_back(tenant.RenterName);
    }
  }
  return load;
}

AddCategoryResult AddCategory(const DataDir& dir, CategoryType type, std::string_view text,
                              HeldLists& lists) {
  AddCategoryResult result;
  const bool income = type == CategoryType::kIncome;
  // Every type but income uses the expense file and list, so deposit, credit and fee categories
  // land in ExpList.Dat.
  const std::string_view name =
      income ? CategoryFileName(CategoryType::kIncome) : CategoryFileName(CategoryType::kExpense);
  const bool loaded = income ? lists.IncomeLoaded() : lists.ExpenseLoaded();
  if (!loaded) {
    // The file is rewritten from the held list, so the list must hold the file first.
    std::filesystem::path path = dir.Resolve(name);
    bool readable = false;
    std::vector<std::string> items = ReadAllItems(path, &readable);
    // Stops with ok false and nothing written, because rewriting from a list that lacks the file's
    // items would lose them.
    if (!readable && Exists(path)) {
      return {false, "Cannot read " + path.string(), false, false, {}};
    }
    // A list file that is gone starts again from its defaults, as its loader would make it.
    if (!readable) {
      items = RecoveryItems(income ? CategoryType::kIncome : CategoryType::kExpense);
      for (std::string& item : items) {
        while (!item.empty() && item.back() == ' ') item.pop_back();
      }
    }
    if (income) {
      lists.SetIncome(items);
    } else {
      lists.SetExpense(items);
    }
  }
  result.added = income ? lists.AddIncome(text) : lists.AddExpense(text);
  // Income goes on to rewrite IncList.Dat even when the text was already held; for any other type,
  // known text returns ok with nothing written.
  if (!income && !result.added) return result;
  result.clear_rows = !income;
  // Defaults held for a missing file reach disk only here, so a missing expense file stays missing
  // when the text was already one of the defaults.
  SaveResult saved = WriteQuotedList(dir, name, income ? lists.Income() : lists.Expense());
  result.ok = saved.ok;
  result.error = saved.error;
  result.warning = saved.warning;
  return result;
}

SaveResult AddPayee(const DataDir& dir, std::string_view text, HeldLists& lists) {
  if (!lists.PayeeLoaded()) {
    std::filesystem::path path = dir.Resolve(kPayeeFile);
    bool readable = false;
    std::vector<std::string> items = ReadAllItems(path, &readable);
    if (!readable && Exists(path)) return SaveResult::Failed("Cannot read " + path.string());
    // A missing Payee.Dat starts an empty list, so the file is rewritten holding just this payee.
    lists.SetPayee(items);
  }
  // Whether the payee was added is not checked: WriteQuotedList always runs, and it leaves the
  // file alone when its bytes already match.
  lists.AddPayee(text);
  return WriteQuotedList(dir, kPayeeFile, lists.Payee());
}

}  // namespace tenvora
