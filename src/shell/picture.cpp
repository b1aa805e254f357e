/*
 * Draws SVG resources: PictureBox repaints its SVG over its whole rectangle on every paint, and
 * SvgIcon rasterises one SVG into an icon made of square pixmaps.
 */
#include "shell/picture.h"

#include <QPainter>
#include <QPixmap>

namespace tenvora {

PictureBox::PictureBox(const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(resource), renderer_(resource) {
  renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
  // Clicks pass through to whatever lies beneath the picture.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer_.render(&painter, QRectF(rect()));
}

QIcon SvgIcon(const QString& resource) {
  QSvgRenderer renderer(resource);
  QIcon icon;
  // An SVG that cannot be loaded gives an empty icon.
  if (!renderer.isValid()) return icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace tenvora
