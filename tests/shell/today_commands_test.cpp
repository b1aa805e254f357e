/*
 * Checks that ConnectCommands wires the today window's signals to the windows and hooks they
 * should open. SetUp creates the data files, writes units A1, B2 and C3 and tenants for A1 and B2
 * only, so C3 is vacant. It then builds MainFrm, connects the commands, triggers the today action
 * and finds the today window by name. Each test emits one of that window's signals directly and
 * looks at what opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "data/file_store.h"
#include "data/record_file.h"
#include "data/unit_records.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "reports/today_window.h"
#include "shell/commands.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

class TodayCommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    CreateDataFiles(context_.Data());
    std::string units;
    std::string tenants;
    for (const char* id : {"A1", "B2", "C3"}) {
      UnitRecord unit;
      unit.UnitId = id;
      units += EncodeRecord(unit.ToRecord());
    }
    for (const auto& [id, name] : {std::pair{"A1", "Ann"}, std::pair{"B2", "Bob"}}) {
      TenantRecord tenant;
      tenant.UnitId = id;
      tenant.RenterName = name;
      tenant.RentAmount = "500";
      tenants += EncodeRecord(tenant.ToRecord());
    }
    tmp_.Write("RentUnit.Dat", units);
    tmp_.Write("RentInfo.Dat", tenants);
    main_ = std::make_unique<MainFrm>(context_);
    ConnectCommands(*main_, context_);
    main_->Action(MainCommand::kToday)->trigger();
    // Find returns null if no window of that name exists, so the first test asserts it before
    // using it.
    today_ = context_.Find<TodayWindow>(TodayWindow::kWindowName);
  }

  TodayWindow* today_ = nullptr;
};

TEST_F(TodayCommandsTest, ATenantOpensTheTenantsWindowOnThatTenant) {
  ASSERT_NE(today_, nullptr);
  ASSERT_TRUE(today_->isVisible());
  emit today_->TenantChosen("B2");
  auto* tenants = context_.Find<FrmInfo>(FrmInfo::kWindowName);
  ASSERT_NE(tenants, nullptr);
  EXPECT_EQ(tenants->SelectedUnit(), "B2");
  EXPECT_EQ(tenants->Fields().RenterName, "Bob");
}

TEST_F(TodayCommandsTest, ALateTenantsNoticeStartsInTheTenantsWindow) {
  std::vector<std::pair<TenantDocument, std::string>> requested;
  QObject::connect(&TenantDocumentHooks::For(context_), &TenantDocumentHooks::Requested,
                   [&](TenantDocument which, const TenantRecord& fields, QWidget*) {
                     requested.emplace_back(which, fields.RenterName);
                   });
  emit today_->NoticeChosen("A1");
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.back(), std::make_pair(TenantDocument::kFiveDayNotice, std::string("Ann")));
}

TEST_F(TodayCommandsTest, AVacantUnitOpensTheUnitsWindow) {
  emit today_->VacantUnitChosen("C3");
  FrmUnits* units = nullptr;
  // The units window is looked up by type among the visible top-level windows rather than by name.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<FrmUnits*>(window); found && found->isVisible()) units = found;
  }
  EXPECT_NE(units, nullptr);
}

}  // namespace
}  // namespace tenvora
