/*
 * A rich-text letter window: a plain-text clipboard editor, a toolbar of icons tinted from the
 * palette, a status bar with font, insert-mode and clock panels, and a pick list that floats over
 * the text. The fields file_name_, reduced_from_ and changed_ carry the file state between
 * commands. Save, New, Open and closing all go through SaveIfNeeded, then AskSaveName and WriteTo,
 * which ends in SaveLetterFile. Opening goes through LoadLetterFile, and FollowFormat keeps the
 * toolbar in step with the cursor. OpenLetterWriter keeps one such window, registered under
 * kWindowName, and hides the main window while it is open.
 */
#include "documents/letter.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "documents/final_edit.h"
#include "documents/letter_printer.h"
#include "documents/letter_text.h"
#include "documents/rich_text_adapter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "richtext/rtf.h"

namespace tenvora {
namespace {

// Whichever filter is picked, SaveLetterFile writes RTF; only a name with no suffix is changed, by
// gaining kDefaultExtension.
const QString kSaveFilter = QStringLiteral("Text (*.txt);;Rich Text Format (*.rtf)");
const QString kSaveRichTextFilter = QStringLiteral("Rich Text Format (*.rtf)");
const QString kOpenFilter =
    QStringLiteral("Text Files (*.txt);;RTF Files (*.rtf);;All Files (*.*)");
const QString kOpenRichTextFilter = QStringLiteral("RTF Files (*.rtf)");
// Carries its dot, so it is appended as is: "Lease" becomes "Lease.rtf".
const QString kDefaultExtension = QStringLiteral(".rtf");

// Going through UTF-16 keeps non-ASCII characters of the QString in the path.
std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// suffix() is the text after the last dot, so "Lease" becomes "Lease.rtf" while "Lease.txt" and
// "Lease.v2" are left alone.
QString WithDefaultExtension(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + kDefaultExtension : path;
}

// A name beside `original` that no file has yet: "Lease (copy).rtf", "Lease (copy 2).rtf".
QString NameForCopy(const QString& original) {
  // completeBaseName drops only the last suffix, and a copy takes ".rtf" whatever the original
  // had: "Lease.v2.txt" gives "Lease.v2 (copy).rtf". n starts at 1, which gives " (copy)"; from 2
  // on the number is shown.
  const QFileInfo info(original);
  const QDir folder = info.dir();
  for (int n = 1;; ++n) {
    const QString suffix = n == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(n);
    const QString name = folder.filePath(info.completeBaseName() + suffix + kDefaultExtension);
    if (!QFileInfo::exists(name)) return name;
  }
}

// canonicalFilePath resolves links and ".." but is empty for a file that does not exist, so the
// absolute paths are compared when either file is missing.
bool SameFile(const QString& a, const QString& b) {
  const QFileInfo first(a);
  const QFileInfo second(b);
  if (first.exists() && second.exists()) {
    return first.canonicalFilePath() == second.canonicalFilePath();
  }
  return first.absoluteFilePath() == second.absoluteFilePath();
}

// The clipboard carries plain text only, both ways.
class LetterEdit : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;

 protected:
  // selectedText marks paragraph ends with U+2029 and line breaks with U+2028; both become '\n' so
  // other programs receive ordinary lines. The caller takes ownership of the returned QMimeData.
  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    data->setText(text);
    return data;
  }
  // Only text is accepted, so pasted or dropped rich content arrives as plain text in the format
  // at the cursor, and insertText replaces any selection.
  bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText()) textCursor().insertText(source->text());
  }
};

// A toolbar picture from an SVG drawn in "currentColor", painted each time in the text colour
// of the palette in use: sharp at any scale, and as readable in a dark scheme as in a light one.
class InkedSvgEngine : public QIconEngine {
 public:
  explicit InkedSvgEngine(QByteArray svg) : svg_(std::move(svg)) {}

