// Where a drawing lands in a picture.
//
// Every output of a drawing (the screen, the metafile, SVG) maps drawing
// units onto picture units the same way: x grows to the right from the left
// edge of the drawing's extents, y is flipped to grow downwards from their
// top, both scaled alike and then moved by a whole-unit offset.
#pragma once

#include <cstdint>

#include "drawing/drawing.h"

namespace kavrok {

// Nearest integer, halves to even; saturates at the 32-bit range, NaN gives 0.
int32_t RoundHalfEven(double x);

// The mapping of one picture: picture point of a drawing point (x, y) is
// (R((x - ViewMinX)*ViewScale) + ViewOffX, R((ViewMaxY - y)*ViewScale) + ViewOffY),
// R rounding to the nearest whole unit, halves to even.
struct TViewTransform {
  double ViewScale = 0;  // picture units per drawing unit; 0 until painted
  double ViewMinX = 0;
  double ViewMaxY = 0;
  int ViewOffX = 0;
  int ViewOffY = 0;
};

// Picture coordinates of a drawing point before rounding and offset.
inline double ViewX(const TViewTransform& t, double x) { return (x - t.ViewMinX) * t.ViewScale; }
inline double ViewY(const TViewTransform& t, double y) { return (t.ViewMaxY - y) * t.ViewScale; }
// The whole picture unit (pixel, metafile unit) of a drawing point.
inline int PixelX(const TViewTransform& t, double x) { return RoundHalfEven(ViewX(t, x)) + t.ViewOffX; }
inline int PixelY(const TViewTransform& t, double y) { return RoundHalfEven(ViewY(t, y)) + t.ViewOffY; }
// The drawing point under a picture point (not made whole).
inline double DrawingX(const TViewTransform& t, double px) {
  return (px - t.ViewOffX) / t.ViewScale + t.ViewMinX;
}
inline double DrawingY(const TViewTransform& t, double py) {
  return t.ViewMaxY - (py - t.ViewOffY) / t.ViewScale;
}

// A picture written to a file: the drawing's extents grown by 1 % of their
// width on every side (GetPictureExtents), scaled to `width` picture units.
struct TPictureFit {
  TViewTransform View;  // no offset
  double Width = 0;     // picture size in picture units
  double Height = 0;
};
TPictureFit FitPicture(const TCrtez& d, double width);

// A window area of width x height pixels: the extents fitted with `border`
// pixels left at the limiting side and centred. An empty drawing gives a
// mapping with ViewScale 0.
TViewTransform FitWindow(const TCrtez& d, int width, int height, int border = 12);

}  // namespace kavrok
