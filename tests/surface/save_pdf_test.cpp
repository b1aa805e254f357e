/*
 * Tests saving a composed document as a PDF file, through the fEZPrint window's button and through
 * the SavePdfFile and ProposedPdfPath functions. The fixture builds a Surface over a
 * CapturingPrinter, with scripted dialogs and a temporary data folder. ComposeLongDocument must
 * run before any save so that there is a document to write. Each test queues the file name the
 * save dialog will answer before it triggers the save. Results are checked by extracting each
 * page's words from the written PDF and comparing them with the captured pages, and by looking in
 * the folder for kept, replaced or leftover files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <cerrno>
#include <filesystem>
#include <string>

#include "data/io_faults.h"
#include "platform/dialogs.h"
#include "support/pdf_text.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using ::testing::HasSubstr;

// Members are declared in construction order: the printer exists before the surface that draws
// into it. The window is made in SetUp from the surface, the dialogs and the data folder.
class SavePdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Passing a data folder is what gives the window a save command; the last test builds one
    // without it and finds no button.
    window_ = std::make_unique<fEZPrint>(surface_, dialogs_, DataDir(dir_.Path()));
  }

  // A letterhead, a long body that runs onto a second and third page, accented names.
  void ComposeLongDocument(bool preview) {
    // With preview off, the finished document reaches the capturing printer, which is how the
    // tests get the pages as printed. The save tests turn it on so the window holds the same
    // document.
    surface_.SurfacePreview(preview);
    Letterhead(surface_, {"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142"});
    // The title contains a colon and a slash, and the proposed file name replaces both with
    // underscores, giving "Rent Roll_ March_2024.pdf".
    surface_.SurfaceTitle("Rent Roll: March/2024");
    surface_.SurfaceBold(false);
    surface_.SurfaceAlign(0);
    surface_.SurfaceFontSize(10);
    // 150 body lines at 10 points run well past two pages, which the first test asserts.
    for (int i = 1; i <= 150; ++i) {
      // The accented letters check that non-ASCII text survives into the PDF's extractable words.
      surface_.SurfaceParagraph("Line " + std::to_string(i) + " Zoë Ångström paid $450.00");
    }
    // Switching to a fixed-pitch face puts a second font on the final page.
    surface_.SurfaceFontName("Courier New");
    surface_.SurfaceParagraph("Unit A101   $1,200.00");
    surface_.SurfaceAction(Surface::EndDocument);
  }

  // Builds a path inside the data folder's Printouts subfolder, where the proposed PDF name
  // points.
  std::string Printout(const std::string& name) const {
    return (dir_ / "Printouts" / name).string();
  }
  // Looked up by object name on each call, so it returns null when the window has no save command.
  QPushButton* SaveButton() const { return window_->findChild<QPushButton*>("savePdfButton"); }

  testing::TempDataDir dir_;
  ScriptedDialogs dialogs_;
  CapturingPrinter printer_;
  Surface surface_{printer_};
  std::unique_ptr<fEZPrint> window_;
};

TEST_F(SavePdfTest, WritesThePagesAsTheyPrint) {
  // Printed first without preview, so the captured pages become the reference that the saved file
  // must match.
  ComposeLongDocument(false);
  const Document printed = printer_.Last();
  // At least three pages, so the comparison also covers page breaks.
  ASSERT_GE(printed.pages.size(), 3u);
  ComposeLongDocument(true);
  // The preview shows the page turned; the file keeps the document's own paper, as printed.
  window_->findChild<QComboBox*>("orientCombo")->setCurrentText("Landscape");

  ASSERT_NE(SaveButton(), nullptr);
  EXPECT_EQ(SaveButton()->text(), "Save as &PDF...");
  // The expected default is the title made file-safe inside Printouts, and the scripted dialog
  // answers with that same path.
  const std::string path = Printout("Rent Roll_ March_2024.pdf");
  dialogs_.PushFileName(QString::fromStdString(path));
  // The click runs the whole save: the file dialog, the writing and any error message.
  SaveButton()->click();

  ASSERT_EQ(dialogs_.Log().size(), 1u);  // the file dialog, no message
  const ScriptedDialogs::Shown& asked = dialogs_.Log()[0];
  EXPECT_EQ(asked.kind, "save");
  EXPECT_EQ(asked.text, "Save as PDF");
  // The save dialog offers the proposed path as its default.
  EXPECT_EQ(asked.default_text.toStdString(), path);
  EXPECT_EQ(asked.filter, "PDF Files (*.pdf)");

  const std::vector<std::string> words = testing::PdfPageWords(path);
  // Page by page, the PDF holds the same words as the printed document, so saving does not move
  // the page breaks.
  EXPECT_EQ(words, testing::DocumentPageWords(printed));
  EXPECT_THAT(words.front(), HasSubstr("Maple Street Rentals 12 Maple Street"));
  // The three spaces in "Unit A101   $1,200.00" come back as one because words are compared. The
  // Courier line follows the last body line on the final page.
  EXPECT_THAT(words.back(), HasSubstr("Zoë Ångström paid $450.00 Unit A101 $1,200.00"));
  EXPECT_THAT(dir_.Read("Printouts/Rent Roll_ March_2024.pdf"),
              HasSubstr("/MediaBox [0 0 612.000000 792.000000]"));
  // A successful save leaves no temporary file beside the result.
  EXPECT_FALSE(dir_.Exists("Printouts/Rent Roll_ March_2024.pdf.tmp"));
}

TEST_F(SavePdfTest, ANameWithoutExtensionGetsPdfAndCancelWritesNothing) {
  ComposeLongDocument(true);
  // An empty name is how the scripted dialog reports Cancel.
  dialogs_.PushFileName(QString());  // cancelled
  window_->SaveAsPdf();
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  // Printout("") is the Printouts folder itself; it stays empty, so a cancelled save writes
  // nothing.
  EXPECT_TRUE(QDir(QString::fromStdString(Printout(""))).isEmpty());

  // A name given without an extension gets ".pdf" appended.
  dialogs_.PushFileName(QString::fromStdString((dir_ / "march").string()));
  window_->SaveAsPdf();
  // The file has one page of words for each page of the document the surface holds.
  EXPECT_EQ(testing::PdfPageWords((dir_ / "march.pdf").string()).size(),
            surface_.CurrentDocument().pages.size());
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
}

TEST_F(SavePdfTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  ComposeLongDocument(true);
  // An existing file with known content, used to check that it survives the failed save.
  dir_.Write("old.pdf", "the earlier file");
  // The temporary file cannot be made where a folder of its name stands.
  std::filesystem::create_directory(dir_ / "old.pdf.tmp");
  dialogs_.PushFileName(QString::fromStdString((dir_ / "old.pdf").string()));
  window_->SaveAsPdf();
  // The earlier file is unchanged, because the PDF would first have gone into the temporary file,
  // which could not be made.
  EXPECT_EQ(dir_.Read("old.pdf"), "the earlier file");
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  // The failure is reported once, with the exclamation icon and a message that names the target
  // path.
  EXPECT_EQ(dialogs_.Messages()[0].icon, MsgIcon::kExclamation);
  EXPECT_THAT(dialogs_.Messages()[0].text.toStdString(),
              HasSubstr("Tenvora could not save this document as a PDF file:\n\n" +
                        (dir_ / "old.pdf").string()));

  // Clearing the log makes the next count reflect only the second attempt.
  dialogs_.ClearLog();
  // A folder that does not exist also fails, and it is reported with a single message.
  dialogs_.PushFileName(QString::fromStdString((dir_ / "no such folder" / "x.pdf").string()));
  window_->SaveAsPdf();
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

// The PDF goes straight into the temporary file; a write, flush or rename that fails there
// leaves the file already in place as it was, and no temporary file behind.
TEST_F(SavePdfTest, AFailureWritingTheTemporaryFileLeavesTheOldFile) {
  // Printed without preview, so printer_.Last() holds a document to pass straight to SavePdfFile.
  ComposeLongDocument(false);
  const QString path = QString::fromStdString((dir_ / "old.pdf").string());
  // The temporary file sits beside the target, with ".tmp" appended.
  const std::filesystem::path temp = dir_ / "old.pdf.tmp";
  struct Case {
    IoCall call;
    const char* reason;
  };
  // Write and flush failures share the "Cannot write " wording; a failed rename reads "Cannot
  // replace ".
  for (const Case& c : {Case{IoCall::kWrite, "Cannot write "}, Case{IoCall::kSync, "Cannot write "},
                        Case{IoCall::kRename, "Cannot replace "}}) {
    // Rewritten each round, so every case starts from the same old file.
    dir_.Write("old.pdf", "the earlier file");
    // The hook answers EIO for the one call under test and 0, meaning no fault, for every other
    // call.
    SetIoFaultHookForTesting(
        [&](IoCall call, const std::filesystem::path&) { return call == c.call ? EIO : 0; });
    std::string error;
    EXPECT_FALSE(SavePdfFile(printer_.Last(), path, &error));
    // The hook is removed right after the save. It captures the loop variable c by reference, so
    // it must not outlive the round, and the checks below then run without faults.
    SetIoFaultHookForTesting(nullptr);
    EXPECT_THAT(error, HasSubstr(c.reason));
    EXPECT_EQ(dir_.Read("old.pdf"), "the earlier file");
    // No temporary file is left behind after any of the three failures.
    EXPECT_FALSE(std::filesystem::exists(temp));
  }
  // Without a fault the same call replaces it with the PDF.
  std::string error;
  // On failure, the error text is printed with the assertion.
  ASSERT_TRUE(SavePdfFile(printer_.Last(), path, &error)) << error;
  // Without a fault, the same call writes the PDF over the old file.
  EXPECT_EQ(testing::PdfPageWords((dir_ / "old.pdf").string()).size(),
            printer_.Last().pages.size());
  EXPECT_FALSE(std::filesystem::exists(temp));
}

// ":" and "/" become "_" and ".." shrinks to ".", so "Notice: ../../etc/passwd" turns into
// "Notice_ ._._etc_passwd" and the name cannot reach outside Printouts.
TEST(ProposedPdfPath, TheTitleAsASafeNameInPrintouts) {
  const DataDir data(std::filesystem::path("/data"));
  Document document;
  document.title = "Notice: ../../etc/passwd";
  EXPECT_EQ(ProposedPdfPath(data, document), "/data/Printouts/Notice_ ._._etc_passwd.pdf");
  // An empty title falls back to the name "Document".
  document.title.clear();
  EXPECT_EQ(ProposedPdfPath(data, document), "/data/Printouts/Document.pdf");
}

TEST(PreviewWithoutDataFolder, HasNoSaveCommand) {
  CapturingPrinter printer;
  Surface surface(printer);
  // Built without a data folder.
  fEZPrint window(surface);
  EXPECT_EQ(window.findChild<QPushButton*>("savePdfButton"), nullptr);
}

}  // namespace
}  // namespace tenvora
