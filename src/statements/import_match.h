#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/category_lists.h"
#include "data/data_dir.h"
#include "statements/statement.h"

namespace tenvora {

// The bank ids entered before, kept as records of two fields (account, bank id).
inline constexpr std::string_view kImportedFile = "Imported.Dat";

// A name folded for comparing a bank's spelling with ours: case, accents (é → e, ß → ss), an
// apostrophe dropped, and every run of blanks and punctuation made one space. Characters the
// files cannot hold count as their nearest letters.
std::string FoldName(std::string_view text);
// The same for the Windows-1252 bytes of a stored field (padding included), into `out`, so a
// loop over the register reuses one buffer.
void FoldStoredName(std::string_view bytes, std::string& out);

// The text as a register field of `width` bytes will store it: characters Windows-1252 lacks
// put as their nearest letters, a double quote as an apostrophe (as the entry window types
// it), surrounding blanks removed, cut to the width.
std::string StoredFormText(std::string_view text, std::size_t width);

// What the proposals are built from besides the register.
struct ImportKnowledge {
  std::vector<std::string> payees;  // Payee.Dat
  struct Tenant {
    std::string name;
    std::string unit;
  };
  std::vector<Tenant> tenants;                             // RentInfo.Dat, named tenants
  std::set<std::pair<std::string, std::string>> imported;  // Imported.Dat: (account, bank id)
};
// Reads Payee.Dat, RentInfo.Dat and Imported.Dat. A file that is missing holds nothing; one
// that is there but cannot be read makes the answer false with `error` naming it, since a lost
// list of imported ids would let a statement in twice.
bool ReadImportKnowledge(const DataDir& dir, ImportKnowledge* knowledge, std::string* error);

// One statement line as it is proposed for the register: the texts already in the form they
// will be stored in.
struct ImportRow {
  StatementLine source;
  CategoryType type = CategoryType::kIncome;
  std::string payee;
  std::string category;
  std::string unit;
  std::string memo;
  bool tenant_payment = false;
  bool already_entered = false;
  bool ticked = true;
};

// Finds the payee list entry or tenant a bank's name means: one whose folded name equals the
// folded bank name or stands in it as whole words (the longest such, the first on a tie).
class PayeeMatcher {
 public:
  explicit PayeeMatcher(const ImportKnowledge& knowledge);
  // The index into Candidates(), or -1.
  int Match(std::string_view bank_name) const;
  struct Candidate {
    std::string name;
    std::string unit;  // the tenant's unit; empty for a payee
    bool tenant = false;
  };
  const std::vector<Candidate>& Candidates() const { return candidates_; }

 private:
  std::vector<Candidate> candidates_;
  std::vector<std::pair<std::string, int>> sorted_;  // folded name → candidate, sorted
  int Find(std::string_view folded) const;
};

// The proposals from the statement alone: type from the amount's sign, payee, and for a
// tenant's payment the category "Rents Received", the tenant's unit and "<Month> Payment";
// lines whose bank id was entered before are already entered.
std::vector<ImportRow> ProposeRows(const Statement& statement, const ImportKnowledge& knowledge);

// Called as the work goes on; returning false cancels.
using ImportProgress = std::function<bool(int64_t done, int64_t total)>;

struct RegisterPassResult {
  bool ok = true;
  bool cancelled = false;
  std::string error;
  int32_t pieces_read = 0;
};
// One pass over the register in pieces: each row without a category gets the one last used
// for its payee, and a row is already entered when the register holds a transaction of the
// same type, amount and payee dated within 3 days of it. Already-entered rows are unticked.
// Memory grows with the statement, never with the register.
RegisterPassResult MatchAgainstRegister(const DataDir& dir, std::vector<ImportRow>& rows,
                                        const ImportProgress& progress = {});

// The amount stored for a row: positive, with the type saying which way it went; a deposit
// keeps its sign, as the entry window stores a refunded deposit.
Money StoredAmount(const ImportRow& row);

}  // namespace tenvora
