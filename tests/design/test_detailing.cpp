// Values of the detailing pinned by cases worked by hand: the mandrels of the
// main bars' hook and of the U-loops in high-strength concrete, and the
// minimum reinforcement where it governs.
#include <gtest/gtest.h>

#include <string>

#include "design/design.h"
#include "support/example.h"

using namespace kavrok;
using testsupport::Calc;
using testsupport::ExampleInput;

// φm,min = Fbt·(1/ab + 1/(2·φ))/fcd — 8.3(3), (8.1), where no concrete
// stronger than C55/67 counts: fcd = min(αcc·55/γC, αcc·fck/γC). A C90/105
// beam end with FEd,1 = 700 kN and HEd = 140 kN, the rest as the example:
//
// γC 1.5, γS 1.15, αcc 1.0: fcd in bends = min(55/1.5, 60) = 36.667 MPa.
//   Main bars 10 φ20 (7 below, 3 above) inside dap stirrups φ20, c = 30:
//   lower-layer pitch (400 − 2·(20 + 30) − 20)/6 = 46.667, ab = min(60, 23.333);
//   the first mandrel 7·20 = 140 leaves l1 = xC − xKuka − 70 = 420 − 340 − 70 = 10,
//   Fbt = (1 − 10/431.43)·1239.48/10 = 121.075 kN;
//   φm,min = 121075·(1/23.333 + 1/40)/36.667 = 224.07 → 225
//   (γS in place of γC: 55/1.15 = 47.83 MPa, 171.8 → 175).
//   U-loops 2 φ25 inside nib stirrups φ8: ab = min(8 + 30 + 12.5, 105/2) = 50.5,
//   Fbt = 841.45/(2·2) = 210.362 kN; φm,min = 210362·(1/50.5 + 1/50)/36.667
//   = 228.35 → 230 (with γS: 175.1 → 180).
// γC 1.35, γS 1.1, αcc 0.85: fcd in bends = min(0.85·55/1.35, 56.667) = 34.630 MPa.
//   Main bars 14 φ16 (8 + 6) inside φ16: pitch (400 − 2·46 − 16)/7 = 41.714,
//   ab = 20.857; the first mandrel 4·16 = 64 leaves l1 = 439 − 338 − 32 = 69,
//   Fbt = (1 − 69/351.53)·1256.80/14 = 72.151 kN;
//   φm,min = 72151·(1/20.857 + 1/32)/34.630 = 165.00 → 170
//   (without αcc 140.3 → 145; with γS 134.4 → 135).
//   U-loops 2 φ25, φ8: ab = 50.5, Fbt = 877.14/4 = 219.286 kN;
//   φm,min = 219286·(1/50.5 + 1/50)/34.630 = 252.04 → 255.
TEST(Bends, MandrelsInHighStrengthConcrete) {
  struct Row {
    double gamaC, gamaS, alfaCC;
    int phiM, nM, phiH, nH;
    double fbtM, dminM, dM, fbtH, dminH, dH;
  } rows[] = {
      {1.5, 1.15, 1.0, 20, 10, 25, 2, 121.075, 224.07, 225, 210.362, 228.35, 230},
      {1.35, 1.1, 0.85, 16, 14, 25, 2, 72.151, 165.00, 170, 219.286, 252.04, 255},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE("gamaC " + std::to_string(c.gamaC));
    TUlaz u = ExampleInput();
    u.Beton = "C90/105";
    u.fck = 90;
    u.F1 = 700;
    u.H = 140;
    u.GamaC = c.gamaC;
    u.GamaS = c.gamaS;
    u.AlfaCC = c.alfaCC;
    const TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    ASSERT_EQ(r.PhiM, c.phiM);
    ASSERT_EQ(r.nM, c.nM);
    ASSERT_EQ(r.PhiH, c.phiH);
    ASSERT_EQ(r.nH, c.nH);
    ASSERT_EQ(r.PhiK, 8);
    EXPECT_NEAR(r.FbtM, c.fbtM, 5e-4);
    EXPECT_NEAR(r.DminM, c.dminM, 5e-3);
    EXPECT_EQ(r.DM, c.dM);
    EXPECT_NEAR(r.FbtH, c.fbtH, 5e-4);
    EXPECT_NEAR(r.DminH, c.dminH, 5e-3);
    EXPECT_EQ(r.DH, c.dH);
    EXPECT_EQ(r.Provjere[CheckRow(ECheck::LoopBend)].Ed, c.dH);
  }
}

// Where the minimum reinforcement governs and where the forces do, worked by
// hand (fyd = 500/1.15 = 434.783 MPa, b = 400, cot θ = 1.25):
//   main bars As = max(ρmin·b·zm, ZEd/fyd) — 9.2.1.1(1), ρmin of test_materials;
//   beam stirrups Asw/s = max(ρw,min·b, VEd/(zm·cot θ·fyd)) — 9.2.2(5), 6.2.3(3);
//   their spacing at most min(300, 0.75·d), d = h − ym — 9.2.2(6).
// The example (C30/37, FEd,1 = 350, zm = 701): ZEd/fyd = 620840/434.783 = 1427.93
//   over 0.00150616·400·701 = 422.33; 350000/(701·1.25·434.783) = 0.918688 mm2/mm
//   over 0.000876356·400 = 0.350542; d = 800 − 48, 0.75·752 > 300.
// FEd,1 = 50, HEd = 10 (zm = 705): ZEd/fyd = 84954/434.783 = 195.39 under
//   0.00150616·400·705 = 424.738; 50000/(705·1.25·434.783) = 0.1305 under 0.350542.
// The same in C90/105: 0.00262321·400·705 = 739.745; 0.001517893·400 = 0.607157.
// h = 400, hk = 200, Kl = 250, a1 = 120, bp = 200, FEd,1 = 60, HEd = 12 (zm = 305):
//   ZEd/fyd = 121544/434.783 = 279.552 over 0.00150616·400·305 = 183.75;
//   60000/(305·1.25·434.783) = 0.361967 over 0.350542; 0.75·(400 − 48) = 264 < 300.
TEST(MinimumReinforcement, WhereItGoverns) {
  struct Row {
    const char* name;
    double fck, h, hk, kl, a1, bp, f1, hEd;
    double zm, asMain, aswPerMetre, slMax;
  } rows[] = {
      {"example", 30, 800, 450, 300, 150, 300, 350, 70, 701, 1427.93, 918.688, 300},
      {"small reaction", 30, 800, 450, 300, 150, 300, 50, 10, 705, 424.738, 350.542, 300},
      {"small reaction, C90/105", 90, 800, 450, 300, 150, 300, 50, 10, 705, 739.745, 607.157, 300},
      {"shallow beam", 30, 400, 200, 250, 120, 200, 60, 12, 305, 279.552, 361.967, 264},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    TUlaz u = ExampleInput();
    u.fck = c.fck;
    u.h = c.h;
    u.hk = c.hk;
    u.Kl = c.kl;
    u.a1 = c.a1;
    u.bp = c.bp;
    u.F1 = c.f1;
    u.H = c.hEd;
    const TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    ASSERT_EQ(r.Geo.zm, c.zm);
    EXPECT_NEAR(r.AsPotrM, c.asMain, 5e-3);
    EXPECT_EQ(r.Provjere[CheckRow(ECheck::MainTie)].Ed, r.AsPotrM);
    EXPECT_NEAR(r.Provjere[CheckRow(ECheck::BeamStirrups)].Ed, c.aswPerMetre, 5e-3);
    EXPECT_EQ(r.Provjere[CheckRow(ECheck::StirrupSpacing)].Rd, c.slMax);
  }
}
