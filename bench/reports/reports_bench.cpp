// The register view, the past due report and the rent roll over generated registers of
// 1 000, 10 000 and 100 000 transactions, against the time of reading Rent.Dat and
// UnitLink.Dat into memory. Run by hand:
//   build/bench/reports/reports_bench
// The register view should be ready, its first screen of rows painted, within twice the read
// time, and hold less than three times the two files' size; each report should be composed
// within three times the read time. The first screen is timed with the window's making
// (BM_RegisterViewFirstScreen) and without it (BM_RegisterViewLoadAndPaint); the reports on
// the run's surface and on a fresh one (fresh_surface:1, the first report of a run).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QTableView>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "bench/reports/landlord_data.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "platform/qt_text.h"
#include "reports/past_due.h"
#include "reports/rent_roll.h"
#include "surface/printer.h"
#include "surface/surface.h"
#include "transactions/reg_view.h"
#include "transactions/register_model.h"

namespace tenvora {
namespace {

// A small landlord's 60 units, and a large one's 400 (whose month of rents runs to 58 pages
// of rent roll).
constexpr std::pair<int, int> kSizes[] = {{1000, 60}, {10000, 60}, {100000, 60}, {100000, 400}};

class DiscardingPrinter : public Printer {
 public:
  void Print(const Document&) override {}
};

// A generated folder with the context a window gets; kept for the whole run.
struct Setup {
  Setup(int count, int units)
      : data(count, units),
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

// range(0) transactions over range(1) units.
Setup& SetupFor(const benchmark::State& state) {
  static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<Setup>> setups;
  auto& slot = setups[{state.range(0), state.range(1)}];
  if (!slot) {
    slot =
        std::make_unique<Setup>(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  }
  return *slot;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::filesystem::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::size_t FilesSize(const Setup& setup) {
  return std::filesystem::file_size(setup.data.Path("Rent.Dat")) +
         std::filesystem::file_size(setup.data.Path("UnitLink.Dat"));
}

// The yardstick: the two register files read into memory.
void BM_ReadRegisterFiles(benchmark::State& state) {
  const Setup& setup = SetupFor(state);
  for (auto _ : state) {
    std::string rent = ReadFile(setup.data.Path("Rent.Dat"));
    std::string links = ReadFile(setup.data.Path("UnitLink.Dat"));
    benchmark::DoNotOptimize(rent.data());
    benchmark::DoNotOptimize(links.data());
  }
  state.counters["file_bytes"] = static_cast<double>(FilesSize(setup));
}

// The register view's model filled, nothing painted yet.
void BM_RegisterViewModelReady(benchmark::State& state) {
  Setup& setup = SetupFor(state);
  for (auto _ : state) {
    RegView view(setup.context, &setup.main);
    if (!view.Load()) state.SkipWithError("empty register");
    benchmark::DoNotOptimize(view.Model()->rowCount());
  }
}

// "View &Register" up to its first screen of rows painted (without the modal loop): the
// window made, the register read into its model, the window painted.
void BM_RegisterViewFirstScreen(benchmark::State& state) {
  Setup& setup = SetupFor(state);
  for (auto _ : state) {
    RegView view(setup.context, &setup.main);
    if (!view.Load()) state.SkipWithError("empty register");
    QImage screen = view.grab().toImage();
    benchmark::DoNotOptimize(screen.constBits());
  }
}

// The same with the window's making (and closing) left out of the time, since its widgets
// (menu, grid, headers) are the same for any register: the read into the model and the
// paint of the first screen of rows.
void BM_RegisterViewLoadAndPaint(benchmark::State& state) {
  Setup& setup = SetupFor(state);
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<RegView>(setup.context, &setup.main);
    state.ResumeTiming();
    if (!view->Load()) state.SkipWithError("empty register");
    QImage screen = view->grab().toImage();
    benchmark::DoNotOptimize(screen.constBits());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}

// Heap held by an open register view, first screen painted, against the files' size. A
// view is opened and closed once first, so Qt's one-time caches (fonts, style) are not
// counted as the view's.
void BM_RegisterViewMemory(benchmark::State& state) {
  Setup& setup = SetupFor(state);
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
  const double files = static_cast<double>(FilesSize(setup));
  state.counters["view_bytes"] = held;
  state.counters["file_bytes"] = files;
  state.counters["view_per_file"] = held / files;
}

// The run's surface remembers the widths of the texts it has laid out, so a report printed
// again lays out faster than the first time. range(2) 1 composes every time on a new
// surface, as the first report of a run is; 0 on the run's one surface.
Surface& SurfaceFor(Setup& setup, const benchmark::State& state, std::unique_ptr<Surface>& fresh) {
  if (state.range(2) == 0) return setup.context.surface();
  fresh = std::make_unique<Surface>(setup.printer);
  return *fresh;
}

// "Past Due Report", composed for the preview (the preview window itself not shown); the
// register read as the report reads it, without the unit links.
void BM_PastDueReport(benchmark::State& state) {
  Setup& setup = SetupFor(state);
  const Date today = bench::LandlordData::kToday;
  int pages = 0;
  std::unique_ptr<Surface> fresh;
  for (auto _ : state) {
    Surface& surface = SurfaceFor(setup, state, fresh);
    const PastDueReport report =
        BuildPastDueReport(ReadRegister(setup.data.Dir(), /*with_unit_links=*/false),
                           ReadTenants(setup.data.Dir()), today);
    ComposePastDueReport(surface, setup.context.Company(), report);
    pages = surface.PageCount();
  }
  state.counters["pages"] = pages;
}

// The rent roll's "&Print" for last month, composed and handed to the printer.
void BM_RentRoll(benchmark::State& state) {
  Setup& setup = SetupFor(state);
  int pages = 0;
  std::unique_ptr<Surface> fresh;
  for (auto _ : state) {
    Surface& surface = SurfaceFor(setup, state, fresh);
    const RentRollReport report =
        BuildRentRoll(ReadRegister(setup.data.Dir()), ReadTenants(setup.data.Dir()), "May", "2025");
    ComposeRentRoll(surface, setup.context.Company(), "May", "2025", report);
    pages = surface.PageCount();
    state.counters["payments"] = static_cast<double>(report.entries.size());
  }
  state.counters["pages"] = pages;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (auto [count, units] : kSizes) b->Args({count, units});
  b->ArgNames({"transactions", "units"});
  b->Unit(benchmark::kMillisecond);
}

void ReportSizes(benchmark::internal::Benchmark* b) {
  for (int fresh : {0, 1}) {
    for (auto [count, units] : kSizes) b->Args({count, units, fresh});
  }
  b->ArgNames({"transactions", "units", "fresh_surface"});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadRegisterFiles)->Apply(Sizes);
BENCHMARK(BM_RegisterViewModelReady)->Apply(Sizes);
BENCHMARK(BM_RegisterViewFirstScreen)->Apply(Sizes);
BENCHMARK(BM_RegisterViewLoadAndPaint)->Apply(Sizes);
BENCHMARK(BM_RegisterViewMemory)->Apply(Sizes)->Iterations(3);
BENCHMARK(BM_PastDueReport)->Apply(ReportSizes);
BENCHMARK(BM_RentRoll)->Apply(ReportSizes);

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
