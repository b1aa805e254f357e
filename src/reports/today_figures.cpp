#include "reports/today_figures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "common/codepage.h"
#include "common/number_text.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/stored_fields.h"
#include "data/unit_records.h"
#include "reports/register_scan.h"

namespace tenvora {
namespace {

// Why a file that a reader reported unreadable could not be read, for the section's message.
std::string FileProblem(const DataDir& dir, std::string_view name) {
  const std::filesystem::path path = dir.Resolve(name);
  const std::string file(path.filename().string());
  struct stat info {};
  if (io::Stat(path, &info) != 0) return file + ": " + std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return file + " is not a file";
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file + ": " + std::strerror(errno);
  io::Close(fd, path);
  return file + " could not be read";
}

std::string RegisterProblem(const DataDir& dir) {
  const TransactionCountState state = ReadTransactionCountState(dir);
  if (!state.readable) return state.error.empty() ? FileProblem(dir, "Rent.IDX") : state.error;
  return FileProblem(dir, "Rent.Dat");
}

std::string Unreadable(std::string_view what, const std::string& problem) {
  return "The " + std::string(what) + " could not be read: " + problem + ".";
}

Date MonthStart(Date date, int months_back) {
  return AddMonths(Date{date.year, date.month, 1}, -months_back);
}

int DueDay(std::string_view rent_due_day, Date today) {
  const int day = LeadingInt(rent_due_day);
  return std::clamp(day <= 0 ? 1 : day, 1, DaysInMonth(today.year, today.month));
}

// The key OutsideYears compares: the four ASCII digits of `year` as a big-endian number.
uint32_t YearKey(int year) {
  if (year < 0) return 0;
  if (year > 9999) return UINT32_MAX;
  uint32_t key = 0;
  for (int divisor = 1000; divisor > 0; divisor /= 10) {
    key = key << 8 | static_cast<uint32_t>('0' + year / divisor % 10);
  }
  return key;
}

}  // namespace

StoredDateFilter::StoredDateFilter(DateRange range)
    : range_(range),
      first_year_key_(YearKey(range.from.year)),
      last_year_key_(YearKey(range.to.year)) {}

Money CheckLineAmount(const std::string& line) {
  const std::size_t number = line.rfind(" - Check No.");
  if (number == std::string::npos) return Money();
  const std::size_t dollar = line.rfind(" - $", number);
  if (dollar == std::string::npos) return Money();
  // The amount is as typed in the checks window, which takes thousands commas.
  std::string amount;
  for (const char c : line.substr(dollar + 4, number - dollar - 4)) {
    if (c != ',') amount += c;
  }
  return LeadingMoney(amount);
}

TodayLeases LeasesEnding(const TenantTable& tenants, Date today, int lease_days) {
  TodayLeases leases;
  const int64_t today_number = DayNumber(today);
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    const std::string_view renter = tenants.Field(i, &TenantRecord::RenterName);
    if (!IsNamedRenter(renter)) continue;
    const std::string_view lease_end = tenants.Field(i, &TenantRecord::LeaseEnd);
    const std::optional<Date> end = ParseDateText(lease_end);
    if (!end) continue;
    const int64_t days = DayNumber(*end) - today_number;
    if (days > lease_days) continue;
    leases.rows.push_back({std::string(tenants.Field(i, &TenantRecord::UnitId)),
                           std::string(renter), std::string(TrimBlanks(lease_end)), days});
  }
  std::stable_sort(
      leases.rows.begin(), leases.rows.end(),
      [](const TodayLeaseRow& a, const TodayLeaseRow& b) { return a.days_left < b.days_left; });
  return leases;
}

TodayLeases ReadLeasesEnding(const DataDir& dir, Date today, int lease_days) {
  bool readable = true;
  const TenantTable tenants = ReadTenants(dir, &readable);
  if (!readable) {
    TodayLeases leases;
    leases.error = Unreadable("tenants", FileProblem(dir, "RentInfo.Dat"));
    return leases;
  }
  return LeasesEnding(tenants, today, lease_days);
}

