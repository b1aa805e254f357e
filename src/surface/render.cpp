/*
 * Paints a Document, whose coordinates are twips, onto Qt devices. RenderPage draws one page on
 * any painter at a given scale. PaintDocument runs it over a paged device, and WritePdf sets up a
 * PDF writer so that one device unit is one twip.
 */
#include "surface/render.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <cstdint>
#include <string_view>
#include <vector>

#include "surface/fonts.h"

namespace tenvora {

QPageLayout DocumentPageLayout(const Document& document) {
  // Twips become inches at 1440 per inch. The paper is always given short side first, and
  // landscape is carried by the orientation instead: 14400 by 10080 twips gives a 7 by 10 inch
  // sheet, shown as landscape.
  const double w = std::min(document.width, document.height) / 1440.0;
  const double h = std::max(document.width, document.height) / 1440.0;
  const QPageSize paper =
      (document.width == kLetterWidth && document.height == kLetterHeight) ||
              (document.width == kLetterHeight && document.height == kLetterWidth)
          ? QPageSize(QPageSize::Letter)
          : QPageSize(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::ExactMatch);
  return QPageLayout(
      paper, document.width > document.height ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0));
}

void RenderPage(QPainter& painter, const Document& document, int page_index, double scale) {
  // A page index out of range draws nothing, which is how an empty document gets a blank page.
  if (page_index < 0 || page_index >= static_cast<int>(document.pages.size())) return;
  const Page& page = document.pages[static_cast<std::size_t>(page_index)];
  // The scale and pens set below are undone by restore, so the caller's painter comes back as it
  // was given.
  painter.save();
  painter.scale(scale, scale);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const RectItem& rect : page.rects) {
    painter.fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), QColor::fromRgb(rect.color));
  }
  painter.setPen(QPen(Qt::black));

  // The faces of the page's styles, made once per page (a page uses a few).
  struct Face {
    std::uint32_t style;
    QFont font;
    double ascent;
  };
  std::vector<Face> faces;
  const Face* face = nullptr;
  const TextRuns& texts = page.texts;
  for (std::size_t i = 0; i < texts.Count(); ++i) {
    const TextRuns::Item& item = texts.ItemAt(i);
    // Runs that share a style one after another reuse the current face. Before a new face is
    // added, face is cleared, so no pointer into the vector is kept across the push_back.
    if (!face || face->style != item.style) {
      face = nullptr;
      for (const Face& known : faces) {
        if (known.style == item.style) face = &known;
      }
      if (!face) {
        const RunStyle& style = RunStyleOf(item.style);
        QFont font = SurfaceFont(style.font, style.size, style.bold);
        const double ascent = QFontMetricsF(font).ascent();
        faces.push_back(Face{item.style, font, ascent});
        face = &faces.back();
      }
      painter.setFont(face->font);
    }
    const std::string_view text = texts.Text(i);
    // The run's y is its top, so the ascent is added to reach the baseline; since the pixel size
    // is in twips, so is the ascent.
    painter.drawText(QPointF(item.x, item.y + face->ascent),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  // Lines and polylines are drawn after the text, so they paint over it; their thickness is in
  // twips and scales with the painter.
  for (const LineItem& line : page.lines) {
    painter.setPen(QPen(Qt::black, line.thickness));
    painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
  }
  for (const PolylineItem& polyline : page.polylines) {
    painter.setPen(QPen(QColor::fromRgb(polyline.color), polyline.thickness, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    QPolygonF points;
    for (const PointItem& point : polyline.points) points << QPointF(point.x, point.y);
    painter.drawPolyline(points);
  }
  painter.restore();
}

bool PaintDocument(QPagedPaintDevice& device, const Document& document) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // Device units per twip, from the device's own resolution.
  const double scale = device.logicalDpiX() / 1440.0;
  // A document with no pages still gets one page, which is left blank.
  const int pages = std::max<int>(1, static_cast<int>(document.pages.size()));
  for (int i = 0; i < pages; ++i) {
    // Only pages after the first need newPage. If it fails, the painter is ended and false is
    // returned.
    if (i > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    RenderPage(painter, document, i, scale);
  }
  return painter.end();
}

bool WritePdf(const Document& document, QIODevice& device) {
  bool ok = false;
  {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Tenvora"));
    writer.setTitle(QString::fromStdString(document.title));
    writer.setResolution(1440);
    writer.setPageLayout(DocumentPageLayout(document));
    ok = PaintDocument(writer, document);
  }
  return ok;
}

bool WritePdf(const Document& document, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The cast picks the QIODevice overload, so this call does not recurse into itself.
  const bool ok = WritePdf(document, static_cast<QIODevice&>(file));
  file.close();
  // A failed paint or file error removes the partly written file, so no truncated PDF is left
  // behind.
  if (!ok || file.error() != QFileDevice::NoError) {
    file.remove();
    return false;
  }
  return true;
}

}  // namespace tenvora
