#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tenvora {

class AppContext;
struct BackupResult;

inline constexpr const char* kBackupFailedMessage = "Could not back up files to Drive ";

// The places offered as drives: the whole file system, the home folder and each mounted
// removable or extra volume (under /media, /run/media or /mnt), as (caption, path).
std::vector<std::pair<QString, QString>> BackupDrives();

// "File" > "Back Up": copies the data files to a chosen folder and back. Created on first
// use and afterwards only hidden, so it keeps its drive, folder and buttons.
class FrmBackup : public QDialog {
  Q_OBJECT
 public:
  // The window, created on first use (not shown).
  static FrmBackup* Prepare(AppContext& context);
  // Prepare, then run it modally.
  static void Open(AppContext& context);

  explicit FrmBackup(AppContext& context, QWidget* parent = nullptr);

  // A change of folder, as choosing it in the folder list does: the list shows it and the
  // buttons follow it.
  void ChooseFolder(const QString& path);
  // A change of drive: the folder becomes the drive's top folder.
  void ChooseDrive(int index);
  // The chosen folder's path, ending with a separator.
  QString FolderPath() const { return folder_; }

 public slots:
  void BackUp();
  void Restore();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWindow();
  void FillFolderList();
  void UpdateButtons();
  void ShowStatus(const QString& text);
  void ShowFailure(const BackupResult& result);
  void ShowWarning(const BackupResult& result);

  AppContext& context_;
  QString data_folder_;  // with a trailing separator, from the load on
  QString folder_;
  QComboBox* drive_combo_ = nullptr;
  QListWidget* folder_list_ = nullptr;
  QPushButton* backup_button_ = nullptr;
  QPushButton* restore_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QLabel* status_label_ = nullptr;
};

// After a restore the files on disk are not the ones the program read: the held company
// information is read again, the held lists and tenant fields are dropped so their next use
// reads the restored files, DataRestored is raised (the bank windows follow it), the windows
// that hold what they read are closed, both those kept across actions (a later Save there
// would write the old records back; they are built afresh from the files when next opened)
// and the report windows listing units or tenants read at their load, and every change
// signal is raised.
void ReloadAfterRestore(AppContext& context);

}  // namespace tenvora
