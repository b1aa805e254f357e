/*
 * Exercises the letter writer window: its letterhead, menus, insert commands, rich-text saving and
 * opening, closing and Escape, printing, the clipboard, and the memory cost of reading large
 * files. The LetterTest fixture fixes the clock and the landlord, and scripts the answers and file
 * names the window asks for. It also passes in a capturing printer that records what would be
 * printed. Most tests find actions and widgets by object name, trigger them as a user would, then
 * compare paragraph texts or the styled-document view of the editor. Files go to the fixture's
 * temporary folder. A fault hook makes chosen reads fail, and a forked child measures memory
 * without growing the test process.
 */
#include "documents/letter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <iostream>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "documents/letter_printer.h"
#include "documents/letter_text.h"
#include "documents/rich_text_adapter.h"
#include "richtext/rtf.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

const CompanyInfo kCompany{"Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                           "(217) 555-0142"};

// Stands in for the print dialog and the printer: says whether the selection was offered
// and keeps the text of what was printed.
class CapturingLetterPrinter : public LetterPrinter {
 public:
  // When false, Print acts as if the print dialog were cancelled: the offer is still recorded but
  // nothing is printed.
  bool accept = true;
  // Takes the selection over the whole letter whenever one is offered.
  bool choose_selection = true;
  // One entry per Print call, true when a selection document was passed.
  std::vector<bool> selection_offered;
  std::vector<QString> printed;

  bool Print(QWidget*, const QTextDocument& letter, const QTextDocument* selection) override {
    selection_offered.push_back(selection != nullptr);
    if (!accept) return false;
    // Only plain text is kept, so tests compare words, not formatting.
    printed.push_back((selection && choose_selection ? *selection : letter).toPlainText());
    return true;
  }
};

// One string per QTextBlock, which is one per paragraph. A QTextDocument always has at least one
// block, so an empty letter gives one empty string.
std::vector<std::string> ParagraphTexts(const QTextDocument& document) {
  std::vector<std::string> texts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    texts.push_back(block.text().toStdString());
  }
  return texts;
}

QStringList ActionTexts(QMenu* menu) {
  QStringList texts;
  // Separators appear as "-", so a whole menu's layout can be compared as one list.
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  return texts;
}

class LetterTest : public testing::AppFixture {
 protected:
  // The fixed date and time make the Insert Date choices predictable. The company is set in the
  // context, where the letterhead and the insert commands read it.
  LetterTest() : AppFixture(QDateTime(QDate(2001, 3, 5), QTime(14, 7, 9))) {
    context_.Company() = kCompany;
  }
  ~LetterTest() override { DeleteOpenWindows(); }

  // Builds a window directly with the capturing printer instead of going through OpenLetterWriter.
  // It is shown so visibility checks behave as on screen.
  Letter* NewWindow() {
    auto* window = new Letter(context_, &printer_seam_);
    window->show();
    return window;
  }
  QString PathOf(const char* name) const { return QString::fromStdString((tmp_ / name).string()); }
  template <typename W>
  W* Child(QWidget* window, const char* name) {
    // EXPECT rather than ASSERT lets this be used inside expressions; a missing child still fails
    // the test, by name, and null is returned.
    auto* child = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QAction* Action(QWidget* window, const char* name) { return Child<QAction>(window, name); }
  static void Type(Letter* window, const QString& text) {
    // Inserts at the editor's current cursor as typing would, replacing any selection; "\n" starts
    // a new paragraph.
    window->Editor()->textCursor().insertText(text);
  }

  CapturingLetterPrinter printer_seam_;
};

TEST_F(LetterTest, OpensWithTheLetterheadReadyToType) {
  Letter* window = OpenLetterWriter(context_);
  EXPECT_EQ(window->windowTitle(), "Tenvora");
  EXPECT_FALSE(main_.isVisible());
  QTextDocument& document = *window->Editor()->document();
  EXPECT_THAT(ParagraphTexts(document),
              ElementsAre("Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704",
                          "(217) 555-0142", "", "", ""));
  const std::vector<richtext::Paragraph> styled = ToStyledDocument(document).Paragraphs();
  ASSERT_EQ(styled.size(), 7u);
  // Half points: 48 is 24 point for the landlord name, 28 is 14 point for street, city and phone,
  // and 20 is 10 point for the three empty paragraphs.
  const int sizes[] = {48, 28, 28, 28, 20, 20, 20};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const richtext::Paragraph& paragraph = styled[i];
    EXPECT_EQ(paragraph.alignment,
              i < 4 ? richtext::Alignment::kCenter : richtext::Alignment::kLeft);
    EXPECT_EQ(paragraph.mark_format.half_points, sizes[i]);
    EXPECT_EQ(paragraph.mark_format.font, "Arial");
  }
  const QTextCursor cursor = window->Editor()->textCursor();
  // The cursor waits at the start of block 4, the first empty paragraph under the phone.
  EXPECT_EQ(cursor.blockNumber(), 4);
  EXPECT_EQ(cursor.positionInBlock(), 0);
  // A new letter already counts as changed, so leaving it asks about saving.
  EXPECT_TRUE(window->Changed());
  EXPECT_TRUE(window->FileName().isEmpty());
  EXPECT_EQ(Child<QToolButton>(window, "fontPanel")->text(), "Arial, 10 point");
  EXPECT_EQ(Child<QComboBox>(window, "fontSizeCombo")->currentText(), "8");
  EXPECT_EQ(Child<QComboBox>(window, "fontSizeCombo")->itemText(0), "8");
  EXPECT_EQ(Child<QComboBox>(window, "fontSizeCombo")->itemText(15), "72");
  EXPECT_FALSE(Child<QFontComboBox>(window, "fontNameCombo")->isEditable());
  // A second call returns the window already open rather than a new one.
  EXPECT_EQ(OpenLetterWriter(context_), window);
}

