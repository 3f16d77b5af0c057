// One interface for every output of a drawing: the screen painter, the
// metafile, SVG and DXF writers each say how they write a polyline, a circle
// and a text, and share the walk over the elements.
#pragma once

#include <string>

#include "drawing/drawing.h"

namespace kavrok {

class TDrawingWriter {
 public:
  virtual ~TDrawingWriter() = default;

  // Hands every element of `d` to its method, in drawing order. A circle or
  // text without its point, and an element of an unknown kind, are passed over.
  void WriteElements(const TCrtez& d);

 protected:
  virtual void Polyline(const TElement& e) = 0;  // Points may be empty
  virtual void Circle(const TElement& e) = 0;    // centre Points[0]
  virtual void Text(const TElement& e) = 0;      // anchor Points[0]
};

// Every number of the drawing's elements that a file would carry is finite.
bool DrawingFinite(const TCrtez& d);
// The message of a file refused because its drawing is not.
std::string NonFiniteMessage(const std::string& path);

}  // namespace kavrok
