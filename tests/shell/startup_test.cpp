/*
 * Tests the startup path and the command line. RunStartup is checked for the files it creates on
 * first run and for the title or loading wait, seen through the fixture's WatchingClock snapshots.
 * It is also checked for the windows left visible, for refusing while another copy holds the
 * folder lock, for finishing an interrupted register journal, and for reading Company.Dat.
 * CommandLineTest checks ParseCommandLine and EnterDataFolder directly. When the build folder is
 * known, it also runs the built program in a child shell to check the exit status and output given
 * before Qt starts.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAction>
#include <cstdio>
#include <filesystem>

#include "data/file_store.h"
#include "data/folder_lock.h"
#include "data/register.h"
#include "data/register_journal.h"
#include "shell/form2.h"
#include "shell/main_frm.h"
#include "shell/title_frm.h"
#include "shell/version.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

using StartupTest = ShellTest;

// Flattens the clock's recorded waits into (milliseconds, process_events) pairs, so that one
// EXPECT_EQ compares the whole sequence of waits.
std::vector<std::pair<int, bool>> Waits(const FixedClock& clock) {
  std::vector<std::pair<int, bool>> waits;
  for (const auto& wait : clock.Waits()) waits.emplace_back(wait.ms, wait.process_events);
  return waits;
}

// Object names only, unlike WatchingClock's snapshots, sorted so the comparison does not depend on
// the order Qt lists top-level widgets.
QStringList VisibleWindows() {
  QStringList shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown << window->objectName();
  }
  shown.sort();
  return shown;
}

TEST_F(StartupTest, FirstStartCreatesFilesAndShowsTheTitleForSixSeconds) {
  main_ = RunStartup(context_);

  // Every first-run file must exist afterwards, and the two read here are created empty, which is
  // why all four company fields come back empty.
  for (std::string_view name : FirstRunFiles()) EXPECT_TRUE(tmp_.Exists(name)) << name;
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), "");
  EXPECT_EQ(tmp_.Read("Company.Dat"), "");
  const CompanyInfo& company = context_.Company();
  EXPECT_EQ(company.CompanyName + company.CompanyAddress + company.CompanyCityStateZip +
                company.CompanyPhone,
            "");

  // Two seconds, then four more, with the title on screen and the main window hidden.
  EXPECT_EQ(Waits(clock_), (std::vector<std::pair<int, bool>>{{2000, true}, {4000, true}}));
  // One snapshot is taken per wait, and both show the title alone, so the main window stays hidden
  // until the six seconds are over.
  const QStringList title_only{"TitleFrm: Tenvora"};
  EXPECT_EQ(clock_.on_screen, (std::vector<QStringList>{title_only, title_only}));

  // Today comes over the main window once it shows.
  EXPECT_EQ(VisibleWindows(), (QStringList{"MainFrm", "todayWindow"}));
  // With a fresh preferences file the title is shown, and the show-title action is checked to
  // match.
  EXPECT_TRUE(main_->Action(MainCommand::kShowTitle)->isChecked());
}

TEST_F(StartupTest, ASecondCopyOnTheSameFolderSaysSoAndEnds) {
  // The test takes the folder lock itself to play the first copy, so RunStartup returns null
  // without building a main window.
  auto first_copy = DataFolderLock::Acquire(DataDir(tmp_.Path()));
  ASSERT_TRUE(first_copy);
  EXPECT_EQ(RunStartup(context_), nullptr);
  // The refusal names who holds the folder, as the lock file tells it.
  tmp_.Write(kLockFileName, EncodeLockHolder({"ann", "office", 4242, std::time(nullptr)}));
  EXPECT_EQ(RunStartup(context_), nullptr);
  ASSERT_EQ(dialogs_.MessageTexts().size(), 2);
  EXPECT_TRUE(dialogs_.MessageTexts()[0].startsWith(
      "Tenvora is already running on this data folder (user "))
      << dialogs_.MessageTexts()[0].toStdString();
  EXPECT_TRUE(dialogs_.MessageTexts()[1].startsWith(
      "Tenvora is already running on this data folder (user ann on host office, since "))
      << dialogs_.MessageTexts()[1].toStdString();
  // Rent.Dat is still absent, so the refusal came before any data file was created.
  EXPECT_FALSE(tmp_.Exists("Rent.Dat"));  // nothing was touched
  EXPECT_TRUE(VisibleWindows().isEmpty());

  // Once the first copy has ended, however it ended, the next start goes ahead.
  first_copy.reset();
  // Clearing the log means the next check sees only what the third start shows.
  dialogs_.ClearLog();
  main_ = RunStartup(context_);
  ASSERT_TRUE(main_);
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  // Acquire fails while main_ lives, so the running copy keeps the lock for as long as it runs.
  EXPECT_FALSE(DataFolderLock::Acquire(DataDir(tmp_.Path())));  // held for the run
}

// The journal names Rent.Dat, UnitLink.Dat and Rent.IDX, each with offset 0 and new bytes. Startup
// writes all three and removes Rent.Jnl.
TEST_F(StartupTest, AnInterruptedRegisterChangeIsCompletedAtStartUp) {
  TransactionRecord record;
  record.Payee = "Kept";
  record.TypeCode = "I";
  tmp_.Write("Rent.Jnl",
             EncodeRegisterJournal({{RegisterFile::kRentDat, 0, EncodeTransactionRecord(record)},
                                    {RegisterFile::kUnitLinkDat, 0, EncodeUnitLinkRecord("A1")},
                                    {RegisterFile::kRentIdx, 0, "1\r\n"}}));
  main_ = RunStartup(context_);
  EXPECT_FALSE(tmp_.Exists("Rent.Jnl"));
  EXPECT_EQ(tmp_.Read("Rent.IDX"), "1\r\n");
  EXPECT_EQ(tmp_.Read("Rent.Dat"), EncodeTransactionRecord(record));
  EXPECT_EQ(tmp_.Read("UnitLink.Dat"), EncodeUnitLinkRecord("A1"));
}

// With the title off, there is one two-second wait that processes no events, and the only window
// on screen during it is Form2 with its loading caption.
TEST_F(StartupTest, TitleTurnedOffShowsTheLoadingWindowForTwoSecondsWithoutEvents) {
  preferences_.SetShowTitle(false);
  main_ = RunStartup(context_);

  EXPECT_EQ(Waits(clock_), (std::vector<std::pair<int, bool>>{{2000, false}}));
  EXPECT_EQ(clock_.on_screen,
            (std::vector<QStringList>{{"Form2: Tenvora Is Now Loading.....Please Wait..."}}));
  EXPECT_EQ(VisibleWindows(), (QStringList{"MainFrm", "todayWindow"}));
  EXPECT_FALSE(main_->Action(MainCommand::kShowTitle)->isChecked());
}

TEST_F(StartupTest, TodayTurnedOffIsNotShown) {
  preferences_.SetShowToday(false);
  main_ = RunStartup(context_);
  EXPECT_EQ(VisibleWindows(), QStringList{"MainFrm"});
}

// Each case gets its own folder and AppContext. Constructing MainFrm loads Company.Dat into the
// context, and fields that the file lacks or leaves blank read as empty strings.
TEST_F(StartupTest, LoadReadsWhatCompanyDatCanGive) {
  struct Case {
    const char* bytes;
    CompanyInfo expected;
  };
  const Case cases[] = {
      {"\"Acme & Sons\"\r\n\"1 Main St\"\r\n\"Springfield, IL 62701\"\r\n\"555-1234\"\r\n",
       {"Acme & Sons", "1 Main St", "Springfield, IL 62701", "555-1234"}},
      {"\"Acme\"\r\n\"1 Main St\"\r\n", {"Acme", "1 Main St", "", ""}},
      {"\r\n\r\n\r\n\r\n", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    testing::TempDataDir dir;
    dir.Write("Company.Dat", c.bytes);
    // This context shares the fixture's dialogs, so the log check below covers every case.
    AppContext context(DataDir(dir.Path()), dialogs_, clock_, printer_, preferences_);
    MainFrm main_window(context);
    EXPECT_EQ(context.Company().CompanyName, c.expected.CompanyName) << c.bytes;
    EXPECT_EQ(context.Company().CompanyAddress, c.expected.CompanyAddress) << c.bytes;
    EXPECT_EQ(context.Company().CompanyCityStateZip, c.expected.CompanyCityStateZip) << c.bytes;
    EXPECT_EQ(context.Company().CompanyPhone, c.expected.CompanyPhone) << c.bytes;
    // Reading never changes the file, whatever it holds.
    EXPECT_EQ(dir.Read("Company.Dat"), c.bytes);
    EXPECT_TRUE(dialogs_.Log().empty());
  }
}

// A file whose name differs only in letter case counts as present: it keeps its bytes, and no
// PropUnit.dat is made beside it.
TEST_F(StartupTest, PropUnitIsCreatedOnlyWhenMissingWhateverItsCapitals) {
  tmp_.Write("propunit.DAT", "\"A1\",\"Owner\",\"5\"\r\n");
  main_ = RunStartup(context_);
  EXPECT_EQ(tmp_.Read("propunit.DAT"), "\"A1\",\"Owner\",\"5\"\r\n");
  EXPECT_FALSE(tmp_.Exists("PropUnit.dat"));
}

// The title is a frameless tool window of 590 by 372. The loading window is 370 by 16 with neither
// a close button nor minimise and maximise buttons.
TEST_F(StartupTest, TitleAndLoadingWindowsHaveTheirDesignedShape) {
  TitleFrm title;
  EXPECT_EQ(title.size(), QSize(590, 372));
  EXPECT_TRUE(title.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(title.windowFlags() & Qt::WindowType_Mask, Qt::Tool);

  Form2 loading;
  EXPECT_EQ(loading.size(), QSize(370, 16));
  EXPECT_FALSE(loading.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(loading.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

// One bare argument is the folder. A help option wins wherever it stands. Qt's options are skipped
// together with their values. An argument after "--" is a folder even if it starts with a dash.
// Unknown options and a second folder give kError.
TEST(CommandLineTest, ReadsAFolderTheSampleHelpAndVersion) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string folder;
  };
  const Case cases[] = {
      {{}, Action::kRun, ""},
      {{"/home/ann/Books"}, Action::kRun, "/home/ann/Books"},
      {{"My Books"}, Action::kRun, "My Books"},
      {{"--sample"}, Action::kSample, ""},
      {{"--sample", "/tmp/s"}, Action::kSample, "/tmp/s"},
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"/x", "--help"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      // Qt's own options are Qt's, with their values.
      {{"-platform", "offscreen", "/x"}, Action::kRun, "/x"},
      {{"--style=fusion", "-reverse", "/x"}, Action::kRun, "/x"},
      {{"/x", "-platform", "xcb"}, Action::kRun, "/x"},
      // A folder that looks like an option.
      {{"--", "-odd"}, Action::kRun, "-odd"},
      {{"--bogus"}, Action::kError, ""},
      {{"-x", "/x"}, Action::kError, ""},
      {{"/x", "/y"}, Action::kError, ""},
      {{"--sample", "/x", "/y"}, Action::kError, ""},
  };
  // The joined arguments label each failure with its case.
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.folder.string(), c.folder) << shown;
    // The error text is set exactly when the action is kError.
    EXPECT_EQ(line.error.empty(), c.action != Action::kError) << shown;
  }
  EXPECT_EQ(ParseCommandLine({"--bogus"}).error,
            "Tenvora: unknown option \"--bogus\". Try \"tenvora --help\".");
}

// EnterDataFolder changes the current directory only when it succeeds. The two failures leave it
// as it was and create nothing.
TEST(CommandLineTest, TheDataFolderMustExistAndNothingIsCreated) {
  testing::TempDataDir tmp;
  const std::filesystem::path before = std::filesystem::current_path();
  std::string error;
  EXPECT_FALSE(EnterDataFolder(tmp / "missing", &error));
  EXPECT_EQ(error,
            "Tenvora: the data folder \"" + (tmp / "missing").string() + "\" does not exist.");
  tmp.Write("file", "x");
  EXPECT_FALSE(EnterDataFolder(tmp / "file", &error));
  EXPECT_EQ(error, "Tenvora: \"" + (tmp / "file").string() + "\" is not a folder.");
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_FALSE(tmp.Exists("missing"));

  ASSERT_TRUE(EnterDataFolder(tmp.Path(), &error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(tmp.Path()));
  // Restores the directory so that later tests do not run inside a folder that TempDataDir removes
  // when it goes out of scope.
  std::filesystem::current_path(before);
}

#ifdef TENVORA_BUILD_PROGRAM_DIR
// Status stays -1 when the pipe cannot be opened or the child does not exit normally.
struct ProgramRun {
  int status = -1;
  std::string out;  // standard output, then standard error
};

// Runs the built program with `arguments` in `folder`, with no display at all, so that only
// what is decided before Qt starts can answer.
ProgramRun RunProgram(const std::filesystem::path& folder, const std::string& arguments) {
  // The shell enters the folder, unsets DISPLAY and WAYLAND_DISPLAY while asking for xcb, and caps
  // the run at 20 seconds with timeout. Standard error is merged into the output. Arguments go in
  // unquoted, so callers quote them as the shell needs.
  const std::string program = std::string(TENVORA_BUILD_PROGRAM_DIR) + "/tenvora";
  const std::string command = "cd '" + folder.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "
                              "timeout 20 '" +
                              program + "' " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // WEXITSTATUS is meaningful only after a normal exit, so a child ended by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CommandLineTest, TheProgramAnswersHelpVersionAndWrongArgumentsWithoutStarting) {
  if (!std::filesystem::exists(std::string(TENVORA_BUILD_PROGRAM_DIR) + "/tenvora")) {
    GTEST_SKIP() << "the program is not built";
  }
  testing::TempDataDir tmp;
  // Help and version are expected to exit 0, while a missing folder and an unknown option exit 2.
  // Each prints exactly the line ParseCommandLine or EnterDataFolder would give, plus a newline.
  const ProgramRun help = RunProgram(tmp.Path(), "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText());
  // rfind with position 0 returns 0 only when the output begins with the usage line.
  EXPECT_EQ(help.out.rfind(
                "Usage: tenvora [FOLDER]  |  tenvora --sample [FOLDER]  |  tenvora --version\n", 0),
            0u);

  const ProgramRun version = RunProgram(tmp.Path(), "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tenvora " + ProgramVersion().toStdString() + "\n");

  // The single quotes keep the folder name, with its space, one argument to the shell.
  const ProgramRun missing = RunProgram(tmp.Path(), "'" + (tmp / "No Such").string() + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out,
            "Tenvora: the data folder \"" + (tmp / "No Such").string() + "\" does not exist.\n");

  const ProgramRun unknown = RunProgram(tmp.Path(), "--frobnicate");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "Tenvora: unknown option \"--frobnicate\". Try \"tenvora --help\".\n");

  // Nothing was created anywhere: neither the missing folder nor data files here.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}
#endif

}  // namespace
}  // namespace tenvora
