// The two long documents of the register: the printed register from transaction no. 1 and
// the transaction report over every date, at 10 000, 100 000 and 1 000 000 transactions,
// against the floor measured in the same run: Rent.Dat read from start to end through one
// buffer of a register piece. Run by hand, built with optimisation (a RelWithDebInfo tree):
//   build-rel/bench/listings/listings_bench
// Each benchmark runs five repetitions; the table at the end gives, per size, the ratio of
// the medians to the floor, microseconds per row, the document's heap per row, and the peak
// memory of one run measured in a child process. The medians are of CPU time (wall time is
// shown beside them): on a shared machine the wall clock counts the others' work too.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/reports/landlord_data.h"
#include "bench/support/peak_memory.h"
#include "reports/unit_rpt.h"
#include "surface/printer.h"
#include "surface/render.h"
#include "surface/surface.h"
#include "transactions/printed_register.h"

namespace tenvora {
namespace {

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kRepetitions = 5;
constexpr int kPagesPrinted = 50;

// Keeps the median CPU and wall times of each benchmark's repetitions, in milliseconds.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        std::string name = run.benchmark_name();
        name = name.substr(0, name.rfind("_median"));
        medians_[name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // {CPU, wall} of `bench` at `count` transactions; zeros when not run.
  std::pair<double, double> Median(const std::string& bench, int count) const {
    const std::string prefix = bench + "/transactions:" + std::to_string(count) + "/";
    for (const auto& [name, times] : medians_) {
      if (name.rfind(prefix, 0) == 0) return times;
    }
    return {0, 0};
  }

 private:
  std::map<std::string, std::pair<double, double>> medians_;
};

class DiscardingPrinter : public Printer {
 public:
  void Print(const Document&) override {}
};

// Bytes written nowhere: what a printer's spool or a PDF file would receive.
class NullDevice : public QIODevice {
 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override { return size; }
};

struct Setup {
  explicit Setup(int count) : data(count) {}
  bench::LandlordData data;
};

Setup& SetupFor(int64_t count) {
  static std::map<int64_t, std::unique_ptr<Setup>> setups;
  auto& slot = setups[count];
  if (!slot) slot = std::make_unique<Setup>(static_cast<int>(count));
  return *slot;
}

DiscardingPrinter printer;
// One surface for the run, as the program has; it keeps the last document, as the program's
// does until the next one starts.
Surface& TheSurface() {
  // Never destroyed, so its fonts are not freed after the application has gone.
  static Surface* surface = new Surface(printer);
  return *surface;
}

const CompanyInfo kCompany{"Oakfield Property Management", "1200 Main Street, Suite 4",
                           "Springfield, IL 62701", "(217) 555-0142"};

std::size_t StreamRentDat(const Setup& setup) {
  return bench::StreamFile(setup.data.Path("Rent.Dat"));
}

// The register view's "&Print" answered with 1: composed and handed to the printer.
int RegisterFromOne(Setup& setup) {
  ComposeRegisterListing(TheSurface(), setup.data.Dir(), 1, bench::LandlordData::kToday);
  return TheSurface().PageCount();
}

// The transaction report for "All Units" from the register's first date to today, printed,
// as its window's "&Print" makes it.
int ReportEveryDate(Setup& setup) {
  const DateRange every{Date{1800, 1, 1}, bench::LandlordData::kToday};
  ComposeTransactionReport(TheSurface(), kCompany, setup.data.Dir(), std::nullopt, every,
                           /*preview=*/false);
  return TheSurface().PageCount();
}

// Forgets the last document, so what it held is not counted against the next.
void EmptySurface() {
  Surface& surface = TheSurface();
  surface.SurfacePreview(true);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceAction(Surface::EndDocument);
  malloc_trim(0);
}

void BM_StreamRentDat(benchmark::State& state) {
  const Setup& setup = SetupFor(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(StreamRentDat(setup));
}

void BM_PrintedRegisterFromOne(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    pages = RegisterFromOne(setup);
    state.PauseTiming();
    EmptySurface();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}

void BM_TransactionReportEveryDate(benchmark::State& state) {
  Setup& setup = SetupFor(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    pages = ReportEveryDate(setup);
    state.PauseTiming();
    EmptySurface();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
}

// Printing: pages of the composed listing drawn one by one on a PDF writer.
void BM_PrintListingPages(benchmark::State& state) {
  Setup& setup = SetupFor(10000);
  RegisterFromOne(setup);
  const Document& document = TheSurface().CurrentDocument();
  for (auto _ : state) {
    NullDevice device;
    device.open(QIODevice::WriteOnly);
    QPdfWriter writer(&device);
    writer.setResolution(1440);
    writer.setPageLayout(DocumentPageLayout(document));
    QPainter painter(&writer);
    for (int i = 0; i < kPagesPrinted; ++i) {
      if (i > 0) writer.newPage();
      RenderPage(painter, document, i, 1.0);
    }
    painter.end();
  }
  state.counters["ms_per_page"] =
      benchmark::Counter(kPagesPrinted / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int count : kSizes) b->Arg(count);
  b->ArgName("transactions")->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
  b->ReportAggregatesOnly(true)->Iterations(1);
}

BENCHMARK(BM_StreamRentDat)->Apply(Sizes);
BENCHMARK(BM_PrintedRegisterFromOne)->Apply(Sizes);
BENCHMARK(BM_TransactionReportEveryDate)->Apply(Sizes);
BENCHMARK(BM_PrintListingPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heap the finished document holds, per table row.
double DocumentBytesPerRow(const std::function<void()>& work, int rows) {
  EmptySurface();
  const std::size_t before = mallinfo2().uordblks;
  work();
  const std::size_t after = mallinfo2().uordblks;
  EmptySurface();
  return after > before ? static_cast<double>(after - before) / rows : 0;
}

void PrintSummary(const MedianReporter& reporter) {
  struct Measured {
    const char* bench;
    const char* label;
    std::function<void(Setup&)> run;
  };
  const Measured measured[] = {
      {"BM_PrintedRegisterFromOne", "printed register from no. 1",
       [](Setup& s) { RegisterFromOne(s); }},
      {"BM_TransactionReportEveryDate", "transaction report, every date",
       [](Setup& s) { ReportEveryDate(s); }},
  };
  std::printf("\nCPU time, medians (wall time in brackets):\n");
  std::printf("%-32s %12s %10s %10s %12s %12s %9s %12s\n", "", "transactions", "floor ms",
              "median ms", "x the read", "us per row", "peak MB", "(wall ms)");
  for (const Measured& m : measured) {
    for (int count : kSizes) {
      const auto [floor, floor_wall] = reporter.Median("BM_StreamRentDat", count);
      const auto [median, wall] = reporter.Median(m.bench, count);
      if (floor <= 0 || median <= 0) continue;
      Setup& setup = SetupFor(count);
      const double peak = bench::PeakMegabytes([&] { m.run(setup); });
      EmptySurface();
      std::printf("%-32s %12d %10.2f %10.1f %11.0fx %12.3f %9.1f %12.0f\n", m.label, count, floor,
                  median, median / floor, median * 1000.0 / count, peak, wall);
    }
  }
  std::printf("\nHeap held by the finished document, bytes per row:\n");
  for (const Measured& m : measured) {
    for (int count : kSizes) {
      if (reporter.Median(m.bench, count).first <= 0) continue;
      Setup& setup = SetupFor(count);
      std::printf("  %-32s %9d %9.0f\n", m.label, count,
                  DocumentBytesPerRow([&] { m.run(setup); }, count));
    }
  }
}

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tenvora::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  tenvora::PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
