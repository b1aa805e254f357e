/*
 * Turns a StyledDocument into RTF in the Windows-1252 code page. WriteRtf builds Tables, which
 * lists each distinct font and colour across the document's formats and writes the font and colour
 * tables. It then renders each format's control words once, by id. Walking the paragraphs and
 * runs, it writes a format's controls only when the format changes, and escapes run text through
 * EscapeText.
 */
#include <algorithm>
#include <cstdio>

#include "richtext/rtf.h"
#include "richtext/unicode.h"

namespace tenvora::richtext {
namespace {

constexpr std::string_view kFallbackFont = "Times New Roman";

std::string Hex(unsigned value) {
  char buffer[4];
  std::snprintf(buffer, sizeof buffer, "%02x", value & 0xFF);
  return buffer;
}

// "\uN?" with N the signed 16-bit value RTF wants.
std::string UnicodeEscape(char32_t unit) {
  const int value = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
  return "\\u" + std::to_string(value) + "?";
}

// Text in the Windows-1252 code page with RTF's escapes. Inside the font table a ";" ends
// a name, so there it is escaped too.
std::string EscapeText(std::string_view text, bool in_table = false) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = NextCodePoint(text, pos);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == ';' && in_table) {
      out += "\\'3b";
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\r' || c < 0x20 || c == 0x7F) {
      // Other control characters have no place in a letter.
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const int byte = UnicodeToCp1252(c); byte >= 0) {
      out += "\\'" + Hex(static_cast<unsigned>(byte));
    } else if (c > 0xFFFF) {
      // Beyond the basic plane a UTF-16 surrogate pair is written: U+1F600 gives v = 0xF600, high
      // 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 = 0xDE00.
      const char32_t v = c - 0x10000;
      out += UnicodeEscape(0xD800 + (v >> 10));
      out += UnicodeEscape(0xDC00 + (v & 0x3FF));
    } else {
      out += UnicodeEscape(c);
    }
  }
  return out;
}

// Font and colour tables in first-seen order of format id, so the indexes that FontIndex and
// ColorIndex give match what Header writes.
class Tables {
 public:
  explicit Tables(const StyledDocument& document) {
    // Every format the document holds is used by a run or a paragraph mark.
    for (StyledDocument::FormatId id = 0; id < document.FormatCount(); ++id) {
      const RunFormat format = document.Format(id);
      if (!format.font.empty() && FontIndex(format.font) < 0) fonts_.push_back(format.font);
      if (format.color && ColorIndex(format.color) == 0) colors_.push_back(*format.color);
    }
    // \deff0 names entry 0, so a document whose formats all use the default font still gets one
    // entry.
    if (fonts_.empty()) fonts_.emplace_back(kFallbackFont);
  }

  int FontIndex(const std::string& font) const {
    if (font.empty()) return 0;
    const auto it = std::find(fonts_.begin(), fonts_.end(), font);
    return it == fonts_.end() ? -1 : static_cast<int>(it - fonts_.begin());
  }
  // 0 is the automatic colour.
  int ColorIndex(const std::optional<Color>& color) const {
    if (!color) return 0;
    const auto it = std::find(colors_.begin(), colors_.end(), *color);
    // Colour i sits at index i + 1, after the empty automatic entry; a colour not in the table
    // falls back to 0.
    return it == colors_.end() ? 0 : static_cast<int>(it - colors_.begin()) + 1;
  }

  std::string Header() const {
    std::string out = "{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      // Escaped with in_table, so a ";" in a name cannot end its entry early.
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + EscapeText(fonts_[i], true) + ";}";
    }
    out += "}\r\n";
    if (!colors_.empty()) {
      out += "{\\colortbl ;";
      for (const Color& c : colors_) {
        out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" +
               std::to_string(c.blue) + ";";
      }
      out += "}\r\n";
    }
    return out;
  }

 private:
  std::vector<std::string> fonts_;
  std::vector<Color> colors_;
};

std::string FormatControls(const RunFormat& format, const Tables& tables) {
  // \plain resets every character property first, so only the flags set below are on, whatever the
  // previous run had.
  std::string out = "\\plain\\f" + std::to_string(tables.FontIndex(format.font)) + "\\fs" +
                    std::to_string(std::clamp(format.half_points, 1, 32767));
  if (format.bold) out += "\\b";
  if (format.italic) out += "\\i";
  if (format.underline) out += "\\ul";
  if (format.strike) out += "\\strike";
  if (const int color = tables.ColorIndex(format.color); color > 0) {
    out += "\\cf" + std::to_string(color);
  }
  // The space ends the last control word, so run text can follow directly.
  return out + " ";
}

std::string_view AlignmentControl(Alignment alignment) {
  switch (alignment) {
    case Alignment::kCenter:
      return "\\qc";
    case Alignment::kRight:
      return "\\qr";
    case Alignment::kJustify:
      return "\\qj";
    case Alignment::kLeft:
      break;
  }
  // kLeft and any value outside the listed cases give left alignment.
  return "\\ql";
}

}  // namespace

std::string WriteRtf(const StyledDocument& document) {
  const Tables tables(document);
  // Each format's controls once, by id.
  std::vector<std::string> controls;
  controls.reserve(document.FormatCount());
  for (StyledDocument::FormatId id = 0; id < document.FormatCount(); ++id) {
    controls.push_back(FormatControls(document.Format(id), tables));
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
  out += tables.Header();
  out += "\\viewkind4\r\n";
  // current carries across paragraphs: \pard resets only paragraph properties, so a paragraph that
  // starts in the format already in force writes no controls.
  std::optional<StyledDocument::FormatId> current;
  auto switch_to = [&](StyledDocument::FormatId format) {
    if (current == format) return;
    out += controls[format];
    current = format;
  };
  for (std::size_t p = 0; p < document.ParagraphCount(); ++p) {
    out += "\\pard";
    out += AlignmentControl(document.AlignmentOf(p));
    out += ' ';
    for (std::size_t run = document.FirstRun(p); run < document.EndRun(p); ++run) {
      switch_to(document.RunFormatOf(run));
      out += EscapeText(document.RunText(run));
    }
    // Switching before \par gives the paragraph mark, and so an empty paragraph, its own format.
    switch_to(document.MarkFormatOf(p));
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

}  // namespace tenvora::richtext
