#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/money.h"
#include "data/data_dir.h"
#include "data/register_journal.h"
#include "data/save_result.h"

namespace tenvora {

// The register: Rent.Dat holds fixed 153-byte transaction records (record n at byte
// (n - 1) × 153), UnitLink.Dat the 35-byte unit id of each, and Rent.IDX the count of
// transaction numbers in use. Texts are Windows-1252 on disk, blank-padded and cut to their
// width; in memory they are UTF-8.

inline constexpr std::size_t kPayeeWidth = 35;
inline constexpr std::size_t kTypeCodeWidth = 5;
inline constexpr std::size_t kTransDateWidth = 20;
inline constexpr std::size_t kAmountWidth = 8;
inline constexpr std::size_t kMemoWidth = 50;
inline constexpr std::size_t kCategoryWidth = 35;
inline constexpr std::size_t kTransactionRecordSize = 153;
inline constexpr std::size_t kPayeeOffset = 0;
inline constexpr std::size_t kTypeCodeOffset = 35;
inline constexpr std::size_t kTransDateOffset = 40;
inline constexpr std::size_t kAmountOffset = 60;
inline constexpr std::size_t kMemoOffset = 68;
inline constexpr std::size_t kCategoryOffset = 118;
inline constexpr std::size_t kUnitLinkRecordSize = 35;

// Transaction numbers are 32-bit: registers may pass the classic 32 767.
inline constexpr int32_t kMaxTransactionNumber = INT32_MAX - 1;

// The type letters stored in TypeCode.
inline constexpr std::string_view kIncomeCode = "I";
inline constexpr std::string_view kExpenseCode = "E";
inline constexpr std::string_view kDepositCode = "D";
inline constexpr std::string_view kCreditCode = "C";
inline constexpr std::string_view kFeeCode = "F";

// Surrounding blanks removed (spaces, and the NUL bytes of a hole in a damaged file).
std::string_view TrimBlanks(std::string_view text);

// One transaction. Read from the file, the texts are exactly as stored (blank-padded to
// their width, which the register grid shows); the Trimmed accessors give what every other
// reader shows and compares. Built by the entry window, the texts are as typed: storing pads
// and cuts them.
struct TransactionRecord {
  std::string Payee;
  std::string TypeCode;
  std::string TransDate;
  Money Amount;
  std::string Memo;
  std::string Category;

  std::string_view TrimmedPayee() const { return TrimBlanks(Payee); }
  std::string_view TrimmedTypeCode() const { return TrimBlanks(TypeCode); }
  std::string_view TrimmedTransDate() const { return TrimBlanks(TransDate); }
  std::string_view TrimmedMemo() const { return TrimBlanks(Memo); }
  std::string_view TrimmedCategory() const { return TrimBlanks(Category); }

  // Every text blank-padded to its width (what a record past the end reads as).
  static TransactionRecord Empty();
  friend bool operator==(const TransactionRecord&, const TransactionRecord&) = default;
};

// The unit of the transaction with the same number; all blanks when it has none.
struct UnitLinkRecord {
  std::string UnitId;

