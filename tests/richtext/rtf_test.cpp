/*
 * Tests the letter rich-text layer. WriteRtf turns a StyledDocument into 7-bit RTF, and ReadRtf
 * parses RTF back into paragraphs of formatted runs, optionally filling an Unkept record of what
 * it dropped. ReadLetterFile and LooksLikeRtf handle letter files that may be plain text.
 * Round-trip tests compare ReadRtf(WriteRtf(doc)) with doc, and writer tests look for exact
 * escapes in the output. Reader tests feed RTF in the shapes other programs write, malformed input
 * and deep nesting, and compare paragraph texts or formats built with Format and Para.
 */
#include "richtext/rtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/styled_text.h"

namespace tenvora::richtext {
namespace {

// Builds a run format from a font name and a size in half points, as RTF's \fs counts them, so 48
// is 24 points. Every other attribute keeps its default.
RunFormat Format(std::string font, int half_points) {
  RunFormat format;
  format.font = std::move(font);
  format.half_points = half_points;
  return format;
}

// The mark format is the paragraph mark's own format, kept even when the paragraph has no runs.
Paragraph Para(Alignment alignment, std::vector<TextRun> runs, RunFormat mark = {}) {
  return Paragraph{alignment, std::move(runs), std::move(mark)};
}

// The text of every paragraph, for readers whose formats do not matter to a test.
std::vector<std::string> Texts(const StyledDocument& document) {
  std::vector<std::string> texts;
  for (const Paragraph& paragraph : document.Paragraphs()) {
    std::string text;
    for (const TextRun& run : paragraph.runs) text += run.text;
    texts.push_back(text);
  }
  return texts;
}

using Lines = std::vector<std::string>;

TEST(RtfRoundTrip, KeepsParagraphsAlignmentsAndEveryRunFormat) {
  RunFormat heading = Format("Arial", 48);
  heading.bold = true;
  RunFormat detail = Format("Arial", 28);
  RunFormat body = Format("Times New Roman", 20);
  RunFormat italic_red = body;
  italic_red.italic = true;
  italic_red.color = Color{200, 0, 0};
  RunFormat underlined_struck = Format("Courier New", 21);
  underlined_struck.underline = true;
  underlined_struck.strike = true;
  underlined_struck.color = Color{0, 0, 0};

  // The two empty paragraphs check that a paragraph with no runs still keeps its alignment and
  // mark format.
  const StyledDocument letter = {
      Para(Alignment::kCenter, {{"Maple Street Rentals", heading}}, heading),
      Para(Alignment::kCenter, {{"12 Maple Street", detail}}, detail),
      Para(Alignment::kLeft, {}, body),
      Para(Alignment::kRight, {{"Dear ", body}, {"Ann", italic_red}, {",", body}}, body),
      Para(Alignment::kJustify, {{"Rent\tdue\nthe 1st", underlined_struck}, {" always", body}},
           body),
      Para(Alignment::kLeft, {}, detail),
  };
  const std::string rtf = WriteRtf(letter);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
  // Fonts are numbered in order of first use, and each is written once.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New "
                     "Roman;}{\\f2\\fnil\\fcharset0 Courier New;}}"),
            std::string::npos);
  // The colour table opens with an empty entry for the automatic colour, then lists each colour in
  // order of first use. Explicit black is an entry of its own, distinct from no colour.
  EXPECT_NE(rtf.find("{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue0;}"),
            std::string::npos);
  // A tab and a newline inside a run are written as \tab and \line, each followed by a delimiter
  // blank.
  EXPECT_NE(rtf.find("Rent\\tab due\\line the 1st"), std::string::npos);
  // Alignments, empty paragraphs with their mark formats and every run attribute must read back
  // equal.
  EXPECT_EQ(ReadRtf(rtf), letter);
}

TEST(RtfRoundTrip, EscapesAndCharactersComeBackTheSame) {
  const std::vector<std::string> texts = {
      "C:\\Letters\\{draft}.rtf",
      "caf\xC3\xA9 \xC3\x9C"
      "ber na\xC3\xAFve",  // in Windows-1252
      "\xE2\x82\xAC"
      "12 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 ok",  // 1252's 0x80-0x9F
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA \xCE\xA9 \xD0\x96",                    // not in Windows-1252: \uN
      "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 end",  // CJK and past U+FFFF
      " leading and trailing blanks ",
      "123 starts with digits",
      "\\u233? is not an escape here",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const StyledDocument document = {
        Para(Alignment::kLeft, {{text, Format("Arial", 24)}}, Format("Arial", 24))};
    const std::string rtf = WriteRtf(document);
    // Every byte of the written RTF must be 7-bit, so anything higher has to be escaped.
    for (const char byte : rtf) EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << rtf;
    EXPECT_EQ(ReadRtf(rtf), document) << rtf;
  }
}

