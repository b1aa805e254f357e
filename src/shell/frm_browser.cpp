/*
 * Builds the help windows from one viewer class. HelpViewer loads local documents and sends every
 * clicked or typed address through doSetSource. There, web addresses go to a replaceable desktop
 * opener and any other non-local scheme is refused, each outcome raised as Notice. frmBrowser
 * shows one document handed to it. frmBrowser1 adds a toolbar, an address list and a busy title
 * around each navigation. Both windows are looked up by name in the AppContext and registered on
 * first creation, so later calls reuse the same window. Each shows Notice text in a hidden label
 * until the next page loads.
 */
#include "shell/frm_browser.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "platform/placement.h"

namespace tenvora {
namespace {

// Window size in twips, turned into pixels by TwipsToPixels when the window is built.
constexpr int kViewerWidth = 9240;
constexpr int kViewerHeight = 6645;
// The embedded viewer leaves 100 twips of the window's inner width and height.
constexpr int kViewerMargin = 100;

// A function-local static: the default opener is made on first use, and SetExternalOpener replaces
// this same object, so every viewer reads the current one.
ExternalOpener& Opener() {
  static ExternalOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return opener;
}

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

// An empty scheme (a relative link resolved against the current page) and Qt resources count as
// local along with file addresses.
bool IsLocal(const QUrl& url) {
  return url.isLocalFile() || url.scheme().isEmpty() || url.scheme() == QLatin1String("qrc");
}

// Only the title is escaped; the body goes in as markup, so each caller escapes the text it puts
// into it.
QString Page(const QString& title, const QString& body) {
  return QStringLiteral(
             "<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>%2</body></html>")
      .arg(title.toHtmlEscaped(), body);
}

// The margin is split over both sides, so opposite margins together give kViewerMargin; integer
// halving drops an odd pixel, e.g. 7 px gives 3 per side.
void SetViewerMargins(QBoxLayout* layout) {
  const int half = TwipsToPixels(kViewerMargin) / 2;
  layout->setContentsMargins(half, half, half, half);
}

// Starts hidden and is shown only when a Notice arrives; selectable so a refused address can be
// copied.
QLabel* NewNotice(QWidget* parent) {
  auto* notice = new QLabel(parent);
  notice->setObjectName(QStringLiteral("noticeLabel"));
  notice->setWordWrap(true);
  notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice->hide();
  return notice;
}

}  // namespace

// For a program in /opt/t/bin this tries /opt/t/bin/help, then /opt/t/share/tenvora/help;
// cleanPath folds the "..".
QString HelpFolderFor(const QString& program_folder) {
  const QString candidates[] = {
      QDir::cleanPath(program_folder + QStringLiteral("/help")),
      QDir::cleanPath(program_folder + QStringLiteral("/../share/tenvora/help"))};
  for (const QString& folder : candidates) {
    if (QFileInfo(folder + QLatin1Char('/') + QLatin1String(kManualFile)).isFile()) return folder;
  }
  return candidates[0];
}

QString HelpDocumentPath(const QString& file_name) {
  return HelpFolderFor(QCoreApplication::applicationDirPath()) + QLatin1Char('/') + file_name;
}

// Replaces the one static opener, so viewers already built use the new one too.
void SetExternalOpener(ExternalOpener opener) { Opener() = std::move(opener); }

// ---------------------------------------------------------------------------------------------

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("helpViewer"));
  // Clicked links go through setSource and so through doSetSource; external links are not handed
  // to the desktop by QTextBrowser itself, leaving that choice to doSetSource.
  setOpenLinks(true);
  setOpenExternalLinks(false);
}

void HelpViewer::OpenAddress(const QString& address) {
  const QString typed = address.trimmed();
  // Blank or whitespace-only input opens nothing and leaves the current page.
  if (typed.isEmpty()) return;
  // A bare path is a file; anything with a scheme is an address as typed.
  const QUrl url = QDir::isAbsolutePath(typed) ? QUrl::fromLocalFile(typed)
                                               : QUrl::fromUserInput(typed, QDir::currentPath());
  // A relative entry that names an existing file under the working folder becomes a file address;
  // other text is read as a typed address, so a bare host name goes to doSetSource as a web
  // address.
  setSource(url);
}

