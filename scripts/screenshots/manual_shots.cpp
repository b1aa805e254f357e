// Makes the pictures of the manual (resources/help/images) from the program's own windows over
// a small sample data folder. Run through scripts/screenshots.sh, under Xvfb.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "context/app_context.h"
#include "data/company.h"
#include "data/file_store.h"
#include "data/register.h"
#include "data/unit_records.h"
#include "documents/lease.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/preferences.h"
#include "records/frm_info.h"
#include "records/frm_units.h"
#include "reports/gen_form.h"
#include "reports/past_due.h"
#include "shell/backup_files.h"
#include "shell/sample_data.h"
#include "shell/commands.h"
#include "shell/frm_backup.h"
#include "shell/frm_browser.h"
#include "shell/main_frm.h"
#include "surface/capturing_printer.h"
#include "transactions/reg_view.h"
#include "transactions/trans_frm.h"

namespace {

using namespace tenvora;

// Shoot writes into whatever folder this holds at the moment it is called: main sets it to the
// image folder first, then to the third folder for the document viewer's pictures.
QString out_folder;
// A wider grab is scaled down to this width with its height in proportion, so the 760-pixel-wide
// register becomes 560 wide and 360 × 560 / 760 ≈ 265 high.
constexpr int kMaxWidth = 560;

// Runs the event loop five times so that events queued while a window is shown, raised or filled
// are handled before it is grabbed.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows the window, lets it settle and saves its picture as `name`.png. The path is printed on
// stdout even when the write fails, and a failed write is also reported on stderr.
void Shoot(QWidget* window, const char* name) {
  window->show();
  window->raise();
  Settle();
  const QString path = out_folder + "/" + name + ".png";
  // The manual shows pictures at their own size, which must fit the document viewer.
  QImage image = window->grab().toImage();
  if (image.width() > kMaxWidth) {
    image = image.scaledToWidth(kMaxWidth, Qt::SmoothTransformation);
  }
  if (!image.save(path)) std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  std::printf("%s\n", qPrintable(path));
}

// Draws the program's icon from the Qt resource onto a transparent 192 by 192 image. The painter
// is ended before the save so the image is finished when it is written.
void SaveIcon() {
  QSvgRenderer svg(QStringLiteral(":/pictures/app_icon.svg"));
  QImage image(192, 192, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  painter.end();
  image.save(out_folder + "/app_icon.png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Both the image folder and the help folder are required, and the look folder is optional. With
  // fewer arguments, nothing is made and the exit code is 2.
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IMAGE-FOLDER HELP-FOLDER [LOOK-FOLDER]\n", argv[0]);
    return 2;
  }
  out_folder = QString::fromLocal8Bit(argv[1]);
  const QString help_folder = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(out_folder);
  // Set before any window is built, so every window and picture takes this one font.
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  QTemporaryDir temp;
  // The sample folder lives inside the temporary folder, which QTemporaryDir removes with
  // everything in it when main returns.
  const std::filesystem::path root = temp.path().toStdString() + "/Tenvora";
  // The same sample folder `tenvora --sample` makes, dated the day the clock below shows.
  if (SaveResult made = MakeSampleFolder(root, Date{2026, 3, 31}); !made) {
    std::fprintf(stderr, "could not make the sample folder: %s\n", made.error.c_str());
    return 1;
  }
  const DataDir dir(root);

  ScriptedDialogs dialogs;
  FixedClock clock(QDateTime(QDate(2026, 3, 31), QTime(17, 5)));
  CapturingPrinter printer;
  Preferences preferences(temp.path() + "/tenvora.ini");
  // The preferences file also sits in the temporary folder, so no settings outside it are read or
  // written.
  AppContext context(dir, dialogs, clock, printer, preferences);

  SaveIcon();
  MainFrm main_window(context);
  ConnectCommands(main_window, context);
  Shoot(&main_window, "main");

  FrmUnits* units = FrmUnits::Open(context);
  units->SelectUnit(QStringLiteral("101"));
  Shoot(units, "units");
  units->close();

  FrmInfo* tenants = FrmInfo::Open(context);
  tenants->SelectUnit(0);
  Shoot(tenants, "tenants");
  tenants->hide();

  TransFrm* entry = TransFrm::Open(context);
  // The scripted answer has to be queued before Recall asks for it, and here it answers with
  // record 1.
  dialogs.PushPrompt(QStringLiteral("1"));
  entry->Recall();
  Shoot(entry, "transactions");
  entry->hide();

  RegView register_view(context);
  register_view.Load();
  register_view.resize(760, 360);
  Shoot(&register_view, "register");
  register_view.hide();

  GenForm* general = GenForm::Build(context);
  Shoot(general, "general_info");
  general->hide();

  ShowPastDueReport(context);
  // The preview is shot only when the report opened a window by that name.
  if (QWidget* preview = context.FindWindow("fEZPrint")) {
    Shoot(preview, "preview");
    preview->hide();
  }

  // Loads the tenant of unit 101 from the sample folder into the shared buffers, so the lease
  // opened next is filled from them.
  FillTenantBuffers(context.Buffers(), *FindTenant(dir, "101"));
  ShowSimpleLease(context);
  if (QWidget* final_edit = context.FindWindow("FrmLease")) {
    Shoot(final_edit, "final_edit");
    final_edit->hide();
  }

  // A folder with two monthly backups, the latest chosen (a fixed place, so the picture
  // shows the same path every time; taken away afterwards).
  const QString backups = QDir::tempPath() + QStringLiteral("/Tenvora Backups");
  for (const char* month : {"2026-02", "2026-03"}) {
    QDir().mkpath(backups + "/" + month);
    BackUpDataFiles(root, (backups + "/" + month).toStdString(), nullptr);
  }
  FrmBackup* backup = FrmBackup::Prepare(context);
  backup->ChooseFolder(backups + QStringLiteral("/2026-03"));
  Shoot(backup, "backup");
  backup->hide();
  QDir(backups).removeRecursively();

  frmBrowser1 web(context, help_folder);
  web.show();
  web.OpenTypedAddress();
  web.resize(760, 560);
  Shoot(&web, "web");

  // With a third folder given, the manual in the document viewer too (for looking it over).
  if (argc > 3) {
    // From here on, Shoot writes into the third folder, and the pictures already made stay in the
    // image folder.
    out_folder = QString::fromLocal8Bit(argv[3]);
    frmBrowser* viewer =
        frmBrowser::ShowDocument(context, help_folder + "/" + QLatin1String(kManualFile));
    Shoot(viewer, "manual_viewer");
    // Each anchor is scrolled to and then shot as manual_<anchor>.png, in this order.
    for (const char* anchor :
         {"main-window", "transactions", "month-end", "backup", "data-folder", "troubleshooting"}) {
      viewer->Viewer()->scrollToAnchor(QString::fromLatin1(anchor));
      Shoot(viewer, (std::string("manual_") + anchor).c_str());
    }
  }
  return 0;
}
