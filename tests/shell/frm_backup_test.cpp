#include "shell/frm_backup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>

#include "data/company.h"
#include "data/file_store.h"
#include "shell/backup_files.h"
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
  QString Folder(const fs::path& path) { return QString::fromStdString(path.string()); }
  // The buttons as "backup restore", each 1 for enabled.
  std::string Buttons() {
    return std::string(Button("backUpButton")->isEnabled() ? "1" : "0") + " " +
           (Button("restoreButton")->isEnabled() ? "1" : "0");
  }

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
  emit list->itemActivated(found.front());
  EXPECT_EQ(window_->FolderPath(), Folder(elsewhere_ / "empty") + "/");
}

TEST_F(FrmBackupTest, BackUpAsksCopiesAndTellsTheDate) {
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kNo);
  window_->BackUp();
  EXPECT_FALSE(FileExists(DataDir(elsewhere_.Path()), "Rent.idx"));

  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  const auto shown = dialogs_.Messages();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].text, "Are you sure you want to back up your data files from  " +
                               Folder(elsewhere_.Path()) + "/? ");
  EXPECT_EQ(shown[1].title, "File Backup");
  EXPECT_EQ(shown[1].buttons, MsgButtons::kYesNo);
  EXPECT_EQ(shown[1].icon, MsgIcon::kStop);
  EXPECT_EQ(shown[2].text,
            "Back Up Complete. Please Label this disk with with 'Tenvora Backup - Date "
            "03/15/2001");
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(elsewhere_.Read("Company.Dat"), tmp_.Read("Company.Dat"));

  // Opened again it keeps its folder, and the folder now holds a backup.
  window_->show();
  EXPECT_EQ(window_->FolderPath(), Folder(elsewhere_.Path()) + "/");
  EXPECT_EQ(Buttons(), "1 1");
}

TEST_F(FrmBackupTest, AFailedCopySaysSoAndKeepsTheWindowOnTheFile) {
  fs::remove(tmp_ / "OldRent.dat");
  window_->ChooseFolder(Folder(elsewhere_.Path()));
  dialogs_.PushAnswer(MsgAnswer::kYes);
  window_->BackUp();
  EXPECT_EQ(dialogs_.MessageTexts().back(), "Could not back up files to Drive ");
  EXPECT_EQ(Status(), "Backing up Oldrent.dat");
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(FileExists(DataDir(elsewhere_.Path()), "Rent.idx"));
  EXPECT_EQ(Buttons(), "1 0");
}

TEST_F(FrmBackupTest, RestoreReplacesTheFilesAndTheProgramReadsThemAgain) {
  // A backup made elsewhere, of another company.
  CreateDataFiles(DataDir(elsewhere_.Path()));
  ASSERT_TRUE(SaveCompanyInfo(DataDir(elsewhere_.Path()),
                              {"Restored Rentals", "1 Main St", "Town, ST 00000", "555-0100"}));
  context_.Company().CompanyName = "Before";
  context_.Lists().SetIncome({"Held"});
  context_.Buffers().RenterName = "Someone";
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
  EXPECT_TRUE(fs::is_directory(tmp_ / "Before restore 2001-03-15 09.30.05"));

  EXPECT_EQ(context_.Company().CompanyName, "Restored Rentals");
  EXPECT_FALSE(context_.Lists().IncomeLoaded());
  EXPECT_EQ(context_.Buffers().RenterName, "");
  EXPECT_EQ(company_changed.count(), 1);
  EXPECT_EQ(register_changed.count(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
}

TEST_F(FrmBackupTest, ARestoreThatFailsChangesNothingAndSaysWhichFile) {
  CreateDataFiles(DataDir(elsewhere_.Path()));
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

}  // namespace
}  // namespace tenvora
