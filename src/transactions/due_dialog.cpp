/*
 * Lists recurring transactions that have fallen due and lets the user enter, adjust or skip them.
 * The constructor builds one table row per occurrence, in the same order as `due_`, so row i
 * always stands for `due_[i]`. Enter reads the rows back through Choices, checks the ticked ones,
 * and passes every choice, ticked or not, to EnterOccurrences. OfferDueTransactions works out what
 * is due from the schedule file and today's date, then either runs `then` at once or shows the
 * dialog without blocking and runs `then` when it closes.
 */
#include "transactions/due_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "common/format.h"
#include "common/typed_number.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "transactions/recurring_fields.h"

namespace tenvora {
namespace {

// The order here is the table's column order and must match the header labels; kColumns counts the
// columns and sets the table's width.
enum Column { kTick, kDate, kPayee, kAmount, kCategory, kUnit, kColumns };

// Clearing the editable flag leaves the cell selectable but blocks typing; the table owns the item
// once setItem takes it.
QTableWidgetItem* ReadOnly(const std::string& text) {
  auto* item = new QTableWidgetItem(Q(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

DueDialog::DueDialog(AppContext& context, std::vector<DueOccurrence> due, QWidget* parent)
    : QDialog(parent), context_(context), due_(std::move(due)) {
  setObjectName(QString::fromUtf8(kDueDialogName));
  setWindowTitle(Q(kDueCaption));
  auto* note = new QLabel(Q(kDueExplanation), this);
  note->setWordWrap(true);

  table_ = new QTableWidget(static_cast<int>(due_.size()), kColumns, this);
  table_->setObjectName(QStringLiteral("dueTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Enter"), QStringLiteral("Date"),
                                     QStringLiteral("Payee"), QStringLiteral("Amount"),
                                     QStringLiteral("Category"), QStringLiteral("Unit")});
  table_->verticalHeader()->hide();
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing or a double click edits a date or an amount; moving between cells does not.
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  for (int row = 0; row < static_cast<int>(due_.size()); ++row) {
    const DueOccurrence& occurrence = due_[static_cast<std::size_t>(row)];
    // The tick cell has a check box but no editable text, and it starts checked, so pressing Enter
    // without changes enters every due row.
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    tick->setCheckState(Qt::Checked);
    table_->setItem(row, kTick, tick);
    // Date and amount items keep their default flags, so they are the only cells whose text can be
    // edited.
    table_->setItem(row, kDate, new QTableWidgetItem(Q(ScheduleDateText(occurrence.date))));
    table_->setItem(row, kPayee, ReadOnly(occurrence.record.Payee));
    auto* amount = new QTableWidgetItem(Q(occurrence.record.Amount));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, kAmount, amount);
    table_->setItem(row, kCategory, ReadOnly(occurrence.record.Category));
    table_->setItem(row, kUnit, ReadOnly(occurrence.record.UnitId));
  }
  table_->resizeColumnsToContents();
  // The first thing to look at, and to change, is the oldest date.
  if (!due_.empty()) table_->setCurrentCell(0, kDate);
  table_->horizontalHeader()->setStretchLastSection(true);

  auto* enter = NewButton(this, "&Enter", "enterButton");
  auto* later = NewButton(this, "&Later", "laterButton");
  enter->setDefault(true);
  connect(enter, &QPushButton::clicked, this, &DueDialog::Enter);
  connect(later, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(enter);
  buttons->addWidget(later);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note);
  layout->addWidget(table_, 1);
  layout->addLayout(buttons);
  resize(TwipsToPixels(10500), TwipsToPixels(5400));
}

// Text is trimmed so stray blanks do not fail parsing; unticked rows are included with `enter`
// false.
std::vector<OccurrenceChoice> DueDialog::Choices() const {
  std::vector<OccurrenceChoice> choices;
  for (int row = 0; row < static_cast<int>(due_.size()); ++row) {
    OccurrenceChoice choice;
    choice.occurrence = due_[static_cast<std::size_t>(row)];
    choice.enter = table_->item(row, kTick)->checkState() == Qt::Checked;
    choice.date_text = S(table_->item(row, kDate)->text().trimmed());
    choice.amount_text = S(table_->item(row, kAmount)->text().trimmed());
    choices.push_back(std::move(choice));
  }
  return choices;
}

void DueDialog::Enter() {
  // A cell still being typed in holds the text the user sees.
  if (QWidget* editor = table_->focusWidget(); editor && editor != table_) {
    // Moving focus off an open editor commits its text into the item, so Choices reads what is on
    // screen.
    table_->setFocus();
  }
  std::vector<OccurrenceChoice> choices = Choices();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    OccurrenceChoice& choice = choices[i];
    // Only ticked rows are checked. The first bad row gets its cell selected and a message, and
    // the dialog stays open.
    if (!choice.enter) continue;
    const int row = static_cast<int>(i);
    const std::optional<Date> date = ParseDateText(choice.date_text);
    if (!date) {
      table_->setCurrentCell(row, kDate);
      context_.dialogs().Message(this, Q(kDueDateNotDate));
      return;
    }
    // The parsed date is written back in schedule form on the choice only; the table cell keeps
    // the user's text.
    choice.date_text = ScheduleDateText(*date);
    const std::optional<Money> amount = ParseTypedNumber(choice.amount_text);
    if (!amount) {
      table_->setCurrentCell(row, kAmount);
      context_.dialogs().Message(this, Q(kScheduleAmountNotNumber));
      return;
    }
    // An amount at the limit in either sign is refused as too large, just as one that is not a
    // number.
    if (amount->TenThousandths() == Money::kMaxTenThousandths ||
        amount->TenThousandths() == -Money::kMaxTenThousandths) {
      table_->setCurrentCell(row, kAmount);
      context_.dialogs().Message(this, Q(kAmountTooLarge));
      return;
    }
  }
  EnterResult result;
  {
    // The hourglass is scoped to the store call, so it is gone before any message box appears.
    Hourglass busy;
    result = EnterOccurrences(context_.Data(), choices);
  }
  // On failure the dialog stays open with the user's edits intact, so Enter can be tried again.
  if (!result.saved) {
    context_.dialogs().Message(
        this,
        QStringLiteral("The recurring transactions could not be entered: ") + Q(result.saved.error),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  if (!result.saved.warning.empty()) {
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(result.saved.warning)), {},
                               MsgButtons::kOk, MsgIcon::kExclamation);
  }
  // The register is told to refresh only when something was entered; the dialog closes even when
  // nothing was.
  if (result.entered > 0) emit context_.RegisterChanged();
  accept();
}

bool OfferDueTransactions(AppContext& context, QWidget* parent, std::function<void()> then) {
  std::vector<DueOccurrence> due =
      DueOccurrences(ReadScheduleFile(context.Data()), ToDate(context.clock().Today()));
  // Nothing due: `then` runs synchronously here and no dialog is created.
  if (due.empty()) {
    if (then) then();
    return false;
  }
  auto* dialog = new DueDialog(context, std::move(due), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::ApplicationModal);
  context.RegisterWindow(kDueDialogName, dialog);
  // `finished` fires on both accept and reject, so `then` runs once whichever button closes the
  // dialog.
  if (then) QObject::connect(dialog, &QDialog::finished, dialog, [then](int) { then(); });
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return true;
}

}  // namespace tenvora