QString HelpViewer::PageTitle() const {
  const QString title = documentTitle();
  if (!title.isEmpty()) return title;
  // The fallback is "Tenvora" before any document is loaded.
  return source().isEmpty() ? QStringLiteral("Tenvora") : source().fileName();
}

QVariant HelpViewer::loadResource(int type, const QUrl& name) {
  // Nothing outside local files and resources is fetched, not even images a page refers to; an
  // empty value leaves the resource out.
  if (!IsLocal(name)) return {};
  // Images, style sheets and other non-HTML resources are loaded by the base class.
  if (type != QTextDocument::HtmlResource) return QTextBrowser::loadResource(type, name);
  const QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
  // A qrc address is read from the Qt resource system by prefixing ':' to its path.
  QFile file(name.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + name.path() : path);
  if (!file.open(QIODevice::ReadOnly)) {
    // A generated page naming the path is shown in place of the missing one, so the reader sees
    // which file failed.
    return Page(QStringLiteral("Tenvora"),
                QStringLiteral("<p>This document could not be opened:</p><p><tt>%1</tt></p>")
                    .arg(path.toHtmlEscaped()));
  }
  const QByteArray bytes = file.readAll();
  // The suffix test ignores case, so "README.TXT" is also shown as plain text, with long lines
  // wrapped.
  if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
    // A text file is shown as written: its own line breaks, nothing taken for markup.
    return Page(QFileInfo(path).fileName(),
                QStringLiteral("<pre style=\"white-space: pre-wrap\">%1</pre>")
                    .arg(QString::fromUtf8(bytes).toHtmlEscaped()));
  }
  // Other files go back as raw bytes, and QTextBrowser decides how to read them.
  return bytes;
}

void HelpViewer::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  if (IsWebAddress(name)) {
    // The base class is never called for these, so the current page and the history stay as they
    // were.
    const bool taken = Opener()(name);
    emit Notice(
        taken ? QStringLiteral("%1 was opened in your web browser.").arg(name.toDisplayString())
              : QStringLiteral("Your desktop has no web browser to open %1.")
                    .arg(name.toDisplayString()));
    return;
  }
  if (!IsLocal(name)) {
    // Any other scheme, such as ftp, is neither loaded nor handed on.
    emit Notice(QStringLiteral("Tenvora opens only its own documents and web addresses; "
                               "%1 was not opened.")
                    .arg(name.toDisplayString()));
    return;
  }
  // Busy reads true only while the base class loads within this call.
  busy_ = true;
  QTextBrowser::doSetSource(name, type);
  busy_ = false;
}

// ---------------------------------------------------------------------------------------------

frmBrowser* frmBrowser::ShowDocument(AppContext& context, const QString& path) {
  // Created once with the main window as parent; later calls find it by name and only change the
  // document.
  auto* window = context.Find<frmBrowser>("frmBrowser");
  if (!window) {
    window = new frmBrowser(context, context.MainWindow());
    context.RegisterWindow("frmBrowser", window);
  }
  // When hidden, the address opens from showEvent after show; when already visible,
  // SetStartingAddress opens it at once, so it opens once either way.
  window->SetStartingAddress(path);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

frmBrowser::frmBrowser(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window) {
  (void)context;
  setObjectName(QStringLiteral("frmBrowser"));
  setWindowTitle(QStringLiteral("Tenvora"));
  resize(TwipsToPixels(kViewerWidth), TwipsToPixels(kViewerHeight));
  viewer_ = new HelpViewer(this);
  notice_ = NewNotice(this);
  auto* layout = new QVBoxLayout(this);
  SetViewerMargins(layout);
  layout->addWidget(viewer_, 1);
  layout->addWidget(notice_);
  connect(viewer_, &HelpViewer::Notice, this, [this](const QString& text) {
    notice_->setText(text);
    notice_->show();
  });
  // A notice stays until the next page is loaded.
  connect(viewer_, &QTextBrowser::sourceChanged, notice_, &QWidget::hide);
  CentreOnScreen(this);
}

void frmBrowser::SetStartingAddress(const QString& path) {
  starting_address_ = path;
  // The flag is cleared even for the same path, so handing it over again reloads it at the top.
  starting_address_opened_ = false;
  if (isVisible()) OpenStartingAddress();
}

void frmBrowser::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  OpenStartingAddress();
}

