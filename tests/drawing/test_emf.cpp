/*
 * Checks the metafile writer by reading back its bytes: a drawing is built in memory, written to a
 * string, split into records, and the record order and single fields are compared at their byte
 * offsets. The record order rests on one fixed prelude followed by a fixed group of records per
 * element, so a test finds an element by counting records from the end of the prelude. Small
 * hand-made drawings pin exact coordinates, handles and sizes. The calculated sheets are then
 * checked against the same rules, with expectations derived from their elements. Shared helpers
 * check what must hold for any picture, so each test adds only its own points.
 */
#include "drawing/emf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/design.h"
#include "design/input.h"
#include "design/markup.h"
#include "design/result.h"
#include "drawing/emf_reader.h"
#include "drawing/sheets.h"
#include "support/files.h"

namespace kavrok {
namespace {

using emfread::Records;
using emfread::TRec;
using emfread::Types;

// The fixed start of every metafile: header, background mode, ten layers of
// (solid pen, dashed pen, brush), null brush and null pen selected.
std::vector<uint32_t> Prelude() {
  // Gives 2 + 10 * 3 + 2 = 34 types, so layer k has its objects at records 2 + 3k to 4 + 3k, the
  // two selects are records 32 and 33, and the first element starts at record 34. Tests index
  // records by these numbers, so a change to the prelude must be carried through to them.
  std::vector<uint32_t> t = {kEmrHeader, kEmrSetBkMode};
  for (int k = 0; k < 10; ++k) {
    t.push_back(kEmrExtCreatePen);
    t.push_back(kEmrExtCreatePen);
    t.push_back(kEmrCreateBrushIndirect);
  }
  t.push_back(kEmrSelectObject);
  t.push_back(kEmrSelectObject);
  return t;
}

// The eight records of one text, in order. The font is created and selected just before the
// characters are put out, and two selects follow so that the font is no longer in use when the
// last record deletes it.
const std::vector<uint32_t> kTextTypes = {kEmrSetTextColor, kEmrSetTextAlign, kEmrExtCreateFontIndirectW,
                                          kEmrSelectObject, kEmrExtTextOutW,  kEmrSelectObject,
                                          kEmrSelectObject, kEmrDeleteObject};

// Writes into a fresh string, so offset 0 is the start of the header and the byte offsets used by
// the tests hold. The height returned by the writer is passed on only when the caller gives a
// pointer.
std::string Emf(const TCrtez& d, double widthMm, double* heightMm = nullptr) {
  std::string s;
  const double h = WriteEmf(d, s, widthMm);
  if (heightMm) *heightMm = h;
  return s;
}

// Everything a reader checks first: header fields against the stream,
// record sizes, the end record, and that every record lies inside.
void ExpectWellFormed(const std::string& b, const std::vector<TRec>& recs) {
  // A fatal check, because front() and back() below need a non-empty list.
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(recs.front().Type, kEmrHeader);
  EXPECT_EQ(recs.front().Size, 88u);
  EXPECT_EQ(emfread::U32(b, 40), 0x464D4520u);  // " EMF"
  EXPECT_EQ(emfread::U32(b, 44), 0x10000u);
  EXPECT_EQ(emfread::U32(b, 48), b.size());
  EXPECT_EQ(emfread::U32(b, 52), recs.size());
  // Ten layers with three objects each take handles 1 to 30 and the text font takes 31; with the
  // reserved handle 0 that makes 32.
  EXPECT_EQ(emfread::U32(b, 56), 32u);  // handles, reserved word 0
  EXPECT_EQ(emfread::U32(b, 60), 0u);   // no description
  EXPECT_EQ(emfread::U32(b, 64), 0u);
  EXPECT_EQ(emfread::U32(b, 68), 0u);  // no palette
  // 20000 device units over 1000 mm fix the resolution at 20 units per mm, the factor behind the
  // expected sizes in these tests: 165 mm gives 3300 units.
  EXPECT_EQ(emfread::I32(b, 72), 20000);
  EXPECT_EQ(emfread::I32(b, 76), 20000);
  EXPECT_EQ(emfread::I32(b, 80), 1000);
  EXPECT_EQ(emfread::I32(b, 84), 1000);
  const TRec& eof = recs.back();
  EXPECT_EQ(eof.Type, kEmrEof);
  EXPECT_EQ(eof.Size, 20u);
  EXPECT_EQ(eof.U(b, 8), 0u);
  EXPECT_EQ(eof.U(b, 12), 0u);
  // The last word of the end record repeats that record's own size, which lets a reader find its
  // start from the end of the file.
  EXPECT_EQ(eof.U(b, 16), 20u);
}

// Every drawing record stays inside the picture and every object it selects exists.
void ExpectInsidePicture(const std::string& b, const std::vector<TRec>& recs) {
  // Right and bottom edge of the header bounds. Left and top are 0, so they also serve as width
  // and height, and points lying exactly on an edge count as inside.
  const int32_t W = emfread::I32(b, 16), H = emfread::I32(b, 20);
  auto inside = [&](int32_t x, int32_t y) { return x >= 0 && x <= W && y >= 0 && y <= H; };
  for (const TRec& r : recs) {
    if (r.Type == kEmrPolygon || r.Type == kEmrPolyline) {
      const uint32_t n = r.U(b, 24);
      // The fixed part is 28 bytes: type, size, four bounds and the point count. Each point adds
      // two 32-bit values, so three points make 52 bytes. The size is asserted first, so that the
      // loop reads only within the record.
      ASSERT_EQ(r.Size, 28 + 8 * n);
      for (uint32_t i = 0; i < n; ++i)
        EXPECT_TRUE(inside(r.I(b, 28 + 8 * i), r.I(b, 32 + 8 * i))) << "point " << i << " at " << r.Off;
    } else if (r.Type == kEmrEllipse) {
      EXPECT_TRUE(inside(r.I(b, 8), r.I(b, 12)));
      EXPECT_TRUE(inside(r.I(b, 16), r.I(b, 20)));
      EXPECT_LE(r.I(b, 8), r.I(b, 16));
      EXPECT_LE(r.I(b, 12), r.I(b, 20));
    } else if (r.Type == kEmrExtTextOutW) {
      const auto t = emfread::TextOut(b, r);
      EXPECT_TRUE(inside(t.RefX, t.RefY));
    } else if (r.Type == kEmrSelectObject) {
      const uint32_t i = r.U(b, 8);
      // Handles 1 to 30 are the pens and brushes of the prelude and 31 is the font of the current
      // text; anything else must be one of the three stock objects the writer uses.
      EXPECT_TRUE((i >= 1 && i <= 31) || i == kEmfNullBrush || i == kEmfNullPen || i == kEmfSystemFont) << i;
    }
  }
}

TEST(EmfRounding, HalvesGoToEvenAndExtremesSaturate) {
  // Ties are tested on both sides of zero and next to near misses: 2.5 goes to 2, but 2.5001 to 3.
  // Values beyond 32 bits stop at the integer limits and NaN becomes 0, so the conversion has a
  // defined result for each of them.
  const struct {
    double x;
    int32_t r;
  } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},          {3.5, 4},           {-0.5, 0},
               {-1.5, -2}, {-2.5, -2}, {2.4999, 2},       {2.5001, 3},        {-2.5001, -3},
               {12.0, 12}, {-7.2, -7}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
}

TEST(EmfColour, RedInTheLowByte) {
  EXPECT_EQ(EmfColor({192, 32, 32}), 0x002020C0u);
  EXPECT_EQ(EmfColor({30, 90, 176}), 0x00B05A1Eu);
  EXPECT_EQ(EmfColor({0, 0, 0}), 0u);
}

TEST(EmfEmpty, HeaderObjectsSelectsAndEndOnly) {
  TCrtez d;
  double h = 0;
  const std::string b = Emf(d, 165, &h);
  const auto recs = Records(b);
  ExpectWellFormed(b, recs);

  // With no elements, nothing stands between the prelude and the end record. The size below adds
  // up to 88 + 12 + 1360 + 24 + 20 = 1504 bytes.
  std::vector<uint32_t> want = Prelude();
  want.push_back(kEmrEof);
  EXPECT_EQ(Types(recs), want);
  EXPECT_EQ(b.size(), 88u + 12 + 10 * (52 + 60 + 24) + 2 * 12 + 20);

  // Unit extents grown by 0.01 each side: a square picture.
  EXPECT_EQ(emfread::I32(b, 8), 0);
  EXPECT_EQ(emfread::I32(b, 12), 0);
  EXPECT_EQ(emfread::I32(b, 16), 3300);
  EXPECT_EQ(emfread::I32(b, 20), 3300);
  EXPECT_EQ(emfread::I32(b, 24), 0);
  EXPECT_EQ(emfread::I32(b, 28), 0);
  // The frame is in hundredths of a millimetre, so 165 mm is 16500, five times the 3300 device
  // units.
  EXPECT_EQ(emfread::I32(b, 32), 16500);
  EXPECT_EQ(emfread::I32(b, 36), 16500);
  EXPECT_DOUBLE_EQ(h, 165);

  EXPECT_EQ(recs[1].U(b, 8), 1u);  // transparent background
  EXPECT_EQ(recs[32].U(b, 8), kEmfNullBrush);
  EXPECT_EQ(recs[33].U(b, 8), kEmfNullPen);
}

TEST(EmfEmpty, AppendsToTheCallersStream) {
  TCrtez d;
  std::string s = "prefix";
  WriteEmf(d, s, 100);
  // The writer must append and leave earlier content alone. The second check also shows that sizes
  // and offsets in the header count from the start of the metafile, not from the start of the
  // string.
  EXPECT_EQ(s.substr(0, 6), "prefix");
  EXPECT_EQ(s.substr(6), Emf(d, 100));
}

TEST(EmfObjects, PensAndBrushesOfEveryLayer) {
  TCrtez d;
  const std::string b = Emf(d, 165);
  const auto recs = Records(b);
  // Pen widths are in device units, the millimetre width times 20 and rounded: 0.13 * 20 = 2.6
  // gives 3.
  const int32_t widths[10] = {7, 9, 3, 4, 8, 8, 14, 3, 4, 4};  // 0.35 mm -> 7, 0.13 mm -> 3 ...
  for (uint32_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const TRec& solid = recs[2 + 3 * k];
    const TRec& dashed = recs[3 + 3 * k];
    const TRec& brush = recs[4 + 3 * k];
    const uint32_t c = EmfColor(LayerColor(LayerAt(static_cast<int>(k))));

    ASSERT_EQ(solid.Size, 52u);
    // Handles run in creation order: solid pen 3k + 1, dashed pen 3k + 2, brush 3k + 3. The last
    // layer therefore takes 28, 29 and 30, which leaves 31 for the font.
    EXPECT_EQ(solid.U(b, 8), 3u * k + 1);
    EXPECT_EQ(solid.U(b, 12), 52u);
    EXPECT_EQ(solid.U(b, 16), 0u);
    EXPECT_EQ(solid.U(b, 20), 52u);
    EXPECT_EQ(solid.U(b, 24), 0u);
    EXPECT_EQ(solid.U(b, 28), 0x10000u);
    EXPECT_EQ(solid.I(b, 32), widths[k]);
    EXPECT_EQ(solid.U(b, 36), 0u);
    EXPECT_EQ(solid.U(b, 40), c);
    EXPECT_EQ(solid.U(b, 44), 0u);
    EXPECT_EQ(solid.U(b, 48), 0u);

    // Eight bytes longer than the solid pen, for the two dash lengths at its end: 60 units drawn
    // and 30 left blank, or 3 mm and 1.5 mm.
    ASSERT_EQ(dashed.Size, 60u);
    EXPECT_EQ(dashed.U(b, 8), 3u * k + 2);
    EXPECT_EQ(dashed.U(b, 12), 60u);
    EXPECT_EQ(dashed.U(b, 20), 60u);
    EXPECT_EQ(dashed.U(b, 28), 0x10207u);
    EXPECT_EQ(dashed.I(b, 32), widths[k]);
    EXPECT_EQ(dashed.U(b, 40), c);
    EXPECT_EQ(dashed.U(b, 48), 2u);
    EXPECT_EQ(dashed.U(b, 52), 60u);
    EXPECT_EQ(dashed.U(b, 56), 30u);

    ASSERT_EQ(brush.Size, 24u);
    EXPECT_EQ(brush.U(b, 8), 3u * k + 3);
    EXPECT_EQ(brush.U(b, 12), 0u);
    EXPECT_EQ(brush.U(b, 16), c);
    EXPECT_EQ(brush.U(b, 20), 0u);
  }
}

// Line widths belong to the paper, not to the drawing. Two drawings of very different extents,
// written at different widths, must therefore have identical object records.
TEST(EmfObjects, PenWidthsDoNotDependOnPictureSize) {
  TCrtez small, big;
  AddLine(small, TLayer::Beton, false, 0, 0, 10, 5);
  AddLine(big, TLayer::Beton, false, 0, 0, 50000, 20000);
  const std::string a = Emf(small, 40), b = Emf(big, 255);
  // 88 bytes of header and 12 of background mode come first. The differing headers prove that the
  // two pictures really have different sizes, so the equal object bytes mean something.
  const size_t from = 100, len = 10 * (52 + 60 + 24);  // after header and background mode
  EXPECT_NE(a.substr(0, 88), b.substr(0, 88));
  EXPECT_EQ(a.substr(from, len), b.substr(from, len));
}

// A drawing whose extents (0,0)-(100,50) grow to (-1,-1)-(101,51): at 51 mm
// the scale is exactly 10 device units per drawing unit.
class EmfElements : public ::testing::Test {
 protected:
  // The values are picked for the scale of 10. Corners at 0.25 and 0.75 land on exact halves, and
  // the text heights 7.16 and 0.358 divided by 0.716 give fonts of 100 and 5 units. The order of
  // the calls matters, since the tests address elements by their index.
  void SetUp() override {
    AddLine(d, TLayer::Beton, false, 0, 0, 100, 50);
    AddPolyline(d, TLayer::Armatura, {{0.25, 49.75}, {0.75, 49.75}, {0.75, 25}}, {.Closed = true});
    AddPolyline(d, TLayer::Kote, {{10, 10}, {20, 10}, {20, 20}}, {.Filled = true, .Dashed = true});
    AddCircle(d, TLayer::ModelTlak, true, 50, 25, 10);
    AddCircle(d, TLayer::ModelTlak, false, 50, 25, 10);
    AddText(d, TLayer::Tekst, TAlign::Left, 10, 10, 7.16, 0, "Ab");
    AddText(d, TLayer::ModelVlak, TAlign::Centre, 80, 20, 7.16, 90, "@d16");
    AddText(d, TLayer::Iskaz, TAlign::Right, 90, 40, 0.358, 0, "cc");
    b = Emf(d, 51, &heightMm);
    recs = Records(b);
  }
  // Index of the first record of element i (after the prelude).
  size_t First(int element) const {
    // A shape takes three records (pen, brush, figure) and a text eight, listed in the order of
    // SetUp. Element 5, the first text, thus starts at 34 + 5 * 3 = 49 and element 6 at 57.
    const size_t sizes[] = {3, 3, 3, 3, 3, 8, 8, 8};
    size_t at = Prelude().size();
    for (int i = 0; i < element; ++i) at += sizes[i];
    return at;
  }
  uint32_t Selected(size_t rec) const { return recs[rec].U(b, 8); }

