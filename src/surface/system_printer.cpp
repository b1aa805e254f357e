#include "surface/system_printer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "surface/render.h"

namespace tenvora {

namespace {

constexpr char kNoPrinter[] = "Tenvora found no printer on this computer";

// "the document", "the 3 documents", "the last 2 of the 3 documents": what of a batch of
// `jobs` went to the file when the last `gathered` of them could not be printed.
QString Gathered(int jobs, int gathered) {
  if (jobs == 1) return QStringLiteral("the document");
  if (gathered == jobs) return QStringLiteral("the %1 documents").arg(jobs);
  if (gathered == 1) return QStringLiteral("the last of the %1 documents").arg(jobs);
  return QStringLiteral("the last %1 of the %2 documents").arg(gathered).arg(jobs);
}

}  // namespace

// The jobs of a batch that could not be printed, painted one after another into one PDF as
// they come, so memory does not grow with the number of jobs. The file is written under a
// temporary name and takes its own only when whole.
struct SystemPrinter::Batch {
  std::string title;
  int jobs = 0;             // documents printed within the batch
  int gathered = 0;         // of them, those that went to the file
  bool no_printer = false;  // a job could not be printed: the rest go to the file too
  QString reason;           // why they went there
  QString folder;
  QString path;
  bool failed = false;  // the file could not be written
  int pages = 0;
  std::unique_ptr<QSaveFile> file;
  std::unique_ptr<QPdfWriter> writer;
  QPainter painter;  // last: ends before the writer and the file go
};

SystemPrinter::SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock, Target target)
    : SystemPrinter(std::move(data_dir), dialogs, clock,
                    target == Target::kPdfFile ? JobPrinter() : JobPrinter(PrintOnDefaultPrinter)) {
}

SystemPrinter::SystemPrinter(DataDir data_dir, Dialogs& dialogs, Clock& clock,
                             JobPrinter job_printer)
    : data_dir_(std::move(data_dir)),
      dialogs_(dialogs),
      clock_(clock),
      job_printer_(std::move(job_printer)) {}

SystemPrinter::~SystemPrinter() = default;

void SystemPrinter::Print(const Document& document) {
  // A document on its own is a batch of one, named after itself.
  const bool alone = depth_ == 0;
  if (alone) BeginBatch(document.title);
  Batch& batch = *batch_;
  ++batch.jobs;
  if (!batch.no_printer) {
    QString name;
    if (!job_printer_ || !job_printer_(document, &name)) {
      batch.no_printer = true;
      batch.reason = name.isEmpty() ? QString::fromLatin1(kNoPrinter)
                                    : QStringLiteral("Tenvora could not print to \"%1\"").arg(name);
    }
  }
  if (batch.no_printer) Gather(document);
  if (alone) EndBatch();
}

void SystemPrinter::BeginBatch(std::string title) {
  if (depth_++ > 0) return;
  last_pdf_.clear();
  batch_ = std::make_unique<Batch>();
  batch_->title = std::move(title);
}

void SystemPrinter::EndBatch() {
  if (depth_ == 0 || --depth_ > 0) return;
  const std::unique_ptr<Batch> batch = std::move(batch_);
  if (batch->gathered == 0) return;  // everything went to the printer
  const bool painted = !batch->painter.isActive() || batch->painter.end();
  bool saved = !batch->failed && painted;
  batch->writer.reset();
  saved = saved && batch->file->commit();
  if (saved) last_pdf_ = batch->path;
  Tell(*batch, saved);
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

void SystemPrinter::Gather(const Document& document) {
  Batch& batch = *batch_;
  ++batch.gathered;
  if (batch.failed) return;
  if (!batch.writer) {
    batch.folder = QString::fromStdString(data_dir_.Resolve("Printouts").string());
    batch.failed = true;
    if (!QDir().mkpath(batch.folder)) return;
    batch.path = PrintoutPath(batch.folder, clock_.Now(), batch.title);
    batch.file = std::make_unique<QSaveFile>(batch.path);
    if (!batch.file->open(QIODevice::WriteOnly)) return;
    batch.writer = std::make_unique<QPdfWriter>(batch.file.get());
    batch.writer->setCreator(QStringLiteral("Tenvora"));
    batch.writer->setTitle(QString::fromStdString(batch.title));
    batch.writer->setResolution(1440);
    batch.writer->setPageLayout(DocumentPageLayout(document));
    if (!batch.painter.begin(batch.writer.get())) return;
    batch.failed = false;
  }
  // Device units per twip, from the writer's own resolution.
  const double scale = batch.writer->logicalDpiX() / 1440.0;
  // A document without pages still prints a blank sheet, as on paper.
  const int pages = std::max<int>(1, static_cast<int>(document.pages.size()));
  for (int i = 0; i < pages; ++i) {
    if (batch.pages > 0) {
      // Each document keeps its own paper; the layout applies from the next page on.
      if (i == 0) batch.writer->setPageLayout(DocumentPageLayout(document));
      if (!batch.writer->newPage()) {
        batch.failed = true;
        return;
      }
    }
    RenderPage(batch.painter, document, i, scale);
    ++batch.pages;
  }
}

void SystemPrinter::Tell(Batch& batch, bool saved) {
  QWidget* parent = QApplication::activeWindow();
  const QString what = Gathered(batch.jobs, batch.gathered);
  if (!saved) {
    dialogs_.Message(parent,
                     batch.reason + QStringLiteral(", and could not save ") + what +
                         QStringLiteral(" as a PDF file in the folder:\n\n") +
                         QDir::toNativeSeparators(batch.folder),
                     QString(), MsgButtons::kOk, MsgIcon::kExclamation);
    return;
  }
  const bool one = batch.gathered == 1;
  dialogs_.FileNotice(parent,
                      batch.reason + QStringLiteral(", so ") + what +
                          (one ? QStringLiteral(" was saved as a PDF file:\n\n")
                               : QStringLiteral(" were saved as one PDF file:\n\n")) +
                          QDir::toNativeSeparators(batch.path) +
                          (one ? QStringLiteral("\n\nOpen that file to view or print it.")
                               : QStringLiteral("\n\nOpen that file to view or print them.")),
                      batch.path);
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
