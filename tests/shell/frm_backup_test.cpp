/*
 * Tests the backup window and the start-up step that completes an interrupted restore. The fixture
 * fixes the clock at 2001-03-15 09:30:05, which appears in the backup label and in the "Before
 * restore" folder name. It opens the window on a second temporary folder, elsewhere_. Tests pick a
 * folder with ChooseFolder, queue dialog answers in order, and then call BackUp or Restore. Fault,
 * free-space and step hooks are installed around single calls and reset to nullptr afterwards, so
 * later tests run unhooked.
 */
#include "shell/frm_backup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/company.h"
#include "data/file_store.h"
#include "data/io_faults.h"
#include "reports/balance.h"
#include "reports/deposit_date.h"
#include "reports/gen_form.h"
#include "shell/backup_files.h"
#include "shell/startup.h"
#include "shell_test_fixture.h"
#include "support/app_fixture.h"

namespace tenvora {
namespace {

namespace fs = std::filesystem;

class FrmBackupTest : public testing::AppFixture {
 protected:
  FrmBackupTest() : AppFixture(QDateTime(QDate(2001, 3, 15), QTime(9, 30, 5))) {
    window_ = FrmBackup::Prepare(context_);
    window_->show();
  }
  ~FrmBackupTest() override { DeleteOpenWindows(); }

