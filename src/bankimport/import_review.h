#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "statements/import_match.h"
#include "statements/statement.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tenvora {

class AppContext;
class ImportRowsModel;

inline constexpr const char* kImportTitle = "Import Bank Statement";

// The review grid: one row per statement line with its proposal. The user edits any cell with
// the entry window's lists, ticks what to enter, and "&Enter" stores the ticked rows as one
// change of the register.
class ImportReview : public QDialog {
  Q_OBJECT
 public:
  ImportReview(AppContext& context, std::string account, std::vector<ImportRow> rows,
               std::vector<ImportKnowledge::Tenant> tenants, const QString& file_name,
               QWidget* parent = nullptr);

  ImportRowsModel& Model() const { return *model_; }
  QTableView* Grid() const { return grid_; }

 public slots:
  // Stores the ticked rows; tells the user all went in (with their numbers) or none did.
  void Enter();
  void TickAll(bool ticked);

 private:
  void UpdateSummary();

  AppContext& context_;
  std::string account_;
  ImportRowsModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLabel* summary_ = nullptr;
  QPushButton* enter_button_ = nullptr;
};

// The proposals for a statement: the lists read, then one pass over the register, with a
// progress bar and Cancel when it takes a while. Nothing when the user cancelled or something
// could not be read (the user has been told).
std::optional<std::vector<ImportRow>> ProposeWithProgress(AppContext& context, QWidget* parent,
                                                          const Statement& statement,
                                                          ImportKnowledge* knowledge);

// File > "&Import Bank Statement...": the file, the columns of a CSV, the review.
void ImportBankStatement(AppContext& context);
// The same from a chosen file; the review window (shown) or nothing.
ImportReview* ImportBankStatementFile(AppContext& context, const QString& path);

}  // namespace tenvora
