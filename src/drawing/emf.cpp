/*
 * Turns a drawing into the bytes of an enhanced metafile. WriteEmf fixes one placement of the
 * drawing for all records, writes a header with blank totals, a table with two pens and a brush
 * for each layer, the elements and an end record, and last patches the totals. Every record goes
 * through TPis, which counts them, while TEmfWriter supplies the records of each element kind.
 * Elements select pens and brushes by handles computed from the layer, so the table has to come
 * before them. WriteEmfFile adds a check of the numbers and the write to disk.
 */
#include "drawing/emf.h"

#include <algorithm>
#include <cmath>

#include "base/fileio.h"
#include "design/markup.h"
#include "drawing/font.h"
#include "drawing/view.h"
#include "drawing/writer.h"

namespace kavrok {

uint32_t EmfColor(TRgb c) {
  return static_cast<uint32_t>(c.R) | static_cast<uint32_t>(c.G) << 8 | static_cast<uint32_t>(c.B) << 16;
}

void TPis::WriteInt(uint32_t value) {
  const char b[4] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                     static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
  Stream.append(b, 4);
}

void TPis::WriteWord(uint16_t value) {
  const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
  Stream.append(b, 2);
}

// The size covers the whole record, these eight bytes included, and has to be known before the
// body is written. Nothing compares it with what follows, so a field added to a record needs its
// size changed too, or readers miss the start of the next one.
void TPis::BeginRecord(uint32_t type, uint32_t size) {
  WriteInt(type);
  WriteInt(size);
  ++RecordCount;
}

void TPis::WriteRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  WriteInt(left);
  WriteInt(top);
  WriteInt(right);
  WriteInt(bottom);
}