  // The palette is read on every paint, so a scheme change takes effect on the next repaint.
  // Disabled uses the disabled ButtonText, Selected uses HighlightedText, and Normal and Active
  // use ButtonText; the icon state is ignored.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = mode == QIcon::Disabled
                           ? palette.color(QPalette::Disabled, QPalette::ButtonText)
                       : mode == QIcon::Selected ? palette.color(QPalette::HighlightedText)
                                                 : palette.color(QPalette::ButtonText);
    QByteArray inked = svg_;
    // Every "currentColor" becomes the colour's "#rrggbb" name, and the SVG is parsed afresh for
    // each paint.
    inked.replace("currentColor", ink.name().toLatin1());
    QSvgRenderer renderer(inked);
    renderer.render(painter, rect);
  }
  // `size` in device pixels: the toolkit asks for the screen's scale, so nothing is blown up.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    // Filled transparent first so the parts the picture leaves blank stay see-through.
    pixmap.fill(Qt::transparent);
    {
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      paint(&painter, pixmap.rect(), mode, state);
    }
    return pixmap;
  }
  // Clones copy the SVG bytes, so each copy of a QIcon holds its own engine.
  QIconEngine* clone() const override { return new InkedSvgEngine(svg_); }
  QString key() const override { return QStringLiteral("InkedSvgEngine"); }

 private:
  QByteArray svg_;
};

// The desktop theme's icon for the command when the theme has one, else our own picture.
QIcon ToolbarIcon(const char* theme_name, const char* picture) {
  // For "bold" this opens ":/icons/letter_bold.svg". If the resource cannot be opened, `own` stays
  // a null icon and is also the fallback.
  QFile file(QStringLiteral(":/icons/letter_%1.svg").arg(QLatin1String(picture)));
  QIcon own;
  if (file.open(QIODevice::ReadOnly)) own = QIcon(new InkedSvgEngine(file.readAll()));
  return QIcon::fromTheme(QLatin1String(theme_name), own);
}

QLabel* Panel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(44);
  return label;
}

}  // namespace

// The temporary file sits beside the target: "Lease.rtf" uses "Lease.rtf.tmp". The whole RTF text
// is built before ReplaceFile is called.
bool SaveLetterFile(const std::filesystem::path& path, const richtext::StyledDocument& letter,
                    std::string* error) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  return ReplaceFile(path, richtext::WriteRtf(letter), temp, error);
}

bool LoadLetterFile(const std::filesystem::path& path, const richtext::RunFormat& plain_format,
                    richtext::StyledDocument& letter, std::string* error,
                    richtext::Unkept* unkept) {
  // Read in pieces with a cap: a bad sector is a message, not an exception, and a file far
  // larger than any letter is refused before memory is spent on it.
  std::string bytes;
  if (!ReadFileBytes(path, kMaxDocumentBytes, &bytes, error)) return false;
  // `letter` is assigned only after the bytes were read, so on failure the caller's document is
  // untouched.
  letter = richtext::ReadLetterFile(bytes, plain_format, unkept);
  return true;
}