  TCrtez d;
  std::string b;
  std::vector<TRec> recs;
  double heightMm = 0;
};

TEST_F(EmfElements, RecordSequence) {
  ExpectWellFormed(b, recs);
  std::vector<uint32_t> want = Prelude();
  // Element types in the order of SetUp. The triangle is a polygon because it is closed, and the
  // next figure because it is filled, though it was not closed.
  for (uint32_t t : {kEmrPolyline, kEmrPolygon, kEmrPolygon, kEmrEllipse, kEmrEllipse}) {
    want.push_back(kEmrSelectObject);
    want.push_back(kEmrSelectObject);
    want.push_back(t);
  }
  for (int i = 0; i < 3; ++i) want.insert(want.end(), kTextTypes.begin(), kTextTypes.end());
  want.push_back(kEmrEof);
  EXPECT_EQ(Types(recs), want);
  ExpectInsidePicture(b, recs);
}

TEST_F(EmfElements, PictureSizeAndMapping) {
  // 51 mm * 20 = 1020 units for the grown width of 102. The grown height of 52 gives 520 units,
  // which is 26 mm.
  EXPECT_EQ(emfread::I32(b, 16), 1020);
  EXPECT_EQ(emfread::I32(b, 20), 520);
  EXPECT_EQ(emfread::I32(b, 32), 5100);
  EXPECT_EQ(emfread::I32(b, 36), 2600);
  EXPECT_DOUBLE_EQ(heightMm, 26);

  const TRec& line = recs[First(0) + 2];
  EXPECT_EQ(line.Size, 28u + 16);
  EXPECT_EQ(line.I(b, 16), 1020);  // bounds of every shape: the whole picture
  EXPECT_EQ(line.I(b, 20), 520);
  EXPECT_EQ(line.U(b, 24), 2u);
  EXPECT_EQ(line.I(b, 28), 10);  // (0, 0) -> (10, 510), y flipped
  EXPECT_EQ(line.I(b, 32), 510);
  EXPECT_EQ(line.I(b, 36), 1010);  // (100, 50) -> (1010, 10)
  EXPECT_EQ(line.I(b, 40), 10);

  // 12.5 -> 12, 17.5 -> 18: halves to even.
  const TRec& tri = recs[First(1) + 2];
  EXPECT_EQ(tri.U(b, 24), 3u);
  EXPECT_EQ(tri.I(b, 28), 12);
  EXPECT_EQ(tri.I(b, 32), 12);
  EXPECT_EQ(tri.I(b, 36), 18);
  EXPECT_EQ(tri.I(b, 40), 12);
  EXPECT_EQ(tri.I(b, 44), 18);
  EXPECT_EQ(tri.I(b, 48), 260);

  const TRec& ellipse = recs[First(3) + 2];
  // The centre (50, 25) maps to (510, 260) and the radius 10 to 100 units, so the box runs from
  // 410 to 610 and from 160 to 360.
  EXPECT_EQ(ellipse.I(b, 8), 410);
  EXPECT_EQ(ellipse.I(b, 12), 160);
  EXPECT_EQ(ellipse.I(b, 16), 610);
  EXPECT_EQ(ellipse.I(b, 20), 360);
}

TEST_F(EmfElements, PensAndBrushesSelectedPerShape) {
  // Handles follow from the layer: layer 2 has 8 as its dashed pen and 9 as its brush, layer 5 has
  // 16 as its solid pen and 18 as its brush. An unfilled shape must select the null brush
  // explicitly, or it would keep the fill of the shape before it.
  const struct {
    int element;
    uint32_t pen, brush;
  } cases[] = {
      {0, 1, kEmfNullBrush},  // solid concrete line
      {1, 4, kEmfNullBrush},  // closed, unfilled: polygon without fill
      {2, 8, 9},              // dashed and filled on layer 2
      {3, 16, 18},            // filled circle on layer 5
      {4, 16, kEmfNullBrush},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    EXPECT_EQ(Selected(First(c.element)), c.pen);
    EXPECT_EQ(Selected(First(c.element) + 1), c.brush);
  }
}

TEST_F(EmfElements, TextRecords) {
  // Advances are rounded one by one from the font size, so the 100-unit font gives 66.7 -> 67 for
  // "A". Angles are in tenths of a degree. Markup is already resolved, so "@d16" arrives as three
  // characters; these take 6 bytes and need 2 more to put the advances on a 4-byte boundary.
  const struct {
    int element;
    uint32_t colour, align;
    int32_t font, angle;
    std::u16string text;
    std::vector<int32_t> dx;
    uint32_t pad;
  } cases[] = {
      {5, 0x000000, 24, 100, 0, u"Ab", {67, 56}, 0},              // 66.7, 55.6
      {6, 0x2A2AC8, 30, 100, 900, u"\u00D816", {78, 56, 56}, 2},  // odd length: padded
      {7, 0x404040, 26, 5, 0, u"cc", {2, 2}, 0},                  // 2.5 -> 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const size_t at = First(c.element);
    EXPECT_EQ(recs[at].U(b, 8), c.colour);
    EXPECT_EQ(recs[at + 1].U(b, 8), c.align);

    const TRec& font = recs[at + 2];
    ASSERT_EQ(font.Size, 332u);
    EXPECT_EQ(font.U(b, 8), 31u);
    // A negative height asks for the character height itself; a positive one would mean the cell
    // height including internal leading.
    EXPECT_EQ(font.I(b, 12), -c.font);
    EXPECT_EQ(font.I(b, 16), 0);
    EXPECT_EQ(font.I(b, 20), c.angle);
    EXPECT_EQ(font.I(b, 24), c.angle);
    EXPECT_EQ(font.I(b, 28), 400);
    EXPECT_EQ(font.U(b, 32), 238u << 24);  // italic, underline, strike-out 0; east European
    EXPECT_EQ(font.U(b, 36), 0x22u << 24);
    std::u16string face;
    // The face name is a fixed field of 32 UTF-16 units, so five letters are followed by 27 zeros.
    // The rest of the record, from byte 104 to 332, must be zero as well.
    for (size_t i = 0; i < 32; ++i) face.push_back(emfread::U16(b, font.Off + 40 + 2 * i));
    EXPECT_EQ(face, std::u16string(u"Arial") + std::u16string(27, u'\0'));
    EXPECT_EQ(b.substr(font.Off + 104, 228), std::string(228, '\0'));
    EXPECT_EQ(Selected(at + 3), 31u);

    const TRec& out = recs[at + 4];
    const uint32_t n = static_cast<uint32_t>(c.text.size());
    // Each character costs 2 bytes of text and 4 bytes of advance. The three characters of the
    // second case give 76 + 18 + 2 = 96.
    EXPECT_EQ(out.Size, 76 + 6 * n + c.pad);
    EXPECT_EQ(out.I(b, 16), 1020);
    EXPECT_EQ(out.I(b, 20), 520);
    EXPECT_EQ(out.U(b, 24), 1u);
    EXPECT_EQ(out.U(b, 28), 0x3F800000u);
    EXPECT_EQ(out.U(b, 32), 0x3F800000u);
    EXPECT_EQ(out.U(b, 52), 0u);
    EXPECT_EQ(out.I(b, 56), 0);
    EXPECT_EQ(out.I(b, 60), 0);
    EXPECT_EQ(out.I(b, 64), -1);
    EXPECT_EQ(out.I(b, 68), -1);
    const auto t = emfread::TextOut(b, out);
    EXPECT_EQ(t.OffString, 76u);
    EXPECT_EQ(t.OffDx, 76 + 2 * n + c.pad);
    EXPECT_EQ(t.Text, c.text);
    EXPECT_EQ(t.Dx, c.dx);
    EXPECT_EQ(b.substr(out.Off + 76 + 2 * n, c.pad), std::string(c.pad, '\0'));
    const TT2 p = d.Elements[static_cast<size_t>(c.element)].Points[0];
    // The same mapping as for shapes, with the margin of 1 added and y flipped: (10, 10) becomes
    // (110, 410).
    EXPECT_EQ(t.RefX, RoundHalfEven((p.x + 1) * 10));
    EXPECT_EQ(t.RefY, RoundHalfEven((51 - p.y) * 10));

    EXPECT_EQ(Selected(at + 5), kEmfNullBrush);
    EXPECT_EQ(Selected(at + 6), kEmfSystemFont);
    // Deleting handle 31 frees it for the next text, which is why every text can use the same
    // handle and the count in the header stays at 32.
    EXPECT_EQ(recs[at + 7].U(b, 8), 31u);
  }
}

TEST(EmfDegenerate, EmptyTextHasNoCharacters) {
  TCrtez d;
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 10, 0, "");
  const std::string b = Emf(d, 100);
  const auto recs = Records(b);
  ExpectWellFormed(b, recs);
  const TRec& out = recs[Prelude().size() + 4];
  ASSERT_EQ(out.Type, kEmrExtTextOutW);
  EXPECT_EQ(out.Size, 76u);
  // No characters and no advances: the advance offset is still given and points at the end of the
  // record, at byte 76.
  EXPECT_EQ(out.U(b, 44), 0u);
  EXPECT_EQ(out.U(b, 72), 76u);
}