TEST_F(LetterTest, MenusAndToolbarSayWhatTheyDo) {
  Letter* window = NewWindow();
  EXPECT_EQ(ActionTexts(Child<QMenu>(window, "fileMenu")),
            (QStringList{"&New", "&Open...", "&Save", "Save &As...", "-", "&Print", "-", "E&xit"}));
  EXPECT_EQ(ActionTexts(Child<QMenu>(window, "editMenu")),
            (QStringList{"Cu&t", "&Copy", "&Paste", "-", "&Select All"}));
  EXPECT_EQ(ActionTexts(Child<QMenu>(window, "insertMenu")),
            (QStringList{"&Date", "&Landlord Name", "Landlord Name && Address", "&Tenant Name",
                         "&Phone Number"}));
  const std::pair<const char*, const char*> tips[] = {
      {"newButton", "Create a new file"},
      {"openButton", "Open an existing file"},
      {"saveButton", "Save the current file"},
      {"cutButton", "Cut selected text"},
      {"copyButton", "Copy selected text"},
      {"pasteButton", "Paste text from clipboard"},
      {"boldButton", "Boldface"},
      {"leftAlignButton", "Align text to the left"},
      {"centerButton", "Center text"},
      {"rightAlignButton", "Align text to the right"},
  };
  for (const auto& [name, tip] : tips) EXPECT_EQ(Action(window, name)->toolTip(), tip) << name;
  // The panels for the lock keys, insert mode and the clock are checked only to exist by name.
  for (const char* panel : {"capsPanel", "numPanel", "insPanel", "scrlPanel", "timePanel"}) {
    EXPECT_NE(window->findChild<QWidget*>(panel), nullptr) << panel;
  }
}

TEST(LetterDateChoices, TheTenFormatsInOrder) {
  // The time 14:07:09 appears as "2:07:09 pm": twelve-hour, with the hour unpadded and the minutes
  // and seconds padded to two digits.
  EXPECT_THAT(LetterDateChoices(Date{2001, 3, 5}, 14, 7, 9),
              ElementsAre("3-5-2001", "03-05-2001", "Mar-5-2001", "Mon, Mar-5-2001", "March-5-2001",
                          "Monday, March-5-2001", "3/5/2001", "03/5/2001", "3-5-2001 2:07:09 pm",
                          "Mon, 3-5-2001 2:07:09 pm"));
}

