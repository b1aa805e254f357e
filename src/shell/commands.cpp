/*
 * Wires the main window's buttons and its Open menu action to the functions that open windows and
 * reports, then passes the remaining groups to the other Connect functions. Each handler is a
 * lambda holding a pointer to the context. The main window is the receiver of every connection, so
 * the connections end when it is destroyed. ConnectCommands runs once, after the main window's
 * buttons and actions exist, because each connection looks them up at that moment. Calling it
 * again would connect every command a second time.
 */
#include "shell/commands.h"

#include <QAbstractButton>
#include <QAction>

#include "context/app_context.h"
#include "documents/frm_lease.h"
#include "records/former_tenant.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "records/prop_owner.h"
#include "reports/gen_form.h"
#include "reports/past_due.h"
#include "reports/rent_roll.h"
#include "shell/main_frm.h"
#include "transactions/receipt.h"
#include "transactions/reg_view.h"
#include "transactions/trans_frm.h"

namespace tenvora {
namespace {

// Connects a button's clicked signal to a command, with the main window as receiver so the
// connection is dropped when that window goes away.
template <typename Command>
void OnClick(MainFrm& main_window, MainButton button, Command command) {
  QObject::connect(main_window.Button(button), &QAbstractButton::clicked, &main_window,
                   command);
}

}  // namespace

void ConnectCommands(MainFrm& main_window, AppContext& context) {
  // The lambdas capture a pointer, not the reference itself, so the context must outlive the main
  // window's connections.
  AppContext* ctx = &context;
  OnClick(main_window, MainButton::kUnits, [ctx] { FrmUnits::Open(*ctx); });
  OnClick(main_window, MainButton::kTenants, [ctx] { FrmInfo::Open(*ctx); });
  OnClick(main_window, MainButton::kFormerTenants, [ctx] { FormerTenant::Open(*ctx); });
  OnClick(main_window, MainButton::kPropertyOwners, [ctx] { PropOwner::Open(*ctx); });
  OnClick(main_window, MainButton::kTransactions, [ctx] { TransFrm::Open(*ctx); });
  OnClick(main_window, MainButton::kGeneralInfo, [ctx] { GenForm::ShowGeneralInfo(*ctx); });
  OnClick(main_window, MainButton::kViewRegister, [ctx] { OpenRegisterView(*ctx); });
  OnClick(main_window, MainButton::kQuickReceipt, [ctx] { OpenQuickReceipt(*ctx); });
  OnClick(main_window, MainButton::kPastDue, [ctx] { ShowPastDueReport(*ctx); });
  OnClick(main_window, MainButton::kRentRoll, [ctx] { OpenRentRoll(*ctx); });
  QObject::connect(main_window.Action(MainCommand::kOpen), &QAction::triggered, &main_window,
                   [ctx] { OpenFinalEdit(*ctx); });
  ConnectLeaseCommands(main_window, context);
  ConnectOwnerReportCommands(main_window, context);
  ConnectTaxAndBalanceCommands(main_window, context);
  ConnectBankCommands(main_window, context);
  ConnectUnitBookCommands(main_window, context);
  ConnectLetterCommands(main_window, context);
  ConnectBackupAndHelpCommands(main_window, context);
  ConnectTodayCommands(main_window, context);
  ConnectBankImportCommands(main_window, context);
}

}  // namespace tenvora
