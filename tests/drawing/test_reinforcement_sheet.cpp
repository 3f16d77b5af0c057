#include <gtest/gtest.h>

#include <algorithm>

#include "design/markup.h"
#include "design/search.h"
#include "drawing/font.h"
#include "drawing/sample_result.h"
#include "drawing/sheet_probe.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

using probe::Text;

class ReinforcementSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    sample::Input(in);
    r = sample::Result();
  }
  void Build() { BuildReinforcementSheet(d, in, r); }
  // Bar polylines of the elevation that start at (x, z).
  int ElevationBarsFrom(double x, double z) const {
    int n = 0;
    for (const TElement& e : d.Elements)
      n += e.Kind == TElementKind::Polyline && e.Layer == TLayer::Armatura && !e.Points.empty() &&
           e.Points[0] == TT2{x, z};
    return n;
  }
  // Filled bar dots of a section standing at xOff, sorted.
  TNizT2 Dots(double xOff, double radius) const {
    TNizT2 out;
    for (const TElement& e : d.Elements)
      if (e.Kind == TElementKind::Circle && e.Layer == TLayer::Armatura && e.Filled && e.Radius == radius &&
          e.Points[0].x >= xOff && e.Points[0].x <= xOff + in.b)
        out.push_back(e.Points[0]);
    std::sort(out.begin(), out.end(), [](TT2 a, TT2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return out;
  }
  // The concrete outline of a section: the closed layer-0 rectangle starting at x.
  const TElement* SectionBox(double xOff) const {
    for (const TElement& e : d.Elements)
      if (e.Kind == TElementKind::Polyline && e.Layer == TLayer::Beton && e.Points.size() == 4 &&
          e.Points[0].x == xOff)
        return &e;
    return nullptr;
  }

  TUlaz in;
  TRez r;
  TCrtez d;
};

TEST_F(ReinforcementSheet, EmptyWithoutAValidResult) {
  r.OK = false;
  Build();
  EXPECT_TRUE(d.Elements.empty());
  EXPECT_TRUE(d.Hotspots.empty());
}

TEST_F(ReinforcementSheet, SizeUnitStepsWithTheDepth) {
  struct TCase {
    double h, u;
  };
  for (TCase c : {TCase{800, 10}, TCase{1100, 10}, TCase{1101, 15}, TCase{1800, 15}, TCase{1801, 20}}) {
    EXPECT_EQ(ReinforcementSizeUnit(c.h), c.u) << c.h;
    in.h = c.h;
    Build();
    EXPECT_EQ(d.SizeUnit, c.u) << c.h;
  }
}

TEST_F(ReinforcementSheet, BarsOfOneLayerOnceInElevationButDotsApartInASection) {
  Build();
  EXPECT_EQ(ElevationBarsFrom(380, 350), 1);   // two main bars, one line
  EXPECT_EQ(ElevationBarsFrom(37, 530), 1);    // two top bars, one line
  EXPECT_EQ(ElevationBarsFrom(1400, 400), 1);  // U-loops at two heights: both drawn
  EXPECT_EQ(ElevationBarsFrom(1400, 440), 1);
  // Section C-C stands third, cut at xD (1215): main bars, top bars and both legs of each loop.
  const double u = 10, xOffC = r.Ld + 62 * u + 2 * (in.b + 28 * u);
  EXPECT_EQ(Dots(xOffC, 8), (TNizT2{{xOffC + 60, 50}, {xOffC + 340, 50}}));
  EXPECT_EQ(Dots(xOffC, 7), (TNizT2{{xOffC + 70, 740}, {xOffC + 330, 740}}));
  EXPECT_EQ(Dots(xOffC, 10).size(), 4u);
  // Stirrup legs never make dots, however many stirrups stand in the section.
  EXPECT_TRUE(Dots(xOffC, 5).empty());
}

TEST_F(ReinforcementSheet, SectionConcreteThroughTheNibAndAnInclinedFace) {
  Build();
  const double u = 10, xOffA = r.Ld + 62 * u, xOffB = xOffA + in.b + 28 * u;
  const TElement* a = SectionBox(xOffA);
  const TElement* b = SectionBox(xOffB);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Points[0].y, 0);     // A-A behind a vertical dap: full depth
  EXPECT_EQ(b->Points[0].y, r.hz);  // B-B through the nib
  EXPECT_EQ(b->Points[2].y, in.h);
  EXPECT_NE(Text(d, "B-B"), nullptr);

  // Inclined face: Kl = 300, hz = 350, tan = 0.5, so the face runs from x = 300 to 475.
  in.Kosi = true;
  r.TgAlfa = 0.5;
  struct TCase {
    double xCut, yb;
  };
  for (TCase c : {TCase{300, 350}, TCase{400, 150}, TCase{475, 0}, TCase{1000, 0}}) {
    EXPECT_DOUBLE_EQ(SectionSoffit(in, r, c.xCut), c.yb) << c.xCut;
    TCrtez s;
    s.SizeUnit = 10;
    AddSection(s, in, r, 5000, 0, c.xCut, "X-X", EMark::DapStirrups);
    EXPECT_EQ(s.Elements[0].Points, (TNizT2{{5000, c.yb}, {5400, c.yb}, {5400, 800}, {5000, 800}}));
  }
}

