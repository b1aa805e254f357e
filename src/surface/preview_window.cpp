#include "surface/preview_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/hourglass.h"
#include "platform/placement.h"
#include "surface/render.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

}  // namespace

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

fEZPrint::fEZPrint(Surface& surface, QWidget* parent) : QWidget(parent), surface_(&surface) {
  setObjectName(QStringLiteral("fEZPrint"));
  setWindowTitle(QStringLiteral("Print Preview"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(TwipsToPixels(9495), TwipsToPixels(6105));

  auto* orient_label = new QLabel(QStringLiteral("Orient."), this);
  orient_label->setGeometry(TwipsRect(60, 150, 690, 255));
  orient_ = new QComboBox(this);
  orient_->setObjectName(QStringLiteral("orientCombo"));
  orient_->setGeometry(TwipsRect(780, 90, 1440, 360));
  auto* zoom_label = new QLabel(QStringLiteral("Zoom"), this);
  zoom_label->setGeometry(TwipsRect(2340, 150, 540, 255));
  zoom_ = new QComboBox(this);
  zoom_->setObjectName(QStringLiteral("zoomCombo"));
  zoom_->setGeometry(TwipsRect(2880, 90, 1020, 360));
  auto* page_label = new QLabel(QStringLiteral("Page"), this);
  page_label->setGeometry(TwipsRect(4080, 150, 480, 255));
  page_ = new QScrollBar(Qt::Horizontal, this);
  page_->setObjectName(QStringLiteral("pageScroll"));
  page_->setGeometry(TwipsRect(4560, 120, 2100, 270));
  page_->setRange(1, 1);
  page_->setValue(1);
  auto* current_label = new QLabel(QStringLiteral("Current"), this);
  current_label->setGeometry(TwipsRect(6780, 150, 720, 255));
  current_ = new QLabel(QStringLiteral("1"), this);
  current_->setObjectName(QStringLiteral("currentPageLabel"));
  current_->setGeometry(TwipsRect(7500, 150, 600, 255));
  close_ = new QPushButton(QStringLiteral("&Close"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setGeometry(TwipsRect(8220, 60, 1155, 390));

  viewport_ = new QScrollArea(this);
  viewport_->setObjectName(QStringLiteral("viewport"));
  viewport_->setWidgetResizable(false);
  viewport_->setBackgroundRole(QPalette::Dark);
  viewport_->setGeometry(TwipsRect(kViewportLeft, kViewportTop, kViewportWidth, kViewportHeight));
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
  if (!isMinimized() && !isMaximized()) CentreOnScreen(this);
  loaded_orientation_ = surface.SurfaceOrientation();
  surface.SurfacePreview(true);
  surface.SurfacePreviewPage(1);
  for (const char* zoom : {"35", "50", "75", "100", "150", "200"}) {
    zoom_->addItem(QString::fromLatin1(zoom));  // the first item added selects "35"
  }
  orient_->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  {
    page_view_->hide();
    Hourglass busy;
    const PageViewGeometry first =
        ZoomGeometry(surface.SurfacePageWidth(), surface.SurfacePageHeight(), 75, viewport_width_,
                     kViewportHeight, view_.top);
    Place(first);
  }
  page_view_->show();
  SyncPages();
}

void fEZPrint::Present(bool modal) {
  const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
  if (windowModality() != wanted) {
    if (isVisible()) hide();
    setWindowModality(wanted);
  }
  SyncPages();
  show();
  raise();
  activateWindow();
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
}

void fEZPrint::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  viewport_width_ = std::max(0, width() * 15 - kViewportLeft);
  viewport_->setGeometry(TwipsToPixels(kViewportLeft), TwipsToPixels(kViewportTop),
                         std::max(0, width() - TwipsToPixels(kViewportLeft)),
                         TwipsToPixels(kViewportHeight));
}

void fEZPrint::closeEvent(QCloseEvent* event) {
  if (surface_) surface_->SurfaceOrientation(loaded_orientation_);
  QWidget::closeEvent(event);
}

}  // namespace tenvora
