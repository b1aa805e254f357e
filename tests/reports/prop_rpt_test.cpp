/*
 * Checks the owner reports from the data they are built from through to the window that asks for
 * them. A nine-transaction register and a set of unit-owner lines are fixed once.
 * BuildOwnerReports turns them into one report per owner for March 2001, ComposeOwnerReports lays
 * those reports out as pages on a capturing printer, and OwnerListEntries gives the names the
 * window lists. The window tests write the same data into a folder and open PropRpt. They then
 * work its owner list, box, dates and output choice, and check the messages shown, the documents
 * printed and which windows are visible.
 */
#include "reports/prop_rpt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>

#include "data/record_file.h"
#include "reports/report_data.h"
#include "reports/unit_rpt.h"
#include "support/app_fixture.h"
#include "surface/capturing_printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

using testing::FindRun;
using testing::RowAt;
using testing::TempDataDir;
using testing::Txn;

// Transactions take their numbers from their place here, starting at 1. Number 6 has no unit, 7
// falls in April, 8 has no readable date and 9 is on D4, which no owner holds, so none of these
// four should reach an owner's March listing.
const std::vector<Txn> kRegister = {
    {"Ann Lee", "I", "03/01/2001", 50000, "March Payment", "Rents Received", "A1"},
    {"Ace Hardware", "E", "03/02/2001", 12000, "Roof", "Repairs", "A1"},
    {"Cy Oh", "D", "03/03/2001", 30000, "Security", "Deposit", "C3"},
    {"Cy Oh", "I", "03/04/2001", -5000, "Refund", "Rents Received", "C3"},
    {"City Water", "E", "03/05/2001", 8000, "Water", "Utilities", "B2"},
    {"Eve Kim", "I", "03/06/2001", 20000, "Laundry", "Other Income", ""},
    {"Ann Lee", "I", "04/01/2001", 10000, "April Payment", "Rents Received", "A1"},
    {"Ann Lee", "I", "bad", 10000, "x", "Rents Received", "A1"},
    {"Gus Poe", "E", "03/31/2001", 1000, "Fix", "Repairs", "D4"},
};

// C3 has two owners; "Owner Three" owns nothing; a line with an empty unit id and a repeated
// line must change nothing.
const std::vector<UnitOwnerRecord> kUnitOwners = {
    {"A1", "Owner One", "$35.00"}, {"B2", "Owner Two", "10%"}, {"C3", "Owner One", ""},
    {"C3", "Owner Two", ""},       {"", "Owner One", ""},      {"A1", "Owner One", ""},
};

// This order is the order of the reports and of the printed pages; the third owner holds no units.
const std::vector<std::string> kOwners = {"Owner One", "Owner Two", "Owner Three"};
// Both end days count as inside the range.
constexpr DateRange kMarch{Date{2001, 3, 1}, Date{2001, 3, 31}};

// Gives the transaction numbers of a report's rows in row order, so one comparison checks both
// which transactions an owner got and their order.
std::vector<int32_t> Numbers(const OwnerReport& report) {
  std::vector<int32_t> numbers;
  for (const ListingRow& row : report.rows) numbers.push_back(row.number);
  return numbers;
}

class OwnerReportsTest : public ::testing::Test {
 protected:
  // Every test builds from the same register, written afresh to its own temporary folder.
  OwnerReportsTest() { testing::WriteRegister(dir_, kRegister); }
  // The register comes from the folder, but owners and unit lines come straight from the
  // constants, so these tests do not read the owner files.
  OwnerReports Build(OwnerReportKind kind) {
    return BuildOwnerReports(DataDir(dir_.Path()), kind, kOwners, kUnitOwners, kMarch);
  }
  TempDataDir dir_;
};

