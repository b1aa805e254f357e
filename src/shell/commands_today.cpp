/*
 * Connects the Today and Recurring Transactions menu actions, and wires the Today window's choices
 * to the windows that act on them. ShowTodayWindow opens or reuses the Today window and connects
 * its signals only when this call made it, so a reused window is never connected twice. A chosen
 * tenant opens the tenants window on that unit's row; a chosen notice does the same, then asks
 * that window for the five-day notice. A chosen vacant unit opens the units window on it, and the
 * checks choice opens the bank deposits window.
 */
#include <QAction>
#include <QListWidget>

#include "bank/vaultix_main.h"
#include "context/app_context.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "reports/today_window.h"
#include "shell/commands.h"
#include "shell/main_frm.h"
#include "transactions/recurring_window.h"

namespace tenvora {
namespace {

// The tenants window, showing the tenant of `unit_id` when the unit is in its list.
FrmInfo* OpenTenant(AppContext& context, const QString& unit_id) {
  // The unit is found by exact text in the child list named unitList. If the list or the unit is
  // missing, the window opens with its selection unchanged.
  FrmInfo* tenants = FrmInfo::Open(context);
  if (auto* list = tenants->findChild<QListWidget*>(QStringLiteral("unitList"))) {
    const QList<QListWidgetItem*> found = list->findItems(unit_id, Qt::MatchExactly);
    if (!found.isEmpty()) {
      list->setCurrentItem(found.front());
      tenants->SelectUnit(list->row(found.front()));
    }
  }
  return tenants;
}

void ConnectActions(TodayWindow* today, AppContext& context) {
  AppContext* ctx = &context;
  QObject::connect(today, &TodayWindow::TenantChosen, today,
                   [ctx](const QString& unit) { OpenTenant(*ctx, unit); });
  // The notice is built from the tenants window's fields, as when chosen there.
  QObject::connect(today, &TodayWindow::NoticeChosen, today, [ctx](const QString& unit) {
    FrmInfo* tenants = OpenTenant(*ctx, unit);
    // The notice is requested only when the tenants window really selected this unit, so a unit
    // missing from its list never prints a notice for whichever tenant was showing.
    if (tenants->SelectedUnit() == unit) tenants->RequestDocument(TenantDocument::kFiveDayNotice);
  });
  QObject::connect(today, &TodayWindow::VacantUnitChosen, today, [ctx](const QString& unit) {
    FrmUnits* units = FrmUnits::Open(*ctx);
    units->SelectUnit(unit);
  });
  QObject::connect(today, &TodayWindow::ChecksChosen, today, [ctx] { VaultixMain::Open(*ctx); });
}

}  // namespace

void ShowTodayWindow(AppContext& context) {
  // Checked before OpenToday so that fresh tells whether this call creates the window; a window
  // that already exists had its signals connected when it was created.
  const bool fresh = context.Find<TodayWindow>(TodayWindow::kWindowName) == nullptr;
  TodayWindow* today = OpenToday(context);
  if (fresh) ConnectActions(today, context);
}

void ConnectTodayCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  QObject::connect(main_window.Action(MainCommand::kToday), &QAction::triggered, &main_window,
                   [ctx] { ShowTodayWindow(*ctx); });
  QObject::connect(main_window.Action(MainCommand::kRecurring), &QAction::triggered, &main_window,
                   [ctx] { RecurringWindow::Open(*ctx); });
}

}  // namespace tenvora
