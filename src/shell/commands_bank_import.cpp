/*
 * Connects the File menu's import bank statement action to ImportBankStatement; the handler keeps
 * only a pointer to the context, which must outlive the main window.
 */
#include <QAction>

#include "bankimport/import_review.h"
#include "context/app_context.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectBankImportCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  QObject::connect(main_window.Action(MainCommand::kImportBankStatement), &QAction::triggered,
                   &main_window, [ctx] { ImportBankStatement(*ctx); });
}

}  // namespace tenvora
