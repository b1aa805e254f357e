// Reviewing a bank's CSV statement of 10 000 and 100 000 lines against a register of
// 1 000 000 transactions (the reports' generated landlord folder). Run by hand, built with
// optimisation:
//   build-rel/bench/bank_import/bank_import_bench
// Measured, each five times (the figures are medians):
//   - reading the CSV with its mapping and proposing each line's payee, type, category, unit
//     and memo from the lists (no register): the work that grows with the statement;
//   - the one pass over the register in pieces (category last used, already entered);
//   - the whole review, both together.
// Targets: microseconds per statement line flat across the two sizes (a matching that
// compared every line with every line or every payee would grow tenfold), and the register
// read once: the pass reads each of its pieces one time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/reports/landlord_data.h"
#include "common/format.h"
#include "statements/bank_maps.h"
#include "statements/import_match.h"

namespace tenvora {
namespace {

constexpr int kRegister = 1000000;
constexpr int kLines[] = {10000, 100000};
constexpr int kRepetitions = 5;

bench::LandlordData& Register() {
  static bench::LandlordData data(kRegister);
  return data;
}

// A bank's export: tenants' rent (the names as a bank writes them), bills of a few regular
// payees, and card purchases at shops nobody entered yet, over the register's last months.
std::string StatementCsv(int lines) {
  static const char* const kTenants[] = {"ANN LEE", "BOB RAY",      "CORA ORTIZ", "DAN NOVAK",
                                         "EVE KIM", "FINN SCHMIDT", "GAIL PATEL"};
  static const char* const kBills[] = {"ACE HARDWARE #1234", "CITY WATER DEPT AUTOPAY",
                                       "POS PURCHASE ACE HARDWARE", "ONLINE PMT CITY WATER DEPT"};
  std::mt19937 random(static_cast<unsigned>(lines));
  std::string csv = "Date,Description,Amount,Memo\r\n";
  csv.reserve(static_cast<std::size_t>(lines) * 60);
  for (int i = 0; i < lines; ++i) {
    const Date date = AddDays(bench::LandlordData::kToday, -static_cast<int>(random() % 365));
    std::string name;
    std::string amount;
    switch (random() % 3) {
      case 0:
        name = kTenants[random() % std::size(kTenants)];
        amount = std::to_string(450 + (random() % 12) * 25) + ".00";
        break;
      case 1:
        name = kBills[random() % std::size(kBills)];
        amount = "-" + std::to_string(random() % 600) + "." + std::to_string(10 + random() % 90);
        break;
      default:
        name = "SHOP " + std::to_string(random() % 5000) + " SPRINGFIELD";
        amount = "-" + std::to_string(1 + random() % 90) + ".99";
        break;
    }
    csv += FormatDate(date, "mm/dd/yyyy") + "," + name + "," + amount + ",card " +
           std::to_string(i) + "\r\n";
  }
  return csv;
}

const std::string& Csv(int lines) {
  static std::map<int, std::string> made;
  std::string& csv = made[lines];
  if (csv.empty()) csv = StatementCsv(lines);
  return csv;
}

BankMapping Mapping() {
  BankMapping mapping;
  mapping.name = "Bench Bank";
  mapping.memo_column = 4;
  return mapping;
}

std::vector<ImportRow> ReadAndPropose(int lines) {
  StatementRead read = ReadCsvStatement(Csv(lines), Mapping(), "statement.csv");
  if (!read.ok) std::abort();
  ImportKnowledge knowledge;
  std::string error;
  if (!ReadImportKnowledge(Register().Dir(), &knowledge, &error)) std::abort();
  return ProposeRows(read.statement, knowledge);
}

void BM_ReadAndPropose(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Register();
  for (auto _ : state) benchmark::DoNotOptimize(ReadAndPropose(lines));
}

int32_t ExpectedPieces() { return (kRegister + kRegisterPieceRecords - 1) / kRegisterPieceRecords; }

void BM_RegisterPass(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::vector<ImportRow> proposed = ReadAndPropose(lines);
  int already = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ImportRow> rows = proposed;
    state.ResumeTiming();
    RegisterPassResult pass = MatchAgainstRegister(Register().Dir(), rows);
    if (!pass.ok || pass.pieces_read != ExpectedPieces()) {
      state.SkipWithError("the register was not read once, piece by piece");
      return;
    }
    already = 0;
    for (const ImportRow& row : rows) already += row.already_entered ? 1 : 0;
  }
  state.counters["pieces"] = ExpectedPieces();
  state.counters["already_entered"] = already;
}

void BM_WholeReview(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Register();
  for (auto _ : state) {
    std::vector<ImportRow> rows = ReadAndPropose(lines);
    benchmark::DoNotOptimize(MatchAgainstRegister(Register().Dir(), rows));
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int lines : kLines) b->Arg(lines);
  b->ArgName("lines")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK(BM_ReadAndPropose)->Apply(Sizes);
BENCHMARK(BM_RegisterPass)->Apply(Sizes);
BENCHMARK(BM_WholeReview)->Apply(Sizes);

class Medians : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        const std::string name = run.benchmark_name();
        // Processor time: the figures are about the work, which a busy machine's waits hide.
        medians_[name.substr(0, name.find('/'))][Lines(name)] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& bench, int lines) const {
    auto it = medians_.find(bench);
    if (it == medians_.end()) return 0;
    auto at = it->second.find(lines);
    return at == it->second.end() ? 0 : at->second;
  }

 private:
  static int Lines(const std::string& name) {
    const std::size_t at = name.find("lines:");
    return at == std::string::npos ? 0 : std::stoi(name.substr(at + 6));
  }
  std::map<std::string, std::map<int, double>> medians_;
};

void PrintSummary(const Medians& medians) {
  std::printf("\nAgainst a register of 1 000 000 transactions (medians of processor time):\n");
  std::printf("  %-40s %12s %12s %8s\n", "", "10 000", "100 000", "ratio");
  auto per_line = [&](const char* bench, const char* label) {
    double values[2];
    for (int i = 0; i < 2; ++i) values[i] = medians.Median(bench, kLines[i]) * 1000.0 / kLines[i];
    std::printf("  %-40s %10.2fus %10.2fus %7.2fx\n", label, values[0], values[1],
                values[0] > 0 ? values[1] / values[0] : 0);
  };
  per_line("BM_ReadAndPropose", "read and propose, per line");
  per_line("BM_WholeReview", "whole review, per line");
  const double pass[2] = {medians.Median("BM_RegisterPass", kLines[0]),
                          medians.Median("BM_RegisterPass", kLines[1])};
  std::printf("  %-40s %10.1fms %10.1fms %7.2fx\n", "register pass (read once, in pieces)", pass[0],
              pass[1], pass[0] > 0 ? pass[1] / pass[0] : 0);
  const double whole[2] = {medians.Median("BM_WholeReview", kLines[0]),
                           medians.Median("BM_WholeReview", kLines[1])};
  std::printf("  %-40s %10.2fus per line\n", "whole review, each line past 10 000",
              (whole[1] - whole[0]) * 1000.0 / (kLines[1] - kLines[0]));
  std::printf(
      "Target: the per-line figures flat (ratio near 1x); the register pass reads its %d "
      "pieces once whatever the statement's length.\n",
      ExpectedPieces());
}

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::Medians medians;
  benchmark::RunSpecifiedBenchmarks(&medians);
  tenvora::PrintSummary(medians);
  benchmark::Shutdown();
  return 0;
}
