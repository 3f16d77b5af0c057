#include <gtest/gtest.h>

#include <cmath>

#include "design/input.h"
#include "design/result.h"
#include "drawing/sheet_probe.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

using probe::Hotspot;
using probe::Keys;
using probe::Text;

class GeometrySheet : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultInput(in); }
  void Build() { BuildGeometrySheet(d, in, r); }
  // Beam length drawn: x of the soffit at the break.
  double OutlineLength() const { return d.Elements.at(0).Points.at(3).x; }

  TUlaz in;
  TRez r;  // invalid unless a test says otherwise
  TCrtez d;
};

TEST_F(GeometrySheet, VerticalDapHasTwelveHotspotsInOrder) {
  Build();
  EXPECT_EQ(Keys(d), (std::vector<int32_t>{1, 2, 13, 6, 5, 4, 9, 10, 11, 12, 3, 7}));
  EXPECT_EQ(Text(d, "@a = 30,0@o"), nullptr);
  // Elements: outline, plate, 3 depth dims, 3 labels, 3 (dim + label), 3 loads
  // (line, head, text), length dim, section (box, dim, label, title, plate, dim, label).
  EXPECT_EQ(d.Elements.size(), 2u + 18 + 3 + 21 + 9 + 6 + 1 + 6 + 1 + 1 + 1 + 6 + 1);
}

TEST_F(GeometrySheet, InclinedDapAddsTheAngleBetweenLoadsAndLength) {
  in.Kosi = true;
  in.Alfa = 30;
  Build();
  EXPECT_EQ(Keys(d), (std::vector<int32_t>{1, 2, 13, 6, 5, 4, 9, 10, 11, 8, 12, 3, 7}));
  const double u = d.SizeUnit, hz = in.h - in.hk, tanA = std::tan(30 * 3.14159265358979 / 180);
  const double R = std::min(40 * u, 0.5 * hz);
  const TElement* angle = Text(d, "@a = 30,0@o");
  ASSERT_NE(angle, nullptr);
  EXPECT_EQ(angle->Layer, TLayer::Kote);
  EXPECT_EQ(angle->Align, TAlign::Left);
  EXPECT_NEAR(angle->Points[0].x, in.Kl + R * std::sin(M_PI / 12) + 1.5 * u, 1e-9);
  // The key-13 dimension starts its lower extension line at the foot of the face.
  const double foot = in.Kl + hz * tanA;
  EXPECT_NE(probe::Line(d, foot - u, 0, -38 * u - 1.5 * u, 0, 1e-9), nullptr);
  EXPECT_NEAR(d.Elements[0].Points[2].x, foot, 1e-9);
  // The arc: nine points from the vertical under the corner to the face direction.
  bool arc = false;
  for (const TElement& e : d.Elements)
    if (e.Kind == TElementKind::Polyline && e.Points.size() == 9) {
      arc = true;
      EXPECT_NEAR(e.Points[0].x, in.Kl, 1e-9);
      EXPECT_NEAR(e.Points[0].y, hz - R, 1e-9);
      EXPECT_NEAR((e.Points[8].x - in.Kl) / (hz - e.Points[8].y), tanA, 1e-9);
    }
  EXPECT_TRUE(arc);
}

TEST_F(GeometrySheet, InvalidResultDrawsTheEstimatedLengthAsAuto) {
  in.Kosi = true;
  Build();
  const double hz = in.h - in.hk, tanA = std::tan(in.Alfa * 3.14159265358979 / 180);
  const double L = hz * tanA + in.Kl + 1.5 * in.h + 200;
  EXPECT_NEAR(OutlineLength(), L, 1e-9);
  const THotspot* len = Hotspot(d, kKeyLdet);
  ASSERT_NE(len, nullptr);
  EXPECT_NEAR(len->AnchorX, L / 2, 1e-9);
  ASSERT_NE(Text(d, "auto"), nullptr);
  EXPECT_EQ(d.SizeUnit, 1.05 * (L + in.b + 0.45 * in.h + 0.3 * L) / 170);
}

TEST_F(GeometrySheet, ValidResultDrawsItsDetailLength) {
  r.OK = true;
  r.Ld = 1200;
  Build();
  EXPECT_DOUBLE_EQ(OutlineLength(), 1200);
  EXPECT_EQ(Text(d, "auto"), nullptr);
  const TElement* t = Text(d, "1200");
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->Points[0].x, 600);
}

TEST_F(GeometrySheet, LengthDimensionDropsBelowTheNibDimensionsForASmallRecess) {
  struct TCase {
    double h, hk;
    bool dropped;
  };
  for (TCase c : {TCase{2000, 400, false}, TCase{800, 450, true}, TCase{800, 750, true}}) {
    in.h = c.h;
    in.hk = c.hk;
    Build();
    const double u = d.SizeUnit, hz = in.h - in.hk;
    const double yDim = c.dropped ? hz - 40 * u : -8 * u;
    EXPECT_EQ(c.dropped, hz < 32 * u);
    const THotspot* len = Hotspot(d, kKeyLdet);
    ASSERT_NE(len, nullptr);
    EXPECT_NEAR(len->AnchorY, yDim + 0.9 * u, 1e-9) << c.hk;
    // It stays below the nib-length dimension either way.
    EXPECT_LT(yDim, hz - 32 * u + 1e-9);
  }
}

TEST_F(GeometrySheet, LoadsShowOneDecimalWithAComma) {
  in.F1 = 350;
  in.F2 = 12.34;
  in.H = 0;
  Build();
  const double u = d.SizeUnit;
  const TElement* f1 = Text(d, "FEd,1 = 350,0 kN");
  const TElement* f2 = Text(d, "FEd,2 = 12,3 kN");
  const TElement* hd = Text(d, "HEd = 0,0 kN");
  ASSERT_TRUE(f1 && f2 && hd);
  EXPECT_EQ(f1->Layer, TLayer::Tekst);
  EXPECT_EQ(f1->Align, TAlign::Right);
  EXPECT_EQ(f2->Align, TAlign::Left);
  EXPECT_DOUBLE_EQ(f1->TextHeight, 2.5 * u);
  // Each load text is clickable where it stands.
  const THotspot* h9 = Hotspot(d, kKeyF1);
  ASSERT_NE(h9, nullptr);
  EXPECT_EQ(h9->AnchorX, f1->Points[0].x);
  EXPECT_EQ(h9->AnchorY, f1->Points[0].y);
  EXPECT_EQ(HotspotKeyAt(d, h9->MinX, h9->MinY), kKeyF1);
  // The zero horizontal force is still drawn on this sheet.
  EXPECT_NE(probe::Line(d, 0, in.h - in.hk, -30 * u, in.h - in.hk, 1e-9), nullptr);
  // Dimensions have no decimals.
  EXPECT_NE(Text(d, "800"), nullptr);
  EXPECT_NE(Text(d, "450"), nullptr);
}

TEST_F(GeometrySheet, InconsistentInputStillDraws) {
  in.hk = 900;  // deeper than the beam: negative recess
  in.b = 0;
  Build();
  EXPECT_EQ(d.Hotspots.size(), 12u);
  double x0, y0, x1, y1;
  GetExtents(d, x0, y0, x1, y1);
  EXPECT_TRUE(std::isfinite(x0) && std::isfinite(y1));
}

}  // namespace
}  // namespace kavrok
