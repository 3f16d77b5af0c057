/*
 * Builds a drawing as a flat list of elements, with a second list of hotspots, the boxes that tie
 * a place on the drawing to a key. The basic calls append single elements; dimensions, arrows, the
 * beam outline and the bearing are composed from them, so all of it ends up in the same two lists.
 * Extents come from running a drawing writer over the elements that only measures them, while hit
 * tests read the hotspots alone. Dimensions take their proportions from the drawing's SizeUnit at
 * the moment they are added, so it must be set before them.
 */
#include "drawing/drawing.h"

#include <cmath>

#include "base/mathfn.h"
#include "design/input.h"
#include "design/markup.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/font.h"
#include "drawing/writer.h"

namespace kavrok {

namespace {

struct TLayerDef {
  const char* Name;
  TRgb Color;
  double Pen;
};

// Indexed by LayerIndex, so the rows must stand in that order. A missing row would still compile,
// but leave a null Name for LayerName to turn into a string.
constexpr TLayerDef kLayers[kLayerCount] = {
    {"BETON", {48, 48, 48}, 0.35},       {"ARMATURA", {192, 32, 32}, 0.45},
    {"KOTE", {96, 96, 96}, 0.13},        {"TEKST", {0, 0, 0}, 0.18},
    {"MODEL_VLAK", {200, 42, 42}, 0.40}, {"MODEL_TLAK", {30, 90, 176}, 0.40},
    {"LEZAJ", {48, 48, 48}, 0.70},       {"OSI", {144, 144, 144}, 0.13},
    {"ISKAZ", {64, 64, 64}, 0.18},       {"POPUNA", {230, 230, 230}, 0.18},
};

bool ValidLayer(TLayer layer) { return LayerIndex(layer) < kLayerCount; }

// Start of a text along its direction for an alignment.
double TextStart(TAlign align, double anchor, double width) {
  // For an anchor of 100 and a width of 40 the text starts at 80 centred, at 60 right-aligned and
  // at 100 otherwise.
  if (align == TAlign::Centre) return anchor - width / 2;
  if (align == TAlign::Right) return anchor - width;
  return anchor;
}

}  // namespace

TRgb LayerColor(TLayer layer) { return ValidLayer(layer) ? kLayers[LayerIndex(layer)].Color : TRgb{0, 0, 0}; }

double LayerPenWidth(TLayer layer) { return ValidLayer(layer) ? kLayers[LayerIndex(layer)].Pen : 0.18; }

std::string LayerName(TLayer layer) { return ValidLayer(layer) ? kLayers[LayerIndex(layer)].Name : "0"; }

// SizeUnit is left as it was, so dimensions added afterwards keep the same scale.
void ClearDrawing(TCrtez& d) {
  d.Elements.clear();
  d.Hotspots.clear();
}

void AddPolyline(TCrtez& d, TLayer layer, TNizT2 points, TLineStyle style) {
  TElement e;
  e.Kind = TElementKind::Polyline;
  e.Layer = layer;
  e.Points = std::move(points);
  e.Closed = style.Closed;
  e.Filled = style.Filled;
  e.Dashed = style.Dashed;
  d.Elements.push_back(std::move(e));
}

void AddLine(TCrtez& d, TLayer layer, bool dashed, double x1, double y1, double x2, double y2) {
  AddPolyline(d, layer, {TT2{x1, y1}, TT2{x2, y2}}, {.Dashed = dashed});
}

namespace {

// An element of `kind` on `layer` with its one point.
TElement AtPoint(TElementKind kind, TLayer layer, double x, double y) {
  TElement e;
  e.Kind = kind;
  e.Layer = layer;
  e.Points = {TT2{x, y}};
  return e;
}

}  // namespace

void AddCircle(TCrtez& d, TLayer layer, bool filled, double x, double y, double radius) {
  TElement e = AtPoint(TElementKind::Circle, layer, x, y);
  e.Closed = true;
  e.Filled = filled;
  e.Radius = radius;
  d.Elements.push_back(std::move(e));
}

void AddText(TCrtez& d, TLayer layer, TAlign align, double x, double y, double height, double angle,
             const std::string& text) {
  TElement e = AtPoint(TElementKind::Text, layer, x, y);
  e.Text = text;
  e.TextHeight = height;
  e.Angle = angle;
  e.Align = align;
  d.Elements.push_back(std::move(e));
}

// The box goes around the text as drawn, widened by 0.45 of its height on each side. Text 40 wide
// and 10 high, centred on (100, 0), gives x from 75.5 to 124.5 and y from -4.5 to 14.5. Any angle
// but 0 is taken as 90°: the text then runs up along y and its height extends towards smaller x.
THotspot HotspotFor(int32_t key, TAlign align, double x, double y, double height, double angle,
                    const std::string& text) {
  THotspot hs;
  hs.Key = key;
  hs.AnchorX = x;
  hs.AnchorY = y;
  const double w = TextWidth(text, height);
  const double m = 0.45 * height;
  if (angle == 0) {
    const double x0 = TextStart(align, x, w);
    hs.MinX = x0 - m;
    hs.MaxX = x0 + w + m;
    hs.MinY = y - m;
    hs.MaxY = y + height + m;
  } else {
    const double y0 = TextStart(align, y, w);
    hs.MinX = x - height - m;
    hs.MaxX = x + m;
    hs.MinY = y0 - m;
    hs.MaxY = y0 + w + m;
  }
  return hs;
}

void AddHotspot(TCrtez& d, int32_t key, TAlign align, double x, double y, double height, double angle,
                const std::string& text) {
  // Key 0 stands for no hotspot; HotspotKeyAt returns the same value when nothing is hit.
  if (key == 0) return;
  d.Hotspots.push_back(HotspotFor(key, align, x, y, height, angle, text));
}

// Expects x1 <= x2: the dimension line overshoots by 1.2 units outwards, and with the ends swapped
// it would fall short instead.
void AddDimH(TCrtez& d, const std::string& text, int32_t key, double x1, double x2, double yDim, double yRef1,
             double yRef2) {
  const double u = d.SizeUnit;
  // Each extension line has its own sign, as the two reference points may lie on different sides
  // of the dimension line. With a unit of 10, a reference at 0 and the dimension at 100, the line
  // runs from 10 to 115; with the dimension at -100, from -10 to -115.
  const double s1 = yDim > yRef1 ? 1 : -1;
  const double s2 = yDim > yRef2 ? 1 : -1;
  AddLine(d, TLayer::Kote, false, x1, yRef1 + s1 * u, x1, yDim + 1.5 * s1 * u);
  AddLine(d, TLayer::Kote, false, x2, yRef2 + s2 * u, x2, yDim + 1.5 * s2 * u);
  AddLine(d, TLayer::Kote, false, x1 - 1.2 * u, yDim, x2 + 1.2 * u, yDim);
  // Slanted ticks at 45° centred on the two measured points.
  AddLine(d, TLayer::Kote, false, x1 - 1.2 * u, yDim - 1.2 * u, x1 + 1.2 * u, yDim + 1.2 * u);
  AddLine(d, TLayer::Kote, false, x2 - 1.2 * u, yDim - 1.2 * u, x2 + 1.2 * u, yDim + 1.2 * u);
  const double tx = (x1 + x2) / 2, ty = yDim + 0.9 * u, th = 2.2 * u;
  // Text and hotspot get the same anchor, height and angle, so the box stays on the text.
  AddText(d, TLayer::Kote, TAlign::Centre, tx, ty, th, 0, text);
  AddHotspot(d, key, TAlign::Centre, tx, ty, th, 0, text);
}

// The counterpart of AddDimH with the axes exchanged; it expects y1 <= y2 for the same reason.
void AddDimV(TCrtez& d, const std::string& text, int32_t key, double y1, double y2, double xDim, double xRef1,
             double xRef2) {
  const double u = d.SizeUnit;
  const double s1 = xDim > xRef1 ? 1 : -1;
  const double s2 = xDim > xRef2 ? 1 : -1;
  AddLine(d, TLayer::Kote, false, xRef1 + s1 * u, y1, xDim + 1.5 * s1 * u, y1);
  AddLine(d, TLayer::Kote, false, xRef2 + s2 * u, y2, xDim + 1.5 * s2 * u, y2);
  AddLine(d, TLayer::Kote, false, xDim, y1 - 1.2 * u, xDim, y2 + 1.2 * u);
  AddLine(d, TLayer::Kote, false, xDim - 1.2 * u, y1 - 1.2 * u, xDim + 1.2 * u, y1 + 1.2 * u);
  AddLine(d, TLayer::Kote, false, xDim - 1.2 * u, y2 - 1.2 * u, xDim + 1.2 * u, y2 + 1.2 * u);
  // Text turned by 90° rises towards smaller x, so its baseline is set left of the line to keep
  // clear of it.
  const double tx = xDim - 0.9 * u, ty = (y1 + y2) / 2, th = 2.2 * u;
  AddText(d, TLayer::Kote, TAlign::Centre, tx, ty, th, 90, text);
  AddHotspot(d, key, TAlign::Centre, tx, ty, th, 90, text);
}

void AddArrow(TCrtez& d, TLayer layer, double headLength, double x1, double y1, double x2, double y2) {
  AddLine(d, layer, false, x1, y1, x2, y2);
  const double len = math::Hypot(x2 - x1, y2 - y1);
  // Without a length there is no direction to divide out; the line stays and the head is left off.
  if (len < 1e-6) return;
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const double hl = headLength;
  const double bx = x2 - ux * hl, by = y2 - uy * hl;
  // The head is a triangle with its tip at the end point and a base 0.7 of its length wide. From
  // (0, 0) to (100, 0) with a head of 10, the base corners are (90, 3.5) and (90, -3.5).
  AddPolyline(d, layer,
              {TT2{x2, y2}, TT2{bx - 0.35 * hl * uy, by + 0.35 * hl * ux},
               TT2{bx + 0.35 * hl * uy, by - 0.35 * hl * ux}},
              {.Closed = true, .Filled = true});
}

namespace {

// The box a drawing's elements cover.
class TExtents final : public TDrawingWriter {
 public:
  // Starts inside out, so that the first point sets all four sides; MinX still above MaxX means
  // that nothing was measured.
  double MinX = 1e30, MinY = 1e30, MaxX = -1e30, MaxY = -1e30;

