/*
 * The deposit's main window opens the check, currency and history windows, saves and prints the
 * deposit, and shows the held totals in its boxes. The three child windows are created on first
 * use and then kept. Opening one hides this window, and a signal from the child brings it back;
 * when the child leaves by "&Main Menu", the totals are redrawn from the held amounts first. Save
 * and print read today's checks and the cash fields from those windows when they exist. A data
 * restore removes the child windows and this window.
 */
#include "bank/vaultix_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "bank/cash_window.h"
#include "bank/checks_window.h"
#include "bank/deposit_boxes.h"
#include "bank/deposit_files.h"
#include "bank/deposit_listing.h"
#include "bank/history_window.h"
#include "common/format.h"
#include "context/app_context.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"

namespace tenvora {
namespace {

// Any name other than Deposit.Lst is reported as Checks.lst; on failure SaveDeposit names one of
// those two files.
QString FailedFileMessage(const std::string& file) {
  // The files are named as the user knows them from the history window's messages.
  const QString name =
      file == kDepositList ? QStringLiteral("Deposit.lst") : QStringLiteral("Checks.lst");
  return QStringLiteral("Could not find or open the file '") + name + QStringLiteral("'");
}

}  // namespace

VaultixMain::VaultixMain(AppContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window), context_(context) {
  setObjectName(QStringLiteral("VaultixMain"));
  setWindowTitle(QStringLiteral("Tenvora's Vaultix!"));
  // Closing this window deletes it, and with it the child windows created with it as their parent;
  // "&End" only hides it.
  setAttribute(Qt::WA_DeleteOnClose);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("exitAction"));
  connect(exit, &QAction::triggered, this, &VaultixMain::End);

  auto* central = new QWidget(this);
  setCentralWidget(central);

  date_ = NewLineEdit(central, "dateEdit");
  // The date starts as today but stays editable, and SaveDeposit stores whatever it holds as the
  // deposit date.
  date_->setText(Q(FormatDate(ToDate(context_.clock().Today()), "mm/dd/yy")));
  date_->setFixedWidth(90);

  QPushButton* checks = Command("&Checks", "checksButton", ":/icons/deposit_checks.svg");
  QPushButton* currency = Command("C&urrency", "currencyButton", ":/icons/deposit_currency.svg");
  QPushButton* save = Command("&Save", "saveButton", ":/icons/deposit_save.svg");
  QPushButton* print = Command("&Print", "printButton", ":/icons/deposit_print.svg");
  QPushButton* history = Command("&History", "historyButton", ":/icons/deposit_history.svg");
  QPushButton* end = Command("&End", "endButton", ":/icons/exit.svg");
  connect(checks, &QPushButton::clicked, this, &VaultixMain::OpenChecks);
  connect(currency, &QPushButton::clicked, this, &VaultixMain::OpenCurrency);
  connect(save, &QPushButton::clicked, this, &VaultixMain::SaveDeposit);
  connect(print, &QPushButton::clicked, this, &VaultixMain::PrintDeposit);
  connect(history, &QPushButton::clicked, this, &VaultixMain::OpenHistory);
  connect(end, &QPushButton::clicked, this, &VaultixMain::End);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, end, &QPushButton::click);

  boxes_ = new DepositBoxPanel(central);
  boxes_->SetFocusTarget(checks);

  auto* commands = new QVBoxLayout;
  for (QPushButton* command : {checks, currency, save, print, history, end}) {
    commands->addWidget(command);
  }
  commands->addStretch(1);

  auto* date_row = new QHBoxLayout;
  date_row->addStretch(1);
  date_row->addWidget(NewLabel(central, "Date ", date_));
  date_row->addWidget(date_);

  auto* right = new QVBoxLayout;
  right->addLayout(date_row);
  right->addWidget(boxes_);
  right->addStretch(1);

  auto* layout = new QHBoxLayout(central);
  layout->addLayout(commands);
  layout->addSpacing(16);
  layout->addLayout(right, 1);

  // The boxes start from the held amounts already in the context, before any child window is
  // opened.
  ShowTotals();
  resize(TwipsToPixels(6600), TwipsToPixels(5100));

  // Today's checks, "All Checks" and the history were read before a restore: kept open they
  // would write the old lists over the restored ones. The windows go, unsaved; the held
  // amounts stay, as they do when this window is closed.
  connect(&context_, &AppContext::DataRestored, this, &VaultixMain::Unload);
}

void VaultixMain::Unload() {
  // Deleting a child window that was never created does nothing. deleteLater lets this slot return
  // before the window itself goes.
  delete checks_;
  delete cash_;
  delete history_;
  hide();
  deleteLater();
}