// The order matters: StartWithLetterhead writes to font_sizes_, so it must run after BuildToolBar;
// the textChanged and format connections are made first so that loading the letterhead already
// marks the letter changed and moves the toolbar.
Letter::Letter(AppContext& context, LetterPrinter* printer, QWidget* parent)
    : QMainWindow(parent), context_(context), printer_(printer) {
  setObjectName(QString::fromLatin1(kWindowName));
  setWindowTitle(QStringLiteral("Tenvora"));
  // Once closeEvent accepts, the window deletes itself.
  setAttribute(Qt::WA_DeleteOnClose);
  // printer_ never owns; when none is passed in, own_printer_ holds a system printer that files
  // PDFs under the data store's "Printouts" path.
  if (!printer_) {
    own_printer_ = std::make_unique<SystemLetterPrinter>(
        Q(context.Data().Resolve("Printouts").string()), context.clock());
    printer_ = own_printer_.get();
  }

  box_font_ = QFont(QString::fromLatin1(kLetterFont), kLetterPoints);
  text_ = new LetterEdit(this);
  text_->setObjectName(QStringLiteral("letterText"));
  text_->setAccessibleName(QStringLiteral("Letter text"));
  // Together with LetterEdit's MIME overrides, this makes paste and drag-and-drop plain text only.
  text_->setAcceptRichText(false);
  text_->document()->setDefaultFont(box_font_);
  // The filter gives eventFilter the Insert key before the editor sees it.
  text_->installEventFilter(this);
  setCentralWidget(text_);

  // A child of the editor, so it floats over the text and its geometry is in the editor's
  // coordinates, as ShowPicker uses.
  picker_ = new QFrame(text_);
  picker_->setObjectName(QStringLiteral("picker"));
  picker_->setFrameStyle(QFrame::Box | QFrame::Raised);
  picker_->setAutoFillBackground(true);
  picker_list_ = new QListWidget(picker_);
  picker_list_->setObjectName(QStringLiteral("pickerList"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), picker_);
  cancel->setObjectName(QStringLiteral("pickerCancelButton"));
  auto* picker_layout = new QVBoxLayout(picker_);
  picker_layout->addWidget(picker_list_, 1);
  picker_layout->addWidget(cancel, 0, Qt::AlignRight);
  picker_->hide();
  // A click can emit both itemClicked and itemActivated; the first call hides the picker, and
  // PickerChosen's visibility check turns the second into a no-op.
  connect(picker_list_, &QListWidget::itemClicked, this, &Letter::PickerChosen);
  connect(picker_list_, &QListWidget::itemActivated, this, &Letter::PickerChosen);
  connect(cancel, &QPushButton::clicked, this, &Letter::CancelPicker);

  BuildMenus();
  BuildToolBar();
  BuildStatusBar();

  // Escape puts away the pick list when it is open, else leaves the window as Exit does
  // (through the save question, whose Escape goes back to the letter).
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (picker_->isVisible()) {
      CancelPicker();
      text_->setFocus();
    } else {
      close();
    }
  });
  // Every change sets the flag, including the programmatic ones from SetStyledDocument and
  // clear().
  connect(text_, &QTextEdit::textChanged, this, [this] { changed_ = true; });
  connect(text_, &QTextEdit::currentCharFormatChanged, this, &Letter::FollowFormat);
  StartWithLetterhead();
  // At 1440 twips to the inch this is 6⅔ by 5 inches.
  resize(TwipsToPixels(9600), TwipsToPixels(7200));
}

Letter::~Letter() = default;

