#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/data_dir.h"
#include "data/unit_records.h"
#include "reports/date_range.h"
#include "reports/register_scan.h"

namespace tenvora {

inline constexpr int kDefaultTodayLeaseDays = 60;

// Where a tenant stands with this month's rent; the rows are shown in this order.
enum class RentStanding { kLate = 0, kNotYetDue = 1, kPaid = 2 };

// A current tenant's rent for the month of `today`.
struct TodayRentRow {
  std::string unit;
  std::string tenant;
  Money rent;       // RentAmount's leading-number value
  int due_day = 1;  // RentDueDay's leading number, 1 when none, capped at the month's end
  Money received;   // income of this month with the tenant's name and unit
  Money still_due;  // rent less received, never below 0
  RentStanding standing = RentStanding::kNotYetDue;
};

struct TodayRent {
  // Empty when the section could be computed; otherwise what could not be read.
  std::string error;
  std::vector<TodayRentRow> rows;  // late, then not yet due, then paid; file order within each
  Money total_due;
  Money total_received;
  Money total_outstanding;
};

struct TodayLeaseRow {
  std::string unit;
  std::string tenant;
  std::string lease_end;  // as typed
  int64_t days_left = 0;  // negative once ended
};

struct TodayLeases {
  std::string error;
  std::vector<TodayLeaseRow> rows;  // soonest first
};

struct TodayVacantRow {
  std::string unit;
  bool has_record = false;  // a tenant record "Vacant" or without a name, not a missing one
  bool has_rent = false;    // the "Vacant" record gives a rent
  Money rent;
};

struct TodayVacant {
  std::string error;
  std::vector<TodayVacantRow> rows;  // in unit file order
};

struct TodayChecks {
  std::string error;
  int count = 0;
  Money total;
};

struct TodayMonth {
  int year = 0;
  int month = 0;
  Money income;    // "I" transactions dated in the month
  Money expenses;  // "E" transactions dated in the month
  Money Net() const { return income - expenses; }
};

struct TodayYear {
  std::string error;
  std::vector<TodayMonth> months;  // the twelve months ending with this one, oldest first
  Money income;
  Money expenses;
  Money Net() const { return income - expenses; }
};

struct TodayFigures {
  Date today;
  int lease_days = kDefaultTodayLeaseDays;
  TodayRent rent;
  TodayLeases leases;
  TodayVacant vacant;
  TodayChecks checks;
  TodayYear year;
  std::string occupancy_error;
  Money occupancy_rate;  // percent
};

// Which stored TransDates (Windows-1252, blank-padded to kTransDateWidth) are valid dates
// within `range`, with exactly StoredDateWithin's answers. Made for the pass over a long
// register, where nearly every record lies outside the range: when the text is one of the
// entry window's forms ending in a four-digit year (m/d/yyyy … mm-dd-yyyy, padded with
// spaces), that year is read from where it stands and, outside the range's years, rules the
// record out after a few loads and no branch on the form. The other records are read by
// StoredDateWithin.
class StoredDateFilter {
 public:
  explicit StoredDateFilter(DateRange range);

  bool Within(std::string_view field, Date* date) const {
    if constexpr (std::endian::native == std::endian::little) {
      if (field.size() == kWidth && OutsideYears(field.data())) return false;
    }
    return StoredDateWithin(field, range_, date);
  }

 private:
  static constexpr std::size_t kWidth = kTransDateWidth;

  static uint64_t EightBytes(const char* at) {
    uint64_t bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
  }

  // 0x80 in each byte of `bytes` that is a space, 0 in the others (exact: no borrow runs
  // from one byte into the next).
  static uint64_t SpaceBytes(uint64_t bytes) {
    constexpr uint64_t kLow = 0x7f7f7f7f7f7f7f7f;
    const uint64_t x = bytes ^ 0x2020202020202020;
    return ~(((x & kLow) + kLow) | x | kLow);
  }

  // Whether the field (little-endian loads) holds a text of 8 to 10 letters ending in a
  // separator and four digits, then spaces only, whose year lies outside the range's years.
  // Every date form ends with its year, so no other reading of the text could fall within.
  bool OutsideYears(const char* field) const {
    constexpr uint64_t kHigh = 0x8080808080808080;
    uint32_t last_four;
    std::memcpy(&last_four, field + 16, sizeof last_four);
    const uint64_t spaces = SpaceBytes(EightBytes(field + 8));
    // Letters past the 8th: 0, 1 or 2 for the forms read here (the text ends where the
    // spaces of bytes 8 … 15 begin).
    const int beyond = std::countr_zero(spaces) / 8;
    if (last_four != 0x20202020u || beyond > 2 || spaces != kHigh << (8 * beyond)) return false;
    // The separator before the year, then the year's four digits, in memory order.
    const uint64_t ending = EightBytes(field + 3) >> (8 * beyond);
    const auto separator = static_cast<unsigned char>(ending);
    const auto year = static_cast<uint32_t>(ending >> 8);
    const bool digits = ((year & 0xf0f0f0f0u) == 0x30303030u) &
                        (((year + 0x06060606u) & 0xf0f0f0f0u) == 0x30303030u);
    if ((!digits) | ((separator != '/') & (separator != '-'))) return false;
    // As a number whose order is the digits' order.
    const uint32_t key =
        (year & 0xff) << 24 | (year & 0xff00) << 8 | (year >> 8 & 0xff00) | year >> 24;
    return key < first_year_key_ || key > last_year_key_;
  }

  DateRange range_;
  uint32_t first_year_key_;  // the range's years as OutsideYears' keys
  uint32_t last_year_key_;
};

// Everything the Today window shows, from one read of the units, the tenants, Checks.dat and
// the register (in pieces). A file that cannot be read leaves the sections that need it with
// their `error` and the others computed. Nothing is written.
TodayFigures ComputeTodayFigures(const DataDir& dir, Date today,
                                 int lease_days = kDefaultTodayLeaseDays);

// The leases of the named tenants among `tenants` that end from `today` through `lease_days`
// days ahead, and those already ended while the tenant is still recorded; soonest first.
// A LeaseEnd that is no date is left out.
TodayLeases LeasesEnding(const TenantTable& tenants, Date today, int lease_days);
// The same from RentInfo.Dat, for a new horizon without reading the register again.
TodayLeases ReadLeasesEnding(const DataDir& dir, Date today, int lease_days);

// The amount of a Checks.dat line (date - payer - $amount - Check No.n): the leading-number
// value of the text after the last " - $" before " - Check No.", thousands commas left out;
// 0 for any other line.
Money CheckLineAmount(const std::string& line);

}  // namespace tenvora