// Owner One holds A1 and C3, Owner Two holds B2 and C3, and Owner Three holds nothing, so C3's
// transactions 3 and 4 appear in both of the first two reports. Listings show expenses as
// negative: the 12000-cent roof repair is -12000 in both its row and the total.
TEST_F(OwnerReportsTest, ListingsFollowOwnership) {
  const OwnerReports expense = Build(OwnerReportKind::kExpense);
  ASSERT_EQ(expense.reports.size(), 3u);
  EXPECT_EQ(Numbers(expense.reports[0]), (std::vector<int32_t>{2}));
  EXPECT_EQ(expense.reports[0].rows[0].amount, Money::FromCents(-12000));
  EXPECT_EQ(expense.reports[0].total, Money::FromCents(-12000));
  EXPECT_EQ(Numbers(expense.reports[1]), (std::vector<int32_t>{5}));
  EXPECT_TRUE(expense.reports[2].rows.empty());
  EXPECT_EQ(expense.reports[2].total, Money());

  const OwnerReports income = Build(OwnerReportKind::kIncome);
  // Owner One's income total is 50000 + (-5000) = 45000 cents: the C3 refund lowers it, and the
  // April payment and the undated one are left out.
  EXPECT_EQ(Numbers(income.reports[0]), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(income.reports[0].total, Money::FromCents(45000));
  EXPECT_EQ(Numbers(income.reports[1]), (std::vector<int32_t>{4}));
  EXPECT_EQ(income.reports[1].rows[0].amount, Money::FromCents(-5000));

  const OwnerReports deposit = Build(OwnerReportKind::kDeposit);
  EXPECT_EQ(Numbers(deposit.reports[0]), (std::vector<int32_t>{3}));
  EXPECT_EQ(Numbers(deposit.reports[1]), (std::vector<int32_t>{3}));
  EXPECT_EQ(deposit.reports[1].total, Money::FromCents(30000));
}

// Unlike the listings, the balance keeps expenses as positive sums and counts items. Owner One has
// 1 expense of 12000 and 2 income items totalling 45000. Owner Two's only income is the -5000
// refund, so its income is negative.
TEST_F(OwnerReportsTest, BalanceTotalsAndCounts) {
  const OwnerReports balance = Build(OwnerReportKind::kBalance);
  const OwnerReport& one = balance.reports[0];
  EXPECT_EQ(one.expenses, Money::FromCents(12000));
  EXPECT_EQ(one.expense_items, 1);
  EXPECT_EQ(one.income, Money::FromCents(45000));
  EXPECT_EQ(one.income_items, 2);
  const OwnerReport& two = balance.reports[1];
  EXPECT_EQ(two.expenses, Money::FromCents(8000));
  EXPECT_EQ(two.income, Money::FromCents(-5000));
  // Owner Three still gets a report, with both counts at zero.
  EXPECT_EQ(balance.reports[2].income_items + balance.reports[2].expense_items, 0);
}

// One document holds all three owners, one page each, in kOwners order. RowAt gives the texts at
// one y as "x:text" strings. Headings sit at y 3780 and the first data row at 4140. The total
// comes 360 below the row position after the last row: 4680 after one 180-high row, 4500 with
// none.
TEST_F(OwnerReportsTest, OneDocumentEachOwnerOnItsOwnPage) {
  CapturingPrinter printer;
  Surface surface(printer);
  ComposeOwnerReports(surface, OwnerReportKind::kDeposit, Build(OwnerReportKind::kDeposit),
                      {"Mar-1-2001", "Mar-31-2001"}, false);
  ASSERT_EQ(printer.Printed().size(), 1u);
  const Document& doc = printer.Last();
  ASSERT_EQ(doc.pages.size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    const TextRun& name = doc.pages[p].texts.front();
    EXPECT_EQ(name.text, kOwners[p]);
    EXPECT_EQ(name.y, 1440);
    EXPECT_EQ(name.size, 18);
    EXPECT_EQ(doc.pages[p].texts[1].text, "Deposit Report");
    EXPECT_EQ(doc.pages[p].texts[2].text, "Report Date : Mar-1-2001 Through Mar-31-2001");
    EXPECT_EQ(RowAt(doc.pages[p], 3780).size(), 7u);
  }
  // The fifth text of the first data row is the unit, at x 5400.
  EXPECT_EQ(RowAt(doc.pages[0], 4140)[4], "5400:C3");
  EXPECT_EQ(RowAt(doc.pages[0], 4140 + 180 + 360),
            (std::vector<std::string>{"5040:Deposits Collected : $300.00"}));
  // An owner without units: headings and a zero total.
  EXPECT_EQ(RowAt(doc.pages[2], 4140 + 360),
            (std::vector<std::string>{"5040:Deposits Collected : $0.00"}));
}

// Owner Two's period balance is income minus expenses, -5000 - 8000 = -13000 cents, printed in
// parentheses as ($130.00). A negative income is printed with a leading minus instead. Every line
// here sits at x 4320.
TEST_F(OwnerReportsTest, BalanceReportPage) {
  CapturingPrinter printer;
  Surface surface(printer);
  ComposeOwnerReports(surface, OwnerReportKind::kBalance, Build(OwnerReportKind::kBalance),
                      {"Mar-1-2001", "Mar-31-2001"}, false);
  const Document& doc = printer.Last();
  ASSERT_EQ(doc.pages.size(), 3u);
  const Page& two = doc.pages[1];
  EXPECT_EQ(testing::PageTexts(two)[1], "Balance Report");
  EXPECT_EQ(testing::PageTexts(two)[2], "Report Period : Mar-1-2001 Through Mar-31-2001");
  const std::pair<int, const char*> lines[] = {
      {5040, "4320:Expenses This Period : $80.00"},
      {6120, "4320:No. of Expense Items : 1"},
      {7200, "4320:Income This Period : -$50.00"},
      {7920, "4320:No. of Income Items : 1"},
      {8640, "4320:-----------------------------------------------"},
      {9360, "4320:Period Balance : ($130.00)"}};
  for (const auto& [y, text] : lines) {
    EXPECT_EQ(RowAt(two, y), (std::vector<std::string>{text})) << y;
  }
  EXPECT_TRUE(two.texts.back().bold);
  EXPECT_EQ(two.texts.back().size, 8);
}

// Expected: the empty name dropped, the repeated "Adams" kept once, and "All Owners" sorted in
// among the names rather than put first.
TEST(OwnerListTest, SortedDistinctWithAllOwners) {
  std::vector<OwnerRecord> owners(5);
  owners[0].Name = "zed";
  owners[1].Name = "Adams";
  owners[2].Name = "";
  owners[3].Name = "Bell";
  owners[4].Name = "Adams";
  EXPECT_EQ(OwnerListEntries(owners),
            (std::vector<std::string>{"Adams", "All Owners", "Bell", "zed"}));
}

// Each window test gets a folder with the register, the three owners in PropOwn.dat and the unit
// lines in PropUnit.dat. Its clock is fixed at Mar-7-2001, which sets the default dates.
class PropRptWindowTest : public testing::AppFixture {
 protected:
  PropRptWindowTest() : AppFixture(QDate(2001, 3, 7)) {
    testing::WriteRegister(tmp_, kRegister);
    std::string owners;
    for (const std::string& name : kOwners) {
      OwnerRecord owner;
      owner.Name = name;
      owners += EncodeRecord(owner.ToRecord());
    }
    tmp_.Write("PropOwn.dat", owners);
    std::string lines;
    for (const UnitOwnerRecord& line : kUnitOwners) lines += EncodeRecord(line.ToRecord());
    tmp_.Write("PropUnit.dat", lines);
    // The main window is shown first, so the tests can see Open hide it and a finished report
    // bring it back.
    main_.show();
  }
  ~PropRptWindowTest() override { DeleteOpenWindows(); }
};

// The list is sorted with "All Owners" on top: All Owners, Owner One, Owner Three, Owner Two, so
// row 2 is Owner Three and row 3 is Owner Two. "Current Year" runs from Jan 1 to the clock's day,
// and "Last Month" covers all 28 days of February 2001.
TEST_F(PropRptWindowTest, OpensWithItsChoices) {
  PropRpt* window = PropRpt::Open(context_);
  EXPECT_FALSE(main_.isVisible());
  ASSERT_EQ(window->OwnerList()->count(), 4);
  EXPECT_EQ(window->OwnerList()->item(0)->text(), "All Owners");
  EXPECT_EQ(window->OwnerList()->item(1)->text(), "Owner One");
  EXPECT_EQ(window->PeriodList()->currentText(), "Current Year");
  EXPECT_EQ(window->FromEdit()->text(), "Jan-1-2001");
  EXPECT_EQ(window->ToEdit()->text(), "Mar-7-2001");
  EXPECT_TRUE(window->ScreenOption()->isChecked());
  window->PeriodList()->setCurrentText("Last Month");
  EXPECT_EQ(window->FromEdit()->text(), "Feb-1-2001");
  EXPECT_EQ(window->ToEdit()->text(), "Feb-28-2001");
  // Focus alone makes a row current without choosing it: the box stays empty.
  window->OwnerList()->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  EXPECT_EQ(window->OwnerEdit()->text(), "");
  // Without NoUpdate the row is also selected, and that fills the box.
  window->OwnerList()->setCurrentRow(2);
  EXPECT_EQ(window->OwnerEdit()->text(), "Owner Three");
}

// What the owner list shows as chosen (its selected rows and the current row a focused
// list marks) beside what the box holds.
struct OwnerChoice {
  QString box;
  QStringList highlighted;
  QString current;  // empty: none
  friend bool operator==(const OwnerChoice&, const OwnerChoice&) = default;
  // Lets gtest print both sides of a failed comparison.
  friend std::ostream& operator<<(std::ostream& out, const OwnerChoice& c) {
    return out << "box \"" << c.box.toStdString() << "\", highlighted \""
               << c.highlighted.join(", ").toStdString() << "\", current \""
               << c.current.toStdString() << "\"";
  }
};

// Reads the box, the selected rows and the current row of the open window.
OwnerChoice ChoiceShown(PropRpt* window) {
  OwnerChoice shown{window->OwnerEdit()->text(), {}, {}};
  for (QListWidgetItem* item : window->OwnerList()->selectedItems()) {
    shown.highlighted << item->text();
  }
  if (QListWidgetItem* item = window->OwnerList()->currentItem()) shown.current = item->text();
  return shown;
}

// The state after a proper choice: the box, the single highlight and the current row all name the
// same owner.
OwnerChoice Chosen(const QString& owner) { return {owner, QStringList{owner}, owner}; }

// Sends a press and then a release straight to the widget. Space carries the text " " as a real
// key press would; other keys carry none.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

// Clicks the centre of the row. The list takes mouse events on its viewport, so the point is in
// viewport coordinates, and the release reports no buttons still held.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at = list->visualItemRect(list->item(row)).center();
  const QPointF global = list->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    modifiers);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      modifiers);
  QApplication::sendEvent(list->viewport(), &release);
}

