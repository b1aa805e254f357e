#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "data/save_result.h"
#include "data/unit_records.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;

namespace tenvora {

class AppContext;

// What the window shows for a name chosen in its list: the first former tenant of that name,
// or empty fields with "Vacant" when there is none (any more).
TenantRecord FormerTenantShown(const DataDir& dir, const std::string& renter_name);

// The former tenants window: completes the move-out details of the tenants moved out of
// their units (forwarding address, move-out date, deposit returned, date mailed), deletes
// them, and prints their data sheet.
class FormerTenant : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = "FormerTenant";

  // The main window's "&Former Tenants" and the tenants window's move-out: shows the window
  // with OldRent.dat read afresh and hides the main window.
  static FormerTenant* Open(AppContext& context);

  explicit FormerTenant(AppContext& context, QWidget* parent = nullptr);

  // The fields as they stand (UnitId empty: the window does not show it).
  TenantRecord Fields() const;
  QString SelectedName() const;
  // Reads OldRent.dat into the list again and selects its first name.
  void Reload();

 public slots:
  void SelectName(int row);
  void Save();
  void Delete();
  void PrintDataSheet();
  void MainMenu();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  QMenuBar* BuildMenus();
  void ShowFields(const TenantRecord& former);

  AppContext& context_;
  QListWidget* name_list_ = nullptr;
  QLineEdit* forwarding_address_ = nullptr;
  QLineEdit* city_state_zip_ = nullptr;
  QLineEdit* renter_name_ = nullptr;
  QLineEdit* home_phone_ = nullptr;
  QLineEdit* work_phone_ = nullptr;
  QLineEdit* lease_started_ = nullptr;
  QLineEdit* lease_ended_ = nullptr;
  QLineEdit* move_out_date_ = nullptr;
  QLineEdit* security_deposit_ = nullptr;
  QLineEdit* pet_deposit_ = nullptr;
  QLineEdit* other_occupants_ = nullptr;
  QLineEdit* date_mailed_ = nullptr;
  QLineEdit* deposit_returned_ = nullptr;
  QLineEdit* monthly_rent_ = nullptr;
};

}  // namespace tenvora
