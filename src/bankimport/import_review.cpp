/*
 * Takes a bank statement from file choice to entered transactions. ImportBankStatement asks for a
 * file and hands it to ImportBankStatementFile. That function reads the file under a size cap,
 * reads OFX or QFX directly, or asks BankMapDialog for the CSV columns. ProposeWithProgress then
 * loads the import knowledge, proposes rows and matches them against the register under a
 * cancellable progress dialog. The rows open in an ImportReview dialog, where cells are edited
 * through ImportCellDelegate and lines are ticked. Enter checks the rows, writes them with
 * EnterImportRows and emits RegisterChanged. Any failure before review shows a message and returns
 * nullptr or nullopt.
 */
#include "bankimport/import_review.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "bankimport/bank_map_dialog.h"
#include "bankimport/import_rows_model.h"
#include "common/format.h"
#include "context/app_context.h"
#include "data/category_lists.h"
#include "data/io_faults.h"
#include "data/unit_records.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "statements/bank_maps.h"
#include "statements/import_store.h"
#include "statements/ofx_statement.h"

namespace tenvora {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Drops empty items and exact duplicates, then sorts ignoring case, so entries that differ only in
// case both stay.
QStringList Sorted(const std::vector<std::string>& items) {
  QStringList list;
  for (const std::string& item : items) {
    if (!item.empty() && !list.contains(Q(item))) list << Q(item);
  }
  list.sort(Qt::CaseInsensitive);
  return list;
}

// The cells are edited with the entry window's drop-downs: payees, the row type's categories,
// the units and the month memos; the type from its five letters.
class ImportCellDelegate : public QStyledItemDelegate {
 public:
  // Payees, units and memos are loaded once, when the delegate is made. Categories are loaded each
  // time an editor opens, because they depend on the row's type.
  ImportCellDelegate(AppContext& context, QObject* parent)
      : QStyledItemDelegate(parent), context_(context) {
    payees_ = Sorted(LoadPayeeList(context_.Data(), context_.Lists()).rows);
    for (const UnitRecord& unit : ReadUnits(context_.Data())) units_ << Q(unit.UnitId);
    // One memo per month: MonthName of 1 to 12 followed by " Payment".
    for (int month = 1; month <= 12; ++month) memos_ << Q(MonthName(month) + " Payment");
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cellEditor"));
    switch (index.column()) {
      case ImportRowsModel::kType:
        for (CategoryType type :
             {CategoryType::kIncome, CategoryType::kExpense, CategoryType::kDeposit,
              CategoryType::kCredit, CategoryType::kFee}) {
          combo->addItem(TypeText(type));
        }
        // Returns before setEditable, so the type editor is the one fixed list, limited to these
        // five types.
        return combo;
      case ImportRowsModel::kPayee:
        combo->addItems(payees_);
        break;
      case ImportRowsModel::kCategory: {
        // The category list follows the type cell of the same row. A type letter that
        // TypeFromLetter cannot read falls back to income.
        const QString letter = index.sibling(index.row(), ImportRowsModel::kType).data().toString();
        const CategoryType type =
            TypeFromLetter(letter.toStdString()).value_or(CategoryType::kIncome);
        combo->addItems(Sorted(LoadCategoryList(context_.Data(), type, context_.Lists()).rows));
        break;
      }
      case ImportRowsModel::kUnit:
        combo->addItems(units_);
        break;
      case ImportRowsModel::kMemo:
        combo->addItems(memos_);
        break;
      // Any other column gets an empty editable combo.
      default:
        break;
    }
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (combo->isEditable()) {
      combo->setEditText(text);
    } else {
      // Selects the matching type, or the first item when the text is not in the list (findText
      // gives -1).
      combo->setCurrentIndex(std::max(0, combo->findText(text)));
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    // For an editable combo, currentText is whatever was typed. Text outside the list is still
    // stored; NoInsert only keeps it out of the list.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  AppContext& context_;
  QStringList payees_;
  QStringList units_;
  QStringList memos_;
};

}  // namespace

ImportReview::ImportReview(AppContext& context, std::string account, std::vector<ImportRow> rows,
                           std::vector<ImportKnowledge::Tenant> tenants, const QString& file_name,
                           QWidget* parent)
    : QDialog(parent), context_(context), account_(std::move(account)) {
  setObjectName(QStringLiteral("importReviewWindow"));
  setWindowTitle(QString::fromUtf8(kImportTitle) + QStringLiteral(" - ") + file_name);
  // The model takes the rows and tenants and is parented to the dialog.
  model_ = new ImportRowsModel(std::move(rows), std::move(tenants), this);

  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(QStringLiteral(
      "Check each line's payee, category, unit and memo (double-click a cell to change it) and "
      "tick the lines to enter. Lines already in the register start unticked."));
  intro->setWordWrap(true);
  layout->addWidget(intro);

  grid_ = new QTableView;
  grid_->setObjectName(QStringLiteral("importGrid"));
  grid_->setModel(model_);
  grid_->setItemDelegate(new ImportCellDelegate(context_, grid_));
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  grid_->horizontalHeader()->setStretchLastSection(false);
  // One width per model column; this array must hold kColumnCount entries.
  const int widths[] = {46, 84, 190, 90, 40, 190, 150, 56, 200, 110};
  for (int c = 0; c < ImportRowsModel::kColumnCount; ++c) grid_->setColumnWidth(c, widths[c]);
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("summaryLabel"));
  bottom->addWidget(summary_, 1);
  auto* tick_all = new QPushButton(QStringLiteral("Tick &All"));
  tick_all->setObjectName(QStringLiteral("tickAllButton"));
  auto* untick_all = new QPushButton(QStringLiteral("&Untick All"));
  untick_all->setObjectName(QStringLiteral("untickAllButton"));
  enter_button_ = new QPushButton(QStringLiteral("&Enter"));
  enter_button_->setObjectName(QStringLiteral("enterButton"));
  enter_button_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
  cancel->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {tick_all, untick_all, enter_button_, cancel}) {
    bottom->addWidget(button);
  }
  layout->addLayout(bottom);

