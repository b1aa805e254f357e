#pragma once

#include <QWidget>
#include <string>

#include "data/category_lists.h"
#include "data/schedule.h"
#include "transactions/recurring_fields.h"
#include "transactions/trans_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace tenvora {

class AppContext;

inline constexpr const char* kRecurringWindowName = "RecurringWindow";

// The recurring transactions window: the schedules of Schedule.Dat with their next dates, and
// the fields of one (the entry window's type, payee, amount, category, unit and memo, and how
// often it repeats) to make, change or delete it. A record that cannot be read is listed as
// such and left as it is.
class RecurringWindow : public QWidget {
  Q_OBJECT
 public:
  explicit RecurringWindow(AppContext& context, QWidget* parent = nullptr);

  // File > "&Recurring Transactions...": the window of this run, read afresh and shown.
  static RecurringWindow* Open(AppContext& context);
  // The entry window's "Ma&ke Recurring...": the window with a new schedule filled from the
  // transaction on screen, not yet saved.
  static RecurringWindow* OpenWithNew(AppContext& context, const TransFields& transaction);

  ScheduleFields Fields() const;
  void ShowFields(const ScheduleFields& fields);
  // The id of the schedule in the fields; empty for a new one.
  const std::string& CurrentId() const { return current_id_; }

 public slots:
  // Reads Schedule.Dat again and fills the list, keeping the schedule shown when it is there.
  void Reload();
  void NewSchedule();
  void Save();
  void Delete();
  // "Enter &Due...": the due dialog for what has fallen due by today.
  void EnterDue();

 private:
  QWidget* BuildFields();
  QWidget* BuildButtons();
  void RowChosen();
  void TypeChosen(CategoryType type);
  void PeriodChosen();
  void LoadLists();
  void ReplaceRows(QComboBox* combo, const std::vector<std::string>& rows);
  void SelectSchedule(const std::string& id);
  CategoryType ChosenType() const;
  QRadioButton* TypeOption(CategoryType type) const;
  void ReportFailure(const QString& what, const SaveResult& result);

  AppContext& context_;
  ScheduleFile file_;
  std::string current_id_;

  QTreeWidget* list_ = nullptr;
  QLabel* status_ = nullptr;
  QRadioButton* options_[5] = {};
  QComboBox* payee_combo_ = nullptr;
  QLineEdit* amount_edit_ = nullptr;
  QComboBox* category_combo_ = nullptr;
  QComboBox* unit_combo_ = nullptr;
  QComboBox* memo_combo_ = nullptr;
  QLineEdit* every_edit_ = nullptr;
  QComboBox* period_combo_ = nullptr;
  QLineEdit* day_edit_ = nullptr;
  QLineEdit* first_date_edit_ = nullptr;
  QLineEdit* end_date_edit_ = nullptr;
  QLineEdit* times_edit_ = nullptr;
  QLabel* last_done_label_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* delete_button_ = nullptr;
};

}  // namespace tenvora