TEST_F(LetterTest, InsertMenuPutsTextAtTheCursor) {
  TenantRecord ann;
  ann.UnitId = "A1";
  ann.RenterName = "Ann Lee";
  TenantRecord vacant;
  vacant.UnitId = "B1";
  vacant.RenterName = "Vacant";
  // Two tenants go into the rent records, one named Vacant, so the tenant list can be seen to
  // include it.
  ASSERT_TRUE(
      WriteRecordFile(context_.Data(), "RentInfo.Dat", {ann.ToRecord(), vacant.ToRecord()}));
  Letter* window = NewWindow();
  auto* picker = Child<QWidget>(window, "picker");
  auto* list = Child<QListWidget>(window, "pickerList");

  // Insert Date opens the in-window picker listing the ten formats.
  Action(window, "insertDateAction")->trigger();
  ASSERT_TRUE(picker->isVisible());
  QStringList shown;
  for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
  QStringList expected;
  for (const std::string& choice : LetterDateChoices(Date{2001, 3, 5}, 14, 7, 9)) {
    expected << QString::fromStdString(choice);
  }
  EXPECT_EQ(shown, expected);
  // Item 5 is "Monday, March-5-2001". Clicking it inserts that text at the cursor and hides the
  // picker.
  emit list->itemClicked(list->item(5));
  EXPECT_FALSE(picker->isVisible());
  Type(window, " / ");

  Action(window, "insertTenantNameAction")->trigger();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "Ann Lee");
  EXPECT_EQ(list->item(1)->text(), "Vacant");
  // Cancel hides the picker and inserts nothing; the list is then reopened to pick Ann Lee.
  Child<QPushButton>(window, "pickerCancelButton")->click();
  EXPECT_FALSE(picker->isVisible());
  Action(window, "insertTenantNameAction")->trigger();
  emit list->itemClicked(list->item(0));
  Type(window, " / ");
  // Landlord name and phone are inserted straight from the company, without the picker.
  Action(window, "insertLandlordNameAction")->trigger();
  Type(window, " / ");
  Action(window, "insertPhoneNumberAction")->trigger();
  Type(window, "\n");
  // The address goes in as separate paragraphs: name, street and city line.
  Action(window, "insertLandlordAddressAction")->trigger();

  const auto texts = ParagraphTexts(*window->Editor()->document());
  // Everything typed lands from paragraph 4, where the cursor started, and the four letterhead
  // paragraphs above are untouched.
  EXPECT_THAT(
      std::vector<std::string>(texts.begin() + 4, texts.end()),
      ElementsAre("Monday, March-5-2001 / Ann Lee / Maple Street Rentals / (217) 555-0142",
                  "Maple Street Rentals", "12 Maple Street", "Springfield, IL 62704", "", "", ""));

  // Inserting replaces the selection.
  QTextCursor cursor = window->Editor()->textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  window->Editor()->setTextCursor(cursor);
  // The phone number replaces the selected landlord name in the first paragraph.
  Action(window, "insertPhoneNumberAction")->trigger();
  EXPECT_EQ(window->Editor()->document()->firstBlock().text(), "(217) 555-0142");
}

TEST_F(LetterTest, FormattedLetterSurvivesRtfAndReopens) {
  Letter* window = NewWindow();
  QTextEdit* editor = window->Editor();
  Type(window, "Dear Ann,");
  QTextCursor cursor = editor->textCursor();
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  // Bold and italic apply to the selected first word, and right alignment to its paragraph.
  Action(window, "boldButton")->trigger();
  Action(window, "italicButton")->trigger();
  Action(window, "rightAlignButton")->trigger();
  cursor.movePosition(QTextCursor::EndOfBlock);
  editor->setTextCursor(cursor);
  // Braces and a backslash, which RTF must escape, plus non-ASCII text of several UTF-8 lengths,
  // to check that each survives saving and reopening.
  Type(window,
       "\n{braces} \\ caf\xC3\xA9 \xE2\x82\xAC \xC5\x81\xC3\xB3"
       "d\xC5\xBA \xE4\xB8\xAD "
       "\xF0\x9F\x98\x80");
  cursor = editor->textCursor();
  // The new paragraph is selected back to its start so the formats below cover all of it.
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  Action(window, "underlineButton")->trigger();
  window->ApplyFontName("Courier New");
  window->ApplyFontSize("16");
  QTextCharFormat red;
  red.setForeground(QColor(200, 0, 0));
  red.setFontStrikeOut(true);
  // Colour and strike-out are merged directly into the editor's format, to check that formats not
  // set from the toolbar also survive.
  editor->mergeCurrentCharFormat(red);
  cursor.movePosition(QTextCursor::EndOfBlock);
  // A line separator breaks the line inside the paragraph, and a tab follows; both must come back
  // in the same paragraph.
  cursor.insertText(QString("line") + QChar::LineSeparator + "break\tand tab");
  Action(window, "centerButton")->trigger();

  // The styled view taken before saving is what the reopened letter must equal.
  const richtext::StyledDocument before = ToStyledDocument(*editor->document());
  const QString path = PathOf("letter.txt");  // a ".txt" name still gets rich text
  dialogs_.PushFileName(path);
  Action(window, "saveAction")->trigger();
  // The file starts with an RTF header even though its name ends in ".txt".
  EXPECT_TRUE(tmp_.Read("letter.txt").starts_with("{\\rtf1\\ansi\\ansicpg1252"));
  EXPECT_EQ(window->FileName(), path);
  EXPECT_FALSE(window->Changed());

  Letter* second = NewWindow();
  dialogs_.PushAnswer(MsgAnswer::kNo);  // its letterhead is not kept
  dialogs_.PushFileName(path);
  Action(second, "openAction")->trigger();
  EXPECT_EQ(second->FileName(), path);
  EXPECT_TRUE(second->Changed());
  const richtext::StyledDocument after = ToStyledDocument(*second->Editor()->document());
  // Comparing the whole styled document covers every run's format and every paragraph's alignment.
  EXPECT_EQ(after, before);
  EXPECT_EQ(second->Editor()->toPlainText(), editor->toPlainText());
  // A file with nothing the letter cannot keep opens without a word about it, and its load
  // is not a step the user can undo.
  EXPECT_FALSE(dialogs_.MessageTexts().join("\n").contains("cannot keep"));
  EXPECT_FALSE(second->Editor()->document()->isUndoAvailable());
  // Spot checks that the formats were really there to keep.
  const std::vector<richtext::Paragraph> paragraphs = after.Paragraphs();
  // Paragraph 4 is the typed greeting and 5 the styled line, after the four letterhead paragraphs.
  const richtext::Paragraph& dear = paragraphs.at(4);
  EXPECT_EQ(dear.alignment, richtext::Alignment::kRight);
  EXPECT_TRUE(dear.runs.at(0).format.bold && dear.runs.at(0).format.italic);
  const richtext::Paragraph& styled_line = paragraphs.at(5);
  EXPECT_EQ(styled_line.alignment, richtext::Alignment::kCenter);
  EXPECT_EQ(styled_line.runs.at(0).format.font, "Courier New");
  // 16 point is stored as 32 half points.
  EXPECT_EQ(styled_line.runs.at(0).format.half_points, 32);
  EXPECT_TRUE(styled_line.runs.at(0).format.underline && styled_line.runs.at(0).format.strike);
  EXPECT_EQ(styled_line.runs.at(0).format.color, (richtext::Color{200, 0, 0}));
}