TEST(EmfDegenerate, LayerOutsideTheTableDrawsWithTheBlackThinObjects) {
  TCrtez d;
  AddLine(d, LayerAt(12), true, 0, 0, 10, 10);
  AddCircle(d, LayerAt(200), true, 5, 5, 1);
  AddText(d, LayerAt(99), TAlign::Left, 0, 0, 1, 0, "x");
  const std::string b = Emf(d, 100);
  const auto recs = Records(b);
  ExpectWellFormed(b, recs);
  ExpectInsidePicture(b, recs);
  // The line takes records 0 to 2 from here, the circle 3 to 5, and the text starts with its
  // colour at 6.
  const size_t at = Prelude().size();
  EXPECT_EQ(recs[at].U(b, 8), EmfDashedPen(TLayer::Tekst));
  EXPECT_EQ(recs[at + 3].U(b, 8), EmfSolidPen(TLayer::Tekst));
  EXPECT_EQ(recs[at + 4].U(b, 8), EmfBrush(TLayer::Tekst));
  EXPECT_EQ(recs[at + 6].U(b, 8), 0u);  // text colour black
}

TEST(EmfDegenerate, NoHorizontalExtentStillGivesAPicture) {
  TCrtez d;
  // A vertical line has zero width, and the margin and the scale are both taken from the width.
  // The picture must still have the requested 100 * 20 = 2000 units across and a finite, positive
  // height.
  AddLine(d, TLayer::Beton, false, 5, 0, 5, 100);
  double h = -1;
  const std::string b = Emf(d, 100, &h);
  const auto recs = Records(b);
  ExpectWellFormed(b, recs);
  ExpectInsidePicture(b, recs);
  EXPECT_EQ(emfread::I32(b, 16), 2000);
  EXPECT_GT(emfread::I32(b, 20), 0);
  EXPECT_TRUE(std::isfinite(h));
}

