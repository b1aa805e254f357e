#pragma once

#include <QDialog>
#include <QString>

#include "reports/today_figures.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tenvora {

class AppContext;
class YearChartView;

// The lease horizon the window keeps in the preferences: 0 to 3650 days.
inline constexpr int kMaxTodayLeaseDays = 3650;

// "Today": this month's rent by tenant, leases ending soon, vacant units, the checks waiting
// for the bank and the year at a glance. It reads the data when opened, and again when it is
// shown or activated after the register, the units or the tenants changed (never on each
// save while it is in the background). It writes nothing but its two preferences.
class TodayWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kWindowName = "TodayWindow";

  explicit TodayWindow(AppContext& context, QWidget* parent = nullptr);

  // Reads every file again and fills the window.
  void Reload();
  const TodayFigures& Figures() const { return figures_; }
  // Whether a change was signalled since the last read.
  bool Stale() const { return stale_; }

  QTableWidget* RentTable() const { return rent_table_; }
  QTableWidget* LeaseTable() const { return lease_table_; }
  QTableWidget* VacantTable() const { return vacant_table_; }
  QSpinBox* LeaseDays() const { return lease_days_; }
  QCheckBox* ShowAtStart() const { return show_at_start_; }

  // "&Print" and "Save as &PDF...": the whole page, chart included, titled "Today".
  void Print();
  bool SaveAsPdf();

 signals:
  // The user asked to act on a row: the shell opens the window that does it.
  void TenantChosen(const QString& unit_id);
  void NoticeChosen(const QString& unit_id);
  void VacantUnitChosen(const QString& unit_id);
  void ChecksChosen();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildWindow();
  void Fill();
  void FillRent();
  void FillLeases();
  void FillVacant();
  void FillOthers();
  void ReloadIfStale();
  QString SelectedLateUnit() const;

  AppContext& context_;
  TodayFigures figures_;
  bool stale_ = true;
  QLabel* heading_ = nullptr;
  QTableWidget* rent_table_ = nullptr;
  QLabel* rent_note_ = nullptr;
  QLabel* rent_totals_ = nullptr;
  QSpinBox* lease_days_ = nullptr;
  QTableWidget* lease_table_ = nullptr;
  QLabel* lease_note_ = nullptr;
  QTableWidget* vacant_table_ = nullptr;
  QLabel* vacant_note_ = nullptr;
  QPushButton* checks_ = nullptr;
  QLabel* year_ = nullptr;
  YearChartView* chart_ = nullptr;
  QLabel* occupancy_ = nullptr;
  QPushButton* notice_ = nullptr;
  QCheckBox* show_at_start_ = nullptr;
};

// File > "&Today...": shows the one Today window (reading the data again), over the main
// window.
TodayWindow* OpenToday(AppContext& context);

}  // namespace tenvora
