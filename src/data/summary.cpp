#include "data/summary.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/codepage.h"
#include "data/io_faults.h"

namespace tenvora {
namespace {

// Plain loops: the fields are a few dozen bytes, where the library's search routines spend
// more on setting up than on searching, and this loop runs once per transaction.
bool ContainsChar(std::string_view text, char c) {
  for (char x : text) {
    if (x == c) return true;
  }
  return false;
}

uint64_t Load8(const char* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Whether the field holds "Rents Received" anywhere. Candidate positions (bytes equal to
// 'R') are found eight at a time; each candidate is checked with two word compares. This
// loop runs once per transaction, so it is kept free of library calls.
bool ContainsRentsReceived(std::string_view text) {
  static constexpr char kNeedle[] = "Rents Received";
  static constexpr std::size_t kLength = sizeof kNeedle - 1;
  static_assert(kLength == 14 && kLength >= 8);
  if (text.size() < kLength) return false;
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  const uint64_t head = Load8(kNeedle);
  const uint64_t tail = Load8(kNeedle + kLength - 8);
  const char* p = text.data();
  const std::size_t last = text.size() - kLength;  // the last possible start
  for (std::size_t base = 0; base <= last; base += 8) {
    uint64_t word;
    if (base + 8 <= text.size()) {
      word = Load8(p + base);
    } else {
      word = 0;
      std::memcpy(&word, p + base, text.size() - base);
    }
    const uint64_t x = word ^ (kOnes * static_cast<unsigned char>('R'));
    // A high bit for every zero byte of x (and maybe a few false ones, which the compare
    // below turns away).
    uint64_t hits = (x - kOnes) & ~x & kHighs;
    while (hits) {
      const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
      if (at > last) break;
      if (Load8(p + at) == head && Load8(p + at + kLength - 8) == tail) return true;
      hits &= hits - 1;
    }
  }
  return false;
}

// A total past what an amount can hold shows as the largest amount of its sign, never as a
// sum wrapped round to the other sign.
Money Saturated(__int128 total) {
  constexpr __int128 kMax = Money::kMaxTenThousandths;
  return Money::FromTenThousandths(static_cast<int64_t>(std::clamp(total, -kMax, kMax)));
}

// Adds records first, first + 1, … of a piece whose record i is transaction first + i - 1.
// Numbers past the stored records read as empty records, which add nothing and are no rent
// payment, so the loop stops at the data.
void AddPiece(SummaryTotals& totals, const RegisterSnapshot& piece, int32_t first) {
  const int32_t stored = std::min(piece.Count(), piece.StoredRecords());
  for (int32_t i = 1; i <= stored; ++i) totals.Add(first + i - 1, piece.Bytes(i));
}

// The whole register summed through one small buffer; `error` set when it cannot be read.
SummaryTotals SumRegister(const DataDir& dir, std::string* error) {
  SummaryTotals totals;
  totals.SetCount(ForEachRegisterPiece(
      dir, false,
      [&totals](const RegisterSnapshot& piece, int32_t first) { AddPiece(totals, piece, first); },
      kRegisterPieceRecords, error));
  return totals;
}

TransactionBytes StoredRecord(const std::string& bytes, int32_t index) {
  return RegisterSnapshot::BytesOf(bytes.data() +
                                   static_cast<std::size_t>(index) * kTransactionRecordSize);
}

}  // namespace

bool SummaryTotals::IsRentPayment(const TransactionBytes& record) {
  return ContainsRentsReceived(record.category);
}

void SummaryTotals::Add(int32_t n, const TransactionBytes& record) {
  if (n >= last_rent_number_ && IsRentPayment(record)) {
    last_rent_number_ = n;
    last_rent_date_.assign(record.trans_date);
  }
  const std::string_view type = record.type_code;
  const __int128 amount = record.amount.TenThousandths();
  if (ContainsChar(type, 'I')) income_ += amount;
  if (ContainsChar(type, 'E')) expenses_ += amount;
  if (ContainsChar(type, 'D') && TrimBlanks(type) == kDepositCode) deposits_ += amount;
}

void SummaryTotals::Remove(const TransactionBytes& record) {
  const std::string_view type = record.type_code;
  const __int128 amount = record.amount.TenThousandths();
  if (ContainsChar(type, 'I')) income_ -= amount;
  if (ContainsChar(type, 'E')) expenses_ -= amount;
  if (ContainsChar(type, 'D') && TrimBlanks(type) == kDepositCode) deposits_ -= amount;
}

void SummaryTotals::SetLastRent(int32_t n_before, std::string_view stored_date) {
  last_rent_number_ = n_before;
  last_rent_date_.assign(stored_date);
}

SummaryFigures SummaryTotals::Figures() const {
  SummaryFigures figures;
  figures.transaction_count = std::max<int32_t>(count_, 0);
  if (count_ <= 0) {
    figures.last_rent_payment_date = std::string(kNoneOnRecord);
    return figures;
  }
  figures.register_empty = false;
  figures.income = Saturated(income_);
  figures.expenses = Saturated(expenses_);
  figures.balance = Saturated(income_ - expenses_);
  figures.deposits_collected = Saturated(deposits_);
  figures.last_rent_payment_date = Cp1252ToUtf8(TrimBlanks(last_rent_date_));
  return figures;
}

SummaryFigures ComputeSummaryFigures(const RegisterSnapshot& snapshot) {
  SummaryTotals totals;
  totals.SetCount(snapshot.Count());
  AddPiece(totals, snapshot, 1);
  return totals.Figures();
}

SummaryFigures ReadSummaryFigures(const DataDir& dir, std::string* error) {
  return SumRegister(dir, error).Figures();
}

bool ReadRegisterFingerprint(const DataDir& dir, RegisterFingerprint* out, std::string* error) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) {
    if (error) *error = state.error;
    return false;
  }
  RegisterFingerprint print;
  print.count = state.count;
  const std::filesystem::path rent = dir.Resolve("Rent.Dat");
  struct stat info {};
  if (io::Stat(rent, &info) != 0) {
    if (errno != ENOENT) {
      if (error) *error = "Cannot read " + rent.string() + ": " + std::strerror(errno);
      return false;
    }
  } else {
    print.rent_dat_exists = true;
    print.size = static_cast<uint64_t>(info.st_size);
    print.device = static_cast<uint64_t>(info.st_dev);
    print.inode = static_cast<uint64_t>(info.st_ino);
    print.modified_seconds = info.st_mtim.tv_sec;
    print.modified_nanoseconds = info.st_mtim.tv_nsec;
    print.changed_seconds = info.st_ctim.tv_sec;
    print.changed_nanoseconds = info.st_ctim.tv_nsec;
  }
  *out = print;
  return true;
}

bool RegisterSummary::KeptFiguresHold() {
  if (!known_) return false;
  RegisterFingerprint now;
  if (!ReadRegisterFingerprint(dir_, &now, nullptr) || !(now == fingerprint_)) known_ = false;
  return known_;
}

bool RegisterSummary::UpToDate() { return KeptFiguresHold(); }

RegisterSummary::Result RegisterSummary::Current() {
  Result result;
  if (KeptFiguresHold()) {
    result.ok = true;
    result.figures = totals_.Figures();
    return result;
  }
  // A register changing under the walk gives figures of no one moment: they are shown, but
  // kept only when the register stood still from before the walk to after it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    RegisterFingerprint before;
    if (!ReadRegisterFingerprint(dir_, &before, &result.error)) return result;
    std::string error;
    SummaryTotals totals = SumRegister(dir_, &error);
    if (!error.empty()) {
      result.error = error;
      return result;
    }
    RegisterFingerprint after;
    if (!ReadRegisterFingerprint(dir_, &after, &result.error)) return result;
    result.ok = true;
    result.figures = totals.Figures();
    if (after == before && totals.Count() == before.count) {
      totals_ = std::move(totals);
      fingerprint_ = after;
      known_ = true;
      break;
    }
  }
  return result;
}

