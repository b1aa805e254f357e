#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tenvora::richtext {

// A letter as the editor holds it, without any toolkit in it: paragraphs with an alignment,
// each a row of runs of text in one format. Text is UTF-8; inside a run "\n" is a line
// break within the paragraph and "\t" a tab.

enum class Alignment { kLeft, kCenter, kRight, kJustify };

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Color&, const Color&) = default;
};

struct RunFormat {
  static constexpr int kDefaultHalfPoints = 24;  // RTF's default size, 12 points

  std::string font;  // empty: the document's default font
  int half_points = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  std::optional<Color> color;  // none: the automatic colour

  friend bool operator==(const RunFormat&, const RunFormat&) = default;
};

struct TextRun {
  std::string text;
  RunFormat format;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Paragraph {
  Alignment alignment = Alignment::kLeft;
  std::vector<TextRun> runs;
  // The format of the paragraph mark: what an empty paragraph is typed in.
  RunFormat mark_format;

  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct StyledDocument {
  std::vector<Paragraph> paragraphs;

  friend bool operator==(const StyledDocument&, const StyledDocument&) = default;
};

// The paragraphs' text joined by "\n" (line breaks inside a paragraph stay "\n" too).
std::string PlainText(const StyledDocument& document);

}  // namespace tenvora::richtext