TEST_F(PropRptWindowTest, WhatIsHighlightedIsWhatIsChosen) {
  PropRpt* window = PropRpt::Open(context_);
  QListWidget* list = window->OwnerList();
  const OwnerChoice nothing{"", {}, ""};
  // Opening, and the list taking the focus (which makes a row current in a plain list):
  // nothing chosen, nothing highlighted.
  EXPECT_EQ(ChoiceShown(window), nothing);
  // A tab focus-in makes a row current in a plain list; the window must not take that as a choice.
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(list, &focus);
  EXPECT_EQ(ChoiceShown(window), nothing);
  // With nothing chosen, the report is refused with exactly one message.
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kExpense));
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"You must first select an owner or complex for this report."});

  // The keyboard: the first arrow chooses the first row, the next the row below.
  PressKey(list, Qt::Key_Down);
  EXPECT_EQ(ChoiceShown(window), Chosen("All Owners"));
  PressKey(list, Qt::Key_Down);
  EXPECT_EQ(ChoiceShown(window), Chosen("Owner One"));
  // A click.
  ClickRow(list, 3);
  EXPECT_EQ(ChoiceShown(window), Chosen("Owner Two"));
  // Typing in the box: a name the list holds is highlighted there, anything else nowhere.
  window->OwnerEdit()->setText("Owner Thr");
  EXPECT_EQ(ChoiceShown(window), (OwnerChoice{"Owner Thr", {}, ""}));
  window->OwnerEdit()->setText("Owner Three");
  EXPECT_EQ(ChoiceShown(window), Chosen("Owner Three"));
  window->OwnerEdit()->setText("owner three");  // the report takes names exactly
  EXPECT_EQ(ChoiceShown(window), (OwnerChoice{"owner three", {}, ""}));
  window->OwnerEdit()->setText("Owner Three");
  // Ctrl+click on the chosen row keeps it chosen and highlighted.
  ClickRow(list, 2, Qt::ControlModifier);
  EXPECT_EQ(ChoiceShown(window), Chosen("Owner Three"));
  // Ctrl+Space takes the highlight off it: nothing is chosen then.
  PressKey(list, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(ChoiceShown(window), nothing);
  // With no current row, Up lands on the first row, as the first Down did.
  PressKey(list, Qt::Key_Up);
  EXPECT_EQ(ChoiceShown(window), Chosen("All Owners"));
}

