#include "surface/preview_geometry.h"

#include <algorithm>

namespace tenvora {

PageViewGeometry ZoomGeometry(int page_width, int page_height, int zoom, int viewport_width,
                              int viewport_height, int previous_top) {
  PageViewGeometry g;
  g.width = page_width * zoom / 100;
  g.height = page_height * zoom / 100;
  g.left = g.width < viewport_width ? (viewport_width - g.width) / 2 : 0;
  g.top = g.height < viewport_height ? (viewport_height - g.height) / 2 : previous_top;
  return g;
}

ScrollExtent ScrollableExtent(const PageViewGeometry& view) {
  // Room past the far edge even when the view kept a top from an earlier zoom.
  const int width = std::max(view.width + 400, view.left + view.width + 200);
  const int height = std::max(view.height + 400, view.top + view.height + 200);
  return ScrollExtent{width, height};
}

}  // namespace tenvora