void Letter::BuildMenus() {
  // `slot` is generic so one helper can take both Letter members and QWidget::close; object names
  // let findChild locate each action.
  auto add = [this](QMenu* menu, const QString& caption, const char* name, auto slot) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  add(file, QStringLiteral("&New"), "newAction", &Letter::NewLetter);
  add(file, QStringLiteral("&Open..."), "openAction", &Letter::OpenLetter);
  add(file, QStringLiteral("&Save"), "saveAction", &Letter::Save);
  add(file, QStringLiteral("Save &As..."), "saveAsAction", &Letter::SaveAs);
  file->addSeparator();
  add(file, QStringLiteral("&Print"), "printAction", &Letter::Print);
  file->addSeparator();
  // Exit closes the window, so it passes through closeEvent and its save question like any other
  // close.
  add(file, QStringLiteral("E&xit"), "exitAction", &QWidget::close);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("E&dit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  add(edit, QStringLiteral("Cu&t"), "cutAction", &Letter::Cut);
  add(edit, QStringLiteral("&Copy"), "copyAction", &Letter::Copy);
  add(edit, QStringLiteral("&Paste"), "pasteAction", &Letter::Paste);
  edit->addSeparator();
  add(edit, QStringLiteral("&Select All"), "selectAllAction", &Letter::SelectAll);

  QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
  insert->setObjectName(QStringLiteral("insertMenu"));
  add(insert, QStringLiteral("&Date"), "insertDateAction", &Letter::InsertDate);
  add(insert, QStringLiteral("&Landlord Name"), "insertLandlordNameAction",
      &Letter::InsertLandlordName);
  // "&&" shows a literal ampersand, so this item has no mnemonic.
  add(insert, QStringLiteral("Landlord Name && Address"), "insertLandlordAddressAction",
      &Letter::InsertLandlordNameAndAddress);
  add(insert, QStringLiteral("&Tenant Name"), "insertTenantNameAction", &Letter::InsertTenantName);
  add(insert, QStringLiteral("&Phone Number"), "insertPhoneNumberAction",
      &Letter::InsertPhoneNumber);
}

void Letter::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
  bar->setObjectName(QStringLiteral("toolBar"));
  bar->setMovable(false);
  bar->setIconSize(QSize(20, 20));
  auto add = [&](const QIcon& icon, const QString& name_text, const QString& tip,
                 const char* name) {
    QAction* action = bar->addAction(icon, name_text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(tip);
    return action;
  };
  connect(add(ToolbarIcon("document-new", "new"), QStringLiteral("New"),
              QStringLiteral("Create a new file"), "newButton"),
          &QAction::triggered, this, &Letter::NewLetter);
  connect(add(ToolbarIcon("document-open", "open"), QStringLiteral("Open"),
              QStringLiteral("Open an existing file"), "openButton"),
          &QAction::triggered, this, &Letter::OpenLetter);
  connect(add(ToolbarIcon("document-save", "save"), QStringLiteral("Save"),
              QStringLiteral("Save the current file"), "saveButton"),
          &QAction::triggered, this, &Letter::Save);
  bar->addSeparator();
  connect(add(ToolbarIcon("edit-cut", "cut"), QStringLiteral("Cut"),
              QStringLiteral("Cut selected text"), "cutButton"),
          &QAction::triggered, this, &Letter::Cut);
  connect(add(ToolbarIcon("edit-copy", "copy"), QStringLiteral("Copy"),
              QStringLiteral("Copy selected text"), "copyButton"),
          &QAction::triggered, this, &Letter::Copy);
  connect(add(ToolbarIcon("edit-paste", "paste"), QStringLiteral("Paste"),
              QStringLiteral("Paste text from clipboard"), "pasteButton"),
          &QAction::triggered, this, &Letter::Paste);
  bar->addSeparator();
  bold_ = add(ToolbarIcon("format-text-bold", "bold"), QStringLiteral("Bold"),
              QStringLiteral("Boldface"), "boldButton");
  italic_ = add(ToolbarIcon("format-text-italic", "italic"), QStringLiteral("Italic"),
                QStringLiteral("Italics"), "italicButton");
  underline_ = add(ToolbarIcon("format-text-underline", "underline"), QStringLiteral("Underline"),
                   QStringLiteral("Underline"), "underlineButton");
  // Checkable actions hand their new checked state to SetBold, SetItalic and SetUnderline as `on`.
  for (QAction* toggle : {bold_, italic_, underline_}) toggle->setCheckable(true);
  connect(bold_, &QAction::triggered, this, &Letter::SetBold);
  connect(italic_, &QAction::triggered, this, &Letter::SetItalic);
  connect(underline_, &QAction::triggered, this, &Letter::SetUnderline);
  bar->addSeparator();
  connect(add(ToolbarIcon("format-justify-left", "align_left"), QStringLiteral("Align Left"),
              QStringLiteral("Align text to the left"), "leftAlignButton"),
          &QAction::triggered, this, [this] { SetAlignment(Qt::AlignLeft); });
  connect(add(ToolbarIcon("format-justify-center", "align_center"), QStringLiteral("Center"),
              QStringLiteral("Center text"), "centerButton"),
          &QAction::triggered, this, [this] { SetAlignment(Qt::AlignHCenter); });
  connect(add(ToolbarIcon("format-justify-right", "align_right"), QStringLiteral("Align Right"),
              QStringLiteral("Align text to the right"), "rightAlignButton"),
          &QAction::triggered, this, [this] { SetAlignment(Qt::AlignRight); });
  bar->addSeparator();

  font_names_ = new QFontComboBox(bar);
  font_names_->setObjectName(QStringLiteral("fontNameCombo"));
  font_names_->setEditable(false);
  font_names_->setAccessibleName(QStringLiteral("Font"));
  font_names_->setCurrentFont(box_font_);
  // Narrow enough that the size list still fits when the window has the main window's size.
  font_names_->setMaximumWidth(TwipsToPixels(2100));
  bar->addWidget(font_names_);
  // textActivated fires only on a user's choice, not when FollowFormat sets the box.
  connect(font_names_, &QComboBox::textActivated, this, &Letter::ApplyFontName);

  font_sizes_ = new QComboBox(bar);
  font_sizes_->setObjectName(QStringLiteral("fontSizeCombo"));
  // Typed sizes are applied but, with NoInsert, never added to the list; the validator allows
  // whole numbers from 1 to 1638, and ApplyFontSize checks again.
  font_sizes_->setEditable(true);
  font_sizes_->setAccessibleName(QStringLiteral("Size"));
  font_sizes_->setInsertPolicy(QComboBox::NoInsert);
  font_sizes_->setValidator(new QIntValidator(1, 1638, font_sizes_));
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
    font_sizes_->addItem(QString::number(size));
  }
  // Room for three characters, enough for "72" or a typed "100".
  font_sizes_->setMinimumContentsLength(3);
  bar->addWidget(font_sizes_);
  connect(font_sizes_, &QComboBox::textActivated, this, &Letter::ApplyFontSize);
}

