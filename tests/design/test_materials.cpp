#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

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

// HRN EN 1992-1-1 Table 3.1 as printed, every class the program offers. The
// class text "C fck/fck,cube" gives fck; fcm = fck + 8 exactly; fctm and
// fctk,0.05 within half a unit of the printed last digit. The table prints
// 3.1 for C60/75's fctk,0.05, 0.7 × its rounded fctm 4.4; the formula gives
// 0.7 × 4.3547 = 3.048, 0.052 below.
TEST(Table31, EveryConcreteClassAsPrinted) {
  struct Row {
    const char* klasa;
    double fck, fcm, fctm, fctk005;
    double tolFctk005 = 0.05;
  } rows[] = {
      {"C12/15", 12, 20, 1.6, 1.1}, {"C16/20", 16, 24, 1.9, 1.3},        {"C20/25", 20, 28, 2.2, 1.5},
      {"C25/30", 25, 33, 2.6, 1.8}, {"C30/37", 30, 38, 2.9, 2.0},        {"C35/45", 35, 43, 3.2, 2.2},
      {"C40/50", 40, 48, 3.5, 2.5}, {"C45/55", 45, 53, 3.8, 2.7},        {"C50/60", 50, 58, 4.1, 2.9},
      {"C55/67", 55, 63, 4.2, 3.0}, {"C60/75", 60, 68, 4.4, 3.1, 0.052}, {"C70/85", 70, 78, 4.6, 3.2},
      {"C80/95", 80, 88, 4.8, 3.4}, {"C90/105", 90, 98, 5.0, 3.5},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.klasa);
    double fck = -1;
    ASSERT_TRUE(ParseConcreteClass(c.klasa, fck));
    EXPECT_EQ(fck, c.fck);
    EXPECT_EQ(ConcreteFcm(fck), c.fcm);
    const double fctm = ConcreteFctm(fck);
    EXPECT_NEAR(fctm, c.fctm, 0.05);
    EXPECT_NEAR(Fctk005(fctm), c.fctk005, c.tolFctk005);
  }
}

// Every material value under the recommended partial factors and under sets
// whose factors differ from one another and from the recommended ones, so
// that a factor taken for another, or a recommended value written in its
// place, changes a figure. Worked by hand (fctm of Table 3.1's formulas,
// fctk,0.05 = 0.7·fctm):
//   C30/37, γC 1.5, γS 1.15, αcc 1.0, αct 1.0 (the example):
//     fcd = 30/1.5 = 20; fctd = 2.027528/1.5 = 1.351685; fyd = 500/1.15 = 434.7826;
//     ν' = 1 − 30/250 = 0.88, ν1 = 0.528; bends: min(55/1.5, 20) = 20
//   C90/105, γC 1.35, γS 1.1, αcc 0.85, αct 0.9:
//     fcd = 0.85·90/1.35 = 56.66667; fctd = 0.9·3.531246/1.35 = 2.354164;
//     bond (C60/75 at most): 0.9·3.048320/1.35 = 2.032213; fyd = 500/1.1 = 454.5455;
//     ν' = 0.64, ν1 = 0.384; bends: min(0.85·55/1.35, 56.67) = 34.62963
//   C55/67, γC 1.2, γS 1.0, αcc 0.85, αct 0.8, fyk 400:
//     fcd = 0.85·55/1.2 = 38.95833; fctd = 0.8·2.950006/1.2 = 1.966670; fyd = 400;
//     ν' = 0.78, ν1 = 0.468; bends: min(0.85·55/1.2, 38.96) = 38.95833
//   C12/15, γC 1.6, γS 1.2, αcc 0.9, αct 1.0:
//     fcd = 0.9·12/1.6 = 6.75; fctd = 1.100711/1.6 = 0.6879446; fyd = 500/1.2 = 416.6667;
//     ν' = 0.952, ν1 = 0.5712; bends: min(0.9·55/1.6, 6.75) = 6.75
TEST(Materials, PartialFactorsWorkedByHand) {
  struct Row {
    double fck, fyk, gamaC, gamaS, alfaCC, alfaCT;
    double fcd, fctd, fctdB, fyd, ni, ni1, bendFcd;
  } rows[] = {
      {30, 500, 1.5, 1.15, 1.0, 1.0, 20, 1.351685, 1.351685, 434.7826, 0.88, 0.528, 20},
      {90, 500, 1.35, 1.1, 0.85, 0.9, 56.66667, 2.354164, 2.032213, 454.5455, 0.64, 0.384, 34.62963},
      {55, 400, 1.2, 1.0, 0.85, 0.8, 38.95833, 1.966670, 1.966670, 400, 0.78, 0.468, 38.95833},
      {12, 500, 1.6, 1.2, 0.9, 1.0, 6.75, 0.6879446, 0.6879446, 416.6667, 0.952, 0.5712, 6.75},
  };
  // Seven significant digits, as written above.
  auto close = [](double actual, double hand) { return std::abs(actual - hand) <= 6e-7 * hand; };
  for (const Row& c : rows) {
    SCOPED_TRACE("fck " + std::to_string(c.fck) + ", gamaC " + std::to_string(c.gamaC));
    TUlaz u;
    u.fck = c.fck;
    u.fyk = c.fyk;
    u.GamaC = c.gamaC;
    u.GamaS = c.gamaS;
    u.AlfaCC = c.alfaCC;
    u.AlfaCT = c.alfaCT;
    TRez r;
    MaterialValues(u, r);
    EXPECT_PRED2(close, r.fcd, c.fcd);
    EXPECT_PRED2(close, r.fctd, c.fctd);
    EXPECT_PRED2(close, r.fctdB, c.fctdB);
    EXPECT_PRED2(close, r.fyd, c.fyd);
    EXPECT_PRED2(close, r.Ni, c.ni);
    EXPECT_PRED2(close, r.Ni1, c.ni1);
    // The bends take the factors of the input, as the detailing hands them over.
    EXPECT_PRED2(close, BendFcdLimit(u.AlfaCC, u.GamaC, r.fcd), c.bendFcd);
  }
}

