#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "surface/capturing_printer.h"
#include "surface/preview_geometry.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

TEST(ZoomGeometry, CentresWhatIsSmallerAndKeepsTheTopOfWhatIsTaller) {
  struct Case {
    int page_width, page_height, zoom, previous_top;
    PageViewGeometry expected;
  };
  const Case cases[] = {
      // Portrait letter in the 9375 x 5535 viewport.
      {12240, 15840, 35, 120, {2545, 120, 4284, 5544}},  // 5544 is not less than 5535
      {12240, 15840, 50, 120, {1627, 120, 6120, 7920}},
      {12240, 15840, 75, 120, {97, 120, 9180, 11880}},
      {12240, 15840, 100, 300, {0, 300, 12240, 15840}},
      {12240, 15840, 200, 0, {0, 0, 24480, 31680}},
      // Landscape.
      {15840, 12240, 35, 120, {1915, 625, 5544, 4284}},
      {15840, 12240, 50, 625, {727, 625, 7920, 6120}},
      {15840, 12240, 150, 625, {0, 625, 23760, 18360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.page_width << "x" << c.page_height << " @" << c.zoom);
    EXPECT_EQ(ZoomGeometry(c.page_width, c.page_height, c.zoom, 9375, 5535, c.previous_top),
              c.expected);
  }
}

TEST(ScrollableExtent, ThePageViewPlusRoomPastItsFarEdge) {
  EXPECT_EQ(ScrollableExtent({97, 120, 9180, 11880}), (ScrollExtent{9580, 12280}));
  EXPECT_EQ(ScrollableExtent({0, 625, 31680, 24480}), (ScrollExtent{32080, 25305}));
  EXPECT_EQ(ScrollableExtent({1915, 625, 5544, 4284}), (ScrollExtent{7659, 5109}));
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = std::make_unique<fEZPrint>(surface_); }

  template <typename W>
  W* Child(const char* name) {
    W* w = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Compose(int pages) {
    surface_.SurfacePreview(true);
    surface_.SurfaceAction(Surface::StartDocument);
    for (int i = 1; i <= pages; ++i) {
      if (i > 1) surface_.SurfaceAction(Surface::NewPage);
      surface_.SurfaceParagraph("page " + std::to_string(i));
    }
    surface_.SurfaceAction(Surface::EndDocument);
  }

  CapturingPrinter printer_;
  Surface surface_{printer_};
  std::unique_ptr<fEZPrint> window_;
};

TEST_F(PreviewWindowTest, AFreshWindowShowsThePageAtSeventyFivePercentWhileItsListReads35) {
  EXPECT_EQ(window_->windowTitle(), "Print Preview");
  EXPECT_EQ(window_->size(), QSize(633, 407));
  auto* zoom = Child<QComboBox>("zoomCombo");
  auto* orient = Child<QComboBox>("orientCombo");
  QStringList zooms;
  for (int i = 0; i < zoom->count(); ++i) zooms << zoom->itemText(i);
  EXPECT_EQ(zooms, (QStringList{"35", "50", "75", "100", "150", "200"}));
  EXPECT_EQ(zoom->currentText(), "35");
  EXPECT_EQ(orient->itemText(0), "Portrait");
  EXPECT_EQ(orient->itemText(1), "Landscape");
  EXPECT_EQ(orient->currentText(), "Portrait");

  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{97, fEZPrint::kInitialTop, 9180, 11880}));
  auto* view = Child<QWidget>("pageView");
  EXPECT_EQ(view->geometry(), QRect(6, 8, 612, 792));
  EXPECT_EQ(Child<QScrollArea>("viewport")->geometry(), QRect(4, 36, 625, 369));
  EXPECT_EQ(Child<QWidget>("pageCanvas")->size(), QSize(639, 819));  // + 400 twips each way
  EXPECT_TRUE(surface_.SurfacePreview());
  EXPECT_EQ(surface_.SurfacePreviewPage(), 1);
  EXPECT_EQ(Child<QLabel>("currentPageLabel")->text(), "1");
  EXPECT_EQ(Child<QPushButton>("closeButton")->text(), "&Close");
}

