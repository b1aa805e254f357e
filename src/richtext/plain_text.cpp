#include "richtext/rtf.h"
#include "richtext/unicode.h"

namespace tenvora::richtext {

std::string PlainText(const StyledDocument& document) {
  std::string out;
  for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) out += '\n';
    for (const TextRun& run : document.paragraphs[i].runs) out += run.text;
  }
  return out;
}

bool LooksLikeRtf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\t' ||
                            bytes.front() == '\r' || bytes.front() == '\n')) {
    bytes.remove_prefix(1);
  }
  return bytes.starts_with("{\\rtf");
}

StyledDocument ReadPlainText(std::string_view bytes, const RunFormat& format) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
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

  // One paragraph per line, counted first: a growing vector of them would cost up to twice
  // as much again while it grows.
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  StyledDocument document;
  document.paragraphs.reserve(lines);
  auto add = [&](std::string_view line) {
    Paragraph paragraph;
    paragraph.mark_format = format;
    if (!line.empty()) paragraph.runs.push_back({std::string(line), format});
    document.paragraphs.push_back(std::move(paragraph));
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    add(std::string_view(text).substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  add(std::string_view(text).substr(start));
  return document;
}

StyledDocument ReadLetterFile(std::string_view bytes, const RunFormat& plain_format) {
  return LooksLikeRtf(bytes) ? ReadRtf(bytes) : ReadPlainText(bytes, plain_format);
}

}  // namespace tenvora::richtext
