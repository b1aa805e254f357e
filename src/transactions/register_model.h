#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>

#include "data/register.h"

namespace tenvora {

// The register grid's rows, read from a snapshot of the whole register: row r is
// transaction r + 1. Cells are made when the view asks for them, so a register of any length
// opens at once and holds little beyond the two files' bytes.
class RegisterModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kGutter, kId, kDate, kPayee, kAmount, kUnit, kCategory, kMemo, kColumnCount };

  explicit RegisterModel(QObject* parent = nullptr);

  void SetRegister(RegisterSnapshot snapshot);
  const RegisterSnapshot& Register() const { return register_; }

  // The text of one cell: transaction n (from 1), column as above.
  QString CellText(int32_t n, int column) const;
  // Width of each column in twips; the gutter is the grid's fixed first column.
  static int ColumnTwips(int column);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  RegisterSnapshot register_;
};

}  // namespace tenvora
