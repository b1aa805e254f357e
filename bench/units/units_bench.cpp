// Reading the unit list, finding a tenant, and saving one unit and one tenant record, over
// generated data folders of 50 and 500 units, each with its tenant. Run by hand:
//   build/bench/units/units_bench
// A save reads and rewrites its whole file once, so from 50 to 500 units its cost may grow at
// most linearly (ratio under 10), and the fsync calls per save must not grow at all.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/file_store.h"
#include "data/unit_records.h"

namespace tenvora {
namespace {

constexpr int kSmall = 50;
constexpr int kLarge = 500;

const char* const kStreets[] = {"Maple Street", "Oak Avenue",  "Elm Drive", "Cedar Lane",
                                "Pine Court",   "Walnut Road", "Birch Way", "Lakeview Blvd"};
const char* const kCities[] = {"Springfield, IL 62704", "Columbus, OH 43215", "Madison, WI 53703",
                               "Lexington, KY 40507"};
const char* const kFirstNames[] = {"John",  "Mary",     "Robert", "Linda",
                                   "James", "Patricia", "David",  "Susan"};
const char* const kLastNames[] = {"Smith",  "Johnson", "Williams", "Brown",  "Jones",
                                  "Miller", "Davis",   "Garcia",   "Wilson", "Anderson"};
const char* const kBanks[] = {"First National Bank", "Midwest Savings & Loan",
                              "Heritage Mortgage Co.", "Citizens Trust"};

std::string Phone(std::mt19937& random) {
  char text[20];
  std::snprintf(text, sizeof text, "(%03u) 555-%04u", 200 + static_cast<unsigned>(random() % 700),
                static_cast<unsigned>(random() % 10000));
  return text;
}

std::string Dollars(unsigned whole) { return "$" + std::to_string(whole) + ".00"; }

UnitRecord MakeUnit(int n, std::mt19937& random) {
  UnitRecord unit;
  unit.UnitId = "U" + std::to_string(1000 + n);
  unit.StreetAddress = std::to_string(100 + random() % 9000) + " " + kStreets[random() % 8] +
                       (random() % 3 == 0 ? " Apt " + std::to_string(1 + random() % 12) : "");
  unit.CityStateZip = kCities[random() % 4];
  unit.Bedrooms = std::to_string(1 + random() % 4);
  unit.GarageBays = std::to_string(random() % 3);
  unit.Furnished = random() % 4 == 0 ? "Yes" : "No";
  unit.HouseValue = Dollars(80000 + 1000 * (random() % 200));
  unit.MortgageCompany = kBanks[random() % 4];
  unit.MortgageAddress = std::to_string(1 + random() % 900) + " Main Street";
  unit.MortgageCityStateZip = kCities[random() % 4];
  unit.InsuranceAgent =
      std::string(kFirstNames[random() % 8]) + " " + kLastNames[random() % 10] + " Insurance";
  unit.AgentPhone = Phone(random);
  unit.UnitComments = random() % 2 ? "Roof replaced 1998; new water heater" : "";
  return unit;
}

TenantRecord MakeTenant(const UnitRecord& unit, std::mt19937& random) {
  TenantRecord tenant;
  tenant.UnitId = unit.UnitId;
  tenant.StreetAddress = unit.StreetAddress;
  tenant.CityStateZip = unit.CityStateZip;
  const unsigned rent = 450 + 25 * (random() % 20);
  tenant.RentAmount = Dollars(rent);
  if (random() % 10 == 0) {
    tenant.RenterName = std::string(kVacant);
    return tenant;
  }
  const char* last = kLastNames[random() % 10];
  tenant.RenterName = std::string(kFirstNames[random() % 8]) + " " + last;
  tenant.HomePhone = Phone(random);
  tenant.WorkPhone = random() % 3 ? Phone(random) : "";
  const unsigned month = 1 + random() % 12;
  tenant.LeaseStart = std::to_string(month) + "/1/2001";
  tenant.LeaseEnd = std::to_string(month) + "/1/2002";
  tenant.RentDueDay = "1";
  tenant.SecurityDeposit = Dollars(rent);
  tenant.PetDeposit = random() % 3 == 0 ? "$150.00" : "";
  tenant.OtherOccupants = random() % 2 ? std::string(kFirstNames[random() % 8]) + " " + last : "";
  tenant.PetTypes = tenant.PetDeposit.empty() ? "" : "Dog";
  tenant.CleaningFee = "$75.00";
  return tenant;
}

// A data folder of `count` units, each with its tenant record, in a temporary folder.
class GeneratedUnits {
 public:
  explicit GeneratedUnits(int count)
      : root_(std::filesystem::temp_directory_path() /
              ("tenvora-bench-units-" + std::to_string(::getpid()) + "-" + std::to_string(count))),
        dir_(root_) {
    std::filesystem::create_directories(root_);
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<Record> units;
    std::vector<Record> tenants;
    for (int n = 1; n <= count; ++n) {
      UnitRecord unit = MakeUnit(n, random);
      units.push_back(unit.ToRecord());
      tenants.push_back(MakeTenant(unit, random).ToRecord());
    }
    std::string error;
    if (!WriteRecordFile(dir_, "RentUnit.Dat", units, &error) ||
        !WriteRecordFile(dir_, "RentInfo.Dat", tenants, &error)) {
      std::fprintf(stderr, "Cannot set up %s: %s\n", root_.c_str(), error.c_str());
    }
  }
  ~GeneratedUnits() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const DataDir& Dir() const { return dir_; }

