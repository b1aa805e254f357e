#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/register.h"

namespace tenvora {

// An amount as the register grid shows it: "$1234.50", "-$150.00" (two places, rounded half
// away from zero; no sign when it rounds to nothing).
std::string RegisterAmountText(Money amount);

// The grid column a search matched in, in the grid's order.
enum class FoundField { kNone, kDate, kPayee, kAmount, kUnit, kCategory, kMemo };

struct FoundTransaction {
  int32_t number = 0;  // 0: no transaction matched
  FoundField field = FoundField::kNone;
  // The search went past the last transaction (or, going back, the first) to find it.
  bool wrapped = false;
  // Set when part of the register could not be read, naming the file: the search stopped
  // there, so `number` 0 does not mean that no transaction holds the text.
  std::string error;
};

enum class FindDirection { kNext, kPrevious };

// The register grid's "Find": the text is looked for in the date, payee, amount (as the grid
// shows it), unit, category and memo of each transaction, as the grid shows them, as a person
// reads them: without regard to letter case or accents ("zoe" finds "Zoë", "Zoë" finds
// "Zoe"). A typed amount finds the amount however it is written ("1,200", "$1,200.00" and
// "1200" all find $1200.00; "-1,200" finds -$1200.00). The search reads the register a block at a
// time and never holds more than one block, however long the register is.
class RegisterSearch {
 public:
  // `text` as typed (UTF-8). A character the register's code page cannot hold is looked for
  // as its nearest letters, as a save would have stored it ("Ł" as "L"); one with none near
  // matches nothing.
  explicit RegisterSearch(std::string_view text);

  bool Empty() const { return needle_.empty(); }

  // The next transaction after `from` (or, going back, before it) that matches, among
  // 1 … count; past the end the search goes on from the other end, and `from` itself comes
  // last. `from` 0 starts at the first (or the last) transaction.
  FoundTransaction Find(const DataDir& dir, int32_t count, int32_t from, FindDirection direction,
                        int32_t block_records = kRegisterPieceRecords) const;

  // The first field of one transaction that matches, in grid order; kNone when none does.
  FoundField FieldOf(const TransactionBytes& record, std::string_view unit_id) const;

 private:
  // The matching transaction of first … last (in `direction` order); 0 when none.
  int32_t FindWithin(const DataDir& dir, int32_t first, int32_t last, FindDirection direction,
                     int32_t block_records, std::string* error) const;
  // Within one block read from the files, `units` the stored unit ids of its records.
  int32_t FindInBlock(const RegisterSnapshot& block, std::string_view units,
                      FindDirection direction) const;
  bool Contains(std::string_view haystack) const;

  std::string amount_;  // what an amount's grid text must hold; empty: no amount matches
  std::string needle_;  // folded, in Windows-1252
  bool valid_ = true;   // false: the text cannot be in the register
};

}  // namespace tenvora
