// The screen painter on small hand-made drawings: fit, centring, shading,
// pens, shapes and texts, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/painter.h"

namespace kavrok {
namespace {

// Compared through QImage::pixelColor, so a pixel counts as white only when all its channels
// match, alpha included.
const QColor kWhite(Qt::white);

// Turns the layer's colour into a QColor, so expected pixels follow the LayerColor table and no
// test repeats colour values.
QColor Layer(TLayer layer) {
  const TRgb c = LayerColor(layer);
  return QColor(c.R, c.G, c.B);
}

// Keeps the picture together with the transform that made it, so a test can turn drawing
// coordinates into the pixels to look at.
struct TPainted {
  QImage Image;
  TViewTransform View;
};

// The default hovered of 0 matches no hotspot used here, whose numbers are 5 and 6.
TPainted Paint(const TCrtez& d, int w, int h, int32_t hovered = 0) {
  TPainted p{QImage(w, h, QImage::Format_ARGB32_Premultiplied), {}};
  p.Image.fill(Qt::black);  // anything the painter leaves out shows
  QPainter painter(&p.Image);
  p.View = PaintDrawing(painter, w, h, d, hovered);
  return p;
}

// Bounding box of the pixels that are not white.
QRect Ink(const QImage& img) {
  // Starts as a null rectangle, and uniting a null rectangle with a pixel gives just that pixel.
  // An image that is white throughout therefore returns null, which the tests use to mean that
  // nothing was drawn.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) != kWhite) box |= QRect(x, y, 1, 1);
  return box;
}

// Pixels of exactly colour c in column x.
int RunInColumn(const QImage& img, int x, const QColor& c) {
  int n = 0;
  // The comparison adds 1 or 0. Matching pixels need not touch, so the result is a line's
  // thickness only when nothing else in the column has colour c.
  for (int y = 0; y < img.height(); ++y) n += img.pixelColor(x, y) == c;
  return n;
}

// A 100 x 50 rectangle on layer 0 with its lower left corner at the origin.
TCrtez Frame() {
  TCrtez d;
  // The shapes other tests add lie inside this frame, so the extents stay 100 x 50 and the scale
  // can be worked out by hand.
  AddPolyline(d, TLayer::Beton, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {.Closed = true});
  return d;
}

TEST(PaintDrawing, AnEmptyDrawingIsAWhiteArea) {
  const TCrtez d;
  const TPainted p = Paint(d, 120, 80);
  EXPECT_EQ(p.View.ViewScale, 0);
  // Paint starts from black, so a null box also proves that the painter whitened the whole area.
  EXPECT_TRUE(Ink(p.Image).isNull());
}

TEST(PaintDrawing, FitsTheExtentsWithATwelvePixelBorderAndCentres) {
  const TCrtez d = Frame();
  struct TCase {
    int W, H;
    double Scale;
    int OffX, OffY;
  };
  // The offsets centre the scaled drawing. At 224 x 224 the scale is min(200/100, 200/50) = 2, the
  // drawing is 200 x 100 pixels, and (224 - 100) / 2 gives 62. At 225 x 300 the height is 100.5
  // pixels, and 99.75 rounds to 100.
  for (const TCase& c : {TCase{224, 224, 2.0, 12, 62},       // width limits
                         TCase{424, 124, 2.0, 112, 12},      // height limits
                         TCase{225, 300, 2.01, 12, 100}}) {  // 201/100, centre rounded
    const TPainted p = Paint(d, c.W, c.H);
    EXPECT_DOUBLE_EQ(p.View.ViewScale, std::min((c.H - 24) / 50.0, (c.W - 24) / 100.0));
    EXPECT_NEAR(p.View.ViewScale, c.Scale, 1e-12);
    EXPECT_EQ(p.View.ViewMinX, 0);
    EXPECT_EQ(p.View.ViewMaxY, 50);
    EXPECT_EQ(p.View.ViewOffX, c.OffX) << c.W << "x" << c.H;
    EXPECT_EQ(p.View.ViewOffY, c.OffY) << c.W << "x" << c.H;
    // The outline sits on the mapped pixels.
    const QRect ink = Ink(p.Image);
    // QRect's right and bottom are the last pixels inside it, so these equalities hold only for an
    // outline one pixel wide; a thicker pen would stick out.
    EXPECT_EQ(ink.left(), PixelX(p.View, 0));
    EXPECT_EQ(ink.right(), PixelX(p.View, 100));
    EXPECT_EQ(ink.top(), PixelY(p.View, 50));
    EXPECT_EQ(ink.bottom(), PixelY(p.View, 0));
    EXPECT_EQ(p.Image.pixelColor(PixelX(p.View, 50), PixelY(p.View, 0)), Layer(TLayer::Beton));
  }
}

TEST(PaintDrawing, PixelAndDrawingPointsMapBothWays) {
  const TViewTransform t{2.5, -40, 300, 17, 9};
  for (const TT2 q : {TT2{-40, 300}, TT2{0, 0}, TT2{123.4, -56.7}}) {
    const int px = PixelX(t, q.x), py = PixelY(t, q.y);
    // Rounding to a whole pixel loses at most half a pixel, here 0.5 / 2.5 = 0.2 drawing units. x
    // = 123.4 falls on 425.5 and uses up all of that, so the 1e-9 leaves room for floating-point
    // error.
    EXPECT_NEAR(DrawingX(t, px), q.x, 0.5 / t.ViewScale + 1e-9);
    EXPECT_NEAR(DrawingY(t, py), q.y, 0.5 / t.ViewScale + 1e-9);
  }
  EXPECT_EQ(PixelX(t, -40), 17);
  EXPECT_EQ(PixelY(t, 300), 9);
  EXPECT_EQ(RoundHalfEven(2.5), 2);  // halves to even
  EXPECT_EQ(RoundHalfEven(3.5), 4);
}

TEST(PaintDrawing, HotspotsAreShadedUnderTheLinesAndTheHoveredOneStandsOut) {
  TCrtez d = Frame();
  // The first number is what hovered is compared with, and the next four are the corners in
  // drawing units. The gap from x = 40 to 60 stays white and is probed at x = 50.
  d.Hotspots.push_back({5, 10, 10, 40, 40, 0, 0});
  d.Hotspots.push_back({6, 60, 10, 90, 40, 0, 0});
  AddLine(d, TLayer::Beton, false, 0, 25, 100, 25);  // through both
  for (int32_t hovered : {0, 5, 6}) {
    const TPainted p = Paint(d, 224, 124, hovered);
    const int y = PixelY(p.View, 35);
    EXPECT_EQ(p.Image.pixelColor(PixelX(p.View, 20), y), hovered == 5 ? kHoverColor : kHotspotColor);
    EXPECT_EQ(p.Image.pixelColor(PixelX(p.View, 70), y), hovered == 6 ? kHoverColor : kHotspotColor);
    EXPECT_EQ(p.Image.pixelColor(PixelX(p.View, 50), y), kWhite);
    EXPECT_EQ(p.Image.pixelColor(PixelX(p.View, 20), PixelY(p.View, 25)), Layer(TLayer::Beton))
        << "line over shading";
  }
  // The hover changes nothing but the shading.
  const TPainted a = Paint(d, 224, 124, 5), b = Paint(d, 224, 124, 6);
  // Counted so that the loop can't pass by finding two identical pictures.
  int differ = 0;
  for (int y = 0; y < a.Image.height(); ++y)
    for (int x = 0; x < a.Image.width(); ++x)
      if (a.Image.pixelColor(x, y) != b.Image.pixelColor(x, y)) {
        ++differ;
        const QColor c = a.Image.pixelColor(x, y);
        EXPECT_TRUE(c == kHoverColor || c == kHotspotColor);
      }
  EXPECT_GT(differ, 0);
}

TEST(PaintDrawing, PensGrowWithTheZoomButDashesStayThin) {
  TCrtez d = Frame();
  d.SizeUnit = 10;
  AddLine(d, TLayer::Armatura, false, 0, 30, 40, 30);   // 0.45 mm
  AddLine(d, TLayer::Armatura, true, 60, 30, 100, 30);  // dashed
  const TPainted small = Paint(d, 224, 124);            // scale 2: 0.45 * 2 * 10 = 9 px
  const TPainted large = Paint(d, 424, 224);            // scale 4: 18 px
  // x = 20 is the middle of the solid line, away from its ends. The frame's edges cross this
  // column too, but in another layer's colour, so they aren't counted.
  const int thinX = PixelX(small.View, 20), thickX = PixelX(large.View, 20);
  EXPECT_NEAR(RunInColumn(small.Image, thinX, Layer(TLayer::Armatura)), 9, 1);
  EXPECT_NEAR(RunInColumn(large.Image, thickX, Layer(TLayer::Armatura)), 18, 1);

  // The dashed line: one pixel high, with gaps along it.
  const int y = PixelY(large.View, 30);
  int on = 0, off = 0;
  // Starts and stops two units inside the line's ends. At scale 4 that is 144 columns, from pixel
  // 260 up to 404.
  for (int x = PixelX(large.View, 62); x < PixelX(large.View, 98); ++x) {
    const QColor c = large.Image.pixelColor(x, y);
    on += c == Layer(TLayer::Armatura);
    off += c == kWhite;
    // A pen that grew like the solid one would be 18 pixels high here and cover these rows.
    EXPECT_EQ(large.Image.pixelColor(x, y - 2), kWhite);
    EXPECT_EQ(large.Image.pixelColor(x, y + 2), kWhite);
  }
  EXPECT_GT(on, 40);
  EXPECT_GT(off, 10);
}

TEST(PaintDrawing, ShapesFilledClosedAndOpen) {
  TCrtez d = Frame();
  AddPolyline(d, TLayer::Lezaj, {{5, 5}, {25, 5}, {25, 20}, {5, 20}},
              {.Filled = true});  // filled, even unclosed
  AddPolyline(d, TLayer::ModelTlak, {{30, 5}, {50, 5}, {50, 20}, {30, 20}}, {.Closed = true});
  AddPolyline(d, TLayer::ModelVlak, {{55, 5}, {75, 5}, {75, 20}, {55, 20}}, {});
  AddCircle(d, TLayer::Armatura, true, 85, 35, 5);
  AddCircle(d, TLayer::ModelTlak, false, 85, 12, 5);
  const TPainted p = Paint(d, 424, 224);
  // Takes drawing coordinates, so the probes below can be read against the shapes above.
  const auto at = [&](double x, double y) {
    return p.Image.pixelColor(PixelX(p.View, x), PixelY(p.View, y));
  };
  EXPECT_EQ(at(15, 12), Layer(TLayer::Lezaj));
  EXPECT_EQ(at(40, 12), kWhite);
  EXPECT_EQ(at(40, 20), Layer(TLayer::ModelTlak)) << "closing edge of the closed outline";
  EXPECT_EQ(at(65, 5), Layer(TLayer::ModelVlak));
  EXPECT_EQ(at(55, 12), kWhite) << "an open polyline has no closing edge";
  EXPECT_EQ(at(85, 35), Layer(TLayer::Armatura));
  EXPECT_EQ(at(85, 12), kWhite);
  EXPECT_EQ(at(80, 12), Layer(TLayer::ModelTlak));
}

TEST(PaintDrawing, TextsAreNeverSmallerThanEightPixels) {
  TCrtez d = Frame();
  AddText(d, TLayer::Tekst, TAlign::Left, 10, 10, 0.01, 0, "HHHH");
  const TPainted p = Paint(d, 224, 124);
  // The anchor is at pixel (32, 92), so the cut-out covers columns 30 to 89 and rows 72 to 93. The
  // frame's lines, at 12 and 212 across and 12 and 112 down, stay outside and Ink measures the
  // text alone.
  QImage part = p.Image.copy(PixelX(p.View, 10) - 2, PixelY(p.View, 10) - 20, 60, 22);
  const QRect ink = Ink(part);
  // An 8-pixel em: capitals about 6 pixels high, four of them about 20 wide.
  EXPECT_GE(ink.height(), 5);
  EXPECT_LE(ink.height(), 7);
  EXPECT_GE(ink.width(), 15);
}

class MarkupTextTest : public ::testing::Test {
 protected:
  // Draws at the fixed anchor (200, 200) with size 40 on a fresh white image. The picture stays in
  // img until the next call replaces it.
  QRect Draw(const std::string& text, TAlign align, int angle) {
    img = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawMarkupText(p, 200, 200, text, Qt::black, align, angle, 40);
    p.end();
    return Ink(img);
  }
  QImage img;
};

TEST_F(MarkupTextTest, BaselineAnchorWithEachAlignment) {
  const QRect left = Draw("HHH", TAlign::Left, 0);
  EXPECT_NEAR(left.bottom(), 199, 1) << "capitals stand on the baseline";
  // Capitals are taken as 0.716 of the size, so the top is expected near 200 - 28.64 = 171.4.
  EXPECT_NEAR(left.top(), 200 - 0.716 * 40, 2);
  EXPECT_NEAR(left.left(), 200, 4);
  const QRect right = Draw("HHH", TAlign::Right, 0);
  EXPECT_NEAR(right.right(), 200, 4);
  EXPECT_EQ(right.width(), left.width());
  const QRect centre = Draw("HHH", TAlign::Centre, 0);
  EXPECT_NEAR(centre.center().x(), 200, 2);
  EXPECT_EQ(centre.bottom(), left.bottom());
}

TEST_F(MarkupTextTest, RotatedCounterClockwiseReadsUpwards) {
  const QRect up = Draw("HHH", TAlign::Left, 90);
  const QRect flat = Draw("HHH", TAlign::Left, 0);
  EXPECT_NEAR(up.right(), 199, 1) << "baseline on the anchor's column";
  EXPECT_NEAR(up.bottom(), 200, 4) << "the text starts at the anchor and runs up";
  // A quarter turn swaps the sides of the ink box, so width and height must change places exactly.
  EXPECT_EQ(up.height(), flat.width());
  EXPECT_EQ(up.width(), flat.height());
}

TEST_F(MarkupTextTest, SymbolsAreDrawnAsTheirCharacters) {
  Draw("@d16 @a", TAlign::Left, 0);
  // Kept aside because the next Draw assigns a new image to img.
  const QImage markup = img;
  // The literal is split after \x98 because a hex escape takes in every hex digit that follows,
  // and would swallow the 16.
  Draw(
      "\xC3\x98"
      "16 \xCE\xB1",
      TAlign::Left, 0);  // "Ø16 α"
  EXPECT_EQ(markup, img);
  EXPECT_TRUE(Draw("", TAlign::Left, 0).isNull());
}

}  // namespace
}  // namespace kavrok