  QPushButton* Button(const char* name) {
    return window_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QString Status() { return window_->findChild<QLabel*>("statusLabel")->text(); }
  // FolderPath reports the folder with a trailing "/", so tests append it when comparing.
  QString Folder(const fs::path& path) { return QString::fromStdString(path.string()); }
  // The buttons as "backup restore", each 1 for enabled.
  std::string Buttons() {
    return std::string(Button("backUpButton")->isEnabled() ? "1" : "0") + " " +
           (Button("restoreButton")->isEnabled() ? "1" : "0");
  }

  // A second temporary folder serves as the backup target or source.
  testing::TempDataDir elsewhere_;
  FrmBackup* window_ = nullptr;
};

TEST_F(FrmBackupTest, OpensOnTheDataFolderWithNothingToDoThere) {
  EXPECT_EQ(window_->windowTitle(), "Tenvora");
  EXPECT_EQ(window_->FolderPath(), Folder(tmp_.Path()) + "/");
  auto* list = window_->findChild<QListWidget*>("folderList");
  EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), Folder(tmp_.Path()));
  // Backing up onto the data folder itself is never offered.
  EXPECT_EQ(Buttons(), "0 0");
  EXPECT_EQ(FrmBackup::Prepare(context_), window_);
}

TEST_F(FrmBackupTest, ButtonsFollowTheChosenFolder) {
  fs::create_directories(elsewhere_ / "empty");
  fs::create_directories(elsewhere_ / "backup");
  elsewhere_.Write("backup/RENT.IDX", "0");
  fs::create_symlink(tmp_.Path(), elsewhere_ / "data link");
  const struct {
    fs::path folder;
    const char* buttons;
  } cases[] = {
      {elsewhere_ / "empty", "1 0"},     {elsewhere_ / "backup", "1 1"},
      {tmp_.Path() / "." / "", "0 0"},   {elsewhere_ / "data link", "0 0"},
      {elsewhere_ / "not there", "0 0"}, {elsewhere_.Path() / "backup" / "..", "1 0"},
  };
  for (const auto& c : cases) {
    window_->ChooseFolder(Folder(c.folder));
    EXPECT_EQ(Buttons(), c.buttons) << c.folder;
  }
  // The list shows the chosen folder's subfolders; choosing one is a change of folder.
  auto* list = window_->findChild<QListWidget*>("folderList");
  QList<QListWidgetItem*> found = list->findItems("empty", Qt::MatchEndsWith);
  ASSERT_EQ(found.size(), 1);
  // Activating an item in the list counts as choosing that folder. MatchEndsWith finds it whatever
  // prefix the item text carries.
  emit list->itemActivated(found.front());
  EXPECT_EQ(window_->FolderPath(), Folder(elsewhere_ / "empty") + "/");
}

TEST_F(FrmBackupTest, BackUpAsksCopiesAndTellsTheDate) {
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  // The first run is answered No and copies nothing. The three messages are that question, the
  // second question and the completion notice.
  dialogs_.PushAnswer(MsgAnswer::kNo);
  window_->BackUp();
  EXPECT_FALSE(FileExists(DataDir(elsewhere_.Path()), "Rent.idx"));

  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  const auto shown = dialogs_.Messages();
  ASSERT_EQ(shown.size(), 3u);
  // The texts are compared exactly, spacing included.
  EXPECT_EQ(shown[1].text, "Are you sure you want to back up your data files from  " +
                               Folder(elsewhere_.Path()) + "/? ");
  EXPECT_EQ(shown[1].title, "File Backup");
  EXPECT_EQ(shown[1].buttons, MsgButtons::kYesNo);
  EXPECT_EQ(shown[1].icon, MsgIcon::kStop);
  EXPECT_EQ(shown[2].text,
            "Back Up Complete. Please Label this disk with with 'Tenvora Backup - Date "
            "03/15/2001");
  EXPECT_EQ(Status(), "");
  // Success hides the window. Showing it again keeps the chosen folder, which now holds a backup
  // and so enables Restore.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(elsewhere_.Read("Company.Dat"), tmp_.Read("Company.Dat"));

  // Opened again it keeps its folder, and the folder now holds a backup.
  window_->show();
  EXPECT_EQ(window_->FolderPath(), Folder(elsewhere_.Path()) + "/");
  EXPECT_EQ(Buttons(), "1 1");
}

TEST_F(FrmBackupTest, AFailedCopySaysSoAndKeepsTheWindowOnTheFile) {
  // With OldRent.dat missing from the data folder, the copy fails on it. The status names the file
  // being copied, and the window stays open.
  fs::remove(tmp_ / "OldRent.dat");
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  EXPECT_EQ(dialogs_.MessageTexts().back(), "Could not back up files to Drive ");
  EXPECT_EQ(Status(), "Backing up Oldrent.dat");
  EXPECT_TRUE(window_->isVisible());
  // Rent.idx is absent from the target and Restore stays disabled, so no partial backup is offered
  // for restore.
  EXPECT_FALSE(FileExists(DataDir(elsewhere_.Path()), "Rent.idx"));
  EXPECT_EQ(Buttons(), "1 0");
}

TEST_F(FrmBackupTest, RestoreReplacesTheFilesAndTheProgramReadsThemAgain) {
  // A backup made elsewhere, of another company.
  CreateDataFiles(DataDir(elsewhere_.Path()));
  ASSERT_TRUE(SaveCompanyInfo(DataDir(elsewhere_.Path()),
                              {"Restored Rentals", "1 Main St", "Town, ST 00000", "555-0100"}));
  // In-memory state is set before the restore so the test can see it is replaced: the company is
  // reread, the income list is unloaded and the buffers are cleared.
  context_.Company().CompanyName = "Before";
  context_.Lists().SetIncome({"Held"});
  context_.Buffers().RenterName = "Someone";
  // A registered window with delete-on-close must be gone once deferred deletes run after the
  // restore.
  auto* kept_window = new QWidget(nullptr, Qt::Window);
  kept_window->setAttribute(Qt::WA_DeleteOnClose);
  context_.RegisterWindow("FrmInfo", kept_window);
  QPointer<QWidget> kept(kept_window);
  QSignalSpy company_changed(&context_, &AppContext::CompanyChanged);
  QSignalSpy register_changed(&context_, &AppContext::RegisterChanged);

  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->Restore();

  const auto shown = dialogs_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Are you sure you want to restore backed up files from  " +
                               Folder(elsewhere_.Path()) + "/? This restore can not be undone.");
  EXPECT_EQ(shown[0].title, "File Restore");
  EXPECT_EQ(shown[0].icon, MsgIcon::kStop);
  EXPECT_EQ(shown[1].text, "Restore Complete");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(tmp_.Read("Company.Dat"), elsewhere_.Read("Company.Dat"));
  // The files that were replaced are kept in a folder named with the fixed clock's date and time.
  EXPECT_TRUE(fs::is_directory(tmp_ / "Before restore 2001-03-15 09.30.05"));

  EXPECT_EQ(context_.Company().CompanyName, "Restored Rentals");
  EXPECT_FALSE(context_.Lists().IncomeLoaded());
  EXPECT_EQ(context_.Buffers().RenterName, "");
  EXPECT_EQ(company_changed.count(), 1);
  EXPECT_EQ(register_changed.count(), 1);
  // Running deferred deletes lets the QPointer observe that the window was destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
}

