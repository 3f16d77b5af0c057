#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "design/search.h"
#include "support/example.h"

using namespace kavrok;

namespace {

using testsupport::Calc;
using testsupport::ExampleInput;

TUlaz InclinedExample() {
  TUlaz u = ExampleInput();
  u.Kosi = true;
  u.Alfa = 30;
  u.KosaArm = true;
  return u;
}

std::vector<int> MarkOrder(const TRez& r) {
  std::vector<int> v;
  for (const TPozicija& p : r.Pozicije) v.push_back(p.Poz);
  return v;
}

struct MarkRow {
  int poz, phi, kom;
  double duljina;
  std::vector<std::string> kote;  // the labelled texts, in order
};

void ExpectMarks(const TRez& r, const std::vector<MarkRow>& rows) {
  ASSERT_EQ(r.Pozicije.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPozicija& p = r.Pozicije[i];
    const MarkRow& w = rows[i];
    SCOPED_TRACE("Poz " + std::to_string(w.poz));
    EXPECT_EQ(p.Poz, w.poz);
    EXPECT_EQ(p.Phi, w.phi);
    EXPECT_EQ(p.Kom, w.kom);
    EXPECT_EQ(p.Duljina, w.duljina);
    ASSERT_GE(p.Kote.size(), w.kote.size());
    for (size_t k = 0; k < w.kote.size(); ++k) EXPECT_EQ(p.Kote[k], w.kote[k]);
    EXPECT_EQ(p.Kote.size() + 1, p.Oblik.size());
  }
}

// The invariants every valid result keeps.
void ExpectConsistent(const TRez& r) {
  ASSERT_TRUE(r.OK);
  EXPECT_TRUE(r.Greske.empty());
  EXPECT_EQ(r.Provjere.size(), kCheckCount);
  double masa = 0;
  for (const TPozicija& p : r.Pozicije) {
    int n = 0;
    for (const TSipka& s : r.Sipke) n += s.Poz == p.Poz;
    EXPECT_EQ(p.Kom, n) << p.Poz;
    EXPECT_EQ(FindMark(r, EMark{p.Poz}), &p) << "mark " << p.Poz << " given twice";
    masa += p.Kom * p.Duljina / 1000 * BarMassPerMetre(p.Phi);
  }
  for (const TSipka& s : r.Sipke) EXPECT_NE(MarkOf(r, s), nullptr);
  EXPECT_NEAR(r.Masa, masa, 1e-9);
}

// Two results with the same marks and bars.
void ExpectSameBars(const TRez& a, const TRez& b) {
  EXPECT_EQ(a.Pozicije, b.Pozicije);
  EXPECT_EQ(a.Sipke, b.Sipke);
  EXPECT_EQ(a.Masa, b.Masa);
}

}  // namespace

TEST(Calculate, ExampleMaterialsModelAndArrangement) {
  TRez r = Calc(ExampleInput());
  ExpectConsistent(r);
  ASSERT_TRUE(AllChecksPass(r));
  EXPECT_TRUE(r.Napomene.empty());  // H = 0.2·F1 exactly: no note
  EXPECT_DOUBLE_EQ(r.fcd, 20);
  EXPECT_NEAR(r.fyd, 434.78, 5e-3);
  // U-loops 2 × 20, dap stirrups 4 × 12, main bars 8 × 16 in one layer.
  EXPECT_EQ(r.PhiH, 20);
  EXPECT_EQ(r.nH, 2);
  EXPECT_EQ(r.PhiV, 12);
  EXPECT_EQ(r.nV, 4);
  EXPECT_EQ(r.PhiM, 16);
  EXPECT_EQ(r.nM, 8);
  EXPECT_EQ(r.Geo.nM1, 8);
  EXPECT_EQ(r.Geo.nM2, 0);
  EXPECT_EQ(r.PhiG, 14);
  EXPECT_EQ(r.nG, 2);
  EXPECT_DOUBLE_EQ(r.Geo.xE, 437);
  EXPECT_DOUBLE_EQ(r.Geo.yB, 751);
  EXPECT_DOUBLE_EQ(r.Geo.zm, 701);
  EXPECT_NEAR(r.ZhEd, 424.16, 5e-3);
  EXPECT_NEAR(r.ZEd, 620.84, 5e-3);
  EXPECT_NEAR(r.hPojas, 78.24, 5e-3);
  EXPECT_NEAR(r.AsOdabH, 1256.64, 5e-3);
  EXPECT_NEAR(r.AsOdabV, 904.78, 5e-3);
  EXPECT_NEAR(r.AsOdabM, 1608.50, 5e-3);
}

