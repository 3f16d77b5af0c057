#include <gtest/gtest.h>

#include <cmath>

#include "design/search.h"

using namespace kavrok;

TEST(Materials, ExampleConcreteAndSteel) {
  TUlaz u;
  SetDefaultInput(u);
  TRez r;
  MaterialValues(u, r);
  EXPECT_DOUBLE_EQ(r.fcd, 20.0);
  EXPECT_NEAR(r.fctm, 2.896, 5e-4);
  EXPECT_NEAR(r.fctk005, 2.028, 5e-4);
  EXPECT_NEAR(r.fctd, 1.352, 5e-4);
  EXPECT_NEAR(r.fyd, 434.8, 0.05);
  EXPECT_DOUBLE_EQ(r.Ni, 0.88);
  EXPECT_DOUBLE_EQ(r.Ni1, 0.528);
}

TEST(Materials, PartialFactorsEnterEveryStrength) {
  TUlaz u;
  SetDefaultInput(u);
  u.GamaC = 1.2;
  u.GamaS = 1.0;
  u.AlfaCC = 0.85;
  u.AlfaCT = 0.8;
  TRez r;
  MaterialValues(u, r);
  EXPECT_DOUBLE_EQ(r.fcd, 0.85 * 30 / 1.2);
  EXPECT_DOUBLE_EQ(r.fctd, 0.8 * 0.7 * ConcreteFctm(30) / 1.2);
  EXPECT_DOUBLE_EQ(r.fyd, 500.0);
}

// The power formula up to C50/60, the logarithmic one above; the formula is
// exact where tables print rounded values (4.2143 for fck 55, 5.0446 for 90).
TEST(Materials, FctmAcrossTheClassBoundary) {
  struct Case {
    double fck, fctm;
  } cases[] = {{12, 0.30 * std::cbrt(144.0)}, {30, 2.8965}, {50, 4.0716}, {55, 4.2143}, {90, 5.0446}};
  for (auto c : cases) EXPECT_NEAR(ConcreteFctm(c.fck), c.fctm, 5e-5) << c.fck;
  EXPECT_DOUBLE_EQ(ConcreteFctm(55), 2.12 * std::log(1 + 63.0 / 10));
  EXPECT_EQ(ConcreteFctm(0), 0);
  EXPECT_EQ(ConcreteFctm(-5), 0);
}

TEST(Materials, BondConditions) {
  // h > 600: poor within 300 mm of the top.
  EXPECT_NEAR(BondStrength(16, 800, 540, 1.352), 2.25 * 0.7 * 1.352, 1e-12);
  EXPECT_NEAR(BondStrength(16, 800, 500, 1.352), 2.25 * 1.352, 1e-12);
  EXPECT_NEAR(BondStrength(16, 800, 110, 1.352), 3.042, 5e-4);
  // 250 < h <= 600: poor above 250 mm.
  EXPECT_DOUBLE_EQ(Eta1(600, 300), 0.7);
  EXPECT_DOUBLE_EQ(Eta1(600, 250), 1.0);
  EXPECT_DOUBLE_EQ(Eta1(601, 301), 1.0);
  EXPECT_DOUBLE_EQ(Eta1(601, 301.5), 0.7);
  EXPECT_DOUBLE_EQ(Eta1(700, 400), 1.0);
  // h <= 250: always good.
  EXPECT_DOUBLE_EQ(Eta1(250, 240), 1.0);
  EXPECT_DOUBLE_EQ(Eta1(250, 1000), 1.0);
  // Large bars.
  EXPECT_DOUBLE_EQ(Eta2(32), 1.0);
  EXPECT_DOUBLE_EQ(Eta2(40), 0.92);
  EXPECT_NEAR(BondStrength(40, 200, 50, 1.0), 2.25 * 0.92, 1e-12);
}

