/*
 * Shows one saved deposit at a time. LoadDates fills the date list from Deposit.Lst. Choosing a
 * row makes ChooseDate reread both lists, fill the eight cash fields, the check listing and the
 * boxes, and remember the date and its Less Cash. PrintHistory prints what the window shows.
 * MainMenu passes the shown cash fields and the remembered Less Cash into the held amounts, then
 * hands control back by signal. Closing the window only hides it.
 */
#include "bank/history_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "bank/deposit_boxes.h"
#include "bank/deposit_files.h"
#include "bank/deposit_listing.h"
#include "context/app_context.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {
namespace {

const char kDepositListMessage[] = "Could not find or open the file 'Deposit.lst'";
const char kChecksListMessage[] = "Could not find or open the file 'Checks.lst'";

constexpr std::array<const char*, 8> kCashCaptions = {"500's", "100's", "50's", "20's",
                                                      "10's",  "5's",   "1's",  "Change"};
constexpr std::array<const char*, 8> kCashNames = {"bills500Edit", "bills100Edit", "bills50Edit",
                                                   "bills20Edit",  "bills10Edit",  "bills5Edit",
                                                   "bills1Edit",   "changeEdit"};

}  // namespace

History::History(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("History"));
  setWindowTitle(QStringLiteral("Vaultix!"));

  dates_ = new QListWidget(this);
  dates_->setObjectName(QStringLiteral("depositDateList"));
  checks_ = new QListWidget(this);
  checks_->setObjectName(QStringLiteral("checkListing"));
  boxes_ = new DepositBoxPanel(this);
  auto* print = NewButton(this, "&Print", "printButton");
  main_menu_ = NewButton(this, "&Main Menu", "mainMenuButton");

  auto* cash_grid = new QGridLayout;
  for (std::size_t i = 0; i < cash_.size(); ++i) {
    cash_[i] = NewLineEdit(this, kCashNames[i]);
    cash_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int row = static_cast<int>(i);
    cash_grid->addWidget(NewLabel(this, kCashCaptions[i], cash_[i]), row, 0, Qt::AlignRight);
    auto* sign = new QLabel(QStringLiteral("$"), this);
    sign->setFixedWidth(14);
    sign->setAlignment(Qt::AlignCenter);
    cash_grid->addWidget(sign, row, 1);
    cash_grid->addWidget(cash_[i], row, 2);
  }

  auto* date_column = new QVBoxLayout;
  date_column->addWidget(NewLabel(this, "Deposit Date"));
  date_column->addWidget(dates_, 1);
  auto* check_column = new QVBoxLayout;
  check_column->addWidget(NewLabel(this, "Check Listing"));
  check_column->addWidget(checks_, 1);
  auto* commands = new QHBoxLayout;
  commands->addWidget(print);
  commands->addWidget(main_menu_);
  check_column->addLayout(commands);

  auto* cash_column = new QVBoxLayout;
  cash_column->addLayout(cash_grid);
  cash_column->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addLayout(date_column, 2);
  body->addLayout(cash_column, 3);
  body->addWidget(boxes_, 4, Qt::AlignTop);
  body->addLayout(check_column, 3);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);

  // Enter moves through the eight cash fields in order and then from "Change" to "&Main Menu"; the
  // last entry of `order` needs no step of its own.
  std::vector<QWidget*> order(cash_.begin(), cash_.end());
  order.push_back(main_menu_);
  auto* enter = new EnterSteps(this);
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    QWidget* next = order[i + 1];
    enter->On(order[i], [next] { next->setFocus(Qt::TabFocusReason); });
  }
  boxes_->SetFocusTarget(main_menu_);

  // Only a change of current row loads a deposit; LoadDates blocks this signal while it refills
  // the list.
  connect(dates_, &QListWidget::currentRowChanged, this, &History::ChooseDate);
  connect(print, &QPushButton::clicked, this, &History::PrintHistory);
  connect(main_menu_, &QPushButton::clicked, this, &History::MainMenu);
  // Escape leaves as "&Main Menu" does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, main_menu_,
          &QPushButton::click);

  resize(TwipsToPixels(12600), TwipsToPixels(5000));
}

