/*
 * Implements StyledDocument's compact storage: all text is appended to one string, runs and
 * paragraphs are kept as end offsets, and formats are interned into dense ids. Intern packs a
 * RunFormat, turning its font name into an index in font_names_ and its styles into bits. It then
 * finds or adds the packed format through an open-addressing table that GrowFormatSlots rebuilds.
 * Readers call AddText any number of times, then EndParagraph to close the open paragraph at the
 * current run count. Format, ParagraphAt and Paragraphs turn the packed rows back into plain
 * values.
 */
#include "richtext/styled_text.h"

namespace tenvora::richtext {
namespace {

constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kItalic = 2;
constexpr std::uint8_t kUnderline = 4;
constexpr std::uint8_t kStrike = 8;

}  // namespace

StyledDocument::StyledDocument(std::initializer_list<Paragraph> paragraphs) {
  for (const Paragraph& paragraph : paragraphs) AddParagraph(paragraph);
}

StyledDocument::StyledDocument(const std::vector<Paragraph>& paragraphs) {
  for (const Paragraph& paragraph : paragraphs) AddParagraph(paragraph);
}

// Every field goes in by multiply-add, then the high bits are folded into the low ones, because
// callers keep only the low bits by mask. Bit 24 marks has_color, so explicit black differs from
// no colour.
std::size_t StyledDocument::Hash(const PackedFormat& format) {
  std::uint64_t h = format.font;
  h = h * 0x9E3779B97F4A7C15ULL + static_cast<std::uint32_t>(format.half_points);
  h = h * 0x9E3779B97F4A7C15ULL + format.flags;
  h = h * 0x9E3779B97F4A7C15ULL + (format.has_color ? (1u << 24 | format.color.red << 16 |
                                                       format.color.green << 8 | format.color.blue)
                                                    : 0u);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

void StyledDocument::GrowFormatSlots() {
  // Sizes start at 16 and double, so they stay powers of two and "& mask" works as a modulo.
  std::vector<FormatId> slots(format_slots_.empty() ? 16 : format_slots_.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t id = 0; id < formats_.size(); ++id) {
    // Every format is reinserted, because its slot depends on the mask; taken slots are skipped by
    // linear probing.
    std::size_t slot = Hash(formats_[id]) & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<FormatId>(id + 1);
  }
  format_slots_ = std::move(slots);
}

// Ids are dense from 0, so a paragraph's 30 bits of mark format are plenty: every distinct
// format in a file costs it at least one control word.
StyledDocument::FormatId StyledDocument::Intern(const RunFormat& format) {
  PackedFormat packed;
  if (!format.font.empty()) {
    // A name gets the next index only when it is new; the empty name is preset at 0, so the
    // default font stays 0.
    const auto [it, added] =
        font_ids_.try_emplace(format.font, static_cast<std::uint32_t>(font_names_.size()));
    if (added) font_names_.push_back(format.font);
    packed.font = it->second;
  }
  packed.half_points = format.half_points;
  packed.flags = static_cast<std::uint8_t>(
      (format.bold ? kBold : 0) | (format.italic ? kItalic : 0) |
      (format.underline ? kUnderline : 0) | (format.strike ? kStrike : 0));
  if (format.color) {
    packed.has_color = true;
    packed.color = *format.color;
  }
  // Keeps the table at most half full, so probing always meets an empty slot. The first call grows
  // it from 0 to 16 slots; a call with 8 formats stored (9 * 2 = 18 > 16) grows it to 32.
  if ((formats_.size() + 1) * 2 > format_slots_.size()) GrowFormatSlots();
  const std::size_t mask = format_slots_.size() - 1;
  std::size_t slot = Hash(packed) & mask;
  while (format_slots_[slot] != 0) {
    const FormatId id = format_slots_[slot] - 1;
    // An equal format returns its existing id, so each distinct format is stored once.
    if (formats_[id] == packed) return id;
    slot = (slot + 1) & mask;
  }
  formats_.push_back(packed);
  const auto id = static_cast<FormatId>(formats_.size() - 1);
  format_slots_[slot] = id + 1;
  return id;
}

RunFormat StyledDocument::Format(FormatId id) const {
  const PackedFormat& packed = formats_[id];
  RunFormat format;
  format.font = font_names_[packed.font];
  format.half_points = packed.half_points;
  format.bold = packed.flags & kBold;
  format.italic = packed.flags & kItalic;
  format.underline = packed.flags & kUnderline;
  format.strike = packed.flags & kStrike;
  if (packed.has_color) format.color = packed.color;
  return format;
}

void StyledDocument::AddText(std::string_view text, FormatId format) {
  if (text.empty()) return;
  text_ += text;
  const auto end = static_cast<std::uint32_t>(text_.size());
  const std::size_t open_first = paragraphs_.empty() ? 0 : paragraphs_.back().run_end;
  // Joining only a run of the open paragraph keeps runs from crossing a paragraph break.
  if (runs_.size() > open_first && runs_.back().format == format) {
    runs_.back().text_end = end;
  } else {
    runs_.push_back({end, format});
  }
}

void StyledDocument::EndParagraph(Alignment alignment, FormatId mark_format) {
  ParagraphEntry entry;
  // The paragraph takes every run added since the last EndParagraph; if there are none, it is
  // empty.
  entry.run_end = static_cast<std::uint32_t>(runs_.size());
  entry.mark = mark_format;
  entry.alignment = static_cast<std::uint32_t>(alignment);
  paragraphs_.push_back(entry);
}

void StyledDocument::AddParagraph(const Paragraph& paragraph) {
  for (const TextRun& run : paragraph.runs) AddText(run.text, run.format);
  EndParagraph(paragraph.alignment, Intern(paragraph.mark_format));
}

std::optional<StyledDocument::FormatId> StyledDocument::OpenParagraphFormat() const {
  const std::size_t open_first = paragraphs_.empty() ? 0 : paragraphs_.back().run_end;
  if (runs_.size() <= open_first) return std::nullopt;
  return runs_.back().format;
}

Paragraph StyledDocument::ParagraphAt(std::size_t paragraph) const {
  Paragraph out;
  out.alignment = AlignmentOf(paragraph);
  out.mark_format = Format(MarkFormatOf(paragraph));
  for (std::size_t run = FirstRun(paragraph); run < EndRun(paragraph); ++run) {
    out.runs.push_back({std::string(RunText(run)), Format(RunFormatOf(run))});
  }
  return out;
}

std::vector<Paragraph> StyledDocument::Paragraphs() const {
  std::vector<Paragraph> out;
  out.reserve(ParagraphCount());
  for (std::size_t p = 0; p < ParagraphCount(); ++p) out.push_back(ParagraphAt(p));
  return out;
}

bool operator==(const StyledDocument& a, const StyledDocument& b) {
  // Ids depend on interning order, so formats are compared through Format. Equal whole text plus
  // equal run ends means equal run texts.
  if (a.ParagraphCount() != b.ParagraphCount() || a.runs_.size() != b.runs_.size() ||
      a.text_ != b.text_) {
    return false;
  }
  for (std::size_t p = 0; p < a.ParagraphCount(); ++p) {
    if (a.AlignmentOf(p) != b.AlignmentOf(p) || a.EndRun(p) != b.EndRun(p) ||
        a.Format(a.MarkFormatOf(p)) != b.Format(b.MarkFormatOf(p))) {
      return false;
    }
  }
  for (std::size_t r = 0; r < a.runs_.size(); ++r) {
    if (a.runs_[r].text_end != b.runs_[r].text_end ||
        a.Format(a.RunFormatOf(r)) != b.Format(b.RunFormatOf(r))) {
      return false;
    }
  }
  return true;
}

}  // namespace tenvora::richtext
