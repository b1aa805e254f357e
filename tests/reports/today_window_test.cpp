/*
 * Tests TodayWindow on a fixture dated 15 September 2026, with three units, two tenants and one
 * payment. The tests cover the shown tables and how late rows are coloured, and that opening again
 * gives back the same window. They also cover reading again only once told of a change and then
 * shown, the lease horizon and show-at-start held in the preferences, the signals a row's
 * double-click or the notice button sends, and the note that stands in place of the rent table
 * when the register cannot be read.
 */
#include "reports/today_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "data/record_file.h"
#include "reports/report_data.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

using testing::Txn;

TenantRecord Tenant(std::string unit, std::string name, std::string rent, std::string due_day,
                    std::string lease_end) {
  TenantRecord tenant;
  tenant.UnitId = std::move(unit);
  tenant.RenterName = std::move(name);
  tenant.RentAmount = std::move(rent);
  tenant.RentDueDay = std::move(due_day);
  tenant.LeaseEnd = std::move(lease_end);
  return tenant;
}

class TodayWindowTest : public testing::AppFixture {
 protected:
  // Ann has paid her 500 in full. Bob, due on the 5th, has paid nothing and is late. Unit 103 has
  // no tenant record. Ann's lease ends in 5 days; Bob's ends in 15 + 31 + 30 + 31 = 107 days,
  // outside the default 60-day horizon.
  TodayWindowTest() : AppFixture(QDate(2026, 9, 15)) {
    testing::WriteUnits(tmp_, {"101", "102", "103"});
    std::string bytes;
    for (const TenantRecord& t : {Tenant("101", "Ann Paid", "500", "1", "09/20/2026"),
                                  Tenant("102", "Bob Late", "600", "5", "12/31/2026")}) {
      bytes += EncodeRecord(t.ToRecord());
    }
    tmp_.Write("RentInfo.Dat", bytes);
    testing::WriteRegister(tmp_, {{"Ann Paid", "I", "09/01/2026", 50000, "", "", "101"}});
  }
  // Windows opened by a test stay open until deleted here, since OpenToday hands back the window
  // already open.
  ~TodayWindowTest() override { DeleteOpenWindows(); }

  // Reads item(r, column) on every row, so each cell of the column must have an item.
  static QStringList Column(QTableWidget* table, int column) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, column)->text();
    return texts;
  }
};

TEST_F(TodayWindowTest, ShowsTheSectionsWithLateRowsInRed) {
  TodayWindow* window = OpenToday(context_);
  EXPECT_EQ(Column(window->RentTable(), 1), (QStringList{"Bob Late", "Ann Paid"}));
  // Column 5 is the amount still due: all of Bob's 600, none of Ann's.
  EXPECT_EQ(Column(window->RentTable(), 5), (QStringList{"$600.00", "$0.00"}));
  // Late rows read red (a red kept readable on the table's background); others do not.
  const QColor late = window->RentTable()->item(0, 1)->foreground().color();
  // Red counts as more than twice the larger of green and blue.
  EXPECT_GT(late.red(), 2 * std::max(late.green(), late.blue())) << late.name().toStdString();
  EXPECT_NE(window->RentTable()->item(1, 1)->foreground().color(), late);
  EXPECT_EQ(Column(window->LeaseTable(), 1), (QStringList{"Ann Paid"}));
  EXPECT_EQ(Column(window->VacantTable(), 0), (QStringList{"103"}));
  EXPECT_EQ(Column(window->VacantTable(), 1), (QStringList{"No tenant record"}));
  EXPECT_EQ(window->findChild<QPushButton*>("checksButton")->text(), "0 checks, $0.00");
  // The same window comes back on the next open.
  EXPECT_EQ(OpenToday(context_), window);
}

