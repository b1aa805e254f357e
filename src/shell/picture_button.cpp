/*
 * Draws the main window's picture buttons and measures their captions. StripAccessKey gives the
 * text as shown, and CaptionFontFitting measures that text while shrinking a font until every
 * caption fits. MainFrm fits one font for all buttons, then paintEvent fits again per button and
 * wraps any caption that still overflows.
 */
#include "shell/picture_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace tenvora {

namespace {

constexpr int kPictureSize = 32;
constexpr int kTopMargin = 3;
constexpr qreal kSmallestCaptionPoints = 7.0;

}  // namespace

// Example: "Rent R&oll" gives "Rent Roll", "A&&B" gives "A&B", and a trailing lone "&" is dropped.
QString StripAccessKey(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        shown += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

QFont CaptionFontFitting(const QFont& base, const QStringList& captions, int width) {
  QFont font = base;
  auto fits = [&] {
    const QFontMetrics metrics(font);
    for (const QString& caption : captions) {
      if (metrics.horizontalAdvance(StripAccessKey(caption)) > width) return false;
    }
    return true;
  };
  // Shrinks in half-point steps: from 9 points it tries 8.5, 8, 7.5 and 7, then returns 7 even if
  // a caption still overflows.
  while (!fits() && font.pointSizeF() > kSmallestCaptionPoints) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  return font;
}

PictureButton::PictureButton(const QString& caption, const QString& picture, QWidget* parent)
    : QPushButton(caption, parent), picture_(picture), renderer_(picture) {
  renderer_.setAspectRatioMode(Qt::KeepAspectRatio);
  // A focused button then does not become a dialog's default button.
  setAutoDefault(false);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked out so the keypad's Enter counts. Enter pressed with Shift or
  // Control goes to the base class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style draws only the bevel; text and icon are cleared so that the picture and caption
  // below are drawn by hand.
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  // A pressed button shifts its contents as the style's own buttons do.
  const bool down = isDown() || isChecked();
  const int shift_x =
      down ? style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this) : 0;
  const int shift_y =
      down ? style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this) : 0;

  // A caption that would still not fit shrinks a little on its own; one that does not fit
  // even so (a large desktop font) goes onto two lines at the smallest size, the picture
  // giving up the room, before anything is cut.
  const int text_width = width() - kPictureCaptionInset;
  // The shared font from MainFrm may shrink further here. If the stripped caption is still wider
  // than text_width at that size, it wraps.
  const QFont caption_font = CaptionFontFitting(font(), {text()}, text_width);
  const QFontMetrics caption_metrics(caption_font);
  const bool wrap = caption_metrics.horizontalAdvance(StripAccessKey(text())) > text_width;
  const int text_height =
      wrap ? caption_metrics
                 .boundingRect(QRect(0, 0, text_width, height()),
                               Qt::AlignHCenter | Qt::TextWordWrap, StripAccessKey(text()))
                 .height()
           : caption_metrics.height();

  // Example: a 55-pixel button with a 15-pixel caption gives min(32, 55 - 15 - 3 - 4) = 32. A
  // 30-pixel wrapped caption gives 18. The floor is 16, or 10 when wrapping.
  const int picture_size =
      std::max(wrap ? 10 : 16, std::min(kPictureSize, height() - text_height - kTopMargin - 4));
  QRect picture_rect((width() - picture_size) / 2, kTopMargin, picture_size, picture_size);
  picture_rect.translate(shift_x, shift_y);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer_.render(&painter, QRectF(picture_rect));

  QRect text_rect(kPictureCaptionInset / 2, picture_rect.bottom() + 1, text_width,
                  height() - picture_rect.bottom() - 2);
  text_rect.translate(shift_x, 0);
  painter.setFont(caption_font);
  int flags = Qt::AlignHCenter | Qt::AlignTop;
  flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                           : Qt::TextHideMnemonic;
  if (wrap) flags |= Qt::TextWordWrap;
  const QString fitted =
      wrap ? text()
           : caption_metrics.elidedText(text(), Qt::ElideRight, text_width, Qt::TextShowMnemonic);
  style()->drawItemText(&painter, text_rect, flags, palette(), isEnabled(), fitted,
                        QPalette::ButtonText);

  // The focus frame sits 3 pixels inside the edge and is drawn last, so it lies over the picture
  // and caption.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace tenvora
