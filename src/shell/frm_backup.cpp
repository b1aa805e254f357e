/*
 * Runs the modal back up and restore dialog for the data folder, and the reload that follows a
 * restore. The dialog lists a few fixed places and the mounted removable volumes, then browses
 * folders starting from the one chosen. Back Up is enabled only for an existing folder other than
 * the data folder; Restore also needs Rent.idx there. BackUp first writes beside any old backup,
 * and when room is short it offers to replace that backup in place. After a successful restore,
 * ReloadAfterRestore clears the context's held data, closes the windows holding file contents and
 * emits the change signals.
 */
#include "shell/frm_backup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "context/app_context.h"
#include "data/company.h"
#include "data/data_dir.h"
#include "data/file_store.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/placement.h"
#include "platform/qt_text.h"
#include "platform/widgets.h"
#include "shell/backup_files.h"

namespace tenvora {
namespace {

// Minimum sizes passed through TwipsToPixels; the constructor uses whichever is larger, these or
// the layout's size hint.
constexpr int kWindowWidth = 6630;
constexpr int kWindowHeight = 3465;
// Used both as the registry name that Prepare looks up and as the object name, so each context has
// one dialog.
constexpr const char* kWindowName = "FrmBackup";

// Windows that hold what they read from the data files: the ones kept across actions (by
// their registry name) and the report windows that list units or tenants read at their load
// (by object name; they are not registered). The bank deposit windows follow DataRestored.
constexpr const char* kWindowsHoldingData[] = {
    "FrmUnits", "FrmInfo",  "FormerTenant", "FrmDetails",  "PropOwner", "PhoneList", "Vehicle",
    "Revision", "TransFrm", "Receipt",      "WorkOrder",   "Config",    "UnitRpt",   "RentRoll",
    "PropRpt",  "Invoice",  "GenForm",      "DepositDate", "Balance"};

// Adds a trailing slash when there is none: '/data' becomes '/data/' and '/' stays '/'.
QString WithSeparator(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace

// Lists the root and the home folder first, then each valid, ready volume mounted under /media/,
// /mnt/ or /run/media/. A volume is captioned with its name or, when that is empty, the last part
// of its mount path. Each pair holds a caption and the path stored as the combo item's data.
std::vector<std::pair<QString, QString>> BackupDrives() {
  std::vector<std::pair<QString, QString>> drives = {
      {QStringLiteral("/ (whole computer)"), QStringLiteral("/")},
      {QStringLiteral("Home (%1)").arg(QDir::homePath()), QDir::homePath()}};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (!volume.isValid() || !volume.isReady()) continue;
    if (!root.startsWith(QStringLiteral("/media/")) && !root.startsWith(QStringLiteral("/mnt/")) &&
        !root.startsWith(QStringLiteral("/run/media/"))) {
      continue;
    }
    const QString name = volume.name().isEmpty() ? QFileInfo(root).fileName() : volume.name();
    drives.emplace_back(QStringLiteral("%1 (%2)").arg(name, root), root);
  }
  return drives;
}

// Creates, registers and centres the dialog only on the first call. Later calls reuse it with its
// folder and status as they were left.
FrmBackup* FrmBackup::Prepare(AppContext& context) {
  auto* window = context.Find<FrmBackup>(kWindowName);
  if (!window) {
    window = new FrmBackup(context, context.MainWindow());
    context.RegisterWindow(kWindowName, window);
    CentreOnScreen(window);
  }
  return window;
}

// exec blocks until the dialog is accepted or rejected.
void FrmBackup::Open(AppContext& context) { Prepare(context)->exec(); }

FrmBackup::FrmBackup(AppContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QString::fromLatin1(kWindowName));
  setWindowTitle(QStringLiteral("Tenvora"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  BuildWindow();
  resize(std::max(TwipsToPixels(kWindowWidth), sizeHint().width()),
         std::max(TwipsToPixels(kWindowHeight), sizeHint().height()));

  // The load: the data folder is kept, and the folder list starts there.
  data_folder_ = WithSeparator(Q(context_.Data().Root().string()));
  // The list starts at the data folder, where both buttons stay off because it is the data folder
  // itself.
  ChooseFolder(data_folder_);
}

void FrmBackup::BuildWindow() {
  auto* prompt = new QLabel(QStringLiteral("Select a target drive and folder for backup"), this);
  prompt->setObjectName(QStringLiteral("promptLabel"));

  drive_combo_ = new QComboBox(this);
  drive_combo_->setObjectName(QStringLiteral("driveCombo"));
  for (const auto& [caption, path] : BackupDrives()) drive_combo_->addItem(caption, path);
  FitPopupToRows(drive_combo_);

  folder_list_ = new QListWidget(this);
  folder_list_->setObjectName(QStringLiteral("folderList"));
  folder_list_->setMinimumHeight(TwipsToPixels(1900));

  backup_button_ = NewButton(this, "&Back Up", "backUpButton");
  restore_button_ = NewButton(this, "Restore", "restoreButton");
  cancel_button_ = NewButton(this, "&Cancel", "cancelButton");
  // Restore starts disabled; UpdateButtons sets it from the chosen folder.
  restore_button_->setEnabled(false);

  status_label_ = new QLabel(this);
  status_label_->setObjectName(QStringLiteral("statusLabel"));
  status_label_->setAlignment(Qt::AlignCenter);
  status_label_->setMinimumWidth(TwipsToPixels(2400));
  status_label_->setWordWrap(true);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(backup_button_);
  buttons->addWidget(restore_button_);
  buttons->addWidget(cancel_button_);
  buttons->addStretch(1);
  buttons->addWidget(status_label_);

  auto* places = new QVBoxLayout;
  places->addWidget(prompt);
  places->addWidget(drive_combo_);
  places->addWidget(folder_list_, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(places, 3);
  layout->addLayout(buttons, 2);

  // activated fires only on a user choice, so setting the index inside ChooseDrive does not call
  // back into it.
  connect(drive_combo_, &QComboBox::activated, this, &FrmBackup::ChooseDrive);
  // Each folder row stores its full path in UserRole, so activating any row, ancestor or child,
  // moves the list there.
  connect(folder_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ChooseFolder(item->data(Qt::UserRole).toString()); });
  connect(backup_button_, &QPushButton::clicked, this, &FrmBackup::BackUp);
  connect(restore_button_, &QPushButton::clicked, this, &FrmBackup::Restore);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmBackup::ChooseDrive(int index) {
  // Ignores an index outside the combo, such as -1.
  if (index < 0 || index >= drive_combo_->count()) return;
  drive_combo_->setCurrentIndex(index);
  ChooseFolder(drive_combo_->itemData(index).toString());
}

void FrmBackup::ChooseFolder(const QString& path) {
  // The path is made absolute, cleaned and given a trailing slash, so '/home/x/../y' becomes
  // '/home/y/'.
  folder_ = WithSeparator(QDir::cleanPath(QDir(path).absolutePath()));
  FillFolderList();
  UpdateButtons();
}

// As a folder list shows it: the folders from the top down to the chosen one, then the
// chosen folder's own subfolders, indented one step further.
void FrmBackup::FillFolderList() {
  folder_list_->clear();
  const QString current = QDir::cleanPath(folder_);
  // For '/data/rent' the parts are data and rent, giving rows '/', 'data' and 'rent' at indents 0,
  // 1 and 2, three spaces per step. The subfolders of '/data/rent' then follow at indent 3.
  QStringList parts = current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = QStringLiteral("/");
  int depth = 0;
  auto add = [this](const QString& caption, const QString& target, int indent) {
    auto* item = new QListWidgetItem(QString(indent * 3, QLatin1Char(' ')) + caption);
    item->setData(Qt::UserRole, target);
    folder_list_->addItem(item);
    return item;
  };
  QListWidgetItem* chosen = add(QStringLiteral("/"), path, depth);
  for (const QString& part : parts) {
    path = QDir::cleanPath(path + QLatin1Char('/') + part);
    chosen = add(part, path, ++depth);
  }
  // The chosen folder's own row is selected, not its first child.
  folder_list_->setCurrentItem(chosen);
  const QStringList children = QDir(current).entryList(
      QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  for (const QString& child : children) {
    add(child, QDir::cleanPath(current + QLatin1Char('/') + child), depth + 1);
  }
}

void FrmBackup::UpdateButtons() {
  // The same place on disk, however it is spelled, is the data folder.
  const bool elsewhere =
      QDir(folder_).exists() && !SameFolder(S(folder_).c_str(), context_.Data().Root());
  backup_button_->setEnabled(elsewhere);
  // Restore also needs Rent.idx in the data location DataDir gives for the chosen folder.
  restore_button_->setEnabled(elsewhere && FileExists(DataDir(S(folder_)), "Rent.idx"));
}

void FrmBackup::ShowStatus(const QString& text) {
  status_label_->setText(text);
  // repaint draws the text at once, so status updates appear while a long copy keeps the event
  // loop busy.
  status_label_->repaint();
}

void FrmBackup::ShowFailure(const BackupResult& result) {
  // The status keeps the file that failed; a failure of no one file shows its reason there.
  ShowStatus(Q(result.failed_status.empty() ? result.error : result.failed_status));
  context_.dialogs().Message(this, QString::fromLatin1(kBackupFailedMessage));
}

void FrmBackup::ShowWarning(const BackupResult& result) {
  if (result.warning.empty()) return;
  context_.dialogs().Message(this, Q(UnconfirmedSaveMessage(result.warning)), {}, MsgButtons::kOk,
                             MsgIcon::kExclamation);
}

void FrmBackup::BackUp() {
  const MsgAnswer answer = context_.dialogs().Message(
      this,
      QStringLiteral("Are you sure you want to back up your data files from  ") + folder_ +
          QStringLiteral("? "),
      QStringLiteral("File Backup"), MsgButtons::kYesNo, MsgIcon::kStop);
  // Any answer but Yes cancels.
  if (answer != MsgAnswer::kYes) return;
  // Each run shows the hourglass only while copying and passes ShowStatus as the progress
  // callback.
  auto run = [this](BackupMode mode) {
    Hourglass busy;
    return BackUpDataFiles(
        context_.Data().Root(), S(folder_),
        [this](const std::string& status) { ShowStatus(Q(status)); }, mode);
  };
  BackupResult result = run(BackupMode::kBesideOld);
  // Only a failure for lack of room leads to the in-place offer; any other failure goes straight
  // to the report below.
  if (!result.ok && result.no_room) {
    const QString sizes = Q(BackupRoomText(result));
    // Example: 50 MB free plus 30 MB of old backup is 80 MB. If 100 MB is needed, nothing more is
    // tried; if 80 MB is needed, the in-place question is asked.
    if (result.free_bytes + result.old_backup_bytes < result.needed_bytes) {
      // Not even replacing the old backup would make room.
      ShowStatus(QStringLiteral("Not enough room: ") + sizes);
      context_.dialogs().Message(this, QString::fromLatin1(kBackupFailedMessage));
      UpdateButtons();
      return;
    }
    const MsgAnswer in_place = context_.dialogs().Message(
        this,
        QStringLiteral("There is not room in ") + folder_ +
            QStringLiteral(" to keep the old backup while the new one is written (") + sizes +
            QStringLiteral("). Replace the old backup in place? If the back up then stops part "
                           "way, the folder holds no usable backup until a back up completes."),
        QStringLiteral("File Backup"), MsgButtons::kYesNo, MsgIcon::kExclamation);
    if (in_place != MsgAnswer::kYes) {
      // Declining clears the status and leaves the dialog open without a failure message.
      ShowStatus(QString());
      return;
    }
    // The second run's result replaces the first, and its failure, if any, is reported below.
    result = run(BackupMode::kInPlace);
  }
  if (!result.ok) {
    ShowFailure(result);
    UpdateButtons();
    return;
  }
  ShowStatus(QString());
  UpdateButtons();
  // The date in the message comes from the context's clock, formatted as month/day/year.
  context_.dialogs().Message(
      this, QStringLiteral("Back Up Complete. Please Label this disk with with 'Tenvora Backup - "
                           "Date ") +
                context_.clock().Now().date().toString(QStringLiteral("MM/dd/yyyy")));
  // An unconfirmed-save warning is shown after the completion message, and the dialog is accepted
  // either way.
  ShowWarning(result);
  accept();
}

void FrmBackup::Restore() {
  const MsgAnswer answer = context_.dialogs().Message(
      this,
      QStringLiteral("Are you sure you want to restore backed up files from  ") + folder_ +
          QStringLiteral("? This restore can not be undone."),
      QStringLiteral("File Restore"), MsgButtons::kYesNo, MsgIcon::kStop);
  if (answer != MsgAnswer::kYes) return;
  // The current date and time, to the second, build the folder name passed to RestoreDataFiles as
  // keep.
  const QDateTime now = context_.clock().Now();
  const std::string keep =
      BeforeRestoreFolderName(now.date().year(), now.date().month(), now.date().day(),
                              now.time().hour(), now.time().minute(), now.time().second());
  BackupResult result;
  {
    Hourglass busy;
    result = RestoreDataFiles(context_.Data().Root(), S(folder_), keep,
                              [this](const std::string& status) { ShowStatus(Q(status)); });
  }
  // A failed restore skips the reload, so the context keeps what it held, and the dialog stays
  // open.
  if (!result.ok) {
    ShowFailure(result);
    return;
  }
  // The reload runs before the completion message, so windows holding the old data are closed by
  // the time it appears.
  ReloadAfterRestore(context_);
  ShowStatus(QString());
  context_.dialogs().Message(this, QStringLiteral("Restore Complete"));
  ShowWarning(result);
  accept();
}

void FrmBackup::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  context_.ShowMainWindow();
}

// The company file is read again and the context's lists and tenant buffers are emptied before
// DataRestored, so listeners see the restored state. Windows holding data are then closed,
// registered ones by name and unregistered ones by object name among the top-level widgets. The
// change signals are emitted last.
void ReloadAfterRestore(AppContext& context) {
  context.Company() = CompanyInfo{};
  LoadCompanyInfo(context.Data(), context.Company());
  context.Lists() = HeldLists{};
  context.Buffers() = TenantBuffers{};
  emit context.DataRestored();
  for (const char* name : kWindowsHoldingData) {
    if (QWidget* window = context.FindWindow(name)) window->close();
  }
  // This pass reaches the report windows that are not in the registry, matching their object names
  // against the same table.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const QByteArray name = window->objectName().toUtf8();
    if (std::any_of(std::begin(kWindowsHoldingData), std::end(kWindowsHoldingData),
                    [&](const char* held) { return name == held; })) {
      window->close();
    }
  }
  // These signals are emitted after the closes, so only windows still open react to them.
  emit context.CompanyChanged();
  emit context.UnitsChanged();
  emit context.TenantsChanged();
  emit context.RegisterChanged();
}

}  // namespace tenvora
