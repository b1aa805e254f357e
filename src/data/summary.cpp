#include "data/summary.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "common/codepage.h"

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

// Adds up the figures one record at a time, in record order.
class SummaryAccumulator {
 public:
  void Add(const TransactionBytes& record) {
    if (ContainsRentsReceived(record.category)) last_rent_date_ = record.trans_date;
    const std::string_view type = record.type_code;
    const __int128 amount = record.amount.TenThousandths();
    if (ContainsChar(type, 'I')) income_ += amount;
    if (ContainsChar(type, 'E')) expenses_ += amount;
    if (ContainsChar(type, 'D') && TrimBlanks(type) == kDepositCode) deposits_ += amount;
  }

  // The date found so far points into the caller's bytes; keep a copy before they change.
  void KeepLastRentDate() {
    if (last_rent_date_.data() != kept_.data()) {
      kept_ = std::string(last_rent_date_);
      last_rent_date_ = kept_;
    }
  }

  SummaryFigures Finish(int32_t count) const {
    SummaryFigures figures;
    figures.transaction_count = std::max<int32_t>(count, 0);
    if (count <= 0) {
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

 private:
  // A total past what an amount can hold shows as the largest amount of its sign, never as
  // a sum wrapped round to the other sign.
  static Money Saturated(__int128 total) {
    constexpr __int128 kMax = Money::kMaxTenThousandths;
    return Money::FromTenThousandths(static_cast<int64_t>(std::clamp(total, -kMax, kMax)));
  }

  std::string_view last_rent_date_;
  std::string kept_;
  // Wider than an amount: a million large amounts never wrap.
  __int128 income_ = 0;
  __int128 expenses_ = 0;
  __int128 deposits_ = 0;
};

}  // namespace

SummaryFigures ComputeSummaryFigures(const RegisterSnapshot& snapshot) {
  const int32_t count = snapshot.Count();
  SummaryAccumulator sum;
  // Numbers past the stored records read as empty records, which add nothing and are no
  // rent payment, so the loop can stop at the data.
  const int32_t last = std::min(count, snapshot.StoredRecords());
  for (int32_t n = 1; n <= last; ++n) sum.Add(snapshot.Bytes(n));
  return sum.Finish(count);
}

SummaryFigures ReadSummaryFigures(const DataDir& dir) {
  SummaryAccumulator sum;
  const int32_t count =
      ForEachRegisterPiece(dir, false, [&sum](const RegisterSnapshot& piece, int32_t) {
        // Numbers past the stored records read as empty records, which add nothing.
        const int32_t stored = std::min(piece.Count(), piece.StoredRecords());
        for (int32_t n = 1; n <= stored; ++n) sum.Add(piece.Bytes(n));
        // The next piece reuses the buffer the last rent date points into.
        sum.KeepLastRentDate();
      });
  return sum.Finish(count);
}

PropertyFigures ComputePropertyFigures(const std::vector<UnitRecord>& units,
                                       const std::vector<TenantRecord>& tenants, Date today) {
  PropertyFigures figures;
  figures.units = static_cast<int64_t>(units.size());
  figures.tenants = std::count_if(tenants.begin(), tenants.end(),
                                  [](const TenantRecord& t) { return !t.StreetAddress.empty(); });
  figures.vacancies = figures.units - figures.tenants;
  figures.occupancy_rate = OccupancyRate(units, tenants);
  const int64_t now = DayNumber(today);
  for (const TenantRecord& tenant : tenants) {
    std::optional<Date> end = ParseDateText(tenant.LeaseEnd);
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
