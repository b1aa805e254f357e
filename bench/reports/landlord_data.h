/*
 * Builds a throwaway landlord data folder in the temp directory for the benchmarks, and gives them
 * a plain file read as the baseline to compare against. The LandlordData constructor writes all
 * five files in one pass: RentInfo.Dat, Company.Dat, Rent.Dat, UnitLink.Dat and Rent.IDX. Its
 * random draws are seeded from the transaction count, so the same count yields the same files. The
 * destructor deletes the folder, and StreamFile only counts bytes without decoding them.
 */
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/date.h"
#include "common/format.h"
#include "data/data_dir.h"
#include "data/record_file.h"
#include "data/register.h"
#include "data/unit_records.h"

namespace tenvora::bench {

// The floor every register benchmark compares with: the file read from start to end through
// one buffer the size of a register piece, with nothing done to the bytes. Returns the bytes
// read.
inline std::size_t StreamFile(const std::filesystem::path& path) {
  // Static, so the buffer is allocated once on the first call and not again in timed runs.
  static std::vector<char> buffer(kRegisterPieceRecords * kTransactionRecordSize);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened reads as 0 bytes, the same as an empty one.
  if (fd < 0) return 0;
  std::size_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    // Stops at end of file (0) or on a read error (-1), keeping what was counted so far.
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return total;
}

// A landlord's data folder: `units` units each with a tenant (a few vacant), and a register
// of `count` transactions, month after month up to `today`: every tenant's rent in the
// first days of the month (memo "<Month> Payment"), then expenses, deposits, fees and the
// odd voided entry.
class LandlordData {
 public:
  static constexpr Date kToday{2025, 6, 20};

