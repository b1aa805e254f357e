#pragma once

#include <QFont>
#include <QPushButton>
#include <QStringList>
#include <QSvgRenderer>

namespace tenvora {

// A command button drawn as a picture with its caption below it, as on the main window.
// The caption keeps its "&" access key; the picture comes from an SVG resource and is drawn
// at the button's own size, so it stays sharp.
class PictureButton : public QPushButton {
  Q_OBJECT
 public:
  PictureButton(const QString& caption, const QString& picture, QWidget* parent);
  const QString& Picture() const { return picture_; }
  bool PictureIsValid() const { return renderer_.isValid(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Enter and Return press the button as Space does: a keyboard user moves between the main
  // window's pictures with the arrow and Tab keys and starts one with either key.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString picture_;
  QSvgRenderer renderer_;
};

// Blank pixels beside a caption, both sides together.
inline constexpr int kPictureCaptionInset = 6;

// The largest size, from the font's own down to 7 points, at which every caption fits in
// `width` pixels on one line; the main window's buttons then all share it.
QFont CaptionFontFitting(const QFont& base, const QStringList& captions, int width);

// The caption as shown: "&" marks removed, "&&" back to one "&".
QString StripAccessKey(const QString& caption);

}  // namespace tenvora
