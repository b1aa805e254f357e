#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "surface/capturing_printer.h"
#include "surface/render.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// The page drawn on white at one pixel per 15 twips.
QImage Draw(const Document& document) {
  QImage image(document.width / 15, document.height / 15, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPage(painter, document, 0, 1.0 / 15);
  painter.end();
  return image;
}

TEST(ShapesTest, FilledRectanglesAndPolylinesAreDrawnInTheirColours) {
  Document document;
  document.pages.emplace_back();
  Page& page = document.pages.back();
  page.rects.push_back({1500, 1500, 1500, 3000, 0x3b78c2});
  // An L: across at y 9000 from x 1500 to 6000, then down to y 12000.
  page.polylines.push_back({{{1500, 9000}, {6000, 9000}, {6000, 12000}}, 60, 0xe07b39});
  // Text over a bar stays readable: the bar is drawn first.
  page.texts.push_back({"X", "Arial", 40, true, Align::kLeft, 1600, 1600, 0});
  const QImage image = Draw(document);

  EXPECT_EQ(image.pixelColor(150, 250).rgb() & 0xffffff, 0x3b78c2u);  // inside the bar
  EXPECT_EQ(image.pixelColor(250, 250).rgb() & 0xffffff, 0xffffffu);  // right of it
  EXPECT_EQ(image.pixelColor(250, 600).rgb() & 0xffffff, 0xe07b39u);  // on the first segment
  EXPECT_EQ(image.pixelColor(400, 700).rgb() & 0xffffff, 0xe07b39u);  // on the second
  EXPECT_EQ(image.pixelColor(250, 700).rgb() & 0xffffff, 0xffffffu);  // inside the corner
  // Somewhere in the bar's top the letter is black.
  bool dark = false;
  for (int x = 107; x < 200 && !dark; ++x) {
    for (int y = 107; y < 200 && !dark; ++y) dark = qGray(image.pixel(x, y)) < 60;
  }
  EXPECT_TRUE(dark);
}

TEST(ShapesTest, ItemsJoinTheCurrentPageAsTheyAre) {
  CapturingPrinter printer;
  Surface surface(printer);
  surface.SurfaceAction(Surface::StartDocument);
  surface.SurfaceParagraph("first");
  surface.SurfaceAction(Surface::NewPage);
  surface.SurfaceParagraph("second");
  Page items;
  items.rects.push_back({10, 20, 30, 40, 0x123456});
  items.polylines.push_back({{{1, 2}, {3, 4}}, 15, 0});
  items.lines.push_back({5, 6, 7, 8, 15});
  items.texts.push_back({"chart", "Arial", 8, false, Align::kLeft, 100, 200, 50});
  surface.SurfaceItems(items);
  surface.SurfaceAction(Surface::EndDocument);

  const Document& printed = printer.Last();
  ASSERT_EQ(printed.pages.size(), 2u);
  EXPECT_TRUE(printed.pages[0].rects.empty());
  const Page& second = printed.pages[1];
  EXPECT_EQ(second.rects, items.rects);
  EXPECT_EQ(second.polylines, items.polylines);
  EXPECT_EQ(second.lines, items.lines);
  ASSERT_EQ(second.texts.size(), 2u);
  EXPECT_EQ(second.texts[1], items.texts[0]);
}

}  // namespace
}  // namespace tenvora
