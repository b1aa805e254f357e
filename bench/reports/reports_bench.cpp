// The past due report, the rent roll and the printed register over generated registers of
// 100 000 and 1 000 000 transactions, against a streamed read of Rent.Dat (through one
// buffer of a register piece) measured in the same run; and the register view at 1 000 to
// 100 000. Run by hand, built in Release:
//   build/bench/reports/reports_bench
// Each benchmark runs five repetitions; the ratios at the end are of their medians. The
// reports read the register in pieces, so each should stay within a few times the streamed
// read at both sizes (the ratio flat from 100 000 to 1 000 000), and their peak memory,
// measured last in a child process per run, should be the same at both sizes. The printed
// register is measured for its last 1 000 transactions, so that its document (which does
// grow with what is printed) stays the same size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <QTableWidget>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "bench/support/median_reporter.h"
#include "bench/support/peak_memory.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "platform/qt_text.h"
#include "reports/past_due.h"
#include "reports/rent_roll.h"
#include "reports/today_window.h"
#include "surface/printer.h"
#include "surface/surface.h"
#include "transactions/printed_register.h"
#include "transactions/reg_view.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

constexpr int kUnits = 60;
constexpr int kReportSizes[] = {100000, 1000000};
constexpr int kViewSizes[] = {1000, 10000, 100000};
constexpr int kRepetitions = 5;
constexpr int32_t kListingTail = 1000;

class DiscardingPrinter : public Printer {
 public:
  void Print(const Document&) override {}
};

// A generated folder with the context a window gets; kept for the whole run.
struct Setup {
  explicit Setup(int count)
      : data(count, kUnits),
        clock(ToQDate(bench::LandlordData::kToday)),
        preferences(QString::fromStdString((data.Root() / "t.ini").string())),
        context(data.Dir(), dialogs, clock, printer, preferences) {
    LoadCompanyInfo(data.Dir(), context.Company());
    main.resize(TwipsToPixels(8985), TwipsToPixels(5580));
    context.SetMainWindow(&main);
  }
  bench::LandlordData data;
  ScriptedDialogs dialogs;
  FixedClock clock;
  DiscardingPrinter printer;
  Preferences preferences;
  AppContext context;
  QWidget main;
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

// --- What is measured, each a plain function so the memory pass can run it too ---

// The floor: Rent.Dat read from start to end through one buffer the size of a register
// piece, as the reports read it, with nothing done to the bytes.
std::size_t StreamRentDat(const Setup& setup) {
  return bench::StreamFile(setup.data.Path("Rent.Dat"));
}

// "Past Due Report", composed for the preview (the preview window itself not shown).
int PastDue(Setup& setup) {
  Surface& surface = setup.context.surface();
  ComposePastDueReport(surface, setup.context.Company(),
                       BuildPastDueReport(setup.data.Dir(), ReadTenants(setup.data.Dir()),
                                          bench::LandlordData::kToday));
  return surface.PageCount();
}

// The rent roll's "&Print" for last month, composed and handed to the printer.
int RentRollMay(Setup& setup) {
  Surface& surface = setup.context.surface();
  const RentRollReport report =
      BuildRentRoll(setup.data.Dir(), ReadTenants(setup.data.Dir()), "May", "2025");
  ComposeRentRoll(surface, setup.context.Company(), "May", "2025", report);
  return surface.PageCount();
}

// The printed register from 1 000 before the end.
int ListingTail(Setup& setup, int64_t count) {
  Surface& surface = setup.context.surface();
  ComposeRegisterListing(surface, setup.data.Dir(), static_cast<int32_t>(count) - kListingTail + 1,
                         bench::LandlordData::kToday);
  return surface.PageCount();
}

// "&Today...": the window made, every file read (the register once, in pieces), its tables
// filled and, unless `paint` is false, the window painted. The memory pass runs in a forked
// child, where the raster engine's thread pool cannot run (its threads stay in the parent):
// it leaves the painting out.
int TodayOpen(Setup& setup, bool paint = true) {
  TodayWindow window(setup.context, &setup.main);
  window.Reload();
  if (paint) {
    QImage screen = window.grab().toImage();
    benchmark::DoNotOptimize(screen.constBits());
  }
  return window.RentTable()->rowCount();
}

void BM_StreamRentDat(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(StreamRentDat(setup));
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(setup.data.Path("Rent.Dat")));
}

void BM_PastDueReport(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int pages = 0;
  for (auto _ : state) pages = PastDue(setup);
  state.counters["pages"] = pages;
}

void BM_RentRoll(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int pages = 0;
  for (auto _ : state) pages = RentRollMay(setup);
  state.counters["pages"] = pages;
}

void BM_RegisterListingTail(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int pages = 0;
  for (auto _ : state) pages = ListingTail(setup, state.range(0));
  state.counters["pages"] = pages;
}

