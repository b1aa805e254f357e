// The transaction report, the property owner reports, the deposit report, the Schedule E
// report and a tenant's balance report over generated registers of 100 000 and 1 000 000
// transactions, 400 units and 20 owners, against the floor: streaming Rent.Dat and
// UnitLink.Dat from the page cache in pieces of the size the reports read. Run by hand:
//   build/bench/owner_reports/owner_reports_bench
// Each report over one month (the Schedule E report over one year, the balance report over
// the whole register) should take at most twice the floor, and its peak heap should be the
// same at both sizes. A listing of every transaction should lay out its pages in time linear
// in its rows. The table at the end gives the ratios of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "data/owner_records.h"
#include "data/record_file.h"
#include "reports/balance.h"
#include "reports/deposit_date.h"
#include "reports/prop_rpt.h"
#include "reports/schedule_e.h"
#include "reports/unit_rpt.h"
#include "surface/line_printer.h"
#include "surface/printer.h"
#include "surface/surface.h"

// Heap in use and its peak, for the memory counters: every allocation of the program passes
// here.
namespace {
std::atomic<std::size_t> heap_in_use{0};
std::atomic<std::size_t> heap_peak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const std::size_t now = heap_in_use += malloc_usable_size(p);
  std::size_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void Release(void* p) {
  if (!p) return;
  heap_in_use -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace tenvora {
namespace {

constexpr int kUnits = 400;
constexpr int kOwners = 20;
constexpr int64_t kCounts[] = {100000, 1000000};

class DiscardingPrinter : public Printer {
 public:
  void Print(const Document&) override {}
};

// The generated folder, with its units and their owners: unit u belongs to owner u % 20.
struct Setup {
  explicit Setup(int count) : data(count, kUnits) {
    std::string units;
    std::string owners;
    std::string unit_owners;
    int u = 0;
    for (const TenantRecord& tenant : ReadTenants(data.Dir())) {
      UnitRecord unit;
      unit.UnitId = tenant.UnitId;
      unit.StreetAddress = tenant.StreetAddress;
      unit.CityStateZip = tenant.CityStateZip;
      unit.HouseValue = "110000";
      units += EncodeRecord(unit.ToRecord());
      unit_owners += EncodeRecord(
          UnitOwnerRecord{tenant.UnitId, OwnerName(u++ % kOwners), "$35.00"}.ToRecord());
    }
    for (int o = 0; o < kOwners; ++o) {
      OwnerRecord owner;
      owner.Name = OwnerName(o);
      owners += EncodeRecord(owner.ToRecord());
      owner_names.push_back(owner.Name);
    }
    Write("RentUnit.Dat", units);
    Write("PropOwn.dat", owners);
    Write("PropUnit.dat", unit_owners);
  }
  static std::string OwnerName(int o) { return "Owner " + std::to_string(100 + o); }
  void Write(const char* name, const std::string& bytes) const {
    FILE* f = std::fopen(data.Path(name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  bench::LandlordData data;
  std::vector<std::string> owner_names;
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

// The last whole month of the generated register.
constexpr DateRange kMonth{Date{2025, 5, 1}, Date{2025, 5, 31}};

// Measures the heap peak of one run of `body` above what was in use before it.
template <typename Body>
std::size_t PeakOf(Body&& body) {
  const std::size_t before = heap_in_use.load();
  heap_peak = before;
  body();
  return heap_peak.load() - before;
}

template <typename Body>
void RunReport(benchmark::State& state, Body&& body) {
  SetupFor(state.range(0));
  std::size_t peak = 0;
  for (auto _ : state) peak = PeakOf(body);
  state.counters["peak_heap"] = static_cast<double>(peak);
}

// The floor: both register files read through one buffer of a piece's size.
void BM_StreamRegisterFiles(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  std::vector<char> buffer(static_cast<std::size_t>(kRegisterPieceRecords) *
                           kTransactionRecordSize);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const char* name : {"Rent.Dat", "UnitLink.Dat"}) {
      const int fd = ::open(setup.data.Path(name).c_str(), O_RDONLY);
      ssize_t got;
      off_t at = 0;
      while ((got = ::pread(fd, buffer.data(), buffer.size(), at)) > 0) {
        at += got;
        bytes += static_cast<std::size_t>(got) + static_cast<unsigned char>(buffer[0]);
      }
      ::close(fd);
    }
    benchmark::DoNotOptimize(bytes);
  }
}

// The register's own piece reader with nothing done per record: what every scan costs
// before a report looks at a record.
void BM_RegisterPiecesOnly(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) {
    int64_t records = 0;
    ForEachRegisterPiece(setup.data.Dir(), true,
                         [&](const RegisterSnapshot& piece, int32_t) { records += piece.Count(); });
    benchmark::DoNotOptimize(records);
  }
}

DiscardingPrinter printer;

void BM_TransactionReportAllUnits(benchmark::State& state) {
  Surface surface(printer);
  const CompanyInfo company{"Oakfield", "1200 Main", "Springfield", "555"};
  RunReport(state, [&] {
    const TransactionListing listing =
        BuildTransactionListing(SetupFor(state.range(0)).data.Dir(), std::nullopt, kMonth);
    ComposeTransactionListing(surface, company, std::nullopt, listing, false);
  });
}

void BM_OwnerReportAllOwners(benchmark::State& state) {
  const auto kind = static_cast<OwnerReportKind>(state.range(1));
  Surface surface(printer);
  RunReport(state, [&] {
    Setup& setup = SetupFor(state.range(0));
    const OwnerReports reports = BuildOwnerReports(setup.data.Dir(), kind, setup.owner_names,
                                                   ReadUnitOwners(setup.data.Dir()), kMonth);
    ComposeOwnerReports(surface, kind, reports, {"May-1-2025", "May-31-2025"}, false);
  });
}

void BM_DepositReport(benchmark::State& state) {
  RunReport(state, [&] {
    const std::string text = BuildDepositReport(SetupFor(state.range(0)).data.Dir(),
                                                {"05/01/2025", "05/31/2025"}, kMonth);
    benchmark::DoNotOptimize(text.data());
  });
}

// The totals alone: one pass for every unit.
void BM_ScheduleETotals(benchmark::State& state) {
  RunReport(state, [&] {
    const DataDir& dir = SetupFor(state.range(0)).data.Dir();
    const ScheduleE report = ComputeScheduleE(dir, ReadUnits(dir), 2024);
    benchmark::DoNotOptimize(report.totals.data());
  });
}

// The totals and the 400 pages printed (laid out for a printer that discards them).
void BM_ScheduleEAllUnits(benchmark::State& state) {
  DiscardingPrinter discard;
  RunReport(state, [&] {
    const DataDir& dir = SetupFor(state.range(0)).data.Dir();
    const UnitTable units = ReadUnits(dir);
    const ScheduleE report = ComputeScheduleE(dir, units, 2024);
    LinePrinter line_printer(discard, "Schedule E");
    PrintScheduleE(line_printer, units, report);
  });
}

// The generated tenants pay every month of the register, so a tenant's own ledger (and the
// statement) grows with it: `ledger` counts its entries.
void BM_BalanceReportOneTenant(benchmark::State& state) {
  std::size_t entries = 0;
  RunReport(state, [&] {
    const DataDir& dir = SetupFor(state.range(0)).data.Dir();
    const std::vector<TenantRecord> tenants = {ReadTenants(dir)[3]};
    const auto ledgers = GatherLedgers(dir, tenants);
    entries = ledgers[0].size();
    const std::string text = BalanceStatement(tenants[0], ledgers[0], bench::LandlordData::kToday);
    benchmark::DoNotOptimize(text.data());
  });
  state.counters["ledger"] = static_cast<double>(entries);
}

// Laying out a listing of range(0) rows: time per row should stay flat.
void BM_ListingLayout(benchmark::State& state) {
  std::vector<ListingRow> rows;
  for (int64_t n = 1; n <= state.range(0); ++n) {
    rows.push_back({static_cast<int32_t>(n), "05/12/2025", "Ace Hardware",
                    Money::FromCents(12345 + n % 1000), std::to_string(101 + n % 400), "Repairs",
                    "Replace kitchen faucet"});
  }
  const TransactionListing listing{rows, Money()};
  const CompanyInfo company{"Oakfield", "1200 Main", "Springfield", "555"};
  Surface surface(printer);
  for (auto _ : state) {
    ComposeTransactionListing(surface, company, std::nullopt, listing, false);
  }
  state.counters["pages"] = surface.PageCount();
  state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int64_t count : kCounts) b->Args({count});
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void OwnerSizes(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 4; ++kind) {
    for (const int64_t count : kCounts) b->Args({count, kind});
  }
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StreamRegisterFiles)->Apply(Sizes);
BENCHMARK(BM_RegisterPiecesOnly)->Apply(Sizes);
BENCHMARK(BM_TransactionReportAllUnits)->Apply(Sizes);
BENCHMARK(BM_OwnerReportAllOwners)->Apply(OwnerSizes);
BENCHMARK(BM_DepositReport)->Apply(Sizes);
BENCHMARK(BM_ScheduleETotals)->Apply(Sizes);
BENCHMARK(BM_ScheduleEAllUnits)->Apply(Sizes);
BENCHMARK(BM_BalanceReportOneTenant)->Apply(Sizes);
BENCHMARK(BM_ListingLayout)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);

// Keeps the medians (and their peak heap) to print the ratios after the run.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  struct Median {
    double time = 0;
    double peak = 0;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      // "count/kind" or "count": the register's size first.
      const std::string& args = run.run_name.args;
      const std::size_t slash = args.find('/');
      const std::string name =
          run.run_name.function_name + (slash == std::string::npos ? "" : args.substr(slash));
      Median& m = medians_[{name, std::stoll(args.substr(0, slash))}];
      m.time = run.GetAdjustedRealTime();
      if (auto it = run.counters.find("peak_heap"); it != run.counters.end()) m.peak = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf("\nMedian time over the floor (streaming Rent.Dat and UnitLink.Dat):\n");
    for (const int64_t count : kCounts) {
      const auto floor = medians_.find({"BM_StreamRegisterFiles", count});
      if (floor == medians_.end()) continue;
      for (const auto& [key, m] : medians_) {
        if (key.second != count || key.first == floor->first.first ||
            key.first == "BM_ListingLayout") {
          continue;
        }
        std::printf("  %-36s %8lld transactions %7.2f x floor\n", key.first.c_str(),
                    static_cast<long long>(count), m.time / floor->second.time);
      }
    }
    std::printf("\nPeak heap at 1 000 000 over 100 000 transactions:\n");
    for (const auto& [key, m] : medians_) {
      if (key.second != kCounts[0] || m.peak <= 0) continue;
      if (auto it = medians_.find({key.first, kCounts[1]}); it != medians_.end()) {
        std::printf("  %-36s %9.0f bytes, ratio %.2f\n", key.first.c_str(), it->second.peak,
                    it->second.peak / m.peak);
      }
    }
    const auto small = medians_.find({"BM_ListingLayout", 1000});
    const auto large = medians_.find({"BM_ListingLayout", 100000});
    if (small != medians_.end() && large != medians_.end()) {
      std::printf("\nListing layout, 100 000 rows over 1 000 rows: %.1f (linear: 100)\n",
                  large->second.time / small->second.time);
    }
  }

 private:
  std::map<std::pair<std::string, int64_t>, Median> medians_;
};

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  tenvora::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
