/*
 * Exercises the FrmLease window that Final Edit shows. It covers captions, menus, buttons and
 * keys, and .Txt saving and opening through scripted file dialogs. It also covers the deferred
 * LoadOpen at first show, printing and the modal preview, closing versus unloading, clipboard
 * commands and printer setup. A last test prints through a SystemPrinter that writes PDF files.
 * Fixture tests reach the one window through FinalEditWindow and queue a file name before each
 * command that asks; with nothing queued the dialog acts as cancelled. The scripted dialogs' log
 * shows what the window asked and reported.
 */
#include "documents/frm_lease.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <regex>

#include "context/app_context.h"
#include "documents/final_edit.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/preview_window.h"
#include "surface/surface.h"
#include "surface/system_printer.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;

// The commas and the blank line test that a saved file keeps them.
const char* const kLease = "Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann";

class FrmLeaseTest : public ::testing::Test {
 protected:
  FrmLeaseTest() {
    context_.Company() = {"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142"};
    context_.SetMainWindow(&main_window_);
  }
  ~FrmLeaseTest() override {
    delete context_.FindWindow("FrmLease");
    delete context_.FindWindow("fEZPrint");
  }

  // Builds a path inside the test's data folder as the QString the dialogs take.
  QString Path(const char* name) const { return QString::fromStdString((dir_ / name).string()); }
  FrmLease& Window() { return FinalEditWindow(context_); }
  QPushButton* Button(const char* name) { return Window().findChild<QPushButton*>(name); }
  // The kind of each dialog shown, in order, such as "open", "save" or "print-setup".
  std::vector<QString> DialogKinds() const {
    std::vector<QString> kinds;
    for (const auto& shown : dialogs_.Log()) kinds.push_back(shown.kind);
    return kinds;
  }

  // The declaration order matters: Path needs dir_ before preferences_ is built, and context_ uses
  // the members above it.
  testing::TempDataDir dir_;
  ScriptedDialogs dialogs_;
  FixedClock clock_{QDate(2024, 3, 15)};
  CapturingPrinter printer_;
  Preferences preferences_{Path("prefs.ini")};
  AppContext context_{DataDir(dir_.Path()), dialogs_, clock_, printer_, preferences_};
  QWidget main_window_;
};

TEST_F(FrmLeaseTest, CaptionsMenusAndButtons) {
  FrmLease& window = Window();
  EXPECT_EQ(window.windowTitle(), "Final Edit");
  // The window offers neither a minimize nor a maximize button.
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  QStringList menus;
  for (QAction* menu : window.menuBar()->actions()) {
    QStringList items;
    for (QAction* item : menu->menu()->actions()) {
      // Separators show as "-", and "&" marks each item's accelerator key.
      items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    menus << menu->text() + ": " + items.join(QStringLiteral(", "));
  }
  EXPECT_EQ(menus,
            (QStringList{"&File: &Open, &Save As, Save as &PDF..., -, Print Pre&view, &Print, "
                         "P&rinter Setup, -, &Close",
                         "&Edit: &Copy, Cu&t, &Paste, -, Fi&xed Pitch"}));
  QStringList buttons;
  for (const char* name : {"previewButton", "printerButton", "fileButton", "closeButton"}) {
    buttons << Button(name)->text();
  }
  EXPECT_EQ(buttons, (QStringList{"Preview", "Printer", "File", "&Close"}));
}

// Tab types a tab in the document; Ctrl+Tab and Ctrl+Shift+Tab leave it; Escape leaves the
// window as Close does.
TEST_F(FrmLeaseTest, TheKeyboardLeavesTheTextAndTheWindow) {
  ShowInFinalEdit(context_, "Lease", "Lease - Ann Lee - 4");
  FrmLease& window = Window();
  window.activateWindow();
  // Key clicks only move focus as expected once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* text = window.findChild<QPlainTextEdit*>("documentText");
  text->setFocus();
  text->moveCursor(QTextCursor::End);
  QTest::keyClick(text, Qt::Key_Tab);
  EXPECT_EQ(text->toPlainText(), "Lease\t");
  EXPECT_TRUE(text->hasFocus());
  // Ctrl+Tab moves focus out of the text without typing anything.
  QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_FALSE(text->hasFocus());
  EXPECT_EQ(text->toPlainText(), "Lease\t");
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(text->hasFocus());
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Escape);
  // Escape hides the window the same way Close does.
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(text->toPlainText(), "Lease\t");  // left, not thrown away
}

