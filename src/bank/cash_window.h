#pragma once

#include <QWidget>
#include <array>

#include "bank/deposit_figures.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tenvora {

class AppContext;

// The currency window: the bills by denomination, the coins and the cash kept back, typed
// as dollar amounts ("Amount") or as numbers of bills ("Cash").
class Cash : public QWidget {
  Q_OBJECT
 public:
  explicit Cash(AppContext& context, QWidget* parent = nullptr);

  // Centres the window and shows it.
  void Present();

  CashFields Fields() const;
  CashMode Mode() const { return mode_; }
  // Choosing "Amount" or "Cash": the six larger bill fields are converted and the signs
  // beside them read "$" or "X".
  void ChooseMode(CashMode mode);
  // Recomputes "Total Cash" (Enter in any field does).
  void UpdateTotal();
  // "&Main Menu" (and closing by the title bar): back to amounts, then the bills, coins and
  // cash kept back are held.
  void MainMenu();

 signals:
  // Left by "&Main Menu" or by the title bar: either way the held amounts are set.
  void LeftByMainMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetFields(const CashFields& fields);

  AppContext& context_;
  CashMode mode_ = CashMode::kAmount;
  std::array<QLineEdit*, 7> bills_{};
  std::array<QLabel*, 7> signs_{};
  QLineEdit* change_ = nullptr;
  QLineEdit* less_cash_ = nullptr;
  QRadioButton* amount_option_ = nullptr;
  QRadioButton* cash_option_ = nullptr;
  QLabel* total_ = nullptr;
  QPushButton* main_menu_ = nullptr;
};

}  // namespace tenvora
