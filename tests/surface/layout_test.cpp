/*
 * Checks where Surface puts text, in twips: 1440 to the inch, a 12240 by 15840 letter page and 1
 * inch margins unless changed. Each test drives Surface through its Surface* calls. It then reads
 * either the Document still being built or the one CapturingPrinter received at EndDocument.
 * Expected positions are worked out from LineHeight and TextWidth instead of fixed numbers, so
 * they follow the fonts actually used for measuring. The tests cover the letterhead, greedy
 * wrapping, page breaks, tabs, tables, landscape, document titles and per-document margins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontInfo>
#include <sstream>

#include "surface/capturing_printer.h"
#include "surface/surface.h"
#include "surface_test_util.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using testing::LineHeight;
using testing::TextWidth;

// The face recorded on runs by default. FontMapping shows it is drawn with Liberation Serif.
const char* const kSerif = "Times New Roman";

class SurfaceTest : public ::testing::Test {
 protected:
  CapturingPrinter printer_;
  Surface surface_{printer_};

  const Document& Doc() const { return surface_.CurrentDocument(); }
  // at() throws for a page that does not exist, so a missing page fails the test instead of
  // reading past the end.
  const std::vector<TextRun>& Runs(std::size_t page = 0) const {
    return Doc().pages.at(page).texts;
  }
};

// Words(3) is "word1 word2 word3". Distinct words let a test check that wrapping lost or reordered
// nothing.
std::string Words(int count) {
  std::ostringstream out;
  for (int i = 1; i <= count; ++i) out << (i > 1 ? " " : "") << "word" << i;
  return out.str();
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST(FontMapping, ClassicFacesDrawWithLiberation) {
  EXPECT_EQ(MappedFontFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(MappedFontFamily("FixedSys"), "Liberation Mono");
  EXPECT_EQ(MappedFontFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(MappedFontFamily("Times New Roman"), "Liberation Serif");
  // An empty face name falls back to the serif face.
  EXPECT_EQ(MappedFontFamily(""), "Liberation Serif");
  // The faces are really there, so measuring and drawing use them and not a fallback.
  EXPECT_EQ(QFontInfo(SurfaceFont("Courier New", 10, false)).family(), "Liberation Mono");
  EXPECT_EQ(QFontInfo(SurfaceFont(kSerif, 12, true)).family(), "Liberation Serif");
}

TEST_F(SurfaceTest, LetterheadThenBody) {
  CompanyInfo company{"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                      "(217) 555-0142"};
  Letterhead(surface_, company);
  surface_.SurfaceBold(false);
  surface_.SurfaceAlign(0);
  surface_.SurfaceFontSize(10);
  surface_.SurfaceParagraph("Dear tenant,");

  const auto& runs = Runs();
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_THAT(testing::Texts(Doc().pages[0]),
              ElementsAre("Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142", "Dear tenant,"));
  const int h18 = LineHeight(kSerif, 18, true);
  const int h12 = LineHeight(kSerif, 12, true);
  // Each letterhead line sits one line height of the previous line's size below it: name at 1440,
  // street at 1440+h18, then two 12-point steps.
  const int expected_y[] = {1440, 1440 + h18, 1440 + h18 + h12, 1440 + h18 + 2 * h12};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(runs[i].text);
    EXPECT_EQ(runs[i].size, i == 0 ? 18 : 12);
    EXPECT_TRUE(runs[i].bold);
    EXPECT_EQ(runs[i].align, Align::kCentre);
    EXPECT_EQ(runs[i].font, kSerif);
    EXPECT_EQ(runs[i].y, expected_y[i]);
    // Centred on the page (1 inch margins each side).
    EXPECT_NEAR(runs[i].x + runs[i].width / 2.0, 12240 / 2.0, 1.0);
  }
  EXPECT_EQ(runs[4],
            (TextRun{"Dear tenant,", kSerif, 10, false, Align::kLeft, 1440, 1440 + h18 + 3 * h12,
                     static_cast<int>(std::lround(TextWidth(kSerif, 10, false, "Dear tenant,")))}));
  // After a paragraph the cursor moves down by the paragraph's own 10-point plain height, not the
  // letterhead's.
  EXPECT_EQ(surface_.SurfaceY(), runs[4].y + LineHeight(kSerif, 10));
}

TEST_F(SurfaceTest, LongParagraphWrapsGreedilyAtTheRightMargin) {
  surface_.SurfaceAction(Surface::StartDocument);
  const std::string text = Words(120);
  surface_.SurfaceParagraph(text);

  const auto& runs = Runs();
  ASSERT_GE(runs.size(), 4u);
  const int lh = LineHeight(kSerif, 10);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].x, 1440);
    EXPECT_EQ(runs[i].y, 1440 + static_cast<int>(i) * lh);
    // 12240-1440 = 10800 is the right margin.
    EXPECT_LE(runs[i].x + runs[i].width, 12240 - 1440);
    EXPECT_NE(runs[i].text.back(), ' ');
    auto line_words = SplitWords(runs[i].text);
    words.insert(words.end(), line_words.begin(), line_words.end());
    // Greedy: the next line's first word would not have fitted on this one.
    if (i + 1 < runs.size()) {
      const std::string longer = runs[i].text + " " + SplitWords(runs[i + 1].text).front();
      // The usable width is 12240 - 2*1440 = 9360 twips.
      EXPECT_GT(TextWidth(kSerif, 10, false, longer), 12240 - 2 * 1440);
    }
  }
  EXPECT_EQ(words, SplitWords(text));
}

TEST_F(SurfaceTest, LongTextContinuesOnPageTwoAtTheTopMargin) {
  surface_.SurfaceAction(Surface::StartDocument);
  std::string text;
  for (int i = 1; i <= 80; ++i) text += "Line " + std::to_string(i) + "\r\n";
  surface_.SurfaceText(text);

  ASSERT_EQ(Doc().pages.size(), 2u);
  const int lh = LineHeight(kSerif, 10);
  const TextRun& last_on_one = Doc().pages[0].texts.back();
  // The last line on page one ends above the bottom margin at 14400, and one more line would not
  // have fitted.
  EXPECT_LE(last_on_one.y + lh, 15840 - 1440);
  EXPECT_GT(last_on_one.y + 2 * lh, 15840 - 1440);
  const TextRun& first_on_two = Doc().pages[1].texts.front();
  EXPECT_EQ(first_on_two.y, 1440);
  // Page two continues with the next number, so no line is lost or repeated at the break.
  EXPECT_EQ(first_on_two.text, "Line " + std::to_string(Doc().pages[0].texts.size() + 1));
  EXPECT_EQ(Doc().pages[0].texts.size() + Doc().pages[1].texts.size(), 80u);
}

TEST_F(SurfaceTest, LineEndsAndBlankParagraphs) {
  surface_.SurfaceAction(Surface::StartDocument);
  // Both CR LF and a bare LF end a line.
  surface_.SurfaceParagraph("One\r\nTwo\nThree");
  surface_.SurfaceParagraph(" ");
  surface_.SurfaceParagraph("");
  surface_.SurfaceParagraph("Four");

  const int lh = LineHeight(kSerif, 10);
  const auto& runs = Runs();
  ASSERT_THAT(testing::Texts(Doc().pages[0]), ElementsAre("One", "Two", "Three", "Four"));
  EXPECT_EQ(runs[0].y, 1440);
  EXPECT_EQ(runs[1].y, 1440 + lh);
  EXPECT_EQ(runs[2].y, 1440 + 2 * lh);
  // The " " and "" paragraphs each move the cursor down a line but add no run, so Three is at 2,
  // the blanks take 3 and 4, and Four is at 5.
  EXPECT_EQ(runs[3].y, 1440 + 5 * lh);  // two blank lines between
  for (const TextRun& run : runs) EXPECT_EQ(run.x, 1440);
}

TEST_F(SurfaceTest, TextContinuesWhereItEnded) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceText("Name: ");
  surface_.SurfaceBold(true);
  surface_.SurfaceText("Ann Smith");
  surface_.SurfaceBold(false);
  // SurfaceText does not end its line, so "Ann Smith" follows "Name: " and only the leading CR LF
  // breaks.
  surface_.SurfaceText("\r\nUnit 4");
  surface_.SurfaceParagraph(" and more");
  surface_.SurfaceParagraph("Next");

  const int lh = LineHeight(kSerif, 10);
  const auto& runs = Runs();
  ASSERT_THAT(testing::Texts(Doc().pages[0]),
              ElementsAre("Name: ", "Ann Smith", "Unit 4", " and more", "Next"));
  EXPECT_EQ(runs[1].y, 1440);
  EXPECT_NEAR(runs[1].x, runs[0].x + TextWidth(kSerif, 10, false, "Name: "), 1);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[2].x, 1440);
  // The broken line advances by the bold height of the text on it, even though bold was switched
  // off before the break.
  EXPECT_EQ(runs[2].y, 1440 + LineHeight(kSerif, 10, true));
  // A paragraph after SurfaceText continues on that same line. Only the paragraph's end sends
  // "Next" back to the margin.
  EXPECT_NEAR(runs[3].x, runs[2].x + runs[2].width, 1);
  EXPECT_EQ(runs[3].y, runs[2].y);
  EXPECT_EQ(runs[4].x, 1440);
  EXPECT_EQ(runs[4].y, runs[2].y + lh);
}

TEST_F(SurfaceTest, TabsMoveToTheNextHalfInchStop) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("Rent\t$600.00\tdue");
  ASSERT_THAT(testing::Texts(Doc().pages[0]), ElementsAre("Rent", "$600.00", "due"));
  // Tab stops fall every 720 twips from the left margin. "Rent" ends before 720, so the first tab
  // lands on 1440+720.
  EXPECT_EQ(Runs()[1].x, 1440 + 720);
  // The next stop after the previous run's end: a run ending 1300 twips past the margin gives
  // 1300/720+1 = 2, so 1440+1440.
  EXPECT_EQ(Runs()[2].x, 1440 + 720 * ((Runs()[1].x + Runs()[1].width - 1440) / 720 + 1));
}

TEST_F(SurfaceTest, PositionSetByXAndYHoldsForWrappedLinesOfThatOutput) {
  surface_.SurfaceAction(Surface::StartDocument);
  // From x 8064 only 10800-8064 = 2736 twips remain, so the name wraps. Its wrapped lines keep x
  // 8064, and the next paragraph is back at the margin.
  surface_.SurfaceX(8064);
  surface_.SurfaceY(576);
  surface_.SurfaceParagraph("Alexandria Montgomery-Fitzgerald Wellington");
  surface_.SurfaceParagraph("Back at the margin");

  const auto& runs = Runs();
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].x, 8064);
  EXPECT_EQ(runs[0].y, 576);
  EXPECT_EQ(runs[1].x, 8064);  // wrapped within the label's column
  EXPECT_EQ(runs.back().text, "Back at the margin");
  EXPECT_EQ(runs.back().x, 1440);
}

TEST_F(SurfaceTest, WordWiderThanTheLineIsCut) {
  surface_.SurfaceAction(Surface::StartDocument);
  // 400 W's are far wider than 9360 twips and contain no space to break at.
  const std::string word(400, 'W');
  surface_.SurfaceParagraph(word);
  std::string joined;
  for (const TextRun& run : Runs()) {
    EXPECT_LE(run.x + run.width, 12240 - 1440);
    joined += run.text;
  }
  EXPECT_GT(Runs().size(), 1u);
  // Joined in order the pieces give the word back, so cutting neither drops nor adds characters.
  EXPECT_EQ(joined, word);
}

TEST_F(SurfaceTest, TableColumnsStartAtTheSumsOfTheWidths) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceY(3000);
  surface_.SurfaceTable(
      "1200|1200|2500|1000;Transaction|Date|Payee|Amount; 1|01/02/2024|Ann|$5.00;");

  const auto& runs = Runs();
  ASSERT_EQ(runs.size(), 8u);
  const int lh = LineHeight(kSerif, 10);
  const int xs[] = {1440, 2640, 3840, 6340};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(runs[i].text);
    EXPECT_EQ(runs[i].x, xs[i % 4]);
    // The header is row 0, and i/4 picks the row.
    EXPECT_EQ(runs[i].y, 3000 + (i / 4) * lh);
    EXPECT_EQ(runs[i].align, Align::kLeft);
  }
  EXPECT_EQ(runs[4].text, " 1");  // cells keep their leading blanks
  EXPECT_EQ(surface_.SurfaceY(), 3000 + 2 * lh);
  // The cursor ends one line below the last row, and the area's left edge is back at the margin.
  EXPECT_EQ(surface_.SurfaceAreaLeft(), 1440);
}

TEST_F(SurfaceTest, TableCellWrapsWithinItsColumnAndTheRowTakesTheTallestCell) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceAreaTop(2000);
  surface_.SurfaceTable("1000|2000;A|a memo long enough to need three or four lines here;B|b;");

  const int lh = LineHeight(kSerif, 10);
  const auto& runs = Runs();
  ASSERT_EQ(runs[0].text, "A");
  EXPECT_EQ(runs[0].y, 2000);
  auto b = std::find_if(runs.begin(), runs.end(), [](const TextRun& r) { return r.text == "B"; });
  ASSERT_NE(b, runs.end());
  std::vector<std::string> memo;
  for (const TextRun& run : runs) {
    // The memo column starts at 1440+1000 = 2440, and runs above B's row there are the memo's
    // lines.
    if (run.x != 2440 || run.y >= b->y) continue;
    EXPECT_EQ(run.y, 2000 + static_cast<int>(memo.size()) * lh);
    // Cell text stops kCellGap short of the next column's start.
    EXPECT_LE(run.x + run.width, 2440 + 2000 - Surface::kCellGap);
    memo.push_back(run.text);
  }
  EXPECT_GE(memo.size(), 3u);
  EXPECT_EQ(b->x, 1440);
  // Row B starts below the tallest cell of the row before it, here the memo.
  EXPECT_EQ(b->y, 2000 + static_cast<int>(memo.size()) * lh);
  EXPECT_EQ(surface_.SurfaceY(), b->y + lh);
}

TEST_F(SurfaceTest, TableCategoryWrapsInItsInchAndAStoredLineBreakIsASpace) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceAreaTop(2000);
  surface_.SurfaceTable(
      "720|1440|4000;12|Cleaning and Maintenance|Fixed the sink\r\nand the tap;"
      "13|Repairs|Paint\nfor B2;");

  const int lh = LineHeight(kSerif, 10);
  const auto& runs = Runs();
  std::string category;
  int category_lines = 0;
  for (const TextRun& run : runs) {
    // No CR or LF from a stored cell survives inside a run.
    EXPECT_EQ(run.text.find_first_of("\r\n"), std::string::npos) << run.text;
    // The category column starts at 1440+720 = 2160 and is 1440 wide. Only runs in the first row's
    // two lines are counted.
    if (run.x != 1440 + 720 || run.y >= 2000 + 2 * lh) continue;
    EXPECT_EQ(run.y, 2000 + category_lines * lh);
    EXPECT_LE(run.x + run.width, 1440 + 720 + 1440 - Surface::kCellGap) << run.text;
    category += (category.empty() ? "" : " ") + run.text;
    ++category_lines;
  }
  EXPECT_EQ(category, "Cleaning and Maintenance");  // nothing cut off
  EXPECT_EQ(category_lines, 2);
  const auto at = [&](const std::string& text) {
    auto it =
        std::find_if(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == text; });
    return it == runs.end() ? -1 : it->y;
  };
  EXPECT_EQ(at("Fixed the sink and the tap"), 2000);  // one line, not two
  // Row 13 starts two lines down because the category took two lines.
  EXPECT_EQ(at("13"), 2000 + 2 * lh);                 // below the grown row, not over it
  EXPECT_EQ(at("Paint for B2"), 2000 + 2 * lh);
}

TEST_F(SurfaceTest, TableContinuesOnANewPage) {
  surface_.SurfaceAction(Surface::StartDocument);
  std::string table = "1200|2000;";
  // Ninety one-line rows are more than page one holds between 1440 and 14400.
  for (int i = 1; i <= 90; ++i) table += std::to_string(i) + "|row " + std::to_string(i) + ";";
  surface_.SurfaceTable(table);

  ASSERT_EQ(Doc().pages.size(), 2u);
  const int lh = LineHeight(kSerif, 10);
  const auto& first = Doc().pages[0].texts;
  const auto& second = Doc().pages[1].texts;
  EXPECT_LE(first.back().y + lh, 15840 - 1440);
  EXPECT_EQ(second.front().y, 1440);
  EXPECT_EQ(second.front().x, 1440);
  // Each row makes two runs, so page one holds first.size()/2 rows and page two opens with the
  // next row's number.
  EXPECT_EQ(second.front().text, std::to_string(first.size() / 2 + 1));
  EXPECT_EQ(first.size() + second.size(), 180u);
}

TEST_F(SurfaceTest, AreaRightKeepsColumnsInside) {
  surface_.SurfaceAction(Surface::StartDocument);
  // With the right edge at 3440, the second column starts at 2940 and has only 500 twips for its
  // text.
  surface_.SurfaceAreaRight(1440 + 2000);
  surface_.SurfaceTable("1500|1500;left|cut short by the area's right edge;");
  for (const TextRun& run : Runs()) EXPECT_LE(run.x + run.width, 1440 + 2000);
  EXPECT_EQ(surface_.SurfaceAreaRight(), 3440);
}

TEST_F(SurfaceTest, LandscapeSwapsThePaper) {
  // Orientation 1 is landscape, and the page size swaps at once, before StartDocument.
  surface_.SurfaceOrientation(1);
  EXPECT_EQ(surface_.SurfacePageWidth(), 15840);
  EXPECT_EQ(surface_.SurfacePageHeight(), 12240);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceAlign(1);
  surface_.SurfaceParagraph("Centred");
  surface_.SurfaceAlign(0);
  surface_.SurfaceParagraph(Words(200));

  EXPECT_EQ(Doc().width, 15840);
  EXPECT_EQ(Doc().height, 12240);
  EXPECT_EQ(Doc().orientation, Orientation::kLandscape);
  // Centred on 15840/2 = 7920.
  EXPECT_NEAR(Runs()[0].x + Runs()[0].width / 2.0, 7920, 1);
  int widest = 0;
  for (const TextRun& run : Runs()) widest = std::max(widest, run.x + run.width);
  EXPECT_LE(widest, 15840 - 1440);
  // Lines reach past 10800, which a portrait page never allows.
  EXPECT_GT(widest, 12240 - 1440);  // wider than a portrait line
}

TEST_F(SurfaceTest, EndDocumentPrintsOnlyWithoutPreview) {
  surface_.SurfacePreview(false);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceTitle("Rent Roll");
  surface_.SurfaceParagraph("printed");
  surface_.SurfaceAction(Surface::EndDocument);
  // Without preview, EndDocument hands the document to the printer with the title it was given.
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_EQ(printer_.Last().title, "Rent Roll");
  EXPECT_THAT(testing::AllTexts(printer_.Last()), ElementsAre("printed"));

  surface_.SurfacePreview(true);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("kept for the preview");
  surface_.SurfaceAction(Surface::EndDocument);
  // With preview, nothing more is printed and the document stays on the surface.
  EXPECT_EQ(printer_.Printed().size(), 1u);
  EXPECT_THAT(testing::AllTexts(Doc()), ElementsAre("kept for the preview"));
  EXPECT_EQ(Doc().title, "kept for the preview");  // no title given: the first line
}

// A document without a title of its own is named after its first line below the
// letterhead, never after the company; a title given wins.
TEST_F(SurfaceTest, ADocumentIsNamedAfterItselfNotTheLetterhead) {
  const CompanyInfo company{"Acme Rentals", "10 Market St", "Springfield, IL 62701", "555-0100"};
  surface_.SurfacePreview(true);
  Letterhead(surface_, company);
  surface_.SurfaceParagraph(" ");
  surface_.SurfaceParagraph("UNIT DATA SHEET ");
  surface_.SurfaceAction(Surface::EndDocument);
  // The blank paragraph is skipped and the trailing space trimmed.
  EXPECT_EQ(Doc().title, "UNIT DATA SHEET");

  Letterhead(surface_, company);
  surface_.SurfaceAction(Surface::EndDocument);
  // "Document" is used when nothing follows the letterhead.
  EXPECT_EQ(Doc().title, "Document");  // the letterhead alone

  // A title set before the letterhead still applies to the document it starts.
  surface_.SurfaceTitle("Unit Data Sheet - A101");
  Letterhead(surface_, company);
  surface_.SurfaceParagraph("UNIT DATA SHEET ");
  surface_.SurfaceAction(Surface::EndDocument);
  EXPECT_EQ(Doc().title, "Unit Data Sheet - A101");

  // The letterhead of one document does not hide the first lines of the next.
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("Notice");
  surface_.SurfaceAction(Surface::EndDocument);
  EXPECT_EQ(Doc().title, "Notice");
}

TEST_F(SurfaceTest, StartDocumentDiscardsThePreviousDocumentAndResetsTheFont) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceFontName("Courier New");
  surface_.SurfaceFontSize(24);
  surface_.SurfaceBold(true);
  surface_.SurfaceParagraph("old");
  surface_.SurfaceAction(Surface::NewPage);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("new");
  ASSERT_EQ(Doc().pages.size(), 1u);
  // StartDocument drops the earlier pages and resets the font to Times New Roman 10 plain,
  // left-aligned, at 1440, 1440.
  EXPECT_EQ(Runs()[0],
            (TextRun{"new", kSerif, 10, false, Align::kLeft, 1440, 1440, Runs()[0].width}));
}

TEST_F(SurfaceTest, NewPageStartsAtTheTopMargin) {
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("one");
  surface_.SurfaceAction(Surface::NewPage);
  EXPECT_EQ(surface_.SurfaceY(), 1440);
  surface_.SurfaceParagraph("two");
  ASSERT_EQ(Doc().pages.size(), 2u);
  EXPECT_EQ(Doc().pages[1].texts.at(0).y, 1440);
}

TEST_F(SurfaceTest, MarginSetForOneDocument) {
  EXPECT_EQ(surface_.SurfaceBottomMargin(), 1440);
  // 1080 is three quarters of an inch on every side, so the lowest line ends at 15840-1080 = 14760
  // and text starts at 1080, 1080.
  surface_.SurfaceMargin(1080);
  const int lowest = surface_.SurfacePageHeight() - surface_.SurfaceBottomMargin();
  EXPECT_EQ(lowest, 14760);
  surface_.SurfaceAction(Surface::StartDocument);
  surface_.SurfaceParagraph("x");
  EXPECT_EQ(Runs()[0].x, 1080);
  EXPECT_EQ(Runs()[0].y, 1080);
  surface_.SurfaceAction(Surface::EndDocument);
  // EndDocument restores the 1440 margins and the area's left edge for the next document.
  EXPECT_EQ(surface_.SurfaceBottomMargin(), 1440);
  EXPECT_EQ(surface_.SurfaceAreaLeft(), 1440);
}

}  // namespace
}  // namespace tenvora