TEST(EmfDegenerate, ElementsWithoutAnchorAreSkipped) {
  TCrtez d;
  // Filled in by hand so that Points stays empty. Both elements must leave no records at all, not
  // even selects, so only the line shows up between the prelude and the end.
  TElement text;
  text.Kind = TElementKind::Text;
  text.Text = "x";
  text.TextHeight = 1;
  TElement circle;
  circle.Kind = TElementKind::Circle;
  circle.Radius = 3;
  d.Elements = {text, circle};
  AddLine(d, TLayer::Beton, false, 0, 0, 1, 1);
  const auto recs = Records(Emf(d, 100));
  std::vector<uint32_t> want = Prelude();
  want.insert(want.end(), {kEmrSelectObject, kEmrSelectObject, kEmrPolyline, kEmrEof});
  EXPECT_EQ(Types(recs), want);
}

TEST(EmfFile, WrittenWholeOrNotAtAll) {
  TCrtez d;
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 10, 0, "Čvor @a");
  // The process id keeps parallel test runs out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("kavrok_emf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "slika.emf").string();

  std::string error;
  ASSERT_TRUE(WriteEmfFile(path, d, 165, error)) << error;
  EXPECT_EQ(testsupport::Slurp(path), Emf(d, 165));

  // The directory "nema" is never created, so the file cannot be opened. The call must report this
  // through its result and the error text and leave nothing behind.
  const std::string bad = (dir / "nema" / "slika.emf").string();
  EXPECT_FALSE(WriteEmfFile(bad, d, 165, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(bad));
  std::filesystem::remove_all(dir);
}

