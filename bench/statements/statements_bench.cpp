// The balance report for "All" tenants (every statement gathered and composed into the one
// text Final Edit receives) over generated registers of 10 000, 100 000 and 1 000 000
// transactions of a landlord with 400 units, beside a streamed read of Rent.Dat measured in
// the same run. Run by hand, built with optimisation (RelWithDebInfo or Release):
//   build-rel/bench/statements/statements_bench
// Each benchmark runs seven repetitions; the table at the end gives the ratio of their
// medians (target: at most 10 at 1 000 000), the time per transaction (flat when the work is
// linear), and the peak memory of one report in a child process against the size of the text
// it makes (target: at most 3 times). The report gathers a long register and composes long
// statements on two threads or more (one a processor, up to four); the read is one thread.
// Times are elapsed times, what the user waits for; --profile prints processor time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
#include "data/unit_records.h"
#include "reports/balance.h"

namespace tenvora {
namespace {

constexpr int kUnits = 400;
constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kRepetitions = 7;

struct Setup {
  explicit Setup(int count) : data(count, kUnits) {
    // The tenants "All" lists: those with a street address, in file order.
    for (TenantRecord tenant : ReadTenants(data.Dir())) {
      if (!tenant.StreetAddress.empty()) tenants.push_back(std::move(tenant));
    }
  }
  bench::LandlordData data;
  std::vector<TenantRecord> tenants;
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

std::string AllStatements(const Setup& setup) {
  return BalanceReportText(setup.data.Dir(), setup.tenants, bench::LandlordData::kToday);
}

void BM_StreamRentDat(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(bench::StreamFile(setup.data.Path("Rent.Dat")));
}

void BM_BalanceReportAll(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = AllStatements(setup);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int count : kSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_StreamRentDat)->Apply(Sizes);
BENCHMARK(BM_BalanceReportAll)->Apply(Sizes);

void PrintSummary(const bench::MedianReporter& reporter) {
  std::printf("\nBalance report \"All\" (%d units) against the streamed read of Rent.Dat:\n",
              kUnits);
  std::printf("  %12s %10s %10s %8s %9s %11s %11s %9s\n", "transactions", "read ms", "report ms",
              "ratio", "us/row", "peak MB", "text MB", "peak/text");
  for (int count : kSizes) {
    const double floor = reporter.Median("BM_StreamRentDat", count);
    const double report = reporter.Median("BM_BalanceReportAll", count);
    if (floor <= 0 || report <= 0) continue;
    Setup& setup = SetupFor(count);
    std::size_t text_bytes = AllStatements(setup).size();  // also warms the caches
    const double peak = bench::PeakMegabytes([&] {
      const std::string text = AllStatements(setup);
      benchmark::DoNotOptimize(text.data());
    });
    const double text_mb = static_cast<double>(text_bytes) / (1024.0 * 1024.0);
    std::printf("  %12d %10.2f %10.2f %7.1fx %9.3f %11.1f %11.1f %8.2fx\n", count, floor, report,
                report / floor, report * 1000.0 / count, peak, text_mb, peak / text_mb);
  }
}

}  // namespace
}  // namespace tenvora

// "--dump=FOLDER": writes the report "All" at each size as FOLDER/statements-<n>.txt and
// ends, so the texts of two builds can be compared byte for byte.
int DumpReports(const char* folder) {
  for (const int count : tenvora::kSizes) {
    const tenvora::Setup setup(count);
    const std::filesystem::path path =
        std::filesystem::path(folder) / ("statements-" + std::to_string(count) + ".txt");
    const std::string text = tenvora::AllStatements(setup);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) return 1;
    std::printf("%s\n", path.c_str());
  }
  return 0;
}

// "--profile=N": makes the report "All" over N transactions a hundred times and ends, so that
// a profiler sees the report and hardly the making of the data. Prints the processor time
// of a report (user and system) beside that of a streamed read of Rent.Dat, medians of the
// hundred: on a shared machine these move less than the elapsed times.
double CpuMilliseconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int ProfileReports(int count) {
  const tenvora::Setup setup(count);
  constexpr int kRuns = 100;
  std::vector<double> report_ms;
  std::vector<double> read_ms;
  std::size_t bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    double start = CpuMilliseconds();
    bytes = tenvora::AllStatements(setup).size();
    report_ms.push_back(CpuMilliseconds() - start);
    start = CpuMilliseconds();
    benchmark::DoNotOptimize(tenvora::bench::StreamFile(setup.data.Path("Rent.Dat")));
    read_ms.push_back(CpuMilliseconds() - start);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double report = median(report_ms);
  const double read = median(read_ms);
  std::printf(
      "%d transactions, %zu bytes: report %.2f ms, read %.2f ms (processor time), "
      "ratio %.1fx, %.3f us/row\n",
      count, bytes, report, read, read > 0 ? report / read : 0.0, report * 1000.0 / count);
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dump=", 7) == 0) return DumpReports(argv[i] + 7);
    if (std::strncmp(argv[i], "--profile=", 10) == 0)
      return ProfileReports(std::atoi(argv[i] + 10));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tenvora::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
