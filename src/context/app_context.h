#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

#include "data/company.h"
#include "data/data_dir.h"

namespace tenvora {

class Clock;
class Dialogs;
class Preferences;
class Printer;

// What every window is handed at construction: the data folder, the seams (dialogs, clock,
// printer, preferences), the few values held for the whole run, and the windows that live
// across actions. Windows tell each other about changes through its signals rather than
// reaching into each other's widgets.
class AppContext : public QObject {
  Q_OBJECT
 public:
  AppContext(DataDir data_dir, Dialogs& dialogs, Clock& clock, Printer& printer,
             Preferences& preferences, QObject* parent = nullptr);

  const DataDir& Data() const { return data_dir_; }
  Dialogs& dialogs() const { return dialogs_; }
  Clock& clock() const { return clock_; }
  Printer& printer() const { return printer_; }
  Preferences& preferences() const { return preferences_; }

  // Loaded at start-up and replaced by the setup window's save.
  CompanyInfo& Company() { return company_; }
  const CompanyInfo& Company() const { return company_; }

  QWidget* MainWindow() const { return main_window_; }
  void SetMainWindow(QWidget* window) { main_window_ = window; }
  // Shows the main window again (every work window does so when it is left).
  void ShowMainWindow() const;

  // Windows that live across actions, by name (for example "FrmInfo"). A window removed
  // by Qt (closed with delete-on-close) drops out by itself.
  QWidget* FindWindow(const std::string& name) const;
  void RegisterWindow(const std::string& name, QWidget* window);
  template <typename W>
  W* Find(const std::string& name) const {
    return qobject_cast<W*>(FindWindow(name));
  }

 signals:
  void CompanyChanged();
  void UnitsChanged();
  void TenantsChanged();
  void RegisterChanged();

 private:
  DataDir data_dir_;
  Dialogs& dialogs_;
  Clock& clock_;
  Printer& printer_;
  Preferences& preferences_;
  CompanyInfo company_;
  QPointer<QWidget> main_window_;
  std::map<std::string, QPointer<QWidget>> windows_;
};

}  // namespace tenvora
