#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "design/search.h"

using namespace kavrok;

namespace {

// The example input with the arrangement its calculation ends with.
struct ExampleModel : ::testing::Test {
  TUlaz u;
  TRez r;
  TProba p;
  TLoopPitchCache pitches;
  void SetUp() override {
    SetDefaultInput(u);
    p = {20, 2, 12, 4, 16, 8, 8, 80};
    Prepare();
  }
  void Prepare() {
    MaterialValues(u, r);
    FixedModelValues(u, r);
    r.PhiG = 14;
  }
};

// Every field ModelGeometry writes.
void ExpectSameGeometry(const TRez& a, const TRez& b) {
  const double TGeometrija::*fields[] = {
      &TGeometrija::sH,  &TGeometrija::yDole, &TGeometrija::yGore, &TGeometrija::yh, &TGeometrija::e,
      &TGeometrija::yM1, &TGeometrija::yM2,   &TGeometrija::ym,    &TGeometrija::yB, &TGeometrija::sV,
      &TGeometrija::bV,  &TGeometrija::uV,    &TGeometrija::dxV,   &TGeometrija::xE, &TGeometrija::TgVil,
      &TGeometrija::a,   &TGeometrija::zk,    &TGeometrija::zm};
  for (auto f : fields) EXPECT_EQ(a.Geo.*f, b.Geo.*f);
  EXPECT_EQ(a.Geo.nM1, b.Geo.nM1);
  EXPECT_EQ(a.Geo.nM2, b.Geo.nM2);
  EXPECT_TRUE(a.Geo == b.Geo);
}

}  // namespace

TEST_F(ExampleModel, GeometryAndForces) {
  ModelGeometry(u, p, r);
  EXPECT_DOUBLE_EQ(r.Geo.sH, 100);
  EXPECT_DOUBLE_EQ(r.Geo.yDole, 398);
  EXPECT_DOUBLE_EQ(r.Geo.yh, 448);
  EXPECT_DOUBLE_EQ(r.Geo.yGore, 498);
  EXPECT_DOUBLE_EQ(r.Geo.e, 98);
  EXPECT_EQ(r.Geo.nM1, 8);
  EXPECT_EQ(r.Geo.nM2, 0);
  EXPECT_DOUBLE_EQ(r.Geo.yM1, 50);
  EXPECT_DOUBLE_EQ(r.Geo.ym, 50);
  EXPECT_DOUBLE_EQ(r.Geo.yB, 751);
  EXPECT_DOUBLE_EQ(r.Geo.sV, 50);
  EXPECT_DOUBLE_EQ(r.Geo.bV, 150);
  EXPECT_DOUBLE_EQ(r.Geo.uV, 62);
  EXPECT_DOUBLE_EQ(r.Geo.xE, 437);
  EXPECT_DOUBLE_EQ(r.Geo.a, 287);
  EXPECT_DOUBLE_EQ(r.Geo.zk, 303);
  EXPECT_DOUBLE_EQ(r.Geo.zm, 701);
  EXPECT_TRUE(GeometryPossible(r));

  MemberForces(u, p, r);
  EXPECT_DOUBLE_EQ(r.VEd, 350);
  EXPECT_NEAR(r.Theta, 0.8125, 5e-5);
  EXPECT_NEAR(r.Theta * 180 / std::numbers::pi, 46.55, 5e-3);
  EXPECT_NEAR(r.ZhEd, 424.16, 5e-3);
  EXPECT_DOUBLE_EQ(r.ZvEd, 350);
  EXPECT_DOUBLE_EQ(r.ZvkEd, 350);
  EXPECT_NEAR(r.DEd, 482.08, 5e-3);
  EXPECT_DOUBLE_EQ(r.xC, 437);
  EXPECT_DOUBLE_EQ(r.xD, 1313.25);
  EXPECT_NEAR(r.ZEd, 620.84, 5e-3);
  EXPECT_DOUBLE_EQ(r.Zv2Ed, 350);
  EXPECT_NEAR(r.CEd, 550.84, 5e-3);
  EXPECT_NEAR(r.hPojas, 78.24, 5e-3);
  EXPECT_EQ(p.hPojas, r.hPojas);  // the next geometry uses it
}

