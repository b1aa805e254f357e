// Opening the transaction entry window over generated registers of 0, 1 000, 10 000 and
// 100 000 transactions, beside the summary figures alone. Run by hand (offscreen is fine):
//   QT_QPA_PLATFORM=offscreen build/bench/entry/entry_bench
// Opening reads the register once, for the summary figures: with 100 000 transactions it
// should cost no more than the summary figures plus an opening over an empty register. The
// ratio of the two is printed at the end (at most about 1).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/register.h"
#include "data/summary.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "surface/capturing_printer.h"
#include "transactions/trans_frm.h"

namespace tenvora {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A data folder as the first run leaves it, with a register of `count` transactions of a
// landlord with sixty units and a few dozen tenants.
class GeneratedData {
 public:
  explicit GeneratedData(int count)
      : root_(std::filesystem::temp_directory_path() /
              ("tenvora-bench-entry-" + std::to_string(::getpid()) + "-" + std::to_string(count))),
        dir_(root_) {
    std::filesystem::create_directories(root_);
    CreateDataFiles(dir_);
    std::string units;
    std::string tenants;
    for (int u = 0; u < 60; ++u) {
      const std::string id = "U" + std::to_string(u);
      units += "\"" + id + "\",\"" + std::to_string(u) + " Elm St\"";
      for (int f = 0; f < 11; ++f) units += ",\"\"";
      units += "\r\n";
      tenants += "\"" + id + "\",\"" + std::to_string(u) + " Elm St\",\"\",\"Tenant " +
                 std::to_string(u) + "\"";
      for (int f = 0; f < 11; ++f) tenants += ",\"\"";
      tenants += "\r\n";
    }
    WriteBytes(root_ / "RentUnit.Dat", units);
    WriteBytes(root_ / "RentInfo.Dat", tenants);

    std::mt19937 random(static_cast<unsigned>(count));
    const char* const types[] = {"I", "I", "I", "E", "E", "D", "C", "F"};
    std::string rent;
    std::string links;
    rent.reserve(static_cast<std::size_t>(count) * kTransactionRecordSize);
    for (int n = 1; n <= count; ++n) {
      TransactionRecord record;
      const char* type = types[random() % 8];
      record.TypeCode = type;
      record.Payee = "Tenant " + std::to_string(random() % 60);
      record.TransDate =
          std::to_string(1 + random() % 12) + "/" + std::to_string(1 + random() % 28) + "/2001";
      record.Amount = Money::FromCents(static_cast<int64_t>(random() % 200000));
      record.Memo = "March Payment";
      record.Category = type[0] == 'I' ? "Rents Received" : "Repairs";
      rent += EncodeTransactionRecord(record);
      links += EncodeUnitLinkRecord("U" + std::to_string(random() % 60));
    }
    WriteBytes(root_ / "Rent.Dat", rent);
    WriteBytes(root_ / "UnitLink.Dat", links);
    WriteBytes(root_ / "Rent.IDX", std::to_string(count) + "\r\n");
  }
  ~GeneratedData() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const DataDir& Dir() const { return dir_; }
  std::filesystem::path Path(const char* name) const { return root_ / name; }

 private:
  std::filesystem::path root_;
  DataDir dir_;
};

const GeneratedData& Data(int count) {
  static std::map<int, std::unique_ptr<GeneratedData>> folders;
  auto& slot = folders[count];
  if (!slot) slot = std::make_unique<GeneratedData>(count);
  return *slot;
}

void BM_SummaryFigures(benchmark::State& state) {
  const GeneratedData& data = Data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    SummaryFigures figures = ReadSummaryFigures(data.Dir());
    benchmark::DoNotOptimize(figures);
  }
}
BENCHMARK(BM_SummaryFigures)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "&Transactions" from the main menu with the window not yet loaded: its load, the opening
// preparation (payees, summary figures, next number) and showing it.
void BM_OpenTransactionWindow(benchmark::State& state) {
  const GeneratedData& data = Data(static_cast<int>(state.range(0)));
  ScriptedDialogs dialogs;
  FixedClock clock(QDate(2001, 3, 7));
  CapturingPrinter printer;
  Preferences preferences(QString::fromStdString(data.Path("bench.ini").string()));
  AppContext context(data.Dir(), dialogs, clock, printer, preferences);
  QWidget main;
  context.SetMainWindow(&main);
  for (auto _ : state) {
    TransFrm* window = TransFrm::Open(context);
    benchmark::DoNotOptimize(window->TransactionId());
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTransactionWindow)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that main() can compare them.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Real and CPU time per iteration; zeros when the benchmark did not run.
  std::pair<double, double> Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? std::pair<double, double>{} : it->second;
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;
};

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto open_full = reporter.Time("BM_OpenTransactionWindow/100000");
  const auto open_empty = reporter.Time("BM_OpenTransactionWindow/0");
  const auto summary = reporter.Time("BM_SummaryFigures/100000");
  // CPU time too: on a busy machine the real times wander.
  const std::pair<const char*, double (*)(const std::pair<double, double>&)> clocks[] = {
      {"real", [](const std::pair<double, double>& t) { return t.first; }},
      {"CPU", [](const std::pair<double, double>& t) { return t.second; }},
  };
  for (const auto& [clock, pick] : clocks) {
    const double full = pick(open_full);
    const double empty = pick(open_empty);
    const double figures = pick(summary);
    if (full <= 0 || empty <= 0 || figures <= 0) continue;
    std::printf(
        "%s time: opening over 100 000 transactions %.2f ms; summary figures %.2f ms + opening "
        "over an empty register %.2f ms = %.2f ms; ratio %.2f (at most about 1)\n",
        clock, full, figures, empty, figures + empty, full / (figures + empty));
  }
  benchmark::Shutdown();
  return 0;
}
