// Device-independent drawing model.
//
// Every sheet is first built as a list of primitives in drawing units (one
// unit is one millimetre of the beam, x to the right, y upwards); painters and
// exporters only read it. Texts are symbol markup (core/text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bargeom.h"

namespace kavrok {

// An RGB colour of a layer.
struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

struct TUlaz;
struct TRez;

// Element kinds.
inline constexpr uint8_t kElPolyline = 0;
inline constexpr uint8_t kElCircle = 1;
inline constexpr uint8_t kElText = 2;

// Layers.
inline constexpr uint8_t kLayBeton = 0;      // concrete outlines
inline constexpr uint8_t kLayArmatura = 1;   // bars
inline constexpr uint8_t kLayKote = 2;       // dimensions
inline constexpr uint8_t kLayTekst = 3;      // loads, labels, titles, notes
inline constexpr uint8_t kLayModelVlak = 4;  // ties
inline constexpr uint8_t kLayModelTlak = 5;  // struts, nodes
inline constexpr uint8_t kLayLezaj = 6;      // bearing plates
inline constexpr uint8_t kLayOsi = 7;        // section cut lines
inline constexpr uint8_t kLayIskaz = 8;      // schedule tables
inline constexpr uint8_t kLayPopuna = 9;     // fills
inline constexpr int kLayerCount = 10;

// Text alignment at the anchor (the anchor lies on the baseline).
inline constexpr uint8_t kAlignLeft = 0;
inline constexpr uint8_t kAlignCentre = 1;
inline constexpr uint8_t kAlignRight = 2;

// One primitive. Fields that do not belong to its kind stay zero/false/empty.
struct TElement {
  uint8_t Kind = kElPolyline;
  uint8_t Layer = 0;
  TNizT2 Points;          // polyline vertices; circle centre; text anchor
  bool Closed = false;    // circles always true
  bool Filled = false;
  bool Dashed = false;    // only polylines
  double Radius = 0;      // circles
  std::string Text;       // markup
  double TextHeight = 0;  // capital height; the em is FontEm(TextHeight) (drawing/font.h)
  double Angle = 0;       // degrees, counter-clockwise
  uint8_t Align = kAlignLeft;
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
TRgb LayerColor(int layer);
double LayerPenWidth(int layer);  // mm of the printed picture
std::string LayerName(int layer);

// Primitives: each appends exactly one element (or hotspot).
void ClearDrawing(TCrtez& d);
void AddPolyline(TCrtez& d, int layer, const TNizT2& points, bool closed, bool filled, bool dashed);
void AddLine(TCrtez& d, int layer, bool dashed, double x1, double y1, double x2, double y2);
void AddCircle(TCrtez& d, int layer, bool filled, double x, double y, double radius);
void AddText(TCrtez& d, int layer, int align, double x, double y, double height, double angle,
             const std::string& text);
// Hotspot over a text placed with the same arguments; nothing when key is 0.
void AddHotspot(TCrtez& d, int32_t key, int align, double x, double y, double height, double angle,
                const std::string& text);
// The hotspot rectangle AddHotspot would store.
THotspot HotspotFor(int32_t key, int align, double x, double y, double height, double angle,
                    const std::string& text);

// Composites (layer 2 for dimensions). key 0 adds no hotspot.
void AddDimH(TCrtez& d, const std::string& text, int32_t key, double x1, double x2, double yDim,
             double yRef1, double yRef2);
void AddDimV(TCrtez& d, const std::string& text, int32_t key, double y1, double y2, double xDim,
             double xRef1, double xRef2);
void AddArrow(TCrtez& d, int layer, double headLength, double x1, double y1, double x2, double y2);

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
