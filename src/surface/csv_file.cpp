/*
 * Exports CSV text to a file the user picks, replacing any file already there only once the new
 * bytes are on disk. CsvFileWriter streams pieces into a ".tmp" file beside the target. Open comes
 * first, then any number of Writes, then Commit or Abandon; the destructor abandons whatever was
 * not committed. Fail keeps only the first error, so a later failing step cannot hide the cause.
 * ExportCsv chains AskCsvPath, the caller's compose and WriteCsvFile, and reports a failed write
 * through TellCsvNotWritten.
 */
#include "surface/csv_file.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "surface/system_printer.h"

namespace tenvora {

QString ProposedCsvPath(const DataDir& data_dir, std::string_view name) {
  const QString folder = QString::fromStdString(data_dir.Root().string());
  return QDir(folder).filePath(SafeFileName(name) + QStringLiteral(".csv"));
}

CsvFileWriter::CsvFileWriter(std::filesystem::path target) : target_(std::move(target)) {
  // Beside the target, so the rename over it stays on one disk.
  temp_ = target_;
  temp_ += ".tmp";
}

// After a successful Commit fd_ is -1, so destroying the writer leaves the renamed file alone.
CsvFileWriter::~CsvFileWriter() { Abandon(); }

// Reads errno when called, so it must follow the failing call directly; once an error is kept,
// later ones are dropped.
void CsvFileWriter::Fail(const char* what, const std::filesystem::path& path) {
  if (error_.empty())
    error_ = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool CsvFileWriter::Open() {
  fd_ = CreateTempFile(temp_);
  if (fd_ < 0) Fail("Cannot create", temp_);
  return fd_ >= 0;
}

bool CsvFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  // A short write drops the bytes already written and writes the rest; an interrupted call (EINTR)
  // is retried, while zero or any other error stops the writer.
  while (!bytes.empty()) {
    const ssize_t n = io::Write(fd_, temp_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("Cannot write", temp_);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool CsvFileWriter::Commit() {
  // A writer never opened, or one whose write already failed, is abandoned so its temporary file
  // does not linger.
  if (fd_ < 0 || !error_.empty()) {
    Abandon();
    return false;
  }
  // The data is flushed before the rename so the target never names a file whose bytes are not yet
  // on disk; fd_ becomes -1 even when closing fails, so Abandon will not close it twice.
  if (io::Fsync(fd_, temp_) != 0) Fail("Cannot write", temp_);
  if (io::Close(fd_, temp_) != 0) Fail("Cannot write", temp_);
  fd_ = -1;
  // The rename runs only when nothing has failed; on any failure the temporary file is unlinked
  // and the target is untouched.
  if (error_.empty() && io::Rename(temp_, target_) != 0) Fail("Cannot replace", target_);
  if (!error_.empty()) {
    io::Unlink(temp_);
    return false;
  }
  // The file is in place; a folder that cannot be flushed leaves it there, as ReplaceFile does.
  io::SyncFolder(target_.parent_path().empty() ? std::filesystem::path(".")
                                               : target_.parent_path());
  return true;
}

void CsvFileWriter::Abandon() {
  if (fd_ < 0) return;
  io::Close(fd_, temp_);
  fd_ = -1;
  io::Unlink(temp_);
}

bool WriteCsvFile(const QString& path, std::string_view csv, std::string* error) {
  // The temporary file sits beside the target, so the rename over it stays on one disk.
  const std::filesystem::path target(path.toStdU16String());
  std::filesystem::path temp = target;
  temp += ".tmp";
  return ReplaceFile(target, csv, temp, error);
}

std::optional<QString> AskCsvPath(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir,
                                  std::string_view name) {
  QString path =
      dialogs.SaveFileName(parent, QStringLiteral("Export to CSV"), ProposedCsvPath(data_dir, name),
                           QStringLiteral("CSV Files (*.csv)"));
  if (path.isEmpty()) return std::nullopt;
  // Adds ".csv" only when no suffix was typed: "rent" becomes "rent.csv", while "rent.txt" is kept
  // as typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  return path;
}

void TellCsvNotWritten(QWidget* parent, Dialogs& dialogs, const QString& path,
                       const std::string& error) {
  dialogs.Message(parent,
                  QStringLiteral("Tenvora could not write the CSV file:\n\n") +
                      QDir::toNativeSeparators(path) + QStringLiteral("\n\n") +
                      QString::fromStdString(error) + QStringLiteral("\n\nNothing was exported."),
                  QString(), MsgButtons::kOk, MsgIcon::kExclamation);
}

bool ExportCsv(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir, std::string_view name,
               const std::function<std::optional<std::string>()>& compose) {
  const std::optional<QString> path = AskCsvPath(parent, dialogs, data_dir, name);
  if (!path) return false;
  std::string error;
  bool written = false;
  {
    // The busy cursor lasts only while composing and writing, so it is gone before the failure
    // message is shown.
    Hourglass busy;
    const std::optional<std::string> csv = compose();
    // No message here, since compose has already told the user why it gave nothing.
    if (!csv) return false;
    written = WriteCsvFile(*path, *csv, &error);
  }
  if (!written) TellCsvNotWritten(parent, dialogs, *path, error);
  return written;
}

}  // namespace tenvora
