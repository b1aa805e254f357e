#pragma once

#include <QDialog>

#include "data/summary.h"
#include "reports/gen_figures.h"

class QGridLayout;
class QLabel;

namespace tenvora {

class AppContext;

inline constexpr const char* kGenFormName = "GenForm";

// The general information window: thirteen figures about the property's money, occupancy
// and leases, over the main window. Nothing is written. "&Main Menu" closes (unloads) it.
// The money figures are the context's kept summary figures (summed again only when the
// register changed other than through this program's stores); when the register cannot be
// read, the window says so instead.
class GenForm : public QDialog {
  Q_OBJECT
 public:
  // The window's load: placed over the main window, every figure computed (the units, the
  // tenants and the summary figures). Hidden until shown.
  explicit GenForm(AppContext& context, QWidget* parent = nullptr);

  // What "&General Info" does before the window is shown modally: closes the general
  // information window that is open, if any, and loads a new one, registered as "GenForm".
  static GenForm* Build(AppContext& context);
  // The main menu's "&General Info": Build(), then shown modally until it is closed.
  static void ShowGeneralInfo(AppContext& context);

  void ShowSummary(const SummaryTexts& texts);
  void ShowProperty(const PropertyTexts& texts);

 public slots:
  // The register changed: its figures are shown again from the kept ones.
  void RecomputeSummary();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* AddFigure(QGridLayout* grid, int column, int row, const char* caption, const char* name);

  AppContext& context_;
  QLabel* balance_ = nullptr;
  QLabel* last_rent_payment_ = nullptr;
  QLabel* expenses_ = nullptr;
  QLabel* income_ = nullptr;
  QLabel* deposits_ = nullptr;
  QLabel* summary_note_ = nullptr;  // why the money figures are not shown
  QLabel* units_ = nullptr;
  QLabel* tenants_ = nullptr;
  QLabel* vacancies_ = nullptr;
  QLabel* occupancy_rate_ = nullptr;
  QLabel* expiring_90_ = nullptr;
  QLabel* expiring_60_ = nullptr;
  QLabel* expiring_30_ = nullptr;
  QLabel* expired_ = nullptr;
};

}  // namespace tenvora
