#pragma once

#include <QPointer>
#include <QWidget>

#include "surface/preview_geometry.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace tenvora {

class Surface;

// The page of the surface's document that the surface's SurfacePreviewPage names, drawn on
// paper of the surface's current orientation, scaled to the widget's size.
class PageView : public QWidget {
  Q_OBJECT
 public:
  explicit PageView(Surface& surface, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<Surface> surface_;
};

// "Print Preview": shows the surface's document with orientation, zoom and page choice.
// "&Close" only hides it, so the zoom and orientation stay for the next preview; closing
// it from the title bar unloads it (and puts back the orientation found when it loaded).
class fEZPrint : public QWidget {
  Q_OBJECT
 public:
  // The scrolling viewport, in twips.
  static constexpr int kViewportLeft = 60;
  static constexpr int kViewportTop = 540;
  static constexpr int kViewportWidth = 9375;
  static constexpr int kViewportHeight = 5535;
  // The page view's top before any zoom has placed it.
  static constexpr int kInitialTop = 120;

  // Loads the window over the surface (it is not shown until Present).
  explicit fEZPrint(Surface& surface, QWidget* parent = nullptr);

  // Shows the window, modeless or modal (modal after a preview from Final Edit).
  void Present(bool modal);

  // The page view's place in the viewport, and the viewport's size, in twips.
  const PageViewGeometry& ViewGeometry() const { return view_; }
  int ViewportWidth() const { return viewport_width_; }
  int ViewportHeight() const { return kViewportHeight; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ZoomChange();
  void OrientationChange();
  void PageChange(int page);
  void SyncPages();
  void Place(const PageViewGeometry& view);

  QPointer<Surface> surface_;
  int loaded_orientation_ = 0;
  QComboBox* orient_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QScrollBar* page_ = nullptr;
  QLabel* current_ = nullptr;
  QPushButton* close_ = nullptr;
  QScrollArea* viewport_ = nullptr;
  QWidget* canvas_ = nullptr;
  PageView* page_view_ = nullptr;
  PageViewGeometry view_;
  int viewport_width_ = kViewportWidth;
};

}  // namespace tenvora