// The owner, the From date and the Through date are checked in that order. Each refused try adds
// one message, for the first check that fails, and the window stays open. "Mar-99-2001" names a
// day that does not exist.
TEST_F(PropRptWindowTest, ChecksInOrder) {
  PropRpt* window = PropRpt::Open(context_);
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kExpense));
  window->OwnerEdit()->setText("Owner One");
  window->FromEdit()->setText("");
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kExpense));
  window->FromEdit()->setText("Mar-1-2001");
  window->ToEdit()->setText("Mar-99-2001");
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kExpense));
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"You must first select an owner or complex for this report.",
                         "You must enter a Valid 'From' Date to generate the Report.",
                         "You must enter a valid 'Through' Date to generate the Report."}));
  EXPECT_TRUE(window->isVisible());
}

// Row 0 is All Owners, so one expense report covers three owners on three pages. Once it is
// printed, the window is hidden and the main window shown again.
TEST_F(PropRptWindowTest, AllOwnersToThePrinterThenHidden) {
  PropRpt* window = PropRpt::Open(context_);
  window->OwnerList()->setCurrentRow(0);
  window->FromEdit()->setText("Mar-1-2001");
  window->ToEdit()->setText("Mar-31-2001");
  window->PrinterOption()->setChecked(true);
  ASSERT_TRUE(window->MakeReport(OwnerReportKind::kExpense));
  ASSERT_EQ(printer_.Printed().size(), 1u);
  EXPECT_EQ(printer_.Last().pages.size(), 3u);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(main_.isVisible());

  // The income report unloads the window instead.
  QPointer<PropRpt> again = PropRpt::Open(context_);
  EXPECT_EQ(again.data(), window);
  EXPECT_EQ(again->FromEdit()->text(), "Mar-1-2001");  // hidden, choices kept
  ASSERT_TRUE(again->MakeReport(OwnerReportKind::kIncome));
  // The window is deleted later, so pending deferred deletes must run before the QPointer can show
  // it gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(again.isNull());
  EXPECT_TRUE(main_.isVisible());
}

