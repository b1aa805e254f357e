// Tenvora: the program starts in its data folder, the working directory.
#include <QApplication>
#include <filesystem>

#include "context/app_context.h"
#include "data/data_dir.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "shell/main_frm.h"
#include "shell/picture.h"
#include "shell/startup.h"
#include "surface/system_printer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tenvora"));
  QApplication::setApplicationVersion(QStringLiteral(TENVORA_VERSION));
  QApplication::setWindowIcon(tenvora::SvgIcon(QStringLiteral(":/pictures/app_icon.svg")));

  tenvora::QtDialogs dialogs;
  tenvora::SystemClock clock;
  tenvora::Preferences preferences;
  const tenvora::DataDir data_dir(std::filesystem::current_path());
  tenvora::SystemPrinter printer(data_dir, dialogs, clock);
  tenvora::AppContext context(data_dir, dialogs, clock, printer, preferences);

  std::unique_ptr<tenvora::MainFrm> main_window = tenvora::RunStartup(context);
  if (!main_window) return 1;  // another copy runs on this folder; the user was told
  QObject::connect(main_window.get(), &tenvora::MainFrm::ProgramEnded, &app, &QApplication::quit);
  return app.exec();
}
