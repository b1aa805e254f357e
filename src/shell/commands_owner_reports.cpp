/*
 * Connects the transaction listings, property reports and deposit list buttons to the functions
 * that open them. The on_click helper makes the main window the receiver of each connection, so
 * the handlers go when it does.
 */
#include <QAbstractButton>

#include "context/app_context.h"
#include "reports/deposit_date.h"
#include "reports/prop_rpt.h"
#include "reports/unit_rpt.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectOwnerReportCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  const auto on_click = [&main_window](MainButton button, auto command) {
    QObject::connect(main_window.Button(button), &QAbstractButton::clicked, &main_window, command);
  };
  on_click(MainButton::kTransactionListings, [ctx] { OpenUnitRpt(*ctx); });
  on_click(MainButton::kPropertyReports, [ctx] { PropRpt::Open(*ctx); });
  on_click(MainButton::kDepositList, [ctx] { OpenDepositDate(*ctx); });
}

}  // namespace tenvora
