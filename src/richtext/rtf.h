#pragma once

#include <string>
#include <string_view>

#include "richtext/styled_text.h"

namespace tenvora::richtext {

// Writes the document as RTF 1 in the Windows-1252 code page: a font table of every font
// the runs name (a run without one is written in the first), a colour table of every
// colour they use, then one "\pard" paragraph after another, each ended by "\par". "\", "{"
// and "}" are escaped; other characters outside ASCII are written "\'hh" when Windows-1252
// has them and "\uN?" when it does not (characters past U+FFFF as two such halves).
// Line breaks inside a paragraph are "\line", tabs "\tab".
std::string WriteRtf(const StyledDocument& document);

// What a file held that a letter cannot keep. The reader passes over it, so it is neither
// shown nor written back when the letter is saved.
struct Unkept {
  bool pictures = false;  // pictures, embedded objects, drawn shapes
  bool footnotes = false;
  bool fields = false;  // their last result stays as plain text
  bool hidden_text = false;
  bool headers = false;
  bool footers = false;
  bool comments = false;

  bool Any() const {
    return pictures || footnotes || fields || hidden_text || headers || footers || comments;
  }
  friend bool operator==(const Unkept&, const Unkept&) = default;
};

// Reads RTF tolerantly: whatever the bytes, the result is a document (at least one
// paragraph), and reading ends in time linear in the input. Groups carry the character
// format; the font and colour tables are read; "\*" destinations, the document's other
// destinations (information, style sheet, headers, pictures, objects…) and control words
// it does not know are passed over; "\uN" with "\ucN" fallbacks, "\'hh" in Windows-1252,
// "\par", "\line", "\tab" and the usual special characters are understood; "\bin N" data
// is skipped. Hidden text ("\v") is left out, and table cells, nested or not, end in a tab.
// What is passed over that a letter would miss is told in `unkept`, when given. Groups nested
// deeper than kMaxGroupDepth are skipped whole, control words longer than kMaxControlWordLength are
// not understood, and a group left open at the end closes there.
inline constexpr int kMaxGroupDepth = 200;
inline constexpr int kMaxControlWordLength = 32;
StyledDocument ReadRtf(std::string_view bytes, Unkept* unkept = nullptr);

// Whether the bytes are an RTF file ("{\rtf" at the start, after blanks or a UTF-8 mark).
bool LooksLikeRtf(std::string_view bytes);

// A plain-text file as a document: one paragraph per line (CR LF, LF or CR), read as UTF-8
// when the bytes are valid UTF-8 and as Windows-1252 otherwise, every run in `format`.
StyledDocument ReadPlainText(std::string_view bytes, const RunFormat& format = {});

// An RTF file or, failing that, a plain-text one.
StyledDocument ReadLetterFile(std::string_view bytes, const RunFormat& plain_format = {},
                              Unkept* unkept = nullptr);

}  // namespace tenvora::richtext
