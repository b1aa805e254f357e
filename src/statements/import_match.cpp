/*
 * Builds import proposals from a bank statement and checks them against the stored register. Names
 * are compared after folding them to lowercase letters and digits with single spaces between
 * words: FoldName converts UTF-8 text first, while FoldStoredName works on the register's
 * Windows-1252 bytes directly. ReadImportKnowledge loads payees, named tenants and bank ids
 * imported before. ProposeRows matches each line's bank name with a PayeeMatcher built from that
 * knowledge. MatchAgainstRegister then reads the register once, filling in missing categories and
 * marking rows already entered, in the same rows vector.
 */
#include "statements/import_match.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "common/codepage.h"
#include "common/format.h"
#include "common/nearest_letters.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "data/unit_records.h"

namespace tenvora {
namespace {

// What each Windows-1252 byte folds to: "" for an apostrophe (dropped), " " for a separator.
struct FoldTable {
  // Indexed by the unsigned byte value; each entry views a string literal, so no view dangles.
  std::string_view to[256];
  FoldTable() {
    static const char* const kLower[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                           "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                           "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Every byte starts as a separator and only the entries below override it; upper- and
    // lower-case ASCII letters fold to the same lowercase letter.
    for (auto& entry : to) entry = " ";
    for (int c = 'a'; c <= 'z'; ++c) to[c] = kLower[c - 'a'];
    for (int c = 'A'; c <= 'Z'; ++c) to[c] = kLower[c - 'A'];
    for (int c = '0'; c <= '9'; ++c) to[c] = kDigits[c - '0'];
    to[static_cast<unsigned char>('\'')] = "";
    to[0x92] = "";  // ’
    to[0x91] = "";  // ‘
    to[0x8A] = to[0x9A] = "s";
    to[0x8C] = to[0x9C] = "oe";
    to[0x8E] = to[0x9E] = "z";
    to[0x9F] = to[0xDD] = to[0xFD] = to[0xFF] = "y";
    // Each upper-case range is paired with the range 0x20 above it, so one loop sets both cases.
    for (int c = 0xC0; c <= 0xC5; ++c) to[c] = to[c + 0x20] = "a";
    to[0xC6] = to[0xE6] = "ae";
    to[0xC7] = to[0xE7] = "c";
    for (int c = 0xC8; c <= 0xCB; ++c) to[c] = to[c + 0x20] = "e";
    for (int c = 0xCC; c <= 0xCF; ++c) to[c] = to[c + 0x20] = "i";
    to[0xD0] = to[0xF0] = "d";
    to[0xD1] = to[0xF1] = "n";
    for (int c = 0xD2; c <= 0xD6; ++c) to[c] = to[c + 0x20] = "o";
    to[0xD8] = to[0xF8] = "o";
    for (int c = 0xD9; c <= 0xDC; ++c) to[c] = to[c + 0x20] = "u";
    to[0xDE] = to[0xFE] = "th";
    to[0xDF] = "ss";
  }
};

// Built once on first use; the initialization of a function-local static is thread-safe in C++11.
const FoldTable& Table() {
  static const FoldTable table;
  return table;
}

// A register record and a row can be duplicates only when their folded payee, type letter and
// amount in ten-thousandths all match; the date is checked separately through DatedRows.
struct DuplicateKey {
  std::string payee;  // folded
  char type = 'I';
  int64_t amount = 0;
  friend bool operator==(const DuplicateKey&, const DuplicateKey&) = default;
};
struct DuplicateKeyHash {
  std::size_t operator()(const DuplicateKey& key) const {
    // Equal keys hash equal because each member's hash is combined, which is all unordered_map
    // needs.
    return std::hash<std::string>()(key.payee) ^ (std::hash<int64_t>()(key.amount) * 31) ^
           static_cast<std::size_t>(key.type);
  }
};

// Rows of one key by date, so a register record finds the rows within 3 days of it by a
// binary search, however many the statement holds.
struct DatedRows {
  std::vector<std::pair<int64_t, std::size_t>> by_day;  // (day number, row)
};

}  // namespace

// Each run of separator bytes becomes one space, written only when a later letter follows, so
// leading and trailing separators vanish; dropped bytes neither split words nor join them.
// Example: "  O'Neil,  Ltd " gives "oneil ltd".
void FoldStoredName(std::string_view bytes, std::string& out) {
  out.clear();
  const FoldTable& table = Table();
  bool pending_space = false;
  for (unsigned char c : bytes) {
    std::string_view folded = table.to[c];
    if (folded.empty()) continue;
    if (folded == " ") {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out += ' ';
    pending_space = false;
    out += folded;
  }
}

std::string FoldName(std::string_view text) {
  std::string out;
  // Converting to Windows-1252 first lets text from a bank and stored bytes go through the same
  // table.
  FoldStoredName(Utf8ToCp1252(NearestCp1252Text(text)), out);
  return out;
}

// Double quotes become apostrophes before anything is cut. Leading bytes up to the blank are
// stripped, the text is cut to width bytes, and then trailing ones are stripped, so a cut ending
// on a blank still leaves none. Width counts Windows-1252 bytes, one per character, before the
// text goes back to UTF-8.
std::string StoredFormText(std::string_view text, std::size_t width) {
  std::string bytes = Utf8ToCp1252(NearestCp1252Text(text));
  std::replace(bytes.begin(), bytes.end(), '"', '\'');
  std::string_view trimmed = stored::Trim(bytes);
  // Blanks, tabs and line breaks around a bank's text are not part of it.
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= ' ') {
    trimmed.remove_prefix(1);
  }
  if (trimmed.size() > width) trimmed = trimmed.substr(0, width);
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= ' ') {
    trimmed.remove_suffix(1);
  }
  return Cp1252ToUtf8(trimmed);
}

// Starts from empty knowledge, so after a false return it holds only what was read before the
// failure. For RentInfo.Dat an unreadable result counts as a failure only when the file exists.
bool ReadImportKnowledge(const DataDir& dir, ImportKnowledge* knowledge, std::string* error) {
  *knowledge = {};
  bool readable = true;
  const std::filesystem::path payee_path = dir.Resolve("Payee.Dat");
  std::error_code ec;
  if (std::filesystem::exists(payee_path, ec)) {
    knowledge->payees = ReadAllItems(payee_path, &readable);
    if (!readable) {
      *error = "Payee.Dat could not be read";
      return false;
    }
  }
  const TenantTable tenants = ReadTenants(dir, &readable);
  if (!readable && std::filesystem::exists(dir.Resolve("RentInfo.Dat"), ec)) {
    *error = "RentInfo.Dat could not be read";
    return false;
  }
  for (const TenantRecord& tenant : tenants) {
    // Tenants with no street address or no name, and those named "Vacant", are never matched to
    // bank names.
    if (tenant.StreetAddress.empty() || tenant.RenterName.empty() ||
        tenant.RenterName == "Vacant") {
      continue;
    }
    knowledge->tenants.push_back({tenant.RenterName, tenant.UnitId});
  }
  const std::filesystem::path imported_path = dir.Resolve(kImportedFile);
  if (std::filesystem::exists(imported_path, ec)) {
    RecordReader reader;
    if (!reader.Open(imported_path, error)) return false;
    Record fields;
    // Records are read two fields at a time; a failed read ends the loop without setting an error.
    while (!reader.AtEnd() && reader.ReadRecord(fields, 2)) {
      knowledge->imported.insert({fields[0], fields[1]});
    }
  }
  return true;
}

PayeeMatcher::PayeeMatcher(const ImportKnowledge& knowledge) {
  // Tenants first: a tenant's name in the payee list is still the tenant.
  for (const ImportKnowledge::Tenant& tenant : knowledge.tenants) {
    candidates_.push_back({tenant.name, tenant.unit, true});
  }
  for (const std::string& payee : knowledge.payees) {
    if (!payee.empty()) candidates_.push_back({payee, {}, false});
  }
  // A candidate whose name folds to nothing stays in candidates_ but can never be found.
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    std::string folded = FoldName(candidates_[i].name);
    if (!folded.empty()) sorted_.push_back({std::move(folded), static_cast<int>(i)});
  }
  // Stable, so the first candidate of a folded name is the one found.
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

int PayeeMatcher::Find(std::string_view folded) const {
  // On equal folded names lower_bound lands on the first entry, which the stable sort keeps as the
  // earliest candidate, so a tenant wins over a payee with the same folded name.
  auto it = std::lower_bound(
      sorted_.begin(), sorted_.end(), folded,
      [](const auto& entry, std::string_view key) { return std::string_view(entry.first) < key; });
  if (it == sorted_.end() || it->first != folded) return -1;
  return it->second;
}

// Tries the whole folded name, then each run of consecutive words, longest first and left to right
// within a length. Example: "ach acme rentals llc" against the payee "Acme Rentals" misses at four
// and three words, then at two tries "ach acme" and matches "acme rentals".
int PayeeMatcher::Match(std::string_view bank_name) const {
  const std::string folded = FoldName(bank_name);
  if (folded.empty()) return -1;
  if (int found = Find(folded); found >= 0) return found;
  // The words' bounds; a run of words is a substring between them. A bank's name has a few
  // words, so trying every run costs little and nothing grows with the payee list.
  std::vector<std::size_t> starts{0};
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] == ' ') {
      ends.push_back(i);
      starts.push_back(i + 1);
    }
  }
  ends.push_back(folded.size());
  // Only the first 24 words form runs, which caps the lookups at 300; later words are compared
  // only as part of the whole name.
  const std::size_t words = std::min<std::size_t>(starts.size(), 24);
  for (std::size_t length = words; length >= 1; --length) {
    for (std::size_t first = 0; first + length <= words; ++first) {
      const std::size_t begin = starts[first];
      const std::size_t end = ends[first + length - 1];
      if (int found = Find(std::string_view(folded).substr(begin, end - begin)); found >= 0) {
        return found;
      }
    }
  }
  return -1;
}

