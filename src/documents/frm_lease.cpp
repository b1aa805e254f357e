/*
 * The Final Edit window shows one document in a text box, with buttons and menus that preview,
 * print, save and open it. Both ShowInFinalEdit and OpenFinalEdit reach one shared window through
 * FinalEditWindow, which creates it once and registers it in the context. Text passes between the
 * box's LF lines and the document's CR LF form through ToEditorText and FromEditorText. Printing,
 * preview and PDF go through ComposeFinalEdit or FinalEditPrintout with the window's title and the
 * face set by the Fixed Pitch item. The LoadOpen tag makes the window run Open once after it has
 * come up.
 */
#include "documents/frm_lease.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "documents/final_edit.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/storable_text.h"
#include "surface/fonts.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

const QString kTextFilter = QStringLiteral("Text Files (*.Txt)");

// The common dialog's default extension: added when the name has none.
QString WithDefaultExtension(const QString& path) {
  return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".Txt") : path;
}

std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace

FrmLease::FrmLease(AppContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      context_(context) {
  setObjectName(QStringLiteral("FrmLease"));
  setWindowTitle(QStringLiteral("Final Edit"));
  // Only a real close deletes the window; the Close button, menu item and Escape call hide, so the
  // text stays for the next show.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  text_ = new QPlainTextEdit(central);
  text_->setObjectName(QStringLiteral("documentText"));
  text_->setAccessibleName(QStringLiteral("Document text"));
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  layout->addWidget(text_, 1);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Print to:"), central));
  auto add_button = [&](const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, central);
    button->setObjectName(QString::fromLatin1(name));
    row->addWidget(button);
    return button;
  };
  QPushButton* preview = add_button(QStringLiteral("Preview"), "previewButton");
  QPushButton* printer = add_button(QStringLiteral("Printer"), "printerButton");
  QPushButton* file = add_button(QStringLiteral("File"), "fileButton");
  row->addStretch(1);
  QPushButton* close = add_button(QStringLiteral("&Close"), "closeButton");
  layout->addLayout(row);
  setCentralWidget(central);

  connect(preview, &QPushButton::clicked, this, &FrmLease::PrintPreview);
  connect(printer, &QPushButton::clicked, this, &FrmLease::PrintToPrinter);
  connect(file, &QPushButton::clicked, this, &FrmLease::SaveToFile);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);

  // Tab types a tab in the document, so Ctrl+Tab and Ctrl+Shift+Tab are the keyboard's way
  // out of it to the buttons; Escape leaves the window as Close does.
  text_->setTabChangesFocus(false);
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
  connect(next, &QShortcut::activated, this, [this] { focusNextPrevChild(true); });
  auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
  connect(previous, &QShortcut::activated, this, [this] { focusNextPrevChild(false); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape clicks the Close button, so it takes the same hide path.
  connect(escape, &QShortcut::activated, close, &QPushButton::click);

  // `slot` can be a FrmLease member or a QWidget member such as hide; each action is connected to
  // this window.
  auto add_action = [this](QMenu* menu, const QString& caption, const char* name, auto slot) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file_menu = menuBar()->addMenu(QStringLiteral("&File"));
  file_menu->setObjectName(QStringLiteral("fileMenu"));
  add_action(file_menu, QStringLiteral("&Open"), "openAction", &FrmLease::Open);
  add_action(file_menu, QStringLiteral("&Save As"), "saveAsAction", &FrmLease::SaveAs);
  add_action(file_menu, QStringLiteral("Save as &PDF..."), "saveAsPdfAction", &FrmLease::SaveAsPdf);
  file_menu->addSeparator();
  add_action(file_menu, QStringLiteral("Print Pre&view"), "printPreviewAction",
             &FrmLease::PrintPreview);
  add_action(file_menu, QStringLiteral("&Print"), "printAction", &FrmLease::PrintToPrinter);
  add_action(file_menu, QStringLiteral("P&rinter Setup"), "printerSetupAction",
             &FrmLease::PrinterSetup);
  file_menu->addSeparator();
  add_action(file_menu, QStringLiteral("&Close"), "closeAction", &QWidget::hide);
  QMenu* edit_menu = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit_menu->setObjectName(QStringLiteral("editMenu"));
  add_action(edit_menu, QStringLiteral("&Copy"), "copyAction", &FrmLease::Copy);
  add_action(edit_menu, QStringLiteral("Cu&t"), "cutAction", &FrmLease::Cut);
  add_action(edit_menu, QStringLiteral("&Paste"), "pasteAction", &FrmLease::Paste);
  edit_menu->addSeparator();
  fixed_pitch_ = edit_menu->addAction(QStringLiteral("Fi&xed Pitch"));
  fixed_pitch_->setObjectName(QStringLiteral("fixedPitchAction"));
  fixed_pitch_->setCheckable(true);
  // The handler captures the box's font as it was when the window was built, so turning Fixed
  // Pitch off returns to that face. Only the box's display changes here; printing reads the
  // checked state through Face().
  connect(fixed_pitch_, &QAction::toggled, this, [this, proportional = text_->font()](bool on) {
    QFont font = proportional;  // the box's own face, as it came up
    if (on) {
      font.setFamily(MappedFontFamily(FinalEditFontName(FinalEditFace::kFixedPitch)));
      font.setStyleHint(QFont::TypeWriter);
      font.setFixedPitch(true);
    }
    text_->setFont(font);
  });

  // The size is given in twips and converted to pixels for the screen.
  resize(TwipsToPixels(9600), TwipsToPixels(7200));
  CentreOnScreen(this);
}

// ToEditorText turns CR LF into LF, and a lone CR also becomes a line break in the box.
void FrmLease::SetDocumentText(const std::string& text) { text_->setPlainText(ToEditorText(text)); }

// Converts LF back to CR LF, so every print, preview and save works on the document form of the
// text.
std::string FrmLease::DocumentText() const { return FromEditorText(text_->toPlainText()); }

// setChecked emits toggled only when the state changes, and the handler above then changes the
// box's font.
void FrmLease::SetFixedPitch(bool on) { fixed_pitch_->setChecked(on); }

bool FrmLease::FixedPitch() const { return fixed_pitch_->isChecked(); }

FinalEditFace FrmLease::Face() const {
  return FixedPitch() ? FinalEditFace::kFixedPitch : FinalEditFace::kProportional;
}

// The file dialogs start in the data folder root.
QString FrmLease::Folder() const { return QString::fromStdString(context_.Data().Root().string()); }

void FrmLease::PrintToPrinter() {
  Hourglass busy;
  // With preview false, ComposeFinalEdit ends the document and it goes to the printer.
  ComposeFinalEdit(context_.surface(), context_.Company(), DocumentText(), title_, false, Face());
}

void FrmLease::PrintPreview() {
  {
    Hourglass busy;
    ComposeFinalEdit(context_.surface(), context_.Company(), DocumentText(), title_, true, Face());
  }
  context_.ShowPreview(true);
}

void FrmLease::SaveToFile() {
  // A false answer cancels before any file dialog opens.
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  // Unlike SaveAs, this passes no filter, and the name is used as given with no .Txt added.
  const QString name =
      context_.dialogs().SaveFileName(this, QStringLiteral("Save As"), Folder(), QString());
  if (name.isEmpty()) return;
  SaveDocumentText(ToPath(name), DocumentText());
}

void FrmLease::SaveAs() {
  if (!AskToStoreNearestLettersInFields(context_.dialogs(), this)) return;
  const QString name =
      context_.dialogs().SaveFileName(this, QStringLiteral("Save As"), Folder(), kTextFilter);
  if (name.isEmpty()) return;
  // With this extension rule, "lease" is saved as "lease.Txt", while "lease.doc" keeps its own
  // extension.
  if (!SaveDocumentText(ToPath(WithDefaultExtension(name)), DocumentText())) {
    context_.dialogs().Message(
        this, QStringLiteral("Tenvora could not save this document. Please try again."));
  }
}

void FrmLease::SaveAsPdf() {
  Document printout;
  {
    Hourglass busy;
    // The printout is composed on a surface of its own with the run's orientation, so the preview
    // on the run's surface is left untouched.
    printout = FinalEditPrintout(context_.Company(), DocumentText(), title_,
                                 context_.surface().SurfaceOrientation(), Face());
  }
  SaveDocumentAsPdf(this, context_.dialogs(), context_.Data(), printout);
}

void FrmLease::Open() {
  QString name =
      context_.dialogs().OpenFileName(this, QStringLiteral("Open"), Folder(), kTextFilter);
  if (name.isEmpty()) return;
  // The extension is added only when the typed name does not exist but the same name with .Txt
  // does; an existing file with no extension opens as named.
  if (!QFileInfo::exists(name) && QFileInfo::exists(WithDefaultExtension(name))) {
    name = WithDefaultExtension(name);
  }
  std::string text;
  OpenError error;
  // On failure the box and the title stay as they were.
  if (!LoadDocumentText(ToPath(name), text, error)) {
    context_.dialogs().Message(this, OpenErrorMessage(error));
    return;
  }
  SetDocumentText(text);
  // An opened file is the document its name says.
  title_ = QFileInfo(name).completeBaseName().toStdString();
}

void FrmLease::PrinterSetup() { context_.dialogs().PrintSetup(this); }

void FrmLease::Copy() {
  // Focus goes back to the box so typing carries on there after a menu choice.
  text_->copy();
  text_->setFocus();
}

void FrmLease::Cut() {
  text_->cut();
  text_->setFocus();
}

void FrmLease::Paste() {
  text_->paste();
  text_->setFocus();
}

// "LoadOpen" runs "&Open" once, after the window has come up (not from inside the show).
void FrmLease::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A zero-delay timer runs Open from the event loop, after the show has finished.
  if (tag_ == QLatin1String(kLoadOpen)) {
    QTimer::singleShot(0, this, &FrmLease::RunLoadOpen);
  }
}

