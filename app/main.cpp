// Tenvora: the program starts in its data folder, the one named on the command line or else
// the working directory. With "--sample [folder]" it first writes the sample data folder into
// a new folder (by default ~/Tenvora Sample) and starts there.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  // The command line is read before Qt starts, so that help, the version and a wrong
  // argument need no display.
  const tenvora::CommandLine command =
      tenvora::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (command.action) {
    case tenvora::CommandLine::Action::kHelp:
      std::fputs(tenvora::UsageText().c_str(), stdout);
      return 0;
    case tenvora::CommandLine::Action::kVersion:
      std::printf("Tenvora %s\n", TENVORA_VERSION);
      return 0;
    case tenvora::CommandLine::Action::kError:
      std::fprintf(stderr, "%s\n", command.error.c_str());
      return 2;
    case tenvora::CommandLine::Action::kRun:
      if (!command.folder.empty()) {
        std::string error;
        if (!tenvora::EnterDataFolder(command.folder, &error)) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 2;
        }
      }
      break;
    case tenvora::CommandLine::Action::kSample:
      break;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tenvora"));
  QApplication::setApplicationVersion(QStringLiteral(TENVORA_VERSION));
  QApplication::setWindowIcon(tenvora::SvgIcon(QStringLiteral(":/pictures/app_icon.svg")));

  tenvora::QtDialogs dialogs;
  tenvora::SystemClock clock;

  if (command.action == tenvora::CommandLine::Action::kSample) {
    const std::filesystem::path folder =
        !command.folder.empty() ? std::filesystem::absolute(command.folder)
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