// Titles read "Owner <kind> Report - <owner> - <from> to <to>", and dates typed with slashes, such
// as 03/01/2001, appear with dashes.
TEST_F(PropRptWindowTest, TheDocumentIsNamedForItsKindOwnerAndPeriod) {
  struct Case {
    const char* owner;  // row text typed or chosen
    OwnerReportKind kind;
    const char* from;
    const char* to;
    const char* title;
  };
  const Case cases[] = {
      {"Owner Two", OwnerReportKind::kExpense, "Mar-1-2001", "Mar-31-2001",
       "Owner Expense Report - Owner Two - Mar-1-2001 to Mar-31-2001"},
      {"Owner One", OwnerReportKind::kBalance, "03/01/2001", "03/31/2001",
       "Owner Balance Report - Owner One - 03-01-2001 to 03-31-2001"},
      {"All Owners", OwnerReportKind::kDeposit, "Mar-1-2001", "Mar-31-2001",
       "Owner Deposit Report - All Owners - Mar-1-2001 to Mar-31-2001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PropRpt* window = PropRpt::Open(context_);
    window->OwnerEdit()->setText(QString::fromUtf8(c.owner));
    // For All Owners the top row is also made current, as a click would.
    if (std::string(c.owner) == kAllOwners) window->OwnerList()->setCurrentRow(0);
    window->FromEdit()->setText(QString::fromUtf8(c.from));
    window->ToEdit()->setText(QString::fromUtf8(c.to));
    window->PrinterOption()->setChecked(true);
    ASSERT_TRUE(window->MakeReport(c.kind));
    EXPECT_EQ(printer_.Last().title, c.title);
    // Never one owner's name on a document about many.
    if (std::string(c.owner) == kAllOwners) {
      EXPECT_EQ(printer_.Last().title.find("Owner One"), std::string::npos);
    }
  }
}

// With the unit-owner lines unreadable, MakeReport is refused under the window's default dates,
// the message names PropUnit.dat, and nothing is printed.
TEST_F(PropRptWindowTest, UnreadableUnitOwnersSaysSo) {
  std::filesystem::remove(tmp_ / "PropUnit.dat");
  std::filesystem::create_directory(tmp_ / "PropUnit.dat");  // exists, cannot be read
  PropRpt* window = PropRpt::Open(context_);
  window->OwnerEdit()->setText("Owner One");
  window->PrinterOption()->setChecked(true);
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kBalance));
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"Tenvora could not read the units of the owners (PropUnit.dat). "
                         "No report was made."}));
  EXPECT_TRUE(printer_.Printed().empty());
}

}  // namespace
}  // namespace tenvora