// The expected record types of a drawing, element by element.
std::vector<uint32_t> ExpectedTypes(const TCrtez& d) {
  std::vector<uint32_t> t = Prelude();
  for (const TElement& e : d.Elements) {
    if (e.Kind == TElementKind::Text) {
      t.insert(t.end(), kTextTypes.begin(), kTextTypes.end());
    } else {
      t.push_back(kEmrSelectObject);
      t.push_back(kEmrSelectObject);
      // Closed or Filled alone is enough for a polygon; only an open, unfilled line stays a
      // polyline.
      t.push_back(e.Kind == TElementKind::Circle ? kEmrEllipse
                  : e.Closed || e.Filled         ? kEmrPolygon
                                                 : kEmrPolyline);
    }
  }
  t.push_back(kEmrEof);
  return t;
}

// Checks a whole sheet without fixed numbers: the expected records come from the elements, and the
// expected scale from the extents and the requested width.
void ExpectSheet(const TCrtez& d, double widthMm) {
  ASSERT_FALSE(d.Elements.empty());
  double h = 0;
  const std::string b = Emf(d, widthMm, &h);
  const auto recs = Records(b);
  ExpectWellFormed(b, recs);
  EXPECT_EQ(Types(recs), ExpectedTypes(d));
  ExpectInsidePicture(b, recs);
  // The same pens and brushes as for any other picture.
  const size_t objects = 100, objectsLen = 10 * (52 + 60 + 24);
  EXPECT_EQ(b.substr(objects, objectsLen), Emf(TCrtez{}, 40).substr(objects, objectsLen));

  const int32_t W = emfread::I32(b, 16), H = emfread::I32(b, 20);
  EXPECT_EQ(W, RoundHalfEven(widthMm * 20));
  double minX, minY, maxX, maxY;
  GetExtents(d, minX, minY, maxX, maxY);
  // The margin is one hundredth of the width on each side, so the scale is the width in device
  // units divided by 1.02 times the drawing's width.
  const double m = 0.01 * (maxX - minX);
  const double s = widthMm * 20 / ((maxX + m) - (minX - m));
  EXPECT_EQ(emfread::I32(b, 32), RoundHalfEven(widthMm * 100));
  EXPECT_EQ(emfread::I32(b, 36), 5 * H);
  // The height is reported after rounding to whole device units, so it agrees exactly with the
  // header.
  EXPECT_DOUBLE_EQ(h, H / 20.0);

  // Texts carry their characters and padding; the font follows the size unit.
  for (size_t i = 0, k = 0; i < recs.size(); ++i) {
    // k steps through the elements beside the records and pairs each text record with the next
    // text element. This works because the writer keeps the order of the elements.
    if (recs[i].Type != kEmrExtTextOutW) continue;
    while (d.Elements[k].Kind != TElementKind::Text) ++k;
    const TElement& e = d.Elements[k++];
    const auto t = emfread::TextOut(b, recs[i]);
    EXPECT_EQ(t.Text, MarkupToUnicode(e.Text)) << e.Text;
    const size_t n = t.Text.size(), pad = n % 2 ? 2 : 0;
    EXPECT_EQ(t.OffDx, 76 + 2 * n + pad) << e.Text;
    EXPECT_EQ(recs[i].Size, 76 + 6 * n + pad) << e.Text;
    EXPECT_EQ(b.substr(recs[i].Off + 76 + 2 * n, pad), std::string(pad, '\0')) << e.Text;
    // Two records before the characters stands the font creation, with the select in between.
    EXPECT_EQ(-recs[i - 2].I(b, 12), RoundHalfEven(e.TextHeight / 0.716 * s)) << e.Text;
  }
}

