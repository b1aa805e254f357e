// Reading and summing the register, and storing one transaction, over generated registers of
// 1 000, 10 000 and 100 000 transactions. Run by hand:
//   build/bench/register/register_bench
// The summary of a register should cost little more than reading its bytes, and a store
// should cost the same whatever the register's size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "data/register.h"
#include "data/summary.h"

namespace tenvora {
namespace {

constexpr int kSizes[] = {1000, 10000, 100000};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A register like a landlord's: rents, expenses, deposits, some voids; one unit link each.
class GeneratedRegister {
 public:
  explicit GeneratedRegister(int count)
      : root_(
            std::filesystem::temp_directory_path() /
            ("tenvora-bench-register-" + std::to_string(::getpid()) + "-" + std::to_string(count))),
        dir_(root_) {
    std::filesystem::create_directories(root_);
    std::mt19937 random(static_cast<unsigned>(count));
    const char* const types[] = {"I", "I", "I", "E", "E", "D", "C", "F"};
    std::string rent;
    std::string links;
    rent.reserve(static_cast<std::size_t>(count) * kTransactionRecordSize);
    for (int n = 1; n <= count; ++n) {
      TransactionRecord record;
      const char* type = types[random() % 8];
      record.TypeCode = type;
      record.Payee = "Tenant " + std::to_string(random() % 200);
      record.TransDate =
          std::to_string(1 + random() % 12) + "/" + std::to_string(1 + random() % 28) + "/2001";
      record.Amount = Money::FromCents(static_cast<int64_t>(random() % 200000) - 10000);
      record.Memo = "March Payment";
      record.Category = type[0] == 'I' ? "Rents Received" : "Repairs";
      if (random() % 50 == 0) record = VoidedRecord(record);
      rent += EncodeTransactionRecord(record);
      links += EncodeUnitLinkRecord("U" + std::to_string(random() % 60));
    }
    WriteBytes(root_ / "Rent.Dat", rent);
    WriteBytes(root_ / "UnitLink.Dat", links);
    WriteBytes(root_ / "Rent.IDX", std::to_string(count) + "\r\n");
  }
  ~GeneratedRegister() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const DataDir& Dir() const { return dir_; }
  std::filesystem::path Path(const char* name) const { return root_ / name; }

 private:
  std::filesystem::path root_;
  DataDir dir_;
};

const GeneratedRegister& Register(int count) {
  static std::map<int, std::unique_ptr<GeneratedRegister>> registers;
  auto& slot = registers[count];
  if (!slot) slot = std::make_unique<GeneratedRegister>(count);
  return *slot;
}

// The floor: Rent.Dat's bytes into memory with one read.
void BM_ReadRentDatBytes(benchmark::State& state) {
  const auto path = Register(static_cast<int>(state.range(0))).Path("Rent.Dat");
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat info {};
    ::fstat(fd, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * kTransactionRecordSize);
}

// Both register files and the count, as every report starts.
void BM_ReadRegister(benchmark::State& state) {
  const DataDir& dir = Register(static_cast<int>(state.range(0))).Dir();
  for (auto _ : state) {
    RegisterSnapshot snapshot = ReadRegister(dir);
    benchmark::DoNotOptimize(snapshot.Count());
  }
}

// What the entry window runs after every save: read the register, compute the figures.
void BM_SummaryFigures(benchmark::State& state) {
  const DataDir& dir = Register(static_cast<int>(state.range(0))).Dir();
  for (auto _ : state) {
    SummaryFigures figures = ComputeSummaryFigures(ReadRegister(dir, /*with_unit_links=*/false));
    benchmark::DoNotOptimize(figures.balance);
  }
}

// The computation alone, over a snapshot already in memory.
void BM_SummaryComputeOnly(benchmark::State& state) {
  RegisterSnapshot snapshot = ReadRegister(Register(static_cast<int>(state.range(0))).Dir());
  for (auto _ : state) {
    SummaryFigures figures = ComputeSummaryFigures(snapshot);
    benchmark::DoNotOptimize(figures.balance);
  }
}

// Going through every record as the register view and reports do (decoded, with its link).
void BM_DecodeEveryRecord(benchmark::State& state) {
  RegisterSnapshot snapshot = ReadRegister(Register(static_cast<int>(state.range(0))).Dir());
  for (auto _ : state) {
    std::size_t total = 0;
    for (int32_t n = 1; n <= snapshot.Count(); ++n) {
      total += snapshot.Transaction(n).TrimmedPayee().size();
      total += snapshot.UnitLink(n).TrimmedUnitId().size();
    }
    benchmark::DoNotOptimize(total);
  }
}

// A correction of the last transaction: written in place, flushed; the count is read but not
// rewritten. Must not grow with the register.
void BM_StoreTransaction(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const DataDir& dir = Register(count).Dir();
  TransactionRecord record = ReadTransaction(dir, count);
  for (auto _ : state) {
    SaveResult result = StoreTransaction(dir, count, record, "U1");
    if (!result) state.SkipWithError(result.error.c_str());
  }
}

BENCHMARK(BM_ReadRentDatBytes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRegister)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SummaryFigures)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SummaryComputeOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeEveryRecord)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreTransaction)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    std::printf(
        "\nSummary figures (read + compute) / reading Rent.Dat's bytes (target within 3x):\n");
    for (int size : kSizes) {
      Ratio("BM_SummaryFigures/", "BM_ReadRentDatBytes/", size);
    }
    std::printf("StoreTransaction at 100000 / at 1000 (target about 1):\n");
    Ratio("BM_StoreTransaction/", "BM_StoreTransaction/", 100000, 1000);
  }

 private:
  void Ratio(const std::string& top, const std::string& bottom, int size,
             int bottom_size = 0) const {
    auto a = times_.find(top + std::to_string(size));
    auto b = times_.find(bottom + std::to_string(bottom_size ? bottom_size : size));
    if (a == times_.end() || b == times_.end() || b->second.first <= 0 || b->second.second <= 0) {
      return;
    }
    std::printf("  %7d: %.2fx real time, %.2fx CPU time\n", size, a->second.first / b->second.first,
                a->second.second / b->second.second);
  }
  std::map<std::string, std::pair<double, double>> times_;  // real, CPU
};

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tenvora::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