TEST_F(LetterTest, PlainTextFileOpensAsText) {
  // Windows line endings and a single non-ASCII byte: the text splits into paragraphs at each
  // CRLF, and the byte comes back as UTF-8.
  tmp_.Write("note.txt", "Dear Bob,\r\nCaf\xE9 rent due.\r\n");
  Letter* window = NewWindow();
  dialogs_.PushAnswer(MsgAnswer::kNo);
  dialogs_.PushFileName(PathOf("note"));  // the default extension is tried too: note.rtf
  Action(window, "openAction")->trigger();
  EXPECT_EQ(window->FileName(), QString());  // no note or note.rtf: nothing changes
  // Still the seven paragraphs of the letterhead.
  EXPECT_EQ(window->Editor()->document()->blockCount(), 7);

  dialogs_.PushAnswer(MsgAnswer::kNo);  // still the unsaved letterhead
  dialogs_.PushFileName(PathOf("note.txt"));
  Action(window, "openAction")->trigger();
  EXPECT_THAT(ParagraphTexts(*window->Editor()->document()),
              ElementsAre("Dear Bob,", "Caf\xC3\xA9 rent due.", ""));
  EXPECT_EQ(window->FileName(), PathOf("note.txt"));
  const auto& log = dialogs_.Log();
  // log[0] is the first save question and log[1] the first open dialog, which starts on the RTF
  // filter.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1].kind, "open");
  EXPECT_EQ(log[1].text, "Open File");
  EXPECT_EQ(log[1].filter, "Text Files (*.txt);;RTF Files (*.rtf);;All Files (*.*)");
  EXPECT_EQ(log[1].selected_filter, "RTF Files (*.rtf)");
}

// A bad sector, or a file far larger than any letter, is a message; the letter on screen stays.
TEST_F(LetterTest, ALetterThatCannotBeReadIsAMessage) {
  tmp_.Write("note.txt", "Dear Bob,\r\n");
  std::filesystem::copy_file(tmp_ / "note.txt", tmp_ / "big.txt");
  // kMaxDocumentBytes + 1 is one byte over the limit. Resizing leaves a sparse file, so no real
  // data has to be written.
  std::filesystem::resize_file(tmp_ / "big.txt", kMaxDocumentBytes + 1);  // sparse
  // Reads of note.txt fail with EIO. big.txt is read normally and refused for its size.
  SetIoFaultHookForTesting([](IoCall call, const std::filesystem::path& path) {
    return call == IoCall::kRead && path.filename() == "note.txt" ? EIO : 0;
  });
  richtext::StyledDocument letter;
  std::string error;
  // The error text names the file that could not be read.
  EXPECT_FALSE(LoadLetterFile(tmp_ / "note.txt", {}, letter, &error));
  EXPECT_NE(error.find("note.txt"), std::string::npos) << error;

  Letter* window = NewWindow();
  // Each failure leaves the file name empty and the seven letterhead paragraphs in place, and ends
  // with a message naming the file.
  for (const char* name : {"note.txt", "big.txt"}) {
    dialogs_.PushAnswer(MsgAnswer::kNo);
    dialogs_.PushFileName(PathOf(name));
    Action(window, "openAction")->trigger();
    EXPECT_EQ(window->FileName(), QString()) << name;
    EXPECT_EQ(window->Editor()->document()->blockCount(), 7) << name;
    ASSERT_FALSE(dialogs_.MessageTexts().isEmpty()) << name;
    EXPECT_TRUE(dialogs_.MessageTexts().back().contains(QString::fromLatin1(name))) << name;
  }
  // The last message belongs to big.txt.
  EXPECT_TRUE(dialogs_.MessageTexts().back().contains("too large"));
  // The hook is cleared so reads in later tests are not failed.
  SetIoFaultHookForTesting(nullptr);
}