// The geometry record is what the model of an arrangement writes, all of it
// and nothing more: a search that keeps it and puts it back by assignment
// restores the model. Planted bytes in the record must all be written over.
TEST_F(ExampleModel, GeometryRecordIsAllTheModelWrites) {
  for (bool inclined : {false, true}) {
    SCOPED_TRACE(inclined ? "inclined" : "vertical");
    u.Kosi = inclined;
    Prepare();
    TRez planted = r;
    std::memset(static_cast<void*>(&planted.Geo), 0x7f, sizeof planted.Geo);
    ModelGeometry(u, p, r);
    ModelGeometry(u, p, planted);
    ExpectSameGeometry(planted, r);
    TRez outside = r;
    outside.Geo = TGeometrija{};
    TRez before = outside;
    ModelGeometry(u, p, outside);
    before.Geo = outside.Geo;
    EXPECT_TRUE(before == outside) << "ModelGeometry wrote a field outside the geometry record";
  }
}

TEST_F(ExampleModel, LoopForceChangesOnlyZhAndArea) {
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  TRez before = r;
  r.Geo.zk = 0.5;  // clamped to 1 inside
  LoopForce(u, r);
  EXPECT_DOUBLE_EQ(r.ZhEd, 350 * 287 + (751 - 350) * 70.0);
  EXPECT_DOUBLE_EQ(r.AsPotrH, r.ZhEd * 1000 / r.fyd);
  EXPECT_EQ(r.DEd, before.DEd);
  EXPECT_EQ(r.ZEd, before.ZEd);
}

TEST_F(ExampleModel, KosaArmIgnoredForVerticalDap) {
  ModelGeometry(u, p, r);
  double xE = r.Geo.xE;
  u.KosaArm = false;
  Prepare();
  ModelGeometry(u, p, r);
  EXPECT_EQ(r.Geo.xE, xE);
  EXPECT_EQ(r.TgAlfa, 0);
  EXPECT_EQ(r.Geo.TgVil, 0);
  EXPECT_EQ(r.CosVil, 1);
}

TEST_F(ExampleModel, InclinedFaceWithVerticalStirrups) {
  u.Kosi = true;
  u.KosaArm = false;
  Prepare();
  ModelGeometry(u, p, r);
  double tg = std::tan(30 * std::numbers::pi / 180);
  EXPECT_NEAR(r.TgAlfa, tg, 1e-12);
  EXPECT_EQ(r.Geo.TgVil, 0);
  EXPECT_EQ(r.CosVil, 1);
  EXPECT_NEAR(r.Geo.xE, 300 + 350 * tg + 137, 1e-9);  // behind the lowest point of the face
  MemberForces(u, p, r);
  EXPECT_EQ(r.xC, r.Geo.xE);
  EXPECT_EQ(r.ZvkEd, r.VEd);
}

// The dap face runs from (Kl, hz) down to its foot; it leans only when the
// input says so, whatever tan α the result holds.
TEST_F(ExampleModel, DapOutline) {
  const double tg = std::tan(30 * std::numbers::pi / 180);
  u.Kosi = true;
  Prepare();
  TDap dap = DapOutline(u, r);
  EXPECT_NEAR(dap.FootX(), 300 + 350 * tg, 1e-9);
  EXPECT_EQ(dap.FaceX(350), 300);
  EXPECT_EQ(dap.FaceX(0), dap.FootX());
  EXPECT_EQ(dap.SoffitY(100), 350);  // under the nib
  EXPECT_EQ(dap.SoffitY(300), 350);
  EXPECT_NEAR(dap.SoffitY(300 + 100 * tg), 250, 1e-9);  // on the face
  EXPECT_EQ(dap.SoffitY(dap.FootX()), 0);
  EXPECT_EQ(dap.SoffitY(2000), 0);
  u.Kosi = false;
  dap = DapOutline(u, r);
  EXPECT_EQ(dap.FootX(), 300);
  EXPECT_EQ(dap.SoffitY(300.5), 0);
}

TEST_F(ExampleModel, InclinedStirrups) {
  u.Kosi = true;
  Prepare();
  ModelGeometry(u, p, r);
  double tg = std::tan(30 * std::numbers::pi / 180), cs = std::cos(30 * std::numbers::pi / 180);
  EXPECT_NEAR(r.CosVil, cs, 1e-12);
  EXPECT_NEAR(r.Geo.TgVil, tg, 1e-12);
  EXPECT_NEAR(r.Geo.dxV, 137 / cs, 1e-9);
  EXPECT_NEAR(r.Geo.xE, 300 + (350 - 448) * tg + 137 / cs, 1e-9);
  MemberForces(u, p, r);
  EXPECT_NEAR(r.ZvkEd, 350 / cs, 1e-9);
  EXPECT_NEAR(r.xC, r.Geo.xE + (448 - 50) * tg, 1e-9);
}

