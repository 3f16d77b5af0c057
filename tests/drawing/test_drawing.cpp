/*
 * Builds small drawings through the public functions and compares the stored elements, hotspots
 * and extents with coordinates worked out by hand. The tests go from single primitives to
 * dimensions, arrows and hotspots, then to hit testing, extents, the beam outline with its
 * bearing, and glyph widths. Sizes that scale with the drawing come from SizeUnit, which a test
 * sets before adding dimensions. Elements are checked by index, so the order in which a function
 * appends its pieces is part of what is tested.
 */
#include "drawing/drawing.h"

#include <gtest/gtest.h>

#include "design/input.h"
#include "design/markup.h"
#include "design/result.h"
#include "drawing/font.h"
#include "drawing/sheet_probe.h"

namespace kavrok {
namespace {

TEST(Layers, TableAndOutOfRange) {
  const char* names[] = {"BETON",      "ARMATURA", "KOTE", "TEKST", "MODEL_VLAK",
                         "MODEL_TLAK", "LEZAJ",    "OSI",  "ISKAZ", "POPUNA"};
  // Ties the index of each layer to its name, so reordering the layers fails here.
  for (int k = 0; k < kLayerCount; ++k) EXPECT_EQ(LayerName(LayerAt(k)), names[k]);
  EXPECT_EQ(LayerColor(TLayer::Armatura), (TRgb{192, 32, 32}));
  EXPECT_EQ(LayerColor(TLayer::ModelTlak), (TRgb{30, 90, 176}));
  EXPECT_DOUBLE_EQ(LayerPenWidth(TLayer::Beton), 0.35);
  EXPECT_DOUBLE_EQ(LayerPenWidth(TLayer::Lezaj), 0.70);
  // Index 10 is the first past the table. Such layers still get usable values: the name "0", black
  // and a 0.18 pen.
  for (int k : {10, 11, 255}) {
    EXPECT_EQ(LayerName(LayerAt(k)), "0");
    EXPECT_EQ(LayerColor(LayerAt(k)), (TRgb{0, 0, 0}));
    EXPECT_DOUBLE_EQ(LayerPenWidth(LayerAt(k)), 0.18);
  }
}

TEST(Primitives, EachAppendsOneElementWithItsFields) {
  TCrtez d;
  d.SizeUnit = 3;
  AddLine(d, TLayer::Kote, true, 1, 2, 3, 4);
  AddCircle(d, TLayer::Armatura, true, 5, 6, 7);
  AddText(d, TLayer::Tekst, TAlign::Right, 8, 9, 2.5, 90, "@d16");
  // Only Closed is set; the other style flags keep their defaults.
  AddPolyline(d, TLayer::Beton, {TT2{0, 0}, TT2{1, 0}, TT2{1, 1}}, {.Closed = true});
  ASSERT_EQ(d.Elements.size(), 4u);

  const TElement& line = d.Elements[0];
  EXPECT_EQ(line.Kind, TElementKind::Polyline);
  EXPECT_EQ(line.Points, (TNizT2{{1, 2}, {3, 4}}));
  EXPECT_TRUE(line.Dashed);
  EXPECT_FALSE(line.Closed || line.Filled);

  const TElement& circle = d.Elements[1];
  EXPECT_EQ(circle.Kind, TElementKind::Circle);
  // The call passes only the fill flag, so a circle has to be marked closed by the function
  // itself.
  EXPECT_TRUE(circle.Closed && circle.Filled);
  EXPECT_FALSE(circle.Dashed);
  EXPECT_DOUBLE_EQ(circle.Radius, 7);
  EXPECT_TRUE(circle.Text.empty());

  const TElement& text = d.Elements[2];
  EXPECT_EQ(text.Kind, TElementKind::Text);
  EXPECT_EQ(text.Points, (TNizT2{{8, 9}}));
  EXPECT_EQ(text.Align, TAlign::Right);
  EXPECT_DOUBLE_EQ(text.Angle, 90);
  EXPECT_DOUBLE_EQ(text.TextHeight, 2.5);
  EXPECT_EQ(text.Text, "@d16");
  EXPECT_DOUBLE_EQ(text.Radius, 0);

  // Key 0 means no hotspot, which lets callers pass it for texts that cannot be clicked.
  AddHotspot(d, 0, TAlign::Left, 0, 0, 1, 0, "x");
  EXPECT_TRUE(d.Hotspots.empty());
  AddHotspot(d, 4, TAlign::Left, 0, 0, 1, 0, "x");
  EXPECT_EQ(d.Hotspots.size(), 1u);

  ClearDrawing(d);
  EXPECT_TRUE(d.Elements.empty());
  EXPECT_TRUE(d.Hotspots.empty());
  // Clearing removes the content but keeps the unit, so a drawing can be refilled at the same
  // scale.
  EXPECT_DOUBLE_EQ(d.SizeUnit, 3);
}

TEST(Dimensions, HorizontalBelowTheObject) {
  TCrtez d;
  d.SizeUnit = 2;
  // Key 4, measured from x = 0 to 300, with the dimension line at y = -50 and the object points at
  // heights 0 and 10. The unit is 2, so the first extension line starts at 0 - 2 and ends at -50 -
  // 3 = -53.
  AddDimH(d, "300", 4, 0, 300, -50, 0, 10);
  ASSERT_EQ(d.Elements.size(), 6u);
  for (const TElement& e : d.Elements) {
    EXPECT_EQ(e.Layer, TLayer::Kote);
    EXPECT_FALSE(e.Dashed);
  }
  // Extension lines run down from one unit under each object point to 1.5 units past the line.
  EXPECT_EQ(d.Elements[0].Points, (TNizT2{{0, -2}, {0, -53}}));
  EXPECT_EQ(d.Elements[1].Points, (TNizT2{{300, 8}, {300, -53}}));
  // The line and its slanted ticks reach 1.2 units, here 2.4, past the measured points.
  EXPECT_EQ(d.Elements[2].Points, (TNizT2{{-2.4, -50}, {302.4, -50}}));
  EXPECT_EQ(d.Elements[3].Points, (TNizT2{{-2.4, -52.4}, {2.4, -47.6}}));
  EXPECT_EQ(d.Elements[4].Points, (TNizT2{{297.6, -52.4}, {302.4, -47.6}}));
  const TElement& t = d.Elements[5];
  EXPECT_EQ(t.Kind, TElementKind::Text);
  EXPECT_EQ(t.Align, TAlign::Centre);
  EXPECT_DOUBLE_EQ(t.Points[0].x, 150);
  // The text stands 0.9 units above the line, -50 + 1.8, and is 2.2 units high.
  EXPECT_DOUBLE_EQ(t.Points[0].y, -48.2);
  EXPECT_DOUBLE_EQ(t.TextHeight, 4.4);
  ASSERT_EQ(d.Hotspots.size(), 1u);
  EXPECT_EQ(d.Hotspots[0].Key, 4);
  EXPECT_DOUBLE_EQ(d.Hotspots[0].AnchorX, 150);
  EXPECT_DOUBLE_EQ(d.Hotspots[0].AnchorY, -48.2);
}

TEST(Dimensions, VerticalLeftOfTheObjectReadsUpwards) {
  TCrtez d;
  d.SizeUnit = 1;
  // Key 0, so no hotspot appears. The roles of x and y are swapped: the line is at x = -46 and the
  // text is 0.9 to its left, turned by 90 degrees.
  AddDimV(d, "800", 0, 0, 800, -46, 0, 20);
  ASSERT_EQ(d.Elements.size(), 6u);
  EXPECT_TRUE(d.Hotspots.empty());
  EXPECT_EQ(d.Elements[0].Points, (TNizT2{{-1, 0}, {-47.5, 0}}));
  EXPECT_EQ(d.Elements[1].Points, (TNizT2{{19, 800}, {-47.5, 800}}));
  EXPECT_EQ(d.Elements[2].Points, (TNizT2{{-46, -1.2}, {-46, 801.2}}));
  EXPECT_EQ(d.Elements[3].Points, (TNizT2{{-47.2, -1.2}, {-44.8, 1.2}}));
  const TElement& t = d.Elements[5];
  EXPECT_DOUBLE_EQ(t.Angle, 90);
  EXPECT_EQ(t.Align, TAlign::Centre);
  EXPECT_DOUBLE_EQ(t.Points[0].x, -46.9);
  EXPECT_DOUBLE_EQ(t.Points[0].y, 400);
}

TEST(Arrow, HeadAtTheTipAndNoneForAZeroLine) {
  TCrtez d;
  // The head is as long as the given size, 10, and reaches 0.35 of it, 3.5, to each side. Its base
  // is therefore at y = 90.
  AddArrow(d, TLayer::Tekst, 10, 0, 0, 0, 100);
  ASSERT_EQ(d.Elements.size(), 2u);
  const TElement& head = d.Elements[1];
  EXPECT_TRUE(head.Closed && head.Filled && !head.Dashed);
  EXPECT_EQ(head.Layer, TLayer::Tekst);
  ASSERT_EQ(head.Points.size(), 3u);
  EXPECT_EQ(head.Points[0], (TT2{0, 100}));
  EXPECT_NEAR(head.Points[1].x, -3.5, 1e-12);
  EXPECT_NEAR(head.Points[1].y, 90, 1e-12);
  EXPECT_NEAR(head.Points[2].x, 3.5, 1e-12);
  EXPECT_NEAR(head.Points[2].y, 90, 1e-12);

  // A length of 1e-7 counts as zero: the line is still added, which brings the count from 2 to 3,
  // but there is no direction to place a head along.
  AddArrow(d, TLayer::Tekst, 10, 5, 5, 5, 5 + 1e-7);
  EXPECT_EQ(d.Elements.size(), 3u);
}

TEST(Hotspot, RectangleForEachAlignmentAndAngle) {
  const std::string text = "FEd,1 = 350,0 kN";
  const double h = 10, x = 100, y = 50;
  // The rectangle is the text box widened by 0.45 of the text height on every side. Here that is
  // 4.5, so horizontal text at y = 50 covers 45.5 to 64.5.
  const double w = TextWidth(text, h), m = 0.45 * h;
  ASSERT_GT(w, 0);
  for (TAlign align : {TAlign::Left, TAlign::Centre, TAlign::Right}) {
    // Moves the start of the text so that the anchor falls at its left end, middle or right end.
    const double shift = align == TAlign::Left ? 0 : align == TAlign::Centre ? -w / 2 : -w;
    const THotspot hz = HotspotFor(9, align, x, y, h, 0, text);
    EXPECT_EQ(hz.Key, 9);
    EXPECT_DOUBLE_EQ(hz.AnchorX, x);
    EXPECT_DOUBLE_EQ(hz.AnchorY, y);
    EXPECT_NEAR(hz.MinX, x + shift - m, 1e-9) << static_cast<int>(align);
    EXPECT_NEAR(hz.MaxX, x + shift + w + m, 1e-9) << static_cast<int>(align);
    EXPECT_NEAR(hz.MinY, y - m, 1e-9);
    EXPECT_NEAR(hz.MaxY, y + h + m, 1e-9);

    // At 90 degrees the text runs upwards and its height extends to the left of the anchor. The
    // box thus spans x from 100 - 14.5 to 100 + 4.5, and alignment shifts it along y.
    const THotspot vt = HotspotFor(9, align, x, y, h, 90, text);
    EXPECT_NEAR(vt.MinX, x - 1.45 * h, 1e-9);
    EXPECT_NEAR(vt.MaxX, x + m, 1e-9);
    EXPECT_NEAR(vt.MinY, y + shift - m, 1e-9) << static_cast<int>(align);
    EXPECT_NEAR(vt.MaxY, y + shift + w + m, 1e-9) << static_cast<int>(align);
  }
}

TEST(HitTest, BordersIncludedFirstOfOverlappingWins) {
  TCrtez d;
  d.Hotspots.push_back(THotspot{5, 0, 0, 10, 10, 5, 5});
  d.Hotspots.push_back(THotspot{7, 5, 5, 20, 20, 12, 12});
  // HitTest returns an index, so 0 is a hit on the first hotspot and -1 is a miss. HotspotKeyAt
  // returns a key and uses 0 for a miss.
  EXPECT_EQ(HitTest(d, 0, 0), 0);
  EXPECT_EQ(HitTest(d, 10, 10), 0);  // corner shared with the second: the first wins
  EXPECT_EQ(HotspotKeyAt(d, 7, 7), 5);
  EXPECT_EQ(HotspotKeyAt(d, 10.0001, 10), 7);
  EXPECT_EQ(HotspotKeyAt(d, 20, 5), 7);
  EXPECT_EQ(HitTest(d, 20.0001, 5), -1);
  EXPECT_EQ(HotspotKeyAt(d, -0.0001, 5), 0);
  EXPECT_EQ(HitTest(TCrtez{}, 0, 0), -1);
}

// An empty drawing gives a box of nonzero size, so the extents always have a width and height to
// work with.
TEST(Extents, EmptyIsTheUnitBox) {
  double x0, y0, x1, y1;
  GetExtents(TCrtez{}, x0, y0, x1, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y1, 1);
}

TEST(Extents, TextsCirclesPolylinesIgnoringHotspots) {
  double x0, y0, x1, y1;
  TCrtez d;
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 10, 0, "Poz");
  const double w = TextWidth("Poz", 10);
  GetExtents(d, x0, y0, x1, y1);
  EXPECT_DOUBLE_EQ(x0, 0);
  // A text reaches a quarter of its height below the baseline and 1.1 times its height above it:
  // -2.5 and 11 for height 10.
  EXPECT_DOUBLE_EQ(y0, -2.5);
  EXPECT_NEAR(x1, w, 1e-12);
  EXPECT_DOUBLE_EQ(y1, 11);

