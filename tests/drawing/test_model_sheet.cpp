/*
 * Checks the strut-and-tie sheet by building it from a sample input and result and then searching
 * the drawing for what it must contain. The fixture keeps input, result and drawing as members, so
 * a test changes a value, calls Build again and looks at the same drawing. Because of that reuse,
 * the tests also rely on a build replacing the earlier content. Expected positions come from the
 * result's own geometry and the sheet's size unit rather than from fixed coordinates.
 */
#include <gtest/gtest.h>

#include "drawing/sample_result.h"
#include "drawing/sheet_probe.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

using probe::Count;
using probe::Text;

class ModelSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::Input(in);
    r = sample::Result();
  }
  void Build() { BuildModelSheet(d, in, r); }
  // Counts arrows by their heads, the filled polylines on the text layer; the other polylines
  // there are unfilled and do not count.
  int ArrowHeads() const {
    int n = 0;
    for (const TElement& e : d.Elements)
      n += e.Kind == TElementKind::Polyline && e.Filled && e.Layer == TLayer::Tekst;
    return n;
  }

  TUlaz in;
  TRez r;
  TCrtez d;
};

TEST_F(ModelSheet, EmptyWithoutAValidResult) {
  Build();
  // Makes sure the first build drew something, so the empty drawing after the second shows that
  // old elements were removed.
  ASSERT_FALSE(d.Elements.empty());
  r.OK = false;
  Build();
  EXPECT_TRUE(d.Elements.empty());
  EXPECT_TRUE(d.Hotspots.empty());
}

TEST_F(ModelSheet, ElementsByKindAndLayer) {
  Build();  // H = 70 drawn, F2 = 0 not
  const double u = (r.Ld + 0.5 * in.h) / 170;
  EXPECT_DOUBLE_EQ(d.SizeUnit, u);
  using K = std::pair<TElementKind, TLayer>;
  // The whole map is compared, so an element of an unlisted kind and layer fails the test just as
  // a wrong count does. Each dimension accounts for five polylines and one text, hence 25 and 5.
  const std::map<K, int> expected = {{{TElementKind::Polyline, TLayer::Beton}, 1},
                                     {{TElementKind::Polyline, TLayer::Lezaj}, 1},
                                     {{TElementKind::Polyline, TLayer::ModelTlak}, 3},  // struts
                                     {{TElementKind::Polyline, TLayer::ModelVlak}, 5},  // ties
                                     {{TElementKind::Circle, TLayer::ModelTlak}, 5},    // nodes
                                     {{TElementKind::Text, TLayer::Tekst}, 4 + 2},  // letters, two load texts
                                     {{TElementKind::Polyline, TLayer::Tekst}, 4},  // two arrows
                                     {{TElementKind::Text, TLayer::ModelTlak}, 2},  // D, cot
                                     {{TElementKind::Text, TLayer::ModelVlak}, 5},  // Zh, Zv twice, Z, Zv2
                                     {{TElementKind::Polyline, TLayer::Kote}, 25},  // five dimensions
                                     {{TElementKind::Text, TLayer::Kote}, 5}};
  EXPECT_EQ(probe::CountByKindAndLayer(d), expected);
  EXPECT_TRUE(d.Hotspots.empty());
}

