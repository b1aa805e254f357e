#include "documents/letter_printer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <memory>

#include "platform/clock.h"
#include "surface/system_printer.h"

namespace tenvora {

bool SystemLetterPrinter::Print(QWidget* parent, const QTextDocument& letter,
                                const QTextDocument* selection) {
  QPrinter printer(QPrinter::HighResolution);
  if (QPrinterInfo::availablePrinterNames().isEmpty() && !folder_.isEmpty()) {
    QDir().mkpath(folder_);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrintoutPath(folder_, clock_.Now(), "Letter"));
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
  // A copy laid out on the printer's printable area: the editor's own layout is left alone,
  // and a document with a page size of its own prints without page numbers.
  std::unique_ptr<QTextDocument> copy(letter.clone());
  copy->documentLayout()->setPaintDevice(&printer);
  // Three quarters of an inch inside the printable area, about an inch from the paper's
  // edge; the layout takes frame margins in 96-per-inch units, whatever the printer's.
  QTextFrameFormat frame = copy->rootFrame()->frameFormat();
  frame.setMargin(0.75 * 96);
  copy->rootFrame()->setFrameFormat(frame);
  copy->setPageSize(QSizeF(printer.width(), printer.height()));
  copy->print(&printer);
}

}  // namespace tenvora