  TCrtez v;
  AddText(v, TLayer::Tekst, TAlign::Centre, 100, 0, 10, 90, "Poz");
  // This hotspot would widen the box to 85.5 and 104.5 in x if it were counted. The expected 89
  // and 102.5 come from the text alone.
  AddHotspot(v, 1, TAlign::Centre, 100, 0, 10, 90, "Poz");
  GetExtents(v, x0, y0, x1, y1);
  EXPECT_DOUBLE_EQ(x0, 89);
  EXPECT_DOUBLE_EQ(x1, 102.5);
  EXPECT_NEAR(y0, -w / 2, 1e-12);
  EXPECT_NEAR(y1, w / 2, 1e-12);

  TCrtez c;
  AddCircle(c, TLayer::Armatura, false, 10, 20, 5);
  AddLine(c, TLayer::Beton, false, -3, 22, 12, 40);
  GetExtents(c, x0, y0, x1, y1);
  // The circle covers 5 to 15 in x and 15 to 25 in y. The line supplies the lowest x and highest
  // y, the circle the other two limits.
  EXPECT_DOUBLE_EQ(x0, -3);
  EXPECT_DOUBLE_EQ(y0, 15);
  EXPECT_DOUBLE_EQ(x1, 15);
  EXPECT_DOUBLE_EQ(y1, 40);
}

TEST(SheetPieces, DrawnLengthOutlineAndBearing) {
  TUlaz in;
  SetDefaultInput(in);
  TRez r;
  // Without a valid result the length is estimated from the input: 175 + 300 + 1200 + 200 = 1875.
  EXPECT_DOUBLE_EQ(DrawnLength(in, r, 0.5, 350), 350 * 0.5 + 300 + 1.5 * 800 + 200);
  r.OK = true;
  r.Ld = 1200;
  EXPECT_DOUBLE_EQ(DrawnLength(in, r, 0.5, 350), 1200);
  // A valid result whose length is zero also falls back to the estimate, now without the sloping
  // part: 1700.
  r.Ld = 0;
  EXPECT_DOUBLE_EQ(DrawnLength(in, r, 0, 350), 300 + 1200 + 200);
  EXPECT_DOUBLE_EQ(SheetUnit(1700), 10);

  TCrtez d;
  // The slope starts at the nib corner (300, 350) and meets the underside at 300 + 350 × 0.5 =
  // 475. The right end has a zigzag about mid-height, 400.
  AddBeamOutline(d, in, 350, 0.5, 1500);
  AddBearing(d, in, 350, 150);
  ASSERT_EQ(d.Elements.size(), 2u);
  const TElement& o = d.Elements[0];
  EXPECT_EQ(o.Layer, TLayer::Beton);
  EXPECT_TRUE(o.Closed && !o.Filled && !o.Dashed);
  const TNizT2 expected = {{0, 350},    {300, 350},  {475, 0},    {1500, 0},   {1500, 360},
                           {1540, 384}, {1460, 416}, {1500, 440}, {1500, 800}, {0, 800}};
  ASSERT_EQ(o.Points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(o.Points[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(o.Points[i].y, expected[i].y, 1e-9) << i;
  }
  const TElement& p = d.Elements[1];
  EXPECT_EQ(p.Layer, TLayer::Lezaj);
  EXPECT_TRUE(p.Closed && p.Filled);
  // The bearing is centred on x = 150 and hangs 6 below the nib underside at 350.
  EXPECT_EQ(p.Points, (TNizT2{{75, 344}, {225, 344}, {225, 350}, {75, 350}}));
}

// Text width is the sum of the glyph widths times the text height over 716. The heights 7.16 and
// 0.716 make that factor 0.01 and 0.001, so "30@o" gives 1512 × 0.01 = 15.12.
TEST(Glyphs, WidthsOfTheDrawingFont) {
  EXPECT_EQ(GlyphWidth(u'\u010D'), 500);
  EXPECT_EQ(GlyphWidth(u'\u010C'), 722);
  EXPECT_EQ(GlyphWidth(u'\u03B8'), 556);
  EXPECT_EQ(GlyphWidth(u'\u20AC'), 556);
  EXPECT_EQ(GlyphWidth(u' '), 278);
  EXPECT_EQ(GlyphWidth(u'@'), 1015);
  EXPECT_EQ(GlyphWidth(u'~'), 584);
  EXPECT_EQ(GlyphWidth(u'\u03A9'), 667);
  EXPECT_EQ(GlyphWidth(u'\u2265'), 549);
  // "@o" is one character (400), braces of runs count.
  EXPECT_NEAR(TextWidth("30@o", 7.16), (556 + 556 + 400) * 0.01, 1e-12);
  EXPECT_NEAR(TextWidth("_{c}", 0.716), (556 + 334 + 500 + 334) / 1000.0, 1e-12);
}

}  // namespace
}  // namespace kavrok
