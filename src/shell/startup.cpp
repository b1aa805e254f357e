#include "shell/startup.h"

#include <QCoreApplication>

#include "context/app_context.h"
#include "data/file_store.h"
#include "data/folder_lock.h"
#include "data/register_journal.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "shell/backup_files.h"
#include "shell/commands.h"
#include "shell/form2.h"
#include "shell/main_frm.h"
#include "shell/title_frm.h"

namespace tenvora {

std::unique_ptr<MainFrm> RunStartup(AppContext& context) {
  std::string error;
  std::unique_ptr<DataFolderLock> lock = DataFolderLock::Acquire(context.Data(), &error);
  if (!lock) {
    context.dialogs().Message(nullptr, QString::fromStdString(error), {}, MsgButtons::kOk,
                              MsgIcon::kStop);
    return nullptr;
  }
  context.HoldFolderLock(std::move(lock));
  // A restore a crash interrupted is completed (or undone) before anything reads the data.
  // A folder where that cannot be done is not opened: the program would read, and then
  // write over, a mix of old and restored files.
  if (SaveResult settled = SettleRestore(context.Data()); !settled) {
    context.dialogs().Message(
        nullptr,
        QString::fromStdString("The last restore into this data folder could not be finished: " +
                               settled.error),
        {}, MsgButtons::kOk, MsgIcon::kStop);
    return nullptr;
  }
  // A register change a crash interrupted is completed (or, never begun, dropped) before
  // anything reads the register.
  if (SaveResult recovered = RecoverRegister(context.Data()); !recovered) {
    context.dialogs().Message(
        nullptr, QString::fromStdString("The register could not be checked: " + recovered.error),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
  }
  CreateDataFiles(context.Data());
  auto main_window = std::make_unique<MainFrm>(context);
  ConnectCommands(*main_window, context);

  TitleFrm title;
  title.setWindowState(Qt::WindowNoState);
  if (context.preferences().ShowTitle()) {
    main_window->SetShowTitleChecked(true);
    QCoreApplication::processEvents();
    title.show();
    // Events keep flowing so that the title paints.
    context.clock().Wait(2000, true);
    context.clock().Wait(4000, true);
    title.hide();
    main_window->show();
  } else {
    Form2 loading;
    loading.setWindowTitle(QString::fromUtf8(kLoadingCaption));
    main_window->SetShowTitleChecked(false);
    loading.show();
    // One pass without user input, so the window actually appears; then no input at all.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    context.clock().Wait(2000, false);
    loading.hide();
    main_window->show();
    title.hide();
  }
  if (context.preferences().ShowToday()) ShowTodayWindow(context);
  return main_window;
}

}  // namespace tenvora
