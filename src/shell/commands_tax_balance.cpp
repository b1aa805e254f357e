/*
 * Connects the Schedule E menu action and the balance report button, both with the main window as
 * receiver. The Schedule E report is given the main window as a parameter, so that window's
 * pointer is captured beside the context.
 */
#include <QAbstractButton>
#include <QAction>

#include "context/app_context.h"
#include "reports/balance.h"
#include "reports/schedule_e.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectTaxAndBalanceCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  MainFrm* main = &main_window;
  QObject::connect(main_window.Action(MainCommand::kScheduleE), &QAction::triggered, main,
                   [ctx, main] { PrintScheduleEReport(*ctx, main); });
  QObject::connect(main_window.Button(MainButton::kBalanceReport), &QAbstractButton::clicked, main,
                   [ctx] { OpenBalance(*ctx); });
}

}  // namespace tenvora
