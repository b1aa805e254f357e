#include "transactions/register_model.h"

#include "common/codepage.h"
#include "common/format.h"
#include "platform/qt_text.h"

namespace tenvora {

namespace {

constexpr std::array<const char*, RegisterModel::kColumnCount> kHeadings = {
    "", "ID", "Date", "Payee", "Amount", "Unit", "Category", "Memo"};
constexpr std::array<int, RegisterModel::kColumnCount> kTwips = {1,    700,  1200, 2000,
                                                                 1000, 1000, 2000, 2000};

// Stored text as the grid shows it: converted, but with its blank padding left on.
QString Stored(std::string_view bytes) { return Q(Cp1252ToUtf8(bytes)); }

}  // namespace

RegisterModel::RegisterModel(QObject* parent) : QAbstractTableModel(parent) {}

void RegisterModel::SetRegister(RegisterSnapshot snapshot) {
  beginResetModel();
  register_ = std::move(snapshot);
  endResetModel();
}

int RegisterModel::ColumnTwips(int column) {
  return column >= 0 && column < kColumnCount ? kTwips[column] : 0;
}

QString RegisterModel::CellText(int32_t n, int column) const {
  if (n < 1 || n > register_.Count()) return {};
  switch (column) {
    case kId:
      return QStringLiteral(" ") + QString::number(n);
    case kDate:
      return Stored(register_.Bytes(n).trans_date);
    case kPayee:
      return Stored(register_.Bytes(n).payee);
    case kAmount:
      return Q(FormatMoney(register_.Bytes(n).amount, "$0.00"));
    case kUnit:
      return Q(register_.UnitLink(n).TrimmedUnitId());
    case kCategory:
      return Stored(register_.Bytes(n).category);
    case kMemo:
      return Stored(register_.Bytes(n).memo);
    default:
      return {};
  }
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, register_.Count());
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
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