TEST(RtfWriter, WritesTheCodePageOrUnicodeWithAFallback) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"a\\b", "a\\\\b"},
      {"{x}", "\\{x\\}"},
      {"\xC3\xA9", "\\'e9"},
      {"\xE2\x82\xAC", "\\'80"},
      {"\xC5\x81", "\\u321?"},
      {"\xEF\xBC\xA1", "\\u-223?"},  // U+FF21 as a signed 16-bit number
      {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
      {"a\rb\x01", "ab"},
  };
  for (const Case& c : cases) {
    const StyledDocument document = {Para(Alignment::kLeft, {{c.text, {}}})};
    const std::string rtf = WriteRtf(document);
    // Each text must follow the delimiter blank after the paragraph's control words and be
    // directly followed by \par.
    EXPECT_NE(rtf.find(std::string(" ") + c.written + "\\par"), std::string::npos)
        << c.text << " in " << rtf;
  }
}

TEST(RtfReader, ReadsWhatOtherWordProcessorsWrite) {
  struct Case {
    const char* name;
    std::string rtf;
    Lines texts;
  };
  const std::vector<Case> cases = {
      {"no final par", "{\\rtf1 Hello}", {"Hello"}},
      {"final par", "{\\rtf1 Hello\\par}", {"Hello"}},
      {"empty paragraphs", "{\\rtf1 A\\par\\par\\par B\\par}", {"A", "", "", "B"}},
      {"line break and tab", "{\\rtf1 a\\line b\\tab c}", {"a\nb\tc"}},
      {"escaped backslash at end", "{\\rtf1 a\\\\}", {"a\\"}},
      {"source line ends ignored", "{\\rtf1 one\r\ntwo\\\r\nthree}", {"onetwo", "three"}},
      {"hex in code page",
       "{\\rtf1 caf\\'e9 \\'80\\'96}",
       {"caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x93"}},
      {"unicode skips one fallback", "{\\rtf1 \\u321?od\\u378\\'9f}", {"\xC5\x81od\xC5\xBA"}},
      {"uc2 skips two", "{\\rtf1\\uc2 \\u20013 ab c}", {"\xE4\xB8\xAD c"}},
      {"uc0 skips none", "{\\rtf1\\uc0 \\u20013 x}", {"\xE4\xB8\xADx"}},
      {"fallback cut by group end",
       "{\\rtf1\\uc3 {\\u20013 a}bc}",
       {"\xE4\xB8\xAD"
        "bc"}},
      {"surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?!}", {"\xF0\x9F\x98\x80!"}},
      {"lone surrogate", "{\\rtf1 \\u-10179?x}", {"\xEF\xBF\xBDx"}},
      {"named characters",
       "{\\rtf1 \\ldblquote a\\rdblquote\\~\\emdash\\bullet}",
       {"\xE2\x80\x9C"
        "a\xE2\x80\x9D\xC2\xA0\xE2\x80\x94\xE2\x80\xA2"}},
      {"starred destination",
       "{\\rtf1 a{\\*\\generator Writer 1.0;}b{\\*\\unknown {x}y}c}",
       {"abc"}},
      {"skipped destinations",
       "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H\\par}x"
       "{\\pict\\pngblip 89504e47}{\\*\\shppict{\\pict 00}}y}",
       {"xy"}},
      {"field result kept, instruction not",
       "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
       {"link"}},
      {"unknown words skipped", "{\\rtf1\\zzz12 \\foo-3 a\\bar b}", {"ab"}},
      {"binary data skipped", "{\\rtf1 a{\\*\\blob\\bin5 }{\\\\}}b\\bin3 x}yc}", {"abc"}},
      {"text after the document", "{\\rtf1 a}trailing{\\rtf1 b}", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texts(ReadRtf(c.rtf)), c.texts);
  }
}