bool RegisterSummary::ReadStored(int32_t first, int32_t last, std::string* bytes) {
  const int32_t n = last - first + 1;
  RegisterBlockReader reader(dir_, /*with_unit_links=*/false);
  RegisterSnapshot block = reader.Read(first, n);
  if (!reader.Error().empty() || block.StoredRecords() < n) return false;
  std::string links;
  block.ReleaseBuffers(bytes, &links);
  return bytes->size() >= static_cast<std::size_t>(n) * kTransactionRecordSize;
}

void RegisterSummary::Update(int32_t first, int32_t last, const std::string& before) {
  known_ = false;
  std::string after;
  if (last >= first && !ReadStored(first, last, &after)) return;
  const int32_t old_count = totals_.Count();
  for (int32_t k = first; k <= last; ++k) {
    if (k <= old_count) totals_.Remove(StoredRecord(before, k - first));
    totals_.Add(k, StoredRecord(after, k - first));
  }
  totals_.SetCount(std::max(old_count, last));
  // The last rent payment was changed into something else: the one before it is looked for,
  // reading back from it (the only time a store reads more than its own records).
  const int32_t last_rent = totals_.LastRentNumber();
  if (last_rent >= first && last_rent <= last &&
      !SummaryTotals::IsRentPayment(StoredRecord(after, last_rent - first))) {
    RegisterBlockReader reader(dir_, /*with_unit_links=*/false);
    int32_t found = 0;
    std::string date;
    for (int32_t end = last_rent - 1; end >= 1 && found == 0;) {
      const int32_t start = std::max<int32_t>(1, end - kRegisterPieceRecords + 1);
      const RegisterSnapshot& block = reader.Read(start, end - start + 1);
      if (!reader.Error().empty() || block.StoredRecords() < block.Count()) return;
      for (int32_t i = block.Count(); i >= 1; --i) {
        if (SummaryTotals::IsRentPayment(block.Bytes(i))) {
          found = start + i - 1;
          date = std::string(block.Bytes(i).trans_date);
          break;
        }
      }
      end = start - 1;
    }
    totals_.SetLastRent(found, date);
  }
  RegisterFingerprint now;
  if (!ReadRegisterFingerprint(dir_, &now, nullptr) || now.count != totals_.Count()) return;
  fingerprint_ = now;
  known_ = true;
}

