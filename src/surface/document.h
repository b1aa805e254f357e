#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tenvora {

// Paper sizes and positions are twips (1440 to the inch), from the page's top-left corner.
inline constexpr int kLetterWidth = 12240;   // 8.5 in
inline constexpr int kLetterHeight = 15840;  // 11 in

enum class Orientation { kPortrait = 0, kLandscape = 1 };
enum class Align : std::uint8_t { kLeft = 0, kCentre = 1 };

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

// The look of a text run: the face as asked for, size in points, weight and alignment.
struct RunStyle {
  std::string font;
  double size = 10;
  bool bold = false;
  Align align = Align::kLeft;

  bool operator==(const RunStyle&) const = default;
};

// Styles are kept once for the whole run of the program and named by a number, so a run
// stores four bytes for its look: a listing of a million rows uses a handful of styles.
std::uint32_t InternRunStyle(std::string_view font, double size, bool bold, Align align);
// The style of a number InternRunStyle gave. The reference stays valid for the run.
const RunStyle& RunStyleOf(std::uint32_t style);

// The text runs of a page, stored compactly: the texts one after another in one buffer and,
// per run, where its text lies, its style's number and its position (24 bytes), so a page
// of a long listing costs about its text plus 24 bytes a run. Composing and rendering use
// the compact form (Count, Text, Item); reading them as TextRun values (indexing, iterating,
// front, back) makes those values once, on first use, and keeps them until the runs change,
// so references to them stay valid like a vector's.
class TextRuns {
 public:
  struct Item {
    std::uint32_t offset = 0;  // of the text in the buffer
    std::uint32_t length = 0;
    std::uint32_t style = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
  };
  using value_type = TextRun;
  using size_type = std::size_t;
  using const_iterator = std::vector<TextRun>::const_iterator;
  using iterator = const_iterator;

  TextRuns() = default;
  TextRuns(const TextRuns& other) : chars_(other.chars_), items_(other.items_) {}
  TextRuns(TextRuns&&) noexcept = default;
  TextRuns& operator=(const TextRuns& other);
  TextRuns& operator=(TextRuns&&) noexcept = default;

  // The compact form.
  std::size_t Count() const { return items_.size(); }
  const Item& ItemAt(std::size_t i) const { return items_[i]; }
  std::string_view Text(std::size_t i) const {
    return std::string_view(chars_).substr(items_[i].offset, items_[i].length);
  }
  // Appends a run whose text is `text` (UTF-8).
  void Add(std::string_view text, std::uint32_t style, int x, int y, int width);
  // The buffer a run is being written into, for a caller that converts its text in place:
  // BeginText, append to the returned string, then EndText.
  std::string& BeginText() { return chars_; }
  void EndText(std::size_t text_start, std::uint32_t style, int x, int y, int width);
  // Gives back what growing the buffers left unused (a finished page).
  void ShrinkToFit();

  // As a sequence of TextRun values.
  void push_back(const TextRun& run);
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const TextRun& operator[](std::size_t i) const { return Values()[i]; }
  const TextRun& at(std::size_t i) const { return Values().at(i); }
  const TextRun& front() const { return Values().front(); }
  const TextRun& back() const { return Values().back(); }
  const_iterator begin() const { return Values().begin(); }
  const_iterator end() const { return Values().end(); }
  operator const std::vector<TextRun>&() const { return Values(); }

  bool operator==(const TextRuns& other) const;

 private:
  const std::vector<TextRun>& Values() const;

  std::string chars_;
  std::vector<Item> items_;
  mutable std::unique_ptr<std::vector<TextRun>> values_;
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
  TextRuns texts;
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
