/*
 * Turns ticked import rows into register transactions and stores them together with the updated
 * list of imported bank ids, then adds new categories and payees to their lists. EnterImportRows
 * keeps the order: read Imported.Dat, build the transactions and the file's new text, store them
 * through StoreNewTransactions, settle the journal when the store stops partway, and only after
 * the register is stored touch the lists. MissingImportField checks the ticked rows for an empty
 * payee or category.
 */
#include "statements/import_store.h"

#include <algorithm>
#include <set>

#include "common/format.h"
#include "data/io_faults.h"
#include "data/record_file.h"

namespace tenvora {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A list entry already held needs no rewrite of its file.
bool Holds(const HeldLists& lists, CategoryType type, const std::string& category) {
  // A list not yet loaded counts as not holding the entry, so the category is added through
  // AddCategory.
  if (type == CategoryType::kIncome)
    return lists.IncomeLoaded() && Contains(lists.Income(), category);
  return lists.ExpenseLoaded() && Contains(lists.Expense(), category);
}

}  // namespace

// The date is written as mm/dd/yyyy and the amount as StoredAmount gives it; the unit travels
// beside the record rather than in it.
NewTransaction ImportTransaction(const ImportRow& row) {
  NewTransaction transaction;
  TransactionRecord& record = transaction.record;
  record.Payee = row.payee;
  record.TypeCode = std::string(TypeLetter(row.type));
  record.TransDate = FormatDate(row.source.date, "mm/dd/yyyy");
  record.Amount = StoredAmount(row);
  record.Memo = row.memo;
  record.Category = row.category;
  transaction.unit_id = row.unit;
  return transaction;
}

std::string ImportedFileWith(std::string existing, const std::string& account,
                             const std::vector<ImportRow>& rows) {
  if (!existing.empty() && existing.back() != '\n') existing += "\r\n";
  // Only ticked rows with a bank id add records, so an unticked line is not found by its id on a
  // later import.
  for (const ImportRow& row : rows) {
    if (row.ticked && !row.source.bank_id.empty()) {
      existing += EncodeRecord({account, row.source.bank_id});
    }
  }
  return existing;
}

// Checks the ticked rows in order and names the first one lacking a payee, then the first lacking
// a category; an empty answer means every ticked row is complete.
std::string MissingImportField(const std::vector<ImportRow>& rows) {
  for (const ImportRow& row : rows) {
    if (!row.ticked) continue;
    const std::string where = "line " + std::to_string(row.source.line) + " of the statement";
    if (row.payee.empty()) return "Enter a payee for " + where + ", or untick it.";
    if (row.category.empty()) return "Enter a category for " + where + ", or untick it.";
  }
  return {};
}

EnterImportResult EnterImportRows(const DataDir& dir, const std::string& account,
                                  const std::vector<ImportRow>& rows, HeldLists& lists) {
  EnterImportResult result;
  std::string existing;
  std::string error;
  bool missing = false;
  // A missing file counts as empty; any other read failure stops before anything is stored.
  if (!ReadFileBytes(dir.Resolve(kImportedFile), kMaxDocumentBytes, &existing, &error, &missing) &&
      !missing) {
    result.saved = SaveResult::Failed(error);
    return result;
  }
  std::vector<NewTransaction> transactions;
  bool new_ids = false;
  for (const ImportRow& row : rows) {
    if (!row.ticked) continue;
    transactions.push_back(ImportTransaction(row));
    new_ids = new_ids || !row.source.bank_id.empty();
  }
  std::vector<CompanionFileChange> files;
  // Imported.Dat is rewritten only when a ticked row has a bank id, and it is handed to the same
  // store as the transactions.
  if (new_ids) {
    files.push_back({RegisterFile::kImportedDat, ImportedFileWith(existing, account, rows)});
  }
  const int32_t count = static_cast<int32_t>(transactions.size());
  result.saved = StoreNewTransactions(dir, transactions, files, &result.first);
  if (!result.saved) {
    // A change stopped after its journal was written is completed by settling the journal;
    // one stopped before it was never made. Settle now, so the user is told which.
    if (result.first > 0 && RecoverRegister(dir)) {
      const TransactionCountState state = ReadTransactionCountState(dir);
      // The count must equal first - 1 plus the rows entered; for example, with first 101 and 5
      // rows the count must be 105.
      if (state.readable && state.count == result.first - 1 + count) {
        result.completed_from_journal = true;
      }
    }
    // Otherwise nothing was entered, and the lists are left alone.
    if (!result.completed_from_journal) return result;
  }
  result.entered = count;

  // The lists change after the register, so a failed import adds nothing anywhere.
  std::set<std::pair<CategoryType, std::string>> categories;
  std::set<std::string> payees;
  for (const ImportRow& row : rows) {
    if (!row.ticked) continue;
    // Each (type, category) pair and each payee is added at most once per import, however many
    // rows share it. A failed addition goes into list_errors and does not undo the register.
    if (categories.insert({row.type, row.category}).second &&
        !Holds(lists, row.type, row.category)) {
      AddCategoryResult added = AddCategory(dir, row.type, row.category, lists);
      if (!added.ok) result.list_errors.push_back(added.error);
    }
    if (payees.insert(row.payee).second &&
        !(lists.PayeeLoaded() && Contains(lists.Payee(), row.payee))) {
      if (SaveResult added = AddPayee(dir, row.payee, lists); !added) {
        result.list_errors.push_back(added.error);
      }
    }
  }
  return result;
}

}  // namespace tenvora
