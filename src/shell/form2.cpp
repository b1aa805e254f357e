/*
 * A fixed-size window with only a title bar, used as the loading notice. It fills its background
 * with the window colour and centres itself on the screen each time it is shown.
 */
#include "shell/form2.h"

#include "platform/placement.h"

namespace tenvora {

Form2::Form2(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Form2"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  setFixedSize(TwipsToPixels(5550), TwipsToPixels(240));
}

void Form2::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CentreOnScreen(this);
}

}  // namespace tenvora
