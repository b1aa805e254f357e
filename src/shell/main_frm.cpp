#include "shell/main_frm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "context/app_context.h"
#include "data/company.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "shell/config.h"
#include "shell/logo.h"
#include "shell/picture.h"
#include "shell/picture_button.h"

namespace tenvora {

namespace {

constexpr int kWindowWidth = 8985;
constexpr int kWindowHeight = 5580;
// Room below the last row of buttons, so the status bar never covers it.
constexpr int kGridBottomMargin = 120;

}  // namespace

MainFrm::MainFrm(AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QStringLiteral("Tenvora"));
  context_.SetMainWindow(this);

  BuildButtons();
  BuildMenus();
  BuildStatusBar();

  // The window is as wide as designed; it is made tall enough for the menu bar, the whole
  // grid and the status bar on this platform's metrics.
  const int grid_height = TwipsToPixels(kMainRowTop.back() + kMainButtonHeight + kGridBottomMargin);
  const int height =
      std::max(TwipsToPixels(kWindowHeight),
               menuBar()->sizeHint().height() + grid_height + statusBar()->sizeHint().height());
  resize(TwipsToPixels(kWindowWidth), height);

  // The load.
  LoadCompanyInfo(context_.Data(), context_.Company());
  // A file that cannot be made here is said by the Property Reports window that reads it.
  (void)EnsureFile(context_.Data(), "PropUnit.dat");
}

void MainFrm::BuildButtons() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("buttonPanel"));
  setCentralWidget(panel);
  for (const MainButtonInfo& info : MainButtons()) {
    auto* button =
        new PictureButton(QString::fromUtf8(info.caption), QString::fromUtf8(info.picture), panel);
    button->setObjectName(QString::fromUtf8(info.object_name));
    button->setToolTip(QString::fromUtf8(info.tooltip));
    button->setStatusTip(QString::fromUtf8(info.tooltip));
    button->setGeometry(MainButtonRect(info.column, info.row));
    buttons_[static_cast<std::size_t>(info.id)] = button;
  }
  // One caption size for all the buttons, the largest at which the longest caption fits.
  QStringList captions;
  for (const MainButtonInfo& info : MainButtons()) captions << QString::fromUtf8(info.caption);
  const QFont caption_font = CaptionFontFitting(
      panel->font(), captions, MainButtonRect(1, 1).width() - kPictureCaptionInset);
  for (QAbstractButton* button : buttons_) button->setFont(caption_font);
  // The keyboard starts on the first picture, and its focus frame shows from the start.
  const MainButtonInfo& first = MainButtons().front();
  Button(first.id)->setFocus(Qt::OtherFocusReason);

  auto* decor = new PictureBox(QStringLiteral(":/pictures/decor.svg"), panel);
  decor->setObjectName(QStringLiteral("decorPicture"));
  decor->setGeometry(DecorRect());

  connect(Button(MainButton::kExit), &QAbstractButton::clicked, this, &QWidget::close);
  connect(Button(MainButton::kMailingLabels), &QAbstractButton::clicked, this,
          &MainFrm::AskMailingLabels);
}

QAction* MainFrm::AddAction(QMenu* menu, MainCommand command, const char* text, const char* name) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::fromUtf8(name));
  actions_[static_cast<std::size_t>(command)] = action;
  return action;
}

