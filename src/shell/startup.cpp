#include "shell/startup.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "context/app_context.h"
#include "data/change_journal.h"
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
#include "shell/version.h"
#include "transactions/due_dialog.h"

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
  // Likewise a deposit or a move-out: both of its files end old or both new.
  if (SaveResult settled = SettleChangeJournal(context.Data()); !settled) {
    context.dialogs().Message(
        nullptr,
        QString::fromStdString("A change to the data files could not be completed: " +
                               settled.error),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
  }
  // A file that could not be made is said now; the windows that need it say so again when
  // they read or save it. (An unconfirmed flush of empty first-run files is not worth a box:
  // a file lost to a power cut is simply made again at the next start.)
  if (SaveResult made = CreateDataFiles(context.Data()); !made) {
    context.dialogs().Message(
        nullptr, QString::fromStdString("Tenvora could not create its data files: " + made.error),
        {}, MsgButtons::kOk, MsgIcon::kExclamation);
  }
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
  // What recurring transactions have fallen due is offered first; the Today window follows
  // once that is answered, so it shows the register with them.
  AppContext* ctx = &context;
  OfferDueTransactions(context, main_window.get(), [ctx] {
    if (ctx->preferences().ShowToday()) ShowTodayWindow(*ctx);
  });
  return main_window;
}

namespace {

// Qt's own options, which QApplication reads and removes: those that take a value, then those
// that stand alone. Qt accepts them with one dash or two, and "-name=value" for a value.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "display",         "name",
    "style",           "stylesheet",
    "session"};
constexpr std::array<std::string_view, 7> kQtFlags = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability", "qmljsdebugger"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string UsageText() {
  return "Usage: tenvora [FOLDER]  |  tenvora --sample [FOLDER]  |  tenvora --version\n"
         "  tenvora [FOLDER]           start on the data folder FOLDER, which must exist "
         "(without one, on the working directory)\n"
         "  tenvora --sample [FOLDER]  write the sample data into a new folder (by default "
         "~/Tenvora Sample) and start there\n"
         "  tenvora --version          print the version\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> words;  // the arguments that are ours
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || argument.empty() || argument[0] != '-' || argument == "-") {
      words.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") return {CommandLine::Action::kHelp, {}, {}};
    if (argument == "--version") return {CommandLine::Action::kVersion, {}, {}};
    if (argument == "--sample") {
      words.push_back(argument);
      continue;
    }
    std::string_view name(argument);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    const std::string_view bare = name.substr(0, equals);
    if (OneOf(kQtOptionsWithValue, bare)) {
      if (equals == std::string_view::npos) ++i;  // its value is the next argument
      continue;
    }
    if (OneOf(kQtFlags, bare)) continue;
    return {CommandLine::Action::kError,
            {},
            "Tenvora: unknown option \"" + argument + "\". Try \"tenvora --help\"."};
  }
  std::size_t next = 0;
  if (!words.empty() && words[0] == "--sample") {
    line.action = CommandLine::Action::kSample;
    next = 1;
  }
  if (next < words.size()) line.folder = words[next++];
  if (next < words.size()) {
    return {CommandLine::Action::kError,
            {},
            "Tenvora: one data folder at most (\"" + words[next] +
                "\" is one too many). Try \"tenvora --help\"."};
  }
  return line;
}

bool EnterDataFolder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status)) {
    *error = "Tenvora: the data folder \"" + folder.string() + "\" does not exist.";
    return false;
  }
  if (!std::filesystem::is_directory(status)) {
    *error = "Tenvora: \"" + folder.string() + "\" is not a folder.";
    return false;
  }
  std::filesystem::current_path(folder, ec);
  if (ec) {
    *error = "Tenvora: cannot open the data folder \"" + folder.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace tenvora
