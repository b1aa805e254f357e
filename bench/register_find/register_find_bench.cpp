// The register view's find over generated registers of 100 000 and 1 000 000 transactions,
// against a streamed read of Rent.Dat (through one buffer of a register piece) measured in
// the same run. Run by hand, built in Release:
//   build/bench/register_find/register_find_bench
// The text looked for matches only the last transaction, so the search reads the whole
// register: a payee's text (the usual case) and an amount's (each amount is then written
// out as the grid shows it). The register read through the data layer's blocks with nothing
// looked for is measured too: the part of the find's time that is reading. Each benchmark
// runs five repetitions; the ratios at the end are of their medians. Target: the payee search
// within 3 times the streamed read at both sizes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "bench/support/median_reporter.h"
#include "transactions/register_find.h"

namespace tenvora {
namespace {

constexpr int kSizes[] = {100000, 1000000};
constexpr int kRepetitions = 5;
constexpr const char* kPayeeText = "quincy-marsh";
constexpr const char* kAmountText = "98765.43";

// A landlord's folder whose last transaction alone holds the texts looked for.
struct Setup {
  explicit Setup(int count) : data(count), count(count) {
    const TransactionRecord last{"Zelda Quincy-Marsh", "I",
                                 "06/20/2025",         Money::FromCents(9876543),
                                 "June Payment",       "Rents Received"};
    if (!StoreTransaction(data.Dir(), count, last, "101").ok) std::abort();
  }
  bench::LandlordData data;
  int32_t count;
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

// The floor: Rent.Dat read from start to end through one buffer the size of a register
// piece, with nothing done to the bytes.
std::size_t StreamRentDat(const Setup& setup) {
  return bench::StreamFile(setup.data.Path("Rent.Dat"));
}

// The register read through the data layer's blocks alone, as the find reads it, with
// nothing looked for: what the find costs before it searches anything.
int32_t ReadBlocks(const Setup& setup) {
  int32_t stored = 0;
  RegisterBlockReader reader(setup.data.Dir(), false);
  for (int32_t first = 1; first <= setup.count; first += kRegisterPieceRecords) {
    const int32_t n = std::min<int32_t>(kRegisterPieceRecords, setup.count - first + 1);
    stored += reader.Read(first, n).StoredRecords();
  }
  return stored;
}

void BM_ReadRegisterBlocks(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ReadBlocks(setup));
}

void BM_StreamRentDat(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(StreamRentDat(setup));
}

// "Find" with the first transaction current: the match is the last one.
void FindLast(benchmark::State& state, const char* text) {
  const Setup& setup = SetupFor(state.range(0));
  const RegisterSearch search(text);
  if (search.Find(setup.data.Dir(), setup.count, 1, FindDirection::kNext).number != setup.count) {
    state.SkipWithError("the text did not match only the last transaction");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(search.Find(setup.data.Dir(), setup.count, 1, FindDirection::kNext));
  }
}
void BM_FindPayee(benchmark::State& state) { FindLast(state, kPayeeText); }
void BM_FindAmount(benchmark::State& state) { FindLast(state, kAmountText); }

void Sizes(benchmark::internal::Benchmark* b) {
  for (int count : kSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_StreamRentDat)->Apply(Sizes);
BENCHMARK(BM_ReadRegisterBlocks)->Apply(Sizes);
BENCHMARK(BM_FindPayee)->Apply(Sizes);
BENCHMARK(BM_FindAmount)->Apply(Sizes);

void PrintSummary(const bench::MedianReporter& reporter) {
  const std::pair<const char*, const char*> measured[] = {
      {"BM_ReadRegisterBlocks", "register blocks read only"},
      {"BM_FindPayee", "find a payee's text"},
      {"BM_FindAmount", "find an amount's text"}};
  std::printf(
      "\nMedian find / median streamed read of Rent.Dat, the match the last transaction "
      "(target: within 3x):\n");
  std::printf("  %-24s %12s %12s\n", "", "100 000", "1 000 000");
  for (const auto& [bench, label] : measured) {
    std::printf("  %-24s", label);
    for (const int count : kSizes) {
      const double floor = reporter.Median("BM_StreamRentDat", count);
      const double time = reporter.Median(bench, count);
      if (floor > 0 && time > 0) {
        std::printf(" %11.2fx", time / floor);
      } else {
        std::printf(" %12s", "-");
      }
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tenvora::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
