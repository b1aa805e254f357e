/*
 * Builds the modal general information dialog: a grid of captioned, bold, selectable value labels.
 * They are filled once at load from the units, the tenants and the context's kept register
 * summary. Only the money figures are filled again, whenever the context signals RegisterChanged.
 * BalanceColour is a helper parented to the balance label; it keeps a negative balance readable
 * across palette changes. Build closes any open instance before registering the new one, and any
 * close brings the main window back.
 */
#include "reports/gen_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "data/register.h"
#include "platform/clock.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {

namespace {

// The loss colour before ReadableOn adjusts it against the window's background.
const QColor kDarkRed(128, 0, 0);

// The balance's colour, kept through a switch of the desktop's scheme: a loss in dark red
// made readable on the scheme's window, otherwise the scheme's own text colour.
class BalanceColour : public QObject {
 public:
  // Parented to the label, so it is deleted with it; the object name lets Of find this helper
  // again instead of installing a second filter.
  explicit BalanceColour(QLabel* balance) : QObject(balance), balance_(balance) {
    setObjectName(QStringLiteral("balanceColour"));
    balance->installEventFilter(this);
  }
  // Every ShowSummary call goes through here: the first one creates the helper and later ones
  // reuse it, searching direct children only.
  static BalanceColour* Of(QLabel* balance) {
    QObject* kept =
        balance->findChild<QObject*>(QStringLiteral("balanceColour"), Qt::FindDirectChildrenOnly);
    return kept ? static_cast<BalanceColour*>(kept) : new BalanceColour(balance);
  }
  void Show(bool negative) {
    negative_ = negative;
    Apply();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // ApplicationPaletteChange covers a scheme switch. A PaletteChange raised by Apply's own
    // setPalette is skipped through applying_, or each Apply would set off another. Returning
    // false lets the label handle the event as well.
    if (event->type() == QEvent::ApplicationPaletteChange ||
        (event->type() == QEvent::PaletteChange && !applying_)) {
      Apply();
    }
    return false;
  }

 private:
  void Apply() {
    applying_ = true;
    if (!negative_) {
      // A default palette drops the dark red, so the label follows the scheme's text colour again.
      balance_->setPalette(QPalette());
    } else {
      QPalette palette = balance_->palette();
      // The background comes from the application palette for this widget, not from the label's
      // own palette, which Apply itself changes.
      palette.setColor(
          QPalette::WindowText,
          ReadableOn(kDarkRed, QApplication::palette(balance_).color(QPalette::Window)));
      balance_->setPalette(palette);
    }
    applying_ = false;
  }

  QLabel* balance_;
  bool negative_ = false;
  bool applying_ = false;
};

}  // namespace

GenForm::GenForm(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QString::fromUtf8(kGenFormName));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Tenvora"));

  auto* frame = new QGroupBox(QStringLiteral("General Information"), this);
  frame->setObjectName(QStringLiteral("generalInfoFrame"));
  auto* grid = new QGridLayout(frame);
  grid->setHorizontalSpacing(TwipsToPixels(600));
  // Money in the first column, units and tenants in the second, leases in the third.
  balance_ = AddFigure(grid, 0, 0, "This Year's Balance", "balanceValue");
  // AddFigure takes the column before the row, so each group of these calls stacks down one grid
  // column.
  last_rent_payment_ = AddFigure(grid, 0, 1, "Date of Last Rent Payment", "lastRentPaymentValue");
  expenses_ = AddFigure(grid, 0, 2, "Total Expenses This Year", "expensesValue");
  income_ = AddFigure(grid, 0, 3, "Total Income This Year", "incomeValue");
  deposits_ = AddFigure(grid, 0, 4, "Deposits Collected", "depositsValue");
  units_ = AddFigure(grid, 1, 0, "Number of Units", "unitsValue");
  tenants_ = AddFigure(grid, 1, 1, "Number of Tenants", "tenantsValue");
  vacancies_ = AddFigure(grid, 1, 2, "Number of Vacancies", "vacanciesValue");
  occupancy_rate_ = AddFigure(grid, 1, 3, "Occupancy Rate", "occupancyRateValue");
  expiring_90_ = AddFigure(grid, 2, 0, "Leases Expiring in 90 Days", "expiring90Value");
  expiring_60_ = AddFigure(grid, 2, 1, "Leases Expiring in 60 Days", "expiring60Value");
  expiring_30_ = AddFigure(grid, 2, 2, "Leases Expiring in 30 Days", "expiring30Value");
  expired_ = AddFigure(grid, 2, 3, "Leases Currently Expired", "expiredValue");
  summary_note_ = new QLabel(frame);
  summary_note_->setObjectName(QStringLiteral("summaryNote"));
  summary_note_->setWordWrap(true);
  summary_note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_note_->setStyleSheet(QStringLiteral("color: #800000;"));
  summary_note_->hide();
  // Row 5 lies below the tallest column (rows 0 to 4), and the note spans three columns; the
  // stretch on row 10 keeps every row at the top.
  grid->addWidget(summary_note_, 5, 0, 1, 3);
  grid->setRowStretch(10, 1);

  auto* main_menu = NewButton(this, "&Main Menu", "mainMenuButton");
  connect(main_menu, &QPushButton::clicked, this, &GenForm::close);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(main_menu);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(bottom);

  PlaceOverMainWindow(this, context_.MainWindow());
  {
    // The hourglass covers only the two loads, so it is gone before the dialog is shown.
    Hourglass busy;
    ShowProperty(FormatPropertyTexts(
        ReadPropertyFigures(context_.Data(), ToDate(context_.clock().Today()))));
    ShowSummary(FormatSummaryTexts(context_.Summary().Current()));
  }
  // The connection has this dialog as receiver, so Qt drops it when the dialog is destroyed.
  connect(&context_, &AppContext::RegisterChanged, this, &GenForm::RecomputeSummary);
}

