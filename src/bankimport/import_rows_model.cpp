/*
 * Serves the review grid from a vector of ImportRow, one table row per element, with columns fixed
 * by the Column enum. Reads turn each column into text: the date, bank payee and amount come from
 * the statement line, and type, payee, category, unit and memo come from the proposal. Writes go
 * back into the same row, already cut to their stored widths. Ticking emits TicksChanged as well
 * as dataChanged, so the dialog can recount through TickedCount. Some edits fill a neighbouring
 * cell, and dataChanged then spans up to that cell.
 */
#include "bankimport/import_rows_model.h"

#include <QBrush>
#include <QColor>

#include "common/format.h"
#include "data/register.h"

namespace tenvora {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Header texts in Column order; headerData indexes this array by column, so its ten entries must
// stay in step with the enum up to kColumnCount.
const char* const kHeaders[] = {"Enter", "Date",     "Bank's Payee", "Amount", "Type",
                                "Payee", "Category", "Unit",         "Memo",   "State"};

}  // namespace

// The type's letter as a QString; setData reads the same letter back through TypeFromLetter.
QString TypeText(CategoryType type) { return Q(std::string(TypeLetter(type))); }

ImportRowsModel::ImportRowsModel(std::vector<ImportRow> rows,
                                 std::vector<ImportKnowledge::Tenant> tenants, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), tenants_(std::move(tenants)) {}

// Zero for an empty model.
int ImportRowsModel::TickedCount() const {
  int ticked = 0;
  for (const ImportRow& row : rows_) ticked += row.ticked ? 1 : 0;
  return ticked;
}

// A flat table: a valid parent would be a child item, which this model never has.
int ImportRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ImportRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ImportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1, so section 0 shows "1"; column sections outside the enum give an
  // empty variant instead of reading past kHeaders.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= kColumnCount) return {};
  return QString::fromUtf8(kHeaders[section]);
}

// Only the tick column is checkable and only the proposal columns are editable; date, bank payee,
// amount and state stay read-only.
Qt::ItemFlags ImportRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  switch (index.column()) {
    case kTick:
      return flags | Qt::ItemIsUserCheckable;
    case kType:
    case kPayee:
    case kCategory:
    case kUnit:
    case kMemo:
      return flags | Qt::ItemIsEditable;
    default:
      return flags;
  }
}

QVariant ImportRowsModel::data(const QModelIndex& index, int role) const {
  // A row past the end gives an empty variant; an unknown column falls to the switch's default.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const ImportRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::CheckStateRole && index.column() == kTick) {
    return row.ticked ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::TextAlignmentRole && index.column() == kAmount) {
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::ForegroundRole && index.column() == kState && row.already_entered) {
    return QBrush(QColor(160, 0, 0));
  }
  // Display and edit share one text, so an editor opens on exactly what the cell shows.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case kDate:
      return Q(FormatDate(row.source.date, "mm/dd/yyyy"));
    case kBankPayee:
      return Q(row.source.name);
    case kAmount:
      // The pattern's second section shows negatives in parentheses with no minus, so -150 shows
      // "($150.00)".
      return Q(FormatMoney(row.source.amount, "$#,##0.00;($#,##0.00)"));
    case kType:
      return TypeText(row.type);
    case kPayee:
      return Q(row.payee);
    case kCategory:
      return Q(row.category);
    case kUnit:
      return Q(row.unit);
    case kMemo:
      return Q(row.memo);
    case kState:
      return row.already_entered ? QStringLiteral("already entered") : QStringLiteral("new");
    default:
      return {};
  }
}

bool ImportRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return false;
  ImportRow& row = rows_[static_cast<std::size_t>(index.row())];
  if (index.column() == kTick && role == Qt::CheckStateRole) {
    // Any state but Qt::Checked, partially checked included, clears the tick.
    row.ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {role});
    emit TicksChanged();
    return true;
  }
  if (role != Qt::EditRole) return false;
  const std::string text = value.toString().toStdString();
  // Widened when an edit also sets a later cell in the row, so one signal covers both.
  QModelIndex last = index;
  switch (index.column()) {
    case kType: {
      // Only the first letter counts; a letter with no type rejects the edit and leaves the row as
      // it was.
      std::optional<CategoryType> type = TypeFromLetter(text.substr(0, 1));
      if (!type) return false;
      row.type = *type;
      // As in the entry window: a deposit's category is "Deposit".
      if (row.type == CategoryType::kDeposit) {
        row.category = "Deposit";
        last = this->index(index.row(), kCategory);
      }
      break;
    }
    case kPayee:
      // Tenants are compared with the stored, cut payee; the first tenant whose name matches it
      // exactly supplies the unit.
      row.payee = StoredFormText(text, kPayeeWidth);
      for (const ImportKnowledge::Tenant& tenant : tenants_) {
        if (tenant.name == row.payee) {
          row.unit = tenant.unit;
          last = this->index(index.row(), kUnit);
          break;
        }
      }
      break;
    case kCategory:
      row.category = StoredFormText(text, kCategoryWidth);
      break;
    case kUnit:
      row.unit = StoredFormText(text, kUnitLinkRecordSize);
      break;
    case kMemo:
      row.memo = StoredFormText(text, kMemoWidth);
      break;
    default:
      return false;
  }
  // No roles given, so views refresh every role in the range.
  emit dataChanged(index, last);
  return true;
}

}  // namespace tenvora