void Letter::BuildStatusBar() {
  // Stretch 1 gives the font panel the free width to the left of the permanent panels; clicking it
  // opens the font dialog.
  font_panel_ = new QToolButton(statusBar());
  font_panel_->setObjectName(QStringLiteral("fontPanel"));
  font_panel_->setAutoRaise(true);
  font_panel_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  statusBar()->addWidget(font_panel_, 1);
  connect(font_panel_, &QToolButton::clicked, this, &Letter::ChooseFont);
  // The platform gives no portable view of the lock keys: their panels stay greyed.
  for (const auto& [text, name] : {std::pair{"CAPS", "capsPanel"}, std::pair{"NUM", "numPanel"}}) {
    QLabel* panel = Panel(QString::fromLatin1(text), name, statusBar());
    panel->setEnabled(false);
    statusBar()->addPermanentWidget(panel);
  }
  // Greyed while the editor types over (eventFilter) and enabled while it inserts.
  insert_panel_ = Panel(QStringLiteral("INS"), "insPanel", statusBar());
  statusBar()->addPermanentWidget(insert_panel_);
  QLabel* scroll = Panel(QStringLiteral("SCRL"), "scrlPanel", statusBar());
  scroll->setEnabled(false);
  statusBar()->addPermanentWidget(scroll);
  time_panel_ = Panel(QString(), "timePanel", statusBar());
  time_panel_->setMinimumWidth(70);
  statusBar()->addPermanentWidget(time_panel_);
  // Parented to the window, so it dies with it; with minutes shown, a ten-second tick keeps the
  // clock at most ten seconds behind.
  auto* ticker = new QTimer(this);
  connect(ticker, &QTimer::timeout, this, &Letter::RefreshClock);
  ticker->start(10000);
  // Fills the panel at once instead of after the first tick.
  RefreshClock();
  RefreshFontPanel();
}

void Letter::StartWithLetterhead() {
  SetStyledDocument(*text_->document(), LetterheadDocument(context_.Company()));
  QTextCursor cursor(text_->document()->findBlockByNumber(kLetterBodyParagraph));
  // Giving the cursor its block's character format makes the first typed text take the body
  // paragraph's format rather than that of the character before it.
  cursor.setCharFormat(cursor.block().charFormat());
  text_->setTextCursor(cursor);
  // The letterhead counts as a change, so closing a new letter asks to save it.
  changed_ = true;
  // setCurrentText does not emit textActivated, so this changes only what the box shows, not the
  // text.
  font_sizes_->setCurrentText(QStringLiteral("8"));
}

// The data root, used as the starting folder for the file dialogs.
QString Letter::Folder() const { return Q(context_.Data().Root().string()); }

// An unchanged letter returns true without a word. For example, a fresh letter with its letterhead
// has changed_ set and no file_name_, so Save goes straight to the name dialog.
bool Letter::SaveIfNeeded(bool asking) {
  if (!changed_) return true;
  if (asking) {
    const MsgAnswer answer = context_.dialogs().Message(
        this, QStringLiteral("Save your changes?"), QStringLiteral("RTF Editor"),
        MsgButtons::kYesNoCancel, MsgIcon::kQuestion);
    // "No" throws the changes away and lets the command go on; Cancel, or any other answer, stops
    // it.
    if (answer == MsgAnswer::kNo) return true;
    if (answer != MsgAnswer::kYes) return false;
  }
  // A reduced letter is never written to file_name_ without choosing a name, even on a plain Save.
  QString name = reduced_from_.isEmpty() ? file_name_ : QString();
  if (name.isEmpty()) {
    name = AskSaveName();
    if (name.isEmpty()) return false;
  }
  return WriteTo(name);
}

