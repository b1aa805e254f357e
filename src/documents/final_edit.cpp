#include "documents/final_edit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "data/file_store.h"
#include "data/io_faults.h"
#include "data/record_file.h"
#include "surface/fonts.h"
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

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\f") == std::string_view::npos;
}

// Places the text as one SurfaceText would, except that a group of lines between blank
// lines that would cross the page's foot starts the next page when it is no more than a
// third of a page: a tenant's lines in a list, a signature block.
void PlaceKeepingGroups(Surface& surface, std::string_view text) {
  const int top = surface.SurfaceMargin();
  const int limit = surface.SurfacePageHeight() - surface.SurfaceBottomMargin();
  const int third = (limit - top) / 3;
  std::size_t placed = 0;  // text before this has gone to the surface
  std::size_t pos = 0;
  std::size_t group_start = std::string_view::npos;
  auto end_group = [&](std::size_t group_end) {
    if (group_start == std::string_view::npos) return;
    const std::size_t start = group_start;
    group_start = std::string_view::npos;
    if (start > placed) surface.SurfaceText(text.substr(placed, start - placed));
    placed = start;
    // Only a group starting within a third of a page of the foot can need moving.
    const int at = surface.SurfaceY();
    if (at <= limit - third || at <= top) return;
    const std::string_view group = text.substr(start, group_end - start);
    if (group.find('\f') != std::string_view::npos) return;
    const int height = surface.SurfaceTextHeight(group);
    if (at > top && at + height > limit && height <= third) {
      surface.SurfaceAction(Surface::NewPage);
    }
  };
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::size_t next = end;
    if (next < text.size())
      next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    if (IsBlankLine(text.substr(pos, end - pos))) {
      end_group(pos);
    } else if (group_start == std::string_view::npos) {
      group_start = pos;
    }
    if (end == text.size()) break;
    pos = next;
  }
  end_group(text.size());
  if (placed < text.size()) surface.SurfaceText(text.substr(placed));
}

}  // namespace

const char* FinalEditFontName(FinalEditFace face) {
  return face == FinalEditFace::kFixedPitch ? "Courier New" : kDefaultFontName;
}

void ComposeFinalEdit(Surface& surface, const CompanyInfo& company, const std::string& text,
                      const std::string& title, bool preview, FinalEditFace face) {
  surface.SurfacePreview(preview);
  Letterhead(surface, company, preview ? 14 : 12);
  if (preview) {
    surface.SurfacePrintedForm([company, text, title, face](int orientation) {
      return FinalEditPrintout(company, text, title, orientation, face);
    });
  }
  // Never the text's first line: a statement would be named after its first heading.
  surface.SurfaceTitle(title.empty() ? std::string("Document") : title);
  surface.SurfaceBold(false);
  surface.SurfaceAlign(0);
  surface.SurfaceFontName(FinalEditFontName(face));
  surface.SurfaceFontSize(10);
  PlaceKeepingGroups(surface, text);
  surface.SurfaceAction(Surface::EndDocument);
}

Document FinalEditPrintout(const CompanyInfo& company, const std::string& text,
                           const std::string& title, int orientation, FinalEditFace face) {
  KeepingPrinter keeper;
  Surface surface(keeper);
  surface.SurfaceOrientation(orientation);
  ComposeFinalEdit(surface, company, text, title, false, face);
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
