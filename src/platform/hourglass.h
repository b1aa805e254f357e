#pragma once

#include <QGuiApplication>

namespace tenvora {

// Shows the busy pointer for the life of the guard; the previous pointer comes back after.
class Hourglass {
 public:
  Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace tenvora
