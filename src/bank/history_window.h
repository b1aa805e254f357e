#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "common/money.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tenvora {

class AppContext;
class DepositBoxPanel;

// The history window: a saved deposit chosen by its date, with its cash by denomination,
// its checks and its totals; it reads Deposit.Lst and Checks.Lst and writes nothing.
class History : public QWidget {
  Q_OBJECT
 public:
  explicit History(AppContext& context, QWidget* parent = nullptr);

  // Refills "Deposit Date" from Deposit.Lst. False (after the message) when the file cannot
  // be opened or read; the window is then not shown.
  bool LoadDates();
  // Centres the window and shows it.
  void Present();

  // Choosing a row of "Deposit Date".
  void ChooseDate(int row);
  // "&Print" and "&Main Menu".
  void PrintHistory();
  void MainMenu();

  std::array<std::string, 8> CashFieldTexts() const;
  std::vector<std::string> CheckListing() const;

 signals:
  void LeftByMainMenu();
  void Dismissed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  AppContext& context_;
  std::string chosen_date_;
  Money chosen_less_cash_;
  QListWidget* dates_ = nullptr;
  std::array<QLineEdit*, 8> cash_{};
  DepositBoxPanel* boxes_ = nullptr;
  QListWidget* checks_ = nullptr;
  QPushButton* main_menu_ = nullptr;
};

}  // namespace tenvora
