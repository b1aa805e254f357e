#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "data/register.h"

namespace tenvora {

// The register grid's rows: row r is transaction r + 1. Only the count is read up front;
// records are read from the files in blocks as the view asks for their cells, and the last
// few blocks kept, so a register of any length opens at once and holds a few screens of
// records.
class RegisterModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kGutter, kId, kDate, kPayee, kAmount, kUnit, kCategory, kMemo, kColumnCount };

  explicit RegisterModel(QObject* parent = nullptr);

  // Rows for transactions 1 … count of the register in `dir`.
  void SetRegister(const DataDir& dir, int32_t count);
  int32_t Count() const { return count_; }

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
  // Records first … first + kBlockRecords - 1 (the last block cut at the count).
  struct Block {
    int32_t first = 0;
    RegisterSnapshot records;
  };
  static constexpr int32_t kBlockRecords = 256;
  static constexpr std::size_t kKeptBlocks = 8;

  // The block holding transaction n (1 … count), read when it is not kept.
  const Block& BlockOf(int32_t n) const;

  std::optional<DataDir> dir_;
  int32_t count_ = 0;
  // Most recently used first.
  mutable std::vector<Block> blocks_;
};

}  // namespace tenvora