// Gives one row per statement line, in order. A negative amount makes an expense, and zero or more
// an income; payee and memo are put in stored form at once.
std::vector<ImportRow> ProposeRows(const Statement& statement, const ImportKnowledge& knowledge) {
  const PayeeMatcher matcher(knowledge);
  std::vector<ImportRow> rows;
  rows.reserve(statement.lines.size());
  for (const StatementLine& line : statement.lines) {
    ImportRow row;
    row.source = line;
    row.type = line.amount < Money() ? CategoryType::kExpense : CategoryType::kIncome;
    row.memo = StoredFormText(line.memo, kMemoWidth);
    const int found = matcher.Match(line.name);
    if (found >= 0) {
      const PayeeMatcher::Candidate& candidate = matcher.Candidates()[found];
      row.payee = StoredFormText(candidate.name, kPayeeWidth);
      if (candidate.tenant) {
        row.unit = candidate.unit;
        // Only an income from a tenant becomes a rent payment; an expense matched to a tenant
        // keeps the unit but gets no category. The memo is replaced by the month of the line's
        // date plus " Payment".
        if (row.type == CategoryType::kIncome) {
          row.tenant_payment = true;
          row.category = std::string(kRentsReceived);
          row.memo = StoredFormText(MonthName(line.date.month) + " Payment", kMemoWidth);
        }
      }
    } else {
      row.payee = StoredFormText(line.name, kPayeeWidth);
    }
    // Bank ids are looked up together with the statement's account; a line without an id is left
    // to the register pass.
    if (!line.bank_id.empty() && knowledge.imported.count({statement.account, line.bank_id})) {
      row.already_entered = true;
      row.ticked = false;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Example: an expense line of -45.10 stores 45.10, while a deposit of -45.10 stays -45.10.
Money StoredAmount(const ImportRow& row) {
  const Money amount = row.source.amount;
  if (row.type == CategoryType::kDeposit) return amount;
  return amount < Money() ? -amount : amount;
}

// Indexes the rows first and then reads the register in pieces, so memory depends on the rows
// alone. Categories are applied only after the pass, so the last record read with a category for a
// payee wins.
RegisterPassResult MatchAgainstRegister(const DataDir& dir, std::vector<ImportRow>& rows,
                                        const ImportProgress& progress) {
  RegisterPassResult result;
  // Rows wanting a category, by folded payee; rows by what would make them a duplicate.
  std::unordered_map<std::string, std::string> last_category;
  std::unordered_map<DuplicateKey, DatedRows, DuplicateKeyHash> by_key;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ImportRow& row = rows[i];
    std::string folded = FoldName(row.payee);
    // A row whose payee folds to nothing is neither given a category nor checked for duplicates.
    if (folded.empty()) continue;
    // emplace keeps one entry per folded payee; an empty value means no category has been found
    // yet.
    if (row.category.empty()) last_category.emplace(folded, std::string());
    DuplicateKey key{std::move(folded), TypeLetter(row.type)[0],
                     StoredAmount(row).TenThousandths()};
    by_key[std::move(key)].by_day.push_back({DayNumber(row.source.date), i});
  }
  // Sorting by (day, row) lets each record find its rows with a single lower_bound.
  for (auto& [key, dated] : by_key) std::sort(dated.by_day.begin(), dated.by_day.end());
  // Only records dated within 3 days of the statement's span can be one of its lines: the
  // others are passed over before any lookup, so a long register costs a date read each.
  int64_t first_day = INT64_MAX;
  // With no rows the bounds stay at the extremes, so the date check skips every record; adding or
  // subtracting 3 from these values cannot overflow.
  int64_t last_day = INT64_MIN;
  for (const ImportRow& row : rows) {
    first_day = std::min(first_day, DayNumber(row.source.date));
    last_day = std::max(last_day, DayNumber(row.source.date));
  }

  const int64_t total_rows = static_cast<int64_t>(rows.size());
  const int32_t count = ReadTransactionCount(dir);
  // Register records plus one unit per row for the closing step, so the last call reports total of
  // total.
  const int64_t total = int64_t{count} + total_rows;
  std::string folded;
  DuplicateKey probe;
  std::string error;
  ForEachRegisterPiece(
      dir, false,
      [&](const RegisterSnapshot& piece, int32_t first) {
        // Once cancelled, any later piece is ignored.
        if (result.cancelled) return;
        ++result.pieces_read;
        for (int32_t n = 1; n <= piece.Count(); ++n) {
          const TransactionBytes record = piece.Bytes(n);
          FoldStoredName(record.payee, folded);
          if (folded.empty()) continue;
          // The category is taken before the type and date checks, so any record of the payee,
          // however old, can supply it, and a later one overwrites an earlier one.
          if (auto it = last_category.find(folded); it != last_category.end()) {
            std::string_view category = stored::Trim(record.category);
            if (!category.empty()) it->second = std::string(category);
          }
          const std::string_view type = stored::Trim(record.type_code);
          // Records whose trimmed type code is not one character, or whose date cannot be read,
          // are not compared.
          if (type.size() != 1) continue;
          std::optional<Date> date = ReadStoredDate(record.trans_date);
          if (!date) continue;
          const int64_t day = DayNumber(*date);
          if (day < first_day - 3 || day > last_day + 3) continue;
          // Swapping the folded name in and out reuses both buffers instead of copying a string
          // for each record.
          probe.payee.swap(folded);
          probe.type = type[0];
          probe.amount = record.amount.TenThousandths();
          auto found = by_key.find(probe);
          probe.payee.swap(folded);
          if (found == by_key.end()) continue;
          auto& by_day = found->second.by_day;
          // Starts at the first row dated day - 3 (row 0 sorts first among equal days) and walks
          // up to day + 3; a record on day 100 marks every row of its key dated 97 to 103.
          auto it = std::lower_bound(by_day.begin(), by_day.end(),
                                     std::pair<int64_t, std::size_t>{day - 3, 0});
          for (; it != by_day.end() && it->first <= day + 3; ++it) {
            rows[it->second].already_entered = true;
          }
        }
        if (progress && !progress(int64_t{first} + piece.Count() - 1, total)) {
          result.cancelled = true;
        }
      },
      kRegisterPieceRecords, &error);
  // A cancelled pass leaves categories unfilled and ticks unchanged, though some rows may already
  // be marked as entered.
  if (result.cancelled) return result;
  if (!error.empty()) {
    result.ok = false;
    result.error = error;
    return result;
  }
  // Rows marked as entered by bank id or by this pass are unticked. A missing category comes from
  // the payee's last found one, converted from Windows-1252, or stays empty.
  for (ImportRow& row : rows) {
    if (row.already_entered) row.ticked = false;
    if (row.category.empty()) {
      if (auto it = last_category.find(FoldName(row.payee)); it != last_category.end()) {
        row.category = Cp1252ToUtf8(it->second);
      }
    }
  }
  if (progress && !progress(total, total)) result.cancelled = true;
  return result;
}

}  // namespace tenvora