TEST(Calculate, ExampleDetailing) {
  TRez r = Calc(ExampleInput());
  ASSERT_TRUE(r.OK);
  EXPECT_TRUE(r.KratkiNos);
  EXPECT_EQ(r.AsPotrK, 0);
  EXPECT_EQ(r.PhiK, 8);
  EXPECT_EQ(r.nK, 2);
  EXPECT_DOUBLE_EQ(r.xK1, 64);
  EXPECT_DOUBLE_EQ(r.sK, 202);
  EXPECT_NEAR(r.AsOdabK, 201.06, 5e-3);
  EXPECT_NEAR(r.AsPotrU, 402.12, 5e-3);
  EXPECT_EQ(r.PhiU, 10);
  EXPECT_EQ(r.nU, 3);
  EXPECT_NEAR(r.AsOdabU, 471.24, 5e-3);
  EXPECT_NEAR(r.AswPotr, 0.9187, 5e-5);
  EXPECT_EQ(r.PhiS, 10);  // 8 mm would need a spacing below 125
  EXPECT_DOUBLE_EQ(r.sS, 150);
  EXPECT_NEAR(r.lbdH, 554.9, 0.05);
  EXPECT_DOUBLE_EQ(r.xKrajH, 1070);
  EXPECT_NEAR(r.lbdM, 507.65, 5e-3);
  EXPECT_NEAR(r.DminM, 262.4, 0.05);
  EXPECT_DOUBLE_EQ(r.DM, 265);
  EXPECT_DOUBLE_EQ(r.l1, 0);
  EXPECT_DOUBLE_EQ(r.lKuka, 645);
  EXPECT_NEAR(r.DminH, 243.0, 0.05);
  EXPECT_DOUBLE_EQ(r.DH, 245);
  EXPECT_DOUBLE_EQ(r.Ld, 1700);
  EXPECT_DOUBLE_EQ(r.xS1, 590);
  EXPECT_DOUBLE_EQ(r.xKuka, 338);
}

TEST(Calculate, ExampleChecks) {
  TRez r = Calc(ExampleInput());
  ASSERT_EQ(r.Provjere.size(), kCheckCount);
  struct Row {
    double ed, rd, tol;
    const char* jedinica;
    bool manje;
  } rows[] = {
      {7.778, 14.960, 5e-4, "MPa", true},
      {6.594, 14.960, 5e-4, "MPa", true},
      {4.946, 10.560, 5e-4, "MPa", true},
      {5.482, 13.200, 5e-4, "MPa", true},
      {14.052, 17.600, 5e-4, "MPa", true},
      {46.55, 30, 5e-3, "@o", false},
      {350, 743.42, 5e-3, "kN", true},
      {350, 1444.40, 5e-3, "kN", true},
      {975.56, 1256.64, 5e-3, "mm2", true},
      {805.00, 904.78, 5e-3, "mm2", true},
      {1427.93, 1608.50, 5e-3, "mm2", true},
      {402.12, 471.24, 5e-3, "mm2", true},
      {918.69, 1047.20, 5e-3, "mm2/m", true},
      {150, 300, 0, "mm", true},
      {75, 50, 0, "mm", false},
      {75, 30, 0, "mm", false},
      {245, 296, 0, "mm", true},
      {507.65, 512.50, 5e-3, "mm", true},
      {508, 751, 0, "mm", true},
      // The bearing: σEd = 350 kN/(150·300 mm²); fRd = 0,85·20 MPa on a bedding layer; a1 =
      // 350000/(300·17) = 68,6 mm below a1,min = 110 mm (σEd/fcd = 0,389), within L = 150 mm.
      {7.78, 17.0, 5e-3, "MPa", true},
      {110, 150, 0, "mm", true},
  };
  ASSERT_EQ(r.Provjere.size(), kCheckCount);
  for (size_t i = 0; i < kCheckCount; ++i) {
    SCOPED_TRACE("check " + std::to_string(i + 1));
    const TProvjera& p = r.Provjere[i];
    EXPECT_NEAR(p.Ed, rows[i].ed, rows[i].tol);
    EXPECT_NEAR(p.Rd, rows[i].rd, rows[i].tol);
    EXPECT_EQ(p.Jedinica, rows[i].jedinica);
    EXPECT_EQ(p.Manje, rows[i].manje);
    EXPECT_TRUE(p.Zadovoljava);
  }
  auto row = [&r](ECheck c) -> const TProvjera& { return r.Provjere[CheckRow(c)]; };
  EXPECT_EQ(row(ECheck::BearingPressure).Opis, "Tlak na ležaju (CCT): @s_{c} = F_{Ed,1} / (b_{p}@xL)");
  EXPECT_EQ(row(ECheck::BearingPressure).Clanak, "6.5.4(4)b");
  EXPECT_EQ(row(ECheck::StrutAngle).Clanak, "model");
  EXPECT_EQ(row(ECheck::NibTies).Opis, "Horizontalne petlje nosa A_{s,lnk} @> 0,25@xA_{s,main}");
  EXPECT_EQ(row(ECheck::NibTies).Clanak, "J.3");
  EXPECT_EQ(row(ECheck::LoopsInNib).Opis, "U-petlje stanu u visinu nosa (z_{gore} @< y_{B})");
  EXPECT_EQ(row(ECheck::LoopsInNib).Clanak, "detalj");
  // Stored intermediate values.
  EXPECT_NEAR(r.SigC, 7.778, 5e-4);
  EXPECT_DOUBLE_EQ(r.dNos, 800 - 448);
  EXPECT_NEAR(r.VNosMax, 743.42, 5e-3);
  EXPECT_NEAR(r.VRdMax, 1444.40, 5e-3);
}