TEST(RtfReader, FormatsFollowGroupsAndTables) {
  // \deff1 makes Arial the default, a group nested in a font entry is ignored, and \'e9 in a font
  // name is read through the code page. Colour 0 is the empty entry, so \cf1 is red and \cf2 blue.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss{\\*\\panose "
      "020b}Arial;}{\\f2 Caf\\'e9 Sans;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\pard\\qc\\fs40 Title\\par"
      "\\pard\\qr plain {\\b\\i\\ul\\strike\\cf1\\f2 all}{\\b0 none}\\cf2 blue\\ulnone\\par"
      "\\pard\\qj\\f0\\fs20 j{\\ul w\\ul0 x}\\plain y}";
  const std::vector<Paragraph> document = ReadRtf(rtf).Paragraphs();
  ASSERT_EQ(document.size(), 3u);

  const Paragraph& title = document[0];
  EXPECT_EQ(title.alignment, Alignment::kCenter);
  ASSERT_EQ(title.runs.size(), 1u);
  // \pard resets alignment only, so \fs40 carries into the next paragraph.
  EXPECT_EQ(title.runs[0].format, Format("Arial", 40));  // \deff1

  const Paragraph& second = document[1];
  EXPECT_EQ(second.alignment, Alignment::kRight);
  ASSERT_EQ(second.runs.size(), 4u);
  EXPECT_EQ(second.runs[0].text, "plain ");
  RunFormat all = Format("Caf\xC3\xA9 Sans", 40);
  all.bold = all.italic = all.underline = all.strike = true;
  all.color = Color{255, 0, 0};
  // Every attribute set inside the group applies to its run only; closing the group restores the
  // formats from before it.
  EXPECT_EQ(second.runs[1].format, all);
  EXPECT_EQ(second.runs[2].text, "none");
  // \b0 in its own group changes nothing here, so the run has the outer formats.
  EXPECT_EQ(second.runs[2].format, Format("Arial", 40));
  RunFormat blue = Format("Arial", 40);
  blue.color = Color{0, 0, 255};
  EXPECT_EQ(second.runs[3].format, blue);
  EXPECT_EQ(second.mark_format, blue);

  const Paragraph& last = document[2];
  EXPECT_EQ(last.alignment, Alignment::kJustify);
  ASSERT_EQ(last.runs.size(), 4u);
  EXPECT_FALSE(last.runs[0].format.underline);
  EXPECT_TRUE(last.runs[1].format.underline);
  EXPECT_EQ(last.runs[2].text, "x");
  EXPECT_FALSE(last.runs[2].format.underline);
  EXPECT_EQ(last.runs[3].format, Format("Arial", 24));  // \plain: the default font and size
}

