#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// Paper sizes and positions are twips (1440 to the inch), from the page's top-left corner.
inline constexpr int kLetterWidth = 12240;   // 8.5 in
inline constexpr int kLetterHeight = 15840;  // 11 in

enum class Orientation { kPortrait = 0, kLandscape = 1 };
enum class Align { kLeft = 0, kCentre = 1 };

// One run of text on one line. `font` is the face as the composer asked for it ("Courier
// New"); the face actually drawn comes from MappedFontFamily. `y` is the top of the line
// box; `width` is the run's measured advance.
struct TextRun {
  std::string text;
  std::string font;
  double size = 10;  // points
  bool bold = false;
  Align align = Align::kLeft;
  int x = 0;
  int y = 0;
  int width = 0;

  bool operator==(const TextRun&) const = default;
};

struct LineItem {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int thickness = 15;  // twips (one pixel at 96 dpi)

  bool operator==(const LineItem&) const = default;
};

// A filled rectangle without an outline (chart bars); `color` is 0xRRGGBB.
struct RectItem {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  unsigned color = 0;

  bool operator==(const RectItem&) const = default;
};

struct PointItem {
  int x = 0;
  int y = 0;

  bool operator==(const PointItem&) const = default;
};

// Straight segments joining `points` in order (a chart's line).
struct PolylineItem {
  std::vector<PointItem> points;
  int thickness = 15;
  unsigned color = 0;

  bool operator==(const PolylineItem&) const = default;
};

struct Page {
  std::vector<TextRun> texts;
  std::vector<LineItem> lines;
  std::vector<RectItem> rects;  // drawn first, under everything else
  std::vector<PolylineItem> polylines;
};

// A composed document: plain data, drawn by RenderPage and asserted on by tests.
struct Document {
  std::string title;
  int width = kLetterWidth;  // in the document's orientation
  int height = kLetterHeight;
  Orientation orientation = Orientation::kPortrait;
  std::vector<Page> pages;
};

// A document's name from its kind and what it concerns: the parts that are not blank,
// trimmed, joined by " - " ("Lease - Linda Kowalski - B2"). It names the print job, the PDF
// proposed for it and its file in Printouts, so it carries no date of its own.
std::string JoinTitle(std::initializer_list<std::string_view> parts);

// The paper size in twips for an orientation (landscape swaps the sides).
inline int PaperWidth(Orientation o) {
  return o == Orientation::kPortrait ? kLetterWidth : kLetterHeight;
}
inline int PaperHeight(Orientation o) {
  return o == Orientation::kPortrait ? kLetterHeight : kLetterWidth;
}

}  // namespace tenvora