TodayFigures ComputeTodayFigures(const DataDir& dir, Date today, int lease_days) {
  TodayFigures figures;
  figures.today = today;
  figures.lease_days = lease_days;

  bool units_readable = true;
  bool tenants_readable = true;
  const UnitTable units = ReadUnits(dir, &units_readable);
  const TenantTable tenants = ReadTenants(dir, &tenants_readable);
  const std::string units_error =
      units_readable ? std::string() : Unreadable("units", FileProblem(dir, "RentUnit.Dat"));
  const std::string tenants_error =
      tenants_readable ? std::string() : Unreadable("tenants", FileProblem(dir, "RentInfo.Dat"));

  // One pass over the register: the twelve months' income and expenses, and this month's
  // income of each current tenant (the balance report's matching: trimmed payee equal to the
  // RenterName, unit link equal to the UnitId).
  const Date first_month = MonthStart(today, 11);
  const DateRange year_range{first_month,
                             Date{today.year, today.month, DaysInMonth(today.year, today.month)}};
  std::vector<TodayMonth> months(12);
  for (int i = 0; i < 12; ++i) {
    const Date start = AddMonths(first_month, i);
    months[i].year = start.year;
    months[i].month = start.month;
  }
  // The named tenants, by their index in `tenants`; their fields are looked at in place.
  std::vector<std::size_t> current;
  for (std::size_t i = 0; i < tenants.size(); ++i) {
    if (IsNamedRenter(tenants.Field(i, &TenantRecord::RenterName))) current.push_back(i);
  }
  auto current_field = [&](std::size_t i, std::string TenantRecord::*member) {
    return tenants.Field(current[i], member);
  };
  std::vector<Money> received(current.size());
  // The pass reads Rent.Dat only, and looks at a record's bytes no further than it must:
  // the stored date (most of a long register lies outside the twelve months and is passed
  // over on its year's digits), then the type, then the payee. The unit links are read
  // afterwards, for this month's income whose payee is a current tenant's name only.
  struct Candidate {
    int32_t number;
    const std::vector<std::size_t>* owners_by_name;  // rows of `current` with this payee
    Money amount;
  };
  std::vector<Candidate> candidates;
  std::map<std::string, std::vector<std::size_t>, std::less<>> by_name;
  for (std::size_t i = 0; i < current.size(); ++i) {
    by_name[Utf8ToCp1252(current_field(i, &TenantRecord::RenterName))].push_back(i);
  }
  const int first_month_index = first_month.year * 12 + first_month.month - 1;
  const int this_month_index = today.year * 12 + today.month - 1;
  const StoredDateFilter in_year(year_range);
  std::string scan_error;
  const int32_t count = ForEachRegisterPiece(
      dir, /*with_unit_links=*/false,
      [&](const RegisterSnapshot& piece, int32_t first) {
        const int32_t stored = piece.StoredRecords();
        if (stored <= 0) return;
        // The records lie one after another; only the date is looked at before it passes.
        const char* const records = piece.Bytes(1).payee.data();
        for (int32_t i = 1; i <= stored; ++i) {
          const char* const bytes =
              records + static_cast<std::size_t>(i - 1) * kTransactionRecordSize;
          Date date;
          if (!in_year.Within(std::string_view(bytes + kTransDateOffset, kTransDateWidth), &date)) {
            continue;
          }
          const TransactionBytes record = RegisterSnapshot::BytesOf(bytes);
          const std::string_view type = stored::Trim(record.type_code);
          const bool income = type == kIncomeCode;
          if (!income && type != kExpenseCode) continue;
          const int month_index = date.year * 12 + date.month - 1;
          TodayMonth& month = months[month_index - first_month_index];
          (income ? month.income : month.expenses) += record.amount;
          if (!income || month_index != this_month_index) continue;
          const auto named = by_name.find(stored::Trim(record.payee));
          if (named == by_name.end()) continue;
          candidates.push_back({first + i - 1, &named->second, record.amount});
        }
      },
      kRegisterPieceRecords, &scan_error);
  bool register_readable = scan_error.empty() && RegisterReadable(dir, count);

  // The unit links of the candidates, a stretch at a time (they lie close together, near the
  // register's end). The link file is opened even when no candidate needs it, so that one
  // that is there but cannot be read makes the register unreadable as for the other reports.
  if (register_readable) {
    RegisterBlockReader links(dir, /*with_unit_links=*/true);
    int32_t block_first = 0;
    int32_t block_count = 0;
    const RegisterSnapshot* block = nullptr;
    for (std::size_t c = 0; c < candidates.size() && links.Error().empty(); ++c) {
      const Candidate& candidate = candidates[c];
      if (!block || candidate.number >= block_first + block_count) {
        block_first = candidate.number;
        block_count = std::min<int32_t>(kRegisterPieceRecords,
                                        candidates.back().number - candidate.number + 1);
        block = &links.Read(block_first, block_count);
        if (!links.Error().empty()) break;
      }
      const UnitLinkRecord link = block->UnitLink(candidate.number - block_first + 1);
      const std::string_view unit = link.TrimmedUnitId();
      for (const std::size_t i : *candidate.owners_by_name) {
        if (current_field(i, &TenantRecord::UnitId) == unit) received[i] += candidate.amount;
      }
    }
    register_readable = links.Error().empty();
  }
  const std::string register_error =
      register_readable ? std::string() : Unreadable("register", RegisterProblem(dir));

  // Year at a glance.
  if (!register_error.empty()) {
    figures.year.error = register_error;
  } else {
    figures.year.months = months;
    for (const TodayMonth& month : months) {
      figures.year.income += month.income;
      figures.year.expenses += month.expenses;
    }
  }

  // Rent this month.
  if (!tenants_error.empty() || !register_error.empty()) {
    figures.rent.error = !tenants_error.empty() ? tenants_error : register_error;
  } else {
    for (std::size_t i = 0; i < current.size(); ++i) {
      TodayRentRow row;
      row.unit = current_field(i, &TenantRecord::UnitId);
      row.tenant = current_field(i, &TenantRecord::RenterName);
      row.rent = LeadingMoney(current_field(i, &TenantRecord::RentAmount));
      row.due_day = DueDay(current_field(i, &TenantRecord::RentDueDay), today);
      row.received = received[i];
      row.still_due = std::max(row.rent - row.received, Money());
      if (row.still_due <= Money()) {
        row.standing = RentStanding::kPaid;
      } else {
        row.standing = today.day > row.due_day ? RentStanding::kLate : RentStanding::kNotYetDue;
      }
      figures.rent.total_due += row.rent;
      figures.rent.total_received += row.received;
      figures.rent.total_outstanding += row.still_due;
      figures.rent.rows.push_back(std::move(row));
    }
    std::stable_sort(figures.rent.rows.begin(), figures.rent.rows.end(),
                     [](const TodayRentRow& a, const TodayRentRow& b) {
                       return static_cast<int>(a.standing) < static_cast<int>(b.standing);
                     });
  }

  // Leases ending.
  if (!tenants_error.empty()) {
    figures.leases.error = tenants_error;
  } else {
    figures.leases = LeasesEnding(tenants, today, lease_days);
  }

  // Vacant units: the first tenant record of each unit decides, as everywhere else.
  if (!units_error.empty() || !tenants_error.empty()) {
    figures.vacant.error = !units_error.empty() ? units_error : tenants_error;
  } else {
    // Unit id -> the index of its first tenant record.
    std::map<std::string_view, std::size_t> first_record;
    for (std::size_t i = 0; i < tenants.size(); ++i) {
      first_record.emplace(tenants.Field(i, &TenantRecord::UnitId), i);
    }
    for (std::size_t u = 0; u < units.size(); ++u) {
      const std::string_view unit = units.Field(u, &UnitRecord::UnitId);
      const auto found = first_record.find(unit);
      const std::string_view renter = found == first_record.end()
                                          ? std::string_view()
                                          : tenants.Field(found->second, &TenantRecord::RenterName);
      if (found != first_record.end() && IsNamedRenter(renter)) continue;
      TodayVacantRow row;
      row.unit = unit;
      row.has_record = found != first_record.end();
      const std::string_view rent = row.has_record
                                        ? tenants.Field(found->second, &TenantRecord::RentAmount)
                                        : std::string_view();
      if (row.has_record && renter == kVacant && !TrimBlanks(rent).empty()) {
        row.has_rent = true;
        row.rent = LeadingMoney(rent);
      }
      figures.vacant.rows.push_back(std::move(row));
    }
  }

  // Occupancy this month.
  if (!units_error.empty() || !tenants_error.empty()) {
    figures.occupancy_error = !units_error.empty() ? units_error : tenants_error;
  } else {
    figures.occupancy_rate = OccupancyRate(units, tenants);
  }

  // Checks waiting for the next deposit: one bare line per check.
  const std::filesystem::path checks_path = dir.Resolve("Checks.dat");
  bool checks_readable = false;
  const std::vector<std::string> lines = ReadAllLines(checks_path, &checks_readable);
  struct stat info {};
  if (!checks_readable && !(io::Stat(checks_path, &info) != 0 && errno == ENOENT)) {
    figures.checks.error = Unreadable("checks", FileProblem(dir, "Checks.dat"));
  } else {
    for (const std::string& line : lines) {
      if (TrimBlanks(line).empty()) continue;
      ++figures.checks.count;
      figures.checks.total += CheckLineAmount(line);
    }
  }
  return figures;
}

}  // namespace tenvora