void FrmLease::RunLoadOpen() {
  if (tag_ != QLatin1String(kLoadOpen)) return;
  // Clearing the tag before Open makes any further queued call return at the check above, so Open
  // runs once for each LoadOpen request.
  tag_.clear();
  Open();
}

void FrmLease::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // Closing the window brings the main window back.
  context_.ShowMainWindow();
}

FrmLease& FinalEditWindow(AppContext& context) {
  // The window is looked up by its registered name and created only when none is found.
  auto* window = context.Find<FrmLease>("FrmLease");
  if (!window) {
    window = new FrmLease(context);
    context.RegisterWindow("FrmLease", window);
  }
  return *window;
}

void ShowInFinalEdit(AppContext& context, const std::string& text, const std::string& title,
                     FinalEditFace face) {
  FrmLease& window = FinalEditWindow(context);
  window.SetDocumentText(text);
  window.SetDocumentTitle(title);
  // Each document sets its own face, and the check mark change also resets the box's font.
  window.SetFixedPitch(face == FinalEditFace::kFixedPitch);
  window.show();
  // raise and activateWindow bring an already open window to the front.
  window.raise();
  window.activateWindow();
}

void OpenFinalEdit(AppContext& context) {
  FrmLease& window = FinalEditWindow(context);
  window.SetTag(QString::fromLatin1(FrmLease::kLoadOpen));
  // show() on a visible window sends no show event, so showEvent would not queue the run; it is
  // queued here instead.
  if (window.isVisible()) {
    QTimer::singleShot(0, &window, &FrmLease::RunLoadOpen);
  }
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace tenvora