  connect(tick_all, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(untick_all, &QPushButton::clicked, this, [this] { TickAll(false); });
  connect(enter_button_, &QPushButton::clicked, this, &ImportReview::Enter);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Keeps the summary current as lines are ticked and unticked.
  connect(model_, &ImportRowsModel::TicksChanged, this, &ImportReview::UpdateSummary);
  UpdateSummary();
  resize(1200, 560);
}

void ImportReview::UpdateSummary() {
  int already = 0;
  // Counts lines already in the register whether they are ticked or not.
  for (const ImportRow& row : model_->Rows()) already += row.already_entered ? 1 : 0;
  summary_->setText(QStringLiteral("%1 lines, %2 already entered; %3 ticked to enter.")
                        .arg(model_->rowCount())
                        .arg(already)
                        .arg(model_->TickedCount()));
}

void ImportReview::TickAll(bool ticked) {
  for (int r = 0; r < model_->rowCount(); ++r) {
    // Goes through setData for each row, as a click on the tick box would.
    model_->setData(model_->index(r, ImportRowsModel::kTick), ticked ? Qt::Checked : Qt::Unchecked,
                    Qt::CheckStateRole);
  }
}

void ImportReview::Enter() {
  Dialogs& dialogs = context_.dialogs();
  const std::vector<ImportRow>& rows = model_->Rows();
  const int ticked = model_->TickedCount();
  if (ticked == 0) {
    dialogs.Message(this, QStringLiteral("No line is ticked, so nothing was entered."));
    return;
  }
  // The check is given every row, not only the ticked ones; a non-empty string is the message to
  // show.
  if (std::string missing = MissingImportField(rows); !missing.empty()) {
    dialogs.Message(this, Q(missing), {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  EnterImportResult result;
  {
    Hourglass busy;
    result = EnterImportRows(context_.Data(), account_, rows, context_.Lists());
  }
  // Zero entered means nothing was written, and the reason is in result.saved.error.
  if (result.entered == 0) {
    dialogs.Message(this,
                    QStringLiteral("Nothing was entered: %1. The register is as it was.")
                        .arg(Q(result.saved.error)),
                    {}, MsgButtons::kOk, MsgIcon::kStop);
    return;
  }
  // Numbers run in sequence from result.first. For example, first 120 with 3 entered gives 120 to
  // 122.
  const int last = result.first + result.entered - 1;
  QString text = result.entered == 1
                     ? QStringLiteral("1 transaction was entered (number %1).").arg(result.first)
                     : QStringLiteral("All %1 transactions were entered (numbers %2 to %3).")
                           .arg(result.entered)
                           .arg(result.first)
                           .arg(last);
  if (result.completed_from_journal) {
    text += QStringLiteral(" The change was interrupted (%1) and completed from its journal.")
                .arg(Q(result.saved.error));
  }
  if (!result.saved.warning.empty())
    text += QStringLiteral("\n\n") + Q(UnconfirmedSaveMessage(result.saved.warning));
  for (const std::string& error : result.list_errors) {
    text +=
        QStringLiteral("\n\nA new payee or category could not be added to its list: ") + Q(error);
  }
  dialogs.Message(this, text, {}, MsgButtons::kOk, MsgIcon::kInformation);
  // Tells other windows the register changed before this dialog closes.
  emit context_.RegisterChanged();
  accept();
}

std::optional<std::vector<ImportRow>> ProposeWithProgress(AppContext& context, QWidget* parent,
                                                          const Statement& statement,
                                                          ImportKnowledge* knowledge) {
  std::string error;
  std::vector<ImportRow> rows;
  {
    Hourglass busy;
    if (!ReadImportKnowledge(context.Data(), knowledge, &error)) {
      context.dialogs().Message(parent, Q(error) + QStringLiteral(". Nothing was imported."), {},
                                MsgButtons::kOk, MsgIcon::kExclamation);
      return std::nullopt;
    }
    rows = ProposeRows(statement, *knowledge);
  }
  // The bar runs from 0 to 1000, so done * 1000 / total fits an int. For example, 3 of 8 done
  // shows 375, and a total of 0 shows the bar full.
  QProgressDialog progress(QStringLiteral("Matching the statement with the register..."),
                           QStringLiteral("&Cancel"), 0, 1000, parent);
  progress.setObjectName(QStringLiteral("matchProgress"));
  progress.setWindowTitle(QString::fromUtf8(kImportTitle));
  progress.setWindowModality(Qt::WindowModal);
  // Appears only if matching lasts over half a second. With auto close and auto reset off,
  // reaching 1000 neither hides the dialog nor clears wasCanceled.
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  RegisterPassResult pass =
      MatchAgainstRegister(context.Data(), rows, [&](int64_t done, int64_t total) {
        progress.setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 1000);
        // The callback's result is whether to go on, which is false once Cancel is pressed.
        return !progress.wasCanceled();
      });
  progress.close();
  // A cancel returns without a message.
  if (pass.cancelled) return std::nullopt;
  if (!pass.ok) {
    context.dialogs().Message(
        parent,
        QStringLiteral("The register could not be read: %1. Nothing was imported.")
            .arg(Q(pass.error)),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return std::nullopt;
  }
  return rows;
}

ImportReview* ImportBankStatementFile(AppContext& context, const QString& path) {
  QWidget* parent = context.MainWindow();
  Dialogs& dialogs = context.dialogs();
  const QString file_name = QFileInfo(path).fileName();
  const std::string label = file_name.toStdString();
  // A statement is at most a few megabytes; this bounds what a wrong file costs.
  constexpr std::size_t kMaxStatementBytes = std::size_t{256} << 20;
  std::string bytes;
  std::string error;
  {
    Hourglass busy;
    if (!ReadFileBytes(path.toStdString(), kMaxStatementBytes, &bytes, &error)) {
      dialogs.Message(parent, Q(error), {}, MsgButtons::kOk, MsgIcon::kExclamation);
      return nullptr;
    }
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  // A file counts as OFX by its .ofx or .qfx suffix, or by LooksLikeOfx on its bytes. The OFX
  // reader then reads the file again by path.
  const bool ofx =
      suffix == QStringLiteral("ofx") || suffix == QStringLiteral("qfx") || LooksLikeOfx(bytes);
  StatementRead read;
  if (ofx) {
    Hourglass busy;
    read = ReadOfxStatement(path.toStdString(), label);
  } else {
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) {
      dialogs.Message(parent, Q(StatementError(label, 1, "the file is empty")), {}, MsgButtons::kOk,
                      MsgIcon::kExclamation);
      return nullptr;
    }
    // The by-value parameter receives a copy, so bytes stays whole for the full read below, while
    // the dialog keeps only its start.
    BankMapDialog columns(context, bytes, file_name, parent);
    if (columns.exec() != QDialog::Accepted) return nullptr;
    Hourglass busy;
    // Reads the whole file with the accepted mapping; the dialog had tested only its first 16 KB.
    read = ReadCsvStatement(bytes, columns.Mapping(), label);
  }
  if (!read.ok) {
    dialogs.Message(parent, Q(read.error), {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return nullptr;
  }
  ImportKnowledge knowledge;
  std::optional<std::vector<ImportRow>> rows =
      ProposeWithProgress(context, parent, read.statement, &knowledge);
  if (!rows) return nullptr;
  // The tenants come from the knowledge filled in by ProposeWithProgress.
  auto* review = new ImportReview(context, read.statement.account, std::move(*rows),
                                  std::move(knowledge.tenants), file_name, parent);
  // Deleted when closed, so the returned pointer is valid only while the review is open.
  review->setAttribute(Qt::WA_DeleteOnClose);
  review->show();
  return review;
}

void ImportBankStatement(AppContext& context) {
  const QString path = context.dialogs().OpenFileName(
      context.MainWindow(), QString::fromUtf8(kImportTitle), QString(),
      QStringLiteral("Bank Statements (*.ofx *.qfx *.csv *.txt);;All Files (*)"));
  // An empty path means the file choice was cancelled.
  if (path.isEmpty()) return;
  ImportBankStatementFile(context, path);
}

}  // namespace tenvora
