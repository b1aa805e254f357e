#pragma once

#include <QPageLayout>
#include <QString>

#include "surface/document.h"

class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace tenvora {

// The paper of a document, full page, no margins: what a printer or PDF writer is set to
// before PaintDocument.
QPageLayout DocumentPageLayout(const Document& document);

// Draws the items of page `page_index` (from 0) with the painter's origin at the paper's
// top-left corner; `scale` is device units per twip. Only the items are drawn: the paper
// is the device's (or the preview's page view).
void RenderPage(QPainter& painter, const Document& document, int page_index, double scale);

// Draws every page on a paged device (a printer or a PDF writer) that was set up with the
// document's paper, full page, no margins. False when the painter cannot start.
bool PaintDocument(QPagedPaintDevice& device, const Document& document);

// The document as a PDF file of its own pages and paper. False when the file cannot be
// written.
bool WritePdf(const Document& document, const QString& path);
// The same PDF written to an open device (a buffer, for a caller that replaces a file
// crash-safely). False when the document could not be painted or the device not written.
bool WritePdf(const Document& document, QIODevice& device);

}  // namespace tenvora