QPushButton* VaultixMain::Command(const char* text, const char* object_name, const char* icon) {
  QPushButton* button = NewButton(centralWidget(), text, object_name);
  // The picture is part of the command: clicking it runs the command too. Drawn from SVG, it
  // stays sharp at any screen scale.
  button->setIcon(QIcon(QString::fromLatin1(icon)));
  button->setIconSize(QSize(24, 24));
  button->setMinimumSize(130, 36);
  button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
  return button;
}

VaultixMain* VaultixMain::Open(AppContext& context) {
  // A window already registered under "VaultixMain" is reused, so its child windows and their
  // entries remain; only a new window is centred.
  auto* window = context.Find<VaultixMain>("VaultixMain");
  if (!window) {
    window = new VaultixMain(context, context.MainWindow());
    context.RegisterWindow("VaultixMain", window);
    CentreOnScreen(window);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void VaultixMain::ShowTotals() { boxes_->SetTexts(DepositBoxTexts(context_.Deposit())); }

Checks* VaultixMain::CheckWindow() {
  if (!checks_) {
    checks_ = new Checks(context_, this);
    connect(checks_, &Checks::LeftByMainMenu, this, [this] {
      // The child has just written the held amounts, so the boxes are redrawn before this window
      // comes back.
      ShowTotals();
      ComeBack();
    });
  }
  return checks_;
}

Cash* VaultixMain::CashWindow() {
  if (!cash_) {
    cash_ = new Cash(context_, this);
    connect(cash_, &Cash::LeftByMainMenu, this, [this] {
      ShowTotals();
      ComeBack();
    });
  }
  return cash_;
}

History* VaultixMain::HistoryWindow() {
  if (!history_) {
    history_ = new History(context_, this);
    connect(history_, &History::LeftByMainMenu, this, [this] {
      ShowTotals();
      ComeBack();
    });
    // Closing the history window brings this one back without redrawing, since closing takes
    // nothing into the held amounts.
    connect(history_, &History::Dismissed, this, &VaultixMain::ComeBack);
  }
  return history_;
}

void VaultixMain::ComeBack() {
  show();
  raise();
  activateWindow();
}

void VaultixMain::OpenChecks() {
  CheckWindow()->Present();
  hide();
}

void VaultixMain::OpenCurrency() {
  CashWindow()->Present();
  hide();
}

void VaultixMain::SaveDeposit() {
  // A window never opened contributes nothing: no checks and blank cash fields.
  const std::vector<std::string> todays =
      checks_ ? checks_->TodaysChecks() : std::vector<std::string>();
  const CashFields cash = cash_ ? cash_->Fields() : CashFields();
  DepositSaveResult result;
  {
    // The hourglass is scoped to the save, so it is gone before any message box appears.
    Hourglass busy;
    result = tenvora::SaveDeposit(context_.Data(), S(date_->text()), todays, cash);
  }
  if (!result.ok) {
    context_.dialogs().Message(this, FailedFileMessage(result.failed_file));
    return;
  }
  // The warning replaces the success message, so only one of the two is shown.
  if (!result.warning.empty()) {
    // The deposit is in both lists: saving it again would count it twice.
    context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(result.warning)), {}, MsgButtons::kOk,
                               MsgIcon::kExclamation);
    return;
  }
  context_.dialogs().Message(this, QStringLiteral("Deposit details have been saved."));
}

void VaultixMain::PrintDeposit() {
  Hourglass busy;
  const std::vector<std::string> todays =
      checks_ ? checks_->TodaysChecks() : std::vector<std::string>();
  const CashFields cash = cash_ ? cash_->Fields() : CashFields();
  // The listing's date comes from the clock, not from the "Date" field that Save uses.
  const std::string today = FormatDate(ToDate(context_.clock().Today()), "mm/dd/yy");
  PrintListing(context_.printer(), "Deposit",
               DepositListing(today, todays, cash, context_.Deposit()));
}

void VaultixMain::OpenHistory() {
  History* history = HistoryWindow();
  // If Deposit.Lst cannot be read, this window stays shown and the history window stays hidden.
  if (!history->LoadDates()) return;
  history->Present();
  hide();
}

void VaultixMain::End() {
  // Leaving by "&End" hides rather than closes, so the window and its children remain for Open to
  // reuse.
  context_.ShowMainWindow();
  hide();
}

void VaultixMain::closeEvent(QCloseEvent* event) {
  context_.ShowMainWindow();
  // Accepting lets the close go ahead, which deletes the window because of WA_DeleteOnClose.
  event->accept();
}

}  // namespace tenvora
