#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "data/data_dir.h"
#include "surface/preview_geometry.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace tenvora {

class Dialogs;
class Surface;
struct Document;

// "Save as &PDF..." from the preview window and from Final Edit. The document is written as
// it prints (WritePdf, as the printer's PDF fallback writes it), so a saved PDF can be
// e-mailed in place of the printed pages.

// The name proposed for a document: its title as a safe file name, ".pdf", in the data
// folder's "Printouts" folder.
QString ProposedPdfPath(const DataDir& data_dir, const Document& document);

// Writes the PDF page by page into a temporary file beside `path`, flushes it and renames it
// over the file, so a failed save leaves a file already there as it was and the document is
// never held a second time as PDF bytes. False, with the reason, when it could not.
bool SavePdfFile(const Document& document, const QString& path, std::string* error = nullptr);

// Asks for the file name (proposing ProposedPdfPath; ".pdf" added to a name without an
// extension) and saves the document there; a failure is reported in a message box. False
// when cancelled or failed.
bool SaveDocumentAsPdf(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir,
                       const Document& document);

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
// "&Close" (or Escape) only hides it, so the zoom and orientation stay for the next preview;
// closing it from the title bar unloads it (and puts back the orientation found when it loaded).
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

  // Loads the window over the surface (it is not shown until Present). Without dialogs and
  // a data folder the window has no "Save as &PDF..." (a bare preview of a surface).
  explicit fEZPrint(Surface& surface, QWidget* parent = nullptr);
  fEZPrint(Surface& surface, Dialogs& dialogs, DataDir data_dir, QWidget* parent = nullptr);

  // Shows the window, modeless or modal (modal after a preview from Final Edit). A report
  // that can also be taken into a spreadsheet passes `export_csv`: the window then offers
  // "Export to C&SV..." on a second row of its bar, which calls it with the window.
  void Present(bool modal, std::function<void(QWidget*)> export_csv = {});

  // "Save as &PDF...": the surface's document as it prints (its own paper, whatever
  // orientation the preview shows it in); for a document whose printed form differs from
  // the preview (Final Edit's), that form, in the orientation the printer would get now.
  void SaveAsPdf();

  // The page view's place in the viewport, and the viewport's size, in twips.
  const PageViewGeometry& ViewGeometry() const { return view_; }
  int ViewportWidth() const { return viewport_width_; }
  int ViewportHeight() const { return kViewportHeight; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  fEZPrint(Surface& surface, Dialogs* dialogs, std::optional<DataDir> data_dir, QWidget* parent);
  void ZoomChange();
  void OrientationChange();
  void PageChange(int page);
  void SyncPages();
  void Place(const PageViewGeometry& view);
  // Sizes the bar's controls for the font in use and puts the viewport below the bar.
  void ArrangeBar();
  // The viewport across the window's width, below the bar.
  void PlaceViewport();

  QPointer<Surface> surface_;
  int loaded_orientation_ = 0;
  QComboBox* orient_ = nullptr;
  QComboBox* zoom_ = nullptr;
  QScrollBar* page_ = nullptr;
  QLabel* current_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* save_pdf_ = nullptr;
  QPushButton* export_csv_ = nullptr;
  std::function<void(QWidget*)> export_;
  QWidget* bar_ = nullptr;
  // The viewport's top and the window's height the bar last asked for, in pixels.
  int viewport_top_ = 0;
  int arranged_height_ = 0;
  Dialogs* dialogs_ = nullptr;
  std::optional<DataDir> data_dir_;
  QScrollArea* viewport_ = nullptr;
  QWidget* canvas_ = nullptr;
  PageView* page_view_ = nullptr;
  PageViewGeometry view_;
  int viewport_width_ = kViewportWidth;
};

}  // namespace tenvora
