#include "surface/preview_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "surface/render.h"
#include "surface/surface.h"
#include "surface/system_printer.h"

namespace tenvora {
namespace {

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

}  // namespace

QString ProposedPdfPath(const DataDir& data_dir, const Document& document) {
  const QString folder = QString::fromStdString(data_dir.Resolve("Printouts").string());
  return QDir(folder).filePath(SafeFileName(document.title) + QStringLiteral(".pdf"));
}

namespace {

// The PDF writer's bytes, written as they come into the temporary file: a long document is
// never held as a whole PDF in memory.
class FileSink : public QIODevice {
 public:
  FileSink(int fd, const std::filesystem::path& path) : fd_(fd), path_(path) {}
  bool Failed() const { return failed_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    qint64 left = size;
    while (!failed_ && left > 0) {
      const ssize_t n = io::Write(fd_, path_, data, static_cast<std::size_t>(left));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = true;
        break;
      }
      data += n;
      left -= n;
    }
    return failed_ ? -1 : size;
  }

 private:
  int fd_;
  const std::filesystem::path& path_;
  bool failed_ = false;
};

std::string CannotText(const char* what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

bool SavePdfFile(const Document& document, const QString& path, std::string* error) {
  // The temporary file sits beside the target, so the rename over it stays on one disk.
  const std::filesystem::path target = ToPath(path);
  std::filesystem::path temp = target;
  temp += ".tmp";
  const int fd = CreateTempFile(temp);
  if (fd < 0) {
    if (error) *error = CannotText("Cannot create", temp);
    return false;
  }
  bool drawn = false;
  bool written = false;
  {
    FileSink sink(fd, temp);
    sink.open(QIODevice::WriteOnly);
    drawn = WritePdf(document, sink);
    written = !sink.Failed();
  }
  std::string reason;
  if (!drawn && written) reason = "the document could not be drawn as a PDF";
  if (!written) reason = CannotText("Cannot write", temp);
  if (reason.empty() && io::Fsync(fd, temp) != 0) reason = CannotText("Cannot write", temp);
  if (io::Close(fd, temp) != 0 && reason.empty()) reason = CannotText("Cannot write", temp);
  if (reason.empty() && io::Rename(temp, target) != 0) {
    reason = CannotText("Cannot replace", target);
  }
  if (!reason.empty()) {
    io::Unlink(temp);
    if (error) *error = reason;
    return false;
  }
  // The new file is in place; a folder that could not be flushed changes nothing of that.
  io::SyncFolder(target.parent_path());
  return true;
}

bool SaveDocumentAsPdf(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir,
                       const Document& document) {
  const QString proposed = ProposedPdfPath(data_dir, document);
  // The dialog opens in Printouts, so it is made when missing (as the printer's fallback
  // makes it); a folder that cannot be made only means the dialog opens elsewhere.
  QDir().mkpath(QFileInfo(proposed).absolutePath());
  QString path = dialogs.SaveFileName(parent, QStringLiteral("Save as PDF"), proposed,
                                      QStringLiteral("PDF Files (*.pdf)"));
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  std::string error;
  bool saved = false;
  {
    Hourglass busy;
    saved = SavePdfFile(document, path, &error);
  }
  if (!saved) {
    dialogs.Message(parent,
                    QStringLiteral("Tenvora could not save this document as a PDF file:\n\n") +
                        QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                        QString::fromStdString(error),
                    QString(), MsgButtons::kOk, MsgIcon::kExclamation);
  }
  return saved;
}

PageView::PageView(Surface& surface, QWidget* parent) : QWidget(parent), surface_(&surface) {
  setObjectName(QStringLiteral("pageView"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(96, 96, 96));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!surface_) return;
  const double scale = static_cast<double>(width()) / surface_->SurfacePageWidth();
  RenderPage(painter, surface_->CurrentDocument(), surface_->SurfacePreviewPage() - 1, scale);
}

fEZPrint::fEZPrint(Surface& surface, QWidget* parent)
    : fEZPrint(surface, nullptr, std::nullopt, parent) {}

fEZPrint::fEZPrint(Surface& surface, Dialogs& dialogs, DataDir data_dir, QWidget* parent)
    : fEZPrint(surface, &dialogs, std::move(data_dir), parent) {}

fEZPrint::fEZPrint(Surface& surface, Dialogs* dialogs, std::optional<DataDir> data_dir,
                   QWidget* parent)
    : QWidget(parent), surface_(&surface), dialogs_(dialogs), data_dir_(std::move(data_dir)) {
  setObjectName(QStringLiteral("fEZPrint"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(TwipsToPixels(9495), TwipsToPixels(6105));

  // The bar takes its sizes from the font in use, with the classic heights as the least, so
  // no caption is ever cut in a large font; the page scroller takes what is left across and
  // "&Close" keeps the top right. A second row under "Save as &PDF..." holds "Export to
  // C&SV..." when a report offers it.
  bar_ = new QWidget(this);
  bar_->setObjectName(QStringLiteral("previewBar"));
  auto* bar = new QGridLayout(bar_);
  bar->setContentsMargins(TwipsToPixels(60), TwipsToPixels(60), TwipsToPixels(120), 0);
  bar->setVerticalSpacing(TwipsToPixels(30));
  // A caption and its control, closer to each other than to the next pair (the spacings are
  // set by ArrangeBar, from the font).
  auto add_pair = [&](const char* caption, QWidget* control, int column, int stretch) {
    auto* pair = new QHBoxLayout;
    pair->addWidget(new QLabel(QString::fromLatin1(caption), bar_));
    pair->addWidget(control, stretch, Qt::AlignVCenter);
    bar->addLayout(pair, 0, column);
    bar->setColumnStretch(column, stretch);
  };
  orient_ = new QComboBox(bar_);
  orient_->setObjectName(QStringLiteral("orientCombo"));
  orient_->setMinimumHeight(TwipsToPixels(360));
  add_pair("Orient.", orient_, 0, 0);
  zoom_ = new QComboBox(bar_);
  zoom_->setObjectName(QStringLiteral("zoomCombo"));
  zoom_->setMinimumHeight(TwipsToPixels(360));
  add_pair("Zoom", zoom_, 1, 0);
  page_ = new QScrollBar(Qt::Horizontal, bar_);
  page_->setObjectName(QStringLiteral("pageScroll"));
  page_->setMinimumHeight(TwipsToPixels(270));
  page_->setRange(1, 1);
  page_->setValue(1);
  add_pair("Page", page_, 2, 1);
  current_ = new QLabel(QStringLiteral("1"), bar_);
  current_->setObjectName(QStringLiteral("currentPageLabel"));
  add_pair("Current", current_, 3, 0);
  auto add_button = [&](const char* caption, const char* name, int row, int column) {
    auto* button = new QPushButton(QString::fromLatin1(caption), bar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(TwipsToPixels(390));
    bar->addWidget(button, row, column, Qt::AlignVCenter);
    return button;
  };
  if (dialogs_ && data_dir_) {
    save_pdf_ = add_button("Save as &PDF...", "savePdfButton", 0, 4);
    connect(save_pdf_, &QPushButton::clicked, this, &fEZPrint::SaveAsPdf);
  }
  export_csv_ = add_button("Export to C&SV...", "exportCsvButton", 1, 4);
  export_csv_->hide();
  connect(export_csv_, &QPushButton::clicked, this, [this] {
    if (export_) export_(this);
  });
  close_ = add_button("&Close", "closeButton", 0, 5);
  // Escape leaves as "&Close" does: hidden, the zoom and orientation kept.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, close_,
          &QPushButton::click);

  viewport_ = new QScrollArea(this);
  viewport_->setObjectName(QStringLiteral("viewport"));
  viewport_->setWidgetResizable(false);
  viewport_->setBackgroundRole(QPalette::Dark);
  viewport_->setGeometry(TwipsRect(kViewportLeft, kViewportTop, kViewportWidth, kViewportHeight));
  viewport_top_ = TwipsToPixels(kViewportTop);
  canvas_ = new QWidget;
  canvas_->setObjectName(QStringLiteral("pageCanvas"));
  page_view_ = new PageView(surface, canvas_);
  viewport_->setWidget(canvas_);
  view_.top = kInitialTop;

  connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { ZoomChange(); });
  connect(orient_, &QComboBox::currentIndexChanged, this, [this] { OrientationChange(); });
  connect(page_, &QScrollBar::valueChanged, this, &fEZPrint::PageChange);
  connect(close_, &QPushButton::clicked, this, &QWidget::hide);
  connect(&surface, &Surface::DocumentChanged, this, &fEZPrint::SyncPages);
  connect(&surface, &Surface::ViewChanged, page_view_, qOverload<>(&QWidget::update));

  // Load.
  loaded_orientation_ = surface.SurfaceOrientation();
  surface.SurfacePreview(true);
  surface.SurfacePreviewPage(1);
  for (const char* zoom : {"35", "50", "75", "100", "150", "200"}) {
    zoom_->addItem(QString::fromLatin1(zoom));  // the first item added selects "35"
  }
  orient_->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  ArrangeBar();  // a bar wider than the classic window widens the viewport the page centres in
  {
    page_view_->hide();
    Hourglass busy;
    const PageViewGeometry first =
        ZoomGeometry(surface.SurfacePageWidth(), surface.SurfacePageHeight(), 75, viewport_width_,
                     kViewportHeight, view_.top);
    Place(first);
  }
  page_view_->show();
  SyncPages();  // arranges the bar for the font in use
  // Centred once the bar has given the window its size.
  if (!isMinimized() && !isMaximized()) CentreOnScreen(this);
}

void fEZPrint::Present(bool modal, std::function<void(QWidget*)> export_csv) {
  const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() != wanted) {
    if (isVisible()) hide();
    setWindowModality(wanted);
  }
  export_ = std::move(export_csv);
  export_csv_->setVisible(static_cast<bool>(export_));
  SyncPages();
  show();
  raise();
  activateWindow();
}

void fEZPrint::SaveAsPdf() {
  if (!surface_ || !dialogs_ || !data_dir_) return;
  SaveDocumentAsPdf(this, *dialogs_, *data_dir_, surface_->PrintedDocument());
}

void fEZPrint::Place(const PageViewGeometry& view) {
  view_ = view;
  const ScrollExtent extent = ScrollableExtent(view);
  // Fill what the viewport shows, so a scroll bar appears only where the page needs one.
  const QSize room = viewport_->maximumViewportSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int width = TwipsToPixels(extent.width);
  const int height = TwipsToPixels(extent.height);
  bool down = height > room.height();
  const bool across = width > room.width() - (down ? bar : 0);
  down = down || (across && height > room.height() - bar);
  canvas_->resize(std::max(width, room.width() - (down ? bar : 0)),
                  std::max(height, room.height() - (across ? bar : 0)));
  page_view_->setGeometry(TwipsRect(view.left, view.top, view.width, view.height));
}

void fEZPrint::ZoomChange() {
  if (!surface_ || zoom_->currentIndex() < 0) return;
  page_view_->hide();
  {
    Hourglass busy;
    const int zoom = zoom_->currentText().toInt();
    Place(ZoomGeometry(surface_->SurfacePageWidth(), surface_->SurfacePageHeight(), zoom,
                       viewport_width_, kViewportHeight, view_.top));
  }
  page_view_->show();
}

void fEZPrint::OrientationChange() {
  if (!surface_ || orient_->currentIndex() < 0) return;
  Hourglass busy;
  surface_->SurfaceOrientation(orient_->currentIndex());
  ZoomChange();
}

void fEZPrint::PageChange(int page) {
  if (surface_) surface_->SurfacePreviewPage(page);
  current_->setText(QString::number(page));
}

// The scroller reaches every page of the document (and page 1 of an empty one).
void fEZPrint::SyncPages() {
  if (!surface_) return;
  page_->setRange(1, std::max(1, surface_->PageCount()));
  page_->setValue(surface_->SurfacePreviewPage());
  current_->setText(QString::number(page_->value()));
  if (surface_->SurfacePreviewPage() != page_->value()) {
    surface_->SurfacePreviewPage(page_->value());
  }
  page_view_->update();
  ArrangeBar();
}

void fEZPrint::ArrangeBar() {
  // The page label holds three figures and the last page's number, so paging never cuts it
  // and the usual document never moves the bar.
  const QMargins frame = current_->contentsMargins();
  current_->setMinimumWidth(
      current_->fontMetrics().horizontalAdvance(QString::number(std::max(page_->maximum(), 888))) +
      frame.left() + frame.right() + 2 * current_->margin());

  // A caption a space from its control, pairs two spaces apart, never tighter than the
  // classic bar.
  auto* bar = static_cast<QGridLayout*>(bar_->layout());
  const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
  bar->setHorizontalSpacing(std::max(TwipsToPixels(90), 2 * space));
  for (int i = 0; i < bar->count(); ++i) {
    if (QLayout* pair = bar->itemAt(i)->layout()) {
      pair->setSpacing(std::max(TwipsToPixels(30), space));
    }
  }
  // The column of "Save as &PDF..." is as wide as "Export to C&SV..." below it, shown or not,
  // so a report that can be exported does not move the bar.
  bar->setColumnMinimumWidth(4, export_csv_->sizeHint().width());
  bar->invalidate();
  const int bar_height = bar->sizeHint().height();
  // The viewport keeps its classic top (lower by a row when "Export to C&SV..." shows) unless
  // a taller bar pushes it down; the window grows by as much, so the viewport keeps its height.
  const int classic_top = TwipsToPixels(kViewportTop + (export_csv_->isHidden() ? 0 : 450));
  viewport_top_ = std::max(classic_top, bar_height + TwipsToPixels(90));
  const int height = viewport_top_ + TwipsToPixels(kViewportHeight) + TwipsToPixels(30);
  const int width_before = width();
  setMinimumWidth(bar->minimumSize().width());  // widens the window when the bar needs it
  if (width() != width_before) PlaceViewport();
  if (height != arranged_height_) {
    arranged_height_ = height;
    resize(width(), height);
  }
  bar_->setGeometry(0, 0, width(), bar_height);
  bar->activate();  // places the controls now, also in a window not yet shown
  viewport_->move(TwipsToPixels(kViewportLeft), viewport_top_);
}

void fEZPrint::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ArrangeBar();
  }
}

void fEZPrint::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->resize(width(), bar_->height());
  PlaceViewport();
}

void fEZPrint::PlaceViewport() {
  viewport_width_ = std::max(0, width() * 15 - kViewportLeft);
  viewport_->setGeometry(TwipsToPixels(kViewportLeft), viewport_top_,
                         std::max(0, width() - TwipsToPixels(kViewportLeft)),
                         TwipsToPixels(kViewportHeight));
}

void fEZPrint::closeEvent(QCloseEvent* event) {
  if (surface_) surface_->SurfaceOrientation(loaded_orientation_);
  QWidget::closeEvent(event);
}

}  // namespace tenvora
