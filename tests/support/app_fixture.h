#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>

#include "context/app_context.h"
#include "data/data_dir.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "support/temp_data_dir.h"
#include "surface/capturing_printer.h"

namespace tenvora::testing {

// What a window test hands to AppContext: a fresh data folder holding the program's files,
// scripted dialogs, a clock standing still at `now` (a QDate or a QDateTime), a capturing
// printer, a preferences file of the test's own, and a stand-in main window.
class AppFixture : public ::testing::Test {
 protected:
  template <typename Now>
  explicit AppFixture(Now now)
      : clock_(std::move(now)),
        preferences_(QString::fromStdString((tmp_ / "t.ini").string())),
        context_(DataDir(tmp_.Path()), dialogs_, clock_, printer_, preferences_) {
    CreateDataFiles(DataDir(tmp_.Path()));
    context_.SetMainWindow(&main_);
  }

  // Deletes every top-level window but the stand-in. Menus are top-level widgets too and
  // go with their window: hold them weakly.
  void DeleteOpenWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
      if (window && window != &main_ && !window->parentWidget()) delete window.data();
    }
  }

  TempDataDir tmp_;
  ScriptedDialogs dialogs_;
  FixedClock clock_;
  CapturingPrinter printer_;
  Preferences preferences_;
  AppContext context_;
  QWidget main_;
};

}  // namespace tenvora::testing
