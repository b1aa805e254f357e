// Tenvora: the program starts in its data folder, the working directory. With
// "--sample [folder]" it first writes the sample data folder into a new folder (by default
// ~/Tenvora Sample) and starts there.
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <filesystem>

#include "context/app_context.h"
#include "data/data_dir.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "platform/qt_text.h"
#include "shell/main_frm.h"
#include "shell/picture.h"
#include "shell/sample_data.h"
#include "shell/startup.h"
#include "surface/system_printer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tenvora"));
  QApplication::setApplicationVersion(QStringLiteral(TENVORA_VERSION));
  QApplication::setWindowIcon(tenvora::SvgIcon(QStringLiteral(":/pictures/app_icon.svg")));

  tenvora::QtDialogs dialogs;
  tenvora::SystemClock clock;

  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1 && arguments[1] == QLatin1String("--sample")) {
    const std::filesystem::path folder =
        arguments.size() > 2
            ? std::filesystem::absolute(std::filesystem::path(arguments[2].toStdU16String()))
            : tenvora::NewSampleFolderPath(QDir::homePath().toStdU16String());
    const tenvora::SaveResult made =
        tenvora::MakeSampleFolder(folder, tenvora::ToDate(clock.Today()));
    if (!made) {
      std::fprintf(stderr, "Tenvora: no sample data written. %s\n", made.error.c_str());
      return 2;
    }
    std::printf("Tenvora: sample data written to %s\n", folder.string().c_str());
    std::fflush(stdout);
    std::filesystem::current_path(folder);
  }

  tenvora::Preferences preferences;
  const tenvora::DataDir data_dir(std::filesystem::current_path());
  tenvora::SystemPrinter printer(data_dir, dialogs, clock);
  tenvora::AppContext context(data_dir, dialogs, clock, printer, preferences);

  std::unique_ptr<tenvora::MainFrm> main_window = tenvora::RunStartup(context);
  if (!main_window) return 1;  // another copy runs on this folder; the user was told
  QObject::connect(main_window.get(), &tenvora::MainFrm::ProgramEnded, &app, &QApplication::quit);
  return app.exec();
}
