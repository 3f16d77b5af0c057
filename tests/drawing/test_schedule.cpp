/*
 * Checks the bar schedule, its recapitulation by diameter and the notes below it. Each test fills
 * the result with hand-made marks, draws both tables at x = 0 with their top at y0, and looks up
 * texts and lines by content or position. Coordinates are multiples of the size unit u, with y
 * growing upwards, so lower rows have smaller y. The schedule spans 0 to 146u and the
 * recapitulation starts at 156u.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/numbers.h"
#include "design/bargeom.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/sheet_probe.h"
#include "drawing/sheets.h"

namespace kavrok {
namespace {

using probe::Text;

// Takes the length in millimetres; the tables print it in metres. The shape needs one length text
// per segment, so one fewer than its points.
TPozicija Mark(int poz, int phi, int kom, double len, TNizT2 shape, TNizStr kote) {
  TPozicija p;
  p.Poz = poz;
  p.Phi = phi;
  p.Kom = kom;
  p.Duljina = len;
  p.Oblik = std::move(shape);
  p.Kote = std::move(kote);
  return p;
}

class Schedule : public ::testing::Test {
 protected:
  // Only the fields the schedule tests need are set; the list of marks stays empty until a test
  // fills it.
  void SetUp() override {
    SetDefaultInput(in);
    r.OK = true;
    r.Ld = 1710;
    d.SizeUnit = u;
  }
  // Texts of the recapitulation column centred at xr + cx·u, top row first.
  std::vector<std::string> RecapColumn(double cx) const {
    // Keyed by negated y, so an ascending sort puts the top row first. The limit at y0 - 7u keeps
    // the header and the title out of the column.
    std::vector<std::pair<double, std::string>> cells;
    for (const TElement& e : d.Elements)
      if (e.Kind == TElementKind::Text && e.Layer == TLayer::Iskaz &&
          std::abs(e.Points[0].x - (156 + cx) * u) < 1e-9 && e.Points[0].y < y0 - 7 * u)
        cells.push_back({-e.Points[0].y, e.Text});
    std::sort(cells.begin(), cells.end());
    std::vector<std::string> out;
    for (auto& c : cells) out.push_back(c.second);
    return out;
  }

  const double u = 10, y0 = -500;
  TUlaz in;
  TRez r;
  TCrtez d;
};

TEST_F(Schedule, RecapitulationByAscendingDiameterSumsMarksOfOneDiameter) {
  // Diameters come unsorted and 12 appears twice, so both the ordering and the merging are
  // exercised.
  r.Pozicije = {Mark(1, 12, 4, 1500, {{0, 0}, {1000, 0}}, {"1000"}),
                Mark(2, 8, 6, 2000, {{0, 0}, {100, 0}}, {""}), Mark(3, 12, 2, 2250, {{0, 0}, {1, 0}}, {""}),
                Mark(4, 10, 3, 1000, {{0, 0}, {1, 0}}, {""})};
  // Deliberately unlike the sum of the rows, which is near 16 kg at usual steel masses, so 12,3
  // can only come from this field.
  r.Masa = 12.34;
  AddBarSchedule(d, in, r, 0, y0);

  EXPECT_EQ(RecapColumn(8), (std::vector<std::string>{"8", "10", "12", "Ukupno"}));
  const double m12 = 1.5 * 4 + 2.25 * 2;  // 10,50 m
  // The length column has no cell in the total row, so three texts against four in the first
  // column. For diameter 8, six bars of 2 m give 12,00.
  EXPECT_EQ(RecapColumn(26), (std::vector<std::string>{"12,00", "3,00", "10,50"}));
  EXPECT_EQ(RecapColumn(42),
            (std::vector<std::string>{FormatNum(3, BarMassPerMetre(8)), FormatNum(3, BarMassPerMetre(10)),
                                      FormatNum(3, BarMassPerMetre(12))}));
  // The total is the result's mass, not a sum of the rounded rows.
  const auto masses = RecapColumn(58);
  ASSERT_EQ(masses.size(), 4u);
  EXPECT_EQ(masses[2], FormatNum(1, BarMassPerMetre(12) * m12));
  EXPECT_EQ(masses[3], "12,3");

  // Schedule rows keep the list order, lengths in metres with two decimals.
  const TElement* row1 = Text(d, "1,50");
  const TElement* total1 = Text(d, "6,00");
  ASSERT_TRUE(row1 && total1);
  EXPECT_DOUBLE_EQ(row1->Points[0].x, 115 * u);
  // Rows are 15u high and the text stands 8.6u below the row's top: -500 - 70 - 86 = -656. The
  // third row lies 30u lower, at -956.
  EXPECT_DOUBLE_EQ(row1->Points[0].y, y0 - 7 * u - 8.6 * u);
  EXPECT_DOUBLE_EQ(total1->Points[0].x, 135 * u);
  const TElement* row3 = Text(d, "2,25");
  ASSERT_TRUE(row3);
  EXPECT_DOUBLE_EQ(row3->Points[0].y, y0 - 7 * u - 30 * u - 8.6 * u);
}

TEST_F(Schedule, NotesAndTitlesBelowTheTotal) {
  in.Beton = "C35/45";
  in.Cnom = 35;
  in.Pozicija = "POS 7";
  r.Pozicije = {Mark(1, 12, 4, 1500, {{0, 0}, {1000, 0}}, {"1000"})};
  AddBarSchedule(d, in, r, 0, y0);
  {
    // Without a position the title ends with the steel grade, not with " - ".
    TCrtez bare;
    // A copy, so that clearing the position leaves the fixture's input alone.
    TUlaz none = in;
    none.Pozicija.clear();
    AddBarSchedule(bare, none, r, 0, y0);
    EXPECT_NE(Text(bare, "ISKAZ ARMATURE B500B"), nullptr);
  }
  const TElement* title = Text(d, "ISKAZ ARMATURE B500B - POS 7");
  const TElement* recap = Text(d, "REKAPITULACIJA");
  ASSERT_TRUE(title && recap);
  EXPECT_EQ(title->Layer, TLayer::Tekst);
  EXPECT_DOUBLE_EQ(recap->Points[0].x, 156 * u);
  EXPECT_DOUBLE_EQ(recap->Points[0].y, y0 + 2 * u);
  // One row, the total row: bottom at y0 - 21u.
  const double T = y0 - 21 * u;
  const TElement* n1 = Text(d, "Beton C35/45, armatura B500B, c,nom = 35 mm.");
  const TElement* n2 = Text(d, "Mjere vilica su vanjske; duljine su po osi sipke.");
  const TElement* n3 = Text(d, "Poz 3, 6, 7 prikazane su do duljine detalja Ld = 1710 mm.");
  ASSERT_TRUE(n1 && n2 && n3);
  EXPECT_DOUBLE_EQ(n1->Points[0].y, T - 7 * u);
  EXPECT_DOUBLE_EQ(n2->Points[0].y, T - 12 * u);
  EXPECT_DOUBLE_EQ(n3->Points[0].y, T - 17 * u);
  for (const TElement* n : {n1, n2, n3}) {
    EXPECT_EQ(n->Layer, TLayer::Tekst);
    EXPECT_EQ(n->Align, TAlign::Left);
    EXPECT_DOUBLE_EQ(n->Points[0].x, 156 * u);
  }
  EXPECT_NE(probe::Line(d, 156 * u, T, 222 * u, T), nullptr);
}

// With no marks the tables keep their headers and the total prints the result's unset mass as 0,0.
TEST_F(Schedule, EmptyResultStillHasBothTablesTotalAndNotes) {
  AddBarSchedule(d, in, r, 0, y0);
  for (const char* t : {"Poz", "Oblik i mjere [mm]", "@d", "kom", "L [m]", "uk.L [m]", "@d [mm]", "kg/m",
                        "masa [kg]", "Ukupno", "0,0"})
    EXPECT_NE(Text(d, t), nullptr) << t;
  EXPECT_TRUE(probe::HasTextStartingWith(d, "Poz 3, 6, 7"));
  // The schedule's seven column lines run from the top to under the header.
  for (double c : {0, 12, 82, 94, 106, 124, 146})
    EXPECT_NE(probe::Line(d, c * u, y0, c * u, y0 - 7 * u), nullptr) << c;
}

TEST_F(Schedule, StraightBarScaledByItsWidthWithItsLengthOverIt) {
  r.Pozicije = {Mark(3, 16, 2, 2400, {{0, 0}, {2400, 0}}, {"2400"})};
  AddBarSchedule(d, in, r, 0, y0);
  const TElement* sketch = nullptr;
  for (const TElement& e : d.Elements)
    if (e.Kind == TElementKind::Polyline && e.Layer == TLayer::Armatura) sketch = &e;
  ASSERT_NE(sketch, nullptr);
  // Middle of the first row: 7u of header and half of the 15u row, so -500 - 70 - 75 = -645.
  const double rowMid = y0 - 7 * u - 7.5 * u;
  ASSERT_EQ(sketch->Points.size(), 2u);
  // A straight bar has no height to scale by, so its width alone sets the scale: 2400 mm fill 46u,
  // centred at 47u in the column from 12u to 82u.
  EXPECT_NEAR(sketch->Points[0].x, 24 * u, 1e-9);
  EXPECT_NEAR(sketch->Points[1].x, 70 * u, 1e-9);
  EXPECT_NEAR(sketch->Points[0].y, rowMid, 1e-9);
  const TElement* kota = Text(d, "2400");
  ASSERT_NE(kota, nullptr);
  EXPECT_DOUBLE_EQ(kota->Points[0].x, 47 * u);
  EXPECT_DOUBLE_EQ(kota->Points[0].y, rowMid + 0.8 * u);
  EXPECT_DOUBLE_EQ(kota->TextHeight, 2.1 * u);
}

TEST_F(Schedule, SegmentLengthsUnderOverAndBesideTheSketch) {
  // A U: bottom leg under the mid-height, top legs over it, the steep side beside it.
  r.Pozicije = {Mark(1, 12, 2, 1500, {{600, 200}, {0, 200}, {0, 0}, {600, 0}}, {"600t", "200", "600b"})};
  AddBarSchedule(d, in, r, 0, y0);
  // The smaller scale wins so that the sketch fits both ways. Here 85 / 200 = 0.425 is below 460 /
  // 600 = 0.767, so the height governs and the U is 255 wide.
  const double G = std::min(8.5 * u / 200, 46 * u / 600);
  const double rowMid = y0 - 7 * u - 7.5 * u;
  const TElement* top = Text(d, "600t");
  const TElement* side = Text(d, "200");
  const TElement* bottom = Text(d, "600b");
  ASSERT_TRUE(top && side && bottom);
  EXPECT_NEAR(top->Points[0].y, rowMid + 100 * G + 0.8 * u, 1e-9);
  EXPECT_NEAR(bottom->Points[0].y, rowMid - 100 * G - 3 * u, 1e-9);
  EXPECT_EQ(side->Align, TAlign::Left);
  // The steep side is the sketch's left edge, 300G left of the centre: 470 - 127.5 + 12 = 354.5.
  EXPECT_NEAR(side->Points[0].x, 47 * u - 300 * G + 1.2 * u, 1e-9);
  EXPECT_NEAR(side->Points[0].y, rowMid - 1 * u, 1e-9);

  // An empty length text draws nothing for its segment.
  TCrtez e;
  e.SizeUnit = u;
  r.Pozicije[0].Kote = {"", "", ""};
  AddBarSchedule(e, in, r, 0, y0);
  // Exactly the three length texts are gone; the sketch and the table are still drawn.
  EXPECT_EQ(e.Elements.size() + 3, d.Elements.size());
}

}  // namespace
}  // namespace kavrok