TEST(Materials, AnchorageLengths) {
  EXPECT_DOUBLE_EQ(BasicAnchorageLength(16, 3.0, 434.8), 4 * 434.8 / 3.0);
  EXPECT_DOUBLE_EQ(MinAnchorageLength(12, 200), 120);
  EXPECT_DOUBLE_EQ(MinAnchorageLength(8, 200), 100);
  EXPECT_DOUBLE_EQ(MinAnchorageLength(25, 1000), 300);
}

TEST(Materials, Bending) {
  EXPECT_DOUBLE_EQ(MandrelDiameter(16), 64);
  EXPECT_DOUBLE_EQ(MandrelDiameter(20), 140);
  EXPECT_DOUBLE_EQ(BendRadius(12), 30);
  EXPECT_DOUBLE_EQ(BendRadius(20), 80);
  EXPECT_DOUBLE_EQ(MinMandrelDiameter(20, 20, 40, 50), 125);
  // No concrete stronger than C55/67 counts inside a bend.
  EXPECT_DOUBLE_EQ(BendFcdLimit(1.0, 1.5, 20), 20);
  EXPECT_DOUBLE_EQ(BendFcdLimit(1.0, 1.5, 60), 55 / 1.5);
}

TEST(Materials, MinimumRatios) {
  EXPECT_DOUBLE_EQ(RhoMin(2.8965, 500), 0.26 * 2.8965 / 500);
  EXPECT_DOUBLE_EQ(RhoMin(1.5, 500), 0.0013);
  EXPECT_NEAR(RhoWMin(30, 500), 0.08 * std::sqrt(30.0) / 500, 1e-15);
}

// Bond takes fctk,0.05 of C60/75 at most (2.12·ln 7.8·0.7 = 3.0482 MPa);
// fctd of the material stays as it is.
TEST(Materials, BondStrengthIsLimitedToC60) {
  const double c60 = 0.7 * 2.12 * std::log(7.8);
  struct Case {
    double fck, fctk005Bond;
  } cases[] = {{12, 0.7 * 0.30 * std::pow(12.0, 2.0 / 3)},
               {30, 0.7 * 0.30 * std::pow(30.0, 2.0 / 3)},
               {55, 0.7 * 2.12 * std::log(7.3)},
               {60, c60},
               {70, c60},
               {90, c60}};
  for (const Case& c : cases) {
    TUlaz u;
    SetDefaultInput(u);
    u.fck = c.fck;
    u.GamaC = 1.5;
    u.AlfaCT = 0.8;
    TRez r;
    MaterialValues(u, r);
    EXPECT_NEAR(BondFctk005(r.fctk005), c.fctk005Bond, 1e-9) << c.fck;
    EXPECT_NEAR(r.fctdB, 0.8 * c.fctk005Bond / 1.5, 1e-9) << c.fck;
    EXPECT_NEAR(r.fctd, 0.8 * 0.7 * ConcreteFctm(c.fck) / 1.5, 1e-12) << c.fck;
    EXPECT_EQ(r.fctdB == r.fctd, c.fck <= 60) << c.fck;
  }
}

// Hooked bars: cd = min(a/2, c1), α1 = 0.7 from cd = 3·φ up, else 1.0.
TEST(Materials, CdAndAlfa1OfHookedBars) {
  struct Case {
    double a, c1;
    int phi;
    double cd, alfa1;
  } cases[] = {
      {30.67, 52, 16, 15.335, 1.0},  // 7 bars Ø16 in 400 mm with c = 40: the spacing governs
      {120, 52, 16, 52, 0.7},        // wide spacing: the side cover governs, 52 ≥ 48
      {96, 48, 16, 48, 0.7},         // cd = 3·φ exactly
      {95.8, 60, 16, 47.9, 1.0},     // just under 3·φ
      {200, 42, 12, 42, 0.7},       {200, 42, 16, 42, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Cd(c.a, c.c1), c.cd) << c.a << " " << c.c1;
    EXPECT_EQ(Alfa1(c.phi, c.cd), c.alfa1) << c.phi << " " << c.cd;
  }
}