TEST_F(ReinforcementSheet, SectionStirrupNearestTheCutEarlierOfTwoEquallyNear) {
  TCrtez s;
  s.SizeUnit = 10;
  // Beam stirrups stand at 590, 740, ...; 665 lies halfway between the first two.
  AddSection(s, in, r, 0, 0, 665, "C-C", EMark::BeamStirrups);
  const TElement* stirrup = nullptr;
  for (const TElement& e : s.Elements)
    if (e.Kind == TElementKind::Polyline && e.Layer == TLayer::Armatura) stirrup = &e;
  ASSERT_NE(stirrup, nullptr);
  // Rounded with four segments per bend: 2 ends + 5 corners × 5 points.
  EXPECT_EQ(stirrup->Points.size(), 27u);
  EXPECT_NEAR(stirrup->Points.front().x, r.Sipke[10].Tocke[0].y, 1e-9);  // the stirrup at 590

  // No bar of the mark: concrete, title, dimension and dots, but no stirrup.
  TCrtez none;
  none.SizeUnit = 10;
  AddSection(none, in, r, 0, 0, 665, "C-C", EMark::NibLoops);
  EXPECT_EQ(probe::Count(none, TElementKind::Polyline, TLayer::Armatura), 0);
  EXPECT_EQ(probe::Count(none, TElementKind::Circle, TLayer::Armatura), 8);
}

TEST_F(ReinforcementSheet, CutThroughASegmentEndStillMakesADot) {
  TCrtez s;
  s.SizeUnit = 10;
  AddSection(s, in, r, 0, 0, 380, "X-X",
             EMark{0});  // no stirrup; the hook legs of the main bars stand at 380
  int main = 0;
  for (const TElement& e : s.Elements) main += e.Kind == TElementKind::Circle && e.Radius == 8;
  EXPECT_EQ(main, 2);  // the horizontal runs only; the vertical hook legs are not along the beam
}

TEST_F(ReinforcementSheet, DimensionsAndOptionalLabels) {
  // Mark numbers in the label bubbles, in drawing order.
  auto bubbles = [this] {
    std::vector<std::string> marks;
    for (const TElement& e : d.Elements)
      if (e.Kind == TElementKind::Text && e.Layer == TLayer::Tekst && e.Align == TAlign::Centre &&
          e.TextHeight == 23)
        marks.push_back(e.Text);
    return marks;
  };
  Build();
  EXPECT_NE(Text(d, "2x60"), nullptr);
  EXPECT_NE(Text(d, "vilice grede s=150"), nullptr);
  EXPECT_NE(Text(d, "1700"), nullptr);
  // nU = 0 leaves out mark 5, a vertical dap mark 8.
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"4", "2", "7", "3", "6", "1"}));
  EXPECT_NE(Text(d, "2 @d20 L=2250"), nullptr);
  EXPECT_TRUE(d.Hotspots.empty());

  r.nV = 1;
  r.nU = 2;
  r.Pozicije.push_back(sample::Mark(5, 10, 2, 2360));
  Build();
  EXPECT_EQ(Text(d, "0x60"), nullptr);
  EXPECT_EQ(Text(d, "2x60"), nullptr);
  // The label of the short-nib loops points at the lowest of their bars.
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"4", "2", "7", "3", "6", "1"}));
  for (double z : {590.0, 660.0})
    r.Sipke.push_back(sample::Bar(5, 10, 30, {{1400, 60, z}, {40, 60, z}, {40, 340, z}, {1400, 340, z}}));
  Build();
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"4", "2", "7", "3", "6", "1", "5"}));
  EXPECT_NE(Text(d, "2 @d10 L=2360"), nullptr);
  const auto dotAt = [this](double x, double y) {
    for (const TElement& e : d.Elements)
      if (e.Kind == TElementKind::Circle && e.Filled && e.Points[0] == TT2{x, y}) return true;
    return false;
  };
  EXPECT_TRUE(dotAt(r.xKrajH - 20, 590));

  // A mark missing from the list gets no label.
  r.Pozicije.erase(r.Pozicije.begin() + 3);  // mark 4
  Build();
  EXPECT_EQ(bubbles(), (std::vector<std::string>{"2", "7", "3", "6", "1", "5"}));
}