void MainFrm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("fileMenu"));
  AddAction(file, MainCommand::kOpen, "&Open", "openAction");
  file->addSeparator();
  AddAction(file, MainCommand::kSetup, "&Setup", "setupAction");
  file->addSeparator();
  AddAction(file, MainCommand::kToday, "&Today...", "todayAction")
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  AddAction(file, MainCommand::kRecurring, "&Recurring Transactions...", "recurringAction");
  AddAction(file, MainCommand::kImportBankStatement, "&Import Bank Statement...",
            "importBankStatementAction");
  file->addSeparator();
  AddAction(file, MainCommand::kBackUp, "&Back Up", "backUpAction");
  QAction* show_title = AddAction(file, MainCommand::kShowTitle, "&Show Title", "showTitleAction");
  show_title->setCheckable(true);
  QMenu* print = file->addMenu(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("printMenu"));
  AddAction(print, MainCommand::kBlankLease, "&Blank Lease", "blankLeaseAction");
  AddAction(print, MainCommand::kApplication, "&Application", "applicationAction");
  AddAction(print, MainCommand::kScheduleE, "&Schedule E Assistance Report", "scheduleEAction");
  AddAction(file, MainCommand::kExit, "E&xit", "exitAction");

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("helpMenu"));
  AddAction(help, MainCommand::kViewManual, "View &Manual", "viewManualAction");
  QMenu* more = help->addMenu(QStringLiteral("&Additional Program Info"));
  more->setObjectName(QStringLiteral("additionalInfoMenu"));
  AddAction(more, MainCommand::kReadMe, "&Read Me Text", "readMeAction");
  AddAction(more, MainCommand::kVendorInfo, "&Vendor Information", "vendorInfoAction");
  AddAction(help, MainCommand::kWeb, "Tenvora on the Web", "webAction");
  AddAction(help, MainCommand::kAbout, "&About", "aboutAction");

  connect(Action(MainCommand::kSetup), &QAction::triggered, this, &MainFrm::OpenSetup);
  connect(Action(MainCommand::kExit), &QAction::triggered, this, &QWidget::close);
  connect(Action(MainCommand::kAbout), &QAction::triggered, this, &MainFrm::ShowAbout);
  // triggered, not toggled: only the user's choice is stored, not the start-up setting.
  connect(show_title, &QAction::triggered, this,
          [this](bool checked) { context_.preferences().SetShowTitle(checked); });
}

void MainFrm::BuildStatusBar() {
  // The first panel is the status bar's own message area (it shows the buttons' tips).
  date_panel_ = new QLabel(this);
  date_panel_->setObjectName(QStringLiteral("datePanel"));
  time_panel_ = new QLabel(this);
  time_panel_->setObjectName(QStringLiteral("timePanel"));
  for (QLabel* panel : {date_panel_, time_panel_}) {
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(90);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(panel);
  }
  clock_timer_ = new QTimer(this);
  clock_timer_->setInterval(1000);
  connect(clock_timer_, &QTimer::timeout, this, &MainFrm::UpdateClock);
  clock_timer_->start();
  UpdateClock();
}

void MainFrm::UpdateClock() {
  const QDateTime now = context_.clock().Now();
  const QLocale locale;
  date_panel_->setText(locale.toString(now.date(), QLocale::ShortFormat));
  time_panel_->setText(locale.toString(now.time(), QLocale::ShortFormat));
}

QAbstractButton* MainFrm::Button(MainButton which) const {
  return buttons_[static_cast<std::size_t>(which)];
}

QAction* MainFrm::Action(MainCommand which) const {
  return actions_[static_cast<std::size_t>(which)];
}

void MainFrm::SetShowTitleChecked(bool checked) {
  Action(MainCommand::kShowTitle)->setChecked(checked);
}

void MainFrm::OpenSetup() {
  // A setup window left by Main Menu is only hidden: it comes back as it was.
  Config* config = context_.Find<Config>("Config");
  if (!config) {
    config = new Config(context_);
    context_.RegisterWindow("Config", config);
  }
  config->show();
  config->raise();
  config->activateWindow();
  hide();
}

void MainFrm::ShowAbout() {
  auto* logo = new Logo(this);
  logo->setAttribute(Qt::WA_DeleteOnClose);
  logo->setWindowModality(Qt::ApplicationModal);
  logo->show();
}

void MainFrm::AskMailingLabels() {
  const MsgAnswer answer = context_.dialogs().Message(
      this, QString::fromUtf8(kMailingLabelsQuestion), QString::fromUtf8(kMailingLabelsTitle),
      MsgButtons::kOkCancel, MsgIcon::kStop);
  if (answer == MsgAnswer::kOk) emit MailingLabelsRequested();
}

void MainFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!centred_) {
    centred_ = true;
    CentreOnScreen(this);
  }
}

void MainFrm::closeEvent(QCloseEvent* event) {
  // Ending the program: every other window goes with the main window, hidden ones too, so
  // nothing is left running without it.
  QList<QPointer<QWidget>> others;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && !qobject_cast<QMenu*>(window)) others.append(window);
  }
  for (const QPointer<QWidget>& window : others) {
    if (window) window->close();
  }
  event->accept();
  clock_timer_->stop();
  emit ProgramEnded();
}

}  // namespace tenvora
