/*
 * Connects the backup, help document and web actions of the main window's menu. One helper binds
 * each action to its handler with the main window as receiver. A second helper builds handlers
 * that open a named help file in the document browser.
 */
#include <QAction>

#include "context/app_context.h"
#include "shell/commands.h"
#include "shell/frm_backup.h"
#include "shell/frm_browser.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectBackupAndHelpCommands(MainFrm& main_window, AppContext& context) {
  AppContext* ctx = &context;
  auto on = [&main_window](MainCommand command, auto handler) {
    QObject::connect(main_window.Action(command), &QAction::triggered, &main_window, handler);
  };
  on(MainCommand::kBackUp, [ctx] { FrmBackup::Open(*ctx); });
  // Each handler captures the char pointer, not a copy of the text; it is turned into a QString
  // and a help path only when the action fires.
  auto document = [ctx](const char* file) {
    return [ctx, file] {
      frmBrowser::ShowDocument(*ctx, HelpDocumentPath(QString::fromLatin1(file)));
    };
  };
  on(MainCommand::kViewManual, document(kManualFile));
  on(MainCommand::kReadMe, document(kReadMeFile));
  on(MainCommand::kVendorInfo, document(kVendorFile));
  on(MainCommand::kWeb, [ctx] { frmBrowser1::Open(*ctx); });
}

}  // namespace tenvora
