/*
 * Tests the main window that MainFrm builds inside the ShellTest fixture. Each test finds widgets
 * by object name and drives their buttons, actions and keys. It then checks twips geometry
 * converted by TwipsToPixels, the menu layout, the stored preferences, the dialogs logged by the
 * scripted dialogs, window lifetimes and the status bar. The fixture supplies the context,
 * preferences file, dialog script, temporary data folder and settable clock that the tests read
 * back. A window closed with deferred deletion only disappears after FlushDeletes, so each
 * lifetime check calls it before testing a QPointer.
 */
#include "shell/main_frm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "context/app_context.h"
#include "platform/placement.h"
#include "shell/config.h"
#include "shell/logo.h"
#include "shell/picture.h"
#include "shell/picture_button.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

class MainFrmTest : public ShellTest {
 protected:
  // Every test starts with its own MainFrm built from the shared context. The exit test replaces
  // it once for each way of ending the program.
  MainFrmTest() { main_ = std::make_unique<MainFrm>(context_); }

  template <typename W>
  W* Child(const char* name) const {
    W* widget = main_->findChild<W*>(QString::fromUtf8(name));
    // EXPECT_NE only records a failure and the null pointer is still returned, so callers ASSERT
    // on the result before using it.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // Delivers pending deleteLater requests at once, without running an event loop, so QPointers to
  // closed windows become null before they are checked.
  void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The menu as text: "-" for a separator, a trailing ">" for a submenu.
QStringList Describe(const QMenu* menu) {
  // For example, a menu with Open, a separator and a Print submenu reads as {"&Open", "-",
  // "&Print>"}.
  QStringList items;
  for (const QAction* action : menu->actions()) {
    items << (action->isSeparator() ? QStringLiteral("-")
                                    : action->text() + (action->menu() ? ">" : ""));
  }
  return items;
}

TEST_F(MainFrmTest, ButtonsFillTheGridWithTheirCaptionsAndTips) {
  struct Row {
    const char* name;
    const char* caption;
    const char* tooltip;
    // Positions are in twips and pass through TwipsToPixels. Columns step by 1620 (480, 2100,
    // 3720…), which is the 1600 width plus 20. Rows step by 840, which is the 825 height plus 15.
    int left;  // twips
    int top;
  };
  // The rows follow the MainButton enum order, because row i is cast to MainButton(i) when the
  // enum lookup is checked.
  const Row rows[] = {
      {"transactionsButton", "&Transactions", "Record Expenses and Income", 480, 0},
      {"writeLetterButton", "&Write a Letter", "Word Processing", 2100, 0},
      {"pastDueButton", "Past Due Report", "Determine who still needs to Pay Rent", 3720, 0},
      {"mailingLabelsButton", "&Mailing Labels", "Print Mailing Labels for Tenants", 5340, 0},
      {"formerTenantsButton", "&Former Tenants", "Keep track of Former Tenants", 6960, 0},
      {"unitsButton", "&Units", "Start Here!", 480, 840},
      {"unitDetailsButton", "&Unit Details", "Record Additional Unit Info", 2100, 840},
      {"rentRollButton", "Rent R&oll", "Prepare a list of who has and has not paid", 3720, 840},
      {"phonebookButton", "&Phonebook", "Record your Private Phone List", 5340, 840},
      {"vehiclesButton", "Vehicles", "Keep track of Vehicles on Premises", 6960, 840},
      {"tenantsButton", "T&enants", "Record Tenant Info", 480, 1680},
      {"expiringLeasesButton", "&Expiring Leases", "Prepares a list of Expiring Leases", 2100,
       1680},
      {"transactionListingsButton", "Tr&ansaction Listings",
       "Prepare a listing of all Transactions", 3720, 1680},
      {"bankDepositsButton", "&Bank Deposits", "Record Deposits to Bank", 5340, 1680},
      {"generalInfoButton", "&General Info", "Occupancy Rate, Balance, Etc.", 6960, 1680},
      {"vacancyListButton", "&Vacancy List", "Prepare a list of Vacancies", 480, 2520},
      {"expiredLeasesButton", "Expire&d Leases", "Prepares a list of Expired Leases", 2100, 2520},
      {"viewRegisterButton", "View &Register", "Display all Transactions", 3720, 2520},
      {"workOrderButton", "&Work Order", "Prepare a Work Order", 5340, 2520},
      {"exitButton", "E&xit", "End Program", 6960, 2520},
      {"propertyOwnersButton", "&Property Owners", "Set up Property Owners", 480, 3360},
      {"logbookButton", "&Logbook", "Record a log of Repairs or other info", 2100, 3360},
      {"tenantListButton", "&Tenant List", "Prepare a list of all Tenants", 3720, 3360},
      {"balanceReportButton", "&Balance Report", "View Balance", 5340, 3360},
      {"propertyReportsButton", "Property &Reports", "Generate Reports for Property Owners", 480,
       4200},
      {"quickReceiptButton", "&Quick Receipt", "Prepare a Receipt", 2100, 4200},
      {"depositListButton", "&Deposit List", "Prepare a list of Deposits", 3720, 4200},
      {"invoicesButton", "Invoices", "Prepare Invoice", 5340, 4200},
  };
  // If the count differed from kMainButtonCount, the index-to-enum check would compare the wrong
  // buttons.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kMainButtonCount));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    auto* button = Child<PictureButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8(row.caption)) << row.name;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.tooltip)) << row.name;
    EXPECT_EQ(button->geometry(), QRect(TwipsToPixels(row.left), TwipsToPixels(row.top),
                                        TwipsToPixels(1600), TwipsToPixels(825)))
        << row.name;
    // The message carries the picture path, so a missing image file can be named.
    EXPECT_TRUE(button->PictureIsValid()) << row.name << " " << button->Picture().toStdString();
    // The enum reaches the same button, for whoever wires it.
    EXPECT_EQ(main_->Button(static_cast<MainButton>(i)), button) << row.name;
  }
  // No PictureButton exists beyond the table's rows.
  EXPECT_EQ(main_->findChildren<PictureButton*>().size(), kMainButtonCount);
}

TEST_F(MainFrmTest, DecorationFillsColumnFiveBelowExitAndNothingOverlaps) {
  auto* decor = Child<PictureBox>("decorPicture");
  ASSERT_NE(decor, nullptr);
  EXPECT_TRUE(decor->IsValid());
  EXPECT_EQ(decor->size(), QSize(TwipsToPixels(1455), TwipsToPixels(1635)));
  // Column five below Exit starts at 6960,3360 and spans two rows: 825 + 840 = 1665 twips high and
  // 1600 wide. The 1455 by 1635 decoration must lie wholly inside it.
  EXPECT_TRUE(
      QRect(TwipsToPixels(6960), TwipsToPixels(3360), TwipsToPixels(1600), TwipsToPixels(825 + 840))
          .contains(decor->geometry()));

  // Only direct children of the central widget count as cells. Every ordered pair is compared, so
  // each overlap is reported from both sides.
  const QList<QWidget*> cells =
      main_->centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* a : cells) {
    for (QWidget* b : cells) {
      if (a == b) continue;
      EXPECT_FALSE(a->geometry().intersects(b->geometry()))
          << a->objectName().toStdString() << " / " << b->objectName().toStdString();
    }
  }
}

