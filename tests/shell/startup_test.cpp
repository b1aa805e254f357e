#include "shell/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "data/file_store.h"
#include "data/folder_lock.h"
#include "data/register.h"
#include "data/register_journal.h"
#include "shell/form2.h"
#include "shell/main_frm.h"
#include "shell/title_frm.h"
#include "shell_test_fixture.h"

namespace tenvora {
namespace {

using StartupTest = ShellTest;

std::vector<std::pair<int, bool>> Waits(const FixedClock& clock) {
  std::vector<std::pair<int, bool>> waits;
  for (const auto& wait : clock.Waits()) waits.emplace_back(wait.ms, wait.process_events);
  return waits;
}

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

  for (std::string_view name : FirstRunFiles()) EXPECT_TRUE(tmp_.Exists(name)) << name;
  EXPECT_EQ(tmp_.Read("PropUnit.dat"), "");
  EXPECT_EQ(tmp_.Read("Company.Dat"), "");
  const CompanyInfo& company = context_.Company();
  EXPECT_EQ(company.CompanyName + company.CompanyAddress + company.CompanyCityStateZip +
                company.CompanyPhone,
            "");

  // Two seconds, then four more, with the title on screen and the main window hidden.
  EXPECT_EQ(Waits(clock_), (std::vector<std::pair<int, bool>>{{2000, true}, {4000, true}}));
  const QStringList title_only{"TitleFrm: Tenvora"};
  EXPECT_EQ(clock_.on_screen, (std::vector<QStringList>{title_only, title_only}));

  // Today comes over the main window once it shows.
  EXPECT_EQ(VisibleWindows(), (QStringList{"MainFrm", "todayWindow"}));
  EXPECT_TRUE(main_->Action(MainCommand::kShowTitle)->isChecked());
}

TEST_F(StartupTest, ASecondCopyOnTheSameFolderSaysSoAndEnds) {
  auto first_copy = DataFolderLock::Acquire(DataDir(tmp_.Path()));
  ASSERT_TRUE(first_copy);
  EXPECT_EQ(RunStartup(context_), nullptr);
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{"Tenvora is already running on this data folder."});
  EXPECT_FALSE(tmp_.Exists("Rent.Dat"));  // nothing was touched
  EXPECT_TRUE(VisibleWindows().isEmpty());

  // Once the first copy has ended, however it ended, the next start goes ahead.
  first_copy.reset();
  dialogs_.ClearLog();
  main_ = RunStartup(context_);
  ASSERT_TRUE(main_);
  EXPECT_TRUE(dialogs_.MessageTexts().isEmpty());
  EXPECT_FALSE(DataFolderLock::Acquire(DataDir(tmp_.Path())));  // held for the run
}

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

TEST_F(StartupTest, PropUnitIsCreatedOnlyWhenMissingWhateverItsCapitals) {
  tmp_.Write("propunit.DAT", "\"A1\",\"Owner\",\"5\"\r\n");
  main_ = RunStartup(context_);
  EXPECT_EQ(tmp_.Read("propunit.DAT"), "\"A1\",\"Owner\",\"5\"\r\n");
  EXPECT_FALSE(tmp_.Exists("PropUnit.dat"));
}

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

}  // namespace
}  // namespace tenvora