// The proposed name is a free copy name beside a reduced source, else the data root for a letter
// with no file, else the current file.
QString Letter::AskSaveName() {
  // A letter that lost part of its file is offered a new name, so the file it came from
  // keeps what the letter could not.
  const QString proposed = !reduced_from_.isEmpty() ? NameForCopy(reduced_from_)
                           : file_name_.isEmpty()   ? Folder()
                                                    : file_name_;
  const QString name = context_.dialogs().SaveFileName(this, QStringLiteral("Save File"), proposed,
                                                       kSaveFilter, kSaveRichTextFilter);
  if (name.isEmpty()) return name;
  // The extension is added before the check, so typing "Lease" for a letter reduced from
  // "Lease.rtf" is caught as the same file.
  const QString chosen = WithDefaultExtension(name);
  if (!reduced_from_.isEmpty() && SameFile(chosen, reduced_from_)) {
    context_.dialogs().Message(
        this,
        QStringLiteral("%1 holds what Tenvora cannot keep, so this letter is not saved over it. "
                       "Choose another name.")
            .arg(QFileInfo(reduced_from_).fileName()),
        QString(), MsgButtons::kOk, MsgIcon::kExclamation);
    // An empty name makes SaveIfNeeded and SaveAs stop, so the user must run the command again to
    // pick another name.
    return QString();
  }
  return chosen;
}

bool Letter::WriteTo(const QString& path) {
  std::string error;
  if (!SaveLetterFile(ToPath(path), ToStyledDocument(*text_->document()), &error)) {
    // The text, the changed flag and the current file stay as they were.
    context_.dialogs().Message(this,
                               QStringLiteral("Tenvora could not save the letter to %1.\n%2")
                                   .arg(QDir::toNativeSeparators(path), Q(error)),
                               QString(), MsgButtons::kOk, MsgIcon::kExclamation);
    return false;
  }
  // Only a successful write moves the letter to `path`, so later Saves go to the new file without
  // asking.
  file_name_ = path;
  changed_ = false;
  reduced_from_.clear();
  return true;
}

// Clears to an empty page rather than to the letterhead.
void Letter::NewLetter() {
  if (!SaveIfNeeded(true)) return;
  CancelPicker();
  text_->clear();
  // After clear(), this resets the typing format to the letter font.
  text_->setCurrentFont(box_font_);
  file_name_.clear();
  reduced_from_.clear();
  // Reset last, because clear() fired textChanged and set the flag; an untouched new letter then
  // closes without a question.
  changed_ = false;
}

void Letter::OpenLetter() {
  if (!SaveIfNeeded(true)) return;
  QString name = context_.dialogs().OpenFileName(this, QStringLiteral("Open File"), Folder(),
                                                 kOpenFilter, kOpenRichTextFilter);
  if (name.isEmpty()) return;
  // A name typed without its extension is taken as the ".rtf" file when only that exists: "Lease"
  // opens "Lease.rtf".
  if (!QFileInfo::exists(name) && QFileInfo::exists(WithDefaultExtension(name))) {
    name = WithDefaultExtension(name);
  }
  richtext::RunFormat plain;
  plain.font = S(box_font_.family());
  // The plain-text format counts half-points and the cast truncates: 12 points gives 24, and 10.25
  // points gives 20.
  plain.half_points = static_cast<int>(box_font_.pointSizeF() * 2);
  std::string error;
  richtext::Unkept unkept;
  {
    richtext::StyledDocument letter;
    if (!LoadLetterFile(ToPath(name), plain, letter, &error, &unkept)) {
      // Nothing changes; a file that is there but could not be read is worth a word.
      if (QFileInfo::exists(name)) context_.dialogs().Message(this, Q(error));
      return;
    }
    CancelPicker();
    // Nothing in the editor changes until the file has been read, so a failed open leaves the
    // current letter as it was.
    SetStyledDocument(*text_->document(), letter);
  }
  text_->moveCursor(QTextCursor::Start);
  file_name_ = name;
  // Any unkept content makes the next save ask for a new name, away from this file.
  reduced_from_ = unkept.Any() ? name : QString();
  changed_ = true;  // a loaded letter counts as changed
  if (unkept.Any()) {
    context_.dialogs().Message(this, Q(UnkeptContentMessage(unkept)), QString(), MsgButtons::kOk,
                               MsgIcon::kExclamation);
  }
}