// The document handed over is opened once, when the window shows it; coming back to the
// window later keeps the reader's place.
void frmBrowser::OpenStartingAddress() {
  // With no address handed over, nothing is opened.
  if (starting_address_opened_ || starting_address_.isEmpty()) return;
  starting_address_opened_ = true;
  viewer_->OpenAddress(starting_address_);
}

// ---------------------------------------------------------------------------------------------

frmBrowser1* frmBrowser1::Open(AppContext& context) {
  auto* window = context.Find<frmBrowser1>("frmBrowser1");
  if (!window) {
    window = new frmBrowser1(context, QString(), context.MainWindow());
    context.RegisterWindow("frmBrowser1", window);
    window->show();
    // Only a new window loads; this opens the product page placed in the address list by
    // BuildWindow. A window that was already open keeps its page.
    window->OpenTypedAddress();
  } else {
    window->show();
  }
  window->raise();
  window->activateWindow();
  return window;
}

frmBrowser1::frmBrowser1(AppContext& context, const QString& help_folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      help_folder_(help_folder.isEmpty() ? HelpFolderFor(QCoreApplication::applicationDirPath())
                                         : help_folder) {
  setObjectName(QStringLiteral("frmBrowser1"));
  setWindowTitle(QStringLiteral("Tenvora"));
  BuildWindow();
  PlaceOverMainWindow(this, context_.MainWindow());
}

QString frmBrowser1::PagePath(const char* file_name) const {
  return help_folder_ + QLatin1Char('/') + QLatin1String(file_name);
}

void frmBrowser1::BuildWindow() {
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Each row gives an action's text, object name, icon and slot; the Back and Forward names are
  // used below to find those actions.
  struct Button {
    const char* text;
    const char* name;
    QStyle::StandardPixmap icon;
    void (frmBrowser1::*slot)();
  };
  const Button buttons[] = {
      {"Back", "backAction", QStyle::SP_ArrowBack, &frmBrowser1::GoBack},
      {"Forward", "forwardAction", QStyle::SP_ArrowForward, &frmBrowser1::GoForward},
      {"Stop", "stopAction", QStyle::SP_BrowserStop, &frmBrowser1::StopLoading},
      {"Refresh", "refreshAction", QStyle::SP_BrowserReload, &frmBrowser1::Reload},
      {"Home", "homeAction", QStyle::SP_DirHomeIcon, &frmBrowser1::GoHome},
      {"Search", "searchAction", QStyle::SP_FileDialogContentsView, &frmBrowser1::GoSearch},
  };
  for (const Button& button : buttons) {
    QAction* action =
        toolbar_->addAction(style()->standardIcon(button.icon), QString::fromUtf8(button.text));
    action->setObjectName(QString::fromUtf8(button.name));
    connect(action, &QAction::triggered, this, button.slot);
  }

  auto* address_label = new QLabel(QStringLiteral("&Address:"), this);
  address_combo_ = new QComboBox(this);
  address_combo_->setObjectName(QStringLiteral("addressCombo"));
  address_combo_->setEditable(true);
  // Typed text is never added on Enter; PageChanged adds only addresses whose page actually
  // loaded.
  address_combo_->setInsertPolicy(QComboBox::NoInsert);
  address_combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  address_label->setBuddy(address_combo_);
  // Stored as a file address string, the form PageChanged adds, so findText can match it later
  // instead of adding a second entry.
  const QString product_page = QUrl::fromLocalFile(PagePath(kProductPageFile)).toString();
  address_combo_->addItem(product_page);
  address_combo_->setCurrentText(product_page);

  viewer_ = new HelpViewer(this);
  notice_ = NewNotice(this);

  auto* address_bar = new QHBoxLayout;
  address_bar->addWidget(address_label);
  address_bar->addWidget(address_combo_, 1);
  auto* layout = new QVBoxLayout(this);
  SetViewerMargins(layout);
  layout->setMenuBar(toolbar_);
  layout->addLayout(address_bar);
  layout->addWidget(viewer_, 1);
  layout->addWidget(notice_);

  busy_timer_ = new QTimer(this);
  // Polls every 5 ms while a load is under way.
  busy_timer_->setInterval(5);
  connect(busy_timer_, &QTimer::timeout, this, &frmBrowser1::CheckBusy);
  // activated covers picking an entry; returnPressed covers text typed and confirmed with Enter.
  connect(address_combo_, &QComboBox::activated, this, &frmBrowser1::OpenTypedAddress);
  connect(address_combo_->lineEdit(), &QLineEdit::returnPressed, this,
          &frmBrowser1::OpenTypedAddress);
  connect(viewer_, &QTextBrowser::sourceChanged, this, &frmBrowser1::PageChanged);
  connect(viewer_, &HelpViewer::Notice, this, [this](const QString& text) {
    notice_->setText(text);
    notice_->show();
    // No page was loaded, so the title goes back to the current page's title instead of staying at
    // "Working...".
    ShowTitle();
  });
  connect(viewer_, &QTextBrowser::backwardAvailable,
          toolbar_->findChild<QAction*>(QStringLiteral("backAction")), &QAction::setEnabled);
  connect(viewer_, &QTextBrowser::forwardAvailable,
          toolbar_->findChild<QAction*>(QStringLiteral("forwardAction")), &QAction::setEnabled);
  // Both start disabled with no history; the viewer's signals enable them as history builds up.
  toolbar_->findChild<QAction*>(QStringLiteral("backAction"))->setEnabled(false);
  toolbar_->findChild<QAction*>(QStringLiteral("forwardAction"))->setEnabled(false);
}

void frmBrowser1::StartBusyCheck() {
  setWindowTitle(QStringLiteral("Working..."));
  // Each navigation slot calls CheckBusy right after the load call. The load has finished by then,
  // so that call stops the timer and shows the page title; the timer keeps polling only while Busy
  // still reads true.
  busy_timer_->start();
}

void frmBrowser1::CheckBusy() {
  if (viewer_->Busy()) {
    setWindowTitle(QStringLiteral("Working..."));
    return;
  }
  busy_timer_->stop();
  ShowTitle();
}

void frmBrowser1::ShowTitle() { setWindowTitle(viewer_->PageTitle()); }

void frmBrowser1::PageChanged(const QUrl& address) {
  notice_->hide();
  const QString shown = address.toString();
  // Addresses are added once each, in the order first visited.
  if (address_combo_->findText(shown) < 0) address_combo_->addItem(shown);
  address_combo_->setCurrentText(shown);
  ShowTitle();
}

void frmBrowser1::GoBack() {
  StartBusyCheck();
  viewer_->backward();
  CheckBusy();
}

void frmBrowser1::GoForward() {
  StartBusyCheck();
  viewer_->forward();
  CheckBusy();
}

void frmBrowser1::StopLoading() {
  // Only the polling and the title stop; no load is interrupted.
  busy_timer_->stop();
  ShowTitle();
}

void frmBrowser1::Reload() {
  StartBusyCheck();
  viewer_->reload();
  CheckBusy();
}

void frmBrowser1::GoHome() {
  StartBusyCheck();
  viewer_->OpenAddress(PagePath(kProductPageFile));
  CheckBusy();
}

void frmBrowser1::GoSearch() {
  StartBusyCheck();
  viewer_->OpenAddress(PagePath(kSearchPageFile));
  CheckBusy();
}

void frmBrowser1::OpenTypedAddress() {
  StartBusyCheck();
  // Takes whatever the list shows, whether typed or picked.
  viewer_->OpenAddress(address_combo_->currentText());
  CheckBusy();
}

}  // namespace tenvora
