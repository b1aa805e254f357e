#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/category_lists.h"
#include "data/data_dir.h"
#include "data/register.h"
#include "data/save_result.h"
#include "statements/import_match.h"

namespace tenvora {

// The record a ticked row is stored as: the date as mm/dd/yyyy, the type's letter, the amount
// as StoredAmount gives it, the texts as the row holds them (storing cuts them).
NewTransaction ImportTransaction(const ImportRow& row);

// Imported.Dat's new content: `existing` (its bytes now; empty when there is none) with a
// record (account, bank id) for each ticked row that has a bank id.
std::string ImportedFileWith(std::string existing, const std::string& account,
                             const std::vector<ImportRow>& rows);

// The first ticked row the register would refuse, as a message, or an empty text: every
// entered row needs a payee and a category, as the entry window asks.
std::string MissingImportField(const std::vector<ImportRow>& rows);

struct EnterImportResult {
  SaveResult saved;  // the register change as it was reported
  // After a failure: the change had reached its journal, and settling the journal completed
  // it, so all of it is in the register after all (never a part of it).
  bool completed_from_journal = false;
  int32_t first = 0;    // the number of the first new transaction
  int32_t entered = 0;  // how many
  // Trouble adding a new payee or category to its list, after the transactions landed.
  std::vector<std::string> list_errors;
};

// Stores the ticked rows as new transactions and the new bank ids in Imported.Dat, as one
// change through the register journal; then adds each new payee and category to its list as
// the entry window does. Nothing is written when Imported.Dat is there but cannot be read.
// A failure settles the register's journal at once, so the result says whether all the rows
// are in or none.
EnterImportResult EnterImportRows(const DataDir& dir, const std::string& account,
                                  const std::vector<ImportRow>& rows, HeldLists& lists);

}  // namespace tenvora
