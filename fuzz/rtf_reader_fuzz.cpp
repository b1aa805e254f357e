// libFuzzer target for the letter reader: any bytes must read without a crash, a hang or
// undefined behaviour, and what was read must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "richtext/rtf.h"
#include "richtext/styled_text.h"

namespace {

using tenvora::richtext::Paragraph;
using tenvora::richtext::RunFormat;
using tenvora::richtext::StyledDocument;
using tenvora::richtext::TextRun;

// The writer puts a run without a font in the first font it writes (the first one any run
// or paragraph mark names): the one difference a round trip is allowed.
StyledDocument WithFirstFont(const StyledDocument& document) {
  std::vector<Paragraph> paragraphs = document.Paragraphs();
  std::string first;
  for (const auto& paragraph : paragraphs) {
    for (const auto& run : paragraph.runs) {
      if (first.empty()) first = run.format.font;
    }
    if (first.empty()) first = paragraph.mark_format.font;
    if (!first.empty()) break;
  }
  if (first.empty()) first = "Times New Roman";
  auto fill = [&](RunFormat& format) {
    if (format.font.empty()) format.font = first;
  };
  for (auto& paragraph : paragraphs) {
    for (TextRun& run : paragraph.runs) fill(run.format);
    fill(paragraph.mark_format);
  }
  // Runs that now look alike join as the paragraphs are added, as they read back.
  return StyledDocument(paragraphs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const StyledDocument document = tenvora::richtext::ReadLetterFile(bytes);
  if (document.ParagraphCount() == 0) std::abort();
  const std::string rtf = tenvora::richtext::WriteRtf(document);
  if (tenvora::richtext::ReadRtf(rtf) != WithFirstFont(document)) std::abort();
  return 0;
}
