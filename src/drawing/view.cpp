/*
 * Computes the scale and origin that place a drawing in a picture file or a window. FitPicture
 * scales by width alone and lets the height follow, while FitWindow takes the tighter direction
 * and centres the rest with whole-pixel offsets.
 */
#include "drawing/view.h"

#include <algorithm>
#include <cmath>

namespace kavrok {

int32_t RoundHalfEven(double x) {
  // NaN and out-of-range values are settled first, as converting them to int32_t would be
  // undefined.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  const double f = std::floor(x);
  const double diff = x - f;  // exact for |x| < 2^31
  double r = f;
  if (diff > 0.5) {
    r = f + 1;
  } else if (diff == 0.5) {
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    r = std::fmod(f, 2.0) == 0 ? f : f + 1;
  }
  return static_cast<int32_t>(r);
}

TPictureFit FitPicture(const TCrtez& d, double width) {
  double minX, minY, maxX, maxY;
  GetPictureExtents(d, minX, minY, maxX, maxY);
  double span = maxX - minX;
  if (!(span > 0)) span = 1;  // a drawing with no horizontal extent would need an infinite scale
  TPictureFit fit;
  fit.View.ViewMinX = minX;
  fit.View.ViewMaxY = maxY;
  fit.View.ViewScale = width / span;
  fit.Width = span * fit.View.ViewScale;
  fit.Height = (maxY - minY) * fit.View.ViewScale;
  return fit;
}

TViewTransform FitWindow(const TCrtez& d, int width, int height, int border) {
  TViewTransform t;
  if (d.Elements.empty()) return t;
  double minX, minY, maxX, maxY;
  GetExtents(d, minX, minY, maxX, maxY);
  // The minimum of 1 avoids dividing by zero for a flat drawing.
  const double dx = std::max(1.0, maxX - minX);
  const double dy = std::max(1.0, maxY - minY);
  t.ViewScale = std::min((height - 2 * border) / dy, (width - 2 * border) / dx);
  t.ViewMinX = minX;
  t.ViewMaxY = maxY;
  t.ViewOffX = RoundHalfEven((width - (maxX - minX) * t.ViewScale) / 2);
  t.ViewOffY = RoundHalfEven((height - (maxY - minY) * t.ViewScale) / 2);
  return t;
}

}  // namespace kavrok
