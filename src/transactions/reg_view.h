#pragma once

#include <QDialog>

class QMenuBar;
class QTableView;

namespace tenvora {

class AppContext;
class RegisterModel;

// "Tenvora Register": the whole register in a grid, one row per transaction number, with a
// "&File" menu to print it. Modal over the main window; it never writes to the register.
class RegView : public QDialog {
  Q_OBJECT
 public:
  explicit RegView(AppContext& context, QWidget* parent = nullptr);

  // Takes the main window's place and fills the grid. An empty register is told
  // "No Transactions have been recorded." and gives false: the view is not to be shown.
  bool Load();

  QTableView* Grid() const { return grid_; }
  RegisterModel* Model() const { return model_; }

  // "&File" / "&Print".
  void PrintRegister();

 private:
  AppContext& context_;
  QMenuBar* menu_ = nullptr;
  QTableView* grid_ = nullptr;
  RegisterModel* model_ = nullptr;
};

// "View &Register" on the main window: loads the view and runs it modally until closed.
void OpenRegisterView(AppContext& context);

}  // namespace tenvora
