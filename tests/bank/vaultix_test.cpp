/*
 * Drives the three deposit windows end to end through Qt, using a temporary data folder, a dialog
 * recorder that supplies file names and answers, a capturing printer, and a fixed today. The
 * deposit window shows the held totals and opens the checks, currency and history windows. Tests
 * find widgets by object name, set text, and click buttons or send key events. They then check
 * visibility, the deposit amounts held in the context, the files written and the dialog log. The
 * deposit window is tracked through a QPointer so that tests can see it destroyed on close or
 * restore, and the fixture destructor deletes any windows still open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cerrno>
#include <filesystem>

#include "bank/cash_window.h"
#include "bank/checks_window.h"
#include "bank/history_window.h"
#include "bank/vaultix_main.h"
#include "common/number_text.h"
#include "data/io_faults.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Turns decimal text into Money for comparing held amounts.
Money M(std::string_view text) { return LeadingMoney(text); }

template <typename W = QLineEdit>
W* Child(QWidget* window, const char* name) {
  // Searches all descendants by object name; a missing widget is reported as a test failure naming
  // it.
  W* child = window->findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

void PressEnter(QWidget* field) {
  // Only a key press is sent, with no release.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(field, &press);
}

QStringList Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// Flattens every page's text runs in order and drops their positions, so printed slips can be
// compared as lines.
std::vector<std::string> PrintedLines(const Document& document) {
  std::vector<std::string> lines;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) lines.push_back(run.text);
  }
  return lines;
}

class VaultixTest : public testing::AppFixture {
 protected:
  // Every date field and the default archive name depend on the fixed today given here. The main
  // window is shown so tests can check that it stays visible.
  VaultixTest() : AppFixture(QDate(2001, 3, 7)) { main_.show(); }
  // Windows left open are deleted so that none carry over into the next test.
  ~VaultixTest() override { DeleteOpenWindows(); }

  VaultixMain& Open() {
    // Open returns the existing deposit window if there is one. Making it active lets focus
    // changes and key events reach it.
    vaultix_ = VaultixMain::Open(context_);
    QApplication::setActiveWindow(vaultix_);
    return *vaultix_;
  }
  QString Box(QWidget* window, const char* name) { return Child(window, name)->text(); }

  // Types one check into the checks window and adds it with "Add Check".
  void AddCheck(Checks* checks, const QString& amount, const QString& number, const QString& from) {
    Child(checks, "amountEdit")->setText(amount);
    Child(checks, "checkNumberEdit")->setText(number);
    Child<QComboBox>(checks, "fromCombo")->setEditText(from);
    Child<QPushButton>(checks, "addCheckButton")->click();
  }

  void SetCash(Cash* cash, const char* name, const QString& text) {
    Child(cash, name)->setText(text);
  }

  // The QPointer becomes null when the window is deleted, which the close and restore tests rely
  // on.
  QPointer<VaultixMain> vaultix_;
};

TEST_F(VaultixTest, DepositWindowOpensWithTodayAndTheHeldTotals) {
  // Amounts held before opening are shown at once: 500+2.5+462.5 = 965 total, and 865 net after
  // the 100 less cash.
  context_.Deposit() = {M("500"), M("2.5"), M("462.5"), M("100")};
  VaultixMain& window = Open();
  EXPECT_EQ(window.windowTitle(), "Tenvora's Vaultix!");
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(main_.isVisible());
  EXPECT_EQ(Box(&window, "dateEdit"), "03/07/01");
  EXPECT_EQ(Box(&window, "totalBox"), "$965.00");
  EXPECT_EQ(Box(&window, "netDepositBox"), "$865.00");
  EXPECT_EQ(Child<QPushButton>(&window, "currencyButton")->text(), "C&urrency");
  // Opening again returns the same window rather than a second one.
  EXPECT_EQ(VaultixMain::Open(context_), &window);
  // The boxes take no focus.
  EXPECT_EQ(Child(&window, "checksBox")->focusPolicy(), Qt::NoFocus);

  // End hides only the deposit window; the main window stays visible.
  Child<QPushButton>(&window, "endButton")->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(VaultixTest, ChecksAreAddedRemovedAndArchivedWithTheFile) {
  // Two payee names fill the From list; the first is quoted and the second bare, and both must
  // load.
  tmp_.Write("Payee.Dat", "\"Acme Plumbing\"\r\nJ. Doe\r\n");
  tmp_.Write("Checks.dat", "03/01/01 - Smith, Ann - $20 - Check No.5\r\n");
  VaultixMain& window = Open();
  Child<QPushButton>(&window, "checksButton")->click();
  // The checks window replaces the deposit window on screen rather than opening beside it.
  Checks* checks = window.CheckWindow();
  EXPECT_TRUE(checks->isVisible());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(checks->windowTitle(), "Vaultix!");
  EXPECT_EQ(Box(checks, "dateEdit"), "03/07/01");
  EXPECT_EQ(Child<QComboBox>(checks, "fromCombo")->count(), 2);
  // The From box starts empty, not on the first payee.
  EXPECT_EQ(Child<QComboBox>(checks, "fromCombo")->currentText(), "");
  auto* todays = Child<QListWidget>(checks, "todaysChecksList");
  auto* all = Child<QListWidget>(checks, "allChecksList");
  EXPECT_EQ(Rows(all), QStringList{"03/01/01 - Smith, Ann - $20 - Check No.5"});

  // Enter: Amount to Check No., Check No. to From, From adds the check.
  QApplication::setActiveWindow(checks);
  auto* amount = Child(checks, "amountEdit");
  amount->setFocus();
  amount->setText("450");
  PressEnter(amount);
  EXPECT_EQ(QApplication::focusWidget(), Child(checks, "checkNumberEdit"));
  Child(checks, "checkNumberEdit")->setText("1042");
  PressEnter(Child(checks, "checkNumberEdit"));
  auto* from = Child<QComboBox>(checks, "fromCombo");
  // An editable combo box may pass focus to its inner line edit, so either counts.
  EXPECT_TRUE(from->hasFocus() || QApplication::focusWidget() == from->lineEdit());
  from->setEditText("J. Doe");
  PressEnter(from->lineEdit());
  // Adding a check shows its amount with two decimals in today's list and clears all three inputs.
  EXPECT_EQ(Rows(todays), QStringList{"450.00"});
  EXPECT_EQ(Box(checks, "amountEdit"), "");
  EXPECT_EQ(Box(checks, "checkNumberEdit"), "");
  EXPECT_EQ(from->currentText(), "");

  AddCheck(checks, "12.50", "77", "Acme Plumbing");
  EXPECT_EQ(Rows(todays), (QStringList{"450.00", "12.50"}));
  EXPECT_EQ(Child<QLabel>(checks, "totalChecksLabel")->text(), "462.5");
  // Each add also writes to Checks.dat at once, with the amount as typed ($450) rather than in its
  // two-decimal form.
  EXPECT_EQ(tmp_.Read("Checks.dat"),
            "03/01/01 - Smith, Ann - $20 - Check No.5\r\n"
            "03/07/01 - J. Doe - $450 - Check No.1042\r\n"
            "03/07/01 - Acme Plumbing - $12.50 - Check No.77\r\n");

  // Remove with no row chosen does nothing; with one, the total follows.
  Child<QPushButton>(checks, "removeTodaysButton")->click();
  // With no current row, the remove button left both rows in place.
  EXPECT_EQ(todays->count(), 2);
  todays->setCurrentRow(0);
  Child<QPushButton>(checks, "removeTodaysButton")->click();
  EXPECT_EQ(Rows(todays), QStringList{"12.50"});
  // The total label drops trailing zeros, so 12.50 shows as 12.5.
  EXPECT_EQ(Child<QLabel>(checks, "totalChecksLabel")->text(), "12.5");
  all->setCurrentRow(0);
  // Removing a row from the full list rewrites Checks.dat without that line.
  Child<QPushButton>(checks, "removeAllButton")->click();
  EXPECT_EQ(tmp_.Read("Checks.dat"),
            "03/07/01 - J. Doe - $450 - Check No.1042\r\n"
            "03/07/01 - Acme Plumbing - $12.50 - Check No.77\r\n");

  // Cancelling the file dialog writes and empties nothing.
  Child<QPushButton>(checks, "archiveButton")->click();
  ASSERT_EQ(dialogs_.Log().size(), 1u);
  EXPECT_EQ(dialogs_.Log()[0].kind, "save");
  EXPECT_EQ(dialogs_.Log()[0].title, "Archive Checks");
  // The suggested name is built from today's date, with dashes and a four-digit year, inside the
  // data folder.
  EXPECT_EQ(dialogs_.Log()[0].default_text.toStdString(), (tmp_ / "Checks03-07-2001.txt").string());
  EXPECT_EQ(dialogs_.Log()[0].filter, "Text Files (*.txt)");
  EXPECT_EQ(all->count(), 2);
  EXPECT_FALSE(tmp_.Exists("Checks03-07-2001.txt"));

  // A name without extension gets ".txt".
  dialogs_.PushFileName(QString::fromStdString((tmp_ / "March").string()));
  Child<QPushButton>(checks, "archiveButton")->click();
  // Archiving copies the full list to the chosen file, then empties both Checks.dat and the list
  // on screen.
  EXPECT_EQ(tmp_.Read("March.txt"),
            "03/07/01 - J. Doe - $450 - Check No.1042\r\n"
            "03/07/01 - Acme Plumbing - $12.50 - Check No.77\r\n");
  EXPECT_EQ(tmp_.Read("Checks.dat"), "");
  EXPECT_EQ(all->count(), 0);
  EXPECT_EQ(todays->count(), 1);  // today's deposit is not archived

  // Archiving an empty list writes an empty archive.
  dialogs_.PushFileName(QString::fromStdString((tmp_ / "Empty.txt").string()));
  Child<QPushButton>(checks, "archiveButton")->click();
  EXPECT_EQ(tmp_.Read("Empty.txt"), "");
  EXPECT_EQ(tmp_.Read("Checks.dat"), "");
  // Neither archive raised a message, so an empty list is not treated as an error.
  EXPECT_THAT(dialogs_.MessageTexts(), IsEmpty());

  Child<QPushButton>(checks, "mainMenuButton")->click();
  // Main Menu stores today's checks total in the held deposit and refreshes the deposit window's
  // box.
  EXPECT_EQ(context_.Deposit().DepositChecks, M("12.5"));
  EXPECT_FALSE(checks->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Box(&window, "checksBox"), "$12.50");
}

TEST_F(VaultixTest, AnArchiveThatFailsKeepsEveryCheck) {
  const std::string stored = "03/01/01 - Ann - $20 - Check No.5\r\n";
  tmp_.Write("Checks.dat", stored);
  tmp_.Write("Taken.txt", "older archive\r\n");
  Checks* checks = Open().CheckWindow();

  // The folder named gone does not exist, so writing the archive fails.
  dialogs_.PushFileName(QString::fromStdString((tmp_ / "gone" / "Checks.txt").string()));
  Child<QPushButton>(checks, "archiveButton")->click();
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith("Could not write the archive file '"));
  // A failed archive leaves Checks.dat and the list untouched, so no check is lost.
  EXPECT_EQ(tmp_.Read("Checks.dat"), stored);
  EXPECT_EQ(Child<QListWidget>(checks, "allChecksList")->count(), 1);

  // A full name already taken is replaced only when the user says so.
  dialogs_.ClearLog();
  // .txt is added before the existence check, so the question names Taken.txt.
  dialogs_.PushFileName(QString::fromStdString((tmp_ / "Taken").string()));
  // The queued No answers the replace question, so nothing is written and nothing is cleared.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  Child<QPushButton>(checks, "archiveButton")->click();
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("Taken.txt already exists.\nDo you want to replace it?"));
  EXPECT_EQ(tmp_.Read("Taken.txt"), "older archive\r\n");
  EXPECT_EQ(tmp_.Read("Checks.dat"), stored);
}

TEST_F(VaultixTest, AChecksFileThatCannotBeWrittenIsReported) {
  tmp_.Write("Checks.dat", "03/01/01 - Ann - $20 - Check No.5\r\n");
  fs::create_directory(tmp_ / "Rent.Tmp");  // the rewrite's temporary file cannot be made
  Checks* checks = Open().CheckWindow();
  AddCheck(checks, "450", "1", "Bob");
  // A failed rewrite is reported with the file's name, and the file keeps its earlier content.
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Could not find or open the file 'Checks.dat'"));
  EXPECT_EQ(tmp_.Read("Checks.dat"), "03/01/01 - Ann - $20 - Check No.5\r\n");

  // A folder in place of Checks.dat: the window opens empty and never replaces it.
  delete vaultix_.data();
  fs::remove(tmp_ / "Rent.Tmp");
  fs::remove(tmp_ / "Checks.dat");
  fs::create_directory(tmp_ / "Checks.dat");
  dialogs_.ClearLog();
  checks = Open().CheckWindow();
  EXPECT_EQ(Child<QListWidget>(checks, "allChecksList")->count(), 0);
  AddCheck(checks, "450", "1", "Bob");
  Child<QPushButton>(checks, "archiveButton")->click();  // refused before a name is asked
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Could not find or open the file 'Checks.dat'",
                                                   "Could not find or open the file 'Checks.dat'"));
  EXPECT_TRUE(fs::is_directory(tmp_ / "Checks.dat"));
  // Only the two messages were logged, so no save dialog was shown for the archive.
  EXPECT_EQ(dialogs_.Log().size(), 2u);
}

TEST_F(VaultixTest, CurrencyWindowCountsBillsOrAmounts) {
  VaultixMain& window = Open();
  Child<QPushButton>(&window, "currencyButton")->click();
  Cash* cash = window.CashWindow();
  EXPECT_TRUE(cash->isVisible());
  EXPECT_FALSE(window.isVisible());
  QApplication::setActiveWindow(cash);

  // The window starts in amount mode, so 60 here means dollars.
  auto* twenties = Child(cash, "bills20Edit");
  twenties->setFocus();
  twenties->setText("60");
  // Enter refreshes the total and moves focus to the next bill field down.
  PressEnter(twenties);
  EXPECT_EQ(Child<QLabel>(cash, "totalCashLabel")->text(), "$60.00");
  EXPECT_EQ(QApplication::focusWidget(), Child(cash, "bills10Edit"));

  // Switching to counts turns the 60 under 20's into 3. The sign labels switch to X for every bill
  // field, including 1's, while Change keeps $.
  Child<QRadioButton>(cash, "cashOption")->click();
  EXPECT_EQ(cash->Mode(), CashMode::kCount);
  EXPECT_EQ(twenties->text(), "3");
  EXPECT_EQ(Child<QLabel>(cash, "sign20Label")->text(), "X");
  EXPECT_EQ(Child<QLabel>(cash, "sign1Label")->text(), "X");
  EXPECT_EQ(Child<QLabel>(cash, "signChangeLabel")->text(), "$");
  SetCash(cash, "bills500Edit", "1");
  SetCash(cash, "bills50Edit", "0.5");  // $25 under 50's, typed as a count
  SetCash(cash, "bills1Edit", "7");
  SetCash(cash, "changeEdit", "2.50");
  SetCash(cash, "lessCashEdit", "100");
  PressEnter(Child(cash, "changeEdit"));
  // In counts: 1×500 + 0.5×50 + 3×20 + 7×1 = 592, plus 2.50 change gives 594.50; the 100 less cash
  // is not part of the cash.
  EXPECT_EQ(Child<QLabel>(cash, "totalCashLabel")->text(), "$594.50");
  EXPECT_EQ(QApplication::focusWidget(), Child(cash, "lessCashEdit"));
  // Enter in the last field moves focus to Main Menu.
  PressEnter(Child(cash, "lessCashEdit"));
  EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(cash, "mainMenuButton"));

  // Leaving switches the window back to amounts and converts each count, so the empty 10's field
  // comes back as 0.
  Child<QPushButton>(cash, "mainMenuButton")->click();
  EXPECT_EQ(cash->Mode(), CashMode::kAmount);
  EXPECT_TRUE(Child<QRadioButton>(cash, "amountOption")->isChecked());
  EXPECT_EQ(Box(cash, "bills500Edit"), "500");
  EXPECT_EQ(Box(cash, "bills50Edit"), "25");
  EXPECT_EQ(Box(cash, "bills20Edit"), "60");
  EXPECT_EQ(Box(cash, "bills10Edit"), "0");  // converted from empty
  EXPECT_EQ(Box(cash, "bills1Edit"), "7");
  EXPECT_EQ(context_.Deposit().DepositCurrency, M("592"));
  EXPECT_EQ(context_.Deposit().DepositCoin, M("2.5"));
  EXPECT_EQ(context_.Deposit().DepositLessCash, M("100"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Box(&window, "currencyBox"), "$592.00");
  EXPECT_EQ(Box(&window, "coinBox"), "$2.50");
  EXPECT_EQ(Box(&window, "lessCashBox"), "$100.00");
  // The net is 592 + 2.50 - 100, with no checks, giving 494.50.
  EXPECT_EQ(Box(&window, "netDepositBox"), "$494.50");
}

TEST_F(VaultixTest, ClosingChecksOrCashByTheTitleBarHoldsTheirAmountsAsMainMenuDoes) {
  // The checks start at 3, but adding checks replaces that figure with the total of today's list.
  context_.Deposit() = {M("1"), M("2"), M("3"), M("4")};
  VaultixMain& window = Open();
  window.OpenChecks();
  AddCheck(window.CheckWindow(), "100", "1", "Ann");
  Child<QPushButton>(window.CheckWindow(), "mainMenuButton")->click();
  window.OpenChecks();
  AddCheck(window.CheckWindow(), "75", "2", "Bob");
  // Closing by the title bar holds the second check just as Main Menu held the first: 100 + 75 =
  // 175.
  window.CheckWindow()->close();
  EXPECT_FALSE(window.CheckWindow()->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(context_.Deposit().DepositChecks, M("175"));
  EXPECT_EQ(Box(&window, "checksBox"), "$175.00");

  window.OpenCurrency();
  Child<QRadioButton>(window.CashWindow(), "cashOption")->click();
  SetCash(window.CashWindow(), "bills100Edit", "9");
  SetCash(window.CashWindow(), "changeEdit", "0.5");
  SetCash(window.CashWindow(), "lessCashEdit", "50");
  // The count of 9 under 100's becomes 900 currency on close; the net is 900 + 0.5 + 175 - 50 =
  // 1025.50.
  window.CashWindow()->close();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(context_.Deposit().DepositCurrency, M("900"));
  EXPECT_EQ(context_.Deposit().DepositCoin, M("0.5"));
  EXPECT_EQ(context_.Deposit().DepositLessCash, M("50"));
  EXPECT_EQ(Box(&window, "netDepositBox"), "$1025.50");

  // The slip lists both checks and totals the same two; the history saves that total too.
  window.PrintDeposit();
  const std::vector<std::string> printed = PrintedLines(printer_.Last());
  EXPECT_THAT(printed, ::testing::Contains("   CHECKS - $175.00"));
  // Both checks are saved to the history in their two-decimal form.
  window.SaveDeposit();
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "\"03/07/01\",\"100.00\"\r\n\"03/07/01\",\"75.00\"\r\n");
  // The windows stay loaded: what was typed is there next time.
  window.OpenCurrency();
  // The cash window switched back to amounts when it closed, so the count of 9 now reads 900.
  EXPECT_EQ(Box(window.CashWindow(), "bills100Edit"), "900");
}

// Escape leaves each deposit window the way its own button does: the checks and cash windows
// as "&Main Menu" (holding their amounts), the deposit window as "&End".
TEST_F(VaultixTest, EscapeLeavesEachDepositWindowByItsOwnButton) {
  // Key events go to the focused widget, or to the window itself when nothing has focus; both
  // press and release are sent.
  auto press_escape = [](QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  };
  VaultixMain& window = Open();
  window.OpenChecks();
  AddCheck(window.CheckWindow(), "100", "1", "Ann");
  Child(window.CheckWindow(), "amountEdit")->setFocus();
  // Escape from a field inside the checks window still leaves the window and holds the 100 check.
  press_escape(window.CheckWindow());
  EXPECT_FALSE(window.CheckWindow()->isVisible());
  EXPECT_EQ(context_.Deposit().DepositChecks, M("100"));

  window.OpenCurrency();
  Child<QRadioButton>(window.CashWindow(), "cashOption")->click();
  SetCash(window.CashWindow(), "changeEdit", "0.5");
  press_escape(window.CashWindow());
  EXPECT_FALSE(window.CashWindow()->isVisible());
  EXPECT_EQ(context_.Deposit().DepositCoin, M("0.5"));

  press_escape(&window);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(main_.isVisible());
}

TEST_F(VaultixTest, ARestoreUnloadsTheDepositWindowsWithoutWritingOldChecksBack) {
  tmp_.Write("Checks.dat", "03/01/01 - Old - $1 - Check No.1\r\n");
  VaultixMain& window = Open();
  window.OpenChecks();
  AddCheck(window.CheckWindow(), "50", "9", "Bob");
  window.OpenCurrency();
  window.OpenHistory();
  QPointer<Checks> checks = window.CheckWindow();
  QPointer<Cash> cash = window.CashWindow();
  QPointer<History> history = window.HistoryWindow();

  const std::string restored = "02/01/01 - Restored - $7 - Check No.3\r\n";
  tmp_.Write("Checks.dat", restored);
  // The restore signal closes every deposit window. Deletion is deferred, so posted deletes are
  // flushed before the pointers are checked.
  emit context_.DataRestored();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(checks.isNull());
  EXPECT_TRUE(cash.isNull());
  EXPECT_TRUE(history.isNull());
  EXPECT_TRUE(vaultix_.isNull());
  // The restored Checks.dat is not overwritten by the checks window's older list as that window
  // goes away.
  EXPECT_EQ(tmp_.Read("Checks.dat"), restored);

  // Opened again, the checks window reads the restored list and adds to it.
  VaultixMain& again = Open();
  again.OpenChecks();
  AddCheck(again.CheckWindow(), "20", "4", "Cy");
  // The new check is appended after the restored line, not after the list held before the restore.
  EXPECT_EQ(tmp_.Read("Checks.dat"), restored + "03/07/01 - Cy - $20 - Check No.4\r\n");
}

TEST_F(VaultixTest, ClosingTheDepositWindowUnloadsTheOthers) {
  VaultixMain& window = Open();
  window.OpenChecks();
  AddCheck(window.CheckWindow(), "50", "9", "Bob");
  Child<QPushButton>(window.CheckWindow(), "mainMenuButton")->click();
  QPointer<Checks> checks = window.CheckWindow();
  // Closing the deposit window deletes it and the checks window with it, but the held checks total
  // survives in the context.
  window.close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(vaultix_.isNull());
  EXPECT_TRUE(checks.isNull());
  EXPECT_TRUE(main_.isVisible());
  EXPECT_EQ(context_.Deposit().DepositChecks, M("50"));

  VaultixMain& again = Open();
  // A new checks window starts with an empty list for today, while the box still shows the held
  // 50.
  EXPECT_EQ(Child<QListWidget>(again.CheckWindow(), "todaysChecksList")->count(), 0);
  EXPECT_EQ(Box(&again, "checksBox"), "$50.00");
}

// The deposit of the Part's example: checks of 450 and 12.50, $500.00 in bills, $2.50 in
// coins, $100.00 kept back.
class DepositRoundTrip : public VaultixTest {
 protected:
  // Each window is left by Main Menu so that its amounts are held. The cash window is in amount
  // mode, so 500 means dollars.
  VaultixMain& CountDeposit() {
    VaultixMain& window = Open();
    window.OpenChecks();
    AddCheck(window.CheckWindow(), "450", "1042", "J. Doe");
    AddCheck(window.CheckWindow(), "12.50", "77", "Smith, Ann");
    Child<QPushButton>(window.CheckWindow(), "mainMenuButton")->click();
    window.OpenCurrency();
    SetCash(window.CashWindow(), "bills500Edit", "500");
    SetCash(window.CashWindow(), "changeEdit", "2.50");
    SetCash(window.CashWindow(), "lessCashEdit", "100");
    Child<QPushButton>(window.CashWindow(), "mainMenuButton")->click();
    return window;
  }
};

TEST_F(DepositRoundTrip, SavePrintAndLookBackInTheHistory) {
  VaultixMain& window = CountDeposit();
  EXPECT_EQ(Box(&window, "checksBox"), "$462.50");
  EXPECT_EQ(Box(&window, "totalBox"), "$965.00");
  EXPECT_EQ(Box(&window, "netDepositBox"), "$865.00");

  // Saving shows one confirmation and appends to both lists.
  Child<QPushButton>(&window, "saveButton")->click();
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Deposit details have been saved."));
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "\"03/07/01\",\"450.00\"\r\n\"03/07/01\",\"12.50\"\r\n");
  EXPECT_EQ(tmp_.Read("Deposit.Lst"),
            "\"03/07/01\",\"500\",\"\",\"\",\"\",\"\",\"\",\"\",\"2.50\",\"100\"\r\n");

  Child<QPushButton>(&window, "printButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 1u);
  const std::vector<std::string> printed = PrintedLines(printer_.Last());
  EXPECT_EQ(printed.front(), "Date : 03/07/01");
  EXPECT_EQ(printed.back(), "  DEPOSIT - $865.00");

  // Back in the history, with the amounts changed meanwhile.
  context_.Deposit() = {};
  // The held amounts were cleared just before, so the history boxes must come from the saved
  // records.
  Child<QPushButton>(&window, "historyButton")->click();
  History* history = window.HistoryWindow();
  EXPECT_TRUE(history->isVisible());
  EXPECT_FALSE(window.isVisible());
  auto* dates = Child<QListWidget>(history, "depositDateList");
  EXPECT_EQ(Rows(dates), QStringList{"03/07/01"});
  // Choosing a date fills the fields, the check list and the boxes from that date's records.
  dates->setCurrentRow(0);
  EXPECT_EQ(Box(history, "bills500Edit"), "500");
  EXPECT_EQ(Box(history, "changeEdit"), "2.50");
  EXPECT_EQ(Rows(Child<QListWidget>(history, "checkListing")), (QStringList{"450.00", "12.50"}));
  EXPECT_EQ(Box(history, "currencyBox"), "$500.00");
  EXPECT_EQ(Box(history, "coinBox"), "$2.50");
  EXPECT_EQ(Box(history, "checksBox"), "$462.50");
  EXPECT_EQ(Box(history, "totalBox"), "$965.00");
  EXPECT_EQ(Box(history, "lessCashBox"), "$100.00");
  EXPECT_EQ(Box(history, "netDepositBox"), "$865.00");

  Child<QPushButton>(history, "printButton")->click();
  ASSERT_EQ(printer_.Printed().size(), 2u);
  const std::vector<std::string> again = PrintedLines(printer_.Last());
  EXPECT_EQ(again.front(), "Date : 03/07/01");
  // The history slip ends its deposit line with = rather than the - used on the deposit slip.
  EXPECT_EQ(again.back(), "  DEPOSIT = $865.00");

  // "&Main Menu" carries the cash back; the checks stay as they were held.
  Child<QPushButton>(history, "mainMenuButton")->click();
  EXPECT_FALSE(history->isVisible());
  EXPECT_TRUE(window.isVisible());
  // Main Menu from the history copies the shown record's cash into the held amounts but leaves the
  // checks at the cleared zero.
  EXPECT_EQ(context_.Deposit().DepositCurrency, M("500"));
  EXPECT_EQ(context_.Deposit().DepositCoin, M("2.5"));
  EXPECT_EQ(context_.Deposit().DepositLessCash, M("100"));
  EXPECT_EQ(context_.Deposit().DepositChecks, Money());
  EXPECT_EQ(Box(&window, "lessCashBox"), "$100.00");
}

TEST_F(DepositRoundTrip, ADateSavedTwiceShowsTheLaterCashAndBothSavesChecks) {
  VaultixMain& window = CountDeposit();
  window.SaveDeposit();
  // This change comes after the first save, so the second save records 1000.
  SetCash(window.CashWindow(), "bills500Edit", "1000");
  window.SaveDeposit();
  window.OpenHistory();
  auto* dates = Child<QListWidget>(window.HistoryWindow(), "depositDateList");
  // Both saves list the same date, and choosing either row shows the later record's cash.
  EXPECT_EQ(Rows(dates), (QStringList{"03/07/01", "03/07/01"}));
  dates->setCurrentRow(0);
  EXPECT_EQ(Box(window.HistoryWindow(), "bills500Edit"), "1000");
  EXPECT_EQ(Child<QListWidget>(window.HistoryWindow(), "checkListing")->count(), 4);
  // Checks from both saves match by date: 2 × (450 + 12.50) = 925.
  EXPECT_EQ(Box(window.HistoryWindow(), "checksBox"), "$925.00");
}

TEST_F(VaultixTest, HistoryBeforeAnyDepositWasSaved) {
  VaultixMain& window = Open();
  Child<QPushButton>(&window, "historyButton")->click();
  // Without Deposit.Lst the history window stays closed and the deposit window stays shown; the
  // message spells the name with a lowercase lst.
  EXPECT_THAT(dialogs_.MessageTexts(),
              ElementsAre("Could not find or open the file 'Deposit.lst'"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.HistoryWindow()->isVisible());

  // A Checks.Lst that cannot be read: the cash still shows, the checks do not.
  dialogs_.ClearLog();
  tmp_.Write("Deposit.Lst",
             "\"03/07/01\",\"500\",\"\",\"\",\"\",\"\",\"\",\"\",\"2.50\",\"100\"\r\n");
  // A folder at Checks.Lst cannot be read, so only the checks part of the chosen deposit is
  // missing.
  fs::create_directory(tmp_ / "Checks.Lst");
  window.OpenHistory();
  Child<QListWidget>(window.HistoryWindow(), "depositDateList")->setCurrentRow(0);
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Could not find or open the file 'Checks.lst'"));
  EXPECT_EQ(Box(window.HistoryWindow(), "currencyBox"), "$500.00");
  EXPECT_EQ(Box(window.HistoryWindow(), "checksBox"), "$0.00");
}

TEST_F(VaultixTest, HistoryFromDamagedFilesDoesNotFail) {
  // These 33 bytes include a NUL and end in an unfinished record, and the lowercase file names
  // must still be found.
  tmp_.Write("deposit.lst", std::string("\"03/07/01\",\"5\0\xff\",\"x\r\njunk\x01,\"03/0", 33));
  tmp_.Write("checks.lst", "\"03/07/01\"");
  VaultixMain& window = Open();
  window.OpenHistory();
  History* history = window.HistoryWindow();
  auto* dates = Child<QListWidget>(history, "depositDateList");
  ASSERT_GE(dates->count(), 1);
  // Visiting every date and printing must not throw, and printing still yields one job.
  for (int row = 0; row < dates->count(); ++row) dates->setCurrentRow(row);
  history->PrintHistory();
  EXPECT_EQ(printer_.Printed().size(), 1u);
}

TEST_F(VaultixTest, ASaveThatFailsSaysWhichFileAndNeverThatItSaved) {
  VaultixMain& window = Open();
  fs::create_directory(tmp_ / "Deposit.Lst");
  // Each failed save names the list that could not be opened and never shows the saved message.
  window.SaveDeposit();
  fs::remove(tmp_ / "Deposit.Lst");
  fs::create_directory(tmp_ / "Checks.Lst");
  window.SaveDeposit();
  EXPECT_THAT(dialogs_.MessageTexts(), ElementsAre("Could not find or open the file 'Deposit.lst'",
                                                   "Could not find or open the file 'Checks.lst'"));
  // The second failed save did not create Deposit.Lst beside the folder standing at Checks.Lst.
  EXPECT_FALSE(tmp_.Exists("Deposit.Lst"));
}

TEST_F(DepositRoundTrip, ADepositWhoseFolderCannotBeFlushedIsSavedOnceWithAWarning) {
  VaultixMain& window = CountDeposit();
  // Only the folder sync fails, so the message says the deposit was saved with a warning, and each
  // list holds the deposit once.
  SetIoFaultHookForTesting(
      [](IoCall call, const fs::path&) { return call == IoCall::kFolderSync ? EIO : 0; });
  window.SaveDeposit();
  SetIoFaultHookForTesting(nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 1u);
  EXPECT_THAT(
      dialogs_.MessageTexts()[0].toStdString(),
      ::testing::StartsWith("Saved, but the system could not confirm it reached the disk: "));
  EXPECT_EQ(tmp_.Read("Checks.Lst"), "\"03/07/01\",\"450.00\"\r\n\"03/07/01\",\"12.50\"\r\n");
  EXPECT_EQ(tmp_.Read("Deposit.Lst"),
            "\"03/07/01\",\"500\",\"\",\"\",\"\",\"\",\"\",\"\",\"2.50\",\"100\"\r\n");
}

}  // namespace
}  // namespace tenvora