TEST_F(FrmBackupTest, ARestoreThatFailsChangesNothingAndSaysWhichFile) {
  CreateDataFiles(DataDir(elsewhere_.Path()));
  // A backup lacking Rent.Dat makes the restore fail on that file. The company file stays as it
  // was, and the data folder still holds exactly the first-run set of files.
  fs::remove(elsewhere_ / "Rent.Dat");
  SaveCompanyInfo(DataDir(tmp_.Path()), {"Mine", "", "", ""});
  const std::string company = tmp_.Read("Company.Dat");
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->Restore();
  EXPECT_EQ(dialogs_.MessageTexts().back(), "Could not back up files to Drive ");
  EXPECT_EQ(Status(), "Restoring up Rent.dat");
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(tmp_.Read("Company.Dat"), company);
  std::vector<std::string> files;
  std::string error;
  ASSERT_TRUE(DataFilesIn(tmp_.Path(), &files, &error));
  EXPECT_EQ(files.size(), FirstRunFiles().size());
}

TEST_F(FrmBackupTest, WithoutRoomBesideTheOldBackupItAsksBeforeReplacingItInPlace) {
  ASSERT_TRUE(BackUpDataFiles(tmp_.Path(), elsewhere_.Path(), nullptr).ok);
  // 5000 bytes make the old backup large. With the free-space probe reporting 0, the new backup
  // cannot be written beside it.
  elsewhere_.Write("Company.Dat", std::string(5000, 'o'));  // the old backup makes room
  const std::string old_company = elsewhere_.Read("Company.Dat");
  ASSERT_TRUE(SaveCompanyInfo(DataDir(tmp_.Path()), {"Newer", "", "", ""}));
  SetFreeSpaceProbeForTesting([](const fs::path&) { return std::uint64_t{0}; });
  window_->ChooseFolder(Folder(elsewhere_.Path()));

  // The first run answers Yes to the backup and No to replacing in place. Nothing is written and
  // the window stays open.
  dialogs_.PushAnswer(MsgAnswer::kYes);
  dialogs_.PushAnswer(MsgAnswer::kNo);
  window_->BackUp();
  auto shown = dialogs_.Messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].text.startsWith("There is not room in " + Folder(elsewhere_.Path()) +
                                       "/ to keep the old backup while the new one is written "
                                       "(needs "))
      << shown[1].text.toStdString();
  EXPECT_TRUE(shown[1].text.contains(" KB, 0 KB free). ")) << shown[1].text.toStdString();
  EXPECT_TRUE(
      shown[1].text.endsWith("Replace the old backup in place? If the back up then stops "
                             "part way, the folder holds no usable backup until a back "
                             "up completes."));
  EXPECT_EQ(shown[1].title, "File Backup");
  EXPECT_EQ(shown[1].buttons, MsgButtons::kYesNo);
  EXPECT_EQ(shown[1].icon, MsgIcon::kExclamation);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(elsewhere_.Read("Company.Dat"), old_company);

  // Answering Yes to both questions replaces the old backup in place and completes.
  dialogs_.PushAnswer(MsgAnswer::kYes);
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  SetFreeSpaceProbeForTesting(nullptr);
  EXPECT_TRUE(dialogs_.MessageTexts().back().startsWith("Back Up Complete."));
  EXPECT_EQ(elsewhere_.Read("Company.Dat"), tmp_.Read("Company.Dat"));
  EXPECT_FALSE(window_->isVisible());
}

// With no old backup to replace and 0 bytes free, there is no second question. Only the
// confirmation and the failure are shown, and the status carries the needed and free sizes.
TEST_F(FrmBackupTest, WithoutRoomEvenInPlaceTheBackUpFailsWithTheSizes) {
  SetFreeSpaceProbeForTesting([](const fs::path&) { return std::uint64_t{0}; });
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  SetFreeSpaceProbeForTesting(nullptr);
  EXPECT_EQ(dialogs_.MessageTexts().size(), 2);
  EXPECT_EQ(dialogs_.MessageTexts().back(), "Could not back up files to Drive ");
  EXPECT_TRUE(Status().startsWith("Not enough room: needs ")) << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(", 0 KB free"));
  EXPECT_FALSE(FileExists(DataDir(elsewhere_.Path()), "Rent.idx"));
}