TEST_F(MainFrmTest, MenusHoldTheirItemsInOrder) {
  QStringList bar;
  for (const QAction* action : main_->menuBar()->actions()) bar << action->text();
  // Print and Additional Program Info are submenus, not entries on the menu bar.
  EXPECT_EQ(bar, (QStringList{"&File", "&Help"}));

  auto* file = Child<QMenu>("fileMenu");
  auto* print = Child<QMenu>("printMenu");
  auto* help = Child<QMenu>("helpMenu");
  auto* more = Child<QMenu>("additionalInfoMenu");
  ASSERT_TRUE(file && print && help && more);
  EXPECT_EQ(Describe(file),
            (QStringList{"&Open", "-", "&Setup", "-", "&Today...", "&Recurring Transactions...",
                         "&Import Bank Statement...", "-", "&Back Up", "&Show Title", "&Print>",
                         "E&xit"}));
  // Today is the only item here whose keyboard shortcut is checked.
  EXPECT_EQ(main_->Action(MainCommand::kToday)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_EQ(Describe(print),
            (QStringList{"&Blank Lease", "&Application", "&Schedule E Assistance Report"}));
  EXPECT_EQ(Describe(help), (QStringList{"View &Manual", "&Additional Program Info>",
                                         "Tenvora on the Web", "&About"}));
  EXPECT_EQ(Describe(more), (QStringList{"&Read Me Text", "&Vendor Information"}));
  EXPECT_TRUE(main_->Action(MainCommand::kShowTitle)->isCheckable());

  // Each command's action must be the same object whose text appears in the menus above.
  const std::pair<MainCommand, const char*> commands[] = {
      {MainCommand::kOpen, "&Open"},
      {MainCommand::kSetup, "&Setup"},
      {MainCommand::kBackUp, "&Back Up"},
      {MainCommand::kShowTitle, "&Show Title"},
      {MainCommand::kBlankLease, "&Blank Lease"},
      {MainCommand::kApplication, "&Application"},
      {MainCommand::kScheduleE, "&Schedule E Assistance Report"},
      {MainCommand::kExit, "E&xit"},
      {MainCommand::kViewManual, "View &Manual"},
      {MainCommand::kReadMe, "&Read Me Text"},
      {MainCommand::kVendorInfo, "&Vendor Information"},
      {MainCommand::kWeb, "Tenvora on the Web"},
      {MainCommand::kAbout, "&About"},
  };
  for (const auto& [command, text] : commands) {
    ASSERT_NE(main_->Action(command), nullptr) << text;
    EXPECT_EQ(main_->Action(command)->text(), QString::fromUtf8(text));
  }
}

TEST_F(MainFrmTest, ShowTitleToggleStoresTheChoice) {
  QAction* show_title = main_->Action(MainCommand::kShowTitle);
  // The check is forced on first, so the first trigger always turns it off whatever the stored
  // preference was.
  main_->SetShowTitleChecked(true);
  // Reads the preferences file as raw text, to see the exact line written.
  auto stored = [this] {
    QFile file(preferences_.File());
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
  };

  show_title->trigger();
  EXPECT_FALSE(show_title->isChecked());
  EXPECT_TRUE(stored().contains("ShowTitle=False"));
  // A new Preferences object rereads the file, proving the choice survives a reload and is not
  // only held in memory.
  EXPECT_FALSE(Preferences(preferences_.File()).ShowTitle());

  show_title->trigger();
  EXPECT_TRUE(show_title->isChecked());
  EXPECT_TRUE(stored().contains("ShowTitle=True"));
  EXPECT_TRUE(Preferences(preferences_.File()).ShowTitle());
}

TEST_F(MainFrmTest, MailingLabelsAskFirstAndGoOnOnlyWithOk) {
  // Cancel is tried before Ok. The spy, log and queued answer are renewed each round, so counts
  // never carry over.
  for (MsgAnswer answer : {MsgAnswer::kCancel, MsgAnswer::kOk}) {
    QSignalSpy requested(main_.get(), &MainFrm::MailingLabelsRequested);
    dialogs_.ClearLog();
    // The queued answer is what the next scripted dialog returns.
    dialogs_.PushAnswer(answer);
    main_->Button(MainButton::kMailingLabels)->click();

    ASSERT_EQ(dialogs_.Log().size(), 1u);
    const ScriptedDialogs::Shown& shown = dialogs_.Log()[0];
    EXPECT_EQ(shown.text,
              "Make sure you have Avery Style 5160 labels (1x2.5 inch, 30 per sheet) or "
              "compatible, loaded into your printer and click on OK.");
    EXPECT_EQ(shown.title, "Tenvora Mailing Labels");
    EXPECT_EQ(shown.buttons, MsgButtons::kOkCancel);
    EXPECT_EQ(shown.icon, MsgIcon::kStop);
    // The signal fires only when the dialog answers Ok.
    EXPECT_EQ(requested.count(), answer == MsgAnswer::kOk ? 1 : 0);
  }
}

// A keyboard user starts on the first picture, sees where the focus is, and presses a focused
// picture with Enter, Return or Space.
TEST_F(MainFrmTest, TheKeyboardStartsOnTheFirstPictureAndPressesItWithEnterOrSpace) {
  main_->show();
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
  // The first entry of MainButtons() must hold focus once the window is active.
  EXPECT_EQ(QApplication::focusWidget(), main_->Button(MainButtons().front().id));
  QAbstractButton* labels = main_->Button(MainButton::kMailingLabels);
  // Each key is sent to a freshly focused button and must open exactly one dialog, which a queued
  // Cancel dismisses.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    labels->setFocus();
    dialogs_.ClearLog();
    dialogs_.PushAnswer(MsgAnswer::kCancel);
    QTest::keyClick(labels, key);
    QTest::qWait(200);  // a click by key is animated
    EXPECT_EQ(dialogs_.Log().size(), 1u) << key;
  }
}

