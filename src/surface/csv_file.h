#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_dir.h"

class QWidget;

namespace tenvora {

class Dialogs;

// The path proposed for an export named `name`: `name` made a safe file name (see
// SafeFileName), with ".csv", in the data folder.
QString ProposedCsvPath(const DataDir& data_dir, std::string_view name);

// Writes a CSV file a piece at a time, crash-safely: the pieces go to a temporary file beside
// the target (made new, as ReplaceFile makes it), which Commit flushes to disk and renames over
// the target before flushing the folder. Until then, and whenever anything fails, a file
// already at the target stays as it was; a temporary file not committed is removed.
class CsvFileWriter {
 public:
  explicit CsvFileWriter(std::filesystem::path target);
  ~CsvFileWriter();
  CsvFileWriter(const CsvFileWriter&) = delete;
  CsvFileWriter& operator=(const CsvFileWriter&) = delete;

  // Creates the temporary file. False, with Error() set, when it cannot be.
  bool Open();
  // Appends bytes to the temporary file. False, with Error() set, once a write has failed.
  bool Write(std::string_view bytes);
  // Flushes, closes and renames the file into place, then flushes the folder (a folder that
  // cannot be flushed is not a failure: the file is in place). False, with Error() set and the
  // temporary file removed, when the new file did not land.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  const std::string& Error() const { return error_; }

 private:
  void Fail(const char* what, const std::filesystem::path& path);

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  std::string error_;
};

// Writes `csv` as the file at `path`, crash-safely (through a temporary file beside it):
// a write that fails leaves a file already there as it was. False with `error` filled on
// failure.
bool WriteCsvFile(const QString& path, std::string_view csv, std::string* error = nullptr);

// The "Export to CSV" question: the file name, proposing `name` in the data folder, with
// ".csv" added when none was typed; nothing when cancelled.
std::optional<QString> AskCsvPath(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir,
                                  std::string_view name);
// "Tenvora could not write the CSV file: …", naming the file and the reason.
void TellCsvNotWritten(QWidget* parent, Dialogs& dialogs, const QString& path,
                       const std::string& error);

// "Export to CSV": asks for the file name (proposing `name` in the data folder), then
// composes the text and writes it. `compose` gives the text, or nothing when it could not be
// made (it has said why). A failed write is told. True when the file was written; false when
// the question was cancelled (nothing is composed or written), composing failed or the
// write failed.
bool ExportCsv(QWidget* parent, Dialogs& dialogs, const DataDir& data_dir, std::string_view name,
               const std::function<std::optional<std::string>()>& compose);

}  // namespace tenvora
