/*
 * Tests the functions behind Final Edit that need no window. It covers ComposeFinalEdit's
 * letterhead and body layout on a Surface over a CapturingPrinter, page breaks from form feeds and
 * from groups of lines, and the fixed-pitch body face. It also covers the .Txt format written by
 * SaveDocumentText and read by LoadDocumentText, with its error messages and line-end conversions.
 * The tests treat 1440 as the left and top margin and 15840 - 1440 as the bottom margin. Composing
 * with preview false hands the document to the printer; with preview true it stays only as the
 * surface's current document.
 */
#include "documents/final_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "data/io_faults.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

const CompanyInfo kCompany{"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                           "(217) 555-0142"};

TEST(ComposeFinalEdit, PrintedAndPreviewedDifferOnlyInTheCompanyLinesSize) {
  struct Case {
    bool preview;
    double detail_size;
    std::size_t printed;
  };
  // The printer gets 12-point detail lines and one printed document; the preview gets 14-point
  // lines and prints nothing.
  for (const Case& c : {Case{false, 12, 1}, Case{true, 14, 0}}) {
    SCOPED_TRACE(c.preview ? "preview" : "printer");
    CapturingPrinter printer;
    Surface surface(printer);
    // The leading blank line yields no run, which is why seven runs remain: four letterhead lines
    // and three body lines.
    ComposeFinalEdit(surface, kCompany, "\r\nNOTICE TO PAY RENT\r\nDear Ann,\r\nPlease pay.",
                     "Five Day Notice - Ann Lee", c.preview);
    ASSERT_EQ(printer.Printed().size(), c.printed);
    const Document& doc = surface.CurrentDocument();
    EXPECT_EQ(doc.title, "Five Day Notice - Ann Lee");  // never the text's first line
    const auto& runs = doc.pages.at(0).texts;
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "Maple Street Rentals");
    // The letterhead's first line sits at the top margin.
    EXPECT_EQ(runs[0].y, 1440);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(runs[i].bold);
      EXPECT_EQ(runs[i].align, Align::kCentre);
      EXPECT_EQ(runs[i].size, i == 0 ? 18 : c.detail_size);
    }
    const char* body[] = {"NOTICE TO PAY RENT", "Dear Ann,", "Please pay."};
    for (int i = 4; i < 7; ++i) {
      EXPECT_EQ(runs[i].text, body[i - 4]);
      EXPECT_EQ(runs[i].size, 10);
      EXPECT_FALSE(runs[i].bold);
      EXPECT_EQ(runs[i].align, Align::kLeft);
      // Body lines start at the left margin, and each line sits below the one before it.
      EXPECT_EQ(runs[i].x, 1440);
      EXPECT_GT(runs[i].y, runs[i - 1].y);
    }
  }
}

TEST(ComposeFinalEdit, AnUntitledTextIsADocumentNotItsFirstLine) {
  CapturingPrinter printer;
  Surface surface(printer);
  // With an empty title the document is called "Document", even though the first line looks like a
  // heading.
  ComposeFinalEdit(surface, kCompany, "------------- DEPOSITS ---------------\r\nbody", "", false);
  EXPECT_EQ(printer.Last().title, "Document");
}

TEST(ComposeFinalEdit, AFormFeedStartsTheNextPageAtItsTop) {
  CapturingPrinter printer;
  Surface surface(printer);
  // The form feed opens the line "Bob Ray", so that line starts page 2.
  ComposeFinalEdit(surface, kCompany, "Ann Lee\r\nfirst\r\n====\r\n\fBob Ray\r\nsecond", "t",
                   false);
  const Document& doc = printer.Last();
  ASSERT_EQ(doc.pages.size(), 2u);
  ASSERT_FALSE(doc.pages[1].texts.empty());
  EXPECT_EQ(doc.pages[1].texts[0].text, "Bob Ray");
  EXPECT_EQ(doc.pages[1].texts[0].y, 1440);  // the top margin
  EXPECT_EQ(doc.pages[1].texts[0].x, 1440);
  EXPECT_EQ(doc.pages[1].texts[1].text, "second");
  for (const Page& page : doc.pages) {
    for (const TextRun& run : page.texts) {
      // The form feed itself never reaches a run.
      EXPECT_EQ(run.text.find('\f'), std::string::npos) << run.text;
    }
  }
  // The line before the form feed ends page 1.
  EXPECT_EQ(doc.pages[0].texts.back().text, "====");
}