TEST(Calculate, ExampleBarList) {
  TRez r = Calc(ExampleInput());
  ExpectConsistent(r);
  ExpectMarks(r, {{1, 20, 2, 2250, {"1040", "316", ""}},
                  {2, 12, 4, 2190, {"340", "740", "", ""}},
                  {3, 16, 8, 1920, {"653", "1340"}},
                  {4, 8, 2, 1480, {"340", "390", "", ""}},
                  {5, 10, 3, 2360, {}},
                  {6, 10, 8, 2190, {"340", "740"}},
                  {7, 14, 2, 1830, {"217", "1640"}}});
  EXPECT_EQ(r.Sipke.size(), 29u);
  EXPECT_NEAR(r.Masa, 63.88, 5e-3);
  EXPECT_EQ(r.Pozicije[0].Naziv, "Horizontalna U-petlja nosa (Zh)");
  EXPECT_EQ(r.Pozicije[0].Uloga, "EDGE");
  EXPECT_EQ(r.Pozicije[2].Uloga, "MAIN");
  EXPECT_EQ(r.Pozicije[3].Naziv, "Zatvorena vilica nosa");
  // Beam stirrups at x = 590 … 1640 every 150.
  std::vector<double> xs;
  for (const TSipka& s : r.Sipke)
    if (s.Poz == 6) xs.push_back(s.Tocke[0].x);
  ASSERT_EQ(xs.size(), 8u);
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i], 590 + 150.0 * static_cast<double>(i));
}

TEST(Calculate, BarShapes) {
  TRez r = Calc(ExampleInput());
  ASSERT_TRUE(r.OK);
  for (const TSipka& s : r.Sipke) {
    if (s.Poz != 2 && s.Poz != 4 && s.Poz != 6) continue;
    // Closed stirrup: seven points, the second hook tip shifted by φ across.
    ASSERT_EQ(s.Tocke.size(), 7u);
    EXPECT_NEAR(s.Tocke[6].y - s.Tocke[0].y, s.Phi, 1e-9);
    EXPECT_DOUBLE_EQ(s.Tocke[6].z, s.Tocke[0].z);
    EXPECT_DOUBLE_EQ(s.Tocke[6].x, s.Tocke[0].x);
    EXPECT_EQ(s.Tocke[1], s.Tocke[5]);
    EXPECT_DOUBLE_EQ(s.Rsav, BendRadius(s.Phi));
  }
  // U-loops: closed end at c + φ/2, legs to xKrajH, one loop per height.
  const TSipka& loop = r.Sipke[0];
  ASSERT_EQ(loop.Poz, 1);
  EXPECT_EQ(loop.Tocke.front(), Pt3(1070, 52, 398));
  EXPECT_EQ(loop.Tocke[1], Pt3(40, 52, 398));
  EXPECT_EQ(loop.Tocke.back(), Pt3(1070, 348, 398));
  EXPECT_DOUBLE_EQ(loop.Rsav, 132.5);
  EXPECT_DOUBLE_EQ(r.Sipke[1].Tocke[0].z, 498);
  // Main bars: hook leg up at xKuka, run to Ld − c.
  for (const TSipka& s : r.Sipke) {
    if (s.Poz != 3) continue;
    EXPECT_EQ(s.Tocke[0].x, 338);
    EXPECT_EQ(s.Tocke[0].z, 50 + 645);
    EXPECT_EQ(s.Tocke[2].x, 1670);
    EXPECT_DOUBLE_EQ(s.Rsav, 140.5);
  }
}

TEST(Calculate, ExampleVariants) {
  const TUlaz u = ExampleInput();
  for (int maxPhiM : {32, 25, 20}) {
    TRez r;
    CalculateVariant(u, r, 1, maxPhiM);
    ASSERT_TRUE(r.OK);
    EXPECT_EQ(r.PhiM, 20);
    EXPECT_EQ(r.nM, 5);
    for (size_t i = 0; i < r.Provjere.size(); ++i)
      EXPECT_EQ(r.Provjere[i].Zadovoljava, i != CheckRow(ECheck::MainAnchorage))
          << maxPhiM << " check " << i + 1;
  }
  TRez r;
  CalculateVariant(u, r, 1, 16);
  EXPECT_TRUE(AllChecksPass(r));
  EXPECT_TRUE(r.Napomene.empty());  // stable after four cycles
  EXPECT_EQ(r, Calc(u));            // the variant Calculate returns
}

