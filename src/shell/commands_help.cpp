#include "context/app_context.h"
#include "shell/commands.h"
#include "shell/main_frm.h"

namespace tenvora {

void ConnectBackupAndHelpCommands(MainFrm& main_window, AppContext& context) {
  (void)main_window;
  (void)context;
}

}  // namespace tenvora