// The example (vertical dap) and the example with an inclined dap, at the
// widths of the report.
class EmfSheets : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter switches between the vertical and the inclined dap. The calculation has to
  // succeed first, as the sheets are drawn from its result.
  void SetUp() override {
    SetDefaultInput(in);
    in.Kosi = GetParam();
    Calculate(in, r);
    ASSERT_TRUE(r.OK);
  }
  TUlaz in;
  TRez r;
  TCrtez d;
};

TEST_P(EmfSheets, Geometry) {
  BuildGeometrySheet(d, in, r);
  ExpectSheet(d, 165);
}

TEST_P(EmfSheets, Model) {
  BuildModelSheet(d, in, r);
  ExpectSheet(d, 165);
}

TEST_P(EmfSheets, Reinforcement) {
  BuildReinforcementSheet(d, in, r);
  ExpectSheet(d, 255);
  // Bars are drawn in the bar layer's pens; the schedule has its own.
  const std::string b = Emf(d, 255);
  // Each shape selects its pen once and a text selects no pen, so counting the selects of this pen
  // counts the solid shapes of the bar layer.
  size_t barShapes = 0;
  for (const TRec& rec : Records(b))
    if (rec.Type == kEmrSelectObject && rec.U(b, 8) == EmfSolidPen(TLayer::Armatura)) ++barShapes;
  size_t want = 0;
  for (const TElement& e : d.Elements)
    want += e.Kind != TElementKind::Text && e.Layer == TLayer::Armatura && !e.Dashed;
  EXPECT_GT(want, 0u);
  EXPECT_EQ(barShapes, want);
}

// The height a picture will have, known before it is written.
TEST_P(EmfSheets, HeightWithoutWriting) {
  BuildReinforcementSheet(d, in, r);
  // Compared exactly, so both functions must round in the same way. The uneven widths test this:
  // 212.3456 mm is 4246.912 units and becomes 4247.
  for (double w : {255.0, 212.3456, 163.27, 10.0}) {
    std::string s;
    EXPECT_EQ(EmfHeightMm(d, w), WriteEmf(d, s, w)) << w;
  }
}

TEST_P(EmfSheets, SameDrawingSameBytes) {
  BuildReinforcementSheet(d, in, r);
  // Built separately from the same input, so the bytes may depend only on the input and the
  // result, not on addresses or leftovers of an earlier run.
  TCrtez again;
  BuildReinforcementSheet(again, in, r);
  EXPECT_EQ(Emf(d, 255), Emf(again, 255));
}

INSTANTIATE_TEST_SUITE_P(Examples, EmfSheets, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Inclined" : "Vertical"; });

}  // namespace
}  // namespace kavrok
