#include "documents/final_edit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "surface/printer.h"
#include "surface/surface.h"

namespace tenvora {
namespace {

// Keeps the document a surface ends without preview instead of printing it.
class KeepingPrinter : public Printer {
 public:
  void Print(const Document& document) override { kept_ = document; }
  Document& Kept() { return kept_; }

 private:
  Document kept_;
};

}  // namespace

void ComposeFinalEdit(Surface& surface, const CompanyInfo& company, const std::string& text,
                      const std::string& title, bool preview) {
  surface.SurfacePreview(preview);
  Letterhead(surface, company, preview ? 14 : 12);
  // Never the text's first line: a statement would be named after its first heading.
  surface.SurfaceTitle(title.empty() ? std::string("Document") : title);
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontSize(10);
  surface.SurfaceText(text);
  surface.SurfaceAction(Surface::EndDocument);
}

Document FinalEditPrintout(const CompanyInfo& company, const std::string& text,
                           const std::string& title, int orientation) {
  KeepingPrinter keeper;
  Surface surface(keeper);
  surface.SurfaceOrientation(orientation);
  ComposeFinalEdit(surface, company, text, title, false);
  return std::move(keeper.Kept());
}

bool SaveDocumentText(const std::filesystem::path& path, const std::string& text) {
  const std::string bytes = QuoteField(text) + "\r\n";
  std::filesystem::path temp = path;
  temp += ".tmp";
  return ReplaceFile(path, bytes, temp);
}

bool LoadDocumentText(const std::filesystem::path& path, std::string& text, OpenError& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = {53, "File not found"};
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = {75, "Path/File access error"};
    return false;
  }
  // Far larger than any document the program writes: refused before memory is spent on it.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxDocumentBytes) {
    error = {7, path.string() + " is too large to open"};
    return false;
  }
  const int fd = io::Open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == EACCES || errno == EPERM ? OpenError{70, "Permission denied"}
                                              : OpenError{75, "Path/File access error"};
    return false;
  }
  ::close(fd);
  // Read in pieces: a bad sector is this message, never an exception.
  std::string bytes;
  if (!ReadFileBytes(path, kMaxDocumentBytes, &bytes)) {
    error = {57, "Device I/O error"};
    return false;
  }
  RecordReader reader = RecordReader::FromBytes(std::move(bytes));
  std::string joined;
  std::string item;
  while (reader.ReadItem(item)) joined += item;
  text = std::move(joined);
  return true;
}

QString OpenErrorMessage(const OpenError& error) {
  return QStringLiteral("Can not open file due to error; number=") + QString::number(error.number) +
         QStringLiteral("  Error Description: ") + QString::fromStdString(error.description);
}

QString ToEditorText(const std::string& text) {
  QString out = QString::fromStdString(text);
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

std::string FromEditorText(const QString& text) {
  QString out = text;
  out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return out.toStdString();
}

}  // namespace tenvora