  std::string_view TrimmedUnitId() const { return TrimBlanks(UnitId); }
  static UnitLinkRecord Empty();
  friend bool operator==(const UnitLinkRecord&, const UnitLinkRecord&) = default;
};

// The 153 bytes of a record: each text converted to Windows-1252, then cut to its width in
// bytes and padded with blanks; the amount as a little-endian signed 64-bit count of
// ten-thousandths.
std::string EncodeTransactionRecord(const TransactionRecord& record);
// Fewer than 153 bytes (a partial record at the end of a damaged file) read as Empty().
TransactionRecord DecodeTransactionRecord(std::string_view bytes);
std::string EncodeUnitLinkRecord(std::string_view unit_id);
UnitLinkRecord DecodeUnitLinkRecord(std::string_view bytes);

// What Rent.IDX says, checked against what Rent.Dat holds.
struct TransactionCountState {
  // The number of transactions: Rent.IDX's leading number (the classic Val rule, rounded),
  // but never more than the whole records in Rent.Dat; when Rent.IDX is missing, empty, not
  // a number (junk, a byte-order mark) or 0 and less, the number of whole records.
  int32_t count = 0;
  // Whole 153-byte records in Rent.Dat.
  int32_t stored_records = 0;
  // False when Rent.IDX is there but cannot be read (no permission, a folder, a read error),
  // or when Rent.Dat's size cannot be learned (a failed stat, a folder): nothing may then
  // write the register, since the count it would write from is unknown. `error` names the
  // file.
  bool readable = true;
  // False when a journal left by an interrupted change could not be settled: the files are
  // consistent as they stand and can be read, but nothing may write the register.
  bool settled = true;
  std::string error;
  // Rent.IDX holds exactly the count's line; when not, the next register write rewrites it.
  bool canonical = false;
};
// Settles a journal left by an interrupted change first (see register_journal.h).
TransactionCountState ReadTransactionCountState(const DataDir& dir);
int32_t ReadTransactionCount(const DataDir& dir);
// Replaces Rent.IDX (crash-safely) with the number on one line.
SaveResult WriteTransactionCount(const DataDir& dir, int32_t count);

// Recreates a lost UnitLink.Dat with one blank record per transaction, so that the register
// reads as transactions without a unit. Refuses when the file is there at all (even when it
// cannot be read), or when Rent.IDX cannot be read.
SaveResult RebuildUnitLinks(const DataDir& dir);

// Record n (from 1). A number past the end of the file, or a record cut short by it, reads
// as the empty record; so does a file that cannot be read. Never an error.
TransactionRecord ReadTransaction(const DataDir& dir, int32_t n);
UnitLinkRecord ReadUnitLink(const DataDir& dir, int32_t n);

// The entry window's store of transaction n (at most TransactionCount + 1): the unit id as
// link n, the record as record n, and, when n is above the count, the count n, changed
// together through the register journal. Refuses when Rent.IDX cannot be read or n is out of
// range. A Rent.IDX that did not hold its count cleanly is written back with it.
SaveResult StoreTransaction(const DataDir& dir, int32_t n, const TransactionRecord& record,
                            std::string_view unit_id);

// What voiding makes of a record: payee "VOIDED : " + the old 35-character payee, cut to 35;
// memo the trimmed old memo + " - VOIDED : $" + the old amount as "0.00", cut to 50;
// amount 0; type, date and category kept.
TransactionRecord VoidedRecord(const TransactionRecord& record);

// A new transaction for StoreNewTransactions: the record as the entry window builds it, and
// the unit it belongs to (blank for none).
struct NewTransaction {
  TransactionRecord record;
  std::string unit_id;
};

// The whole new content of a record file that changes together with the register.
struct CompanionFileChange {
  RegisterFile file = RegisterFile::kScheduleDat;  // kScheduleDat or kImportedDat
  std::string bytes;
};

// Stores `transactions` as the next numbers after the count (count + 1, count + 2, …), with
// their links, the new count and the companion files' new content, as one change through the
// register journal: after a failure or a crash either all of it is there or none. `first`
// (when given) receives the number of the first new transaction. Refuses, changing nothing,
// when the register cannot be written or the change is larger than a journal holds.
SaveResult StoreNewTransactions(const DataDir& dir, const std::vector<NewTransaction>& transactions,
                                const std::vector<CompanionFileChange>& files = {},
                                int32_t* first = nullptr);
// Voids transaction n (1 … count) in place, through the journal. The unit link is not touched;
// Rent.IDX only when it did not hold its count cleanly. Refuses, changing nothing, when the
// record cannot be read.
SaveResult VoidTransaction(const DataDir& dir, int32_t n);

struct VerifyUnitLinksResult {
  // RentUnit.Dat could not be read: no link was checked and nothing changed.
  bool units_unreadable = false;
  int32_t links_cleared = 0;
  bool ok = true;
  std::string error;
};
// Blanks every link 1 … TransactionCount whose unit id (trailing blanks removed) names no
// unit of RentUnit.Dat; links naming an existing unit, and blank ones, stay as they are. Only
// the first TransactionCount links are read, and cleared links are written in place through
// the journal (bytes past the count are left as they are, however many).
VerifyUnitLinksResult VerifyUnitLinks(const DataDir& dir);

// A view of one stored record without any conversion: Windows-1252 bytes, untrimmed. For
// loops over the whole register that only test and add (ASCII needles such as
// "Rents Received" match the same in either encoding).
struct TransactionBytes {
  std::string_view payee;
  std::string_view type_code;
  std::string_view trans_date;
  Money amount;
  std::string_view memo;
  std::string_view category;
};

// The whole register read into memory at once (one read of each file): records 1 … Count()
// by number, without opening a file per record. Reports and the register view loop over it.
class RegisterSnapshot {
 public:
  RegisterSnapshot() = default;
  // From the files' bytes, for callers that have them already.
  RegisterSnapshot(int32_t count, std::string rent_dat, std::string unit_link_dat);

  // Gives the bytes back (the snapshot is then empty), so that a loop over pieces can reuse
  // its buffers instead of allocating and clearing new ones for every piece.
  void ReleaseBuffers(std::string* rent_dat, std::string* unit_link_dat);

  // TransactionCount when the snapshot was taken.
  int32_t Count() const { return count_; }
  bool IsEmpty() const { return count_ <= 0; }
  // Complete records present in Rent.Dat; numbers above it (up to Count()) read empty.
  int32_t StoredRecords() const { return stored_; }

  // Record n, as ReadTransaction gives it (empty past the data).
  TransactionRecord Transaction(int32_t n) const;
  UnitLinkRecord UnitLink(int32_t n) const;
  // The stored bytes of link n (Windows-1252, blank-padded); empty past the data.
  std::string_view UnitLinkBytes(int32_t n) const {
    const auto offset = static_cast<std::size_t>(n - 1) * kUnitLinkRecordSize;
    if (n < 1 || offset + kUnitLinkRecordSize > unit_link_dat_.size()) return {};
    return std::string_view(unit_link_dat_).substr(offset, kUnitLinkRecordSize);
  }
  // Record n as bytes; empty views and amount 0 past the data. Inline: whole-register loops
  // call it once per record.
  TransactionBytes Bytes(int32_t n) const {
    if (n < 1 || n > stored_) return {};
    return BytesOf(rent_dat_.data() + static_cast<std::size_t>(n - 1) * kTransactionRecordSize);
  }

