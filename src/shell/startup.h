#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tenvora {

class AppContext;
class MainFrm;

// The program's start: every missing data file is created; the main window is created
// hidden (its load reads the company information); the title window is shown for six
// seconds, or, when the user turned the title off, the loading window for two; then the
// main window is shown. Waits go through the context's clock. Before all that the data folder
// is locked for this run; when another copy of the program holds it, the user is told so and
// no window is made (nullptr).
std::unique_ptr<MainFrm> RunStartup(AppContext& context);

// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kSample, kHelp, kVersion, kError };
  Action action = Action::kRun;
  // kRun: the data folder named (empty: the working directory); kSample: the new folder to
  // write the sample into (empty: the default).
  std::filesystem::path folder;
  // kError: what to print on standard error.
  std::string error;
};

// Reads the arguments after the program's name: "[FOLDER]", "--sample [FOLDER]", "--help",
// "--version". Qt's own options ("-platform offscreen", "-style fusion", ...) are passed over,
// since Qt reads them itself; "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// "--help"'s text, ending in a new line.
std::string UsageText();

// Changes the working directory to the data folder named on the command line, which must
// exist and be a folder; nothing is created. False with `error` set otherwise.
bool EnterDataFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace tenvora
