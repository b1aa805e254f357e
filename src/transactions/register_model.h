#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/register.h"

namespace tenvora {

// What a register view says when the register could not be read: `reason` names the file and
// why, `outcome` what the user is left with ("Nothing was printed.").
std::string RegisterUnreadableMessage(std::string_view reason, std::string_view outcome);

// The register grid's rows: row r is transaction r + 1. Only the count is read up front;
// records are read from the files in blocks as the view asks for their cells, and the last
// few blocks kept, so a register of any length opens at once and holds a few screens of
// records. A block that cannot be read shows empty cells, is not kept (a later look reads it
// again), and is told through ReadFailed.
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

  // Why the last block read failed, naming the file; empty while every read succeeded.
  const std::string& Error() const { return error_; }

 signals:
  // A block of the register could not be read (after one that could, or first): `reason`
  // names the file. Raised once per failure, not for each cell of it.
  void ReadFailed(const QString& reason) const;

 private:
  // Records first … first + kBlockRecords - 1 (the last block cut at the count).
  struct Block {
    int32_t first = 0;
    RegisterSnapshot records;
    bool read = true;  // false: the read failed, and every cell of it shows nothing
  };
  static constexpr int32_t kBlockRecords = 256;
  static constexpr std::size_t kKeptBlocks = 8;

  // The block holding transaction n (1 … count), read when it is not kept.
  const Block& BlockOf(int32_t n) const;

  std::optional<DataDir> dir_;
  int32_t count_ = 0;
  mutable std::string error_;
  mutable Block unread_;  // the empty block a failed read shows
  // Most recently used first.
  mutable std::vector<Block> blocks_;
};

}  // namespace tenvora
