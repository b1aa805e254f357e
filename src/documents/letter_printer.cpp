#include "documents/letter_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace tenvora {

bool SystemLetterPrinter::Print(QWidget* parent, const QTextDocument& letter,
                                const QTextDocument* selection) {
  QPrinter printer(QPrinter::HighResolution);
  if (QPrinterInfo::availablePrinterNames().isEmpty() && !pdf_path_.isEmpty()) {
    QDir().mkpath(QFileInfo(pdf_path_).absolutePath());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf_path_);
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, selection != nullptr);
  if (selection) printer.setPrintRange(QPrinter::Selection);
  if (dialog.exec() != QDialog::Accepted) return false;
  const bool only_selection = selection && printer.printRange() == QPrinter::Selection;
  PrintLetterOn(printer, only_selection ? *selection : letter);
  return true;
}

void PrintLetterOn(QPrinter& printer, const QTextDocument& letter) {
  // QTextDocument::print lays out a copy for the page size, so the editor's own layout is
  // left alone.
  letter.print(&printer);
}

}  // namespace tenvora