void Letter::Save() { SaveIfNeeded(false); }

// Always asks for a name and writes, also right after a save: "Save As" is how a letter
// is copied to a second file.
void Letter::SaveAs() {
  const QString name = AskSaveName();
  if (name.isEmpty()) return;
  WriteTo(name);
}

// With no selection, only the whole letter is offered. With a selection, its fragment is copied
// into a document that has the editor's default font, and both are handed over so the printer can
// offer a Selection range.
void Letter::Print() {
  const QTextCursor cursor = text_->textCursor();
  if (!cursor.hasSelection()) {
    printer_->Print(this, *text_->document(), nullptr);
    return;
  }
  // Local: the printer may use it only during this call.
  QTextDocument selection;
  selection.setDefaultFont(text_->document()->defaultFont());
  QTextCursor(&selection).insertFragment(cursor.selection());
  printer_->Print(this, *text_->document(), &selection);
}

// Focus goes back to the text so that typing resumes after a menu or toolbar command; Copy, Paste
// and SelectAll do the same.
void Letter::Cut() {
  text_->cut();
  text_->setFocus();
}

void Letter::Copy() {
  text_->copy();
  text_->setFocus();
}

void Letter::Paste() {
  text_->paste();
  text_->setFocus();
}

void Letter::SelectAll() {
  text_->selectAll();
  text_->setFocus();
}

// Only the properties set in `format` are merged, so bold leaves the font and size as they were.
void Letter::MergeFormat(const QTextCharFormat& format) {
  text_->mergeCurrentCharFormat(format);
  text_->setFocus();
}

// Setting the check also keeps the button right when this is called other than from the toolbar.
void Letter::SetBold(bool on) {
  QTextCharFormat format;
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  bold_->setChecked(on);
  MergeFormat(format);
}

void Letter::SetItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  italic_->setChecked(on);
  MergeFormat(format);
}

void Letter::SetUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  underline_->setChecked(on);
  MergeFormat(format);
}

// AlignAbsolute keeps left meaning left, and right meaning right, in right-to-left text.
void Letter::SetAlignment(Qt::Alignment alignment) {
  text_->setAlignment(alignment | Qt::AlignAbsolute);
  text_->setFocus();
}

void Letter::ApplyFontName(const QString& family) {
  QTextCharFormat format;
  format.setFontFamilies({family});
  MergeFormat(format);
}

// "12" or "10.5" apply; text that is not a number, or a size of zero or less, is ignored.
void Letter::ApplyFontSize(const QString& size) {
  bool ok = false;
  const double points = size.toDouble(&ok);
  if (!ok || points <= 0) return;
  QTextCharFormat format;
  format.setFontPointSize(points);
  MergeFormat(format);
}

