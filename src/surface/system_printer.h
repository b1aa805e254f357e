#pragma once

#include <QDateTime>
#include <QString>
#include <string_view>

#include "data/data_dir.h"
#include "surface/printer.h"

namespace tenvora {

class Clock;
class Dialogs;

// The system's default printer, without a dialog. When the machine has no printer (or the
// printer cannot be started) the document is saved as a PDF file in the data folder's
// "Printouts" folder and the user is told where.
class SystemPrinter : public Printer {
 public:
  enum class Target {
    kDefaultPrinter,  // the system default printer when there is one
    kPdfFile,         // always the Printouts folder (as on a machine without a printer)
  };

  SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock,
                Target target = Target::kDefaultPrinter);

  void Print(const Document& document) override;

  // The PDF file the last document went to; empty when it went to a printer.
  const QString& LastPdfPath() const { return last_pdf_; }

 private:
  bool PrintOnDefaultPrinter(const Document& document, QString* printer_name);
  void SaveAsPdf(const Document& document, const QString& reason);

  DataDir data_dir_;
  Dialogs& dialogs_;
  Clock& clock_;
  Target target_;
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
