#pragma once

#include <QDate>
#include <QDateTime>
#include <vector>

namespace tenvora {

// Today and now, and the program's few waits. Waits measure elapsed time with a steady
// clock, so a wait across midnight or a clock change lasts as long as it should.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() const = 0;
  QDate Today() const { return Now().date(); }
  // Waits `ms` milliseconds; with `process_events` the windows keep painting meanwhile.
  virtual void Wait(int ms, bool process_events) = 0;
};

class SystemClock : public Clock {
 public:
  QDateTime Now() const override;
  void Wait(int ms, bool process_events) override;
};

// A clock standing still at a set moment; waits return at once and are logged.
class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
  explicit FixedClock(QDate today) : now_(today, QTime(12, 0)) {}
  QDateTime Now() const override { return now_; }
  void Set(QDateTime now) { now_ = std::move(now); }
  void Wait(int ms, bool process_events) override {
    waits_.push_back({ms, process_events});
  }
  struct WaitCall {
    int ms;
    bool process_events;
  };
  const std::vector<WaitCall>& Waits() const { return waits_; }

 private:
  QDateTime now_;
  std::vector<WaitCall> waits_;
};

}  // namespace tenvora
