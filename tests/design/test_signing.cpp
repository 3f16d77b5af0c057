// What a signed precast design adds to the model: actions and their
// combinations (EN 1990), the bearing (10.9.5), the re-entrant corner in
// service (7.2, 7.3) and the nib links of a short nib (J.3).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/actions.h"
#include "design/bearing.h"
#include "design/cracking.h"
#include "design/design.h"
#include "design/materials.h"
#include "support/example.h"

using namespace kavrok;
using testsupport::Calc;
using testsupport::ExampleInput;

namespace {

const TProvjera& Row(const TRez& r, ECheck c) { return r.Provjere[CheckRow(c)]; }

// Gk1 = 150 kN, Qk1 = 100 kN, category B (ψ0 = 0,7, ψ2 = 0,3), γG = 1,35, γQ = 1,5.
TUlaz WithActions() {
  TUlaz u = ExampleInput();
  u.Djelovanja = 1;
  u.Gk1 = 150;
  u.Qk1 = 100;
  u.KategorijaQ = static_cast<int32_t>(EKategorijaQ::B);
  return u;
}

TEST(Actions, CombinationsWorkedByHand) {
  // 6.10: 1,35·150 + 1,5·100 = 202,5 + 150
  EXPECT_DOUBLE_EQ(Ed610(150, 100, 1.35, 1.5), 352.5);
  // 6.10a: 202,5 + 1,5·0,7·100 = 307,5; 6.10b: 0,85·1,35·150 + 150 = 322,125
  EXPECT_DOUBLE_EQ(Ed610a(150, 100, 1.35, 1.5, 0.7), 307.5);
  EXPECT_DOUBLE_EQ(Ed610b(150, 100, 1.35, 1.5, kXi), 322.125);
  EXPECT_DOUBLE_EQ(Ek(150, 100), 250);
  EXPECT_DOUBLE_EQ(Eqp(150, 100, 0.3), 180);

  TUlaz u = WithActions();
  u.Gk2 = 40;
  u.Qk2 = 20;
  EExpression used = EExpression::Given;
  TLoads l = UltimateLoads(u, used);
  EXPECT_EQ(used, EExpression::E610);
  EXPECT_DOUBLE_EQ(l.F1, 352.5);
  EXPECT_DOUBLE_EQ(l.F2, 1.35 * 40 + 1.5 * 20);
  EXPECT_DOUBLE_EQ(l.H, 0.2 * 352.5);

  u.Kombinacija = 1;
  l = UltimateLoads(u, used);
  EXPECT_EQ(used, EExpression::E610b);  // the less favourable of 307,5 and 322,125
  EXPECT_DOUBLE_EQ(l.F1, 322.125);
  EXPECT_DOUBLE_EQ(l.F2, 0.85 * 1.35 * 40 + 1.5 * 20);  // the same expression

  // Mostly permanent load: 6.10a governs (1,35·300 + 1,5·0,7·10 > 0,85·1,35·300 + 15).
  u.Gk1 = 300;
  u.Qk1 = 10;
  l = UltimateLoads(u, used);
  EXPECT_EQ(used, EExpression::E610a);
  EXPECT_DOUBLE_EQ(l.F1, 405 + 10.5);
}

TEST(Actions, PsiOfTableA11) {
  struct Case {
    EKategorijaQ k;
    double psi0, psi2;
    const char* name;
  } cases[] = {
      {EKategorijaQ::A, 0.7, 0.3, "A"},           {EKategorijaQ::C, 0.7, 0.6, "C"},
      {EKategorijaQ::E, 1.0, 0.8, "E"},           {EKategorijaQ::H, 0.0, 0.0, "H"},
      {EKategorijaQ::Snijeg, 0.5, 0.0, "snijeg"}, {EKategorijaQ::Vjetar, 0.6, 0.0, "vjetar"},
  };
  for (const Case& c : cases) {
    const TPsi p = Psi(static_cast<int32_t>(c.k));
    EXPECT_EQ(p.Psi0, c.psi0) << c.name;
    EXPECT_EQ(p.Psi2, c.psi2) << c.name;
    EXPECT_STREQ(CategoryName(static_cast<int32_t>(c.k)), c.name);
  }
}

// The design values of the actions are those the design runs on, whatever
// F1, F2 and H held; with design values only nothing changes.
TEST(Actions, TheDesignRunsOnTheDerivedValues) {
  TUlaz u = WithActions();
  u.F1 = 1;  // stale values of the form
  u.H = 0;
  TUlaz derived = u;
  EXPECT_TRUE(ApplyActions(derived));
  EXPECT_DOUBLE_EQ(derived.F1, 352.5);
  EXPECT_DOUBLE_EQ(derived.H, 70.5);
  EXPECT_EQ(Calc(u), Calc(derived));
  EXPECT_FALSE(ApplyActions(derived));

  TUlaz plain = ExampleInput();
  EXPECT_FALSE(ApplyActions(plain));
  EXPECT_EQ(plain, ExampleInput());
}

TEST(Bearing, StrengthAndNetLength) {
  EXPECT_DOUBLE_EQ(BearingStrength(kDryBearing, 20, 0), 8);
  EXPECT_DOUBLE_EQ(BearingStrength(kBeddedBearing, 20, 0), 17);
  EXPECT_DOUBLE_EQ(BearingStrength(kBeddedBearing, 20, 12), 12);
  EXPECT_DOUBLE_EQ(BearingStrength(kBeddedBearing, 20, 30), 17);
  EXPECT_DOUBLE_EQ(BearingStrength(kDryBearing, 20, 12), 8);  // the bedding does not apply
  EXPECT_DOUBLE_EQ(NetBearingLength(350, 300, 17), 350000.0 / 5100);
  // Table 10.2, concentrated supports: the bounds belong to the lower row.
  struct Case {
    double sigma, amin;
  } cases[] = {{0, 90}, {3, 90}, {3.0001, 110}, {8, 110}, {8.0001, 140}, {20, 140}};
  for (const Case& c : cases) EXPECT_EQ(MinNetBearingLength(c.sigma, 20), c.amin) << c.sigma;
}

// F1 = 500, H = 100, else the example: σEd = 500000/(150·300) = 11,11 MPa.
// On a bedding layer fRd = 0,85·20 = 17 MPa and a1 = max(98,0; 140) = 140 ≤ 150 mm;
// dry fRd = 0,4·20 = 8 MPa: σEd is 1,39·fRd and a1 = 208,3 mm > 150 mm. The
// bars are the same: no bar changes the bearing.
TEST(Bearing, DryAndBeddedOnTheHeavyExample) {
  TUlaz u = ExampleInput();
  u.F1 = 500;
  u.H = 100;
  const TRez bedded = Calc(u);
  ASSERT_TRUE(bedded.OK);
  EXPECT_NEAR(Row(bedded, ECheck::BearingStress).Ed, 11.111, 1e-3);
  EXPECT_DOUBLE_EQ(Row(bedded, ECheck::BearingStress).Rd, 17);
  EXPECT_TRUE(Row(bedded, ECheck::BearingStress).Zadovoljava);
  EXPECT_NEAR(bedded.a1Net, 98.04, 5e-3);
  EXPECT_EQ(bedded.a1Min, 140);
  EXPECT_EQ(Row(bedded, ECheck::BearingLength).Ed, 140);
  EXPECT_EQ(Row(bedded, ECheck::BearingLength).Rd, 150);
  EXPECT_TRUE(Row(bedded, ECheck::BearingLength).Zadovoljava);

  u.Lezaj = kDryBearing;
  const TRez dry = Calc(u);
  ASSERT_TRUE(dry.OK);
  EXPECT_DOUBLE_EQ(Row(dry, ECheck::BearingStress).Rd, 8);
  EXPECT_NEAR(Row(dry, ECheck::BearingStress).Ed / 8, 1.389, 1e-3);
  EXPECT_FALSE(Row(dry, ECheck::BearingStress).Zadovoljava);
  EXPECT_NEAR(Row(dry, ECheck::BearingLength).Ed, 208.33, 5e-3);
  EXPECT_FALSE(Row(dry, ECheck::BearingLength).Zadovoljava);
  EXPECT_FALSE(AllChecksPass(dry));
  EXPECT_EQ(dry.Pozicije, bedded.Pozicije);
  EXPECT_EQ(dry.Masa, bedded.Masa);

  // A given bedding strength below 0,85·fcd governs.
  u.Lezaj = kBeddedBearing;
  u.fbed = 10;
  EXPECT_FALSE(Row(Calc(u), ECheck::BearingStress).Zadovoljava);
}

// A short nib's links are 0,25 of its own main tie, the U-loops, where those
// are more than the main bars: with H = 250 four loops φ20 (2513,3 mm²)
// against nine φ16 (1809,6 mm²) ask 628,3 mm², not 452,4 mm².
TEST(NibLinks, ShortNibTakesTheLoopsAsItsMainTie) {
  TUlaz u = ExampleInput();
  u.H = 250;
  const TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  ASSERT_TRUE(r.KratkiNos);
  ASSERT_EQ(r.nH, 4);
  ASSERT_EQ(r.PhiH, 20);
  ASSERT_EQ(r.nM * BarArea(r.PhiM), r.AsOdabM);
  EXPECT_NEAR(r.AsOdabM, 1809.56, 5e-3);
  EXPECT_NEAR(r.AsPotrU, 0.25 * 8 * std::numbers::pi * 100, 1e-9);  // 628,3 mm²
  EXPECT_GE(r.AsOdabU, r.AsPotrU);
  EXPECT_TRUE(Row(r, ECheck::NibTies).Zadovoljava);
  // The example keeps its links: 0,25·1256,6 < 402,1 mm² of main bars, which are more.
  const TRez example = Calc(ExampleInput());
  EXPECT_NEAR(example.AsPotrU, 0.25 * example.AsOdabM, 1e-9);
}

TEST(Cracking, TablesAtRowsBetweenAndBeyond) {
  struct Case {
    double sigma, wk, phi, s;
  } cases[] = {
      {160, 0.4, 40, 300},   {160, 0.3, 32, 300}, {160, 0.2, 25, 200},  // first row
      {100, 0.3, 32, 300},                                              // below it: the first row
      {220, 0.3, 20.5, 225},                                            // halfway 200…240
      {280, 0.2, 8, 50},     {300, 0.2, 7, 0},                          // 7.3N has no 320 at 0,2
      {360, 0.3, 8, 50},     {361, 0.3, 7.95, 0},                       // beyond 7.3N's last row
      {425, 0.3, 5.5, 0},    {450, 0.4, 6, 0},    {451, 0.4, 0, 0},     // beyond 7.2N's last row
      {420, 0.2, 0, 0},                                                 // 7.2N has no 450 at 0,2
      {200, 0.35, 25, 250},                                             // between columns: the smaller width
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(MaxBarDiameter(c.sigma, c.wk), c.phi, 1e-9) << c.sigma << " " << c.wk;
    EXPECT_NEAR(MaxBarSpacing(c.sigma, c.wk), c.s, 1e-9) << c.sigma << " " << c.wk;
  }
  EXPECT_DOUBLE_EQ(SteelStressLimit(500), 400);
}

TEST(Cracking, EitherCriterionSatisfies) {
  TCrackControl c = CrackControl(16, 100, 20, 150);  // both: the diameter's
  EXPECT_FALSE(c.BySpacing);
  EXPECT_EQ(c.Ed, 16);
  c = CrackControl(25, 100, 20, 150);  // the spacing only
  EXPECT_TRUE(c.BySpacing);
  EXPECT_EQ(c.Rd, 150);
  c = CrackControl(25, 0, 20, 150);  // one bar: no spacing to judge
  EXPECT_FALSE(c.BySpacing);
  EXPECT_GT(c.Ed, c.Rd);
  c = CrackControl(25, 200, 20, 120);  // neither: the nearer, 25/20 < 200/120
  EXPECT_FALSE(c.BySpacing);
}

// The example under Gk1 = 150, Qk1 = 100, category B: the characteristic
// combination is 250 kN, H = 50 kN; the quasi-permanent 180 kN, H = 36 kN.
// The ties follow from the moments about nodes B and D of the design's model.
TEST(Service, ExampleWorkedByHand) {
  const TUlaz u = WithActions();
  const TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  ASSERT_EQ(r.Provjere.size(), kCheckCount + kServiceCheckCount);
  const TUporaba& s = r.Uporaba;
  ASSERT_TRUE(s.Aktivna);
  EXPECT_DOUBLE_EQ(s.F1k, 250);
  EXPECT_DOUBLE_EQ(s.Hk, 50);
  EXPECT_DOUBLE_EQ(s.F1qp, 180);
  EXPECT_DOUBLE_EQ(s.Hqp, 36);
  const double e = r.Geo.yB - r.hz;
  const double zhK = (250 * r.Geo.a + 50 * e) / r.Geo.zk;
  const double zK = (250 * (r.xD - r.xF) + 50 * e) / r.Geo.zm;
  const double zhQp = (180 * r.Geo.a + 36 * e) / r.Geo.zk;
  EXPECT_NEAR(s.SigHk, zhK * 1000 / (2 * r.nH * BarArea(r.PhiH)), 1e-9);
  EXPECT_NEAR(s.SigVk, 250e3 / (2 * r.nV * BarArea(r.PhiV)), 1e-9);
  EXPECT_NEAR(s.SigMk, zK * 1000 / (r.nM * BarArea(r.PhiM)), 1e-9);
  EXPECT_NEAR(s.SigHqp, zhQp * 1000 / r.AsOdabH, 1e-9);
  // The ULS design carries 352,5 kN: in service the steel is at about 250/352,5 of fyd.
  EXPECT_NEAR(s.SigHk / (r.ZhEd * 1000 / r.AsOdabH), 250.0 / 352.5, 0.05);
  for (ECheck c : {ECheck::LoopStress, ECheck::StirrupStress, ECheck::MainStress}) {
    EXPECT_EQ(Row(r, c).Rd, 400);
    EXPECT_TRUE(Row(r, c).Zadovoljava);
  }
  EXPECT_EQ(s.PhiMaxH, MaxBarDiameter(s.SigHqp, 0.3));
  EXPECT_EQ(s.SMaxV, MaxBarSpacing(s.SigVqp, 0.3));
  EXPECT_EQ(s.sV, r.nV > 1 ? r.Geo.sV : 0.0);
  EXPECT_TRUE(Row(r, ECheck::LoopCracking).Zadovoljava);
  EXPECT_TRUE(Row(r, ECheck::StirrupCracking).Zadovoljava);

  // A stricter crack width fails where the bars are too thick and too far apart.
  TUlaz strict = u;
  strict.wmax = 0.2;
  strict.Gk1 = 300;
  const TRez t = Calc(strict);
  ASSERT_TRUE(t.OK);
  EXPECT_EQ(t.Uporaba.PhiMaxH, MaxBarDiameter(t.Uporaba.SigHqp, 0.2));

  // Design values only: no service check, nothing worked out.
  const TRez plain = Calc(ExampleInput());
  EXPECT_EQ(plain.Provjere.size(), kCheckCount);
  EXPECT_FALSE(plain.Uporaba.Aktivna);
}

// The service checks count in the search like the others: Calculate returns
// the first variant, in search order, whose every check that the bars can
// change passes, service included, and a variant that fails only in service
// is passed over.
TEST(Service, ServiceChecksChooseTheBars) {
  TUlaz u = WithActions();
  u.Gk1 = 100;
  u.Qk1 = 50;
  u.KategorijaQ = static_cast<int32_t>(EKategorijaQ::E);  // ψ2 = 0,8
  u.wmax = 0.3;
  bool passedOver = false;
  TRez first;
  for (int minLoops = 1; minLoops <= 4 && !first.OK; ++minLoops)
    for (int maxPhiM : kMaxMainBar) {
      TRez v;
      CalculateVariant(u, v, minLoops, maxPhiM);
      bool onlyService = v.OK && !BarChecksPass(v);
      for (size_t i = 0; i < kCheckCount && onlyService; ++i) onlyService = v.Provjere[i].Zadovoljava;
      passedOver = passedOver || onlyService;
      if (BarChecksPass(v)) {
        first = v;
        break;
      }
    }
  ASSERT_TRUE(passedOver) << "the case must have a variant that fails in service only";
  ASSERT_TRUE(first.OK) << "and one that passes";
  EXPECT_EQ(Calc(u), first);
}

}  // namespace