TEST_F(LetterTest, SaveWritesOnlyWhenChangedAndSaveAsAlwaysAsks) {
  Letter* window = NewWindow();
  // The letter has no file yet, so the toolbar Save asks for a name.
  dialogs_.PushFileName(PathOf("first"));
  Action(window, "saveButton")->trigger();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "save");
  EXPECT_EQ(dialogs_.Log()[0].text, "Save File");
  EXPECT_EQ(dialogs_.Log()[0].filter, "Text (*.txt);;Rich Text Format (*.rtf)");
  EXPECT_EQ(dialogs_.Log()[0].selected_filter, "Rich Text Format (*.rtf)");
  // The RTF filter selected in the dialog adds ".rtf" to a name typed without one.
  EXPECT_EQ(window->FileName(), PathOf("first.rtf"));
  ASSERT_TRUE(tmp_.Exists("first.rtf"));

  // Unchanged: "&Save" does nothing.
  std::filesystem::remove(tmp_ / "first.rtf");
  Action(window, "saveAction")->trigger();
  EXPECT_FALSE(tmp_.Exists("first.rtf"));
  EXPECT_EQ(dialogs_.Log().size(), 1u);

  // Changed: written to the same file without asking.
  Type(window, "Dear Ann,");
  Action(window, "saveAction")->trigger();
  EXPECT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_NE(tmp_.Read("first.rtf").find("Dear Ann,"), std::string::npos);

  // "Save &As..." right after a save still asks and writes the copy.
  dialogs_.PushFileName(PathOf("copy.rtf"));
  Action(window, "saveAsAction")->trigger();
  EXPECT_EQ(tmp_.Read("copy.rtf"), tmp_.Read("first.rtf"));
  EXPECT_EQ(window->FileName(), PathOf("copy.rtf"));
  // Cancelled, it leaves the current file as it was.
  Action(window, "saveAsAction")->trigger();
  EXPECT_EQ(window->FileName(), PathOf("copy.rtf"));
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
}

TEST_F(LetterTest, FailedWriteIsReportedAndExitStillAsks) {
  Letter* window = NewWindow();
  Type(window, "Dear Ann,");
  // A folder that does not exist makes the write fail.
  const QString bad = PathOf("no such folder/letter.rtf");
  dialogs_.PushFileName(bad);
  Action(window, "saveAction")->trigger();
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(
      dialogs_.MessageTexts()[0].startsWith("Tenvora could not save the letter to " + bad + ".\n"))
      << dialogs_.MessageTexts()[0].toStdString();
  // After the fixed prefix and newline, the message carries more text.
  EXPECT_GT(dialogs_.MessageTexts()[0].size(),
            ("Tenvora could not save the letter to " + bad + ".\n").size());
  EXPECT_TRUE(window->Changed());
  EXPECT_TRUE(window->FileName().isEmpty());
  EXPECT_NE(window->Editor()->toPlainText().indexOf("Dear Ann,"), -1);

  // Closing asks; Yes, then a write that fails again: the window stays.
  dialogs_.ClearLog();
  // Yes answers the save question, but the scripted path fails again, so close returns false.
  dialogs_.PushAnswer(MsgAnswer::kYes);
  dialogs_.PushFileName(bad);
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  const auto messages = dialogs_.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "Save your changes?");
  EXPECT_EQ(messages[0].title, "RTF Editor");
  EXPECT_EQ(messages[0].buttons, MsgButtons::kYesNoCancel);
  EXPECT_EQ(messages[0].icon, MsgIcon::kQuestion);
  // The main window stays hidden while the letter is still open.
  EXPECT_FALSE(main_.isVisible());
}

