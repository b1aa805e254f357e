/*
 * The currency window lets the user type the seven bill fields, change and cash kept back either
 * as dollar amounts or, for the converted bill fields, as counts of bills, and it shows a running
 * "Total Cash". Switching modes rewrites the fields through SwitchCashMode and relabels the bill
 * signs. Enter in each field recomputes the total and moves focus down the column. Leaving by
 * "&Main Menu", Escape or the title bar converts the fields back to amounts before writing
 * currency, coin and less cash into the context's held deposit. The window is only hidden on
 * leaving, so typed fields are still there when it is shown again.
 */
#include "bank/cash_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "bank/deposit_boxes.h"
#include "common/format.h"
#include "context/app_context.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {
namespace {

// The three tables share one order, largest bill first, and index i of each belongs to bill row i;
// bills_ and signs_ follow that order too.
constexpr std::array<const char*, 7> kBillCaptions = {"500's", "100's", "50's", "20's",
                                                      "10's",  "5's",   "1's"};
constexpr std::array<const char*, 7> kBillNames = {"bills500Edit", "bills100Edit", "bills50Edit",
                                                   "bills20Edit",  "bills10Edit",  "bills5Edit",
                                                   "bills1Edit"};
constexpr std::array<const char*, 7> kSignNames = {"sign500Label", "sign100Label", "sign50Label",
                                                   "sign20Label",  "sign10Label",  "sign5Label",
                                                   "sign1Label"};

// Builds the narrow sign label between a caption and its field. ChooseMode later rewrites only the
// seven bill signs held in signs_, so the change and less-cash signs made here always read "$".
QLabel* Sign(QWidget* parent, const char* object_name) {
  auto* sign = new QLabel(QStringLiteral("$"), parent);
  sign->setObjectName(QString::fromUtf8(object_name));
  sign->setFixedWidth(14);
  sign->setAlignment(Qt::AlignCenter);
  return sign;
}

}  // namespace

Cash::Cash(AppContext& context, QWidget* parent) : QWidget(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("Cash"));
  setWindowTitle(QStringLiteral("Vaultix!"));

  auto* grid = new QGridLayout;
  // Each pass fills grid row i with the caption in column 0, the sign in column 1 and the field in
  // column 2, which is why change and less cash take rows 7 and 8.
  for (std::size_t i = 0; i < bills_.size(); ++i) {
    bills_[i] = NewLineEdit(this, kBillNames[i]);
    bills_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    signs_[i] = Sign(this, kSignNames[i]);
    const int row = static_cast<int>(i);
    grid->addWidget(NewLabel(this, kBillCaptions[i], bills_[i]), row, 0, Qt::AlignRight);
    grid->addWidget(signs_[i], row, 1);
    grid->addWidget(bills_[i], row, 2);
  }
  change_ = NewLineEdit(this, "changeEdit");
  change_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  less_cash_ = NewLineEdit(this, "lessCashEdit");
  less_cash_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(NewLabel(this, "Change", change_), 7, 0, Qt::AlignRight);
  grid->addWidget(Sign(this, "signChangeLabel"), 7, 1);
  grid->addWidget(change_, 7, 2);
  grid->addWidget(NewLabel(this, "Less Cash", less_cash_), 8, 0, Qt::AlignRight);
  grid->addWidget(Sign(this, "signLessCashLabel"), 8, 1);
  grid->addWidget(less_cash_, 8, 2);

  amount_option_ = new QRadioButton(QStringLiteral("Amount"), this);
  amount_option_->setObjectName(QStringLiteral("amountOption"));
  // Amount starts checked to match mode_'s initial kAmount; this happens before the toggled
  // connections below, so no conversion runs.
  amount_option_->setChecked(true);
  cash_option_ = new QRadioButton(QStringLiteral("Cash"), this);
  cash_option_->setObjectName(QStringLiteral("cashOption"));
  auto* options = new QGroupBox(this);
  auto* options_layout = new QVBoxLayout(options);
  options_layout->addWidget(amount_option_);
  options_layout->addWidget(cash_option_);

  total_ = new QLabel(QStringLiteral("$.00"), this);
  total_->setObjectName(QStringLiteral("totalCashLabel"));
  total_->setFrameShape(QFrame::Panel);
  total_->setFrameShadow(QFrame::Sunken);
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total_->setMinimumWidth(110);
  // Matching a line edit's height keeps the total panel level with the fields.
  total_->setMinimumHeight(change_->sizeHint().height());
  QFont bold = total_->font();
  bold.setBold(true);
  total_->setFont(bold);
  main_menu_ = NewButton(this, "&Main Menu", "mainMenuButton");

  auto* side = new QVBoxLayout;
  side->addWidget(options);
  side->addSpacing(12);
  side->addWidget(NewLabel(this, "Total Cash"));
  side->addWidget(total_);
  side->addStretch(1);
  side->addWidget(main_menu_);

  auto* body = new QHBoxLayout;
  body->addLayout(grid, 1);
  body->addSpacing(16);
  body->addLayout(side);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewWindowCaption(this, QStringLiteral("Cash"), "titleLabel"), 0,
                    Qt::AlignHCenter);
  layout->addLayout(body, 1);

  // Enter recomputes the total and moves on, down the fields and then to "&Main Menu".
  std::vector<QWidget*> order(bills_.begin(), bills_.end());
  order.push_back(change_);
  order.push_back(less_cash_);
  order.push_back(main_menu_);
  auto* enter = new EnterSteps(this);
  // The loop stops one short, so the last widget, "&Main Menu", gets no step. For example, Enter
  // in the 1's field updates the total and moves to Change, and Enter in Less Cash moves to the
  // button.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    QWidget* next = order[i + 1];
    enter->On(order[i], [this, next] {
      UpdateTotal();
      next->setFocus(Qt::TabFocusReason);
    });
  }

  // Only the button that turns on acts; the other button's toggled(false) is ignored, so one click
  // gives one ChooseMode.
  connect(amount_option_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseMode(CashMode::kAmount);
  });
  connect(cash_option_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseMode(CashMode::kCount);
  });
  connect(main_menu_, &QPushButton::clicked, this, &Cash::MainMenu);
  // Escape leaves as "&Main Menu" does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, main_menu_,
          &QPushButton::click);

  resize(TwipsToPixels(6000), TwipsToPixels(5400));
}

