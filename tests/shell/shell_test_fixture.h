#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "shell/main_frm.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"

namespace tenvora {

// A clock standing still that also notes which windows were on screen at each wait.
class WatchingClock : public FixedClock {
 public:
  using FixedClock::FixedClock;
  void Wait(int ms, bool process_events) override {
    FixedClock::Wait(ms, process_events);
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) shown << window->objectName() + ": " + window->windowTitle();
    }
    shown.sort();
    on_screen.push_back(shown);
  }
  std::vector<QStringList> on_screen;
};

// A fresh data folder, scripted dialogs, a clock standing still, and a preferences file of
// the test's own.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest()
      : clock_(QDateTime(QDate(2001, 3, 15), QTime(9, 30))),
        preferences_(QString::fromStdString((tmp_ / "prefs" / "tenvora.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {}

  ~ShellTest() override {
    // Nothing a test opened outlives it.
    main_.reset();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
      if (window && !window->parentWidget()) delete window.data();
    }
  }

  testing::TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  WatchingClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
  std::unique_ptr<MainFrm> main_;
};

}  // namespace tenvora