TEST_F(LetterTest, ClosingAsksAndCancelKeepsTheLetter) {
  Letter* window = NewWindow();
  // The QPointer becomes null when the window is deleted, which shows whether closing went
  // through.
  QPointer<Letter> alive(window);
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  EXPECT_FALSE(window->close());
  ASSERT_TRUE(alive);
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  Action(window, "newAction")->trigger();
  EXPECT_EQ(window->Editor()->document()->blockCount(), 7);  // New stopped too

  // No discards the letterhead: New leaves an empty, unchanged document.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  Action(window, "newAction")->trigger();
  EXPECT_TRUE(window->Editor()->toPlainText().isEmpty());
  EXPECT_FALSE(window->Changed());
  // Nothing changed since New: Exit closes without a question.
  dialogs_.ClearLog();
  Action(window, "exitAction")->trigger();
  EXPECT_TRUE(dialogs_.Log().empty());
  // Exit deletes the window later. Processing deferred deletes here lets the QPointer see that it
  // is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(LetterTest, EscapeLeavesThroughTheSaveQuestionAndNeverLosesTyping) {
  Letter* window = OpenLetterWriter(context_);
  QPointer<Letter> alive(window);
  window->activateWindow();
  // Key events go to the active window, so the test waits for activation before pressing Escape.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  window->Editor()->setFocus();
  Type(window, "Dear tenant");

  // Escape (or closing) the question goes back to the letter with nothing lost or written.
  dialogs_.PushAnswer(MsgAnswer::kCancel);
  QTest::keyClick(window->Editor(), Qt::Key_Escape);
  ASSERT_TRUE(alive);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->Editor()->toPlainText().contains("Dear tenant"));
  EXPECT_TRUE(window->Changed());
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0].text, "Save your changes?");
  EXPECT_EQ(dialogs_.Messages()[0].buttons, MsgButtons::kYesNoCancel);
  // Nothing was written by the cancelled leave.
  EXPECT_TRUE(QDir(QString::fromStdString(tmp_.Path().string())).entryList({"*.rtf"}).isEmpty());

  // With the date list open, Escape puts the list away and stays in the letter.
  dialogs_.ClearLog();
  Action(window, "insertDateAction")->trigger();
  QWidget* picker = Child<QWidget>(window, "picker");
  ASSERT_TRUE(picker->isVisible());
  // Escape in the list is taken by the picker and never reaches the save question.
  QTest::keyClick(Child<QListWidget>(window, "pickerList"), Qt::Key_Escape);
  EXPECT_FALSE(picker->isVisible());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(dialogs_.Log().empty());

  // A deliberate No leaves, and the main window comes back.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  QTest::keyClick(window->Editor(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(LetterTest, PrintOffersTheSelectionWhenThereIsOne) {
  Letter* window = NewWindow();
  Type(window, "Dear Ann,");
  // Nothing is selected, so no selection is offered, and the whole letter, starting with the
  // letterhead, is printed.
  Action(window, "printAction")->trigger();
  ASSERT_EQ(printer_seam_.printed.size(), 1u);
  EXPECT_FALSE(printer_seam_.selection_offered[0]);
  EXPECT_TRUE(printer_seam_.printed[0].startsWith("Maple Street Rentals\n"));

  QTextCursor cursor = window->Editor()->textCursor();
  // Selecting the typed paragraph back to its start offers a selection, and the printer takes it.
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  window->Editor()->setTextCursor(cursor);
  Action(window, "printAction")->trigger();
  ASSERT_EQ(printer_seam_.printed.size(), 2u);
  EXPECT_TRUE(printer_seam_.selection_offered[1]);
  EXPECT_EQ(printer_seam_.printed[1], "Dear Ann,");

  // A declined print adds nothing to printed.
  printer_seam_.accept = false;
  Action(window, "printAction")->trigger();
  EXPECT_EQ(printer_seam_.printed.size(), 2u);
}

TEST_F(LetterTest, ClipboardCarriesPlainText) {
  Letter* window = NewWindow();
  // Selects the first two letterhead lines; the copy is plain text joined by a newline, with no
  // HTML.
  QTextCursor cursor(window->Editor()->document()->firstBlock());
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  window->Editor()->setTextCursor(cursor);
  Action(window, "copyAction")->trigger();
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text(), "Maple Street Rentals\n12 Maple Street");
  EXPECT_FALSE(copied->hasHtml());

  auto* rich = new QMimeData;
  rich->setHtml("<b>bold</b> words");
  rich->setText("bold words");
  // The clipboard takes ownership of the QMimeData.
  QGuiApplication::clipboard()->setMimeData(rich);
  cursor.movePosition(QTextCursor::End);
  window->Editor()->setTextCursor(cursor);
  // Paste keeps only the text part, so the pasted run is not bold.
  Action(window, "pasteButton")->trigger();
  const richtext::StyledDocument styled = ToStyledDocument(*window->Editor()->document());
  const richtext::Paragraph last = styled.ParagraphAt(styled.ParagraphCount() - 1);
  ASSERT_EQ(last.runs.size(), 1u);
  EXPECT_EQ(last.runs[0].text, "bold words");
  EXPECT_FALSE(last.runs[0].format.bold);
}