void BM_TodayOpen(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int rows = 0;
  for (auto _ : state) rows = TodayOpen(setup);
  state.counters["rent_rows"] = rows;
}

// "View &Register" up to its first screen of rows painted (without the modal loop): the
// window made, the count read, the window painted with the rows it shows.
void BM_RegisterViewFirstScreen(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) {
    RegView view(setup.context, &setup.main);
    if (!view.Load()) state.SkipWithError("empty register");
    QImage screen = view.grab().toImage();
    benchmark::DoNotOptimize(screen.constBits());
  }
}

// Heap held by an open register view scrolled to its end, against the register's size. A
// view is opened and closed once first, so Qt's one-time caches are not counted as the
// view's.
void BM_RegisterViewMemory(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  {
    RegView warm(setup.context, &setup.main);
    warm.Load();
    warm.grab();
  }
  double held = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    auto view = std::make_unique<RegView>(setup.context, &setup.main);
    view->Load();
    view->grab();
    view->Grid()->scrollToBottom();
    view->grab();
    held = static_cast<double>(mallinfo2().uordblks - before);
    view.reset();
  }
  state.counters["view_bytes"] = held;
}

void ReportSizes(benchmark::internal::Benchmark* b) {
  for (int count : kReportSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->MinTime(0.2);
}

void ViewSizes(benchmark::internal::Benchmark* b) {
  for (int count : kViewSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StreamRentDat)->Apply(ReportSizes);
BENCHMARK(BM_PastDueReport)->Apply(ReportSizes);
BENCHMARK(BM_RentRoll)->Apply(ReportSizes);
BENCHMARK(BM_RegisterListingTail)->Apply(ReportSizes);
BENCHMARK(BM_TodayOpen)->Apply(ReportSizes);
BENCHMARK(BM_RegisterViewFirstScreen)->Apply(ViewSizes);
BENCHMARK(BM_RegisterViewMemory)->Apply(ViewSizes)->Iterations(3);

void PrintSummary(const bench::MedianReporter& reporter) {
  struct Measured {
    const char* bench;
    const char* label;
    std::function<void(Setup&, int64_t)> run;
  };
  const Measured measured[] = {
      {"BM_StreamRentDat", "streamed read of Rent.Dat",
       [](Setup& s, int64_t) { StreamRentDat(s); }},
      {"BM_PastDueReport", "past due report", [](Setup& s, int64_t) { PastDue(s); }},
      {"BM_RentRoll", "rent roll", [](Setup& s, int64_t) { RentRollMay(s); }},
      {"BM_RegisterListingTail", "printed register, last 1 000",
       [](Setup& s, int64_t count) { ListingTail(s, count); }},
      {"BM_TodayOpen", "Today window opened",
       [](Setup& s, int64_t) { TodayOpen(s, /*paint=*/false); }},
  };
  const int small = kReportSizes[0];
  const int large = kReportSizes[1];
  std::printf(
      "\nMedian time / median streamed read of Rent.Dat (target: within a few times, the "
      "same at both sizes):\n");
  std::printf("  %-32s %12s %12s %14s\n", "", "100 000", "1 000 000", "1M / 100k time");
  for (const Measured& m : measured) {
    const double floor_small = reporter.Median("BM_StreamRentDat", small);
    const double floor_large = reporter.Median("BM_StreamRentDat", large);
    const double a = reporter.Median(m.bench, small);
    const double b = reporter.Median(m.bench, large);
    if (a <= 0 || b <= 0 || floor_small <= 0 || floor_large <= 0) continue;
    std::printf("  %-32s %11.2fx %11.2fx %13.1fx\n", m.label, a / floor_small, b / floor_large,
                b / a);
  }
  std::printf("\nPeak memory grown by one run, in a child process (target: flat across sizes):\n");
  std::printf("  %-32s %12s %12s\n", "", "100 000", "1 000 000");
  for (const Measured& m : measured) {
    double peaks[2];
    for (int i = 0; i < 2; ++i) {
      Setup& setup = SetupFor(kReportSizes[i]);
      m.run(setup, kReportSizes[i]);  // warm: fonts and caches of the run are not counted
      peaks[i] = bench::PeakMegabytes([&] { m.run(setup, kReportSizes[i]); });
    }
    std::printf("  %-32s %9.1f MB %9.1f MB\n", m.label, peaks[0], peaks[1]);
  }
  std::printf("  (Rent.Dat: %.0f MB and %.0f MB)\n",
              std::filesystem::file_size(SetupFor(small).data.Path("Rent.Dat")) / 1048576.0,
              std::filesystem::file_size(SetupFor(large).data.Path("Rent.Dat")) / 1048576.0);
}

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tenvora::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
