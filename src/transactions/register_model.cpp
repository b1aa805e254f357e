/*
 * Feeds the register grid's table view: SetRegister resets the model to a data directory and a
 * transaction count, and each cell the view asks for goes through data to CellText, which finds
 * the transaction's block through BlockOf. BlockOf keeps up to kKeptBlocks blocks of kBlockRecords
 * records, most recently used first, reading a block from the files only when it is not kept. A
 * failed read is not kept: its cells come back empty, error_ holds the reason, and ReadFailed is
 * raised once until a later read succeeds.
 */
#include "transactions/register_model.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/format.h"
#include "platform/qt_text.h"
#include "transactions/register_find.h"

namespace tenvora {

namespace {

// Indexed by the Column enum, so both arrays must keep its order; the gutter has no heading.
constexpr std::array<const char*, RegisterModel::kColumnCount> kHeadings = {
    "", "ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"};
constexpr std::array<int, RegisterModel::kColumnCount> kTwips = {1,    700,  1200, 2000,
                                                                 1000, 1000, 2000, 2000};

// Stored text as the grid shows it: converted, but with its blank padding left on.
QString Stored(std::string_view bytes) { return Q(Cp1252ToUtf8(bytes)); }

}  // namespace

std::string RegisterUnreadableMessage(std::string_view reason, std::string_view outcome) {
  return "Tenvora could not read the transaction register:\n\n" + std::string(reason) + "\n\n" +
         std::string(outcome);
}

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::SetRegister(const DataDir& dir, int32_t count) {
  beginResetModel();
  dir_.emplace(dir);
  count_ = std::max(0, count);
  blocks_.clear();
  error_.clear();
  endResetModel();
}

int RegisterModel::ColumnTwips(int column) {
  return column >= 0 && column < kColumnCount ? kTwips[column] : 0;
}

// Every cell of one row leads here, so a kept block is found before any file is read.
const RegisterModel::Block& RegisterModel::BlockOf(int32_t n) const {
  // Rounds n down to the start of its block: with 256 records a block, n = 300 gives 299 / 256 =
  // 1, so first = 257, and n = 256 gives first = 1.
  const int32_t first = (n - 1) / kBlockRecords * kBlockRecords + 1;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].first != first) continue;
    // Moves the found block to the front and leaves the others in order, keeping the list most
    // recently used first.
    if (i > 0) std::rotate(blocks_.begin(), blocks_.begin() + i, blocks_.begin() + i + 1);
    return blocks_.front();
  }
  // The last block is cut at the count: with count 300 and first 257, size is 44.
  const int32_t size = std::min(kBlockRecords, count_ - first + 1);
  std::string error;
  RegisterSnapshot records = ReadRegisterRecords(*dir_, first, size, &error);
  if (!error.empty()) {
    // Cells pieced together around a failed read would pass for the register: they show
    // nothing, and the view says why.
    const bool first_failure = error_.empty();
    error_ = error;
    unread_ = Block{first, RegisterSnapshot(), false};
    // Only a failure that follows a successful read, or the first read, raises the signal, since
    // error_ stays set until a read succeeds.
    if (first_failure) emit ReadFailed(QString::fromStdString(error));
    return unread_;
  }
  error_.clear();
  // When the list is full, the least recently used block at the back is dropped.
  if (blocks_.size() == kKeptBlocks) blocks_.pop_back();
  blocks_.insert(blocks_.begin(), Block{first, std::move(records)});
  return blocks_.front();
}

QString RegisterModel::CellText(int32_t n, int column) const {
  if (n < 1 || n > count_ || !dir_) return {};
  // The ID column is the number alone, so it needs no read.
  if (column == kId) return QStringLiteral(" ") + QString::number(n);
  if (column < kDate || column >= kColumnCount) return {};
  const Block& block = BlockOf(n);
  if (!block.read) return {};
  // Index within the block, from 1: n = 300 in the block from 257 gives 44.
  const int32_t i = n - block.first + 1;
  switch (column) {
    case kDate:
      return Stored(block.records.Bytes(i).trans_date);
    case kPayee:
      return Stored(block.records.Bytes(i).payee);
    case kAmount:
      return Q(RegisterAmountText(block.records.Bytes(i).amount));
    case kUnit:
      return Q(block.records.UnitLink(i).TrimmedUnitId());
    case kCategory:
      return Stored(block.records.Bytes(i).category);
    case kMemo:
      return Stored(block.records.Bytes(i).memo);
    default:
      return {};
  }
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count_;
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // View rows count from 0 and transactions from 1.
  if (role == Qt::DisplayRole) return CellText(index.row() + 1, index.column());
  // Every column reads from the left, the amounts too.
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) return QString::fromUtf8(kHeadings[section]);
  return {};
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace tenvora
