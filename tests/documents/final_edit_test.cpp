#include "documents/final_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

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
  for (const Case& c : {Case{false, 12, 1}, Case{true, 14, 0}}) {
    SCOPED_TRACE(c.preview ? "preview" : "printer");
    CapturingPrinter printer;
    Surface surface(printer);
    ComposeFinalEdit(surface, kCompany, "\r\nNOTICE TO PAY RENT\r\nDear Ann,\r\nPlease pay.",
                     "Five Day Notice - Ann Lee", c.preview);
    ASSERT_EQ(printer.Printed().size(), c.printed);
    const Document& doc = surface.CurrentDocument();
    EXPECT_EQ(doc.title, "Five Day Notice - Ann Lee");  // never the text's first line
    const auto& runs = doc.pages.at(0).texts;
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "Maple Street Rentals");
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
      EXPECT_EQ(runs[i].x, 1440);
      EXPECT_GT(runs[i].y, runs[i - 1].y);
    }
  }
}

TEST(ComposeFinalEdit, AnUntitledTextIsADocumentNotItsFirstLine) {
  CapturingPrinter printer;
  Surface surface(printer);
  ComposeFinalEdit(surface, kCompany, "------------- DEPOSITS ---------------\r\nbody", "", false);
  EXPECT_EQ(printer.Last().title, "Document");
}

TEST(ComposeFinalEdit, AFormFeedStartsTheNextPageAtItsTop) {
  CapturingPrinter printer;
  Surface surface(printer);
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
      EXPECT_EQ(run.text.find('\f'), std::string::npos) << run.text;
    }
  }
  EXPECT_EQ(doc.pages[0].texts.back().text, "====");
}

class DocumentFileTest : public ::testing::Test {
 protected:
  testing::TempDataDir dir_;
};

TEST_F(DocumentFileTest, SavedTextReadsBackWithItsCommasAndLineBreaks) {
  const std::string text = "Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann";
  ASSERT_TRUE(SaveDocumentText(dir_ / "lease.Txt", text));
  EXPECT_EQ(dir_.Read("lease.Txt"),
            "\"Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann\"\r\n");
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
  dir_.Write("other.txt", "First, line\r\nSecond line\r\n\r\nlast");
  std::string back;
  OpenError error;
  ASSERT_TRUE(LoadDocumentText(dir_ / "other.txt", back, error));
  EXPECT_EQ(back, "FirstlineSecond linelast");
}

TEST_F(DocumentFileTest, OpenFailuresGiveTheClassicNumbers) {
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
    std::string text = "unchanged";
    OpenError error;
    EXPECT_FALSE(LoadDocumentText(c.path, text, error));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(OpenErrorMessage(error), c.message);
  }
}

TEST_F(DocumentFileTest, AReadErrorOrAnOversizedFileIsAMessage) {
  dir_.Write("lease.Txt", "\"Lease\"\r\n");
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "lease.Txt" ? EIO : 0;
  });
  std::string text = "unchanged";
  OpenError error;
  EXPECT_FALSE(LoadDocumentText(dir_ / "lease.Txt", text, error));
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(OpenErrorMessage(error),
            "Can not open file due to error; number=57  Error Description: Device I/O error");

  std::filesystem::resize_file(dir_ / "lease.Txt", kMaxDocumentBytes + 1);  // sparse
  EXPECT_FALSE(LoadDocumentText(dir_ / "lease.Txt", text, error));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(error.number, 7);
  EXPECT_NE(error.description.find("too large"), std::string::npos) << error.description;
}

TEST(EditorText, LineEndsBetweenTheDocumentAndTheTextBox) {
  EXPECT_EQ(ToEditorText("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(FromEditorText("a\nb\n"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tenvora
