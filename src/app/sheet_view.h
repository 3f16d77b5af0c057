// Zoom and pan of a sheet on screen. A sheet's zoom is a factor over the
// fitted view and the drawing point at the centre of its box, so it is kept
// while the design changes (and the sheet with it).
#pragma once

#include <string>

#include "app/painter.h"
#include "drawing/drawing.h"

class QMimeData;
class QPrinter;

namespace kavrok {

struct TSheetZoom {
  bool Fit = true;     // the whole sheet fitted into the box
  double Factor = 1;   // over the fitted scale
  double CentreX = 0;  // drawing point at the centre of the box
  double CentreY = 0;
};

inline constexpr double kMinZoom = 0.5;
inline constexpr double kMaxZoom = 64;
inline constexpr double kZoomStep = 1.25;  // one wheel notch, one Ctrl + or Ctrl −

// The mapping of `d` painted into width x height with zoom `z`.
TViewTransform ZoomedView(const TCrtez& d, int width, int height, const TSheetZoom& z);
// Zoomed by `factor` (held within kMinZoom..kMaxZoom) so that the drawing
// point under pixel (px, py) of the view `t` stays there.
TSheetZoom ZoomAround(const TSheetZoom& z, const TViewTransform& t, int width, int height, double px,
                      double py, double factor);
// Moved with the mouse by (dx, dy) pixels.
TSheetZoom PanBy(const TSheetZoom& z, const TViewTransform& t, int width, int height, double dx, double dy);

// The sheet for the clipboard: SVG and EMF (widthMm wide) and an image.
QMimeData* SheetMimeData(const TCrtez& d, double widthMm);
// The sheet saved by the path's extension: .svg, .pdf (vectors) or .png;
// whole or not at all.
bool SaveSheet(const TCrtez& d, double widthMm, const std::string& path, std::string& error);
// The sheet on one page, fitted (scaleDenominator 0) or at 1:scaleDenominator
// and centred; false with a message when it does not fit the page.
bool PrintSheet(QPrinter& printer, const TCrtez& d, int scaleDenominator, std::string& error);

}  // namespace kavrok
