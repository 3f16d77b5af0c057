/*
 * Walks a drawing's elements and hands each to the virtual method for its kind, so a derived
 * writer supplies only the output; the free functions let an exporter test the numbers first and
 * word its refusal.
 */
#include "drawing/writer.h"

#include <cmath>

namespace kavrok {

void TDrawingWriter::WriteElements(const TCrtez& d) {
  for (const TElement& e : d.Elements) {
    // Tested before the empty-points branch, so a polyline without points still reaches
    // Polyline().
    if (e.Kind == TElementKind::Polyline) {
      Polyline(e);
    } else if (e.Points.empty()) {
      continue;  // a circle or text without its point has nothing to draw
    } else if (e.Kind == TElementKind::Circle) {
      Circle(e);
    } else if (e.Kind == TElementKind::Text) {
      Text(e);
    }
  }
}

bool DrawingFinite(const TCrtez& d) {
  for (const TElement& e : d.Elements) {
    for (const TT2& p : e.Points)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (!std::isfinite(e.Radius) || !std::isfinite(e.TextHeight) || !std::isfinite(e.Angle)) return false;
  }
  return true;
}

std::string NonFiniteMessage(const std::string& path) {
  return "Datoteka \"" + path + "\" nije zapisana: crtež sadrži neispravan broj.";
}

}  // namespace kavrok