TEST(UnkeptContentMessage, NamesWhatWasFoundJoinedAsASentence) {
  struct Case {
    richtext::Unkept unkept;
    const char* message;
  };
  // Items join with commas and a final "and". One item such as "hidden text" takes "it"; "fields"
  // and every list take "they". Nothing found gives an empty message.
  const Case cases[] = {
      {{}, ""},
      {{.pictures = true, .footnotes = true},
       "This letter holds pictures and footnotes that Tenvora cannot keep; they will not be in "
       "the file you save."},
      {{.pictures = true, .footnotes = true, .hidden_text = true},
       "This letter holds pictures, footnotes and hidden text that Tenvora cannot keep; they will "
       "not be in the file you save."},
      {{.fields = true},
       "This letter holds fields that Tenvora cannot keep; they will not be in the file you "
       "save."},
      {{.hidden_text = true},
       "This letter holds hidden text that Tenvora cannot keep; it will not be in the file you "
       "save."},
      {{.footnotes = true, .headers = true, .footers = true, .comments = true},
       "This letter holds footnotes, headers, footers and comments that Tenvora cannot keep; "
       "they will not be in the file you save."},
  };
  for (const Case& c : cases) EXPECT_EQ(UnkeptContentMessage(c.unkept), c.message);
}

// A letter from another word processor with a picture, a footnote and hidden text.
constexpr const char* kMemoWithPicture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
    "\\pard\\f0\\fs20 Dear Ann,\\par\r\n"
    "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}\\par\r\n"
    "The rent is due{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Or the 2nd.}"
    " on the 1st.{\\v  Call her first.}\\par\r\n"
    "}\r\n";

TEST_F(LetterTest, WhatALetterCannotKeepIsToldOnceAndTheOriginalIsNeverOverwritten) {
  tmp_.Write("memo.rtf", kMemoWithPicture);
  Letter* window = NewWindow();
  dialogs_.PushAnswer(MsgAnswer::kNo);  // the letterhead is not kept
  dialogs_.PushFileName(PathOf("memo.rtf"));
  Action(window, "openAction")->trigger();
  EXPECT_EQ(window->FileName(), PathOf("memo.rtf"));
  const auto messages = dialogs_.Messages();
  // The first message is the question about the unsaved letterhead; the second lists what the
  // letter cannot keep.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].text,
            "This letter holds pictures, footnotes and hidden text that Tenvora cannot keep; "
            "they will not be in the file you save.");
  EXPECT_EQ(messages[1].buttons, MsgButtons::kOk);
  // Hidden text stays hidden, as do the footnote and the picture.
  EXPECT_THAT(ParagraphTexts(*window->Editor()->document()),
              ElementsAre("Dear Ann,", "", "The rent is due on the 1st."));

  // The first Save asks for a new name beside the original, and refuses the original.
  dialogs_.ClearLog();
  // The suggested name puts " (copy)" before the extension. Choosing the original anyway is
  // refused with a message, and nothing is written.
  dialogs_.PushFileName(PathOf("memo.rtf"));
  Action(window, "saveAction")->trigger();
  ASSERT_EQ(dialogs_.Log().size(), 2u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "save");
  EXPECT_EQ(dialogs_.Log()[0].default_text, PathOf("memo (copy).rtf"));
  EXPECT_EQ(dialogs_.Log()[1].kind, "message");
  EXPECT_EQ(tmp_.Read("memo.rtf"), kMemoWithPicture);
  EXPECT_TRUE(window->Changed());

  dialogs_.ClearLog();
  dialogs_.PushFileName(PathOf("memo (copy).rtf"));
  Action(window, "saveAction")->trigger();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(window->FileName(), PathOf("memo (copy).rtf"));
  EXPECT_FALSE(window->Changed());
  EXPECT_EQ(tmp_.Read("memo.rtf"), kMemoWithPicture);
  const std::string copy = tmp_.Read("memo (copy).rtf");
  // Hidden text and footnote text are left out of the copy.
  EXPECT_EQ(copy.find("Call her"), std::string::npos);
  EXPECT_EQ(copy.find("2nd"), std::string::npos);

  // From then on the copy is the letter's file: Save writes it without asking, and opening
  // it again has nothing to tell.
  Type(window, "P.S.");
  // The letter's file is now the copy, so Save writes there without asking.
  Action(window, "saveAction")->trigger();
  EXPECT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_NE(tmp_.Read("memo (copy).rtf").find("P.S."), std::string::npos);
  dialogs_.PushFileName(PathOf("memo (copy).rtf"));
  Action(window, "openAction")->trigger();
  // The copy holds nothing the letter cannot keep, and the window was just saved, so no message
  // appears at all.
  EXPECT_EQ(dialogs_.Messages().size(), 0u);
  EXPECT_EQ(tmp_.Read("memo.rtf"), kMemoWithPicture);
}

