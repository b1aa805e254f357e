#include "surface/csv_file.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "data/file_store.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "surface/system_printer.h"

namespace tenvora {

QString ProposedCsvPath(const DataDir& data_dir, std::string_view name) {
  const QString folder = QString::fromStdString(data_dir.Root().string());
  return QDir(folder).filePath(SafeFileName(name) + QStringLiteral(".csv"));
}

bool WriteCsvFile(const QString& path, std::string_view csv, std::string* error) {
  // The temporary file sits beside the target, so the rename over it stays on one disk.
  const std::filesystem::path target(path.toStdU16String());
  std::filesystem::path temp = target;
  temp += ".tmp";
  return ReplaceFile(target, csv, temp, error);
}

bool ExportCsv(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir, std::string_view name,
               const std::function<std::optional<std::string>()>& compose) {
  QString path =
      dialogs.SaveFileName(parent, QStringLiteral("Export to CSV"), ProposedCsvPath(data_dir, name),
                           QStringLiteral("CSV Files (*.csv)"));
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  std::string error;
  bool written = false;
  {
    Hourglass busy;
    const std::optional<std::string> csv = compose();
    if (!csv) return false;
    written = WriteCsvFile(path, *csv, &error);
  }
  if (!written) {
    dialogs.Message(parent,
                    QStringLiteral("Tenvora could not write the CSV file:\n\n") +
                        QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                        QString::fromStdString(error) + QStringLiteral("\n\nNothing was exported."),
                    QString(), MsgButtons::kOk, MsgIcon::kExclamation);
  }
  return written;
}

}  // namespace tenvora