  // The fields of one stored record (kTransactionRecordSize bytes at `record`).
  static TransactionBytes BytesOf(const char* record_bytes) {
    std::string_view record(record_bytes, kTransactionRecordSize);
    return {record.substr(kPayeeOffset, kPayeeWidth),
            record.substr(kTypeCodeOffset, kTypeCodeWidth),
            record.substr(kTransDateOffset, kTransDateWidth),
            StoredAmount(record.data() + kAmountOffset),
            record.substr(kMemoOffset, kMemoWidth),
            record.substr(kCategoryOffset, kCategoryWidth)};
  }

  // The eight stored bytes of an amount: little-endian, whatever this machine's order.
  static Money StoredAmount(const char* bytes) {
    uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, bytes, sizeof value);
    } else {
      for (std::size_t i = 0; i < kAmountWidth; ++i) {
        value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
      }
    }
    return Money::FromTenThousandths(static_cast<int64_t>(value));
  }

 private:
  int32_t count_ = 0;
  int32_t stored_ = 0;
  std::string rent_dat_;
  std::string unit_link_dat_;
};

// `with_unit_links` false skips UnitLink.Dat (every UnitLink() then reads blank), for callers
// that only add up the register, such as the summary figures after each save. Only the
// records the count covers are read. When Rent.IDX, Rent.Dat or UnitLink.Dat is there but
// cannot be read, `error` (when given) says which; the snapshot then holds what could be read.
// A missing Rent.Dat or UnitLink.Dat reads as empty, never as an error.
RegisterSnapshot ReadRegister(const DataDir& dir, bool with_unit_links = true,
                              std::string* error = nullptr);

// Records first … first + n - 1 of both files (one read of each), for a reader that needs
// only a stretch of a long register: record i of the result is record first + i - 1, and
// Count() is n. Records past the data read empty, as in ReadRegister; a read that fails
// reads empty too and sets `error` (when given).
RegisterSnapshot ReadRegisterRecords(const DataDir& dir, int32_t first, int32_t n,
                                     std::string* error = nullptr);

// Reads stretches of the register again and again through files it keeps open and buffers
// it reuses, for loops that walk a long register a block at a time (forwards or backwards).
class RegisterBlockReader {
 public:
  // `with_unit_links` false leaves UnitLink.Dat alone (every UnitLink() of a block is blank).
  RegisterBlockReader(const DataDir& dir, bool with_unit_links);
  ~RegisterBlockReader();
  RegisterBlockReader(const RegisterBlockReader&) = delete;
  RegisterBlockReader& operator=(const RegisterBlockReader&) = delete;

  // Records first … first + n - 1, as ReadRegisterRecords gives them; valid until the next
  // call.
  const RegisterSnapshot& Read(int32_t first, int32_t n);

  // Empty while every file opened and every read succeeded (a missing file reads as empty);
  // else why not, naming the file. After a failure every block reads empty.
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path rent_path_;
  std::filesystem::path links_path_;
  std::string error_;
  int rent_fd_ = -1;
  int links_fd_ = -1;
  RegisterSnapshot block_;
};

// The whole register in order, a piece at a time, so that memory stays flat however long it
// is: `visit(piece, first)` is called for records first … first + piece.Count() - 1, where
// piece record i is transaction first + i - 1. The count is read once at the start. Returns
// that count. Every report that walks the register goes through here. When the register
// cannot be read (Rent.IDX or Rent.Dat's size unknown, a file there but not opening, a read
// failing, Rent.Dat cut short under the walk) the walk stops before the piece it could not
// read and `error` (when given) says why: what was visited is then not the whole register.
inline constexpr int32_t kRegisterPieceRecords = 2048;
using RegisterPieceVisit = std::function<void(const RegisterSnapshot& piece, int32_t first)>;
int32_t ForEachRegisterPiece(const DataDir& dir, bool with_unit_links,
                             const RegisterPieceVisit& visit,
                             int32_t piece_records = kRegisterPieceRecords,
                             std::string* error = nullptr);

// Records first … last (at most `count`) of a register whose count ForEachRegisterPiece's
// way was read as `count`, a piece at a time through a reader of its own: stretches of one
// long register can so be walked side by side, each on its own thread. Stops, and says why in
// `error`, as ForEachRegisterPiece does.
void ForEachRegisterPieceIn(const DataDir& dir, bool with_unit_links, int32_t first, int32_t last,
                            int32_t count, const RegisterPieceVisit& visit,
                            int32_t piece_records = kRegisterPieceRecords,
                            std::string* error = nullptr);

}  // namespace tenvora
