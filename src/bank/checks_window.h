#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "data/save_result.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tenvora {

class AppContext;

// The checks window: the checks of today's deposit ("Today's Checks", kept while the window
// stays loaded) and the running list of every check received ("All Checks", kept in
// Checks.dat until archived).
class Checks : public QWidget {
  Q_OBJECT
 public:
  // The window's load: today's date, the payees of Payee.Dat, the rows of Checks.dat.
  explicit Checks(AppContext& context, QWidget* parent = nullptr);

  // Centres the window and shows it.
  void Present();

  // "Add Check": the amount to today's checks, the whole check to all checks, fields emptied.
  void AddCheck();
  // "Remove" under "Today's Checks" and under "All Checks".
  void RemoveTodaysCheck();
  void RemoveFromAllChecks();
  // "Archive": all checks to a text file of the user's choice; then Checks.dat is emptied.
  void Archive();
  // "&Main Menu" (and closing by the title bar): the total of today's checks becomes the held
  // checks amount.
  void MainMenu();

  // Rewrites Checks.dat from the "All Checks" list.
  SaveResult SaveChecks();

  std::vector<std::string> TodaysChecks() const;
  std::vector<std::string> AllChecks() const;

 signals:
  // Left by "&Main Menu" or by the title bar: either way the held amount is set.
  void LeftByMainMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateTotal();
  // Saves Checks.dat and says so when it could not.
  void SaveChecksOrSay();

  AppContext& context_;
  bool checks_file_usable_ = true;
  QLineEdit* date_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QLineEdit* check_number_ = nullptr;
  QComboBox* from_ = nullptr;
  QListWidget* todays_ = nullptr;
  QListWidget* all_ = nullptr;
  QLabel* total_ = nullptr;
};

}  // namespace tenvora
