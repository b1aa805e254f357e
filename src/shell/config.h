#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tenvora {

class AppContext;

inline constexpr const char* kCompanySavedMessage = "Company information has been saved.";

// The row at which `name` joins the alphabetical employee list: letters compared without
// regard to case (ties broken by case), after any equal names.
int EmployeeInsertRow(const QStringList& rows, const QString& name);

// The setup window: the landlord's company information (Company.Dat) and the employees
// (Employ.Dat). Its load runs at construction. "&Main Menu" only hides it; the close box
// destroys it, so that the next opening loads the files again.
class Config : public QWidget {
  Q_OBJECT
 public:
  explicit Config(AppContext& context, QWidget* parent = nullptr);

  QStringList Employees() const;

 public slots:
  void Save();
  void AddEmployee();
  void RemoveEmployee();
  void BackToMainMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void InsertEmployee(const QString& name);
  void ReportWriteFailure(const char* file, const std::string& error);
  // UnconfirmedSaveMessage when `warning` is set: saved, but not confirmed on disk.
  void ReportUnconfirmedSave(const std::string& warning);

  AppContext& context_;
  QLineEdit* name_edit_ = nullptr;
  QLineEdit* address_edit_ = nullptr;
  QLineEdit* city_state_zip_edit_ = nullptr;
  QLineEdit* phone_edit_ = nullptr;
  QLineEdit* new_employee_edit_ = nullptr;
  QListWidget* employee_list_ = nullptr;
};

}  // namespace tenvora
