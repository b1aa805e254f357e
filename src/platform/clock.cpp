/*
 * Real clock: Now reads local time. Wait either sleeps outright, or loops (processing events, then
 * sleeping 5 ms) until the elapsed-time timer reaches `ms`.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tenvora {

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

void SystemClock::Wait(int ms, bool process_events) {
  QElapsedTimer timer;
  timer.start();
  if (!process_events) {
    QThread::msleep(static_cast<unsigned long>(ms));
    return;
  }
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

}  // namespace tenvora
