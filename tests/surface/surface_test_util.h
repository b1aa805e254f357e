/*
 * Inline helpers shared by the surface tests. A gtest printer shows a TextRun's text, font, size,
 * boldness, centring, position and width when a comparison fails. Line heights and text widths are
 * measured with Qt font metrics on the same face SurfaceFont gives the surface. Two flatteners
 * list the run texts of one page, or of every page in order.
 */
#pragma once

#include <QFontMetricsF>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "surface/document.h"
#include "surface/fonts.h"

namespace tenvora {

// Readable failures for runs.
inline void PrintTo(const TextRun& run, std::ostream* os) {
  *os << "{\"" << run.text << "\", " << run.font << " " << run.size << (run.bold ? " bold" : "")
      << (run.align == Align::kCentre ? " centred" : "") << ", x " << run.x << ", y " << run.y
      << ", width " << run.width << "}";
}

}  // namespace tenvora

namespace tenvora::testing {

// The height of one line of a face, in twips.
inline int LineHeight(std::string_view font, double points, bool bold = false) {
  // Qt's line spacing is fractional; lround takes it to the nearest whole value.
  return static_cast<int>(
      std::lround(QFontMetricsF(SurfaceFont(font, points, bold)).lineSpacing()));
}

// Returns the fractional advance without rounding, unlike LineHeight.
inline double TextWidth(std::string_view font, double points, bool bold, const std::string& text) {
  return QFontMetricsF(SurfaceFont(font, points, bold))
      .horizontalAdvance(QString::fromStdString(text));
}

inline std::vector<std::string> Texts(const Page& page) {
  std::vector<std::string> out;
  for (const TextRun& run : page.texts) out.push_back(run.text);
  return out;
}

// Every run's text of every page, in order.
inline std::vector<std::string> AllTexts(const Document& document) {
  std::vector<std::string> out;
  for (const Page& page : document.pages) {
    for (const TextRun& run : page.texts) out.push_back(run.text);
  }
  return out;
}

}  // namespace tenvora::testing