bool History::LoadDates() {
  {
    // Signals are blocked so that clearing the list does not reach ChooseDate.
    const QSignalBlocker quiet(dates_);
    dates_->clear();
  }
  bool readable = false;
  const std::vector<Record> deposits = ReadDepositRecords(context_.Data(), &readable);
  // On failure the list stays empty, and the caller leaves the window hidden.
  if (!readable) {
    context_.dialogs().Message(this, QString::fromUtf8(kDepositListMessage));
    return false;
  }
  const QSignalBlocker quiet(dates_);
  // There is one row per record, in file order, so a date saved twice appears twice; a record with
  // no fields gives an empty row.
  for (const Record& record : deposits) dates_->addItem(Q(record.empty() ? "" : record[0]));
  // No row is current, so a deposit is loaded only when the user picks a row.
  dates_->setCurrentRow(-1);
  return true;
}

void History::Present() {
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
  dates_->setFocus(Qt::OtherFocusReason);
}

void History::ChooseDate(int row) {
  // Guards against the -1 that an empty or cleared list reports.
  if (row < 0 || row >= dates_->count()) return;
  const std::string date = S(dates_->item(row)->text());
  bool deposits_readable = false;
  // Both lists are read again on every choice rather than kept from LoadDates, so a row shows the
  // files as they are now.
  const std::vector<Record> deposits = ReadDepositRecords(context_.Data(), &deposits_readable);
  if (!deposits_readable) {
    context_.dialogs().Message(this, QString::fromUtf8(kDepositListMessage));
    return;
  }
  bool checks_readable = false;
  const std::vector<Record> checks = ReadCheckRecords(context_.Data(), &checks_readable);
  // The date is matched by its text, so either of two rows with the same date shows the last
  // record of that date.
  const HistoryDeposit deposit = FindHistoryDeposit(deposits, checks, date);

  chosen_date_ = date;
  chosen_less_cash_ = deposit.less_cash;
  for (std::size_t i = 0; i < cash_.size(); ++i) cash_[i]->setText(Q(deposit.cash[i]));
  checks_->clear();
  for (const std::string& amount : deposit.checks) checks_->addItem(Q(amount));
  boxes_->SetTexts(HistoryBoxTexts(deposit));
  // An unreadable Checks.Lst does not stop the choice: the window is filled first, and then the
  // message tells the user.
  if (!checks_readable) context_.dialogs().Message(this, QString::fromUtf8(kChecksListMessage));
}

void History::PrintHistory() {
  Hourglass busy;
  // The cash fields are printed as they now stand, edits included, while the boxes keep the texts
  // ChooseDate set.
  PrintListing(context_.printer(), "Deposit History",
               HistoryListing(chosen_date_, CheckListing(), CashFieldTexts(), boxes_->Texts()));
}

void History::MainMenu() {
  // Before any date is chosen, `chosen_less_cash_` is a default Money.
  TakeHistoryAmounts(CashFieldTexts(), chosen_less_cash_, context_.Deposit());
  hide();
  emit LeftByMainMenu();
}

std::array<std::string, 8> History::CashFieldTexts() const {
  std::array<std::string, 8> fields;
  for (std::size_t i = 0; i < cash_.size(); ++i) fields[i] = S(cash_[i]->text());
  return fields;
}

std::vector<std::string> History::CheckListing() const {
  std::vector<std::string> rows;
  for (int i = 0; i < checks_->count(); ++i) rows.push_back(S(checks_->item(i)->text()));
  return rows;
}

void History::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window alive for reuse. Dismissed, unlike LeftByMainMenu, passes
  // nothing to the held amounts.
  event->ignore();
  hide();
  emit Dismissed();
}

}  // namespace tenvora