TEST(Calculate, InclinedExample) {
  TRez r = Calc(InclinedExample());
  ExpectConsistent(r);
  ASSERT_TRUE(AllChecksPass(r));
  EXPECT_EQ(r.PhiH, 20);
  EXPECT_EQ(r.nH, 2);
  EXPECT_EQ(r.PhiV, 14);
  EXPECT_EQ(r.nV, 4);
  EXPECT_NEAR(r.ZvkEd, 404.15, 5e-3);
  EXPECT_EQ(r.PhiM, 16);
  EXPECT_EQ(r.nM, 9);
  EXPECT_EQ(r.Geo.nM1, 8);
  EXPECT_EQ(r.Geo.nM2, 1);
  EXPECT_EQ(MarkOrder(r), (std::vector<int>{1, 2, 8, 3, 4, 5, 6, 7}));
  const TPozicija* m2 = FindMark(r, EMark::DapStirrups);
  EXPECT_EQ(m2->Kom, 4);
  EXPECT_EQ(m2->Phi, 14);
  EXPECT_EQ(m2->Duljina, 1490);
  EXPECT_EQ(m2->Kote[0], "340");
  EXPECT_EQ(m2->Kote[1], "390");
  const TPozicija* m8 = FindMark(r, EMark::InclinedStirrups);
  EXPECT_EQ(m8->Kom, 4);
  EXPECT_EQ(m8->Phi, 14);
  EXPECT_EQ(m8->Duljina, 1880);
  EXPECT_EQ(m8->Kote[0], "340");
  EXPECT_EQ(m8->Kote[1], "574");
  EXPECT_EQ(m8->Naziv, "Kosa vilica uz lice kavroka (Zv,k)");
  EXPECT_EQ(FindMark(r, EMark::MainBars)->Kom, 9);
  EXPECT_EQ(FindMark(r, EMark::MainBars)->Duljina, 1860);
  EXPECT_EQ(FindMark(r, EMark::BeamStirrups)->Kom, 7);
  EXPECT_NEAR(r.Masa, 72.5, 0.05);
  // Upper-layer hooks stand φM + 25 further from the face; a layer of one bar
  // lies on the beam axis.
  int upper = 0;
  for (const TSipka& s : r.Sipke) {
    if (s.Poz != 3 || s.Tocke[1].z != r.Geo.yM2) continue;
    ++upper;
    EXPECT_DOUBLE_EQ(s.Tocke[0].x, r.xKuka + 16 + 25);
    EXPECT_DOUBLE_EQ(s.Tocke[0].y, 200);
  }
  EXPECT_EQ(upper, 1);
  // Inclined stirrups follow the face: x shifts by tan α per unit height.
  for (const TSipka& s : r.Sipke) {
    if (s.Poz != 8) continue;
    const TT3 &top = s.Tocke[2], &bottom = s.Tocke[3];
    EXPECT_NEAR((bottom.x - top.x) / (top.z - bottom.z), std::tan(std::numbers::pi / 6), 1e-12);
  }
}

TEST(Calculate, InclinedExampleVariants) {
  const TUlaz u = InclinedExample();
  for (int maxPhiM : {32, 25}) {
    TRez r;
    CalculateVariant(u, r, 1, maxPhiM);
    ASSERT_TRUE(r.OK);
    EXPECT_EQ(r.PhiM, 25);
    EXPECT_EQ(r.nM, 4);
    for (size_t i = 0; i < r.Provjere.size(); ++i)
      EXPECT_EQ(r.Provjere[i].Zadovoljava, i != CheckRow(ECheck::MainAnchorage))
          << maxPhiM << " check " << i + 1;
  }
}

TEST(Calculate, NoLoopArrangementForLargeReaction) {
  TUlaz u = ExampleInput();
  u.F1 = 1200;
  TRez r = Calc(u);
  EXPECT_FALSE(r.OK);
  EXPECT_EQ(r.Greske, TNizStr{"Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje."});
  EXPECT_TRUE(r.Napomene.empty());
  EXPECT_TRUE(r.Provjere.empty());
  EXPECT_TRUE(r.Pozicije.empty());
  EXPECT_TRUE(r.Sipke.empty());
  EXPECT_EQ(r.Masa, 0);
  EXPECT_FALSE(AllChecksPass(r));
}

