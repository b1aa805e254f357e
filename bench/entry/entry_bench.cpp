// Opening the transaction entry window over generated registers of 0, 1 000, 10 000 and
// 100 000 transactions; and its Save at 10 000, 100 000 and 1 000 000 beside StoreTransaction
// alone and a streamed read of Rent.Dat. Run by hand (offscreen is fine), built with
// optimisation:
//   QT_QPA_PLATFORM=offscreen build-rel/bench/entry/entry_bench
// Opening reads only the count. A Save with an existing payee and category stores the record
// and brings the kept summary figures up to date from it alone: it should cost at most twice
// StoreTransaction at every size (the table at the end gives the ratios of the medians of
// seven repetitions, beside what the save cost when it summed the register again).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/reports/landlord_data.h"
#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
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

// --- The entry window's Save at 10 000 to 1 000 000 transactions ---

constexpr int kSaveSizes[] = {10000, 100000, 1000000};
constexpr int kSaveRepetitions = 7;

// A context and an open entry window over a generated folder, kept for the run, with the
// summary figures known (as once General Information has been shown).
struct EntrySetup {
  explicit EntrySetup(int count)
      : data(Data(count)),
        clock(QDate(2001, 3, 7)),
        preferences(QString::fromStdString(data.Path("save.ini").string())),
        context(data.Dir(), dialogs, clock, printer, preferences) {
    context.SetMainWindow(&main);
    window = TransFrm::Open(context);
    context.Summary().Current();
    Save();  // the payee goes into the payee list once; every later save finds it there
  }
  ~EntrySetup() { delete window; }

  // A rent payment of an existing payee, category and unit typed in, then "&Save".
  void Fill() const {
    window->findChild<QComboBox*>("payeeCombo")->setEditText(QStringLiteral("Tenant 7"));
    window->findChild<QLineEdit*>("amountEdit")->setText(QStringLiteral("450.00"));
    window->findChild<QComboBox*>("categoryCombo")->setEditText(QStringLiteral("Rents Received"));
    window->findChild<QComboBox*>("unitCombo")->setEditText(QStringLiteral("U7"));
    window->findChild<QComboBox*>("memoCombo")->setEditText(QStringLiteral("March Payment"));
  }
  void Save() const {
    Fill();
    window->Save();
  }

  const GeneratedData& data;
  ScriptedDialogs dialogs;
  FixedClock clock;
  CapturingPrinter printer;
  Preferences preferences;
  AppContext context;
  QWidget main;
  TransFrm* window = nullptr;
};

EntrySetup& EntrySetupFor(int64_t count) {
  // Never destroyed: its window must not outlive the application object, which goes first.
  static auto* setups = new std::map<int64_t, std::unique_ptr<EntrySetup>>;
  auto& slot = (*setups)[count];
  if (!slot) slot = std::make_unique<EntrySetup>(static_cast<int>(count));
  return *slot;
}

TransactionRecord RentPayment() {
  TransactionRecord record;
  record.Payee = "Tenant 7";
  record.TypeCode = "I";
  record.TransDate = "03/07/2001";
  record.Amount = Money::FromCents(45000);
  record.Memo = "March Payment";
  record.Category = "Rents Received";
  return record;
}

// The floor: Rent.Dat read through one buffer of a register piece.
void BM_StreamRentDat(benchmark::State& state) {
  const EntrySetup& setup = EntrySetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(bench::StreamFile(setup.data.Path("Rent.Dat")));
}

// StoreTransaction alone: the next number, through the register journal.
void BM_StoreTransaction(benchmark::State& state) {
  const EntrySetup& setup = EntrySetupFor(state.range(0));
  int32_t n = ReadTransactionCount(setup.data.Dir());
  const TransactionRecord record = RentPayment();
  for (auto _ : state) {
    if (!StoreTransaction(setup.data.Dir(), ++n, record, "U7")) state.SkipWithError("not stored");
  }
}

// The entry window's "&Save" with the fields typed in (the typing not timed).
void BM_EntrySave(benchmark::State& state) {
  EntrySetup& setup = EntrySetupFor(state.range(0));
  setup.context.Summary().Current();  // the stores above changed the register behind it
  for (auto _ : state) {
    state.PauseTiming();
    setup.Fill();
    state.ResumeTiming();
    setup.window->Save();
  }
  if (!setup.dialogs.MessageTexts().isEmpty()) state.SkipWithError("a message was shown");
}

// What a save cost while it summed the register again after each store.
void BM_StoreAndSumAgain(benchmark::State& state) {
  const EntrySetup& setup = EntrySetupFor(state.range(0));
  int32_t n = ReadTransactionCount(setup.data.Dir());
  const TransactionRecord record = RentPayment();
  for (auto _ : state) {
    if (!StoreTransaction(setup.data.Dir(), ++n, record, "U7")) state.SkipWithError("not stored");
    benchmark::DoNotOptimize(ReadSummaryFigures(setup.data.Dir()));
  }
}

void SaveSizes(benchmark::internal::Benchmark* b) {
  for (int count : kSaveSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kSaveRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.1);
}

BENCHMARK(BM_StreamRentDat)->Apply(SaveSizes);
BENCHMARK(BM_StoreTransaction)->Apply(SaveSizes);
BENCHMARK(BM_EntrySave)->Apply(SaveSizes);
BENCHMARK(BM_StoreAndSumAgain)->Apply(SaveSizes);

// Keeps each run's time per iteration so that main() can compare them.
class RecordingReporter : public bench::MedianReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      times_[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    MedianReporter::ReportRuns(runs);
  }
  // Real and CPU time per iteration; zeros when the benchmark did not run.
  std::pair<double, double> Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? std::pair<double, double>{} : it->second;
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;
};

void PrintSaveSummary(const RecordingReporter& reporter) {
  std::printf(
      "\nThe entry window's Save against StoreTransaction alone (target: at most 2x) and the "
      "streamed read of Rent.Dat:\n");
  std::printf("  %12s %9s %9s %9s %11s %12s %11s %9s\n", "transactions", "read ms", "store ms",
              "save ms", "save/store", "sum-again ms", "save/read", "peak MB");
  for (int count : kSaveSizes) {
    const double floor = reporter.Median("BM_StreamRentDat", count);
    const double store = reporter.Median("BM_StoreTransaction", count);
    const double save = reporter.Median("BM_EntrySave", count);
    const double again = reporter.Median("BM_StoreAndSumAgain", count);
    if (floor <= 0 || store <= 0 || save <= 0) continue;
    EntrySetup& setup = EntrySetupFor(count);
    setup.Fill();
    const double peak = bench::PeakMegabytes([&] { setup.window->Save(); });
    setup.context.Summary().Forget();  // the child's store is not one the parent made
    std::printf("  %12d %9.2f %9.2f %9.2f %10.2fx %12.2f %10.2fx %9.1f\n", count, floor, store,
                save, save / store, again, save / floor, peak);
  }
}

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
  tenvora::PrintSaveSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