 protected:
  void Widen(double x, double y) {
    if (x < MinX) MinX = x;
    if (x > MaxX) MaxX = x;
    if (y < MinY) MinY = y;
    if (y > MaxY) MaxY = y;
  }
  void Polyline(const TElement& e) override {
    for (const TT2& p : e.Points) Widen(p.x, p.y);
  }
  void Circle(const TElement& e) override {
    const TT2 c = e.Points[0];
    Widen(c.x - e.Radius, c.y - e.Radius);
    Widen(c.x + e.Radius, c.y + e.Radius);
  }
  void Text(const TElement& e) override {
    const TT2 a = e.Points[0];
    const double h = e.TextHeight;
    const double w = TextWidth(e.Text, h);
    // Allows 0.25 of the height below the baseline and 1.1 above it, and the same turned sideways
    // for any other angle.
    if (e.Angle == 0) {
      const double x0 = TextStart(e.Align, a.x, w);
      Widen(x0, a.y - 0.25 * h);
      Widen(x0 + w, a.y + 1.1 * h);
    } else {
      const double y0 = TextStart(e.Align, a.y, w);
      Widen(a.x - 1.1 * h, y0);
      Widen(a.x + 0.25 * h, y0 + w);
    }
  }
};

}  // namespace

void GetExtents(const TCrtez& d, double& minX, double& minY, double& maxX, double& maxY) {
  TExtents box;
  box.WriteElements(d);
  // An empty drawing gets the unit square, so callers never see an inverted box or a zero width.
  if (box.MinX > box.MaxX) {
    minX = minY = 0;
    maxX = maxY = 1;
    return;
  }
  minX = box.MinX;
  minY = box.MinY;
  maxX = box.MaxX;
  maxY = box.MaxY;
}

// Edges count as inside, and where boxes overlap the one added first wins.
int HitTest(const TCrtez& d, double x, double y) {
  for (size_t i = 0; i < d.Hotspots.size(); ++i) {
    const THotspot& h = d.Hotspots[i];
    if (h.MinX <= x && x <= h.MaxX && h.MinY <= y && y <= h.MaxY) return static_cast<int>(i);
  }
  return -1;
}

int32_t HotspotKeyAt(const TCrtez& d, double x, double y) {
  const int i = HitTest(d, x, y);
  return i < 0 ? 0 : d.Hotspots[static_cast<size_t>(i)].Key;
}

double SheetUnit(double width) { return width / 170; }

double DrawnLength(const TUlaz& in, const TRez& r, double tanAlfa, double hz) {
  // The detailed length holds only for a valid result; otherwise it is estimated from the foot of
  // the dap. A foot at 300 and h = 600 give 300 + 900 + 200 = 1400.
  if (r.OK && r.Ld > 0) return r.Ld;
  return TDap{in.Kl, hz, tanAlfa}.FootX() + 1.5 * in.h + 200;
}

void AddBeamOutline(TCrtez& d, const TUlaz& in, double hz, double tanAlfa, double length) {
  const double h = in.h, kl = in.Kl, l = length;
  const double xFoot = TDap{kl, hz, tanAlfa}.FootX();
  // Runs from the end face along the underside of the nib, down the dap face to the soffit, and
  // back along the top. The zigzag at the far end marks the beam as cut off; it reaches 0.05·h
  // past `length`, which the extents include.
  AddPolyline(
      d, TLayer::Beton,
      {TT2{0, hz}, TT2{kl, hz}, TT2{xFoot, 0}, TT2{l, 0}, TT2{l, 0.45 * h}, TT2{l + 0.05 * h, 0.48 * h},
       TT2{l - 0.05 * h, 0.52 * h}, TT2{l, 0.55 * h}, TT2{l, h}, TT2{0, h}},
      {.Closed = true});
}

void AddBearing(TCrtez& d, const TUlaz& in, double yTop, double xCentre) {
  const double half = in.Lp / 2;
  AddPolyline(d, TLayer::Lezaj,
              {TT2{xCentre - half, yTop - 6}, TT2{xCentre + half, yTop - 6}, TT2{xCentre + half, yTop},
               TT2{xCentre - half, yTop}},
              {.Closed = true, .Filled = true});
}

void GetPictureExtents(const TCrtez& d, double& minX, double& minY, double& maxX, double& maxY) {
  GetExtents(d, minX, minY, maxX, maxY);
  // One margin, 1% of the width, serves both directions, so a low, wide picture gets the same
  // border all round.
  const double m = 0.01 * (maxX - minX);
  minX -= m;
  maxX += m;
  minY -= m;
  maxY += m;
}

}  // namespace kavrok