TEST(Calculate, FixedDiameters) {
  TUlaz u = ExampleInput();
  // A fixed U-loop diameter is kept; a large load then fails instead.
  u.PhiH = 8;
  u.F1 = 100;
  u.H = 20;
  TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_EQ(r.PhiH, 8);
  EXPECT_EQ(r.nH, 3);
  EXPECT_EQ(r.Napomene, TNizStr{"Više od dvije U-petlje po visini nosa - razmotrite veći promjer."});
  // φ8 loops cannot carry 350 kN in any number that stands in the nib: not
  // even the wider search finds a design.
  u.F1 = 350;
  u.H = 70;
  r = Calc(u);
  EXPECT_FALSE(r.OK);
  EXPECT_FALSE(r.ProsirenaPretraga);
  EXPECT_EQ(r.Greske[0], "Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje.");
  // 18 mm is not a bar of the series.
  u.PhiH = 18;
  u.F1 = 100;
  u.H = 20;
  EXPECT_FALSE(Calc(u).OK);
  // A fixed stirrup diameter that would need 9 stirrups fails (no variant
  // takes more than 8, and the wider search finds no design of them either);
  // the automatic choice takes a thicker bar.
  u = ExampleInput();
  u.h = 1500;
  u.hk = 1000;
  u.F1 = 1450;
  u.H = 290;
  u.PhiV = 16;
  r = Calc(u);
  EXPECT_EQ(r.Greske, TNizStr{"Armatura vilica Zv ne može se smjestiti u najviše 8 vilica."});
  u.PhiV = 0;
  r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_GT(r.PhiV, 16);
  // A fixed main-bar diameter: the variants take the minimum of 2 bars, no
  // fit check; two φ32 are not anchored, and the wider search takes more of
  // them, whose lower stress shortens the anchorage.
  u = ExampleInput();
  u.PhiM = 32;
  CalculateVariant(u, r, 1, 32);
  ASSERT_TRUE(r.OK);
  EXPECT_EQ(r.PhiM, 32);
  EXPECT_EQ(r.nM, 2);
  EXPECT_FALSE(r.Provjere[CheckRow(ECheck::MainAnchorage)].Zadovoljava);
  r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_TRUE(r.ProsirenaPretraga);
  EXPECT_EQ(r.PhiM, 32);
  EXPECT_GT(r.nM, 2);
  EXPECT_TRUE(AllChecksPass(r));
  // Fixed nib-stirrup, beam-stirrup and top-bar diameters.
  u = ExampleInput();
  u.PhiK = 12;
  u.PhiS = 12;
  u.PhiG = 16;
  r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_EQ(r.PhiK, 12);
  EXPECT_EQ(r.PhiS, 12);
  EXPECT_EQ(r.PhiG, 16);
  EXPECT_DOUBLE_EQ(r.Geo.yDole, 350 + 30 + 12 + r.PhiH / 2.0);
}

TEST(Calculate, FixedMainBarMakesIdenticalVariants) {
  TUlaz u = ExampleInput();
  u.PhiM = 25;
  TRez first;
  CalculateVariant(u, first, 1, 32);
  for (int maxPhiM : {25, 20, 16}) {
    TRez r;
    CalculateVariant(u, r, 1, maxPhiM);
    EXPECT_EQ(r.OK, first.OK);
    EXPECT_EQ(r.nM, first.nM);
    EXPECT_EQ(r.Masa, first.Masa);
  }
}

TEST(Calculate, SearchKeepsFirstValidWhenNothingPasses) {
  // Θ below 30° in every variant: each is valid but fails check 6.
  TUlaz u = ExampleInput();
  u.Kl = 800;
  u.a1 = 600;
  u.F1 = 100;
  u.H = 20;
  TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_FALSE(AllChecksPass(r));
  EXPECT_FALSE(r.Provjere[CheckRow(ECheck::StrutAngle)].Zadovoljava);
  EXPECT_LT(r.Theta * 180 / std::numbers::pi, 30);
  TRez first;
  CalculateVariant(u, first, 1, 32);
  EXPECT_EQ(r.PhiM, first.PhiM);
  EXPECT_EQ(r.nH, first.nH);
  EXPECT_EQ(r, first);
}

TEST(Calculate, LongNib) {
  // a1 > 0.5·hk: closed nib stirrups carry 0.5·VEd, no additional U-loops.
  TUlaz u = ExampleInput();
  u.Kl = 400;
  u.a1 = 250;
  TRez r = Calc(u);
  ExpectConsistent(r);
  EXPECT_FALSE(r.KratkiNos);
  EXPECT_EQ(r.PhiU, 10);
  EXPECT_EQ(r.nU, 0);
  EXPECT_EQ(r.AsOdabU, 0);
  EXPECT_NEAR(r.AsPotrK, 0.5 * 350 * 1000 / r.fyd, 1e-9);
  EXPECT_GE(r.AsOdabK, r.AsPotrK);
  const TProvjera& ties = r.Provjere[CheckRow(ECheck::NibTies)];
  EXPECT_EQ(ties.Opis, "Zatvorene vilice nosa A_{s,lnk} @> 0,5@xF_{Ed}/f_{yd}");
  EXPECT_EQ(ties.Ed, r.AsPotrK);
  EXPECT_EQ(MarkOrder(r), (std::vector<int>{1, 2, 3, 4, 6, 7}));
}

TEST(Calculate, HorizontalForceNote) {
  TUlaz u = ExampleInput();
  u.H = 69.99;
  TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_EQ(r.Napomene, TNizStr{"HEd < 0,2@xFEd,1: ako nema točnijeg podatka o sili trenja/skupljanja, "
                                "uobičajeno se uzima HEd @> 0,2@xFEd,1."});
}

TEST(Calculate, DetailLength) {
  TUlaz u = ExampleInput();
  u.Ldet = 1500;  // shorter than computed: ignored
  EXPECT_DOUBLE_EQ(Calc(u).Ld, 1700);
  u.Ldet = 2345;
  TRez r = Calc(u);
  EXPECT_DOUBLE_EQ(r.Ld, 2345);
  ExpectConsistent(r);
  for (const TSipka& s : r.Sipke)
    for (const TT3& t : s.Tocke) EXPECT_LE(t.x, 2345 - 30 + 1e-9);
  EXPECT_EQ(FindMark(r, EMark::BeamStirrups)->Kom, 12);  // 590 … 2240
}

