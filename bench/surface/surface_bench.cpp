// Composing and printing a long text document: the time per 100 pages should stay about
// the same from 50 to 500 pages (layout and rendering linear in the text's length).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>

#include "surface/capturing_printer.h"
#include "surface/render.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

const char* const kParagraph =
    "The tenant shall pay the rent on the first day of each month, keep the premises clean "
    "and safe, and tell the landlord at once of any damage or needed repair.";

Document Compose(int pages) {
  CapturingPrinter printer;
  Surface surface(printer);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceFontSize(10);
  while (surface.PageCount() < pages) surface.SurfaceParagraph(kParagraph);
  // The last paragraph opened the page after the ones asked for: end on the page count.
  surface.SurfaceAction(Surface::EndDocument);
  return printer.Last();
}

void BM_ComposeAndRenderPdf(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  std::size_t paragraphs = 0;
  for (auto _ : state) {
    Document document = Compose(pages + 1);
    document.pages.pop_back();
    for (const Page& page : document.pages) paragraphs += page.texts.size();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1440);
    writer.setPageLayout(DocumentPageLayout(document));
    PaintDocument(writer, document);
    benchmark::DoNotOptimize(buffer.size());
  }
  state.counters["pages"] = pages;
  state.counters["lines"] =
      benchmark::Counter(static_cast<double>(paragraphs), benchmark::Counter::kAvgIterations);
  // CPU seconds per 100 pages (shown with an "m" for milliseconds).
  state.counters["s_per_100_pages"] = benchmark::Counter(
      pages / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeAndRenderPdf)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_Compose(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Compose(pages).pages.size());
  state.counters["s_per_100_pages"] = benchmark::Counter(
      pages / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Compose)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tenvora

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
