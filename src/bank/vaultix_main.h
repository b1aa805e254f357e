#pragma once

#include <QMainWindow>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace tenvora {

class AppContext;
class Cash;
class Checks;
class DepositBoxPanel;
class History;

// The deposit window: today's deposit as held (currency, coin, checks, the total, the cash
// kept back and the net deposit), with the commands that count checks and currency, save
// the deposit, print the listing for the bank and look back at saved deposits. The checks,
// currency and history windows live as long as this one; closing it by its title bar closes
// them too, so they start empty next time.
class VaultixMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit VaultixMain(AppContext& context, QWidget* parent = nullptr);

  // "&Bank Deposits" on the main window: the one deposit window of the run, centred.
  static VaultixMain* Open(AppContext& context);

  // The six boxes from the held amounts.
  void ShowTotals();

  // The commands.
  void OpenChecks();
  void OpenCurrency();
  void SaveDeposit();
  void PrintDeposit();
  void OpenHistory();
  void End();

  // The windows this one owns, loaded on first use.
  Checks* CheckWindow();
  Cash* CashWindow();
  History* HistoryWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPushButton* Command(const char* text, const char* object_name, const char* icon);
  void ComeBack();
  // After a restore: this window and the ones it owns go without saving anything.
  void Unload();

  AppContext& context_;
  QLineEdit* date_ = nullptr;
  DepositBoxPanel* boxes_ = nullptr;
  QPointer<Checks> checks_;
  QPointer<Cash> cash_;
  QPointer<History> history_;
};

}  // namespace tenvora
