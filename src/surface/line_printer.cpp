/*
 * Prints listings through a Surface one paragraph per line. The face settings are stored here and
 * sent again before every line. The first PrintLine after construction or after EndDoc opens a
 * job, and started_ makes sure each job is begun once and ended once.
 */
#include "surface/line_printer.h"

namespace tenvora {

LinePrinter::LinePrinter(Printer& printer, std::string title)
    : surface_(printer), title_(std::move(title)) {
  surface_.SurfacePreview(false);
}

void LinePrinter::FontName(std::string_view name) {
  // An empty name resets the face to the default.
  font_name_ = name.empty() ? std::string("Courier New") : std::string(name);
}

void LinePrinter::Bold(bool bold) { bold_ = bold; }

void LinePrinter::FontSize(double points) {
  // A size of zero or less is ignored, and the previous size stays.
  if (points > 0) font_size_ = points;
}

void LinePrinter::Begin() {
  surface_.SurfaceMargin(kMargin);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceTitle(title_);
  started_ = true;
}

void LinePrinter::PrintLine(std::string_view text) {
  if (!started_) Begin();
  surface_.SurfaceFontName(font_name_);
  surface_.SurfaceFontSize(font_size_);
  surface_.SurfaceBold(bold_);
  surface_.SurfaceParagraph(text);
}

void LinePrinter::EndDoc() {
  if (!started_) return;
  started_ = false;
  surface_.SurfaceAction(Surface::EndDocument);
}

}  // namespace tenvora