TEST_F(ExampleModel, TwoLayersTakeTheRest) {
  p.nM = 30;  // more than two layers can hold
  ModelGeometry(u, p, r);
  int perLayer = BarsPerLayer(12, 16, 30, 400);
  EXPECT_EQ(perLayer, 8);
  EXPECT_EQ(r.Geo.nM1, 8);
  EXPECT_EQ(r.Geo.nM2, 22);
  EXPECT_DOUBLE_EQ(r.Geo.yM2, 50 + 41);
  EXPECT_DOUBLE_EQ(r.Geo.ym, (8 * 50 + 22 * 91) / 30.0);
}

TEST_F(ExampleModel, NoHorizontalForce) {
  u.H = 0;
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  EXPECT_DOUBLE_EQ(r.CEd, std::max(r.ZEd, r.VEd * r.Geo.a / r.Geo.zk));
  EXPECT_DOUBLE_EQ(r.ZhEd, 350 * 287 / 303.0);
}

TEST_F(ExampleModel, ClampsLeverArms) {
  ModelGeometry(u, p, r);
  r.Geo.zk = 0.25;
  r.Geo.zm = -3;
  MemberForces(u, p, r);
  EXPECT_EQ(r.Geo.zk, 1);
  EXPECT_EQ(r.Geo.zm, 1);
}

// 2·(φK + c + φH/2), at least 50 and φH + 25, up to the next 5 mm; the kept
// pitches of a search are those, whatever was asked before.
TEST(Model, LoopPitch) {
  struct Case {
    double c;
    int phiK, phiH;
    double pitch;
  } cases[] = {
      {30, 8, 20, 100},     // 96 up to 100
      {30, 10, 20, 100},    // exactly 100
      {30, 10, 16, 100},    // 96
      {25, 10, 16, 90},     // 86
      {10, 8, 40, 80},      // 76 of the stirrups; φH + 25 = 65
      {10, 6, 12, 50},      // 44: at least 50
      {10, 6, 32, 65},      // 64; φH + 25 = 57
      {5, 6, 32, 60},       // φH + 25 = 57 above 54 (a cover the input rules refuse)
      {32.5, 10, 14, 100},  // 99 up to 100
      {30.01, 10, 20, 105}, {30.000000001, 10, 20, 100},  // within the tolerance of the rounding
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoopPitch(c.c, c.phiK, c.phiH), c.pitch) << c.c << " " << c.phiK << " " << c.phiH;
  TLoopPitchCache kept;
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases)
      EXPECT_EQ(kept(c.c, c.phiK, c.phiH), c.pitch) << c.c << " " << c.phiK << " " << c.phiH;
  EXPECT_EQ(kept(30, 8, 60), LoopPitch(30, 8, 60));  // beyond the kept diameters
}

TEST(Model, BarsPerLayer) {
  // (400 − 2·42 + 25)/(16 + 25) = 8.3 and (400 − 84 + 40)/56 = 6.4
  EXPECT_EQ(BarsPerLayer(12, 16, 30, 400), 8);
  EXPECT_EQ(BarsPerLayerWide(12, 16, 30, 400), 6);
  // An exact fit counts: (W + s)/(φ + s) = 5 exactly.
  EXPECT_EQ(BarsPerLayer(10, 25, 30, 2 * 40 + 5 * 25 + 4 * 25), 5);
  // Thick bars: clear distance = φ.
  EXPECT_EQ(BarsPerLayer(12, 32, 30, 400), 5);
  EXPECT_EQ(BarsPerLayerWide(12, 32, 30, 400), 4);
}

