#pragma once

namespace tenvora {

// Where the page view sits in the preview's scrolling viewport, in twips.
struct PageViewGeometry {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PageViewGeometry&) const = default;
};

// The page view for a zoom (percent): the paper times the zoom; centred across when
// narrower than the viewport, else at left 0; centred down when shorter, else at
// `previous_top` (the top it had before).
PageViewGeometry ZoomGeometry(int page_width, int page_height, int zoom, int viewport_width,
                              int viewport_height, int previous_top);

struct ScrollExtent {
  int width = 0;
  int height = 0;

  bool operator==(const ScrollExtent&) const = default;
};

// The scrollable area the page view needs: the view plus 400 twips each way (what the
// window sets when it loads), and at least 200 past the view's far edge. Followed on every
// zoom, so a page zoomed to 200 % can be scrolled to its far corner. (The window never
// makes it smaller than what the viewport shows.)
ScrollExtent ScrollableExtent(const PageViewGeometry& view);

}  // namespace tenvora