 private:
  std::filesystem::path root_;
  DataDir dir_;
};

const GeneratedUnits& Units(int count) {
  static std::map<int, std::unique_ptr<GeneratedUnits>> folders;
  auto& slot = folders[count];
  if (!slot) slot = std::make_unique<GeneratedUnits>(count);
  return *slot;
}

// Times the operation alone, by the wall clock as the user waits for it (the disk's flushes
// included), into the "us_per_op" counter; the setting up of each save stays outside.
class OpTimer {
 public:
  explicit OpTimer(benchmark::State& state) : state_(state) {}
  template <typename Op>
  void Time(Op&& op) {
    const auto start = std::chrono::steady_clock::now();
    op();
    total_ += std::chrono::steady_clock::now() - start;
  }
  ~OpTimer() {
    state_.counters["us_per_op"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(total_).count(),
                           benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::duration total_{};
};

void BM_ReadUnits(benchmark::State& state) {
  const DataDir& dir = Units(static_cast<int>(state.range(0))).Dir();
  OpTimer timer(state);
  for (auto _ : state) {
    timer.Time([&] {
      const UnitTable units = ReadUnits(dir);
      if (units.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("wrong unit count");
      }
      benchmark::DoNotOptimize(&units);
    });
  }
}

// The last unit's tenant: the whole file is gone through before the match.
void BM_FindTenant(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const DataDir& dir = Units(count).Dir();
  const std::string unit_id = "U" + std::to_string(1000 + count);
  OpTimer timer(state);
  for (auto _ : state) {
    timer.Time([&] {
      std::optional<TenantRecord> tenant = FindTenant(dir, unit_id);
      if (!tenant) state.SkipWithError("tenant not found");
      benchmark::DoNotOptimize(tenant);
    });
  }
}

// Counts the fsync calls the timed saves make, per save.
class SyncCounter {
 public:
  explicit SyncCounter(benchmark::State& state) : state_(state), start_(FileSyncCount()) {}
  ~SyncCounter() {
    const double per_save = state_.iterations() == 0
                                ? 0.0
                                : static_cast<double>(FileSyncCount() - start_) /
                                      static_cast<double>(state_.iterations());
    state_.counters["fsyncs_per_save"] = per_save;
  }

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

// An existing unit in the middle of the file, saved with one field changing between two
// texts of the same length, so that the file keeps its size from one save to the next.
void BM_SaveUnit(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const DataDir& dir = Units(count).Dir();
  std::optional<UnitRecord> unit = FindUnit(dir, "U" + std::to_string(1000 + count / 2));
  if (!unit) {
    state.SkipWithError("unit not found");
    return;
  }
  bool flip = false;
  OpTimer timer(state);
  SyncCounter syncs(state);
  for (auto _ : state) {
    unit->UnitComments = (flip = !flip) ? "Painted 2001" : "Carpet 2002 ";
    timer.Time([&] {
      SaveResult result = SaveUnit(dir, *unit);
      if (!result) state.SkipWithError(result.error.c_str());
    });
  }
}

void BM_SaveTenant(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const DataDir& dir = Units(count).Dir();
  std::optional<TenantRecord> tenant = FindTenant(dir, "U" + std::to_string(1000 + count / 2));
  if (!tenant) {
    state.SkipWithError("tenant not found");
    return;
  }
  bool flip = false;
  OpTimer timer(state);
  SyncCounter syncs(state);
  for (auto _ : state) {
    tenant->WorkPhone = (flip = !flip) ? "(217) 555-0101" : "(217) 555-0202";
    timer.Time([&] {
      SaveResult result = SaveTenant(dir, *tenant);
      if (!result) state.SkipWithError(result.error.c_str());
    });
  }
}

BENCHMARK(BM_ReadUnits)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTenant)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveUnit)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveTenant)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each run's per-op time and fsync count so the 500/50 comparison can be printed last.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // By function and size alone: the saves' names also carry "/real_time".
      Figures& figures = figures_[run.run_name.function_name + "/" + run.run_name.args];
      figures.real_us = run.GetAdjustedRealTime();
      figures.cpu_us = run.GetAdjustedCPUTime();
      auto syncs = run.counters.find("fsyncs_per_save");
      if (syncs != run.counters.end()) figures.syncs = syncs->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // True when every save stayed under the limits.
  bool PrintSummary() const {
    std::printf("\n%d units / %d units (saves: ratio under 10, fsyncs per save unchanged):\n",
                kLarge, kSmall);
    bool ok = true;
    for (const char* name : {"BM_ReadUnits", "BM_FindTenant", "BM_SaveUnit", "BM_SaveTenant"}) {
      auto small = figures_.find(std::string(name) + "/" + std::to_string(kSmall));
      auto large = figures_.find(std::string(name) + "/" + std::to_string(kLarge));
      if (small == figures_.end() || large == figures_.end() || small->second.real_us <= 0 ||
          small->second.cpu_us <= 0) {
        continue;
      }
      const double real_ratio = large->second.real_us / small->second.real_us;
      const double cpu_ratio = large->second.cpu_us / small->second.cpu_us;
      std::printf("  %-14s %6.2fx real time, %6.2fx CPU time", name, real_ratio, cpu_ratio);
      if (small->second.syncs >= 0) {
        std::printf(", fsyncs per save %g -> %g", small->second.syncs, large->second.syncs);
        // The real time is mostly the disk's flushes; the CPU time shows the file's growth.
        const bool fine =
            real_ratio < 10.0 && cpu_ratio < 10.0 && small->second.syncs == large->second.syncs;
        std::printf("  %s", fine ? "ok" : "OVER");
        ok = ok && fine;
      }
      std::printf("\n");
    }
    return ok;
  }

 private:
  struct Figures {
    double real_us = 0;
    double cpu_us = 0;
    double syncs = -1;  // none for the reads
  };
  std::map<std::string, Figures> figures_;
};

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tenvora::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
