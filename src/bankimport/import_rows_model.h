#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "statements/import_match.h"

namespace tenvora {

// The review grid's rows: one per statement line, the proposal beside what the bank wrote.
// Edited texts are kept in the form they will be stored in (nearest letters, cut to width).
class ImportRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column {
    kTick,
    kDate,
    kBankPayee,
    kAmount,
    kType,
    kPayee,
    kCategory,
    kUnit,
    kMemo,
    kState,
    kColumnCount
  };

  // Tenants' names and units: choosing one as payee puts the unit in, as the entry window does.
  ImportRowsModel(std::vector<ImportRow> rows, std::vector<ImportKnowledge::Tenant> tenants,
                  QObject* parent = nullptr);

  const std::vector<ImportRow>& Rows() const { return rows_; }
  int TickedCount() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  void TicksChanged();

 private:
  std::vector<ImportRow> rows_;
  std::vector<ImportKnowledge::Tenant> tenants_;
};

// The type column's text for a type ("I", "E", "D", "C", "F") and back.
QString TypeText(CategoryType type);

}  // namespace tenvora
