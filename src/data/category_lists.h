#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_dir.h"
#include "data/save_result.h"

namespace tenvora {

// The five transaction types, each with a category list file.
enum class CategoryType { kIncome, kExpense, kDeposit, kCredit, kFee };

// The letter stored in TypeCode: "I", "E", "D", "C", "F".
std::string_view TypeLetter(CategoryType type);
// The type of a stored TypeCode (blanks around it allowed); none for anything else.
std::optional<CategoryType> TypeFromLetter(std::string_view type_code);

// IncList.Dat, ExpList.Dat, DepList.Dat, CreditList.Dat, FeeList.Dat.
std::string_view CategoryFileName(CategoryType type);
// What the file is rewritten with when it cannot be read.
const std::vector<std::string>& RecoveryItems(CategoryType type);
// "There was a problem with your Income category file" and its kin.
std::string_view CategoryProblemMessage(CategoryType type);

inline constexpr std::string_view kRentsReceived = "Rents Received";

// The income, expense and payee lists held for the run (in the application context). They
// grow without limit and never drop an item. Empty items are not held: an empty line in a
// list file would otherwise mark the end of the list and lose every item after it at the
// next rewrite.
class HeldLists {
 public:
  const std::vector<std::string>& Income() const { return income_; }
  const std::vector<std::string>& Expense() const { return expense_; }
  const std::vector<std::string>& Payee() const { return payee_; }

  bool IncomeLoaded() const { return income_loaded_; }
  bool ExpenseLoaded() const { return expense_loaded_; }
  bool PayeeLoaded() const { return payee_loaded_; }

  // Replace a held list with a file's items (empty items skipped).
  void SetIncome(const std::vector<std::string>& items);
  void SetExpense(const std::vector<std::string>& items);
  void SetPayee(const std::vector<std::string>& items);

  // Adds the item at the end unless it is held already; true when it was added.
  bool AddIncome(std::string_view item);
  bool AddExpense(std::string_view item);
  bool AddPayee(std::string_view item);

 private:
  std::vector<std::string> income_;
  std::vector<std::string> expense_;
  std::vector<std::string> payee_;
  bool income_loaded_ = false;
  bool expense_loaded_ = false;
  bool payee_loaded_ = false;
};

struct CategoryListLoad {
  // The drop-down's rows in file order (the drop-down sorts them); for income, "Rents
  // Received" is added when the file lacks it.
  std::vector<std::string> rows;
  // How many times the file was rewritten with its recovery items.
  int recoveries = 0;
  // Set when the fifth attempt failed too: the window shows this text (OK button, the
  // program's name as title) and keeps the rows as far as they were filled.
  std::string failure_message;
};

// Reads the type's list file item by item into the rows and, for income and expense, into
// the held list. A missing file is rewritten with the recovery items (bare lines) and read
// again, up to four times. A file that is there but cannot be read is never overwritten:
// its items may still be wanted, so every attempt simply fails.
CategoryListLoad LoadCategoryList(const DataDir& dir, CategoryType type, HeldLists& lists);

struct PayeeListLoad {
  // Payee.Dat's items in file order, then each tenant's name (records with a street address,
  // not "Vacant", not empty) that is not among the rows yet. The drop-down sorts them.
  std::vector<std::string> rows;
  // False when Payee.Dat could not be read: the held payee list is kept as it was, and the
  // rows hold only the tenants' names.
  bool payee_file_readable = true;
};
PayeeListLoad LoadPayeeList(const DataDir& dir, HeldLists& lists);

struct AddCategoryResult {
  bool ok = true;
  std::string error;
  bool added = false;  // the text was new to its held list
  // The category drop-down's rows must be emptied (its text stays): a new category went into
  // ExpList.Dat, so the rows shown no longer match any file.
  bool clear_rows = false;
  // Saved, but the folder could not be flushed: the reason, for UnconfirmedSaveMessage.
  std::string warning;
};
// Income: adds the text to the held income list when new and rewrites IncList.Dat whole, each
// item quoted (even when the text was known). Every other type: the held expense list is read
// from ExpList.Dat first when it has not been loaded in this run; when the text is new it is
// added and ExpList.Dat rewritten whole, quoted; otherwise nothing is written.
AddCategoryResult AddCategory(const DataDir& dir, CategoryType type, std::string_view text,
                              HeldLists& lists);

// Adds the payee to the held payee list when new (reading Payee.Dat first when the list has
// not been loaded) and rewrites Payee.Dat whole, each item quoted.
SaveResult AddPayee(const DataDir& dir, std::string_view text, HeldLists& lists);

}  // namespace tenvora
