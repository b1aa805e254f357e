#include "shell/title_frm.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/placement.h"
#include "shell/picture.h"

namespace tenvora {

namespace {

constexpr int kWindowWidth = 8850;
constexpr int kWindowHeight = 5580;

}  // namespace

TitleFrm::TitleFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      background_(QStringLiteral(":/pictures/title_background.svg")),
      small_(QStringLiteral(":/pictures/title_small.svg")) {
  setObjectName(QStringLiteral("TitleFrm"));
  setWindowTitle(QStringLiteral("Tenvora"));
  background_.setAspectRatioMode(Qt::IgnoreAspectRatio);
  small_.setAspectRatioMode(Qt::IgnoreAspectRatio);
  setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
}

void TitleFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CentreOnScreen(this);
}

void TitleFrm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  background_.render(&painter, QRectF(rect()));
  small_.render(&painter, QRectF(TwipsRect(180, 2760, 1995, 2355)));

  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  const QString text = QString::fromUtf8(kTitleText);
  const QRect box = TwipsRect(1980, 3240, 5535, 1155);
  // 24 points in the classic face; a wider face on this system gives up a point or two
  // rather than be cut off at the box's edge.
  QFont font(QStringLiteral("Liberation Sans"), 24, QFont::Bold);
  for (;;) {
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
    if ((needed.width() <= box.width() && needed.height() <= box.height()) ||
        font.pointSize() <= 12) {
      break;
    }
    font.setPointSize(font.pointSize() - 1);
  }
  painter.setFont(font);
  // White over a black copy 60 twips down and to the right: a shadow.
  painter.setPen(Qt::black);
  painter.drawText(TwipsRect(2040, 3300, 5535, 1155), flags, text);
  painter.setPen(Qt::white);
  painter.drawText(box, flags, text);

  // The fixed border.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QColor(0x3d, 0x4a, 0x5c));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tenvora
