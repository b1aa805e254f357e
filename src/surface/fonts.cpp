/*
 * Maps a face name asked for by a document to one of three installed families, and builds the font
 * that text runs are both measured and drawn with. Lower puts the name into a form that can be
 * compared, MappedFontFamily looks it up in two fixed lists, and SurfaceFont sizes the mapped face
 * in twips.
 */
#include "surface/fonts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace tenvora {
namespace {

// Each byte goes through unsigned char, so tolower never gets a negative value; a name made only
// of spaces ends up empty and so maps to serif.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Trim, so " Courier New" still maps.
  auto not_space = [](unsigned char c) { return !std::isspace(c); };
  out.erase(out.begin(), std::find_if(out.begin(), out.end(), not_space));
  // The reverse search stops on the last non-space character, and base() points just past it, so
  // only trailing spaces are erased.
  out.erase(std::find_if(out.rbegin(), out.rend(), not_space).base(), out.end());
  return out;
}

}  // namespace

QString MappedFontFamily(std::string_view asked) {
  static constexpr std::array<std::string_view, 7> kMono = {
      "courier new", "courier",  "fixedsys",       "lucida console",
      "terminal",    "consolas", "liberation mono"};
  static constexpr std::array<std::string_view, 6> kSans = {
      "arial", "helvetica", "ms sans serif", "tahoma", "verdana", "liberation sans"};
  // The match is exact after lowercasing and trimming: "Courier New Bold" is in neither list and
  // falls through to serif.
  const std::string name = Lower(asked);
  if (std::find(kMono.begin(), kMono.end(), name) != kMono.end()) {
    return QStringLiteral("Liberation Mono");
  }
  if (std::find(kSans.begin(), kSans.end(), name) != kSans.end()) {
    return QStringLiteral("Liberation Sans");
  }
  return QStringLiteral("Liberation Serif");
}

QFont SurfaceFont(std::string_view asked, double points, bool bold) {
  QFont font(MappedFontFamily(asked));
  // Worked example: 10 points gives a pixel size of 200; 0.02 points rounds to 0 and is raised to
  // 1, so Qt always gets a positive size.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));
  font.setBold(bold);
  font.setItalic(false);
  font.setKerning(true);
  // Unhinted outlines measure the same on screen, on paper and in a PDF.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::ForceOutline);
  return font;
}

}  // namespace tenvora