TEST(Selection, StirrupsAutomaticAndFixed) {
  int phi = 0, n = 0;
  // Dap stirrups: two legs, 10 to 20 mm, 2 to 4 preferred, at most 8.
  // 805 mm2: 10 mm needs 6 (> 4 preferred), 12 mm needs 4.
  ASSERT_TRUE(SelectStirrups(kDapStirrups, 0, 805, phi, n));
  EXPECT_EQ(phi, 12);
  EXPECT_EQ(n, 4);
  // Small area: smallest diameter, smallest count.
  ASSERT_TRUE(SelectStirrups(kDapStirrups, 0, 10, phi, n));
  EXPECT_EQ(phi, 10);
  EXPECT_EQ(n, 2);
  // Even 20 mm needs more than 4: the second pass, up to 8, starts again
  // from the thinnest bar.
  ASSERT_TRUE(SelectStirrups(kDapStirrups, 0, 3000, phi, n));
  EXPECT_EQ(phi, 16);
  EXPECT_EQ(n, 8);
  // Nothing fits: unchanged.
  phi = 7, n = 9;
  EXPECT_FALSE(SelectStirrups(kDapStirrups, 0, 6000, phi, n));
  EXPECT_EQ(phi, 7);
  EXPECT_EQ(n, 9);
  // Fixed diameter: taken whatever the count; fails above the largest count
  // but still returns both.
  ASSERT_TRUE(SelectStirrups(kDapStirrups, 16, 2000, phi, n));
  EXPECT_EQ(phi, 16);
  EXPECT_EQ(n, 5);
  EXPECT_FALSE(SelectStirrups(kDapStirrups, 16, 9 * 2 * BarArea(16) - 1, phi, n));
  EXPECT_EQ(phi, 16);
  EXPECT_EQ(n, 9);
  // An area that is an exact multiple needs no extra piece.
  ASSERT_TRUE(SelectStirrups(kDapStirrups, 12, 3 * 2 * BarArea(12), phi, n));
  EXPECT_EQ(n, 3);
}

TEST_F(ExampleModel, SelectLoopsFewestLoopsThenThinnest) {
  p.PhiH = 16;
  p.nH = 1;
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  ASSERT_TRUE(SelectLoops(u, p, r, 1, pitches));
  EXPECT_EQ(p.PhiH, 20);
  EXPECT_EQ(p.nH, 2);
  // The winning candidate's geometry stays, whole.
  TRez fresh = r;
  ModelGeometry(u, p, fresh);
  ExpectSameGeometry(r, fresh);
  EXPECT_DOUBLE_EQ(r.AsPotrH, r.ZhEd * 1000 / r.fyd);
  EXPECT_GE(2 * 2 * BarArea(20), r.AsPotrH);
  // A minimum of three loops: 3 × 16 mm.
  ASSERT_TRUE(SelectLoops(u, p, r, 3, pitches));
  EXPECT_EQ(p.PhiH, 16);
  EXPECT_EQ(p.nH, 3);
}

TEST_F(ExampleModel, SelectLoopsHonoursFixedDiameter) {
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  u.PhiH = 25;
  ASSERT_TRUE(SelectLoops(u, p, r, 1, pitches));
  EXPECT_EQ(p.PhiH, 25);
  EXPECT_EQ(p.nH, 1);
  u.PhiH = 18;  // not a bar of the series
  EXPECT_FALSE(SelectLoops(u, p, r, 1, pitches));
}

TEST_F(ExampleModel, FailedSelectLoopsRestoresEverything) {
  u.F1 = 1200;
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  r.AsPotrH = 123;  // a value the candidates would overwrite
  const TRez before = r;
  const TProba pBefore = p;
  ASSERT_FALSE(SelectLoops(u, p, r, 1, pitches));
  EXPECT_EQ(p.PhiH, pBefore.PhiH);
  EXPECT_EQ(p.nH, pBefore.nH);
  ExpectSameGeometry(r, before);
  EXPECT_EQ(r.ZhEd, before.ZhEd);
  EXPECT_EQ(r.AsPotrH, before.AsPotrH);
}

TEST_F(ExampleModel, SelectLoopsInclinedStirrupsAfterNewChord) {
  // The candidates see the chord depth of the last member forces, and with
  // inclined stirrups xE moves with the loops.
  u.Kosi = true;
  Prepare();
  p.PhiH = 16;
  p.nH = 1;
  ModelGeometry(u, p, r);
  MemberForces(u, p, r);
  ASSERT_TRUE(SelectLoops(u, p, r, 2, pitches));
  TRez fresh = r;
  ModelGeometry(u, p, fresh);
  ExpectSameGeometry(r, fresh);
}