TEST_F(ModelSheet, EightMembersDashedAndNothingElse) {
  Build();
  const double u = d.SizeUnit;
  int dashed = 0;
  for (const TElement& e : d.Elements) dashed += e.Dashed;
  // Three struts and five ties make eight. With each of them found dashed below, the total leaves
  // no room for another dashed element.
  EXPECT_EQ(dashed, 8);
  struct TMember {
    TLayer layer;
    double x1, y1, x2, y2;
  };
  // Two members end 1.5 units short of Ld, and the upper tie ends 18 units past xE, so those ends
  // move with the size unit.
  const TMember members[] = {{TLayer::ModelTlak, r.xF, r.Geo.yh, r.Geo.xE, r.Geo.yB},
                             {TLayer::ModelTlak, r.Geo.xE, r.Geo.yB, r.Ld - 1.5 * u, r.Geo.yB},
                             {TLayer::ModelTlak, r.xC, r.Geo.ym, r.xD, r.Geo.yB},
                             {TLayer::ModelVlak, r.xF, r.Geo.yh, r.Geo.xE + 18 * u, r.Geo.yh},
                             {TLayer::ModelVlak, r.Geo.xE, r.Geo.yB, r.Geo.xE, r.Geo.yh},
                             {TLayer::ModelVlak, r.Geo.xE, r.Geo.yh, r.xC, r.Geo.ym},
                             {TLayer::ModelVlak, r.xC, r.Geo.ym, r.Ld - 1.5 * u, r.Geo.ym},
                             {TLayer::ModelVlak, r.xD, r.Geo.yB, r.xD, r.Geo.ym}};
  for (const TMember& m : members) {
    const TElement* e = probe::Line(d, m.x1, m.y1, m.x2, m.y2, 1e-9);
    ASSERT_NE(e, nullptr) << m.x1 << "," << m.y1;
    EXPECT_TRUE(e->Dashed);
    EXPECT_EQ(e->Layer, m.layer);
  }
}

TEST_F(ModelSheet, ZeroTopLoadAndHorizontalForceLeaveOnlyTheReaction) {
  in.F2 = 0;
  in.H = 0;
  Build();
  EXPECT_EQ(ArrowHeads(), 1);
  EXPECT_NE(Text(d, "FEd,1 = 350,0 kN"), nullptr);
  EXPECT_FALSE(probe::HasTextStartingWith(d, "HEd"));
  // With both loads back, two more heads join the one that stays when they are zero.
  in.F2 = 50;
  in.H = 70;
  Build();
  EXPECT_EQ(ArrowHeads(), 3);
  EXPECT_NE(Text(d, "FEd,2 = 50,0 kN"), nullptr);
  EXPECT_NE(Text(d, "HEd = 70,0 kN"), nullptr);
}

TEST_F(ModelSheet, LowerStirrupLabelFollowsTheStirrupDirection) {
  for (bool kosaArm : {false, true}) {
    in.Kosi = true;
    in.KosaArm = kosaArm;
    Build();
    const double u = d.SizeUnit;
    const auto zv = probe::Texts(d, "Zv,Ed = 310,2");
    const TElement* zvk = Text(d, "Zv,k,Ed = 330,9");
    // With KosaArm the lower label changes its text and moves midway between xE and xC; otherwise
    // the upper text appears a second time, beside xE. The size is asserted first because zv[1] is
    // read afterwards.
    if (kosaArm) {
      ASSERT_EQ(zv.size(), 1u);
      ASSERT_NE(zvk, nullptr);
      EXPECT_DOUBLE_EQ(zvk->Points[0].x, (r.Geo.xE + r.xC) / 2 + 2.5 * u);
    } else {
      ASSERT_EQ(zv.size(), 2u);
      EXPECT_EQ(zvk, nullptr);
      EXPECT_DOUBLE_EQ(zv[1]->Points[0].x, r.Geo.xE + 1.5 * u);
      EXPECT_DOUBLE_EQ(zv[1]->Points[0].y, (r.Geo.yh + r.Geo.ym) / 2);
    }
  }
}

TEST_F(ModelSheet, ForcesAndLeverArmTexts) {
  in.Cot = 1.25;
  Build();
  // The last text is a product: zm = 700 times the cotangent 1.25 set above gives 875.
  for (const char* t : {"D = 456,7", "Zh,Ed = 120,4", "ZEd = 250,5", "Zv2,Ed = 280,0", "cot@t = 1,25",
                        "a = 190", "zk = 340", "zm = 700", "e = 60", "z@xcot@t = 875"})
    EXPECT_NE(Text(d, t), nullptr) << t;
  const TElement* cot = Text(d, "cot@t = 1,25");
  EXPECT_EQ(cot->Layer, TLayer::ModelTlak);
  const TElement* dd = Text(d, "D = 456,7");
  EXPECT_EQ(dd->Align, TAlign::Right);
  EXPECT_DOUBLE_EQ(dd->TextHeight, 2.3 * d.SizeUnit);
}

}  // namespace
}  // namespace kavrok
