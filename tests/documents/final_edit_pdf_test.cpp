/*
 * Checks that Final Edit's printer, preview and Save as PDF paths agree on one document. Each test
 * wires an AppContext to scripted dialogs, a fixed clock and a capturing printer, then shows text
 * in the FrmLease window. It then compares what the printer captured with the words pdftotext
 * reads back from the saved file, or with the surface's current document. A save takes its file
 * name from a name queued with PushFileName first; with nothing queued the dialog acts as
 * cancelled. The fixture deletes both windows by name so each test builds fresh ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "documents/application.h"
#include "documents/final_edit.h"
#include "documents/frm_lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/pdf_text.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/fonts.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::HasSubstr;

// Two pages and more: a notice with long paragraphs that the page wraps, accented names.
std::string LongNotice() {
  // Forty paragraphs of about 170 characters each wrap to several lines apiece, enough to push the
  // notice past one page, which the two-page assertion relies on.
  std::string text = "Notice to Pay Rent or Quit\r\n\r\n";
  for (int i = 1; i <= 40; ++i) {
    text += "Paragraph " + std::to_string(i) +
            ": José Núñez of unit A101 owes $1,250.00 in rent for March, which was due on "
            "the first of the month; the landlord asks that it be paid within five days.\r\n";
  }
  // No line break after the last line, so the signature ends the text rather than leaving a
  // trailing empty line.
  return text + "Signed, Maple Street Rentals";
}

// The left edges (points) of the words of a PDF's first page that are exactly `word`, from
// poppler's pdftotext -bbox.
std::vector<double> PdfWordLefts(const std::string& path, const std::string& word) {
  // -f 1 -l 1 limits the output to the first page and stderr is dropped. If popen fails, out stays
  // empty and the function returns no positions instead of failing.
  const std::string command = "pdftotext -bbox -f 1 -l 1 '" + path + "' - 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  std::vector<double> lefts;
  // Group 1 captures the word's xMin, its left edge, and group 2 its text. The pattern only
  // matches when xMin is the first attribute of the word tag.
  const std::regex pattern(R"re(<word xMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    // The whole word must equal `word`, so ":" only matches a colon that stands alone between
    // spaces, as every colon in kVacancyText does.
    if ((*it)[2] == word) lefts.push_back(std::stod((*it)[1]));
  }
  return lefts;
}

// A vacancy list's lines: labels padded with spaces so their colons stand in one column.
const char* const kVacancyText =
    "\r\n\r\nThe following units are currently listed as vacant :\r\n\r\n"
    "     UnitID  : B2\r\n     Address : 14 Oak Lane\r\nNo. Bedrooms : 3\r\n"
    "Garage       : 1\r\nFurnished    : No\r\nComments     : Wide windows\r\n";

class FinalEditPdfTest : public ::testing::Test {
 protected:
  FinalEditPdfTest() {
    // These four lines become the letterhead runs that the tests look for in printed and saved
    // pages.
    context_.Company() = {"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142"};
    context_.SetMainWindow(&main_window_);
  }
  // FindWindow returns null for a window never opened, and deleting null does nothing.
  ~FinalEditPdfTest() override {
    delete context_.FindWindow("FrmLease");
    delete context_.FindWindow("fEZPrint");
  }
  FrmLease& Window() { return FinalEditWindow(context_); }

  // Members are built in declaration order: dir_ must exist before preferences_ builds its path
  // from it, and context_ holds the four objects declared before it.
  testing::TempDataDir dir_;
  ScriptedDialogs dialogs_;
  FixedClock clock_{QDate(2024, 3, 15)};
  CapturingPrinter printer_;
  Preferences preferences_{QString::fromStdString((dir_ / "prefs.ini").string())};
  AppContext context_{DataDir(dir_.Path()), dialogs_, clock_, printer_, preferences_};
  QWidget main_window_;
};

TEST_F(FinalEditPdfTest, SavesWhatPrinterPrintsAndLeavesThePreviewAlone) {
  ShowInFinalEdit(context_, LongNotice(), "Five Day Notice - José Núñez");
  // The printer's copy is captured first as the reference that the PDF must match.
  Window().PrintToPrinter();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const Document printed = printer_.Last();
  ASSERT_GE(printed.pages.size(), 2u);
  Window().PrintPreview();  // the preview's 14-point letterhead must not reach the file
  // Hiding the preview ends it while leaving its document as the surface's current one, which is
  // compared again at the end.
  context_.Find<QWidget>("fEZPrint")->hide();
  const std::vector<std::string> previewed =
      testing::DocumentPageWords(context_.surface().CurrentDocument());

  // The expected default is the Printouts folder plus the document's title and .pdf. The queued
  // answer is that same path, so the dialog's default text can be checked against it.
  const std::string path = (dir_ / "Printouts" / "Five Day Notice - José Núñez.pdf").string();
  dialogs_.PushFileName(QString::fromStdString(path));
  QAction* action = Window().findChild<QAction*>("saveAsPdfAction");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), "Save as &PDF...");
  // Triggering the action runs the same slot a menu click would.
  action->trigger();

  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].default_text.toStdString(), path);  // the document's own name
  EXPECT_EQ(printer_.Printed().size(), 1u);                       // nothing printed
  const std::vector<std::string> words = testing::PdfPageWords(path);
  // Same words page for page as the printer's document shows the file is laid out as printed, not
  // as previewed.
  EXPECT_EQ(words, testing::DocumentPageWords(printed));
  EXPECT_THAT(words.front(), HasSubstr("Maple Street Rentals 12 Maple Street Springfield"));
  EXPECT_THAT(words.front(), HasSubstr("José Núñez"));
  EXPECT_EQ(testing::DocumentPageWords(context_.surface().CurrentDocument()), previewed);
  // texts[1] is the first line under the company name: 14 points in the preview against 12 when
  // printed.
  EXPECT_EQ(context_.surface().CurrentDocument().pages.at(0).texts[1].size, 14);
}

TEST_F(FinalEditPdfTest, ThePrintoutIsWhatThePrinterGetsInEitherOrientation) {
  // Each orientation prints once through ComposeFinalEdit with preview false and builds
  // FinalEditPrintout without printing. The two are then compared field by field.
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    printer_.Clear();
    context_.surface().SurfaceOrientation(orientation);
    ComposeFinalEdit(context_.surface(), context_.Company(), LongNotice(), "Five Day Notice",
                     false);
    const Document printout =
        FinalEditPrintout(context_.Company(), LongNotice(), "Five Day Notice", orientation);
    const Document& printed = printer_.Last();
    EXPECT_EQ(printout.title, "Five Day Notice");
    EXPECT_EQ(printout.title, printed.title);
    EXPECT_EQ(printout.width, printed.width);
    EXPECT_EQ(printout.height, printed.height);
    ASSERT_EQ(printout.pages.size(), printed.pages.size());
    for (std::size_t i = 0; i < printed.pages.size(); ++i) {
      EXPECT_EQ(printout.pages[i].texts, printed.pages[i].texts) << "page " << i + 1;
      EXPECT_EQ(printout.pages[i].lines, printed.pages[i].lines) << "page " << i + 1;
    }
  }
  context_.surface().SurfaceOrientation(0);
}

TEST_F(FinalEditPdfTest, ACancelledDialogWritesNothingAndAFailureIsReported) {
  ShowInFinalEdit(context_, "Lease, Unit 4", "Lease - Ann Lee - 4");
  // No file name is queued, so the dialog is cancelled and nothing is written or reported.
  Window().SaveAsPdf();
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());

  // The folder does not exist, so the write fails and exactly one message reports it.
  dialogs_.PushFileName(QString::fromStdString((dir_ / "no-folder" / "lease.pdf").string()));
  Window().SaveAsPdf();
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_THAT(dialogs_.MessageTexts()[0].toStdString(),
              HasSubstr("Tenvora could not save this document as a PDF file"));
  // Neither a cancelled nor a failed save sends anything to the printer.
  EXPECT_TRUE(printer_.Printed().empty());
}

TEST_F(FinalEditPdfTest, FixedPitchKeepsSpacedColumnsInOneColumnOnThePdf) {
  ShowInFinalEdit(context_, kVacancyText, "Vacancy List", FinalEditFace::kFixedPitch);
  QAction* fixed = Window().findChild<QAction*>("fixedPitchAction");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->text(), "Fi&xed Pitch");
  EXPECT_TRUE(fixed->isCheckable());
  EXPECT_TRUE(fixed->isChecked());
  EXPECT_EQ(Window().findChild<QPlainTextEdit*>("documentText")->font().family(),
            MappedFontFamily("Courier New"));

  struct Case {
    bool fixed;
    const char* file;
  };
  // Each case sets the check state before saving, so the PDF is set in whichever face the action
  // holds when SaveAsPdf runs.
  for (const Case& c : {Case{true, "fixed.pdf"}, Case{false, "proportional.pdf"}}) {
    SCOPED_TRACE(c.file);
    fixed->setChecked(c.fixed);
    const std::string path = (dir_ / c.file).string();
    dialogs_.PushFileName(QString::fromStdString(path));
    Window().SaveAsPdf();
    const std::vector<double> colons = PdfWordLefts(path, ":");
    ASSERT_EQ(colons.size(), 7u);  // the heading's and the six labels'
    // Starts one past the heading's colon, so only the six label colons are measured.
    const auto [low, high] = std::minmax_element(colons.begin() + 1, colons.end());
    if (c.fixed) {
      // Within half a point, the colons stand in one column.
      EXPECT_LT(*high - *low, 0.5) << *low << " to " << *high;
    } else {
      EXPECT_GT(*high - *low, 3);  // the proportional face loses the column
    }
  }
  // Unchecked, the box is back in its own face.
  EXPECT_NE(Window().findChild<QPlainTextEdit*>("documentText")->font().family(),
            MappedFontFamily("Courier New"));
}

TEST_F(FinalEditPdfTest, ColumnLaidDocumentsOpenInFixedPitchAndOthersDoNot) {
  ShowRentalApplication(context_);
  EXPECT_TRUE(Window().FixedPitch());
  Window().PrintToPrinter();
  // Runs 0 to 3 are the letterhead, so the body starts at run 4.
  const auto& runs = printer_.Last().pages.at(0).texts;
  ASSERT_GT(runs.size(), 4u);
  EXPECT_EQ(runs[0].font, "Times New Roman");  // the letterhead keeps its face
  for (std::size_t i = 4; i < runs.size(); ++i) EXPECT_EQ(runs[i].font, "Courier New");

  ShowInFinalEdit(context_, LongNotice(), "Five Day Notice - José Núñez");
  // The same window, showing a document without columns, drops back to the proportional face.
  EXPECT_FALSE(Window().FixedPitch());
}

TEST_F(FinalEditPdfTest, ThePreviewsPdfIsThePrintedDocument) {
  for (FinalEditFace face : {FinalEditFace::kProportional, FinalEditFace::kFixedPitch}) {
    SCOPED_TRACE(static_cast<int>(face));
    printer_.Clear();
    ShowInFinalEdit(context_, LongNotice(), "Five Day Notice - José Núñez", face);
    Window().PrintToPrinter();
    const Document printed = printer_.Last();
    Window().PrintPreview();
    auto* preview = context_.Find<fEZPrint>("fEZPrint");
    ASSERT_NE(preview, nullptr);
    preview->hide();
    const Document previewed = context_.surface().CurrentDocument();
    // The preview keeps its 14-point letterhead line even while its saved PDF follows the
    // printer's layout.
    ASSERT_EQ(previewed.pages.at(0).texts.at(1).size, 14);  // the preview keeps its letterhead

    // PrintedDocument gives the printer's version of what is previewed, while CurrentDocument
    // stays the preview's.
    const Document saved = context_.surface().PrintedDocument();
    EXPECT_EQ(saved.title, printed.title);
    ASSERT_EQ(saved.pages.size(), printed.pages.size());
    for (std::size_t i = 0; i < printed.pages.size(); ++i) {
      EXPECT_EQ(saved.pages[i].texts, printed.pages[i].texts) << "page " << i + 1;
      EXPECT_EQ(saved.pages[i].lines, printed.pages[i].lines) << "page " << i + 1;
    }

    const std::string path = (dir_ / "preview.pdf").string();
    dialogs_.PushFileName(QString::fromStdString(path));
    preview->SaveAsPdf();
    EXPECT_EQ(testing::PdfPageWords(path), testing::DocumentPageWords(printed));
    // Saving from the preview prints nothing beyond the one reference printout.
    EXPECT_EQ(printer_.Printed().size(), 1u);
  }
}

}  // namespace
}  // namespace tenvora
