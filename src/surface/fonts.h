#pragma once

#include <QFont>
#include <QString>
#include <string_view>

namespace tenvora {

// The face composers get when they name none.
inline constexpr const char* kDefaultFontName = "Times New Roman";

// The one place that says which installed face stands in for a face the documents ask
// for: the classic Windows faces are matched by the Liberation faces of the same metrics.
// "Courier New" and "FixedSys" (and other fixed-pitch names) -> Liberation Mono; "Arial"
// and the sans faces -> Liberation Sans; everything else -> Liberation Serif.
QString MappedFontFamily(std::string_view asked);

// The font used both to measure and to draw a run. Its pixel size is the point size in
// twips (20 twips to the point), so metrics taken from it are twips on any device, and a
// painter scaled to twips draws it at the right size.
QFont SurfaceFont(std::string_view asked, double points, bool bold);

}  // namespace tenvora
