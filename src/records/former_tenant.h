#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// Former tenants of the same name are different people, so the window ties each row of its
// list to one record of OldRent.dat by its place in the file, and checks that the record
// there is still the one it listed (`listed`) before it changes anything; when it is not,
// the call fails with kFormerTenantsChanged and the file is left as it was.
inline constexpr const char* kFormerTenantsChanged =
    "OldRent.dat has changed since the list was read. The list has been read again; please "
    "choose the former tenant once more.";
inline constexpr std::size_t kNoFormerTenantRow = static_cast<std::size_t>(-1);

// Record `row` takes the values of `edited` in fields 2 to 15 and keeps its own UnitId. With
// kNoFormerTenantRow (nothing listed), `edited` is added at the end as it is.
SaveResult SaveFormerTenantRow(const DataDir& dir, std::size_t row, const TenantRecord& listed,
                               const TenantRecord& edited);
// Leaves out record `row` only.
SaveResult DeleteFormerTenantRow(const DataDir& dir, std::size_t row, const TenantRecord& listed);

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
  // Reads OldRent.dat into the list again and selects the name in row `row` (the first when
  // there is no such row).
  void Reload(int row = 0);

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
  void FitListToNames();
  // A save or delete refused because the file changed under the list.
  void ReportFailure(const char* what, const std::string& error);
  // `done` after a change that landed, or the warning when it could not be confirmed on disk.
  void SayDone(const SaveResult& result, const char* done);

  AppContext& context_;
  // The records of OldRent.dat as listed, row by row.
  std::vector<TenantRecord> listed_;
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