TEST_F(FrmBackupTest, AFolderThatCannotBeListedIsAFailedCommandWithItsReason) {
  CreateDataFiles(DataDir(elsewhere_.Path()));
  const std::string company = tmp_.Read("Company.Dat");
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  // Only listing the data folder fails. Both the backup and the restore report the path and
  // strerror(EIO) in the status and keep the window open.
  SetIoFaultHookForTesting([this](IoCall call, const fs::path& path) {
    return call == IoCall::kListFolder && path == tmp_.Path() ? EIO : 0;
  });
  for (const bool restoring : {false, true}) {
    dialogs_.PushAnswer(MsgAnswer::kYes);
    restoring ? window_->Restore() : window_->BackUp();
    EXPECT_EQ(dialogs_.MessageTexts().back(), "Could not back up files to Drive ");
    EXPECT_EQ(Status(), Folder(tmp_.Path()).prepend("Cannot list ") + ": " + std::strerror(EIO));
    EXPECT_TRUE(window_->isVisible());
  }
  SetIoFaultHookForTesting(nullptr);
  EXPECT_EQ(tmp_.Read("Company.Dat"), company);
  // The failed restore made no "Before restore" folder in the data folder.
  for (const auto& entry : fs::directory_iterator(tmp_.Path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("Before restore", 0), std::string::npos);
  }
}

// The deposit-date, balance and general form windows are opened before the restore. After the
// restore and deferred deletes, each has been destroyed or hidden.
TEST_F(FrmBackupTest, RestoreClosesTheReportWindowsHoldingWhatTheyReadAtTheirLoad) {
  CreateDataFiles(DataDir(elsewhere_.Path()));
  QList<QPointer<QWidget>> open = {OpenDepositDate(context_), OpenBalance(context_),
                                   GenForm::Build(context_)};
  for (const QPointer<QWidget>& window : open) ASSERT_TRUE(window);
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->Restore();
  ASSERT_EQ(dialogs_.MessageTexts().back(), "Restore Complete");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QPointer<QWidget>& window : open) {
    EXPECT_TRUE(window.isNull() || !window->isVisible())
        << (window ? window->objectName().toStdString() : "");
  }
}

// The start-up settles a restore a crash interrupted before it reads anything.
using RestoreStartupTest = ShellTest;

TEST_F(RestoreStartupTest, ARestoreStoppedAtEachRenameIsCompletedBeforeTheDataIsRead) {
  // The hook refuses a rename only when the count before the increment equals renames_made. For 7,
  // seven renames succeed and the eighth stops the restore, leaving Restore.Jnl behind.
  for (const int renames_made : {0, 1, 7, 18}) {
    testing::TempDataDir data;
    testing::TempDataDir backup;
    CreateDataFiles(DataDir(backup.Path()));
    ASSERT_TRUE(SaveCompanyInfo(DataDir(backup.Path()), {"Restored", "", "", ""}));
    CreateDataFiles(DataDir(data.Path()));
    ASSERT_TRUE(SaveCompanyInfo(DataDir(data.Path()), {"Current", "", "", ""}));
    int renames = 0;
    SetBackupStepHookForTesting([&](std::string_view step) {
      return !(step.starts_with("rename ") && renames++ == renames_made);
    });
    EXPECT_FALSE(RestoreDataFiles(data.Path(), backup.Path(), "Before restore x", nullptr).ok);
    SetBackupStepHookForTesting(nullptr);
    ASSERT_TRUE(data.Exists("Restore.Jnl"));

    // Each case gets its own dialogs, preferences and context pointed at that case's data folder.
    // Start-up then settles that folder's journal.
    ScriptedDialogs dialogs;
    Preferences preferences(QString::fromStdString((data / "prefs.ini").string()));
    preferences.SetShowTitle(false);
    AppContext context(DataDir(data.Path()), dialogs, clock_, printer_, preferences);
    std::unique_ptr<MainFrm> main = RunStartup(context);
    ASSERT_TRUE(main) << renames_made;
    // Completing the restore at start-up shows no message, removes the journal and leaves every
    // first-run file equal to the backup's copy.
    EXPECT_TRUE(dialogs.MessageTexts().isEmpty());
    EXPECT_FALSE(data.Exists("Restore.Jnl"));
    EXPECT_EQ(context.Company().CompanyName, "Restored") << renames_made;
    for (std::string_view name : FirstRunFiles()) {
      EXPECT_EQ(data.Read(name), backup.Read(name)) << renames_made << " " << name;
    }
  }
}

TEST_F(RestoreStartupTest, AFolderWhoseRestoreCannotBeSettledIsNotOpened) {
  CreateDataFiles(DataDir(tmp_.Path()));
  // A journal that cannot be read stops start-up. No main window is returned, and one message
  // names the journal's path.
  tmp_.Write("Restore.Jnl", "not a journal");
  EXPECT_EQ(RunStartup(context_), nullptr);
  EXPECT_EQ(dialogs_.MessageTexts(),
            QStringList{QString::fromStdString(
                "The last restore into this data folder could not be finished: " +
                (tmp_ / "Restore.Jnl").string() + " is damaged")});
}

}  // namespace
}  // namespace tenvora