QLabel* GenForm::AddFigure(QGridLayout* grid, int column, int row, const char* caption,
                           const char* name) {
  auto* parent = grid->parentWidget();
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  auto* value = new QLabel(parent);
  value->setObjectName(QString::fromUtf8(name));
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = value->font();
  bold.setBold(true);
  value->setFont(bold);
  auto* cell = new QVBoxLayout;
  cell->setSpacing(1);
  cell->addWidget(label);
  cell->addWidget(value);
  cell->addSpacing(TwipsToPixels(120));
  grid->addLayout(cell, row, column, Qt::AlignTop);
  return value;
}

GenForm* GenForm::Build(AppContext& context) {
  if (QWidget* open = context.FindWindow(kGenFormName)) {
    // An open window holds figures of an earlier moment: it goes, and a new one is loaded.
    open->close();
  }
  auto* window = new GenForm(context, context.MainWindow());
  context.RegisterWindow(kGenFormName, window);
  return window;
}

void GenForm::ShowGeneralInfo(AppContext& context) {
  // QPointer because WA_DeleteOnClose may delete the dialog when it closes inside exec;
  // deleteLater then covers a dialog that was only hidden.
  QPointer<GenForm> window = Build(context);
  window->exec();
  if (window) window->deleteLater();
}

void GenForm::ShowSummary(const SummaryTexts& texts) {
  balance_->setText(Q(texts.balance));
  BalanceColour::Of(balance_)->Show(texts.balance_negative);
  last_rent_payment_->setText(Q(texts.last_rent_payment));
  expenses_->setText(Q(texts.expenses));
  income_->setText(Q(texts.income));
  deposits_->setText(Q(texts.deposits_collected));
  // The note is shown only for a nonempty message, so a later successful recompute hides an
  // earlier failure.
  summary_note_->setText(Q(texts.unreadable));
  summary_note_->setVisible(!texts.unreadable.empty());
}

void GenForm::ShowProperty(const PropertyTexts& texts) {
  units_->setText(Q(texts.units));
  tenants_->setText(Q(texts.tenants));
  vacancies_->setText(Q(texts.vacancies));
  occupancy_rate_->setText(Q(texts.occupancy_rate));
  expiring_90_->setText(Q(texts.expiring_in_90_days));
  expiring_60_->setText(Q(texts.expiring_in_60_days));
  expiring_30_->setText(Q(texts.expiring_in_30_days));
  expired_->setText(Q(texts.expired));
}

void GenForm::RecomputeSummary() {
  Hourglass busy;
  ShowSummary(FormatSummaryTexts(context_.Summary().Current()));
}

void GenForm::closeEvent(QCloseEvent* event) {
  // Every way of closing, the title bar included, returns to the main window.
  context_.ShowMainWindow();
  event->accept();
}

}  // namespace tenvora