TEST(Calculate, StrengthComesFromFckNotFromTheClassText) {
  TUlaz u = ExampleInput();
  u.Beton = "C50/60";
  TRez r = Calc(u);
  EXPECT_DOUBLE_EQ(r.fcd, 20);
  EXPECT_NEAR(r.Masa, 63.88, 5e-3);
}

TEST(Calculate, ResultIsIndependentOfEarlierContent) {
  TUlaz u = ExampleInput();
  u.F1 = 1200;
  TRez r;
  Calculate(u, r);
  Calculate(ExampleInput(), r);
  TRez fresh = Calc(ExampleInput());
  EXPECT_EQ(r.Masa, fresh.Masa);
  EXPECT_EQ(r.Sipke.size(), fresh.Sipke.size());
  EXPECT_TRUE(r.Greske.empty());
}

// b = 2·(φV + c) + φM: the main bars of the lower layer would stand on one
// another and the distance ab of the bend check would vanish.
TEST(Calculate, MainBarsThatCannotStandSideBySide) {
  TUlaz u = ExampleInput();
  u.b = 96;
  u.bp = 90;
  u.F1 = 40;
  u.H = 8;
  TRez r = Calc(u);
  EXPECT_FALSE(r.OK);
  EXPECT_EQ(r.Greske, TNizStr{"Glavna armatura ZEd ne može se smjestiti u širinu grede (šipke bi se "
                              "preklapale)."});
  EXPECT_TRUE(r.Napomene.empty());
  EXPECT_TRUE(r.Pozicije.empty());
  // Two bars with a clear distance of one diameter still stand.
  u.b = 96 + 16;
  u.bp = 90;
  r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_TRUE(std::isfinite(r.DM));
  EXPECT_TRUE(std::isfinite(r.DminM));
}

TEST(BarList, MarkSixWithoutRoom) {
  TRez r = Calc(ExampleInput());
  ASSERT_TRUE(r.OK);
  r.xS1 = r.Ld - 30 + 1;
  BuildBarList(ExampleInput(), r);
  const TPozicija* m6 = FindMark(r, EMark::BeamStirrups);
  ASSERT_NE(m6, nullptr);
  EXPECT_EQ(m6->Kom, 0);
  EXPECT_EQ(m6->Duljina, 0);
  EXPECT_EQ(MarkOrder(r), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NEAR(r.Masa, 63.88 - 8 * 2.19 * BarMassPerMetre(10), 5e-3);
}

TEST(BarList, StirrupPoints) {
  TRez r;
  const TStirrupBox box{.Left = 50, .Right = 350, .Bottom = 100, .Top = 700};
  MakeStirrup(r, EMark::NibStirrups, 10, box, {.X0 = 1000, .Slope = 0.5, .Z0 = 400});
  ASSERT_EQ(r.Sipke.size(), 1u);
  const TNizT3& t = r.Sipke[0].Tocke;
  double d = 0.70710678 * 100;
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[0], Pt3(1000 + (400 - (700 - d)) * 0.5, 50 + d, 700 - d));
  EXPECT_EQ(t[1], Pt3(1000 - 300 * 0.5, 50, 700));
  EXPECT_EQ(t[2], Pt3(1000 - 300 * 0.5, 350, 700));
  EXPECT_EQ(t[3], Pt3(1000 + 300 * 0.5, 350, 100));
  EXPECT_EQ(t[4], Pt3(1000 + 300 * 0.5, 50, 100));
  EXPECT_EQ(t[6], Pt3(t[0].x, 50 + d + 10, 700 - d));
  EXPECT_DOUBLE_EQ(r.Sipke[0].Rsav, BendRadius(10));
  // Thin bars keep a 70 mm hook.
  MakeStirrup(r, EMark::NibStirrups, 6, box, {});
  EXPECT_DOUBLE_EQ(r.Sipke[1].Tocke[1].z - r.Sipke[1].Tocke[0].z, 0.70710678 * 70);
}

TEST(BarList, SumPositions) {
  TRez r;
  size_t i = AddPosition(r, EMark::BeamStirrups, 10, "SHEAR", "Vilica grede (Zv2)");
  AddPosition(r, EMark::TopBars, 14, "EDGE", "Gornja konstruktivna armatura");
  AddBar(r, EMark::BeamStirrups, 10, {Pt3(0, 0, 0), Pt3(1000, 0, 0)}, 0);
  AddBar(r, EMark::BeamStirrups, 10, {Pt3(0, 0, 0), Pt3(1234, 0, 0)}, 0);
  SumPositions(r);
  EXPECT_EQ(r.Pozicije[i].Kom, 2);
  EXPECT_EQ(r.Pozicije[i].Duljina, 1240);  // the longest, rounded up to 10
  EXPECT_EQ(r.Pozicije[1].Kom, 0);
  EXPECT_EQ(r.Pozicije[1].Duljina, 0);
  EXPECT_DOUBLE_EQ(r.Masa, 2 * 1.24 * BarMassPerMetre(10));
}

