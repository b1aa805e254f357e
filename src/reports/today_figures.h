#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/money.h"
#include "data/data_dir.h"
#include "data/unit_records.h"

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
