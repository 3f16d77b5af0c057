// The three sheets of the built-in example and of its inclined twin, from the real calculation.
#include <gtest/gtest.h>

#include <set>

#include "base/numbers.h"
#include "design/design.h"
#include "drawing/sheet_probe.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

using K = std::pair<TElementKind, TLayer>;

// Runs the real calculation and counts what the sheets draw from it, so a changed count can come
// from the design as well as from the drawing code.
class ExampleSheets : public ::testing::Test {
 protected:
  // Restores the default input on each call, so a test can calculate both variants in turn without
  // carrying anything over.
  void Calc(bool inclined) {
    SetDefaultInput(in);
    in.Kosi = inclined;
    Calculate(in, r);
    ASSERT_TRUE(r.OK);
  }
  // Filled dots of a bar diameter in the section whose box starts at xOff.
  int SectionDots(const TCrtez& d, double xOff) const {
    // Sections stand side by side, so the x range from xOff to xOff + b is enough to tell their
    // dots apart. Both ends are exclusive.
    int n = 0;
    for (const TElement& e : d.Elements)
      n += e.Kind == TElementKind::Circle && e.Layer == TLayer::Armatura && e.Points[0].x > xOff &&
           e.Points[0].x < xOff + in.b;
    return n;
  }

  TUlaz in;
  TRez r;
};

TEST_F(ExampleSheets, InvalidResultLeavesModelAndReinforcementEmpty) {
  SetDefaultInput(in);
  // A zero load makes the calculation fail, which the assertion confirms before the sheets are
  // built.
  in.F1 = 0;
  Calculate(in, r);
  ASSERT_FALSE(r.OK);
  TCrtez m, s, g;
  // The stray lines prove that the two builders clear the drawing they are given even when they
  // draw nothing. The geometry sheet needs only the input, so it keeps its 12 hotspots and shows
  // "auto" for the length.
  AddLine(m, TLayer::Beton, false, 0, 0, 1, 1);
  AddLine(s, TLayer::Beton, false, 0, 0, 1, 1);
  BuildModelSheet(m, in, r);
  BuildReinforcementSheet(s, in, r);
  BuildGeometrySheet(g, in, r);
  EXPECT_TRUE(m.Elements.empty());
  EXPECT_TRUE(s.Elements.empty());
  EXPECT_EQ(g.Hotspots.size(), 12u);
  EXPECT_NE(probe::Text(g, "auto"), nullptr);
}

TEST_F(ExampleSheets, ModelSheetCounts) {
  Calc(false);
  TCrtez d;
  BuildModelSheet(d, in, r);
  // The whole map is compared, so an unexpected pair of kind and layer fails as well as a wrong
  // count.
  const std::map<K, int> expected = {
      {{TElementKind::Polyline, TLayer::Beton}, 1},     {{TElementKind::Polyline, TLayer::Lezaj}, 1},
      {{TElementKind::Polyline, TLayer::ModelTlak}, 3}, {{TElementKind::Polyline, TLayer::ModelVlak}, 5},
      {{TElementKind::Circle, TLayer::ModelTlak}, 5},   {{TElementKind::Text, TLayer::Tekst}, 6},
      {{TElementKind::Polyline, TLayer::Tekst}, 4},     {{TElementKind::Text, TLayer::ModelTlak}, 2},
      {{TElementKind::Text, TLayer::ModelVlak}, 5},     {{TElementKind::Polyline, TLayer::Kote}, 25},
      {{TElementKind::Text, TLayer::Kote}, 5}};
  EXPECT_EQ(probe::CountByKindAndLayer(d), expected);
}

