#include "surface/system_printer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "surface/render.h"

namespace tenvora {

SystemPrinter::SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock, Target target)
    : data_dir_(std::move(data_dir)), dialogs_(dialogs), clock_(clock), target_(target) {}

void SystemPrinter::Print(const Document& document) {
  last_pdf_.clear();
  if (target_ == Target::kPdfFile) {
    SaveAsPdf(document, QStringLiteral("Tenvora found no printer on this computer"));
    return;
  }
  QString name;
  if (PrintOnDefaultPrinter(document, &name)) return;
  SaveAsPdf(document, name.isEmpty()
                          ? QStringLiteral("Tenvora found no printer on this computer")
                          : QStringLiteral("Tenvora could not print to \"%1\"").arg(name));
}

bool SystemPrinter::PrintOnDefaultPrinter(const Document& document, QString* printer_name) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  *printer_name = info.printerName();
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(document.title));
  printer.setFullPage(true);
  printer.setPageLayout(DocumentPageLayout(document));
  return PaintDocument(printer, document);
}

void SystemPrinter::SaveAsPdf(const Document& document, const QString& reason) {
  QWidget* parent = QApplication::activeWindow();
  const QString folder = QString::fromStdString(data_dir_.Resolve("Printouts").string());
  const QString path = PrintoutPath(folder, clock_.Now(), document.title);
  if (!QDir().mkpath(folder) || !WritePdf(document, path)) {
    dialogs_.Message(parent,
                     reason +
                         QStringLiteral(", and could not save the document as a PDF file "
                                        "in the folder:\n\n") +
                         QDir::toNativeSeparators(folder),
                     QString(), MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  last_pdf_ = path;
  dialogs_.Message(parent,
                   reason + QStringLiteral(", so the document was saved as a PDF file:\n\n") +
                       QDir::toNativeSeparators(path) +
                       QStringLiteral("\n\nOpen that file to view or print it."),
                   QString(), MsgButtons::kOk, MsgIcon::kInformation);
}

QString SafeFileName(std::string_view title) {
  const QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
        c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      out += QLatin1Char(' ');
    } else if (kReserved.contains(c)) {
      out += QLatin1Char('_');
    } else {
      out += c;
    }
  }
  // No "..", and no dots or blanks at either end.
  while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("."));
  out = out.simplified();
  while (!out.isEmpty() && (out.front() == QLatin1Char('.') || out.front() == QLatin1Char(' '))) {
    out.remove(0, 1);
  }
  if (out.size() > 60) out.truncate(60);
  while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back() == QLatin1Char(' '))) {
    out.chop(1);
  }
  return out.isEmpty() ? QStringLiteral("Document") : out;
}

QString PrintoutPath(const QString& folder, const QDateTime& when, std::string_view title) {
  const QString stem =
      when.toString(QStringLiteral("yyyy-MM-dd HHmmss")) + QLatin1Char(' ') + SafeFileName(title);
  QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = QDir(folder).filePath(stem + QStringLiteral(" (%1).pdf").arg(n));
  }
  return path;
}

}  // namespace tenvora
