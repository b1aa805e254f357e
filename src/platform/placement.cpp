/*
 * Two placement helpers for top-level windows: one copies another window's position and size, the
 * other centres a window on its screen; both do nothing when given a null window.
 */
#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tenvora {

void PlaceOverMainWindow(QWidget* window, const QWidget* main_window) {
  if (!window || !main_window) return;
  window->move(main_window->pos());
  window->resize(main_window->size());
}

void CentreOnScreen(QWidget* window) {
  if (!window || window->isMinimized() || window->isMaximized()) return;
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->geometry();
  QSize size = window->frameGeometry().size();
  // Uses the whole screen area and the frame size: an 800-pixel-wide frame on a 1920-pixel screen
  // starting at x 0 lands at x 560.
  window->move(area.x() + (area.width() - size.width()) / 2,
               area.y() + (area.height() - size.height()) / 2);
}

}  // namespace tenvora
