/*
 * Tests how a composed Document becomes output: WritePdf and RenderPage draw it, SafeFileName,
 * JoinTitle and PrintoutPath name saved files, and SystemPrinter prints it or saves a PDF under
 * the data folder's Printouts. Documents are composed through a Surface into a CapturingPrinter
 * and taken from Last(). SystemPrinter is built from a DataDir, ScriptedDialogs that record
 * messages and notices, and a FixedClock that fixes file names. Its last argument is either
 * Target::kPdfFile or a function that stands in for the print call, returns success and may set
 * the printer's name. A PrintBatch living around several Print calls gathers their PDF output into
 * one file and one notice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <regex>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "support/pdf_text.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/render.h"
#include "surface/surface.h"
#include "surface/system_printer.h"

namespace tenvora {
namespace {

// Pages in a PDF file: its page objects ("/Type /Page", not the "/Type /Pages" tree).
int PdfPageCount(const std::string& bytes) {
  // The negative lookahead keeps "/Type /Pages" from counting, and \s* also matches "/Type/Page"
  // written without a space.
  static const std::regex kPage("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kPage),
                                        std::sregex_iterator()));
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one byte after each match, so overlapping occurrences each count.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The title is set after the pages but before EndDocument, and the saved file below is still named
// from it.
Document ThreePages() {
  CapturingPrinter printer;
  Surface surface(printer);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceParagraph("one");
  surface.SurfaceAction(Surface::NewPage);
  surface.SurfaceParagraph("two");
  surface.SurfaceAction(Surface::NewPage);
  surface.SurfaceParagraph("three");
  surface.SurfaceTitle("Lease: Unit 4/B");
  surface.SurfaceAction(Surface::EndDocument);
  return printer.Last();
}

TEST(WritePdf, WritesEveryPageOnTheDocumentsPaper) {
  testing::TempDataDir dir;
  Document document = ThreePages();
  const QString path = QString::fromStdString((dir / "out.pdf").string());
  ASSERT_TRUE(WritePdf(document, path));
  const std::string bytes = dir.Read("out.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPageCount(bytes), 3);
  // US Letter, in points.
  EXPECT_NE(bytes.find("/MediaBox [0 0 612.000000 792.000000]"), std::string::npos);

  // Swapping the sides gives a 792 x 612 box, so the PDF page follows the document's own size.
  // Letter is 12240 x 15840 twips, that is 612 x 792 points at 20 twips a point.
  document.width = kLetterHeight;
  document.height = kLetterWidth;
  ASSERT_TRUE(WritePdf(document, path));
  EXPECT_NE(dir.Read("out.pdf").find("/MediaBox [0 0 792.000000 612.000000]"), std::string::npos);
}

// The missing folders on the way are not created, so WritePdf returns false.
TEST(WritePdf, FailsWhereTheFileCannotBeWritten) {
  testing::TempDataDir dir;
  EXPECT_FALSE(
      WritePdf(ThreePages(), QString::fromStdString((dir / "no/such/folder/x.pdf").string())));
}

TEST(RenderPage, DrawsTheRunsWhereTheDocumentPutsThem) {
  CapturingPrinter printer;
  Surface surface(printer);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceFontSize(24);
  surface.SurfaceX(7200);
  surface.SurfaceY(7200);
  surface.SurfaceText("MMMM");
  surface.SurfaceAction(Surface::EndDocument);
  const TextRun& run = printer.Last().pages[0].texts[0];

  // One pixel per 20 twips.
  QImage image(612, 792, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    // A scale of 1/20 turns twips into points, so the 612 x 792 image holds one letter page. The
    // painter is ended by its scope before the pixels are read.
    RenderPage(painter, printer.Last(), 0, 1.0 / 20);
  }
  // The box around every dark pixel is compared with the run: 7200 twips is 360 pixels. The bottom
  // may reach 24 x 20 x 1.2 = 576 twips, or 28.8 pixels, below the run's y.
  QRect inked;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) inked |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(inked.isEmpty());
  EXPECT_NEAR(inked.left(), run.x / 20, 3);
  EXPECT_NEAR(inked.right(), (run.x + run.width) / 20, 3);
  EXPECT_GE(inked.top(), run.y / 20);
  EXPECT_LE(inked.bottom(), (run.y + 24 * 20 * 1.2) / 20);
}

TEST(SafeFileName, KeepsTitlesAndDropsWhatCouldEscapeTheFolder) {
  // Separators, colons, quotes, angle brackets and '?' become '_'. A tab, or a CR LF pair, becomes
  // one space. 100 characters are cut to 60, and a name of only dots and spaces, or an empty one,
  // becomes "Document". The loop also checks that no result keeps "..".
  const std::pair<std::string, std::string> cases[] = {
      {"Rent Roll", "Rent Roll"},
      {"Lease: Unit 4/B", "Lease_ Unit 4_B"},
      {"../../etc/passwd", "_._etc_passwd"},
      {"..\\..\\boot.ini", "_._boot.ini"},
      {"a\tb\r\nc", "a b c"},
      {"  ...  ", "Document"},
      {"", "Document"},
      {"Notice to \"Pay\" <or> Quit?", "Notice to _Pay_ _or_ Quit_"},
      {std::string(100, 'x'), std::string(60, 'x')},
  };
  for (const auto& [title, expected] : cases) {
    SCOPED_TRACE(title);
    const QString name = SafeFileName(title);
    EXPECT_EQ(name.toStdString(), expected);
    EXPECT_FALSE(name.contains(QStringLiteral("..")));
  }
}

// Parts are trimmed, inner runs of spaces become one, blank parts are dropped and the rest are
// joined with " - ", so all-blank parts give an empty title.
TEST(JoinTitle, KindAndWhatItConcernsWithoutBlankParts) {
  EXPECT_EQ(JoinTitle({"Lease", "Linda Kowalski", "B2"}), "Lease - Linda Kowalski - B2");
  EXPECT_EQ(JoinTitle({"Lease", "  Linda   Kowalski ", ""}), "Lease - Linda Kowalski");
  EXPECT_EQ(JoinTitle({"Statement", "", "B2"}), "Statement - B2");
  EXPECT_EQ(JoinTitle({"", " "}), "");
  // A title becomes a file name safely: the unit "12/B" cannot reach another folder.
  EXPECT_EQ(SafeFileName(JoinTitle({"Schedule E 2026", "12/B"})).toStdString(),
            "Schedule E 2026 - 12_B");
}

TEST(PrintoutPath, NamesByTimeAndTitleWithoutOverwriting) {
  testing::TempDataDir dir;
  const QString folder = QString::fromStdString(dir.Path().string());
  const QDateTime when(QDate(2024, 3, 15), QTime(14, 30, 5));
  // Names take the form "yyyy-MM-dd hhmmss title.pdf". When that file exists, " (2)" goes before
  // the extension instead of overwriting it.
  const QString first = PrintoutPath(folder, when, "Rent Roll");
  EXPECT_EQ(QFileInfo(first).fileName(), "2024-03-15 143005 Rent Roll.pdf");
  dir.Write("2024-03-15 143005 Rent Roll.pdf", "x");
  EXPECT_EQ(QFileInfo(PrintoutPath(folder, when, "Rent Roll")).fileName(),
            "2024-03-15 143005 Rent Roll (2).pdf");
}

TEST(SystemPrinter, WithoutAPrinterSavesAPdfInPrintoutsAndSaysWhere) {
  testing::TempDataDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 0)));
  SystemPrinter printer(DataDir(dir.Path()), dialogs, clock, SystemPrinter::Target::kPdfFile);
  printer.Print(ThreePages());

  const std::string name = "2024-03-15 090500 Lease_ Unit 4_B.pdf";
  ASSERT_TRUE(dir.Exists("Printouts/" + name));
  EXPECT_EQ(PdfPageCount(dir.Read("Printouts/" + name)), 3);
  // The notice shows the path with native separators, while LastPdfPath and the notice's
  // default_text keep it as built from the filesystem path. Only an information notice is shown,
  // no message.
  const QString path =
      QDir::toNativeSeparators(QString::fromStdString((dir.Path() / "Printouts" / name).string()));
  EXPECT_EQ(printer.LastPdfPath(),
            QString::fromStdString((dir.Path() / "Printouts" / name).string()));
  EXPECT_TRUE(dialogs.Messages().empty());
  ASSERT_EQ(dialogs.Notices().size(), 1u);
  EXPECT_EQ(dialogs.Notices()[0].text,
            "Tenvora found no printer on this computer, so the document was saved as a PDF "
            "file:\n\n" +
                path + "\n\nOpen that file to view or print it.");
  EXPECT_EQ(dialogs.Notices()[0].default_text, printer.LastPdfPath());
  EXPECT_EQ(dialogs.Notices()[0].icon, MsgIcon::kInformation);
}

TEST(SystemPrinter, TellsTheUserWhenThePdfCannotBeSavedEither) {
  testing::TempDataDir dir;
  // A plain file named Printouts keeps the folder from being made. Nothing is saved, LastPdfPath
  // stays empty, and the user gets an exclamation message instead of a notice.
  dir.Write("Printouts", "a file where the folder should be");
  ScriptedDialogs dialogs;
  FixedClock clock(QDate(2024, 3, 15));
  SystemPrinter printer(DataDir(dir.Path()), dialogs, clock, SystemPrinter::Target::kPdfFile);
  printer.Print(ThreePages());
  EXPECT_TRUE(printer.LastPdfPath().isEmpty());
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_THAT(dialogs.Messages()[0].text.toStdString(),
              ::testing::StartsWith("Tenvora found no printer on this computer, and could not "
                                    "save the document as a PDF file in the folder:"));
  EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::kExclamation);
}

// A one-page document of a unit, as a command printing a job per unit makes them.
Document UnitPage(const std::string& unit, Orientation orientation = Orientation::kPortrait) {
  CapturingPrinter printer;
  Surface surface(printer);
  // Orientation is set before StartDocument. The title "Statement - unit" is what a print function
  // sees as the job's title.
  surface.SurfaceOrientation(static_cast<int>(orientation));
  surface.SurfaceTitle("Statement - " + unit);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceParagraph("Unit " + unit);
  surface.SurfaceAction(Surface::EndDocument);
  return printer.Last();
}

// Prints the units' pages as separate jobs inside a batch (and a batch nested in it, which
// must change nothing).
void PrintUnits(Printer& printer, const std::vector<Document>& jobs) {
  // Both batches end when the function returns, inner first. The file is named from the outer
  // batch's title ("Statements 2026" below), not the inner one's.
  PrintBatch batch(printer, "Statements 2026");
  PrintBatch inner(printer, "inner");
  for (const Document& job : jobs) printer.Print(job);
}

class PrintBatchTest : public ::testing::Test {
 protected:
  QString Path(const std::string& relative) const {
    return QString::fromStdString((dir_.Path() / relative).string());
  }
  testing::TempDataDir dir_;
  ScriptedDialogs dialogs_;
  FixedClock clock_{QDateTime(QDate(2026, 3, 2), QTime(8, 15, 0))};
};

TEST_F(PrintBatchTest, WithoutAPrinterTheJobsMakeOnePdfInOrderAndOneNotice) {
  SystemPrinter printer(DataDir(dir_.Path()), dialogs_, clock_, SystemPrinter::Target::kPdfFile);
  // The middle job is on landscape paper: it keeps it in the common file.
  PrintUnits(printer, {UnitPage("A1"), UnitPage("B2", Orientation::kLandscape), UnitPage("C3")});

  const std::string name = "Printouts/2026-03-02 081500 Statements 2026.pdf";
  ASSERT_TRUE(dir_.Exists(name));
  EXPECT_EQ(std::filesystem::directory_iterator(dir_ / "Printouts")->path().filename(),
            "2026-03-02 081500 Statements 2026.pdf");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "Printouts"), {}), 1);
  const std::string bytes = dir_.Read(name);
  EXPECT_EQ(PdfPageCount(bytes), 3);
  EXPECT_EQ(testing::PdfPageWords(Path(name).toStdString()),
            (std::vector<std::string>{"Unit A1", "Unit B2", "Unit C3"}));
  EXPECT_EQ(CountOf(bytes, "/MediaBox [0 0 612.000000 792.000000]"), 2);
  EXPECT_EQ(CountOf(bytes, "/MediaBox [0 0 792.000000 612.000000]"), 1);

  EXPECT_EQ(printer.LastPdfPath(), Path(name));
  EXPECT_TRUE(dialogs_.Messages().empty());
  ASSERT_EQ(dialogs_.Notices().size(), 1u);
  EXPECT_EQ(dialogs_.Notices()[0].text,
            "Tenvora found no printer on this computer, so the 3 documents were saved as one PDF "
            "file:\n\n" +
                QDir::toNativeSeparators(Path(name)) + "\n\nOpen that file to view or print them.");
  EXPECT_EQ(dialogs_.Notices()[0].default_text, Path(name));

  // The next batch is a file of its own.
  dialogs_.ClearLog();
  // The clock has not moved, so the next batch's name gains " (2)". A batch of one gets the
  // single-document wording.
  PrintUnits(printer, {UnitPage("D4")});
  EXPECT_EQ(printer.LastPdfPath(), Path("Printouts/2026-03-02 081500 Statements 2026 (2).pdf"));
  ASSERT_EQ(dialogs_.Notices().size(), 1u);
  EXPECT_THAT(dialogs_.Notices()[0].text.toStdString(),
              ::testing::StartsWith("Tenvora found no printer on this computer, so the document "
                                    "was saved as a PDF file:"));
}

TEST_F(PrintBatchTest, APrinterGetsEveryJobOfItsOwnAndNothingIsSaid) {
  std::vector<std::string> jobs;
  SystemPrinter printer(DataDir(dir_.Path()), dialogs_, clock_,
                        [&jobs](const Document& document, QString*) {
                          jobs.push_back(document.title);
                          return true;
                        });
  // Each job reaches the successful print function separately, under its own title, and leaves no
  // folder, no path and no dialog.
  PrintUnits(printer, {UnitPage("A1"), UnitPage("B2"), UnitPage("C3")});
  EXPECT_EQ(jobs, (std::vector<std::string>{"Statement - A1", "Statement - B2", "Statement - C3"}));
  EXPECT_FALSE(dir_.Exists("Printouts"));
  EXPECT_TRUE(printer.LastPdfPath().isEmpty());
  EXPECT_TRUE(dialogs_.Log().empty());
}

TEST_F(PrintBatchTest, JobsFromAPrinterThatStopsGoToOneFileTold) {
  std::vector<std::string> jobs;
  // The function names the printer "Office" and fails once one job is recorded. The notice names
  // that printer and counts the jobs filed out of the whole batch.
  SystemPrinter printer(DataDir(dir_.Path()), dialogs_, clock_,
                        [&jobs](const Document& document, QString* name) {
                          *name = "Office";
                          if (jobs.size() == 1) return false;  // the second job fails
                          jobs.push_back(document.title);
                          return true;
                        });
  PrintUnits(printer, {UnitPage("A1"), UnitPage("B2"), UnitPage("C3")});
  // The printer is not tried again within the command: the rest follow into the file.
  EXPECT_EQ(jobs, std::vector<std::string>{"Statement - A1"});
  const std::string name = "Printouts/2026-03-02 081500 Statements 2026.pdf";
  EXPECT_EQ(testing::PdfPageWords(Path(name).toStdString()),
            (std::vector<std::string>{"Unit B2", "Unit C3"}));
  ASSERT_EQ(dialogs_.Notices().size(), 1u);
  EXPECT_THAT(dialogs_.Notices()[0].text.toStdString(),
              ::testing::StartsWith("Tenvora could not print to \"Office\", so the last 2 of the "
                                    "3 documents were saved as one PDF file:"));
}

TEST_F(PrintBatchTest, AFileThatCannotBeWrittenIsSaidOnceAndLeavesNothing) {
  dir_.Write("Printouts", "a file where the folder should be");
  SystemPrinter printer(DataDir(dir_.Path()), dialogs_, clock_, SystemPrinter::Target::kPdfFile);
  // With the folder blocked, the whole batch gives one exclamation message naming the folder, no
  // notice and no path.
  PrintUnits(printer, {UnitPage("A1"), UnitPage("B2"), UnitPage("C3")});
  EXPECT_TRUE(printer.LastPdfPath().isEmpty());
  EXPECT_TRUE(dialogs_.Notices().empty());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text,
            "Tenvora found no printer on this computer, and could not save the 3 documents as a "
            "PDF file in the folder:\n\n" +
                QDir::toNativeSeparators(Path("Printouts")));
  EXPECT_EQ(dialogs_.Messages()[0].icon, MsgIcon::kExclamation);
}

TEST(FileNotice, OpensTheFileOrItsFolderOrNothing) {
  const QString path = QStringLiteral("/data/Printouts/Schedule E 2026.pdf");
  // kOpen gives the file's URL, kShowFolder its folder's URL, and kOk an empty URL, so nothing
  // opens. The button texts carry '&' before their access keys.
  EXPECT_EQ(FileNoticeUrl(FileNoticeAnswer::kOpen, path),
            QUrl::fromLocalFile(QStringLiteral("/data/Printouts/Schedule E 2026.pdf")));
  EXPECT_EQ(FileNoticeUrl(FileNoticeAnswer::kShowFolder, path),
            QUrl::fromLocalFile(QStringLiteral("/data/Printouts")));
  EXPECT_TRUE(FileNoticeUrl(FileNoticeAnswer::kOk, path).isEmpty());
  EXPECT_EQ(
      Dialogs::FileNoticeButtonTexts(),
      (QStringList{QStringLiteral("&Open"), QStringLiteral("Show &Folder"), QStringLiteral("OK")}));
}

}  // namespace
}  // namespace tenvora