SaveResult RegisterSummary::Store(int32_t n, const TransactionRecord& record,
                                  std::string_view unit_id) {
  bool holding = KeptFiguresHold();
  std::string before;
  if (holding && n <= totals_.Count() && !ReadStored(n, n, &before)) holding = false;
  SaveResult result = StoreTransaction(dir_, n, record, unit_id);
  // A failed store changed nothing, but may have touched the files while taking itself back;
  // one with a warning may still be waiting in the journal to be finished.
  if (!result || !result.warning.empty() || !holding || n > totals_.Count() + 1) {
    known_ = false;
    return result;
  }
  Update(n, n, before);
  return result;
}

SaveResult RegisterSummary::StoreNew(const std::vector<NewTransaction>& transactions,
                                     const std::vector<CompanionFileChange>& files,
                                     int32_t* first) {
  const bool holding = KeptFiguresHold();
  int32_t stored_first = 0;
  SaveResult result = StoreNewTransactions(dir_, transactions, files, &stored_first);
  if (first) *first = stored_first;
  if (!result || !result.warning.empty() || !holding ||
      (!transactions.empty() && stored_first != totals_.Count() + 1)) {
    known_ = false;
    return result;
  }
  Update(totals_.Count() + 1, totals_.Count() + static_cast<int32_t>(transactions.size()), {});
  return result;
}

SaveResult RegisterSummary::Void(int32_t n) {
  bool holding = KeptFiguresHold();
  std::string before;
  if (holding && (n < 1 || n > totals_.Count() || !ReadStored(n, n, &before))) holding = false;
  SaveResult result = VoidTransaction(dir_, n);
  if (!result || !result.warning.empty() || !holding) {
    known_ = false;
    return result;
  }
  Update(n, n, before);
  return result;
}

PropertyFigures ComputePropertyFigures(const UnitTable& units, const TenantTable& tenants,
                                       Date today) {
  PropertyFigures figures;
  figures.units = static_cast<int64_t>(units.size());
  // Only the two fields looked at are taken from each record.
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (!tenants.Field(i, &TenantRecord::StreetAddress).empty()) ++figures.tenants;
  }
  figures.vacancies = figures.units - figures.tenants;
  figures.occupancy_rate = OccupancyRate(units, tenants);
  const int64_t now = DayNumber(today);
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    std::optional<Date> end = ParseDateText(tenants.Field(i, &TenantRecord::LeaseEnd));
    if (!end) continue;
    const int64_t days = DayNumber(*end) - now;
    if (days > 60 && days < 90) ++figures.expiring_in_90_days;
    if (days > 30 && days < 60) ++figures.expiring_in_60_days;
    if (days > 0 && days < 30) ++figures.expiring_in_30_days;
    if (days < 0) ++figures.expired;
  }
  return figures;
}

}  // namespace tenvora
