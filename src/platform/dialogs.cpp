/*
 * Shows the program's message boxes, prompts and common dialogs through Qt, and also provides a
 * scripted set of answers. QtDialogs builds each box inside Centred. Centred places the box over
 * the window chosen by WindowToCentreOn when it is shown and again on each resize while visible,
 * so the placement follows the box's final size. Qt's button codes are mapped back to MsgAnswer.
 * ScriptedDialogs instead appends every request to one log and takes answers from separate queues
 * in push order. When a queue is empty it falls back to a fixed default.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace tenvora {
namespace {

// The window a box asked for by `parent` is centred on: the parent's window when it is on
// screen; else (a window still being built, or hidden) the active window, else any window on
// screen but the box itself; nullptr when none is.
QWidget* WindowToCentreOn(QWidget* parent, const QWidget* box) {
  // A parent whose window is not yet visible is passed over. Its window would sit at the screen's
  // corner.
  if (parent && parent->window()->isVisible()) return parent->window();
  // The box itself can already be the active window by the time it is shown, so it is excluded.
  if (QWidget* active = QApplication::activeWindow();
      active && active != box && active->isVisible()) {
    return active;
  }
  // Only ordinary windows and dialogs count, so tooltips, popups and similar top-level widgets are
  // skipped.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (window != box && window->isVisible() && (type == Qt::Window || type == Qt::Dialog)) {
      return window;
    }
  }
  return nullptr;
}

// Centres `box` over `window` (nullptr: its screen), kept wholly on the screen.
void CentreOver(QWidget* box, const QWidget* window) {
  // Falls back from the window's screen to the box's screen, then to the primary screen. With no
  // screen at all the box is not moved.
  QScreen* screen = window && window->screen() ? window->screen() : box->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect over = window ? window->frameGeometry() : area;
  const QSize size = box->frameGeometry().size();
  // The box's centre is put on the target's centre, then clamped inside the available area. For
  // example, with an area spanning x 0 to 1919, a box 400 wide and a target centred at x 1900,
  // left becomes 1700 and is clamped to 1920 - 400 = 1520. The +1 is needed because QRect's right
  // and bottom are inclusive.
  QPoint top_left = over.center() - QPoint(size.width() / 2, size.height() / 2);
  top_left.setX(std::max(area.left(), std::min(top_left.x(), area.right() + 1 - size.width())));
  top_left.setY(std::max(area.top(), std::min(top_left.y(), area.bottom() + 1 - size.height())));
  box->move(top_left);
}

// A box centred over its window once it knows its own size: Qt places a dialog before the
// box has laid out its text, and over its parent even when that parent is a window still
// being built (not yet on screen, so at the screen's corner).
template <typename Box>
class Centred : public Box {
 public:
  // Keeps the parent as given, which WindowToCentreOn checks for visibility each time the box is
  // placed.
  explicit Centred(QWidget* parent) : Box(parent), parent_(parent) {}

 protected:
  void showEvent(QShowEvent* event) override {
    // The base runs first, so the box has its shown geometry before it is moved.
    Box::showEvent(event);
    CentreOver(this, WindowToCentreOn(parent_, this));
  }
  // The box may take its final size only once on screen (its text laid out again); it stays
  // centred. Nobody but its own layout resizes a message box.
  void resizeEvent(QResizeEvent* event) override {
    Box::resizeEvent(event);
    // Resizes before the box is visible are ignored; showEvent does the first placement.
    if (this->isVisible()) CentreOver(this, WindowToCentreOn(parent_, this));
  }

 private:
  QWidget* parent_;
};

}  // namespace

QString Dialogs::TitleOrDefault(const QString& title) {
  return title.isNull() ? QStringLiteral("Tenvora") : title;
}

QStringList Dialogs::ButtonTexts(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::kOk:
      return {QStringLiteral("OK")};
    case MsgButtons::kOkCancel:
      return {QStringLiteral("OK"), QStringLiteral("Cancel")};
    case MsgButtons::kYesNo:
    // kYesNoOrBack lists only Yes and No because its Cancel button stays hidden.
    case MsgButtons::kYesNoOrBack:
      return {QStringLiteral("&Yes"), QStringLiteral("&No")};
    case MsgButtons::kYesNoCancel:
      return {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")};
    case MsgButtons::kSaveCancel:
      return {QStringLiteral("&Save"), QStringLiteral("&Cancel")};
  }
  // Reached only for a value outside the enum, and gives no captions.
  return {};
}

MsgAnswer QtDialogs::Message(QWidget* parent, const QString& text, const QString& title,
                             MsgButtons buttons, MsgIcon icon) {
  // A modal box on the stack, so it is gone when the answer returns.
  Centred<QMessageBox> box(parent);
  box.setWindowTitle(TitleOrDefault(title));
  box.setText(text);
  switch (icon) {
    case MsgIcon::kNone:
      box.setIcon(QMessageBox::NoIcon);
      break;
    // kStop maps to Critical and kExclamation to Warning; the other icons map by name.
    case MsgIcon::kStop:
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::kExclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
  }
  switch (buttons) {
    case MsgButtons::kOk:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::kOkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MsgButtons::kYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::kYesNoOrBack: {
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Escape and the title bar's close press a Cancel that is never shown.
      QAbstractButton* back = box.addButton(QMessageBox::Cancel);
      back->hide();
      box.setEscapeButton(back);
      break;
    }
    case MsgButtons::kYesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MsgButtons::kSaveCancel:
      box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
      // Replaces Qt's own captions with the ones ButtonTexts lists for kSaveCancel.
      box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
      box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Ok:
      return MsgAnswer::kOk;
    case QMessageBox::Save:
      return MsgAnswer::kSave;
    case QMessageBox::Yes:
      return MsgAnswer::kYes;
    case QMessageBox::No:
      return MsgAnswer::kNo;
    default:
      // Any other result (Cancel, the hidden Cancel of kYesNoOrBack, or closing the box) answers
      // kNo for kYesNo, which has no Cancel, and kCancel for every other button set.
      return buttons == MsgButtons::kYesNo ? MsgAnswer::kNo : MsgAnswer::kCancel;
  }
}

std::optional<QString> QtDialogs::Prompt(QWidget* parent, const QString& prompt,
                                         const QString& title, const QString& default_text) {
  Centred<QInputDialog> dialog(parent);
  dialog.setWindowTitle(TitleOrDefault(title));
  dialog.setLabelText(prompt);
  dialog.setTextValue(default_text);
  dialog.setInputMode(QInputDialog::TextInput);
  // A rejected dialog gives no value. An accepted one returns its text, which may be empty.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

QString QtDialogs::OpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                const QString& filter, const QString& selected_filter) {
  // Qt writes the user's filter choice through this pointer. The copy keeps the caller's text
  // unchanged, and the choice is not returned.
  QString selected = selected_filter;
  return QFileDialog::getOpenFileName(parent, title, folder, filter, &selected);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& proposed,
                                const QString& filter, const QString& selected_filter) {
  QString selected = selected_filter;
  return QFileDialog::getSaveFileName(parent, title, proposed, filter, &selected);
}

bool QtDialogs::PrintSetup(QWidget* parent) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  // True only when the user accepts the print dialog.
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> QtDialogs::ChooseFont(QWidget* parent, const QFont& initial) {
  bool ok = false;
  QFont font = QFontDialog::getFont(&ok, initial, parent);
  // ok stays false when the font dialog is cancelled.
  if (!ok) return std::nullopt;
  return font;
}

void QtDialogs::Beep() { QApplication::beep(); }

// Uses absolute paths so a relative path opens the right place. For example, "letters/a.rtf" in
// current folder "/work" opens "/work/letters/a.rtf" for kOpen and "/work/letters" for
// kShowFolder.
QUrl FileNoticeUrl(FileNoticeAnswer answer, const QString& path) {
  switch (answer) {
    case FileNoticeAnswer::kOpen:
      return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    case FileNoticeAnswer::kShowFolder:
      return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
    case FileNoticeAnswer::kOk:
      break;
  }
  return {};
}

QStringList Dialogs::FileNoticeButtonTexts() {
  return {QStringLiteral("&Open"), QStringLiteral("Show &Folder"), QStringLiteral("OK")};
}

FileNoticeAnswer QtDialogs::FileNotice(QWidget* parent, const QString& text, const QString& path) {
  Centred<QMessageBox> box(parent);
  box.setWindowTitle(TitleOrDefault({}));
  box.setText(text);
  box.setIcon(QMessageBox::Information);
  const QStringList captions = FileNoticeButtonTexts();
  // The two action buttons get object names that other code can find them by.
  QPushButton* open = box.addButton(captions[0], QMessageBox::ActionRole);
  open->setObjectName(QStringLiteral("openButton"));
  QPushButton* folder = box.addButton(captions[1], QMessageBox::ActionRole);
  folder->setObjectName(QStringLiteral("showFolderButton"));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  ok->setText(captions[2]);
  // OK is both the default and the Escape button, so Enter, Escape and closing the box all answer
  // kOk.
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  FileNoticeAnswer answer = FileNoticeAnswer::kOk;
  // The answer comes from clickedButton, because exec does not return a standard code for the
  // added action buttons.
  if (box.clickedButton() == open) answer = FileNoticeAnswer::kOpen;
  if (box.clickedButton() == folder) answer = FileNoticeAnswer::kShowFolder;
  // kOk gives an empty URL, so nothing is opened.
  if (const QUrl url = FileNoticeUrl(answer, path); !url.isEmpty()) {
    QDesktopServices::openUrl(url);
  }
  return answer;
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::Messages() const {
  std::vector<Shown> out;
  for (const Shown& s : log_) {
    if (s.kind == "message") out.push_back(s);
  }
  return out;
}

QStringList ScriptedDialogs::MessageTexts() const {
  QStringList out;
  for (const Shown& s : log_) {
    if (s.kind == "message") out << s.text;
  }
  return out;
}

int ScriptedDialogs::Beeps() const {
  int n = 0;
  // Each beep in the log adds one to the count.
  for (const Shown& s : log_) n += s.kind == "beep";
  return n;
}

// True when every pushed answer, of every kind, has been consumed.
bool ScriptedDialogs::AllAnswersUsed() const {
  return answers_.empty() && prompts_.empty() && file_names_.empty() && print_setups_.empty() &&
         fonts_.empty() && notice_answers_.empty();
}

MsgAnswer ScriptedDialogs::Message(QWidget*, const QString& text, const QString& title,
                                   MsgButtons buttons, MsgIcon icon) {
  // The message is logged before its answer is chosen, so unscripted boxes appear in the log as
  // well.
  log_.push_back({"message", text, TitleOrDefault(title), buttons, icon, {}, {}});
  if (!answers_.empty()) {
    MsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // With no queued answer, the first button wins: kOkCancel gives kOk, kYesNoCancel gives kYes,
  // and kSaveCancel gives kSave.
  if (buttons == MsgButtons::kSaveCancel) return MsgAnswer::kSave;
  return buttons == MsgButtons::kYesNo || buttons == MsgButtons::kYesNoCancel ||
                 buttons == MsgButtons::kYesNoOrBack
             ? MsgAnswer::kYes
             : MsgAnswer::kOk;
}

std::optional<QString> ScriptedDialogs::Prompt(QWidget*, const QString& prompt,
                                               const QString& title, const QString& default_text) {
  log_.push_back({"prompt",
                  prompt,
                  TitleOrDefault(title),
                  MsgButtons::kOkCancel,
                  MsgIcon::kNone,
                  default_text,
                  {}});
  // An empty queue counts as a cancel, just as a pushed empty answer does.
  if (prompts_.empty()) return std::nullopt;
  std::optional<QString> answer = prompts_.front();
  prompts_.pop_front();
  return answer;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString& title, const QString& folder,
                                      const QString& filter, const QString& selected_filter) {
  // The title is recorded as both text and title. Open and save dialogs take paths from the same
  // queue, so pushes must follow the order in which the two kinds of dialog are asked.
  log_.push_back(
      {"open", title, title, MsgButtons::kOk, MsgIcon::kNone, folder, filter, selected_filter});
  if (file_names_.empty()) return {};
  QString path = file_names_.front();
  file_names_.pop_front();
  return path;
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString& title, const QString& proposed,
                                      const QString& filter, const QString& selected_filter) {
  log_.push_back(
      {"save", title, title, MsgButtons::kOk, MsgIcon::kNone, proposed, filter, selected_filter});
  if (file_names_.empty()) return {};
  QString path = file_names_.front();
  file_names_.pop_front();
  return path;
}

bool ScriptedDialogs::PrintSetup(QWidget*) {
  log_.push_back({"print-setup", {}, {}, MsgButtons::kOk, MsgIcon::kNone, {}, {}});
  // An empty queue counts as a cancelled print dialog.
  if (print_setups_.empty()) return false;
  bool accepted = print_setups_.front();
  print_setups_.pop_front();
  return accepted;
}

std::optional<QFont> ScriptedDialogs::ChooseFont(QWidget*, const QFont&) {
  log_.push_back({"font", {}, {}, MsgButtons::kOk, MsgIcon::kNone, {}, {}});
  if (fonts_.empty()) return std::nullopt;
  std::optional<QFont> font = fonts_.front();
  fonts_.pop_front();
  return font;
}

void ScriptedDialogs::Beep() {
  log_.push_back({"beep", {}, {}, MsgButtons::kOk, MsgIcon::kNone, {}, {}});
}

FileNoticeAnswer ScriptedDialogs::FileNotice(QWidget*, const QString& text, const QString& path) {
  // The file's path is kept in default_text. Unlike QtDialogs, nothing is opened on the desktop.
  log_.push_back(
      {"notice", text, TitleOrDefault({}), MsgButtons::kOk, MsgIcon::kInformation, path, {}});
  if (notice_answers_.empty()) return FileNoticeAnswer::kOk;
  const FileNoticeAnswer answer = notice_answers_.front();
  notice_answers_.pop_front();
  return answer;
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::Notices() const {
  std::vector<Shown> out;
  for (const Shown& s : log_) {
    if (s.kind == "notice") out.push_back(s);
  }
  return out;
}

}  // namespace tenvora
