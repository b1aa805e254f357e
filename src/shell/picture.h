#pragma once

#include <QIcon>
#include <QRect>
#include <QSvgRenderer>
#include <QWidget>

#include "platform/placement.h"

namespace tenvora {

// A rectangle given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

// A picture drawn from its SVG, stretched over the whole widget, so that it stays sharp at
// any size and on any screen.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  PictureBox(const QString& resource, QWidget* parent);
  const QString& Resource() const { return resource_; }
  bool IsValid() const { return renderer_.isValid(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString resource_;
  QSvgRenderer renderer_;
};

// An icon rendered from an SVG at the usual sizes (independent of Qt's icon plugins).
QIcon SvgIcon(const QString& resource);

}  // namespace tenvora
