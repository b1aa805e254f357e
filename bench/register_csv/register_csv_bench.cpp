// The register view's "Export to CSV" over generated registers of 10 000, 100 000 and
// 1 000 000 transactions, against a floor measured in the same run: writing the same bytes
// to a new file, through writes of the same sizes, and flushing it to disk. Run by hand, built
// with optimisation:
//   build-rel/bench/register_csv/register_csv_bench
// Each benchmark runs five repetitions; the summary at the end gives, per size, the median
// export over the median floor (target: within 2 times), microseconds per row, and the peak
// memory one export adds, measured in a child process (target: the same at every size), and
// what composing alone (reading the register and making the rows, no file) costs a row.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
#include "transactions/register_csv.h"

namespace tenvora {
namespace {

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kRepetitions = 5;

struct Setup {
  explicit Setup(int count) : data(count), count(count) {
    std::string error;
    const bool made = WriteRegisterCsv(
        data.Dir(),
        [&](std::string_view piece) {
          bytes += piece;
          pieces.push_back(piece.size());
          return true;
        },
        kRegisterPieceRecords, &error);
    if (!made) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
  }
  std::filesystem::path Target() const { return data.Root() / "Tenvora Register.csv"; }
  std::filesystem::path FloorFile() const { return data.Root() / "floor.csv"; }

  bench::LandlordData data;
  int count;
  std::string bytes;                // what the export writes, for the floor
  std::vector<std::size_t> pieces;  // and the size of each of its writes
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

// The floor: the export's bytes written to a new file through writes of the sizes the export
// makes, and flushed to disk.
void WriteAndSync(const Setup& setup) {
  const int fd = ::open(setup.FloorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  const char* at = setup.bytes.data();
  for (const std::size_t piece : setup.pieces) {
    for (std::size_t done = 0; done < piece;) {
      const ssize_t put = ::write(fd, at + done, piece - done);
      if (put <= 0) std::abort();
      done += static_cast<std::size_t>(put);
    }
    at += piece;
  }
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

// The export's own work without the file: the register read and every row composed, each
// stretch handed to a writer that drops it. Not part of the ratio; it shows what the disk
// leaves to the composing.
void Compose(const Setup& setup) {
  std::size_t size = 0;
  const bool made = WriteRegisterCsv(setup.data.Dir(), [&](std::string_view piece) {
    size += piece.size();
    return true;
  });
  if (!made || size != setup.bytes.size()) std::abort();
}

// The export as the register view makes it, after the file question: composed and written
// crash-safely to the file named.
void Export(const Setup& setup) {
  const RegisterCsvFileResult result = WriteRegisterCsvFile(setup.data.Dir(), setup.Target());
  if (!result.written) {
    std::fprintf(stderr, "%s%s\n", result.unreadable.c_str(), result.write_error.c_str());
    std::abort();
  }
}

void BM_WriteAndSync(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) WriteAndSync(setup);
}

void BM_ComposeCsv(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) Compose(setup);
}

void BM_ExportCsv(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) Export(setup);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int count : kSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_WriteAndSync)->Apply(Sizes);
BENCHMARK(BM_ComposeCsv)->Apply(Sizes);
BENCHMARK(BM_ExportCsv)->Apply(Sizes);

void PrintSummary(const bench::MedianReporter& reporter) {
  std::printf(
      "\nCSV export of the register / writing and flushing the same bytes (target: within 2x, "
      "memory flat):\n");
  std::printf("  %12s %10s %10s %10s %12s %12s %12s %14s\n", "transactions", "export", "floor",
              "ratio", "us per row", "peak memory", "file size", "compose/row");
  for (const int count : kSizes) {
    const double floor = reporter.Median("BM_WriteAndSync", count);
    const double time = reporter.Median("BM_ExportCsv", count);
    const double compose = reporter.Median("BM_ComposeCsv", count);
    if (floor <= 0 || time <= 0) continue;
    Setup& setup = SetupFor(count);
    const double peak = bench::PeakMegabytes([&] { Export(setup); });
    std::printf("  %12d %8.1fms %8.1fms %9.2fx %12.3f %9.1f MB %9.1f MB %11.0f ns\n", count, time,
                floor, time / floor, time * 1000.0 / count, peak, setup.bytes.size() / 1048576.0,
                compose * 1e6 / count);
  }
}

}  // namespace
}  // namespace tenvora

// "--dump=FOLDER": writes the export at each size as FOLDER/register-<n>.csv and ends, so the
// files of two builds can be compared byte for byte.
int DumpExports(const char* folder) {
  for (const int count : tenvora::kSizes) {
    const tenvora::bench::LandlordData data(count);
    const std::filesystem::path target =
        std::filesystem::path(folder) / ("register-" + std::to_string(count) + ".csv");
    const tenvora::RegisterCsvFileResult result = tenvora::WriteRegisterCsvFile(data.Dir(), target);
    if (!result.written) {
      std::fprintf(stderr, "%s%s\n", result.unreadable.c_str(), result.write_error.c_str());
      return 1;
    }
    std::printf("%s\n", target.c_str());
  }
  return 0;
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--dump=", 7) == 0) return DumpExports(argv[i] + 7);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tenvora::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