// The schedule texts are written exactly as FormatFixed writes lengths,
// halves and a negative zero included.
TEST(BarList, LengthTextsMatchFormatFixed) {
  TRez r = Calc(ExampleInput());
  ASSERT_TRUE(r.OK);
  for (double run : {1640.0, 1234.5, 1235.5, 1234.4999999, 0.5, -0.4, -2.5, 1e14 + 0.5, 3e15}) {
    r.Ld = run + 60;
    r.xS1 = 1e300;  // no beam stirrups needed here
    BuildBarList(ExampleInput(), r);
    EXPECT_EQ(FindMark(r, EMark::TopBars)->Kote[1], FormatFixed(0, r.Ld - 60)) << run;
  }
}

// An arrangement that still changes after 25 cycles: the result is complete
// and valid, with the note first among the notes.
TEST(Calculate, UnstableSelectionNote) {
  TUlaz u = ExampleInput();
  u.h = 1190;
  u.hk = 540;
  u.b = 290;
  u.Kl = 530;
  u.a1 = 270;
  u.bp = 290;
  u.F1 = 540;
  u.H = 108;
  TRez r = Calc(u);
  ExpectConsistent(r);
  EXPECT_EQ(r.Napomene, (TNizStr{"Odabir armature nije se u potpunosti stabilizirao - provjerite rezultat.",
                                 "Više od dvije U-petlje po visini nosa - razmotrite veći promjer."}));
  EXPECT_FALSE(r.Pozicije.empty());
}

// Bar counts no beam can hold end the variant instead of filling memory.
TEST(Calculate, AbsurdBarCounts) {
  TUlaz u = ExampleInput();
  u.h = 10000;
  u.hk = 5000;
  u.b = 10000;
  u.Kl = 5000;
  u.a1 = 2000;
  u.PhiM = 1;  // a fixed 1 mm main bar: some 165000 pieces
  TRez r = Calc(u);
  EXPECT_EQ(r.Greske, TNizStr{"Glavna armatura ZEd ne može se smjestiti u dva sloja."});
  u = ExampleInput();
  u.h = 4000;
  u.hk = 3000;
  u.b = 2000;
  u.Kl = 1700;
  u.a1 = 1600;
  u.F1 = 1500;
  u.H = 0;
  u.PhiK = 1;  // a fixed 1 mm nib stirrup carrying 0.5·VEd
  r = Calc(u);
  EXPECT_EQ(r.Greske,
            TNizStr{"Zatvorene vilice nosa ne mogu se smjestiti: potrebno je više od 1000 vilica."});
  u.PhiK = 0;
  r = Calc(u);
  ExpectConsistent(r);
  EXPECT_LE(r.nK, kMaxBarsPerMark);
}

// The one verdict of every check, for the search and for the list alike:
// Ed against Rd with a relative tolerance of 1e-6 in favour of the design.
TEST(Checks, VerdictWithRelativeTolerance) {
  const struct {
    bool manje;
    double rd, ed;
    bool passes;
  } cases[] = {{true, 100, 100.00005, true}, {true, 100, 100.0002, false}, {false, 30, 29.99998, true},
               {false, 30, 29.9999, false},  {true, 0, 0, true},           {false, 0, -1e-12, false},
               {true, -5, -5.000001, false},  // the tolerance scales with Rd, sign and all
               {true, 1e6, 1e6 + 0.9, true}, {true, 1e6, 1e6 + 1.1, false}};
  for (auto c : cases) EXPECT_EQ(CheckPasses(c.manje, TEd{c.ed}, TRd{c.rd}), c.passes) << c.rd << " " << c.ed;
}

