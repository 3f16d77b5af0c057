// Screen painter of the drawings.
//
// A drawing is fitted into a pixel area with a 12-pixel border, centred, and
// painted with the layer colours; the clickable texts are shaded first, the
// hovered one in its own colour. Line weights grow with the zoom as if one
// size unit were a millimetre; texts are never smaller than 8 pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <string>

#include "drawing/drawing.h"
#include "drawing/view.h"

class QPainter;

namespace kavrok {

// Shading of clickable texts.
inline const QColor kHotspotColor{216, 236, 245};
inline const QColor kHoverColor{255, 224, 128};

// The face of every drawn text (metric twin of Arial).
inline constexpr const char* kDrawingFontFamily = "Liberation Sans";

// Paints `d` into the top-left width x height pixels of the painter's device
// and returns the mapping used (FitWindow). An empty drawing leaves a white
// area and a mapping with ViewScale 0.
TViewTransform PaintDrawing(QPainter& p, int width, int height, const TCrtez& d, int32_t hoveredKey);
// Paints `d` with a given mapping (a zoomed or panned view, a printed page);
// without `hotspots` the clickable texts are not shaded.
void PaintDrawingView(QPainter& p, int width, int height, const TCrtez& d, int32_t hoveredKey,
                      const TViewTransform& t, bool hotspots = true);

// One text in markup, its anchor (x, y) on the baseline, aligned left,
// centred or right, rotated counter-clockwise by angleDeg, with an em
// height of heightPx pixels.
void DrawMarkupText(QPainter& p, double x, double y, const std::string& text, const QColor& colour,
                    TAlign align, int angleDeg, int heightPx);

}  // namespace kavrok
