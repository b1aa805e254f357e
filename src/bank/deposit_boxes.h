#pragma once

#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "bank/deposit_figures.h"

class QLineEdit;

namespace tenvora {

// The six display boxes of the deposit and history windows, top to bottom: "Currency" and
// "Coin" bracketed as "C A S H", "Checks", a rule, "TOTAL", "Less Cash ", a rule, "NET
// DEPOSIT". The user cannot edit them: they take no focus, and focus put into one goes to
// `focus_target` when one is set.
class DepositBoxPanel : public QWidget {
  Q_OBJECT
 public:
  explicit DepositBoxPanel(QWidget* parent = nullptr);

  void SetTexts(const DepositBoxes& boxes);
  DepositBoxes Texts() const;
  void SetFocusTarget(QWidget* target) { focus_target_ = target; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* NewBox(const char* object_name);

  QWidget* focus_target_ = nullptr;
  QLineEdit* currency_ = nullptr;
  QLineEdit* coin_ = nullptr;
  QLineEdit* checks_ = nullptr;
  QLineEdit* total_ = nullptr;
  QLineEdit* less_cash_ = nullptr;
  QLineEdit* net_deposit_ = nullptr;
};

// Enter in a watched field runs the step given for it (moving the focus on, adding a
// check); an open drop-down keeps Enter for its choice.
class EnterSteps : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void On(QWidget* field, std::function<void()> step);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<std::pair<QWidget*, std::function<void()>>> steps_;
};

}  // namespace tenvora