void TPis::PatchInt(size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) Stream[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

namespace {

constexpr uint32_t kFloatOne = 0x3F800000;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPenSolid = 0x10000;         // geometric, solid, round caps and joins
constexpr uint32_t kPenDashed = 0x10207;        // geometric, user style, flat caps, round joins
constexpr uint32_t kDash = 60;                  // 3 mm
constexpr uint32_t kGap = 30;                   // 1.5 mm
constexpr uint32_t kAlignBaseLeft = 24;
constexpr uint32_t kAlignBaseCentre = 30;
constexpr uint32_t kAlignBaseRight = 26;
constexpr uint32_t kCharsetEastEurope = 238;
constexpr uint8_t kSwissVariable = 0x22;
constexpr size_t kHeaderSize = 88;
constexpr size_t kOffsetBytes = 48;
constexpr size_t kOffsetHandles = 56;
constexpr size_t kFontRecordSize = 332;
// Bytes before the string: record start 8, bounds 16, mode and two scales 12, anchor 8, length,
// offset and options 12, clipping rectangle 16, advances offset 4, together 76.
constexpr size_t kTextRecordFixed = 76;

// Objects of a layer outside the table: black at 0.18 mm, which is the pen
// and brush of the text layer.
TLayer ObjectLayer(TLayer layer) { return LayerIndex(layer) < kLayerCount ? layer : TLayer::Tekst; }

// Picture placement in device units: the shared fit, its size made whole.
struct TMapa {
  TViewTransform View;
  int32_t W = 0, H = 0;

  int32_t X(double x) const { return PixelX(View, x); }
  int32_t Y(double y) const { return PixelY(View, y); }
};

// WriteEmf and EmfHeightMm both take the size from here, so the announced height is the written
// one. A width of 170 mm gives 170 * 20 = 3400 units to fit into; the height is rounded to whole
// units, that is to steps of 0.05 mm.
TMapa MapFor(const TCrtez& d, double widthMm) {
  const TPictureFit fit = FitPicture(d, widthMm * kEmfUnitsPerMm);
  return {fit.View, RoundHalfEven(fit.Width), RoundHalfEven(fit.Height)};
}

void WriteHeader(TPis& p, const TMapa& map, double widthMm, double heightMm) {
  p.BeginRecord(kEmrHeader, kHeaderSize);
  p.WriteRect(0, 0, map.W, map.H);
  p.WriteRect(0, 0, RoundHalfEven(widthMm * 100), RoundHalfEven(heightMm * 100));
  p.WriteInt(kEmfSignature);
  p.WriteInt(uint32_t{0x10000});  // version
  p.WriteInt(uint32_t{0});        // total size, patched at the end
  p.WriteInt(uint32_t{0});        // record count, patched
  p.WriteInt(uint32_t{0});        // handles and reserved word, patched
  p.WriteInt(uint32_t{0});        // description length
  p.WriteInt(uint32_t{0});        // description offset
  p.WriteInt(uint32_t{0});        // palette entries
  // 20000 pixels over 1000 mm make 20 pixels per millimetre, the scale of kEmfUnitsPerMm; the two
  // have to change together.
  p.WriteInt(int32_t{20000});     // reference device, pixels
  p.WriteInt(int32_t{20000});
  p.WriteInt(int32_t{1000});  // reference device, millimetres
  p.WriteInt(int32_t{1000});
}

void WritePen(TPis& p, uint32_t index, bool dashed, uint32_t color, int32_t width) {
  // Thirteen 4-byte values make 52; the dashed pen adds two dash lengths, 8 bytes more. Both
  // bitmap offsets point at the end of the record, as there is no bitmap.
  const uint32_t size = dashed ? 60 : 52;
  p.BeginRecord(kEmrExtCreatePen, size);
  p.WriteInt(index);
  p.WriteInt(size);  // bitmap info offset
  p.WriteInt(uint32_t{0});
  p.WriteInt(size);  // bits offset
  p.WriteInt(uint32_t{0});
  p.WriteInt(dashed ? kPenDashed : kPenSolid);
  p.WriteInt(width);
  p.WriteInt(uint32_t{0});  // solid brush style
  p.WriteInt(color);
  p.WriteInt(uint32_t{0});  // hatch
  if (dashed) {
    p.WriteInt(uint32_t{2});
    p.WriteInt(kDash);
    p.WriteInt(kGap);
  } else {
    p.WriteInt(uint32_t{0});
  }
}

void WriteBrush(TPis& p, uint32_t index, uint32_t color) {
  p.BeginRecord(kEmrCreateBrushIndirect, 24);
  p.WriteInt(index);
  p.WriteInt(uint32_t{0});  // solid
  p.WriteInt(color);
  p.WriteInt(uint32_t{0});  // hatch
}

void WriteSelect(TPis& p, uint32_t index) {
  p.BeginRecord(kEmrSelectObject, 12);
  p.WriteInt(index);
}

void WriteObjects(TPis& p) {
  for (int k = 0; k < kLayerCount; ++k) {
    const TLayer layer = LayerAt(k);
    const uint32_t c = EmfColor(LayerColor(layer));
    // A 0.18 mm line is 3.6 units and rounds to 4; the lower limit keeps a very thin pen at one
    // unit.
    const int32_t width = std::max(1, RoundHalfEven(LayerPenWidth(layer) * kEmfUnitsPerMm));
    WritePen(p, EmfSolidPen(layer), false, c, width);
    WritePen(p, EmfDashedPen(layer), true, c, width);
    WriteBrush(p, EmfBrush(layer), c);
  }
}

// A negative height asks GDI for the em size instead of the cell height, and angles are in tenths
// of a degree. Each text uses the same handle, so Text deletes the font before another is created.
void WriteFont(TPis& p, int32_t height, int32_t angle) {
  static constexpr char16_t kFace[] = u"Arial";
  p.BeginRecord(kEmrExtCreateFontIndirectW, kFontRecordSize);
  p.WriteInt(kEmfFont);
  p.WriteInt(-height);
  p.WriteInt(int32_t{0});  // width
  p.WriteInt(angle);       // escapement
  p.WriteInt(angle);       // orientation
  p.WriteInt(int32_t{400});
  const uint8_t bytes[8] = {0, 0, 0, kCharsetEastEurope, 0, 0, 0, kSwissVariable};
  p.Stream.append(reinterpret_cast<const char*>(bytes), 8);
  for (int i = 0; i < 32; ++i) p.WriteWord(i < 5 ? kFace[i] : 0);
  p.WriteZeros(228);
  WriteSelect(p, kEmfFont);
}

// The records of the elements.
class TEmfWriter final : public TDrawingWriter {
 public:
  TEmfWriter(TPis& pis, const TMapa& mapa) : p(pis), map(mapa) {}

 protected:
  void Polyline(const TElement& e) override {
    const TLayer k = ObjectLayer(e.Layer);
    WriteSelect(p, e.Dashed ? EmfDashedPen(k) : EmfSolidPen(k));
    // A closed outline that is not filled still becomes a polygon record, so without the null
    // brush the brush of an earlier element would fill it.
    WriteSelect(p, e.Filled ? EmfBrush(k) : kEmfNullBrush);
    const uint32_t n = static_cast<uint32_t>(e.Points.size());
    p.BeginRecord(e.Closed || e.Filled ? kEmrPolygon : kEmrPolyline, 28 + 8 * n);
    p.WriteRect(0, 0, map.W, map.H);
    p.WriteInt(n);
    for (const TT2& pt : e.Points) {
      p.WriteInt(map.X(pt.x));
      p.WriteInt(map.Y(pt.y));
    }
  }

  void Circle(const TElement& e) override {
    const TLayer k = ObjectLayer(e.Layer);
    WriteSelect(p, EmfSolidPen(k));
    WriteSelect(p, e.Filled ? EmfBrush(k) : kEmfNullBrush);
    const TT2 c = e.Points[0];
    const double r = e.Radius;
    p.BeginRecord(kEmrEllipse, 24);
    // y grows upwards in the drawing and downwards in the picture, so the top edge comes from c.y
    // + r.
    p.WriteRect(map.X(c.x - r), map.Y(c.y + r), map.X(c.x + r), map.Y(c.y - r));
  }

  void Text(const TElement& e) override {
    p.BeginRecord(kEmrSetTextColor, 12);
    p.WriteInt(EmfColor(LayerColor(e.Layer)));
    p.BeginRecord(kEmrSetTextAlign, 12);
    p.WriteInt(e.Align == TAlign::Left     ? kAlignBaseLeft
               : e.Align == TAlign::Centre ? kAlignBaseCentre
                                           : kAlignBaseRight);
    const double f = FontEm(e.TextHeight) * map.View.ViewScale;
    // The font takes only a whole size, so the advances below use this rounded em and not f. With
    // fi = 100 an 'A' of 667 advances 66.7, rounded to 67.
    const int32_t fi = RoundHalfEven(f);
    WriteFont(p, fi, RoundHalfEven(e.Angle * 10));

    const std::u16string w = MarkupToUnicode(e.Text);
    const uint32_t n = static_cast<uint32_t>(w.size());
    // Characters take 2 bytes, so an odd count needs 2 more to keep the advances on a 4-byte
    // boundary. Five characters make 76 + 30 + 2 = 108 bytes, with the advances at 76 + 10 + 2 =
    // 88.
    const uint32_t pad = n % 2 == 1 ? 2 : 0;
    p.BeginRecord(kEmrExtTextOutW, static_cast<uint32_t>(kTextRecordFixed) + 6 * n + pad);
    p.WriteRect(0, 0, map.W, map.H);
    p.WriteInt(uint32_t{1});  // graphics mode: compatible
    p.WriteFloat(kFloatOne);
    p.WriteFloat(kFloatOne);
    p.WriteInt(map.X(e.Points[0].x));
    p.WriteInt(map.Y(e.Points[0].y));
    p.WriteInt(n);
    p.WriteInt(static_cast<uint32_t>(kTextRecordFixed));  // string offset
    p.WriteInt(uint32_t{0});                              // options
    p.WriteRect(0, 0, -1, -1);
    p.WriteInt(static_cast<uint32_t>(kTextRecordFixed) + 2 * n + pad);  // advances offset
    for (char16_t c : w) p.WriteWord(c);
    p.WriteZeros(pad);
    for (char16_t c : w) p.WriteInt(RoundHalfEven(GlyphWidth(c) / 1000.0 * fi));

    WriteSelect(p, kEmfNullBrush);
    // GDI does not delete a selected object, so the stock font takes over first; then the handle
    // is free for the next text.
    WriteSelect(p, kEmfSystemFont);
    p.BeginRecord(kEmrDeleteObject, 12);
    p.WriteInt(kEmfFont);
  }

 private:
  TPis& p;
  const TMapa& map;
};

// Bytes the metafile of `d` takes at most (texts counted by their UTF-8 bytes,
// never fewer than their UTF-16 units).
size_t SizeBound(const TCrtez& d) {
  // Used only to reserve the buffer. The fixed part is 88 + 12 + 1360 + 24 + 20 = 1504 bytes; a
  // circle is counted as a one-point polyline, which is more than it takes.
  size_t n = kHeaderSize + 12 + 10 * (52 + 60 + 24) + 2 * 12 + 20;
  for (const TElement& e : d.Elements) {
    if (e.Kind == TElementKind::Text)
      n += 12 + 12 + kFontRecordSize + 12 + kTextRecordFixed + 6 * e.Text.size() + 2 + 3 * 12;
    else
      n += 2 * 12 + 28 + 8 * e.Points.size();
  }
  return n;
}

}  // namespace

double EmfHeightMm(const TCrtez& d, double widthMm) { return MapFor(d, widthMm).H / kEmfUnitsPerMm; }

double WriteEmf(const TCrtez& d, std::string& stream, double widthMm) {
  const TMapa map = MapFor(d, widthMm);
  const double heightMm = map.H / kEmfUnitsPerMm;

  // The records go straight behind whatever the caller's stream holds.
  TPis p;
  p.Stream.swap(stream);
  const size_t base = p.Stream.size();
  p.Stream.reserve(base + SizeBound(d));
  WriteHeader(p, map, widthMm, heightMm);
  p.BeginRecord(kEmrSetBkMode, 12);
  p.WriteInt(uint32_t{1});  // transparent
  WriteObjects(p);
  WriteSelect(p, kEmfNullBrush);
  WriteSelect(p, kEmfNullPen);

  TEmfWriter(p, map).WriteElements(d);

  p.BeginRecord(kEmrEof, 20);
  p.WriteInt(uint32_t{0});
  p.WriteInt(uint32_t{0});
  p.WriteInt(uint32_t{20});

  // Patched after the end record so that the totals include it. The offsets start at base, because
  // the stream may hold other bytes before this metafile.
  p.PatchInt(base + kOffsetBytes, static_cast<uint32_t>(p.Stream.size() - base));
  p.PatchInt(base + kOffsetBytes + 4, static_cast<uint32_t>(p.RecordCount));
  p.PatchInt(base + kOffsetHandles, kEmfHandles);
  p.Stream.swap(stream);
  return heightMm;
}

bool WriteEmfFile(const std::string& path, const TCrtez& d, double widthMm, std::string& error) {
  if (!DrawingFinite(d)) {
    error = NonFiniteMessage(path);
    return false;
  }
  std::string bytes;
  WriteEmf(d, bytes, widthMm);
  return WriteFileAtomic(path, bytes, error);
}

}  // namespace kavrok