// Bond, basic and design anchorage lengths worked by hand (fctd for bond of
// Table 3.1 with γC = 1.5, αct = 1.0; lbd = max(lb,min, α1·lb,rqd), the other
// α of Table 8.2 being 1):
//   C30/37 φ16, good bond, σsd 400: fbd = 2.25·1.351685 = 3.041292;
//     lb,rqd = 4·400/3.041292 = 526.09; lb,min = max(157.83, 160, 100) = 160
//   C30/37 φ20, poor bond (y > h − 300), σsd = fyd: fbd = 0.7·3.041292 = 2.128904;
//     lb,rqd = 5·434.7826/2.128904 = 1021.14; cd 100 ≥ 3·20: α1 0.7, lbd = 714.80
//   C90/105 φ40: bond as C60/75, fctd = 3.048320/1.5 = 2.032213, η2 = (132 − 40)/100;
//     fbd = 2.25·0.92·2.032213 = 4.206681; lb,rqd = 10·434.7826/4.206681 = 1033.55;
//     lb,min = max(310.1, 400, 100) = 400; cd 60 < 120: α1 1.0
//   C30/37 φ12, σsd 50: lb,rqd = 3·50/3.041292 = 49.32; lb,min = 10·12 = 120 governs
//   C30/37 φ8, h 300, σsd 50: lb,rqd = 2·50/3.041292 = 32.88; lb,min = 100 governs
//   C45/55 φ16, h 500, y 300 (poor above 250): fctd = 2.656813/1.5 = 1.771209,
//     fbd = 0.7·2.25·1.771209 = 2.789654; lb,rqd = 4·400/2.789654 = 573.55;
//     cd 60 ≥ 48: α1 0.7, lbd = 401.48
TEST(Anchorage, WorkedByHand) {
  struct Row {
    double fck;
    int phi;
    double h, y, sigma, cd;
    double fbd, lbrqd, lbmin, alfa1, lbd;
  } rows[] = {
      {30, 16, 800, 54, 400, 13.4, 3.041292, 526.09, 160, 1.0, 526.09},
      {30, 20, 800, 600, 500 / 1.15, 100, 2.128904, 1021.14, 306.34, 0.7, 714.80},
      {90, 40, 1200, 60, 500 / 1.15, 60, 4.206681, 1033.55, 400, 1.0, 1033.55},
      {30, 12, 800, 50, 50, 100, 3.041292, 49.32, 120, 0.7, 120},
      {30, 8, 300, 50, 50, 10, 3.041292, 32.88, 100, 1.0, 100},
      {45, 16, 500, 300, 400, 60, 2.789654, 573.55, 172.06, 0.7, 401.48},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE("fck " + std::to_string(c.fck) + ", phi " + std::to_string(c.phi));
    TUlaz u;
    u.fck = c.fck;
    TRez r;
    MaterialValues(u, r);
    const double fbd = BondStrength(c.phi, c.h, c.y, r.fctdB);
    EXPECT_NEAR(fbd, c.fbd, 5e-7);
    const double lbrqd = BasicAnchorageLength(c.phi, fbd, c.sigma);
    EXPECT_NEAR(lbrqd, c.lbrqd, 0.005);
    const double lbmin = MinAnchorageLength(c.phi, lbrqd);
    EXPECT_NEAR(lbmin, c.lbmin, 0.005);
    const double alfa1 = Alfa1(c.phi, c.cd);
    EXPECT_EQ(alfa1, c.alfa1);
    EXPECT_NEAR(std::max(lbmin, alfa1 * lbrqd), c.lbd, 0.005);
  }
}

// ρmin = max(0.26·fctm/fyk, 0.0013) — 9.2.1.1(1) and ρw,min = 0.08·√fck/fyk —
// 9.2.2(5), worked by hand:
//   C12/15: 0.26·1.572445/500 = 0.000818 < 0.0013;  0.08·3.464102/500 = 0.000554256
//   C25/30: 0.26·2.564964/500 = 0.00133378;          0.08·5/500         = 0.0008
//   C30/37: 0.26·2.896468/500 = 0.00150616;          0.08·5.477226/500  = 0.000876356
//   C90/105: 0.26·5.044638/500 = 0.00262321;         0.08·9.486833/500  = 0.001517893
//   C20/25, fyk 400: 0.26·2.210419/400 = 0.00143677;  0.08·4.472136/400 = 0.000894427
TEST(Minimum, RatiosWorkedByHand) {
  struct Row {
    double fck, fyk, rhoMin, rhoWMin;
  } rows[] = {
      {12, 500, 0.0013, 0.000554256},     {25, 500, 0.00133378, 0.0008},
      {30, 500, 0.00150616, 0.000876356}, {90, 500, 0.00262321, 0.001517893},
      {20, 400, 0.00143677, 0.000894427},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE("fck " + std::to_string(c.fck));
    EXPECT_NEAR(RhoMin(ConcreteFctm(c.fck), c.fyk), c.rhoMin, 5e-9);
    EXPECT_NEAR(RhoWMin(c.fck, c.fyk), c.rhoWMin, 5e-10);
  }
}