TEST_F(TodayWindowTest, ReadsAgainOnlyWhenShownOrActivatedAfterAChange) {
  TodayWindow* window = OpenToday(context_);
  // The new register adds Bob's full 600, which would move him from late to paid.
  testing::WriteRegister(tmp_, {{"Ann Paid", "I", "09/01/2026", 50000, "", "", "101"},
                                {"Bob Late", "I", "09/02/2026", 60000, "", "", "102"}});
  // A save the window was not told of is not seen; one it was told of is read on the next show.
  window->hide();
  // Without RegisterChanged, showing again keeps the figures read when the window opened.
  window->show();
  EXPECT_EQ(window->Figures().rent.total_received, Money::FromCents(50000));
  emit context_.RegisterChanged();
  EXPECT_TRUE(window->Stale());
  // Being marked stale alone does not read again; the next show does.
  EXPECT_EQ(window->Figures().rent.total_received, Money::FromCents(50000));
  window->hide();
  window->show();
  EXPECT_FALSE(window->Stale());
  EXPECT_EQ(window->Figures().rent.total_received, Money::FromCents(110000));
  // With both paid, neither row is late, so the order changes from the first read.
  EXPECT_EQ(Column(window->RentTable(), 1), (QStringList{"Ann Paid", "Bob Late"}));
}

TEST_F(TodayWindowTest, TheHorizonAndShowAtStartAreKeptInThePreferences) {
  EXPECT_TRUE(preferences_.ShowToday());
  EXPECT_EQ(preferences_.TodayLeaseDays(), 60);
  TodayWindow* window = OpenToday(context_);
  EXPECT_EQ(window->LeaseDays()->value(), 60);
  // The new horizon takes effect at once: Bob's lease, 107 days away, now falls inside 120.
  window->LeaseDays()->setValue(120);
  EXPECT_EQ(Column(window->LeaseTable(), 1), (QStringList{"Ann Paid", "Bob Late"}));
  EXPECT_EQ(preferences_.TodayLeaseDays(), 120);
  window->ShowAtStart()->click();
  EXPECT_FALSE(preferences_.ShowToday());
  // The reopened window is new, so its values come from the preferences, not from the old window.
  DeleteOpenWindows();
  TodayWindow* again = OpenToday(context_);
  EXPECT_EQ(again->LeaseDays()->value(), 120);
  EXPECT_FALSE(again->ShowAtStart()->isChecked());
}

TEST_F(TodayWindowTest, RowsAskForTheWindowsThatActOnThem) {
  TodayWindow* window = OpenToday(context_);
  QStringList tenant;
  QStringList notice;
  QStringList vacant;
  QObject::connect(window, &TodayWindow::TenantChosen, [&](const QString& u) { tenant << u; });
  QObject::connect(window, &TodayWindow::NoticeChosen, [&](const QString& u) { notice << u; });
  QObject::connect(window, &TodayWindow::VacantUnitChosen, [&](const QString& u) { vacant << u; });
  // Row 1 is Ann after the late-first order, so her unit 101 is sent; row 0 of the vacant table is
  // unit 103.
  emit window->RentTable()->cellDoubleClicked(1, 0);
  emit window->VacantTable()->cellDoubleClicked(0, 0);
  EXPECT_EQ(tenant, QStringList{"101"});
  EXPECT_EQ(vacant, QStringList{"103"});
  auto* notice_button = window->findChild<QPushButton*>("noticeButton");
  // The notice button follows the selection: it is off for a paid row and on for a late one, and
  // clicking sends the selected row's unit.
  window->RentTable()->selectRow(1);  // paid: no notice
  EXPECT_FALSE(notice_button->isEnabled());
  window->RentTable()->selectRow(0);
  ASSERT_TRUE(notice_button->isEnabled());
  notice_button->click();
  EXPECT_EQ(notice, QStringList{"102"});
}

TEST_F(TodayWindowTest, AnUnreadableRegisterLeavesItsSectionsSayingSo) {
  std::filesystem::remove(tmp_ / "Rent.Dat");
  std::filesystem::create_directory(tmp_ / "Rent.Dat");
  TodayWindow* window = OpenToday(context_);
  auto* note = window->findChild<QLabel*>("rentNote");
  EXPECT_TRUE(note->text().startsWith("The register could not be read: "))
      << note->text().toStdString();
  EXPECT_FALSE(note->isHidden());
  EXPECT_TRUE(window->RentTable()->isHidden());
  // The lease and vacant tables are built from the tenant records, so they still show Ann's lease
  // and unit 103.
  EXPECT_EQ(window->LeaseTable()->rowCount(), 1);
  EXPECT_EQ(window->VacantTable()->rowCount(), 1);
}

}  // namespace
}  // namespace tenvora
