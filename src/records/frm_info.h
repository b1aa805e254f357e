#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "data/unit_records.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;

namespace tenvora {

class AppContext;

// The documents of the tenants window's "&Print" menu that other windows build (leases,
// notices, the tenant invoice), in menu order.
enum class TenantDocument {
  kSimpleLease,
  kExtendedLease,
  kDepositWitholding,
  kRaiseRent,
  kFiveDayNotice,
  kTermination,
  kChangeOfLocks,
  kContractualLien,
  kInvoice,
};

// Where the builders of those documents are attached: one per context, created on first use
// as the context's child, so it is there before any tenants window is and outlives each one.
// Connect to Requested once at start-up.
class TenantDocumentHooks : public QObject {
  Q_OBJECT
 public:
  static TenantDocumentHooks& For(AppContext& context);

 signals:
  // The user chose `which` in the tenants window `window`; `fields` are the window's fields
  // as they stand, saved or not (UnitId is the selected unit). For the leases and the invoice
  // the fields have already been copied into context.Buffers().
  void Requested(tenvora::TenantDocument which, const tenvora::TenantRecord& fields,
                 QWidget* window);

 private:
  using QObject::QObject;
};

// Whether a document is built from the current record buffers (leases, invoice) rather
// than from the window's fields directly (notices).
bool UsesTenantBuffers(TenantDocument which);

// The tenants window: the current tenant of each unit, move-out, the tenant data sheet,
// prorated rent and late fees, and the documents of the "&Print" menu.
class FrmInfo : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = "FrmInfo";

  // The main window's "T&enants": shows the tenants window (as it was, when it already
  // exists; otherwise a new one that reads the units) and hides the main window.
  static FrmInfo* Open(AppContext& context);

  explicit FrmInfo(AppContext& context, QWidget* parent = nullptr);

  // The fields as they stand; UnitId is the selected unit (empty when none is).
  TenantRecord Fields() const;
  QString SelectedUnit() const;

 public slots:
  void SelectUnit(int row);
  void Save();
  void MoveOut();
  void PrintDataSheet();
  void ProrateRent();
  void LateFees();
  void MainMenu();
  void RequestDocument(tenvora::TenantDocument which);
  // A unit saved for the first time in the units window.
  void AddUnit(const QString& unit_id);
  // A unit was deleted: the window goes away without bringing the main window back (the
  // units window is showing).
  void DropForUnitDelete();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  QMenuBar* BuildMenus();
  void LoadUnits();
  void ShowFields(const TenantRecord& tenant);

  AppContext& context_;
  bool show_main_on_close_ = true;
  QLabel* title_ = nullptr;
  QListWidget* unit_list_ = nullptr;
  QLineEdit* street_address_ = nullptr;
  QLineEdit* city_state_zip_ = nullptr;
  QLineEdit* renter_name_ = nullptr;
  QLineEdit* home_phone_ = nullptr;
  QLineEdit* work_phone_ = nullptr;
  QLineEdit* lease_start_ = nullptr;
  QLineEdit* lease_end_ = nullptr;
  QLineEdit* rent_due_day_ = nullptr;
  QLineEdit* rent_amount_ = nullptr;
  QLineEdit* security_deposit_ = nullptr;
  QLineEdit* pet_deposit_ = nullptr;
  QLineEdit* cleaning_fee_ = nullptr;
  QLineEdit* pet_types_ = nullptr;
  QLineEdit* other_occupants_ = nullptr;
};

// "Occupancy Rate = %67": the rate written as the general information window writes it,
// the whole percentage with at least two digits.
QString OccupancyCaption(Money rate);

// The record a unit shows in the tenants window: its tenant record, or, when it has none,
// "Vacant" with the unit's own address (empty when the unit is gone too).
TenantRecord TenantShownForUnit(const DataDir& dir, const std::string& unit_id);

}  // namespace tenvora
