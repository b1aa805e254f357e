/*
 * Reads RTF bytes into a StyledDocument in a single forward pass of RtfReader. Read sends braces
 * to OpenGroup and CloseGroup, which save and restore GroupState on a stack; backslashes to
 * ControlSequence, which parses a word and its number for ControlWord or passes a symbol to
 * ControlSymbol; and other bytes to TextByte. Characters then pass through Character and Emit,
 * which add them to a font name or to the document in the current interned format, while
 * EndParagraph closes paragraphs. Fonts and colours gathered from their tables are looked up by
 * CurrentFormat, and the Unkept flags collected on the way are handed out at the end.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "richtext/rtf.h"
#include "richtext/unicode.h"

namespace tenvora::richtext {
namespace {

// Where the current group's characters go. kSkip drops everything until the group that chose it
// closes and the earlier state returns.
enum class Destination { kText, kFontTable, kColorTable, kSkip };

// What a group carries: where its text goes, the character format and the paragraph's
// alignment (both undone when the group ends, as RTF has it), and the \uc fallback count.
struct GroupState {
  Destination destination = Destination::kText;
  int font = -1;  // index in the font table; -1 is the \deff font
  int half_points = RunFormat::kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  // Index into colors_. An index past the table, or a table entry ended without red, green or
  // blue, leaves the run's colour unset.
  int color = 0;
  bool hidden = false;
  Alignment alignment = Alignment::kLeft;
  int fallback_count = 1;
};

enum class Word {
  kUnknown,
  kPlain,
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kStrike,
  kHidden,
  kFont,
  kFontSize,
  kColor,
  kPard,
  kLeft,
  kCenter,
  kRight,
  kJustify,
  kPar,
  kLine,
  kTab,
  kCell,
  kUnicode,
  kFallbackCount,
  kDefaultFont,
  kBin,
  kFontTable,
  kColorTable,
  kSkipDestination,
  kRed,
  kGreen,
  kBlue,
  kCharacter,  // a named special character
};

struct WordInfo {
  Word word;
  // Used only by kCharacter entries: the code point the word stands for.
  char32_t character = 0;
  // What the letter loses when this word appears in its text.
  bool Unkept::*unkept = nullptr;
};

// Built on first use and never deleted, so the table stays valid for as long as the program runs.
const std::unordered_map<std::string_view, WordInfo>& Words() {
  static const auto* words = new std::unordered_map<std::string_view, WordInfo>{
      {"plain", {Word::kPlain}},
      {"b", {Word::kBold}},
      {"i", {Word::kItalic}},
      {"ul", {Word::kUnderline}},
      {"uld", {Word::kUnderline}},
      {"uldash", {Word::kUnderline}},
      {"uldashd", {Word::kUnderline}},
      {"uldashdd", {Word::kUnderline}},
      {"uldb", {Word::kUnderline}},
      {"ulhwave", {Word::kUnderline}},
      {"ulldash", {Word::kUnderline}},
      {"ulth", {Word::kUnderline}},
      {"ulthd", {Word::kUnderline}},
      {"ulthdash", {Word::kUnderline}},
      {"ulw", {Word::kUnderline}},
      {"ulwave", {Word::kUnderline}},
      {"ulnone", {Word::kUnderlineNone}},
      {"strike", {Word::kStrike}},
      {"striked", {Word::kStrike}},
      {"v", {Word::kHidden}},
      {"f", {Word::kFont}},
      {"fs", {Word::kFontSize}},
      {"cf", {Word::kColor}},
      {"pard", {Word::kPard}},
      {"ql", {Word::kLeft}},
      {"qc", {Word::kCenter}},
      {"qr", {Word::kRight}},
      {"qj", {Word::kJustify}},
      {"par", {Word::kPar}},
      {"page", {Word::kPar}},
      {"row", {Word::kPar}},
      {"line", {Word::kLine}},
      {"tab", {Word::kTab}},
      {"cell", {Word::kCell}},
      {"nestcell", {Word::kCell}},
      {"nestrow", {Word::kPar}},
      {"field", {Word::kUnknown, 0, &Unkept::fields}},
      {"u", {Word::kUnicode}},
      {"uc", {Word::kFallbackCount}},
      {"deff", {Word::kDefaultFont}},
      {"bin", {Word::kBin}},
      {"fonttbl", {Word::kFontTable}},
      {"colortbl", {Word::kColorTable}},
      {"red", {Word::kRed}},
      {"green", {Word::kGreen}},
      {"blue", {Word::kBlue}},
      {"emdash", {Word::kCharacter, 0x2014}},
      {"endash", {Word::kCharacter, 0x2013}},
      {"lquote", {Word::kCharacter, 0x2018}},
      {"rquote", {Word::kCharacter, 0x2019}},
      {"ldblquote", {Word::kCharacter, 0x201C}},
      {"rdblquote", {Word::kCharacter, 0x201D}},
      {"bullet", {Word::kCharacter, 0x2022}},
      {"emspace", {Word::kCharacter, 0x2003}},
      {"enspace", {Word::kCharacter, 0x2002}},
      {"qmspace", {Word::kCharacter, 0x2005}},
      {"zwj", {Word::kCharacter, 0x200D}},
      {"zwnj", {Word::kCharacter, 0x200C}},
      // Destinations whose text is not part of the letter.
      {"info", {Word::kSkipDestination}},
      {"stylesheet", {Word::kSkipDestination}},
      {"pict", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"shppict", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"nonshppict", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"object", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"shp", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"shpgrp", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"do", {Word::kSkipDestination, 0, &Unkept::pictures}},
      {"header", {Word::kSkipDestination, 0, &Unkept::headers}},
      {"headerl", {Word::kSkipDestination, 0, &Unkept::headers}},
      {"headerr", {Word::kSkipDestination, 0, &Unkept::headers}},
      {"headerf", {Word::kSkipDestination, 0, &Unkept::headers}},
      {"footer", {Word::kSkipDestination, 0, &Unkept::footers}},
      {"footerl", {Word::kSkipDestination, 0, &Unkept::footers}},
      {"footerr", {Word::kSkipDestination, 0, &Unkept::footers}},
      {"footerf", {Word::kSkipDestination, 0, &Unkept::footers}},
      {"footnote", {Word::kSkipDestination, 0, &Unkept::footnotes}},
      {"annotation", {Word::kSkipDestination, 0, &Unkept::comments}},
      {"fldinst", {Word::kSkipDestination}},
      // A copy of nested tables' text for readers that do not know them; we do.
      {"nonesttables", {Word::kSkipDestination}},
      {"listtable", {Word::kSkipDestination}},
      {"listoverridetable", {Word::kSkipDestination}},
      {"revtbl", {Word::kSkipDestination}},
      {"rsidtbl", {Word::kSkipDestination}},
      {"filetbl", {Word::kSkipDestination}},
      {"pn", {Word::kSkipDestination}},
      {"xe", {Word::kSkipDestination}},
      {"tc", {Word::kSkipDestination}},
      {"txe", {Word::kSkipDestination}},
      {"private", {Word::kSkipDestination}},
      {"themedata", {Word::kSkipDestination}},
      {"colorschememapping", {Word::kSkipDestination}},
      {"datastore", {Word::kSkipDestination}},
      {"latentstyles", {Word::kSkipDestination}},
  };
  return *words;
}

constexpr std::size_t kMaxFontNameLength = 256;
constexpr int kMaxFallbackCount = 16;

// -1 marks a character that is not a hex digit; callers test for it before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class RtfReader {
 public:
  explicit RtfReader(std::string_view in) : in_(in) {}

  StyledDocument Read(Unkept* unkept) {
    // Reading stops at the end of the input or once the outermost group has closed.
    while (pos_ < in_.size() && !finished_) {
      const char c = in_[pos_++];
      if (c == '{') {
        OpenGroup();
      } else if (c == '}') {
        CloseGroup();
      } else if (c == '\\') {
        ControlSequence();
      } else if (c == '\r' || c == '\n') {
        // Line ends in RTF source mean nothing.
      } else {
        TextByte(static_cast<unsigned char>(c));
      }
    }
    // A high surrogate still waiting for its low half becomes U+FFFD.
    FlushSurrogate();
    const std::optional<StyledDocument::FormatId> last = document_.OpenParagraphFormat();
    // An open paragraph is ended with its own format, and an empty document gets one paragraph, so
    // the result always has at least one. "{\rtf1 Hi}" has no \par, and "Hi" is ended here.
    if (last || document_.ParagraphCount() == 0) {
      document_.EndParagraph(open_alignment_, last ? *last : CurrentFormat());
    }
    if (unkept) *unkept = unkept_;
    return std::move(document_);
  }

 private:
  // True inside a group past the depth bound or in a skipped destination; both drop characters and
  // paragraph marks.
  bool Skipping() const { return overflow_ > 0 || state_.destination == Destination::kSkip; }

  void OpenGroup() {
    fallback_left_ = 0;
    // Past kMaxGroupDepth only a counter grows, so the stack stays bounded and the too-deep group,
    // with every group inside it, is passed over.
    if (overflow_ > 0 || stack_.size() >= static_cast<std::size_t>(kMaxGroupDepth)) {
      ++overflow_;
      return;
    }
    stack_.push_back(state_);
    entered_group_ = true;
    // The cached format id is dropped so the next character interns its format afresh.
    format_.reset();
  }

  void CloseGroup() {
    fallback_left_ = 0;
    // Closing braces first unwind the groups counted past the depth bound.
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;  // a stray closing brace
    // A font name still pending when its table group closes is kept, even without a ';'.
    if (state_.destination == Destination::kFontTable) CommitFontName();
    state_ = stack_.back();
    stack_.pop_back();
    format_.reset();
    // The document's own group has ended; what follows it is not part of it.
    if (stack_.empty() && entered_group_) finished_ = true;
  }

  // A backslash at the very end of the input is ignored.
  void ControlSequence() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::string_view name = in_.substr(start, pos_ - start);
    std::optional<int> parameter;
    // A '-' starts a parameter only when a digit follows it; otherwise the word has no parameter
    // and the '-' is read as text.
    if (pos_ < in_.size() && (IsDigit(in_[pos_]) || (in_[pos_] == '-' && pos_ + 1 < in_.size() &&
                                                     IsDigit(in_[pos_ + 1])))) {
      const bool negative = in_[pos_] == '-';
      if (negative) ++pos_;
      std::int64_t value = 0;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // The value is capped at INT32_MAX, so a long run of digits cannot overflow:
        // "\fs99999999999" gives 2147483647, which \fs then clamps to 32767.
        value = std::min<std::int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
        ++pos_;
      }
      parameter = static_cast<int>(negative ? -value : value);
    }
    // A single space after a control word is its delimiter and is consumed; further spaces are
    // text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // An overlong word is still consumed, so reading advances, but it has no effect.
    if (name.size() > static_cast<std::size_t>(kMaxControlWordLength)) return;
    ControlWord(name, parameter);
  }

  void ControlSymbol(char c) {
    if (c == '\'') {
      // Two hex digits name one byte of the code page.
      int value = -1;
      // Without two hex digits nothing is consumed and nothing is emitted.
      if (pos_ + 1 < in_.size() && HexValue(in_[pos_]) >= 0 && HexValue(in_[pos_ + 1]) >= 0) {
        value = HexValue(in_[pos_]) * 16 + HexValue(in_[pos_ + 1]);
        pos_ += 2;
      }
      if (TakeFallback() || value < 0) return;
      Character(Cp1252ToUnicode(static_cast<unsigned char>(value)));
      return;
    }
    if (c == '*') {
      // An optional destination: nothing in it is for us.
      if (!stack_.empty()) state_.destination = Destination::kSkip;
      return;
    }
    // Any other symbol also uses up one fallback character.
    if (TakeFallback()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Character(static_cast<unsigned char>(c));
        break;
      case '~':
        Character(0x00A0);
        break;
      case '_':
        Character(0x2011);
        break;
      // A backslash before a line end is a paragraph mark.
      case '\r':
      case '\n':
        EndParagraph();
        break;
      default:
        break;  // \- (optional hyphen), \| and the like
    }
  }

  void ControlWord(std::string_view name, std::optional<int> parameter) {
    const auto it = Words().find(name);
    const WordInfo info = it == Words().end() ? WordInfo{Word::kUnknown} : it->second;
    if (info.word == Word::kBin) {
      // Binary data follows, whatever the destination, and may hold any byte.
      const auto length = static_cast<std::size_t>(std::max(parameter.value_or(0), 0));
      pos_ += std::min(length, in_.size() - pos_);
      TakeFallback();
      return;
    }
    // A control word in fallback position is dropped as one fallback character.
    if (TakeFallback()) return;
    format_.reset();
    // A bare toggle turns it on and a zero turns it off: "\b" is bold and "\b0" is not. A missing
    // value counts as 0 elsewhere.
    const bool on = parameter.value_or(1) != 0;
    const int value = parameter.value_or(0);
    // Content the letter cannot keep counts when the group holding it is part of the text.
    if (info.unkept && overflow_ == 0 && !stack_.empty() &&
        stack_.back().destination == Destination::kText) {
      unkept_.*info.unkept = true;
    }

    switch (info.word) {
      case Word::kFontTable:
        // Destinations change only inside a group; a word at top level would otherwise redirect
        // the rest of the document.
        if (!stack_.empty()) state_.destination = Destination::kFontTable;
        return;
      case Word::kColorTable:
        if (!stack_.empty()) state_.destination = Destination::kColorTable;
        return;
      case Word::kSkipDestination:
        if (!stack_.empty()) state_.destination = Destination::kSkip;
        return;
      default:
        break;
    }
    // Once the destination is settled, nothing else in a skipped or too-deep group has an effect.
    if (overflow_ > 0 || state_.destination == Destination::kSkip) return;

    if (state_.destination == Destination::kFontTable) {
      if (info.word == Word::kFont) {
        CommitFontName();
        font_entry_ = value;
      } else if (info.word == Word::kUnicode) {
        Unicode(value);
      } else if (info.word == Word::kFallbackCount) {
        state_.fallback_count = std::clamp(value, 0, kMaxFallbackCount);
      }
      return;
    }
    if (state_.destination == Destination::kColorTable) {
      // Colour components are clamped to 0 to 255. Only \red, \green and \blue mark the entry as
      // having a colour; every other word is ignored there.
      const int component = std::clamp(value, 0, 255);
      if (info.word == Word::kRed) color_.red = static_cast<std::uint8_t>(component);
      if (info.word == Word::kGreen) color_.green = static_cast<std::uint8_t>(component);
      if (info.word == Word::kBlue) color_.blue = static_cast<std::uint8_t>(component);
      if (info.word == Word::kRed || info.word == Word::kGreen || info.word == Word::kBlue) {
        color_set_ = true;
      }
      return;
    }

    switch (info.word) {
      case Word::kPlain: {
        const GroupState plain;
        state_.font = plain.font;
        state_.half_points = plain.half_points;
        state_.bold = state_.italic = state_.underline = state_.strike = false;
        state_.hidden = false;
        state_.color = 0;
        break;
      }
      case Word::kBold:
        state_.bold = on;
        break;
      case Word::kItalic:
        state_.italic = on;
        break;
      case Word::kUnderline:
        state_.underline = on;
        break;
      case Word::kUnderlineNone:
        state_.underline = false;
        break;
      case Word::kStrike:
        state_.strike = on;
        break;
      case Word::kHidden:
        state_.hidden = on;
        break;
      case Word::kFont:
        state_.font = value;
        break;
      case Word::kFontSize:
        state_.half_points =
            parameter ? std::clamp(value, 1, 32767) : RunFormat::kDefaultHalfPoints;
        break;
      case Word::kColor:
        state_.color = value;
        break;
      case Word::kPard:
        // Of the paragraph properties only alignment is kept, so \pard just returns it to left.
        SetAlignment(Alignment::kLeft);
        break;
      case Word::kLeft:
        SetAlignment(Alignment::kLeft);
        break;
      case Word::kCenter:
        SetAlignment(Alignment::kCenter);
        break;
      case Word::kRight:
        SetAlignment(Alignment::kRight);
        break;
      case Word::kJustify:
        SetAlignment(Alignment::kJustify);
        break;
      case Word::kPar:
        EndParagraph();
        break;
      case Word::kLine:
        Character('\n');
        break;
      case Word::kTab:
      case Word::kCell:
        // Table cells end in a tab, as do \tab words; rows end paragraphs.
        Character('\t');
        break;
      case Word::kUnicode:
        Unicode(value);
        break;
      case Word::kFallbackCount:
        state_.fallback_count = std::clamp(value, 0, kMaxFallbackCount);
        break;
      case Word::kDefaultFont:
        default_font_ = value;
        break;
      case Word::kCharacter:
        Character(info.character);
        break;
      default:
        break;  // words we have no use for
    }
  }

  void SetAlignment(Alignment alignment) {
    state_.alignment = alignment;
    // Also recorded as the open paragraph's alignment, which Read uses for a final paragraph ended
    // by no \par.
    open_alignment_ = alignment;
  }

  // \uN: the character, then its fallback is passed over.
  void Unicode(int value) {
    // A negative N is the signed 16-bit form: -4064 becomes 61472 (0xF020). Everything is masked
    // to 16 bits.
    const char32_t unit = static_cast<char32_t>(value < 0 ? value + 0x10000 : value) & 0xFFFF;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A new high half turns any earlier unpaired one into U+FFFD before waiting for its own low
      // half.
      FlushSurrogate();
      high_surrogate_ = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high_surrogate_ != 0) {
        // A high and a low half join into one code point: 0xD83D then 0xDE00 give 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600.
        const char32_t c = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        high_surrogate_ = 0;
        Emit(c);
      } else {
        // A low half with no high half before it becomes U+FFFD.
        Emit(kReplacementCharacter);
      }
    } else {
      Character(unit);
    }
    fallback_left_ = state_.fallback_count;
  }

  // Whether the next character is part of a \u fallback, and so dropped.
  bool TakeFallback() {
    if (fallback_left_ <= 0) return false;
    --fallback_left_;
    return true;
  }

  void TextByte(unsigned char byte) {
    if (TakeFallback()) return;
    // In the font table, ';' ends a name; in the colour table it closes an entry. Neither applies
    // inside a too-deep group.
    if (state_.destination == Destination::kFontTable && byte == ';' && overflow_ == 0) {
      CommitFontName();
      return;
    }
    if (state_.destination == Destination::kColorTable && byte == ';' && overflow_ == 0) {
      // An entry with no components is kept as unset, so later indices still line up:
      // "\colortbl;\red255..." makes index 0 unset and index 1 red.
      colors_.push_back(color_set_ ? std::optional<Color>(color_) : std::nullopt);
      color_ = {};
      color_set_ = false;
      return;
    }
    if (byte == '\t') {
      Character('\t');
    } else if (byte >= 0x20 && byte != 0x7F) {
      Character(Cp1252ToUnicode(byte));
    }
  }

  void FlushSurrogate() {
    if (high_surrogate_ == 0) return;
    high_surrogate_ = 0;
    Emit(kReplacementCharacter);
  }

  void Character(char32_t c) {
    // Any character arriving while a high surrogate waits ends the pair, which becomes U+FFFD.
    FlushSurrogate();
    Emit(c);
  }

  void Emit(char32_t c) {
    if (Skipping()) return;
    // Control characters are dropped, as they are in plain text; only tab and line break remain.
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) return;  // no place in a letter
    if (state_.destination == Destination::kFontTable) {
      if (c == '\n' || c == '\t') return;  // a font name is one line
      if (font_name_.size() < kMaxFontNameLength) AppendUtf8(font_name_, c);
      return;
    }
    // Text in the colour table, or in any destination other than text, is dropped here.
    if (state_.destination != Destination::kText) return;
    if (state_.hidden) {
      // Hidden text stays hidden: not shown, and so never saved as visible text.
      unkept_.hidden_text = true;
      return;
    }
    // The format is interned once and reused until a control word, brace or font-table change
    // resets format_.
    if (!format_) format_ = CurrentFormat();
    character_.clear();
    AppendUtf8(character_, c);
    document_.AddText(character_, *format_);
    // The paragraph being read takes the alignment in force at its latest character.
    open_alignment_ = state_.alignment;
  }

  void EndParagraph() {
    // Paragraph marks in skipped groups or in the tables end nothing.
    if (Skipping() || state_.destination != Destination::kText) return;
    FlushSurrogate();
    if (state_.hidden) {
      // A hidden paragraph mark joins its paragraph to the next.
      unkept_.hidden_text = true;
      return;
    }
    document_.EndParagraph(state_.alignment, CurrentFormat());
    open_alignment_ = state_.alignment;
  }

  void CommitFontName() {
    // Names are kept only for an entry opened by \f; spaces at both ends are trimmed and an empty
    // name is not stored. A repeated entry number keeps its first name, as emplace does not
    // overwrite.
    if (font_entry_ >= 0) {
      std::string name = font_name_;
      const auto first = name.find_first_not_of(' ');
      const auto last = name.find_last_not_of(' ');
      name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
      if (!name.empty()) fonts_.emplace(font_entry_, std::move(name));
    }
    font_entry_ = -1;
    font_name_.clear();
    format_.reset();
  }

  StyledDocument::FormatId CurrentFormat() {
    RunFormat format;
    // A run with no \f uses the \deff font; a font index missing from the table leaves the run's
    // font unset.
    const int font = state_.font >= 0 ? state_.font : default_font_;
    if (const auto it = fonts_.find(font); it != fonts_.end()) format.font = it->second;
    format.half_points = state_.half_points;
    format.bold = state_.bold;
    format.italic = state_.italic;
    format.underline = state_.underline;
    format.strike = state_.strike;
    // A negative or out-of-range colour index leaves the colour unset.
    if (state_.color >= 0 && static_cast<std::size_t>(state_.color) < colors_.size()) {
      format.color = colors_[static_cast<std::size_t>(state_.color)];
    }
    return document_.Intern(format);
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  // Set when the outermost group closes; bytes after it are not read.
  bool finished_ = false;
  // Becomes true once any group has been opened.
  bool entered_group_ = false;

  GroupState state_;
  std::vector<GroupState> stack_;
  int overflow_ = 0;  // groups opened past the depth bound, skipped whole

  std::map<int, std::string> fonts_;
  int default_font_ = -1;
  // The font table entry whose name is being read; -1 when none is open.
  int font_entry_ = -1;
  std::string font_name_;
  std::vector<std::optional<Color>> colors_;
  Color color_;
  bool color_set_ = false;

  int fallback_left_ = 0;
  // A high surrogate waiting for its low half; 0 when none is waiting.
  char32_t high_surrogate_ = 0;

  // The format of the text, while nothing changes it.
  std::optional<StyledDocument::FormatId> format_;
  std::string character_;  // one character's UTF-8
  StyledDocument document_;
  Alignment open_alignment_ = Alignment::kLeft;  // of the paragraph being read
  Unkept unkept_;
};

}  // namespace

StyledDocument ReadRtf(std::string_view bytes, Unkept* unkept) {
  return RtfReader(bytes).Read(unkept);
}

}  // namespace tenvora::richtext
