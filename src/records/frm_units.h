#pragma once

#include <QString>
#include <QWidget>

#include "data/unit_records.h"
#include "records/unit_sheet.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tenvora {

class AppContext;

inline constexpr const char* kNewUnitPrompt =
    "Please enter a new unit ID. Please limit this ID to 8 characters.";
inline constexpr const char* kUnitIdInUseMessage =
    "This new Unit ID is already in use. Please enter a different one.";
inline constexpr const char* kUnitIdEmptyMessage =
    "A unit ID cannot be empty. Please enter an ID of 1 to 8 characters, or Cancel.";
inline constexpr const char* kUnitIdTooLongMessage =
    "This unit ID is longer than 8 characters. Please enter an ID of at most 8 characters.";
inline constexpr const char* kUnitSavedMessage = "Data has been recorded.";
inline constexpr const char* kNoUnitToSaveMessage =
    "There is no unit to save. Select a unit in the list, or click New to create one.";
inline constexpr const char* kNoUnitToDeleteMessage =
    "There is no unit to delete. Select a unit in the list first.";
inline constexpr const char* kRemoveUnitQuestion =
    "Are you sure you want to remove this unit from Tenvora?";
inline constexpr const char* kRemoveUnitTitle = "Remove Unit";
inline constexpr const char* kUnitRemovedMessage = "Unit has been removed from database.";
inline constexpr const char* kFeeDollarQuestion = "Is this entry for the fee a dollar amount?";
inline constexpr const char* kFeePercentQuestion = "Is this entry for the fee a percentage amount?";
inline constexpr const char* kFeeFormatMessage =
    "This entry should either be dollar amount ($35.00) or a percentage (35%).";

inline constexpr int kUnitIdMaxLength = 8;

// A fee that already says what it is (a "$" or a "%" anywhere) needs no questions.
bool FeeHasUnit(const QString& fee);

// The units window: one UnitRecord of RentUnit.Dat at a time, with the unit's owner and
// management fee from PropUnit.dat. It is the only writer of both files. The load runs at
// construction; "&Main Menu" and the close box destroy it and show the main window.
class FrmUnits : public QWidget {
  Q_OBJECT
 public:
  explicit FrmUnits(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Units" button: opens the window over the main window and hides
  // the main window.
  static FrmUnits* Open(AppContext& context);

  // The unit as the fields show it, unsaved changes included.
  UnitRecord WindowUnit() const;
  UnitSheetData SheetData() const;
  QStringList ListedUnits() const;

 public slots:
  // Shows the unit with that id (as choosing its row does).
  void SelectUnit(const QString& unit_id);
  void NewUnit();
  void SaveUnitCommand();
  void DeleteUnitCommand();
  void PrintSheet();
  void BackToMainMenu();
  // The questions asked when "Mgmt. Fee" loses the focus.
  void CheckFee();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void FillUnitList();
  void ShowUnit(const UnitRecord& unit);
  // Asks the fee questions that leaving "Mgmt. Fee" for `button` owes, before its command.
  void LeaveFeeFor(QPushButton* button);

  AppContext& context_;
  // A unit was chosen in the list or created by New: only then is there something to save.
  bool have_unit_ = false;
  bool checking_fee_ = false;
  // "Mgmt. Fee" was left for a button whose command has not run yet.
  bool fee_check_owed_ = false;

  QListWidget* unit_list_ = nullptr;
  QLineEdit* unit_id_edit_ = nullptr;
  QLineEdit* street_address_edit_ = nullptr;
  QLineEdit* city_state_zip_edit_ = nullptr;
  QLineEdit* bedrooms_edit_ = nullptr;
  QLineEdit* garages_edit_ = nullptr;
  QLineEdit* furnished_edit_ = nullptr;
  QLineEdit* house_value_edit_ = nullptr;
  QPlainTextEdit* comments_edit_ = nullptr;
  QLineEdit* mortgage_company_edit_ = nullptr;
  QLineEdit* mortgage_address_edit_ = nullptr;
  QLineEdit* mortgage_city_state_zip_edit_ = nullptr;
  QLineEdit* insurance_agent_edit_ = nullptr;
  QLineEdit* agent_phone_edit_ = nullptr;
  QComboBox* owner_combo_ = nullptr;
  QLineEdit* mgmt_fee_edit_ = nullptr;
  QPushButton* new_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
  QPushButton* print_button_ = nullptr;
  QPushButton* main_menu_button_ = nullptr;
};

}  // namespace tenvora
