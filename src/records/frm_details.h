#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <string>

#include "data/company.h"
#include "data/unit_details.h"

class QLineEdit;
class QListWidget;

namespace tenvora {

class AppContext;
class Surface;

inline constexpr const char* kDetailsSavedMessage = "Data has been recorded.";
inline constexpr const char* kDetailsNoUnitMessage =
    "There is no unit to save details for. Select a unit in the list first.";

// The printed sheet's body: captioned lines separated by CR LF, the field texts as they
// stand; a description follows "Model/Serial/Desc :" with no space between.
std::string UnitDetailsBody(const UnitDetailRecord& details);

// "UNIT DATA SHEET " under the letterhead and the body, from StartDocument up to (not
// including) EndDocument, with the preview off.
void ComposeUnitDetailsSheet(Surface& surface, const CompanyInfo& company,
                             const UnitDetailRecord& details);

// The unit details window: per unit, its size, coverings, key and eight kinds of equipment
// (UnitDetl.Dat). The load runs at construction; "&Main Menu" and the close box destroy it
// and show the main window.
class FrmDetails : public QWidget {
  Q_OBJECT
 public:
  explicit FrmDetails(AppContext& context, QWidget* parent = nullptr);

  // The main window's "&Unit Details" button: over the main window, which hides.
  static FrmDetails* Open(AppContext& context);

  // The record as the fields show it.
  UnitDetailRecord WindowDetails() const;
  QStringList ListedUnits() const;

 public slots:
  // Shows the details of that unit (as choosing its row does).
  void SelectUnit(const QString& unit_id);
  void SaveDetails();
  void PrintDetails();
  void BackToMainMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void Load();
  void ShowDetails(const UnitDetailRecord& details);

  AppContext& context_;
  QListWidget* unit_list_ = nullptr;
  QLineEdit* unit_id_edit_ = nullptr;
  // Fields 2 to 21 of the record, in file order.
  std::array<QLineEdit*, UnitDetailRecord::kFieldCount - 1> fields_{};
};

}  // namespace tenvora