TEST_F(ExampleSheets, ReinforcementSheetCounts) {
  for (bool inclined : {false, true}) {
    SCOPED_TRACE(inclined ? "inclined" : "vertical");
    Calc(inclined);
    TCrtez d;
    BuildReinforcementSheet(d, in, r);
    const int marks = static_cast<int>(r.Pozicije.size());
    // Labels: every mark; mark 8 only with inclined stirrups, mark 5 only with nU > 0.
    ASSERT_GT(r.nU, 0);
    ASSERT_EQ(FindPosition(r, EMark::InclinedStirrups) >= 0, inclined);
    // Every position gets one label, since the assertions above settle the two marks that may be
    // absent.
    const int labels = marks;
    // Bars in elevation: every bar, the bars of one layer of marks 3 and 7 once.
    std::set<std::tuple<int, long, long>> layers;
    int others = 0;
    for (const TSipka& s : r.Sipke) {
      // Bars of these marks that share the rounded second point lie behind each other in elevation
      // and are drawn once, so the set keeps one entry for them.
      if (s.Poz == 3 || s.Poz == 7)
        layers.insert({s.Poz, std::lround(s.Tocke[1].x), std::lround(s.Tocke[1].z)});
      else
        ++others;
    }
    EXPECT_EQ(layers.size(), r.Geo.nM2 > 0 ? 3u : 2u);
    // Counts the segment lengths written in the schedule. A shape of n points has n - 1 segments,
    // so a text at the last point is not counted, and neither is an empty one.
    int kote = 0;
    for (const TPozicija& p : r.Pozicije)
      for (size_t j = 0; j < p.Kote.size(); ++j) kote += !p.Kote[j].empty() && j + 1 < p.Oblik.size();
    // The set keeps each diameter once, as the recapitulation has one row per diameter however
    // many positions share it.
    std::set<int> phis;
    for (const TPozicija& p : r.Pozicije) phis.insert(p.Phi);
    const int diameters = static_cast<int>(phis.size());
    const int dims = r.nV > 1 ? 7 : 6;
    auto n = probe::CountByKindAndLayer(d);
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Beton}]), 4);  // elevation and three sections
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Lezaj}]), 1);
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Osi}]), 3);
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Armatura}]),
              others + static_cast<int>(layers.size()) + 3 + marks);
    // Each dimension is five polylines and one text. With dims = 7 that makes 50 lines and 10
    // texts.
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Kote}]), 5 * (dims + 3));
    EXPECT_EQ((n[{TElementKind::Text, TLayer::Kote}]), dims + 3);
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Tekst}]), 2 * labels);
    EXPECT_EQ((n[{TElementKind::Circle, TLayer::Tekst}]), labels);
    EXPECT_EQ((n[{TElementKind::Text, TLayer::Tekst}]), 2 * labels + 6 + 3 + 2 + 3);
    EXPECT_EQ((n[{TElementKind::Polyline, TLayer::Iskaz}]), (2 + marks + 7) + (2 + diameters + 1 + 5));
    EXPECT_EQ((n[{TElementKind::Text, TLayer::Iskaz}]), 6 + 5 * marks + kote + 4 + 4 * diameters + 2);
    // Section C-C at xD: the main bars and the two top bars; the U-loops end before it.
    const double u = d.SizeUnit, xOffC = r.Ld + 62 * u + 2 * (in.b + 28 * u);
    // The U-loops must end before the section plane, otherwise their dots would be added to the
    // main and top bars counted next.
    ASSERT_LT(r.xKrajH, r.xD);
    EXPECT_EQ(SectionDots(d, xOffC), r.nM + r.nG);
    // Nothing else than bars, label dots and section dots is a layer-1 circle.
    EXPECT_EQ((n[{TElementKind::Circle, TLayer::Armatura}]),
              labels + SectionDots(d, r.Ld + 62 * u) + SectionDots(d, r.Ld + 62 * u + in.b + 28 * u) +
                  SectionDots(d, xOffC));
    // Counted afresh, because reading n with [] inserts a zero entry for a missing pair and would
    // distort its size.
    EXPECT_EQ(probe::CountByKindAndLayer(d).size(), 12u);
  }
}

TEST_F(ExampleSheets, GeometrySheetOfTheExample) {
  Calc(false);
  TCrtez d;
  BuildGeometrySheet(d, in, r);
  EXPECT_EQ(d.Elements.size(), 76u);
  EXPECT_NE(probe::Text(d, "1700"), nullptr);  // the detail length of the result
  // The order of the keys is checked too, not only which ones are present.
  EXPECT_EQ(probe::Keys(d), (std::vector<int32_t>{1, 2, 13, 6, 5, 4, 9, 10, 11, 12, 3, 7}));
}

TEST_F(ExampleSheets, RecapitulationTotalIsTheResultMass) {
  Calc(false);
  TCrtez d;
  BuildReinforcementSheet(d, in, r);
  const TElement* total = probe::Text(d, "Ukupno");
  ASSERT_NE(total, nullptr);
  const auto mass = probe::Texts(d, FormatNum(1, r.Masa));
  ASSERT_FALSE(mass.empty());
  // The same number may appear elsewhere on the sheet, so the last match is taken and must stand
  // on the same line as "Ukupno".
  EXPECT_DOUBLE_EQ(mass.back()->Points[0].y, total->Points[0].y);
  EXPECT_NE(probe::Text(d, "Poz 3, 6, 7 prikazane su do duljine detalja Ld = 1700 mm."), nullptr);
}

}  // namespace
}  // namespace kavrok
