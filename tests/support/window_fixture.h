#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <utility>

#include "support/app_fixture.h"

namespace tenvora::testing {

// An AppFixture with one window of type W (built from the context), opened by OpenWindow
// and deleted with the test; its controls are found by object name.
template <typename W>
class WindowFixture : public AppFixture {
 protected:
  template <typename Now>
  explicit WindowFixture(Now now) : AppFixture(std::move(now)) {}
  ~WindowFixture() override { delete window_.data(); }

  W& OpenWindow() {
    window_ = new W(context_);
    window_->show();
    return *window_;
  }
  template <typename F = QLineEdit>
  F* Field(const char* name) {
    F* field = window_->template findChild<F*>(QString::fromUtf8(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
  }
  void Click(const char* name) { Field<QPushButton>(name)->click(); }

  QPointer<W> window_;
};

// A window of a unit's book (the logbook, the work order): choosing a unit from its list,
// and the history box's text.
template <typename W>
class UnitHistoryFixture : public WindowFixture<W> {
 protected:
  using WindowFixture<W>::WindowFixture;

  QComboBox* UnitBox() { return this->template Field<QComboBox>("unitCombo"); }
  QString History() { return this->template Field<QPlainTextEdit>("historyEdit")->toPlainText(); }
  void Choose(const char* unit) {
    const int row = UnitBox()->findText(QString::fromUtf8(unit));
    ASSERT_GE(row, 0) << unit;
    UnitBox()->setCurrentIndex(row);
    emit UnitBox()->activated(row);
  }
};

}  // namespace tenvora::testing
