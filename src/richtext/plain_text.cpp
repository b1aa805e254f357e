/*
 * Turns text files into styled documents and back: PlainText flattens a document's runs into text,
 * LooksLikeRtf tells RTF bytes from plain ones, and ReadPlainText decodes bytes into one paragraph
 * per line. ReadLetterFile uses the first test to send RTF to ReadRtf and all else to
 * ReadPlainText.
 */
#include "richtext/rtf.h"
#include "richtext/unicode.h"

namespace tenvora::richtext {

std::string PlainText(const StyledDocument& document) {
  std::string out;
  for (std::size_t p = 0; p < document.ParagraphCount(); ++p) {
    // Paragraphs are joined by a single '\n', none after the last; a document with no paragraphs
    // gives "".
    if (p > 0) out += '\n';
    for (std::size_t run = document.FirstRun(p); run < document.EndRun(p); ++run) {
      out += document.RunText(run);
    }
  }
  return out;
}

bool LooksLikeRtf(std::string_view bytes) {
  // A UTF-8 byte-order mark, then spaces, tabs and line ends, are skipped before "{\rtf" is looked
  // for.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                            bytes.front() == '\r' || bytes.front() == '\n')) {
    bytes.remove_prefix(1);
  }
  return bytes.starts_with("{\\rtf");
}

StyledDocument ReadPlainText(std::string_view bytes, const RunFormat& format) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  // Decided once for all the bytes: a single invalid sequence makes every byte read as
  // Windows-1252.
  const bool utf8 = IsValidUtf8(bytes);
  // Control characters other than tabs and line ends have no place in a letter.
  std::string text;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const char32_t c = utf8 ? NextCodePoint(bytes, pos)
                            : Cp1252ToUnicode(static_cast<unsigned char>(bytes[pos++]));
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) continue;
    AppendUtf8(text, c);
  }

  StyledDocument document;
  const StyledDocument::FormatId id = document.Intern(format);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    document.AddText(std::string_view(text).substr(start, i - start), id);
    document.EndParagraph(Alignment::kLeft, id);
    // CR LF ends one line, not two; a lone CR or LF also ends a line. "a\r\nb" gives two
    // paragraphs.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The text after the last line end always becomes a paragraph: "a\n" gives "a" and an empty one,
  // and empty input gives one empty paragraph.
  document.AddText(std::string_view(text).substr(start), id);
  document.EndParagraph(Alignment::kLeft, id);
  return document;
}

StyledDocument ReadLetterFile(std::string_view bytes, const RunFormat& plain_format,
                              Unkept* unkept) {
  if (LooksLikeRtf(bytes)) return ReadRtf(bytes, unkept);
  // Plain text has nothing a letter loses, so any earlier flags in `unkept` are cleared.
  if (unkept) *unkept = {};
  return ReadPlainText(bytes, plain_format);
}

}  // namespace tenvora::richtext