  // The process id, count and units in the name keep different sizes and concurrent runs in
  // separate folders.
  LandlordData(int count, int units = 60)
      : root_(std::filesystem::temp_directory_path() /
              ("tenvora-bench-reports-" + std::to_string(::getpid()) + "-" + std::to_string(count) +
               "-" + std::to_string(units))),
        dir_(root_) {
    std::filesystem::create_directories(root_);
    std::mt19937 random(static_cast<unsigned>(count));

    std::string tenants;
    for (int u = 0; u < units; ++u) {
      TenantRecord tenant;
      tenant.UnitId = UnitId(u);
      tenant.StreetAddress = std::to_string(100 + u) + " Elm Street";
      tenant.CityStateZip = "Springfield, IL 62701";
      // With 60 units, units 7, 32 and 57 are vacant.
      tenant.RenterName = u % 25 == 7 ? std::string(kVacant) : Name(u);
      // For u = 13: due on day 4, rent 475.00.
      tenant.RentDueDay = std::to_string(1 + u % 5);
      tenant.RentAmount = std::to_string(450 + (u % 12) * 25) + ".00";
      tenants += EncodeRecord(tenant.ToRecord());
    }
    Write("RentInfo.Dat", tenants);
    Write("Company.Dat", EncodeRecord({"Oakfield Property Management"}) +
                             EncodeRecord({"1200 Main Street, Suite 4"}) +
                             EncodeRecord({"Springfield, IL 62701"}) +
                             EncodeRecord({"(217) 555-0142"}));

    // A long register is a busy landlord's, not a longer history: past 150 years the months
    // grow fuller instead, so every date keeps a four-digit year.
    const int per_month = std::max(units + units / 10, (count + 1799) / 1800);
    // Starts far enough back that the last record lands in June 2025. For example, 100 records at
    // 66 a month start in May 2025.
    Date month = AddMonths(Date{kToday.year, kToday.month, 1}, -((count - 1) / per_month));
    std::string rent;
    std::string links;
    rent.reserve(static_cast<std::size_t>(count) * kTransactionRecordSize);
    links.reserve(static_cast<std::size_t>(count) * kUnitLinkRecordSize);
    int n = 0;
    while (n < count) {
      for (int i = 0; i < per_month && n < count; ++i, ++n) {
        TransactionRecord record;
        std::string unit = UnitId(i % units);
        // Drawn for every record, so the random sequence does not depend on which branch runs.
        const int day = 1 + static_cast<int>(random() % 28);
        // The first `units` records of each month are rent, one per unit, dated on its due day for
        // its rent amount.
        if (i < units) {
          record = {Name(i),
                    "I",
                    FormatDate(Date{month.year, month.month, 1 + i % 5}, "mm/dd/yyyy"),
                    Money::FromCents(45000 + (i % 12) * 2500),
                    MonthName(month.month) + " Payment",
                    "Rents Received"};
        } else {
          // Columns are type code, memo and category, and payee; an empty payee takes the unit's
          // tenant name.
          static const char* const kinds[][3] = {{"E", "Repairs", "Ace Hardware"},
                                                 {"E", "Utilities", "City Water Dept"},
                                                 {"D", "Deposit", ""},
                                                 {"F", "Late Fee", ""},
                                                 {"C", "Credit", ""}};
          const auto& kind = kinds[random() % 5];
          const int u = static_cast<int>(random() % units);
          unit = UnitId(u);
          // Amounts run from 0 to 599.99. Deposits are shifted down by 200.00 and can be negative.
          record = {kind[2][0] ? kind[2] : Name(u),
                    kind[0],
                    std::to_string(month.month) + "/" + std::to_string(day) + "/" +
                        std::to_string(month.year),
                    Money::FromCents(static_cast<int64_t>(random() % 60000) -
                                     (kind[1][0] == 'D' ? 20000 : 0)),
                    kind[1],
                    kind[1]};
        }
        // About one record in 200 is voided.
        if (random() % 200 == 0) record = VoidedRecord(record);
        rent += EncodeTransactionRecord(record);
        // UnitLink.Dat gets one unit per transaction, in the same order as Rent.Dat.
        links += EncodeUnitLinkRecord(unit);
      }
      month = AddMonths(month, 1);
    }
    Write("Rent.Dat", rent);
    Write("UnitLink.Dat", links);
    Write("Rent.IDX", std::to_string(count) + "\r\n");
  }
  ~LandlordData() {
    std::error_code ec;
    // Uses the error_code overload so a failed removal does not throw from the destructor.
    std::filesystem::remove_all(root_, ec);
  }
  // Copying is deleted because each copy's destructor would remove the same folder.
  LandlordData(const LandlordData&) = delete;
  LandlordData& operator=(const LandlordData&) = delete;

  const DataDir& Dir() const { return dir_; }
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Path(const char* name) const { return root_ / name; }

 private:
  // For example, u = 0 gives 101, u = 9 gives 110, and u = 23 gives 304.
  static std::string UnitId(int u) { return std::to_string(101 + u / 10 * 100 + u % 10); }
  static std::string Name(int u) {
    static const char* const first[] = {"Ann",  "Bob",  "Cora", "Dan",  "Eve",  "Finn", "Gail",
                                        "Hugo", "Iris", "Jack", "Kate", "Liam", "Mona"};
    static const char* const last[] = {"Lee",   "Ray",   "Ortiz",  "Novak", "Kim",   "Schmidt",
                                       "Patel", "Brown", "Okafor", "Rossi", "Murphy"};
    // The lists give 13 × 11 = 143 names. From u = 143 an initial is added, so u = 143 gives "Ann
    // Lee B.".
    return std::string(first[u % 13]) + " " + last[(u / 13) % 11] +
           (u >= 143 ? " " + std::string(1, static_cast<char>('A' + u / 143)) + "." : "");
  }
  void Write(const char* name, const std::string& bytes) const {
    // Binary mode writes the encoded bytes exactly as given, and truncation replaces any earlier
    // file.
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path root_;
  DataDir dir_;
};

}  // namespace tenvora::bench