TEST_F(MainFrmTest, ExitButtonMenuAndCloseBoxEndTheProgramWithEveryWindow) {
  // Each way must hide the window, emit ProgramEnded once and destroy a hidden setup window.
  const std::function<void(MainFrm&)> ways[] = {
      [](MainFrm& main) { main.Button(MainButton::kExit)->click(); },
      [](MainFrm& main) { main.Action(MainCommand::kExit)->trigger(); },
      [](MainFrm& main) { main.close(); },
  };
  for (const auto& end : ways) {
    // A fresh window is needed each time, because the previous way already ended its program.
    main_ = std::make_unique<MainFrm>(context_);
    main_->show();
    // A setup window left by Main Menu is hidden, not gone; it must not outlive the program.
    main_->Action(MainCommand::kSetup)->trigger();
    // The setup window is looked up by the name "Config" through the context, not as a child of
    // the main window.
    QPointer<Config> config = context_.Find<Config>("Config");
    ASSERT_TRUE(config);
    config->BackToMainMenu();
    ASSERT_FALSE(config->isVisible());
    QSignalSpy ended(main_.get(), &MainFrm::ProgramEnded);

    end(*main_);
    FlushDeletes();
    EXPECT_FALSE(main_->isVisible());
    EXPECT_EQ(ended.count(), 1);
    // The QPointer is null only if the hidden Config was deleted along with the program.
    EXPECT_TRUE(config.isNull());
  }
}