// The dialogs themselves start on the filter they are given.
TEST(QtFileDialogs, StartOnTheFilterAsked) {
  QtDialogs dialogs;
  const QString folder = QDir::tempPath();
  const QString filter = QStringLiteral("Text (*.txt);;Rich Text Format (*.rtf)");
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "open");
    QString shown;
    int tries = 0;
    // The file dialog is modal and blocks the call below, so a timer checks every 10 ms for a
    // visible QFileDialog, reads its starting filter and rejects it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog && dialog->isVisible()) {
          shown = dialog->selectedNameFilter();
          dialog->reject();
          watcher.stop();
          return;
        }
      }
      // After 500 ticks, about five seconds, any modal widget is closed so the test cannot hang if
      // no QFileDialog appears.
      if (++tries > 500) {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      }
    });
    watcher.start(10);
    const QString chosen =
        save ? dialogs.SaveFileName(nullptr, QStringLiteral("Save File"), folder, filter,
                                    QStringLiteral("Rich Text Format (*.rtf)"))
             : dialogs.OpenFileName(nullptr, QStringLiteral("Open File"), folder, filter,
                                    QStringLiteral("Rich Text Format (*.rtf)"));
    // A rejected dialog returns an empty name.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(shown, "Rich Text Format (*.rtf)");
  }
}

// What a forked child adds to its peak memory while it does `work`, in bytes, with the
// number `work` returns (so the work is seen done). The child keeps the parent's memory as
// it is, so only the growth counts.
struct ChildUse {
  // -1 in either field means the measurement failed, as when the pipe could not be made or the
  // read came up short.
  long grown = -1;
  long result = -1;
};

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the process's peak resident size, in kilobytes on Linux; it only ever grows.
  return usage.ru_maxrss;
}

ChildUse MeasureInChild(const std::function<long()>& work) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  const pid_t child = fork();
  // In the child: measure around work, send the result through the pipe, and leave with _exit so
  // the test framework's teardown and exit handlers do not run a second time.
  if (child == 0) {
    close(pipe_ends[0]);
    const long before = PeakKilobytes();
    ChildUse use;
    use.result = work();
    // Kilobytes to bytes. If work never passes the peak inherited from the parent, the growth is
    // 0.
    use.grown = (PeakKilobytes() - before) * 1024;
    const bool sent = write(pipe_ends[1], &use, sizeof use) == sizeof use;
    _exit(sent ? 0 : 1);
  }
  close(pipe_ends[1]);
  ChildUse use;
  // A short read, for example when the child ended before writing, leaves -1 values that fail the
  // checks.
  if (read(pipe_ends[0], &use, sizeof use) != sizeof use) use = {};
  close(pipe_ends[0]);
  int status = 0;
  // Waiting for the child reaps it so it does not linger after the test.
  waitpid(child, &status, 0);
  return use;
}

// A few megabytes of what costs most per byte: empty paragraphs, and a font switch before
// every letter. Reading such a file stays within eight times its size.
TEST_F(LetterTest, ReadingALetterCostsASmallMultipleOfItsSize) {
  // 3 << 20 is 3,145,728 bytes.
  constexpr std::size_t kSize = 3 << 20;
  struct Case {
    const char* name;
    const char* repeated;
    long items_each;  // paragraphs or runs
    bool count_runs;
  };
  const Case cases[] = {
      {"blank lines", "\\par\r\n", 1, false},
      {"font switches", "\\f0 a\\f1 b", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}";
    long repeats = 0;
    // Appends until the text is at least kSize, counting the pieces so the expected total is
    // exact. "\par\r\n" is 6 bytes, so the blank-line case holds roughly 524,000 paragraphs.
    for (; rtf.size() < kSize; ++repeats) rtf += c.repeated;
    rtf += "}";
    tmp_.Write("big.rtf", rtf);
    const std::filesystem::path path = tmp_ / "big.rtf";

    const ChildUse read = MeasureInChild([&] {
      richtext::StyledDocument letter;
      if (!LoadLetterFile(path, {}, letter)) return -1L;
      // Blank lines are counted by ParagraphCount, font switches by EndRun(0).
      return static_cast<long>(c.count_runs ? letter.EndRun(0) : letter.ParagraphCount());
    });
    // Each "\f0 a\f1 b" adds two runs, and each "\par" one paragraph.
    EXPECT_EQ(read.result, repeats * c.items_each);
    EXPECT_GE(read.grown, 0);
    // Eight times the file size is roughly 25 MB for these 3 MB files.
    EXPECT_LE(read.grown, static_cast<long>(8 * rtf.size()));

    // The measured growth is printed for reference, whether or not the checks pass.
    std::cout << c.name << ": " << rtf.size() << " bytes, " << read.grown
              << " more at the peak while reading\n";
  }
}

}  // namespace
}  // namespace tenvora
