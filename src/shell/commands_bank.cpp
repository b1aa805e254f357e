/*
 * Connects the main window's bank deposits button to VaultixMain::Open, with the main window as
 * receiver so the link lasts only as long as that window.
 */
#include <QAbstractButton>

#include "bank/vaultix_main.h"
#include "context/app_context.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectBankCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  QObject::connect(main_window.Button(MainButton::kBankDeposits), &QAbstractButton::clicked,
                   &main_window, [ctx] { VaultixMain::Open(*ctx); });
}

}  // namespace tenvora
