#pragma once

#include <string>
#include <string_view>

#include "surface/surface.h"

namespace tenvora {

class Printer;

// The printer driven line by line, for the listings that print that way (the tax summary,
// the bank deposit listings): each line at the left margin, one under another, in a
// fixed-pitch face (Courier New, drawn as Liberation Mono) at 10 points unless a line asks
// for another face; a full page goes on to the next. Margins are 3/4 inch. A line too long
// for the paper wraps rather than running off it. EndDoc prints the job; the next line
// starts a new one.
class LinePrinter {
 public:
  static constexpr int kMargin = 1080;

  explicit LinePrinter(Printer& printer, std::string title = "Listing");

  // The title of the jobs begun from now on (a job already begun keeps its own).
  void Title(std::string title) { title_ = std::move(title); }

  // For the lines printed from now on (the face stays until changed, also across jobs).
  void FontName(std::string_view name);
  void Bold(bool bold);
  void FontSize(double points);

  // One line; an empty text gives an empty line.
  void PrintLine(std::string_view text = {});
  // Prints the job (nothing when no line was printed since the last EndDoc).
  void EndDoc();

  // The job being printed, for a look before EndDoc.
  const Document& Current() const { return surface_.CurrentDocument(); }

 private:
  void Begin();

  Surface surface_;
  std::string title_;
  std::string font_name_ = "Courier New";
  double font_size_ = 10;
  bool bold_ = false;
  bool started_ = false;
};

}  // namespace tenvora
