#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/data_dir.h"
#include "surface/printer.h"

namespace tenvora {

class Clock;
class Dialogs;

// The system's default printer, without a dialog. When the machine has no printer (or the
// printer cannot be started) the document is saved as a PDF file in the data folder's
// "Printouts" folder and the user is told where, in a notice that opens the file or its
// folder. Within a batch every job that cannot be printed goes into one PDF file named
// after the batch, with one notice at its end; jobs a printer takes stay jobs of their own.
class SystemPrinter : public Printer {
 public:
  enum class Target {
    kDefaultPrinter,  // the system default printer when there is one
    kPdfFile,         // always the Printouts folder (as on a machine without a printer)
  };
  // Prints one job; false when it could not, with the printer's name in `printer_name` when
  // there was a printer to try.
  using JobPrinter = std::function<bool(const Document& document, QString* printer_name)>;

  SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock,
                Target target = Target::kDefaultPrinter);
  // Jobs go to `job_printer` in place of the default printer (tests stand in a printer).
  SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock, JobPrinter job_printer);
  ~SystemPrinter() override;

  void Print(const Document& document) override;
  void BeginBatch(std::string title) override;
  void EndBatch() override;

  // The PDF file the last document or batch went to; empty when it went to a printer.
  const QString& LastPdfPath() const { return last_pdf_; }

 private:
  struct Batch;

  static bool PrintOnDefaultPrinter(const Document& document, QString* printer_name);
  void Gather(const Document& document);
  void Tell(Batch& batch, bool saved);

  DataDir data_dir_;
  Dialogs& dialogs_;
  Clock& clock_;
  JobPrinter job_printer_;  // empty: there is no printer
  int depth_ = 0;
  std::unique_ptr<Batch> batch_;
  QString last_pdf_;
};

// A file name (without folder or extension) made from a document title: no path
// separators, no "..", no control or reserved characters, at most 60 characters;
// "Document" when nothing is left.
QString SafeFileName(std::string_view title);

// A path in `folder` for a printout made at `when`: "2024-03-15 143005 Rent Roll.pdf",
// with " (2)", " (3)"... added when such a file is already there.
QString PrintoutPath(const QString& folder, const QDateTime& when, std::string_view title);

}  // namespace tenvora
