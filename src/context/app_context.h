#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/money.h"
#include "data/category_lists.h"
#include "data/company.h"
#include "data/data_dir.h"
#include "data/folder_lock.h"
#include "data/summary.h"
#include "data/unit_records.h"

namespace tenvora {

class Clock;
class Dialogs;
class Preferences;
class Printer;
class Surface;

// The four amounts of the bank deposit, held for the run: set when the checks, currency or
// history window is left by its "&Main Menu" and shown in the deposit window.
struct DepositAmounts {
  Money DepositCurrency;
  Money DepositCoin;
  Money DepositChecks;
  Money DepositLessCash;
};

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

  // The one document surface of the run; what it ends without preview goes to printer().
  Surface& surface() const { return *surface_; }
  // Shows the preview window over the surface's document, loading it on first use;
  // modal after a preview from Final Edit, else modeless.
  // A report that can also be exported passes `export_csv` (see fEZPrint::Present).
  void ShowPreview(bool modal, std::function<void(QWidget*)> export_csv = {});

  // Loaded at start-up and replaced by the setup window's save.
  CompanyInfo& Company() { return company_; }
  const CompanyInfo& Company() const { return company_; }

  // The tenant fields a document builder takes its data from (the tenants window fills
  // them before a lease or an invoice is built).
  TenantBuffers& Buffers() { return buffers_; }
  // The income, expense and payee lists held from their first load to the end of the run.
  HeldLists& Lists() { return lists_; }
  // The bank deposit's held amounts (all 0 at the start of the run).
  DepositAmounts& Deposit() { return deposit_; }
  const DepositAmounts& Deposit() const { return deposit_; }

  // The register's summary figures, kept for the run and brought up to date by each store
  // made through them (the entry window's save and void).
  RegisterSummary& Summary() { return summary_; }

  // The lock on the data folder, held from start-up to the end of the run.
  void HoldFolderLock(std::unique_ptr<DataFolderLock> lock) { folder_lock_ = std::move(lock); }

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
  // A unit was saved for the first time, or deleted (the tenants window follows both).
  void UnitAdded(const QString& unit_id);
  void UnitDeleted(const QString& unit_id);
  void TenantsChanged();
  void RegisterChanged();
  // The data folder's files were replaced by a restore: a window holding anything read before
  // closes (or reads again) before the change signals follow, so it never writes old data back.
  void DataRestored();

 private:
  DataDir data_dir_;
  Dialogs& dialogs_;
  Clock& clock_;
  Printer& printer_;
  Preferences& preferences_;
  Surface* surface_;  // a child of the context
  CompanyInfo company_;
  TenantBuffers buffers_;
  HeldLists lists_;
  DepositAmounts deposit_;
  RegisterSummary summary_;
  QPointer<QWidget> main_window_;
  std::unique_ptr<DataFolderLock> folder_lock_;
  std::map<std::string, QPointer<QWidget>> windows_;
};

}  // namespace tenvora