TEST_F(MainFrmTest, SetupHidesTheMainWindowAndMainMenuOnlyHidesSetup) {
  // Company.Dat holds four quoted CRLF lines. The first becomes the name field.
  tmp_.Write("Company.Dat", "\"First\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  main_->show();
  main_->Action(MainCommand::kSetup)->trigger();
  QPointer<Config> config = context_.Find<Config>("Config");
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->isVisible());
  EXPECT_FALSE(main_->isVisible());
  // Setup takes the main window's place and size while the main window is hidden.
  EXPECT_EQ(config->pos(), main_->pos());
  EXPECT_EQ(config->size(), main_->size());
  auto name = [&] { return config->findChild<QLineEdit*>("nameEdit")->text(); };
  EXPECT_EQ(name(), "First");

  // Main Menu hides it; opened again it shows what it showed and reads nothing.
  tmp_.Write("Company.Dat", "\"Second\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
  config->findChild<QPushButton*>("mainMenuButton")->click();
  EXPECT_FALSE(config->isVisible());
  EXPECT_TRUE(main_->isVisible());
  main_->Action(MainCommand::kSetup)->trigger();
  // Reopening after Main Menu returns the same object, so the rewritten file is not read.
  EXPECT_EQ(context_.Find<Config>("Config"), config.data());
  EXPECT_EQ(name(), "First");

  // The close box destroys it; the next opening loads the files again.
  config->close();
  FlushDeletes();
  EXPECT_TRUE(config.isNull());
  EXPECT_TRUE(main_->isVisible());
  // After destruction, the lookup finds a new Config that reads Company.Dat again and shows
  // "Second".
  main_->Action(MainCommand::kSetup)->trigger();
  config = context_.Find<Config>("Config");
  ASSERT_TRUE(config);
  EXPECT_EQ(name(), "Second");
}

TEST_F(MainFrmTest, AboutOpensTheLogoModally) {
  main_->show();
  main_->Action(MainCommand::kAbout)->trigger();
  // The logo is found as a child of the main window, and it is deleted on close.
  auto* logo = main_->findChild<Logo*>();
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->isVisible());
  EXPECT_EQ(logo->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(logo->findChild<QLabel*>("versionLabel")->text(), "Version 4.0.20");
  QPointer<Logo> gone = logo;
  logo->close();
  FlushDeletes();
  EXPECT_TRUE(gone.isNull());
}

TEST_F(MainFrmTest, StatusBarShowsTheClocksDateAndTime) {
  auto* date = Child<QLabel>("datePanel");
  auto* time = Child<QLabel>("timePanel");
  ASSERT_TRUE(date && time);
  // The default QLocale is used, so the expected text follows whatever locale the test runs under.
  const QLocale locale;
  // 03/15/2001 9:30 is the fixture clock's starting time.
  EXPECT_EQ(date->text(), locale.toString(QDate(2001, 3, 15), QLocale::ShortFormat));
  EXPECT_EQ(time->text(), locale.toString(QTime(9, 30), QLocale::ShortFormat));

  clock_.Set(QDateTime(QDate(2001, 3, 16), QTime(0, 1)));
  // After the clock moves past midnight, UpdateClock must change both the date and time panels.
  main_->UpdateClock();
  EXPECT_EQ(date->text(), locale.toString(QDate(2001, 3, 16), QLocale::ShortFormat));
  EXPECT_EQ(time->text(), locale.toString(QTime(0, 1), QLocale::ShortFormat));
}

}  // namespace
}  // namespace tenvora