// α1 of the hooked main bars counts the clear distance a between the bars of
// the lower layer: cd = min(a/2, φV + c), a = (b − 2·(φV + c) − φM)/(n − 1) − φM.
TEST(Calculate, HookedMainBarsAnchorage) {
  struct Case {
    const char* name;
    double cnom, b;
    int nM1;
    double cd, alfa1, lbd, lKuka;
  } cases[] = {
      // 8 Ø16 in one layer: a/2 = 13.4 < 48, α1 = 1.0 as before.
      {"example", 30, 400, 8, (300.0 / 7 - 16) / 2, 1.0, 507.65, 645},
      // 7 Ø16 below, 1 above: φV + c = 52 > 48 alone would give 0.7, but a/2 = 15.3.
      {"c = 40", 40, 400, 7, (280.0 / 6 - 16) / 2, 1.0, 516.61, 645},
      // A wide beam: a/2 = 54.9 > φV + c = 52 ≥ 48, α1 = 0.7.
      {"c = 40, b = 1000", 40, 1000, 8, 52, 0.7, 0.7 * 515.41, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TUlaz u = ExampleInput();
    u.Cnom = c.cnom;
    u.b = c.b;
    TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    ASSERT_EQ(r.PhiM, 16);
    ASSERT_EQ(r.PhiV, 12);
    EXPECT_EQ(r.Geo.nM1, c.nM1);
    EXPECT_NEAR(r.cdM, c.cd, 1e-9);
    EXPECT_EQ(r.Alfa1M, c.alfa1);
    EXPECT_NEAR(r.lbdM, c.lbd, 0.01);
    EXPECT_DOUBLE_EQ(r.lbdM, std::max(MinAnchorageLength(16, r.lbrqdM), c.alfa1 * r.lbrqdM));
    EXPECT_DOUBLE_EQ(r.lKuka, c.lKuka);
  }
}

// With a shallow beam the forces of the first cycle need more than the
// final arrangement: a fixed diameter is judged on the final one.
TEST(Calculate, FixedLoopDiameterTheAutomaticDesignChooses) {
  TUlaz u = ExampleInput();
  u.h = 400;
  u.hk = 195;
  u.b = 440;
  u.Kl = 220;
  u.a1 = 100;
  u.bp = 200;
  u.F1 = 80;
  u.H = 16;
  const TRez automatic = Calc(u);
  ASSERT_TRUE(automatic.OK);
  ASSERT_EQ(automatic.PhiH, 16);
  ASSERT_EQ(automatic.nH, 1);
  u.PhiH = 16;
  TRez fixed = Calc(u);
  ASSERT_TRUE(fixed.OK) << fixed.Greske.front();
  EXPECT_EQ(fixed.PhiH, 16);
  EXPECT_EQ(fixed.nH, 1);
  ExpectSameBars(fixed, automatic);
  // A diameter that does not suffice in the end still fails, with the message of the loops.
  u.PhiH = 12;
  u.F1 = 300;
  u.H = 60;
  EXPECT_EQ(Calc(u).Greske, TNizStr{"Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje."});
}

// The fallback rule: the first variants are invalid, a later one is valid but
// fails a check, and nothing passes. The valid one is kept, not the first.
TEST(Calculate, SearchReplacesAnInvalidFallbackByTheFirstValidVariant) {
  TUlaz u = ExampleInput();
  u.h = 532;
  u.hk = 353;
  u.b = 449;
  u.Kl = 730;
  u.a1 = 200;
  u.F1 = 466;
  u.H = 0;
  std::vector<bool> valid;
  for (int minLoops = 1; minLoops <= 4; ++minLoops)
    for (int maxPhiM : {32, 25, 20, 16}) {
      TRez v;
      CalculateVariant(u, v, minLoops, maxPhiM);
      EXPECT_FALSE(AllChecksPass(v));
      valid.push_back(v.OK);
    }
  ASSERT_FALSE(valid[0]);
  ASSERT_TRUE(valid[2]);  // minimum 1 U-loop, main bars up to 20 mm
  const TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_FALSE(AllChecksPass(r));
  TRez third;
  CalculateVariant(u, third, 1, 20);
  EXPECT_EQ(r, third);
}

// The second layer of main bars: max(2·φ, φ + 25) above the first, its bars
// spread evenly between the stirrup legs, its hooks φ + 25 further from the face.
TEST(Calculate, SecondLayerOfMainBars) {
  struct Case {
    int phi;
    double b, f1, rise;
    int nM1, nM2;
  } cases[] = {{16, 250, 350, 41, 4, 3},
               {20, 300, 700, 45, 5, 4},
               {25, 250, 700, 50, 3, 3},
               {28, 250, 700, 56, 3, 2},
               {32, 250, 700, 64, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("phi " + std::to_string(c.phi));
    TUlaz u = ExampleInput();
    u.h = 1000;
    u.hk = 600;
    u.b = u.bp = c.b;
    u.F1 = c.f1;
    u.H = 0.2 * c.f1;
    u.PhiM = c.phi;
    TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    ASSERT_EQ(r.Geo.nM1, c.nM1);
    ASSERT_EQ(r.Geo.nM2, c.nM2);
    EXPECT_DOUBLE_EQ(r.Geo.yM2 - r.Geo.yM1, c.rise);
    EXPECT_DOUBLE_EQ(r.Geo.ym, (c.nM1 * r.Geo.yM1 + c.nM2 * r.Geo.yM2) / (c.nM1 + c.nM2));
    const double ya = r.PhiV + u.Cnom + c.phi / 2.0, yb = c.b - ya;
    std::vector<double> upper, lower;
    for (const TSipka& s : r.Sipke) {
      if (s.Poz != 3) continue;
      const bool second = s.Tocke[1].z == r.Geo.yM2;
      ASSERT_TRUE(second || s.Tocke[1].z == r.Geo.yM1);
      EXPECT_DOUBLE_EQ(s.Tocke[0].x, r.xKuka + (second ? c.phi + 25 : 0));
      (second ? upper : lower).push_back(s.Tocke[0].y);
    }
    for (const std::vector<double>* layer : {&lower, &upper}) {
      ASSERT_GE(layer->size(), 2u);
      const size_t n = layer->size();
      for (size_t j = 0; j < n; ++j)
        EXPECT_NEAR((*layer)[j], ya + (yb - ya) * static_cast<double>(j) / static_cast<double>(n - 1), 1e-9);
    }
  }
}