TEST_F(PreviewWindowTest, ZoomAndOrientationPlaceThePageView) {
  auto* zoom = Child<QComboBox>("zoomCombo");
  auto* orient = Child<QComboBox>("orientCombo");
  zoom->setCurrentText("100");
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 120, 12240, 15840}));
  EXPECT_EQ(Child<QWidget>("pageView")->size(), QSize(816, 1056));

  orient->setCurrentText("Landscape");
  EXPECT_EQ(surface_.SurfaceOrientation(), 1);
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 120, 15840, 12240}));
  zoom->setCurrentText("35");
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{1915, 625, 5544, 4284}));
  zoom->setCurrentText("200");  // wider and taller: left 0, top kept from before
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 625, 31680, 24480}));
}

TEST_F(PreviewWindowTest, OrientationChangeShowsTheSameDocumentWithoutRecomposing) {
  Compose(2);
  const std::string before = surface_.CurrentDocument().pages[1].texts[0].text;
  Child<QComboBox>("orientCombo")->setCurrentText("Landscape");
  EXPECT_EQ(surface_.SurfacePageWidth(), 15840);
  EXPECT_EQ(surface_.CurrentDocument().orientation, Orientation::kPortrait);
  EXPECT_EQ(surface_.CurrentDocument().pages[1].texts[0].text, before);
  EXPECT_TRUE(printer_.Printed().empty());
}

TEST_F(PreviewWindowTest, ThePageScrollerReachesEveryPage) {
  auto* scroll = Child<QScrollBar>("pageScroll");
  EXPECT_EQ(scroll->minimum(), 1);
  EXPECT_EQ(scroll->maximum(), 1);
  Compose(25);
  EXPECT_EQ(scroll->maximum(), 25);
  scroll->setValue(25);
  EXPECT_EQ(surface_.SurfacePreviewPage(), 25);
  EXPECT_EQ(Child<QLabel>("currentPageLabel")->text(), "25");
  Compose(3);  // the next document shows from its first page
  EXPECT_EQ(scroll->maximum(), 3);
  EXPECT_EQ(scroll->value(), 1);
  EXPECT_EQ(surface_.SurfacePreviewPage(), 1);
}

TEST_F(PreviewWindowTest, CloseHidesAndKeepsZoomAndOrientation) {
  window_->Present(false);
  Child<QComboBox>("zoomCombo")->setCurrentText("150");
  Child<QComboBox>("orientCombo")->setCurrentText("Landscape");
  Child<QPushButton>("closeButton")->click();
  EXPECT_FALSE(window_->isVisible());
  Compose(1);
  window_->Present(false);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(Child<QComboBox>("zoomCombo")->currentText(), "150");
  EXPECT_EQ(surface_.SurfaceOrientation(), 1);
  EXPECT_EQ(window_->windowModality(), Qt::NonModal);
  window_->Present(true);
  EXPECT_EQ(window_->windowModality(), Qt::ApplicationModal);
  window_->hide();
}

TEST_F(PreviewWindowTest, UnloadPutsBackTheOrientationFoundAtLoad) {
  window_->setAttribute(Qt::WA_DeleteOnClose, false);  // the fixture owns it
  window_->Present(false);
  Child<QComboBox>("orientCombo")->setCurrentText("Landscape");
  EXPECT_EQ(surface_.SurfaceOrientation(), 1);
  window_->close();
  EXPECT_EQ(surface_.SurfaceOrientation(), 0);
}

TEST_F(PreviewWindowTest, ResizingWidensTheViewportOnly) {
  window_->Present(false);
  window_->resize(900, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->ViewportWidth(), 900 * 15 - 60);
  EXPECT_EQ(Child<QScrollArea>("viewport")->geometry(), QRect(4, 36, 896, 369));
  window_->hide();
}

}  // namespace
}  // namespace tenvora