TEST_F(ReinforcementSheet, InclinedStirrupsLabelMarkEight) {
  in.Kosi = true;
  r.Pozicije.push_back(sample::Mark(8, 14, 1, 1880));
  TSipka s8 = sample::Stirrup(8, 14, 360, 37, 363, 37, 480);
  s8.Tocke[3].x = 420;  // bottom of the inclined stirrup lies further from the end
  r.Sipke.push_back(s8);
  for (bool kosaArm : {false, true}) {
    in.KosaArm = kosaArm;
    Build();
    const TElement* label = Text(d, "1 @d14 L=1880");
    EXPECT_EQ(label != nullptr, kosaArm);
    if (kosaArm) {
      // The leader starts half way between the stirrup's foot and xE, at 0.6·hz.
      EXPECT_NE(probe::Line(d, (420 + r.Geo.xE) / 2, 0.6 * r.hz, 0.1 * in.Kl, 0.2 * r.hz), nullptr);
    }
  }
}

TEST(BarLabel, ShelfBubbleAndTextOnEitherSide) {
  TRez r = sample::Result();
  for (bool right : {true, false}) {
    TCrtez d;
    d.SizeUnit = 10;
    AddBarLabel(d, r, EMark::MainBars, 500, 50, 520, -300, right);
    ASSERT_EQ(d.Elements.size(), 6u);
    const std::string label = "2 @d16 L=1920";
    const double s = right ? 1 : -1, rb = 22, w = TextWidth(label, 23);
    EXPECT_EQ(d.Elements[0].Kind, TElementKind::Circle);
    EXPECT_TRUE(d.Elements[0].Filled);
    EXPECT_EQ(d.Elements[0].Radius, 5);
    EXPECT_EQ(d.Elements[1].Points, (TNizT2{{500, 50}, {520, -300}}));
    EXPECT_NEAR(d.Elements[2].Points[1].x, 520 + s * (2 * rb + w + 15), 1e-9);
    EXPECT_EQ(d.Elements[3].Points[0], (TT2{520 + s * rb, -300 + rb}));
    EXPECT_FALSE(d.Elements[3].Filled);
    EXPECT_EQ(d.Elements[4].Text, "3");
    EXPECT_NEAR(d.Elements[4].Points[0].y, -300 + rb - 11.5, 1e-9);
    EXPECT_EQ(d.Elements[5].Text, label);
    EXPECT_EQ(d.Elements[5].Align, right ? TAlign::Left : TAlign::Right);
    EXPECT_EQ(d.Elements[5].Points[0], (TT2{520 + s * (2 * rb + 10), -292}));
  }
  TCrtez none;
  AddBarLabel(none, r, EMark::NibLoops, 0, 0, 10, 10, true);
  EXPECT_TRUE(none.Elements.empty());
}

TEST(SectionMark, DashedLineWithALetterAtEachEnd) {
  TCrtez d;
  d.SizeUnit = 10;
  AddSectionMark(d, "A", 340, -50, 850);
  ASSERT_EQ(d.Elements.size(), 3u);
  EXPECT_TRUE(d.Elements[0].Dashed);
  EXPECT_EQ(d.Elements[0].Layer, TLayer::Osi);
  EXPECT_EQ(d.Elements[1].Points[0], (TT2{340, 865}));
  EXPECT_EQ(d.Elements[2].Points[0], (TT2{340, -95}));
  EXPECT_EQ(d.Elements[2].TextHeight, 30);
}

}  // namespace
}  // namespace kavrok

namespace kavrok {
namespace {

// A bar makes a dot in a section only where it runs more than 30 mm along
// the beam through the cut; the dot lies where the bar crosses the cut.
TEST_F(ReinforcementSheet, DotsOnlyForBarsRunningAlongTheBeam) {
  struct Case {
    double x0, x1;  // the segment, cut at x = 1000
    bool dot;
  } cases[] = {{990, 1020, false}, {985, 1015.5, true}, {1000, 1000, false}, {990, 1019, false},
               {800, 1200, true},  {1000, 1031, true},  {1001, 1200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x0) + " to " + std::to_string(c.x1));
    TRez bars = r;
    bars.Sipke.clear();
    AddBar(bars, EMark{9}, 6, {Pt3(c.x0, 100, 200), Pt3(c.x1, 160, 500)}, 0);  // a mark of no design
    TCrtez s;
    s.SizeUnit = 10;
    AddSection(s, in, bars, 0, 0, 1000, "X-X", EMark::BeamStirrups);
    std::vector<TT2> dots;
    for (const TElement& e : s.Elements)
      if (e.Kind == TElementKind::Circle && e.Filled && e.Radius == 3) dots.push_back(e.Points[0]);
    ASSERT_EQ(dots.size(), c.dot ? 1u : 0u);
    if (!c.dot) continue;
    const double t = (1000 - c.x0) / (c.x1 - c.x0);
    EXPECT_NEAR(dots[0].x, 100 + 60 * t, 1e-9);
    EXPECT_NEAR(dots[0].y, 200 + 300 * t, 1e-9);
  }
}

}  // namespace
}  // namespace kavrok