// The page each line of the text landed on, by its text (lines are unique in these tests).
std::map<std::string, std::size_t> PageOfEachLine(const Document& doc) {
  std::map<std::string, std::size_t> pages;
  for (std::size_t p = 0; p < doc.pages.size(); ++p) {
    for (const TextRun& run : doc.pages[p].texts) pages[run.text] = p;
  }
  return pages;
}

TEST(ComposeFinalEdit, AGroupOfLinesAtAPageFootStartsTheNextPage) {
  // A tenant list: six lines a tenant, a blank line between tenants.
  std::string text;
  // 40 tenants of seven lines each (six lines and a blank) give 280 lines, more than two pages
  // hold.
  for (int t = 0; t < 40; ++t) {
    const std::string n = std::to_string(t);
    text += "Tenant " + n + "\r\nAddress " + n + "\r\nCity " + n + "\r\nHome Phone : " + n +
            "\r\nWork Phone : " + n + "\r\nAmount Due : " + n + "\r\n\r\n";
  }
  CapturingPrinter printer;
  Surface surface(printer);
  ComposeFinalEdit(surface, kCompany, text, "Tenant List", false);
  const Document& doc = printer.Last();
  ASSERT_GE(doc.pages.size(), 3u);
  const auto pages = PageOfEachLine(doc);
  const auto& first_page = doc.pages[0].texts;
  // Looks up a run on the first page by its text; Tenant 0 and Address 0 are both there.
  const auto at = [&](const std::string& text) {
    return std::find_if(first_page.begin(), first_page.end(),
                        [&](const TextRun& run) { return run.text == text; })
        ->y;
  };
  // One line's height, taken from two consecutive lines of the first tenant.
  const int line = at("Address 0") - at("Tenant 0");
  ASSERT_GT(line, 0);
  int moved = 0;
  for (int t = 0; t < 40; ++t) {
    const std::string n = std::to_string(t);
    SCOPED_TRACE("tenant " + n);
    const std::size_t page = pages.at("Tenant " + n);
    for (const char* label :
         {"Address ", "City ", "Home Phone : ", "Work Phone : ", "Amount Due : "}) {
      // A tenant's block never splits: all six lines share the first line's page.
      EXPECT_EQ(pages.at(label + n), page);
    }
    if (t > 0 && page != pages.at("Tenant " + std::to_string(t - 1))) {
      // The block starts the new page at its top margin.
      const TextRun& first = doc.pages[page].texts.front();
      EXPECT_EQ(first.text, "Tenant " + n);
      EXPECT_EQ(first.y, 1440);
      // A blank line and the block would have crossed the bottom margin; when the page
      // before had room for the block's first line, it was moved.
      const TextRun& last = doc.pages[page - 1].texts.back();
      // Seven lines, the blank line plus the six-line block, would have run past the bottom
      // margin.
      EXPECT_GT(last.y + 7 * line, 15840 - 1440);
      // This counts breaks where even the block's first line would have fit below the last line,
      // so those blocks were moved, not merely pushed over by lack of room.
      if (last.y + 3 * line <= 15840 - 1440) ++moved;
    }
  }
  EXPECT_GT(moved, 0);
}

TEST(ComposeFinalEdit, AGroupLongerThanAThirdOfAPageIsSplitWhereThePageEnds) {
  std::string text;
  // 45 filler lines, a blank, then a 30-line group longer than a third of a page. Such a group
  // starts where it falls instead of moving to page 2.
  for (int i = 0; i < 45; ++i) text += "Filler " + std::to_string(i) + "\r\n";
  text += "\r\n";
  for (int i = 0; i < 30; ++i) text += "Long " + std::to_string(i) + "\r\n";
  CapturingPrinter printer;
  Surface surface(printer);
  ComposeFinalEdit(surface, kCompany, text, "t", false);
  const Document& doc = printer.Last();
  ASSERT_EQ(doc.pages.size(), 2u);
  const auto pages = PageOfEachLine(doc);
  EXPECT_EQ(pages.at("Long 0"), 0u);   // stays where it begins
  EXPECT_EQ(pages.at("Long 29"), 1u);  // and runs on to the next page
}

