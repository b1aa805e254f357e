/*
 * Two Qt helpers for the bank windows. The first is a panel of six read-only sum boxes stacking
 * the cash bracket, checks, total, less cash and net deposit. The second is an event filter that
 * maps Enter in chosen fields to callbacks. The panel computes nothing: it shows the texts given
 * to SetTexts and returns them through Texts. Its boxes refuse focus and, once a focus target is
 * set, pass any focus they receive on to it.
 */
#include "bank/deposit_boxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/qt_text.h"

namespace tenvora {
namespace {

// A sunken horizontal line laid across both grid columns to set off the total and the net deposit.
QFrame* Rule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  return rule;
}

}  // namespace

DepositBoxPanel::DepositBoxPanel(QWidget* parent) : QWidget(parent) {
  currency_ = NewBox("currencyBox");
  coin_ = NewBox("coinBox");
  checks_ = NewBox("checksBox");
  total_ = NewBox("totalBox");
  less_cash_ = NewBox("lessCashBox");
  net_deposit_ = NewBox("netDepositBox");
  // The sums stand beside their captions without being tied to them: named for screen readers.
  const std::pair<QWidget*, const char*> spoken[] = {
      {currency_, "Currency"}, {coin_, "Coin"},           {checks_, "Checks"},
      {total_, "Total"},       {less_cash_, "Less Cash"}, {net_deposit_, "Net Deposit"}};
  for (const auto& [box, name] : spoken) box->setAccessibleName(QString::fromUtf8(name));

  auto* cash = new QGroupBox(QStringLiteral("C A S H"), this);
  cash->setObjectName(QStringLiteral("cashBracket"));
  auto* cash_grid = new QGridLayout(cash);
  cash_grid->addWidget(new QLabel(QStringLiteral("Currency"), cash), 0, 0);
  cash_grid->addWidget(currency_, 0, 1);
  cash_grid->addWidget(new QLabel(QStringLiteral("Coin"), cash), 1, 0);
  cash_grid->addWidget(coin_, 1, 1);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(cash, 0, 0, 1, 2);
  // The rows below line up with the boxes inside the bracket.
  const int indent = cash_grid->contentsMargins().left();
  auto label = [this, indent](const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setContentsMargins(indent, 0, 0, 0);
    return l;
  };
  grid->addWidget(label("Checks"), 1, 0);
  grid->addWidget(checks_, 1, 1);
  grid->addWidget(Rule(this), 2, 0, 1, 2);
  auto* total_label = label("TOTAL");
  QFont bold = total_label->font();
  bold.setBold(true);
  total_label->setFont(bold);
  grid->addWidget(total_label, 3, 0);
  grid->addWidget(total_, 3, 1);
  grid->addWidget(label("Less Cash "), 4, 0);
  grid->addWidget(less_cash_, 4, 1);
  grid->addWidget(Rule(this), 5, 0, 1, 2);
  auto* net_label = label("NET DEPOSIT");
  net_label->setFont(bold);
  grid->addWidget(net_label, 6, 0);
  grid->addWidget(net_deposit_, 6, 1);
  net_deposit_->setFont(bold);
  total_->setFont(bold);
  grid->setColumnStretch(1, 1);
}

// Each box is read-only and takes no focus by click or tab. The panel filters the box's events so
// that focus arriving by other means can be redirected.
QLineEdit* DepositBoxPanel::NewBox(const char* object_name) {
  auto* box = new QLineEdit(this);
  box->setObjectName(QString::fromUtf8(object_name));
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setMinimumWidth(110);
  box->installEventFilter(this);
  return box;
}

void DepositBoxPanel::SetTexts(const DepositBoxes& boxes) {
  currency_->setText(Q(boxes.currency));
  coin_->setText(Q(boxes.coin));
  checks_->setText(Q(boxes.checks));
  total_->setText(Q(boxes.total));
  less_cash_->setText(Q(boxes.less_cash));
  net_deposit_->setText(Q(boxes.net_deposit));
}

// Returns the six texts in the order SetTexts reads them: currency, coin, checks, total, less
// cash, net deposit.
DepositBoxes DepositBoxPanel::Texts() const {
  return {S(currency_->text()), S(coin_->text()),      S(checks_->text()),
          S(total_->text()),    S(less_cash_->text()), S(net_deposit_->text())};
}

// With a target set, the FocusIn is consumed and focus moves to the target; with none, the event
// passes on unchanged.
bool DepositBoxPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && focus_target_) {
    focus_target_->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// One filter object serves every registered field. If a field is registered twice, the step stored
// first is the one that runs.
void EnterSteps::On(QWidget* field, std::function<void()> step) {
  field->installEventFilter(this);
  steps_.emplace_back(field, std::move(step));
}

// Non-key events pass to the base filter, and keys other than Return and Enter pass through
// untouched. When the watched widget is a combo with its list open, Enter is left alone so it
// picks the highlighted entry. For a matched field the step runs and the key is consumed, so the
// widget never sees that Enter.
bool EnterSteps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  auto* combo = qobject_cast<QComboBox*>(watched);
  if (combo && combo->view() && combo->view()->isVisible()) return false;
  for (auto& [field, step] : steps_) {
    if (field == watched) {
      step();
      return true;
    }
  }
  // A widget with no registered step keeps its Enter.
  return false;
}

}  // namespace tenvora