TEST(RtfReader, TellsWhatTheLetterCannotKeepAndLeavesItOut) {
  struct Case {
    const char* name;
    std::string rtf;
    Lines texts;
    Unkept unkept;
  };
  // Info, generator and stylesheet are dropped without being counted as losses. Pictures count
  // however they are wrapped: in a shape, in an object's result or in both fallbacks. A picture
  // inside a footnote is counted only as the footnote, and a field keeps its result yet is still
  // reported. Hidden text under \v is dropped up to \v0, \plain or the group end. A hidden \par is
  // dropped too, joining its paragraphs, as is a hidden \cell, which then adds no tab. \footerf
  // counts as a footer.
  const std::vector<Case> cases = {
      {"nothing lost",
       "{\\rtf1{\\info{\\title T}}{\\*\\generator W;}{\\stylesheet{\\s0 Normal;}}text}",
       {"text"},
       {}},
      {"picture", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", {"ab"}, {.pictures = true}},
      {"picture with a fallback",
       "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}b}",
       {"ab"},
       {.pictures = true}},
      {"shape",
       "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt box}}{\\shprslt{\\pict 00}}}b}",
       {"ab"},
       {.pictures = true}},
      {"object",
       "{\\rtf1 a{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict 00}}}b}",
       {"ab"},
       {.pictures = true}},
      {"footnote",
       "{\\rtf1 Rent{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Due the 1st.}"
       " is due\\par}",
       {"Rent is due"},
       {.footnotes = true}},
      {"picture inside a footnote counts as the footnote",
       "{\\rtf1 a{\\*\\footnote x{\\pict 00}}}",
       {"a"},
       {.footnotes = true}},
      {"field keeps its result",
       "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}",
       {"link"},
       {.fields = true}},
      {"hidden text",
       "{\\rtf1 shown{\\v secret} again\\v  hid\\v0  back\\par}",
       {"shown again back"},
       {.hidden_text = true}},
      {"hidden paragraph mark joins paragraphs",
       "{\\rtf1 one{\\v\\par}two}",
       {"onetwo"},
       {.hidden_text = true}},
      {"plain ends hidden text", "{\\rtf1 \\v x\\plain y}", {"y"}, {.hidden_text = true}},
      {"hidden cell", "{\\rtf1 a{\\v b\\cell}c}", {"ac"}, {.hidden_text = true}},
      {"headers, footers and comments",
       "{\\rtf1{\\header Head{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}{\\footerf Foot\\par}"
       "Body{\\*\\atnid AB}{\\*\\annotation note}\\par}",
       {"Body"},
       {.headers = true, .footers = true, .comments = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Unkept unkept;
    unkept.fields = !c.unkept.fields;  // the reader must set every flag, not only add
    const StyledDocument document = ReadRtf(c.rtf, &unkept);
    EXPECT_EQ(Texts(document), c.texts);
    EXPECT_EQ(unkept, c.unkept);
    // Any() must be true exactly when some flag is set.
    EXPECT_EQ(unkept.Any(), !(c.unkept == Unkept{}));
    // What was left out stays out of a saved letter.
    EXPECT_EQ(Texts(ReadRtf(WriteRtf(document))), c.texts);
  }
  // Reading a plain-text letter clears flags that were set before the call.
  Unkept unkept{.pictures = true};
  ReadLetterFile("plain text, no pictures", {}, &unkept);
  EXPECT_FALSE(unkept.Any());
}

TEST(RtfReader, TableCellsNestedOrNotEndInATab) {
  const std::string rtf =
      "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row"
      "\\trowd\\cellx3000\\pard\\intbl Outer\\cell"
      "\\pard\\intbl\\itap2 Deep A\\nestcell Deep B\\nestcell"
      "{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}"
      "{\\nonesttables Deep A Deep B\\par}"
      "\\pard\\intbl\\itap1 \\cell\\row"
      "\\pard After\\par}";
  // Each \cell and \nestcell ends in a tab, and \row ends the paragraph. The nested table
  // properties and the \nonesttables copy are skipped, so the nested cells appear once, followed
  // by the outer row's empty cell as one more tab.
  EXPECT_EQ(Texts(ReadRtf(rtf)), (Lines{"A\tB\t", "Outer\tDeep A\tDeep B\t\t", "After"}));
}

TEST(RtfReader, MalformedInputStillGivesADocument) {
  struct Case {
    const char* name;
    std::string rtf;
    Lines texts;
  };
  const std::vector<Case> cases = {
      {"empty", "", {""}},
      {"unterminated group", "{\\rtf1 {\\b bold\\par not closed", {"bold", "not closed"}},
      {"unterminated table", "{\\rtf1{\\fonttbl{\\f0 Arial", {""}},
      {"stray braces", "}}{\\rtf1 a}}}", {"a"}},
      {"backslash at the end", "{\\rtf1 a\\", {"a"}},
      {"bad hex", "{\\rtf1 a\\'zzb\\'4", {"azzb4"}},
      {"bin longer than the input", "{\\rtf1 a\\bin999999 xyz", {"a"}},
      {"negative bin", "{\\rtf1 a\\bin-5 b}", {"ab"}},
      {"huge numbers",
       "{\\rtf1\\fs99999999999999999999 a\\u99999999999999 b\\uc-7 c}",
       {"a\xEF\xBF\xBF"
        "c"}},
      {"control word too long",
       "{\\rtf1 a\\" + std::string(kMaxControlWordLength + 1, 'b') + " c}",
       {"ac"}},
      {"control characters dropped",
       std::string("{\\rtf1 a\x01\x00\x7F"
                   "b}",
                   13),
       {"ab"}},
      {"not rtf at all", "plain words", {"plain words"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texts(ReadRtf(c.rtf)), c.texts);
  }
}

TEST(RtfReader, DeepNestingIsBoundedAndItsTextSkipped) {
  const int depth = 100000;
  std::string rtf = "{\\rtf1 a";
  // Each level opens a group with \b and one x, so 100000 levels would overrun any unbounded
  // recursion.
  for (int i = 0; i < depth; ++i) rtf += "{\\b x";
  rtf += "deep";
  for (int i = 0; i < depth; ++i) rtf += "}";
  rtf += "z}";
  const StyledDocument document = ReadRtf(rtf);
  const std::string text = Texts(document).at(0);
  // Groups up to the bound keep their text; deeper ones are passed over whole.
  EXPECT_EQ(text, "a" + std::string(kMaxGroupDepth - 1, 'x') + "z");
  // The outer group holds a at depth 1, so depths 2 to kMaxGroupDepth give the x's. Closing the
  // skipped groups still restores non-bold, so the final z is plain.
  EXPECT_FALSE(document.ParagraphAt(0).runs.back().format.bold);
}

TEST(PlainTextFile, EachLineIsAParagraph) {
  RunFormat format = Format("Arial", 20);
  // CR LF, LF and a lone CR each end a line, so the trailing CR leaves a final empty paragraph,
  // and the given format is applied to the runs. A high byte that is not valid UTF-8 is read
  // through the code page, while valid UTF-8, as in the next file, stays unchanged.
  const StyledDocument document = ReadLetterFile("Dear Ann,\r\n\r\nCaf\xE9\nend\r", format);
  EXPECT_EQ(Texts(document), (Lines{"Dear Ann,", "", "Caf\xC3\xA9", "end", ""}));
  EXPECT_EQ(document.ParagraphAt(0).runs[0].format, format);
  EXPECT_EQ(Texts(ReadLetterFile("na\xC3\xAFve")), Lines{"na\xC3\xAFve"});
  // LooksLikeRtf allows the leading bytes and whitespace shown before {\rtf, but a prefix cut
  // short does not count.
  EXPECT_TRUE(LooksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1}"));
  EXPECT_FALSE(LooksLikeRtf("{\\rt"));
}

}  // namespace
}  // namespace tenvora::richtext