namespace tenvora {
namespace {

// An unreadable PropOwn.dat does not stop the window: it opens with only the "All Owners" row and
// says names can be typed.
TEST_F(PropRptWindowTest, UnreadableOwnersOrLinksStillReport) {
  std::filesystem::remove(tmp_ / "PropOwn.dat");
  std::filesystem::create_directory(tmp_ / "PropOwn.dat");
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  std::filesystem::create_directory(tmp_ / "UnitLink.Dat");
  PropRpt* window = PropRpt::Open(context_);
  // Lets queued events run, so a message raised during Open is recorded before the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs_.MessageTexts(),
            (QStringList{"Tenvora could not read the property owners (PropOwn.dat). Owners can "
                         "still be typed in."}));
  EXPECT_EQ(window->OwnerList()->count(), 1);
  // Links that are there but cannot be read would give every owner a balance of $0.00: no
  // report is made, and the message says the register could not be read.
  window->OwnerEdit()->setText("Owner One");
  window->PrinterOption()->setChecked(true);
  const std::size_t printed = printer_.Printed().size();
  EXPECT_FALSE(window->MakeReport(OwnerReportKind::kIncome));
  EXPECT_EQ(dialogs_.MessageTexts().back(), QString::fromUtf8(kRegisterUnreadableMessage));
  EXPECT_EQ(printer_.Printed().size(), printed);
  // A typed owner still gets a report; with the links lost no transaction is theirs.
  std::filesystem::remove(tmp_ / "UnitLink.Dat");
  ASSERT_TRUE(window->MakeReport(OwnerReportKind::kIncome));
  EXPECT_TRUE(FindRun(printer_.Last(), "Current Balance"));
  EXPECT_TRUE(FindRun(printer_.Last(), "$0.00"));
}

}  // namespace
}  // namespace tenvora