// The chosen font becomes box_font_, which seeds the next dialog, the status panel, NewLetter and
// the plain-text format used on Open.
void Letter::ChooseFont() {
  const std::optional<QFont> font = context_.dialogs().ChooseFont(this, box_font_);
  if (!font) return;
  box_font_ = *font;
  QTextCharFormat format;
  format.setFontFamilies({font->family()});
  // A font sized in pixels reports a point size of -1, so the size is then left alone.
  if (font->pointSizeF() > 0) format.setFontPointSize(font->pointSizeF());
  format.setFontWeight(font->bold() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(font->italic());
  format.setFontUnderline(font->underline());
  format.setFontStrikeOut(font->strikeOut());
  MergeFormat(format);
  RefreshFontPanel();
}

// The toolbar follows the format at the cursor.
void Letter::FollowFormat(const QTextCharFormat& format) {
  // resolve fills in what the run leaves unset from the document's default font, so a run with no
  // size of its own shows the default size.
  const QFont font = format.font().resolve(text_->document()->defaultFont());
  // setChecked emits toggled, not triggered, so SetBold and the others are not called back.
  bold_->setChecked(font.bold());
  italic_->setChecked(font.italic());
  underline_->setChecked(font.underline());
  // The blockers keep the combo boxes' signals quiet while the cursor, not the user, sets them.
  const QSignalBlocker names(font_names_);
  font_names_->setCurrentFont(font);
  const QSignalBlocker sizes(font_sizes_);
  font_sizes_->setCurrentText(QString::number(font.pointSizeF()));
}

void Letter::RefreshFontPanel() {
  font_panel_->setText(box_font_.family() + QStringLiteral(", ") +
                       QString::number(box_font_.pointSizeF()) + QStringLiteral(" point"));
}

// For example, 14:05 shows as "2:05 PM".
void Letter::RefreshClock() {
  time_panel_->setText(context_.clock().Now().time().toString(QStringLiteral("h:mm AP")));
}

// insertText replaces any selection and takes the format at the cursor.
void Letter::InsertText(const QString& text) {
  text_->textCursor().insertText(ToEditorText(S(text)));
  text_->setFocus();
}

// The list is rebuilt on each call, so earlier items do not linger.
void Letter::ShowPicker(const QStringList& items) {
  picker_list_->clear();
  picker_list_->addItems(items);
  const QRect area = text_->viewport()->geometry();
  // At most 320 by 260 and 20 pixels smaller than the viewport: a 600×400 viewport gives 320×260
  // and a 300×200 one gives 280×180, centred in the viewport.
  const QSize size(std::min(area.width() - 20, 320), std::min(area.height() - 20, 260));
  picker_->setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
  picker_->show();
  picker_->raise();
  // With focus on the list, the arrow keys move and Enter emits itemActivated.
  picker_list_->setFocus();
}

void Letter::PickerChosen(QListWidgetItem* item) {
  if (!item || !picker_->isVisible()) return;
  const QString text = item->text();
  // Hidden before the insert, so InsertText's focus call lands on the editor.
  picker_->hide();
  InsertText(text);
}

// Only hides; ShowPicker clears the old items.
void Letter::CancelPicker() { picker_->hide(); }

void Letter::InsertDate() {
  // The clock is read once, so every choice comes from the same moment.
  const QDateTime now = context_.clock().Now();
  QStringList items;
  for (const std::string& choice : LetterDateChoices(ToDate(now.date()), now.time().hour(),
                                                     now.time().minute(), now.time().second())) {
    items << Q(choice);
  }
  ShowPicker(items);
}

// Inserted straight away, with no pick list.
void Letter::InsertLandlordName() { InsertText(Q(context_.Company().CompanyName)); }

void Letter::InsertLandlordNameAndAddress() {
  InsertText(Q(LandlordNameAndAddress(context_.Company())));
}

void Letter::InsertTenantName() {
  QStringList names;
  // The tenants are read afresh each time; with none, the picker shows just its Cancel button.
  for (const TenantRecord& tenant : ReadTenants(context_.Data())) names << Q(tenant.RenterName);
  ShowPicker(names);
}

void Letter::InsertPhoneNumber() { InsertText(Q(context_.Company().CompanyPhone)); }

// Ignoring the event keeps the window open with its letter; accepting it lets the window be
// deleted.
void Letter::closeEvent(QCloseEvent* event) {
  if (!SaveIfNeeded(true)) {
    event->ignore();
    return;
  }
  event->accept();
  // The main window, hidden by OpenLetterWriter, comes back.
  context_.ShowMainWindow();
}

void Letter::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The picker's geometry was fitted to the viewport when it opened, so a resize hides it rather
  // than leave it misplaced.
  CancelPicker();
}

// Insert switches between inserting and typing over, as the INS panel shows.
bool Letter::eventFilter(QObject* watched, QEvent* event) {
  // Only a bare Insert is taken; Shift+Insert and the other combinations reach the editor.
  // Returning true keeps the editor from also handling the key.
  if (watched == text_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    text_->setOverwriteMode(!text_->overwriteMode());
    insert_panel_->setEnabled(!text_->overwriteMode());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

Letter* OpenLetterWriter(AppContext& context) {
  // There is at most one letter window: an open one is brought to the front, and the main window
  // is left as it is.
  if (auto* open = context.Find<Letter>(Letter::kWindowName)) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* window = new Letter(context);
  context.RegisterWindow(Letter::kWindowName, window);
  PlaceOverMainWindow(window, context.MainWindow());
  window->show();
  window->raise();
  window->activateWindow();
  // Hidden only after the letter is shown; closeEvent shows the main window again.
  if (QWidget* main = context.MainWindow()) main->hide();
  return window;
}

}  // namespace tenvora