TEST_F(FrmLeaseTest, SaveAsThenOpenGivesBackTheSameText) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  // "lease" is saved as lease.Txt.
  dialogs_.PushFileName(Path("lease"));  // the default extension is added
  Window().SaveAs();
  EXPECT_EQ(dir_.Read("lease.Txt"),
            "\"Lease, Unit 4\r\n\r\nRent: $600.00, due the 1st\r\nSigned, Ann\"\r\n");

  // Replaces the text so that Open has something to overwrite.
  ShowInFinalEdit(context_, "something else", "Something");
  dialogs_.PushFileName(Path("lease.Txt"));
  Window().Open();
  EXPECT_EQ(Window().DocumentText(), kLease);
  // The title becomes the file's stem, so the window caption stays "Final Edit".
  EXPECT_EQ(Window().DocumentTitle(), "lease");  // an opened file is named by its file
  EXPECT_EQ(Window().windowTitle(), "Final Edit");
  ASSERT_EQ(dialogs_.Log().size(), 2u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "save");
  EXPECT_EQ(dialogs_.Log()[0].filter, "Text Files (*.Txt)");
  EXPECT_EQ(dialogs_.Log()[1].kind, "open");
  EXPECT_EQ(dialogs_.Log()[1].filter, "Text Files (*.Txt)");
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
}

TEST_F(FrmLeaseTest, CancelledDialogsDoNothing) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  // No names are queued, so all three dialogs are cancelled.
  Window().SaveAs();
  Window().SaveToFile();
  Window().Open();
  EXPECT_EQ(Window().DocumentText(), kLease);
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  // The data folder stays empty: no document file and no preferences file is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            0);
}

TEST_F(FrmLeaseTest, SaveFailuresAreReportedBySaveAsOnly) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  // The folder does not exist, so the save fails.
  dialogs_.PushFileName(Path("no-folder/lease.Txt"));
  Window().SaveAs();
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("Tenvora could not save this document. Please try again."));

  dialogs_.ClearLog();
  dialogs_.PushFileName(Path("no-folder/lease.Txt"));
  // File fails silently in the same way; only Save As reports.
  Window().SaveToFile();
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());

  // File keeps the name exactly as typed and shows no filter.
  dialogs_.PushFileName(Path("plain"));  // "File" adds no extension
  Window().SaveToFile();
  EXPECT_TRUE(dir_.Exists("plain"));
  EXPECT_EQ(dialogs_.Log().back().filter, "");
}

TEST_F(FrmLeaseTest, OpenFailureLeavesTheTextAndSaysWhy) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  dialogs_.PushFileName(Path("missing.Txt"));
  Window().Open();
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("Can not open file due to error; number=53  Error Description: File "
                          "not found"));
  EXPECT_EQ(Window().DocumentText(), kLease);
}

TEST_F(FrmLeaseTest, LoadOpenRunsOnceWhenTheWindowFirstComesUp) {
  ASSERT_TRUE(SaveDocumentText(dir_ / "saved.Txt", kLease));
  dialogs_.PushFileName(Path("saved.Txt"));
  // OpenFinalEdit marks the window with the tag "LoadOpen". The open dialog runs only once the
  // event loop processes the first show, which then clears the tag.
  OpenFinalEdit(context_);
  EXPECT_EQ(Window().Tag(), "LoadOpen");
  QApplication::processEvents();
  EXPECT_EQ(Window().Tag(), "");
  EXPECT_EQ(Window().DocumentText(), kLease);

  // Showing the window again asks nothing more, so the log holds a single "open".
  Window().hide();
  Window().show();
  QApplication::processEvents();
  EXPECT_EQ(DialogKinds(), (std::vector<QString>{"open"}));
}

TEST_F(FrmLeaseTest, PrinterPrintsBelowTheLetterheadAndPreviewShowsTheModalPreview) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  Button("printerButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const auto& printed = printer_.Last().pages.at(0).texts;
  EXPECT_EQ(printed[0].text, "Maple Street Rentals");
  // The printer gets the 12-point detail line, and the document starts at run 4 below the four
  // letterhead runs.
  EXPECT_EQ(printed[1].size, 12);
  EXPECT_EQ(printed[4].text, "Lease, Unit 4");

  Button("previewButton")->click();
  // The preview prints nothing and shows an application-modal window whose letterhead line is 14
  // points.
  EXPECT_EQ(printer_.Printed().size(), 1u);
  auto* preview = context_.Find<fEZPrint>("fEZPrint");
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(context_.surface().CurrentDocument().pages.at(0).texts[1].size, 14);
  preview->hide();
}

