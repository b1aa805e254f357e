/*
 * Checks the print preview window and the two functions that lay out its page. ZoomGeometry places
 * the scaled page in the viewport, and ScrollableExtent sizes the area that scrolls around it,
 * both in twips, which the window shows at 15 to a pixel (9180 twips is the 612-pixel view). The
 * fixture builds the window on a Surface over a CapturingPrinter, so each test drives the window
 * through its named children and reads the result back from the surface or the window's geometry.
 * PreviewBarTest changes the application font and checks that the bar's controls still fit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <memory>

#include "platform/dialogs.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"
#include "surface/preview_geometry.h"
#include "surface/preview_window.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// The page is scaled by zoom / 100. On each axis it is centred when smaller than the viewport, and
// otherwise kept at 0 (left) or at previous_top (top). For example, letter at 35 is 4284 wide, so
// left is (9375 - 4284) / 2 = 2545, with the half dropped.
TEST(ZoomGeometry, CentresWhatIsSmallerAndKeepsTheTopOfWhatIsTaller) {
  struct Case {
    int page_width, page_height, zoom, previous_top;
    PageViewGeometry expected;
  };
  // In the landscape rows at 35 the page is 4284 tall, less than 5535, so top is (5535 - 4284) / 2
  // = 625 and previous_top is ignored. At 50 the page is 6120 tall, so the 625 passed in is kept.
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
    // 9375 x 5535 twips is 625 x 369 pixels, the viewport of a fresh window.
    EXPECT_EQ(ZoomGeometry(c.page_width, c.page_height, c.zoom, 9375, 5535, c.previous_top),
              c.expected);
  }
}

// In the first case each side is the page's size plus 400 (9180 + 400 = 9580). In the last it is
// the far edge plus 200 (1915 + 5544 + 200 = 7659, 625 + 4284 + 200 = 5109).
TEST(ScrollableExtent, ThePageViewPlusRoomPastItsFarEdge) {
  EXPECT_EQ(ScrollableExtent({97, 120, 9180, 11880}), (ScrollExtent{9580, 12280}));
  EXPECT_EQ(ScrollableExtent({0, 625, 31680, 24480}), (ScrollExtent{32080, 25305}));
  EXPECT_EQ(ScrollableExtent({1915, 625, 5544, 4284}), (ScrollExtent{7659, 5109}));
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = std::make_unique<fEZPrint>(surface_); }

  // A missing child is recorded as a failure without stopping the test, and the caller then gets
  // null.
  template <typename W>
  W* Child(const char* name) {
    W* w = window_->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Composes with preview on, one "page N" paragraph per page and a NewPage before each page after
  // the first.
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
  // Declared after surface_, so the window is destroyed before the surface it was built on.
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

  // The fresh geometry is the 75 row of the ZoomGeometry table (left 97, 9180 x 11880), though the
  // list reads 35.
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{97, fEZPrint::kInitialTop, 9180, 11880}));
  auto* view = Child<QWidget>("pageView");
  // Twips over 15 give the pixels: 97 / 15 is 6, 9180 / 15 = 612 and 11880 / 15 = 792.
  EXPECT_EQ(view->geometry(), QRect(6, 8, 612, 792));
  EXPECT_EQ(Child<QScrollArea>("viewport")->geometry(), QRect(4, 36, 625, 369));
  // (9180 + 400) / 15 = 638.7 and (11880 + 400) / 15 = 818.7, which round to 639 x 819.
  EXPECT_EQ(Child<QWidget>("pageCanvas")->size(), QSize(639, 819));  // + 400 twips each way
  EXPECT_TRUE(surface_.SurfacePreview());
  EXPECT_EQ(surface_.SurfacePreviewPage(), 1);
  EXPECT_EQ(Child<QLabel>("currentPageLabel")->text(), "1");
  EXPECT_EQ(Child<QPushButton>("closeButton")->text(), "&Close");
}

TEST_F(PreviewWindowTest, ZoomAndOrientationPlaceThePageView) {
  auto* zoom = Child<QComboBox>("zoomCombo");
  auto* orient = Child<QComboBox>("orientCombo");
  // Setting a list's text alone is enough to move the view. At 100 the page overflows the
  // viewport, so left is 0 and the top stays at 120.
  zoom->setCurrentText("100");
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 120, 12240, 15840}));
  EXPECT_EQ(Child<QWidget>("pageView")->size(), QSize(816, 1056));

  // Landscape is orientation 1 on the surface. At 100 the page still overflows both ways, so only
  // its size changes.
  orient->setCurrentText("Landscape");
  EXPECT_EQ(surface_.SurfaceOrientation(), 1);
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 120, 15840, 12240}));
  zoom->setCurrentText("35");
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{1915, 625, 5544, 4284}));
  zoom->setCurrentText("200");  // wider and taller: left 0, top kept from before
  EXPECT_EQ(window_->ViewGeometry(), (PageViewGeometry{0, 625, 31680, 24480}));
}

// The surface's page width changes to the landscape 15840, but the composed document stays
// portrait with the same text, and nothing is printed.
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
  // With nothing composed the scroller still spans page 1 to 1. Setting its value selects the
  // surface's preview page and updates the label.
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
  // Present(false) shows the window non-modal and Present(true) application-modal. The close
  // button only hides, so the next Present still has the chosen zoom and orientation.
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
  // close(), unlike the close button, restores the orientation the surface had when the window was
  // shown, here 0.
  window_->close();
  EXPECT_EQ(surface_.SurfaceOrientation(), 0);
}

TEST_F(PreviewWindowTest, ResizingWidensTheViewportOnly) {
  window_->Present(false);
  window_->resize(900, 600);
  // Lets the window handle its resize before the layout is read. The viewport becomes 896 wide,
  // ending at 4 + 896 = 900, and ViewportWidth is 896 x 15 = 13440, that is 900 x 15 - 60.
  QCoreApplication::processEvents();
  EXPECT_EQ(window_->ViewportWidth(), 900 * 15 - 60);
  EXPECT_EQ(Child<QScrollArea>("viewport")->geometry(), QRect(4, 36, 896, 369));
  window_->hide();
}

TEST_F(PreviewWindowTest, EscapeLeavesAsCloseDoes) {
  window_->setAttribute(Qt::WA_DeleteOnClose, false);  // closing would unload, not hide
  window_->Present(true);                              // as after a preview from Final Edit
  auto* zoom = Child<QComboBox>("zoomCombo");
  zoom->setCurrentText("150");
  Child<QComboBox>("orientCombo")->setCurrentText("Landscape");
  QApplication::setActiveWindow(window_.get());
  zoom->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to the focused list rather than to the window itself. Afterwards no modal widget
  // remains, so the modality taken by Present(true) is gone.
  QApplication::sendEvent(zoom, &press);
  QApplication::sendEvent(zoom, &release);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Hidden, not unloaded: the orientation chosen stays in force, as does the zoom.
  EXPECT_EQ(surface_.SurfaceOrientation(), 1);
  EXPECT_EQ(zoom->currentText(), "150");
}

// The preview's bar in the fonts a desktop may use: every caption whole, no control over
// another or past the window's edge, and the page viewport below the bar at its full height.
class PreviewBarTest : public ::testing::Test {
 protected:
  // Restored in TearDown, so later tests, including the one that asserts the classic font, see the
  // application's own font.
  void SetUp() override { saved_font_ = QApplication::font(); }
  void TearDown() override { QApplication::setFont(saved_font_); }

  // The room a control leaves for its text, as the style draws it.
  static QRect TextRoom(QWidget* control) {
    // Callers pass only buttons, combo boxes and labels, and anything else is taken as a label.
    // Auto-default buttons are measured with that feature set, since the style may leave less room
    // inside them.
    QStyle* style = control->style();
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      if (button->autoDefault() || button->isDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
      }
      return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      option.frame = combo->hasFrame();
      // The label is drawn a pixel in from each side of the edit field.
      return style
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
          .adjusted(1, 0, -1, 0);
    }
    auto* label = qobject_cast<QLabel*>(control);
    const int margin = label->margin();
    return label->contentsRect().adjusted(margin, margin, -margin, -margin);
  }

  // The texts a control must show whole: a drop-down every one of its choices.
  static QStringList Texts(QWidget* control) {
    // The '&' access-key marker is not drawn, so it is left out of the measured text.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      return {QString(button->text()).remove(QLatin1Char('&'))};
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
      QStringList items;
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      return items;
    }
    return {qobject_cast<QLabel*>(control)->text()};
  }

  QFont saved_font_;
};

TEST_F(PreviewBarTest, EveryCaptionIsWholeAndNothingOverlapsInALargeFont) {
  // Each size gets a window with dialogs and a data folder. It composes 120 pages, so the label
  // needs three figures, and is presented with an export callback, so the bar's second row shows.
  for (const int points : {14, 20}) {
    SCOPED_TRACE(::testing::Message() << points << " points");
    QFont font = saved_font_;
    font.setPointSize(points);
    QApplication::setFont(font);

    testing::TempDataDir dir;
    ScriptedDialogs dialogs;
    CapturingPrinter printer;
    Surface surface{printer};
    fEZPrint window(surface, dialogs, DataDir(dir.Path()));
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A long report that can be exported: both rows of the bar, a three-figure page.
    surface.SurfacePreview(true);
    surface.SurfaceAction(Surface::StartDocument);
    for (int i = 1; i <= 120; ++i) {
      if (i > 1) surface.SurfaceAction(Surface::NewPage);
      surface.SurfaceParagraph("page " + std::to_string(i));
    }
    surface.SurfaceAction(Surface::EndDocument);
    window.Present(false, [](QWidget*) {});
    QCoreApplication::processEvents();
    // Going to the last page puts the widest number in the label before it is measured.
    window.findChild<QScrollBar*>("pageScroll")->setValue(120);

    auto* bar = window.findChild<QWidget*>("previewBar");
    ASSERT_NE(bar, nullptr);
    std::vector<std::pair<QWidget*, QRect>> controls;
    // Only controls visible in the window are kept, with their rectangles mapped into window
    // coordinates so that controls on either row can be compared.
    for (QWidget* control : bar->findChildren<QWidget*>()) {
      if (!control->isVisibleTo(&window)) continue;
      controls.emplace_back(control, QRect(control->mapTo(&window, QPoint(0, 0)), control->size()));
    }
    // Four captions, the page number, two lists, the scroller and three commands.
    EXPECT_EQ(controls.size(), 11u);
    const QRect viewport = window.findChild<QScrollArea*>("viewport")->geometry();
    for (const auto& [control, place] : controls) {
      // A control without an object name is named in failure messages by its first text.
      const std::string name =
          (control->objectName().isEmpty() ? Texts(control).value(0) : control->objectName())
              .toStdString();
      EXPECT_TRUE(window.rect().contains(place)) << name;
      EXPECT_LT(place.bottom(), viewport.top()) << name;
      for (const auto& [other, other_place] : controls) {
        if (other != control) {
          EXPECT_FALSE(place.intersects(other_place)) << name;
        }
      }
      // The scroller has no text, so only its placement is checked.
      if (qobject_cast<QScrollBar*>(control)) continue;
      const QRect room = TextRoom(control);
      const QFontMetrics metrics = control->fontMetrics();
      // The font's height and each text's advance must fit the style's text room; for a list, that
      // means every choice and not only the current one.
      EXPECT_LE(metrics.height(), room.height()) << name;
      for (const QString& text : Texts(control)) {
        EXPECT_LE(metrics.horizontalAdvance(text), room.width())
            << name << ": " << text.toStdString();
      }
    }
    EXPECT_EQ(window.findChild<QLabel*>("currentPageLabel")->text(), "120");
    // The page area keeps its height below the taller bar and reaches the window's right edge.
    EXPECT_EQ(viewport.height(), 369);
    EXPECT_EQ(viewport.right(), window.width() - 1);
    EXPECT_LE(viewport.bottom(), window.height() - 1);
    EXPECT_EQ(window.ViewportWidth(), window.width() * 15 - 60);
    // The wider window was there when the page was placed: it is centred across.
    EXPECT_EQ(window.ViewGeometry().left, (window.ViewportWidth() - 9180) / 2);
    window.hide();
  }
}

// In the classic font the bar fits the classic window: the viewport's place and the window's
// size are those of the design, a row lower when the export row shows.
TEST_F(PreviewBarTest, TheClassicFontKeepsTheClassicWindow) {
  // Without the export row the window is 633 x 407 with the viewport at y 36, reaching the right
  // edge at 4 + 629. With the row it is 30 pixels taller and the viewport starts at 66.
  CapturingPrinter printer;
  Surface surface{printer};
  fEZPrint window(surface);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_LE(QFontMetrics(QApplication::font()).height(), 14) << "not the classic font";
  window.Present(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(633, 407));
  EXPECT_EQ(window.findChild<QScrollArea*>("viewport")->geometry(), QRect(4, 36, 629, 369));
  window.Present(false, [](QWidget*) {});
  QCoreApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(633, 437));
  EXPECT_EQ(window.findChild<QScrollArea*>("viewport")->geometry(), QRect(4, 66, 629, 369));
  window.Present(false);  // a document without an export: the row goes again
  QCoreApplication::processEvents();
  EXPECT_EQ(window.size(), QSize(633, 407));
  window.hide();
}

}  // namespace
}  // namespace tenvora
