#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

#include "data/company.h"
#include "data/vehicles.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kVehicleOwnerMissingMessage = "You must enter an owner";
inline constexpr const char* kVehicleLicenseMissingMessage =
    "You must enter a license plate number";
inline constexpr const char* kVehicleNotSelectedMessage =
    "You must first select a vehicle to remove";
inline constexpr const char* kAllOwners = "All";

// A vehicle as the list shows it, in fixed columns: the owner in 15 characters, a blank, the
// make, model, colour and licence in 10 characters each, each followed by a blank, then the
// state in 4; shorter values padded with blanks, longer ones cut.
std::string VehicleRow(const VehicleRecord& vehicle);

// The vehicles the filter shows, in file order: every one for "All", else those whose owner,
// cut to 15 characters and trimmed, equals the first 15 characters of the chosen name.
std::vector<VehicleRecord> FilterVehicles(const std::vector<VehicleRecord>& vehicles,
                                          const std::string& filter);

// "Vehicle Listing" under the letterhead, one row a paragraph in "Courier New", with the
// preview on, from StartDocument up to (not including) EndDocument.
void ComposeVehicleListing(Surface& surface, const CompanyInfo& company,
                           const std::vector<std::string>& rows);

// "Vehicle List": the vehicles kept on the premises. The list's rows each keep their whole
// record, so a value cut for the display never stands for the vehicle. "E&xit" only hides
// the window; the close box destroys it. Either shows the main window.
class Vehicle : public QWidget {
  Q_OBJECT
 public:
  explicit Vehicle(AppContext& context, QWidget* parent = nullptr);

  // The main window's "Vehicles" button: the window of the run over the main window, which
  // stays open.
  static Vehicle* Open(AppContext& context);

  // Fills the list with every vehicle of Vehicles.dat, in file order.
  void LoadVehicleList();

  QStringList ListedRows() const;
  // The vehicle as the six boxes show it.
  VehicleRecord WindowVehicle() const;

 public slots:
  // Clicking a row: its vehicle into the boxes; "Remove" enabled.
  void SelectRow(int row);
  void SaveVehicleCommand();
  void RemoveVehicleCommand();
  void View();
  void PrintList();
  void Exit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void ShowVehicles(std::vector<VehicleRecord> vehicles);

  AppContext& context_;
  // The record of each list row, row for row.
  std::vector<VehicleRecord> rows_;
  // The vehicle of the row clicked last, while it is selected.
  int selected_row_ = -1;

  QComboBox* owner_combo_ = nullptr;
  QComboBox* make_combo_ = nullptr;
  QComboBox* model_combo_ = nullptr;
  QComboBox* color_combo_ = nullptr;
  QLineEdit* license_edit_ = nullptr;
  QComboBox* state_combo_ = nullptr;
  QComboBox* filter_combo_ = nullptr;
  QListWidget* vehicle_list_ = nullptr;
  QPushButton* remove_button_ = nullptr;
};

}  // namespace tenvora