TEST(ComposeFinalEdit, FixedPitchSetsTheBodyInCourierAtTheSameSize) {
  CapturingPrinter printer;
  Surface surface(printer);
  // Two labels padded to 17 and 16 characters.
  ComposeFinalEdit(surface, kCompany, "     UnitID  : A1\r\nNo. Bedrooms : 2", "Vacancy List",
                   false, FinalEditFace::kFixedPitch);
  const auto& runs = printer.Last().pages.at(0).texts;
  ASSERT_EQ(runs.size(), 6u);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The letterhead stays in its own face; only the two body runs change face.
    EXPECT_EQ(runs[i].font, i < 4 ? "Times New Roman" : "Courier New") << runs[i].text;
  }
  EXPECT_EQ(runs[4].size, 10);
  // Every character one width: the two labels, of equal length, are equally wide.
  EXPECT_NEAR(runs[4].width / 17.0, runs[5].width / 16.0, 0.2);
}

class DocumentFileTest : public ::testing::Test {
 protected:
  // A temporary data folder for each test, for files written and read back.
  testing::TempDataDir dir_;
};

TEST_F(DocumentFileTest, SavedTextReadsBackWithItsCommasAndLineBreaks) {
  const std::string text = "Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann";
  ASSERT_TRUE(SaveDocumentText(dir_ / "lease.Txt", text));
  // The whole text is written as one quoted field followed by CRLF, so its commas and line breaks
  // survive.
  EXPECT_EQ(dir_.Read("lease.Txt"),
            "\"Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann\"\r\n");
  // A sentinel that only a successful load replaces.
  std::string back = "unchanged";
  OpenError error;
  ASSERT_TRUE(LoadDocumentText(dir_ / "lease.Txt", back, error));
  EXPECT_EQ(back, text);
}

TEST_F(DocumentFileTest, SavingConvertsToTheFilesCodePage) {
  ASSERT_TRUE(SaveDocumentText(dir_ / "a.Txt", "Caf\xC3\xA9 \xE2\x9C\x93 \"quoted\""));
  // A double quote would end the field early and lose the rest: it is kept as an apostrophe.
  EXPECT_EQ(dir_.Read("a.Txt"), "\"Caf\xE9 ? 'quoted'\"\r\n");
  std::string back;
  OpenError error;
  ASSERT_TRUE(LoadDocumentText(dir_ / "a.Txt", back, error));
  EXPECT_EQ(back, "Caf\xC3\xA9 ? 'quoted'");
}

TEST_F(DocumentFileTest, AnotherTextFileLosesItsCommasAndLineEnds) {
  // No quoted field here: fields split at commas and line ends are joined with nothing between
  // them. The space after a comma goes too, so "First, line" becomes "Firstline".
  dir_.Write("other.txt", "First, line\r\nSecond line\r\n\r\nlast");
  std::string back;
  OpenError error;
  ASSERT_TRUE(LoadDocumentText(dir_ / "other.txt", back, error));
  EXPECT_EQ(back, "FirstlineSecond linelast");
}

TEST_F(DocumentFileTest, OpenFailuresGiveTheClassicNumbers) {
  // Opening a folder as a file gives the access error, number 75.
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    std::filesystem::path path;
    const char* message;
  };
  const Case cases[] = {
      {dir_ / "missing.Txt",
       "Can not open file due to error; number=53  Error Description: "
       "File not found"},
      {dir_ / "folder",
       "Can not open file due to error; number=75  Error Description: "
       "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    // A failed load must leave the caller's text untouched.
    std::string text = "unchanged";
    OpenError error;
    EXPECT_FALSE(LoadDocumentText(c.path, text, error));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(OpenErrorMessage(error), c.message);
  }
}

TEST_F(DocumentFileTest, AReadErrorOrAnOversizedFileIsAMessage) {
  dir_.Write("lease.Txt", "\"Lease\"\r\n");
  // Injects EIO only on reads of this one file.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "lease.Txt" ? EIO : 0;
  });
  std::string text = "unchanged";
  OpenError error;
  EXPECT_FALSE(LoadDocumentText(dir_ / "lease.Txt", text, error));
  // Removed right after the call so the size check below reads normally.
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(OpenErrorMessage(error),
            "Can not open file due to error; number=57  Error Description: Device I/O error");

  // One byte over kMaxDocumentBytes; a sparse resize makes the size alone trigger error 7.
  std::filesystem::resize_file(dir_ / "lease.Txt", kMaxDocumentBytes + 1);  // sparse
  EXPECT_FALSE(LoadDocumentText(dir_ / "lease.Txt", text, error));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(error.number, 7);
  EXPECT_NE(error.description.find("too large"), std::string::npos) << error.description;
}

TEST(EditorText, LineEndsBetweenTheDocumentAndTheTextBox) {
  // All three line ends become \n in the text box, and each \n becomes CRLF again in the document.
  EXPECT_EQ(ToEditorText("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(FromEditorText("a\nb\n"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tenvora
