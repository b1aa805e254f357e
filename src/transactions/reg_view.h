#pragma once

#include <QDialog>
#include <cstdint>
#include <string_view>

#include "transactions/register_find.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QTableView;

namespace tenvora {

// The widest date and amount the grid is sized to show whole.
inline constexpr const char* kWidestRegisterDate = "12/27/2026";
inline constexpr const char* kWidestRegisterAmount = "-$1,000,000.00";

class AppContext;
class RegisterModel;

// "Tenvora Register": the whole register in a grid, one row per transaction number, with a
// "&File" menu to print it or export it to a CSV file, and an "&Edit" menu to find a
// transaction (a find bar under the grid, Ctrl+F) or go to one by its number. Modal over the
// main window; it never writes to the register.
class RegView : public QDialog {
  Q_OBJECT
 public:
  explicit RegView(AppContext& context, QWidget* parent = nullptr);

  // Takes the main window's place and fills the grid. An empty register is told
  // "No Transactions have been recorded." and gives false: the view is not to be shown; so
  // does a register that cannot be read (its count or its first rows), told with the file
  // and the reason. Rows that fail to read later show empty and are told once.
  bool Load();

  QTableView* Grid() const { return grid_; }
  RegisterModel* Model() const { return model_; }

  // "&File" / "&Print".
  void PrintRegister();
  // "&File" / "&Export to CSV...": every transaction, one row each (see RegisterCsv), to a
  // file the user names. False when cancelled or nothing was written.
  bool ExportToCsv();

  // "&Edit" / "&Find..." (Ctrl+F): shows the find bar with its text selected.
  void ShowFindBar();
  // The find bar's "&Next" (Enter, F3) and "P&revious" (Shift+Enter, Shift+F3): moves to the
  // next (previous) transaction, from the current one, that holds the find text, going on
  // from the other end past the last (first). False when none holds it (the bar says so).
  bool Find(FindDirection direction);
  // "&Edit" / "&Go to Transaction Number..." (Ctrl+G): asks for a number and moves to it.
  bool GoToTransactionNumber();
  // Makes transaction n (from 1) the current one, `column` of the grid selected.
  void GoTo(int32_t n, int column);

  QWidget* FindBar() const { return find_bar_; }
  QLineEdit* FindEdit() const { return find_edit_; }
  QLabel* FindStatus() const { return find_status_; }
  // The transaction of the grid's current cell; 0 when none.
  int32_t CurrentNumber() const;
  // The ID column's width, in pixels, that shows every number up to `count` whole in the
  // grid's font; the column is never narrower than its classic 700 twips.
  int IdColumnPixels(int32_t count) const;
  // The width, in pixels, of a cell that shows `sample` whole in the grid's font, whatever
  // digits stand in its digits' places.
  int CellPixels(const QString& sample) const;

 protected:
  // Esc hides the find bar when it shows; otherwise it closes the view.
  void reject() override;

 private:
  // The ID, date and amount columns wide enough for the largest number up to `count`, a
  // date and the largest amount, in the grid's font.
  void FitColumns(int32_t count);
  // "Tenvora could not read the transaction register: …", naming the file and what follows.
  void TellUnreadable(QWidget* parent, std::string_view reason, std::string_view outcome);

  AppContext& context_;
  QMenuBar* menu_ = nullptr;
  QTableView* grid_ = nullptr;
  RegisterModel* model_ = nullptr;
  QWidget* find_bar_ = nullptr;
  QLineEdit* find_edit_ = nullptr;
  QLabel* find_status_ = nullptr;
};

// "View &Register" on the main window: loads the view and runs it modally until closed.
void OpenRegisterView(AppContext& context);

}  // namespace tenvora