TEST_F(FrmLeaseTest, CloseHidesAndKeepsTheTextWhileTheTitleBarBoxUnloads) {
  ShowInFinalEdit(context_, kLease, "Lease - Ann Lee - 4");
  // Close hides the window but keeps it, text included, so the next ShowInFinalEdit reuses it.
  Button("closeButton")->click();
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Window().DocumentText(), kLease);
  ShowInFinalEdit(context_, "the next document", "Next");
  EXPECT_EQ(Window().DocumentText(), "the next document");

  // The main window is hidden first to show that unloading Final Edit brings it back.
  main_window_.hide();
  Window().close();  // deleted on close
  // Runs the pending deferred delete so the window is really gone before the lookup.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(context_.FindWindow("FrmLease"), nullptr);
  EXPECT_TRUE(main_window_.isVisible());
  // A new window starts empty.
  EXPECT_EQ(Window().DocumentText(), "");
  main_window_.hide();
}

TEST_F(FrmLeaseTest, ClipboardCommands) {
  ShowInFinalEdit(context_, "keep this", "Keep");
  auto* text = Window().findChild<QPlainTextEdit*>("documentText");
  text->selectAll();
  // Cut removes the selection and places it on the clipboard.
  Window().Cut();
  EXPECT_EQ(Window().DocumentText(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "keep this");
  Window().Paste();
  // Each paste inserts at the cursor, so two pastes double the text.
  Window().Paste();
  EXPECT_EQ(Window().DocumentText(), "keep thiskeep this");
  text->selectAll();
  // Clearing the clipboard first proves that Copy is what fills it.
  QApplication::clipboard()->clear();
  Window().Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), "keep thiskeep this");
  EXPECT_EQ(Window().DocumentText(), "keep thiskeep this");
}

TEST_F(FrmLeaseTest, PrinterSetupUsesTheCommonDialog) {
  Window().PrinterSetup();
  EXPECT_EQ(DialogKinds(), (std::vector<QString>{"print-setup"}));
}

// Pages in a PDF file: its page objects ("/Type /Page", not the "/Type /Pages" tree).
int PdfPageCount(const std::string& bytes) {
  static const std::regex kPage("/Type\\s*/Page(?![a-zA-Z])");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), kPage),
                                        std::sregex_iterator()));
}

TEST(FinalEditWithoutAPrinter, ALongDocumentEndsAsAPdfOfAllItsPages) {
  testing::TempDataDir dir;
  ScriptedDialogs dialogs;
  FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)));
  // kPdfFile makes the printer write a PDF into Printouts instead of printing.
  SystemPrinter printer(DataDir(dir.Path()), dialogs, clock, SystemPrinter::Target::kPdfFile);
  Preferences preferences(QString::fromStdString((dir / "prefs.ini").string()));
  AppContext context(DataDir(dir.Path()), dialogs, clock, printer, preferences);
  std::string text = "RESIDENTIAL LEASE\r\n";
  for (int i = 1; i <= 40; ++i) {
    text += "Clause " + std::to_string(i) +
            ". The tenant shall keep the premises clean, safe and in good repair, and shall "
            "tell the landlord at once of any damage.\r\n\r\n";
  }
  ShowInFinalEdit(context, text, "Lease - Ann Lee - B/2");
  FinalEditWindow(context).PrintToPrinter();

  const int pages = static_cast<int>(context.surface().CurrentDocument().pages.size());
  EXPECT_GE(pages, 3);
  // Named by its title, made safe as a file name, never by its first line.
  const std::string name = "Printouts/2024-03-15 100000 Lease - Ann Lee - B_2.pdf";
  ASSERT_TRUE(dir.Exists(name));
  // The PDF holds exactly as many pages as the composed document.
  EXPECT_EQ(PdfPageCount(dir.Read(name)), pages);
  EXPECT_EQ(dialogs.Notices().size(), 1u);  // where the file went
  // Nothing else deletes the window in a test without a fixture.
  delete context.FindWindow("FrmLease");
}

}  // namespace
}  // namespace tenvora
