// Device-independent drawing model.
//
// Every sheet is first built as a list of primitives in drawing units (one
// unit is one millimetre of the beam, x to the right, y upwards); painters and
// exporters only read it. Texts are symbol markup (core/text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/bargeom.h"

namespace kavrok {

// An RGB colour of a layer.
struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

struct TUlaz;
struct TRez;

// Element kinds.
enum class TElementKind : uint8_t { Polyline = 0, Circle = 1, Text = 2 };

// Layers: each gives colour, line weight and DXF layer name.
enum class TLayer : uint8_t {
  Beton = 0,      // concrete outlines
  Armatura = 1,   // bars
  Kote = 2,       // dimensions
  Tekst = 3,      // loads, labels, titles, notes
  ModelVlak = 4,  // ties
  ModelTlak = 5,  // struts, nodes
  Lezaj = 6,      // bearing plates
  Osi = 7,        // section cut lines
  Iskaz = 8,      // schedule tables
  Popuna = 9,     // fills
};
inline constexpr int kLayerCount = 10;
inline constexpr TLayer LayerAt(int index) { return static_cast<TLayer>(index); }
inline constexpr int LayerIndex(TLayer layer) { return static_cast<int>(layer); }

// Text alignment at the anchor (the anchor lies on the baseline).
enum class TAlign : uint8_t { Left = 0, Centre = 1, Right = 2 };

// How a polyline is drawn.
struct TLineStyle {
  bool Closed = false;  // the last vertex joins the first
  bool Filled = false;  // filled with the layer colour (painted as a closed polygon)
  bool Dashed = false;  // the layer's dashed pen
};

// One primitive. Fields that do not belong to its kind stay zero/false/empty.
struct TElement {
  TElementKind Kind = TElementKind::Polyline;
  TLayer Layer = TLayer::Beton;
  TNizT2 Points;        // polyline vertices; circle centre; text anchor
  bool Closed = false;  // circles always true
  bool Filled = false;
  bool Dashed = false;    // only polylines
  double Radius = 0;      // circles
  std::string Text;       // markup
  double TextHeight = 0;  // capital height; the em is FontEm(TextHeight) (drawing/font.h)
  double Angle = 0;       // degrees, counter-clockwise
  TAlign Align = TAlign::Left;
};

// One clickable text area.
struct THotspot {
  int32_t Key = 0;  // input key, never 0
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  double AnchorX = 0, AnchorY = 0;
};

class TCrtez {
 public:
  std::vector<TElement> Elements;  // drawing order
  std::vector<THotspot> Hotspots;  // hit-test order
  double SizeUnit = 1;             // text heights, gaps and offsets are multiples of it
};

// Layer lookups; an index outside 0..9 is "0", black, 0.18 mm.
TRgb LayerColor(TLayer layer);
double LayerPenWidth(TLayer layer);  // mm of the printed picture
std::string LayerName(TLayer layer);

// Primitives: each appends exactly one element (or hotspot).
void ClearDrawing(TCrtez& d);
void AddPolyline(TCrtez& d, TLayer layer, TNizT2 points, TLineStyle style);
void AddLine(TCrtez& d, TLayer layer, bool dashed, double x1, double y1, double x2, double y2);
void AddCircle(TCrtez& d, TLayer layer, bool filled, double x, double y, double radius);
void AddText(TCrtez& d, TLayer layer, TAlign align, double x, double y, double height, double angle,
             const std::string& text);
// Hotspot over a text placed with the same arguments; nothing when key is 0.
void AddHotspot(TCrtez& d, int32_t key, TAlign align, double x, double y, double height, double angle,
                const std::string& text);
// The hotspot rectangle AddHotspot would store.
THotspot HotspotFor(int32_t key, TAlign align, double x, double y, double height, double angle,
                    const std::string& text);

// Composites (layer 2 for dimensions). key 0 adds no hotspot.
void AddDimH(TCrtez& d, const std::string& text, int32_t key, double x1, double x2, double yDim, double yRef1,
             double yRef2);
void AddDimV(TCrtez& d, const std::string& text, int32_t key, double y1, double y2, double xDim, double xRef1,
             double xRef2);
void AddArrow(TCrtez& d, TLayer layer, double headLength, double x1, double y1, double x2, double y2);

// Bounding box of all elements (hotspots excluded); (0,0)-(1,1) when empty.
void GetExtents(const TCrtez& d, double& minX, double& minY, double& maxX, double& maxY);
// The extents widened on every side by 1 % of their width: the area of a
// picture written to a file.
void GetPictureExtents(const TCrtez& d, double& minX, double& minY, double& maxX, double& maxY);
// Index of the first hotspot whose rectangle holds (x, y), borders included; -1 for none.
int HitTest(const TCrtez& d, double x, double y);
// Key of that hotspot, 0 for none.
int32_t HotspotKeyAt(const TCrtez& d, double x, double y);

// Shared pieces of the sheets.
double SheetUnit(double width);  // width / 170
// Beam length shown on the geometry sheet.
double DrawnLength(const TUlaz& in, const TRez& r, double tanAlfa, double hz);
// Elevation outline of the dapped end with a break mark at x = length.
void AddBeamOutline(TCrtez& d, const TUlaz& in, double hz, double tanAlfa, double length);
// 6 mm bearing plate hanging below yTop, centred at xCentre.
void AddBearing(TCrtez& d, const TUlaz& in, double yTop, double xCentre);

}  // namespace kavrok
