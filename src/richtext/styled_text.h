#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tenvora::richtext {

// A letter as the editor holds it, without any toolkit in it: paragraphs with an alignment,
// each a row of runs of text in one format. Text is UTF-8; inside a run "\n" is a line
// break within the paragraph and "\t" a tab.

enum class Alignment : std::uint8_t { kLeft, kCenter, kRight, kJustify };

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

// A run and a paragraph as values: how a letter is built by hand and looked at in tests.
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

// The letter itself, held compactly so that reading a file costs a small multiple of its
// size whatever it holds: all text in one string, each run 8 bytes (where its text ends, its
// format), each paragraph 8 bytes (where its runs end, its mark's format, its alignment), and
// every distinct format kept once (font names once more). A file of a million empty
// paragraphs or of a font switch before every letter then needs no object per paragraph or
// run. The rows are deques, so growing them never copies what is there.
class StyledDocument {
 public:
  using FormatId = std::uint32_t;

  StyledDocument() = default;
  StyledDocument(std::initializer_list<Paragraph> paragraphs);
  explicit StyledDocument(const std::vector<Paragraph>& paragraphs);

  // Building, as the readers do: text goes into the open paragraph (joining its last run
  // when the format is the same; empty text adds nothing), and EndParagraph closes it.
  FormatId Intern(const RunFormat& format);
  void AddText(std::string_view text, FormatId format);
  void AddText(std::string_view text, const RunFormat& format) { AddText(text, Intern(format)); }
  void EndParagraph(Alignment alignment, FormatId mark_format);
  void AddParagraph(const Paragraph& paragraph);
  // The open paragraph's last run's format, when it has a run.
  std::optional<FormatId> OpenParagraphFormat() const;

  // Reading. The runs of paragraph p are [FirstRun(p), EndRun(p)).
  std::size_t ParagraphCount() const { return paragraphs_.size(); }
  Alignment AlignmentOf(std::size_t paragraph) const {
    return static_cast<Alignment>(paragraphs_[paragraph].alignment);
  }
  FormatId MarkFormatOf(std::size_t paragraph) const { return paragraphs_[paragraph].mark; }
  std::size_t FirstRun(std::size_t paragraph) const {
    return paragraph == 0 ? 0 : paragraphs_[paragraph - 1].run_end;
  }
  std::size_t EndRun(std::size_t paragraph) const { return paragraphs_[paragraph].run_end; }
  std::string_view RunText(std::size_t run) const {
    const std::size_t begin = run == 0 ? 0 : runs_[run - 1].text_end;
    return std::string_view(text_).substr(begin, runs_[run].text_end - begin);
  }
  FormatId RunFormatOf(std::size_t run) const { return runs_[run].format; }
  RunFormat Format(FormatId id) const;
  std::size_t FormatCount() const { return formats_.size(); }

  // Copies, for whoever wants plain values.
  Paragraph ParagraphAt(std::size_t paragraph) const;
  std::vector<Paragraph> Paragraphs() const;

  // The same paragraphs, alignments, run texts and formats (however they were interned).
  friend bool operator==(const StyledDocument& a, const StyledDocument& b);

 private:
  struct PackedFormat {
    std::uint32_t font = 0;  // index in font_names_; 0 is the default font
    std::int32_t half_points = RunFormat::kDefaultHalfPoints;
    std::uint8_t flags = 0;
    bool has_color = false;
    Color color;

    friend bool operator==(const PackedFormat&, const PackedFormat&) = default;
  };
  struct RunEntry {
    std::uint32_t text_end;
    FormatId format;
  };
  struct ParagraphEntry {
    std::uint32_t run_end;
    std::uint32_t mark : 30;
    std::uint32_t alignment : 2;
  };

  static std::size_t Hash(const PackedFormat& format);
  void GrowFormatSlots();

  std::string text_;
  std::deque<RunEntry> runs_;
  std::deque<ParagraphEntry> paragraphs_;
  std::deque<PackedFormat> formats_;
  // Open addressing over formats_: each slot holds an id + 1, 0 when empty.
  std::vector<FormatId> format_slots_;
  std::vector<std::string> font_names_{std::string()};
  std::unordered_map<std::string, std::uint32_t> font_ids_{{std::string(), 0}};
};

// The paragraphs' text joined by "\n" (line breaks inside a paragraph stay "\n" too).
std::string PlainText(const StyledDocument& document);

}  // namespace tenvora::richtext