// Each time the window is shown, focus starts in the 500's field.
void Cash::Present() {
  CentreOnScreen(this);
  show();
  raise();
  activateWindow();
  bills_[0]->setFocus(Qt::OtherFocusReason);
}

// Reads the widgets back as plain strings, in the same field order that SetFields writes.
CashFields Cash::Fields() const {
  CashFields fields;
  for (std::size_t i = 0; i < bills_.size(); ++i) fields.bills[i] = S(bills_[i]->text());
  fields.change = S(change_->text());
  fields.less_cash = S(less_cash_->text());
  return fields;
}

void Cash::SetFields(const CashFields& fields) {
  for (std::size_t i = 0; i < bills_.size(); ++i) bills_[i]->setText(Q(fields.bills[i]));
  change_->setText(Q(fields.change));
  less_cash_->setText(Q(fields.less_cash));
}

// The early return makes repeat calls harmless and ends the re-entry caused by setChecked below,
// whose toggled signal calls back here after mode_ is already set. The fields are converted before
// mode_ changes because SwitchCashMode is told only the target mode.
void Cash::ChooseMode(CashMode mode) {
  if (mode == mode_) return;
  SetFields(SwitchCashMode(Fields(), mode));
  mode_ = mode;
  const QString sign = mode == CashMode::kCount ? QStringLiteral("X") : QStringLiteral("$");
  for (QLabel* label : signs_) label->setText(sign);
  // The option buttons follow when the mode is chosen from code.
  (mode == CashMode::kCount ? cash_option_ : amount_option_)->setChecked(true);
  UpdateTotal();
}

// TotalCash uses mode_ to decide whether the converted bill fields hold counts or amounts, so the
// total is in dollars in either mode.
void Cash::UpdateTotal() { total_->setText(Q(FormatMoney(TotalCash(Fields(), mode_), "$#.00"))); }

// Returning to amounts first matters because TakeCashAmounts reads every bill field as dollars;
// counts left in place would be held as if they were amounts. The window is hidden before the
// signal is emitted.
void Cash::MainMenu() {
  ChooseMode(CashMode::kAmount);
  TakeCashAmounts(Fields(), context_.Deposit());
  hide();
  emit LeftByMainMenu();
}

void Cash::closeEvent(QCloseEvent* event) {
  // Leaving by the title bar sets the held amounts as "&Main Menu" does, so the slip, the
  // listing and the history agree.
  event->ignore();
  // The ignored event leaves the widget alive; MainMenu then hides it, so the same window and its
  // fields are reused next time.
  MainMenu();
}

}  // namespace tenvora
