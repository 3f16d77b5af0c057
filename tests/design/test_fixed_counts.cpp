// The wider search offered beside a variant that passes, and the fixed
// counts that make its arrangement the design.
#include <gtest/gtest.h>

#include <string>

#include "design/search.h"
#include "support/example.h"

using namespace kavrok;

namespace {

using testsupport::Calc;
using testsupport::ExampleInput;

// Beam ends where a variant passes and the wider search finds an arrangement
// more than 5 % lighter: the example, and two found among random beam ends.
std::vector<TUlaz> LighterCases() {
  std::vector<TUlaz> cases{ExampleInput()};
  struct TGeometry {
    double h, hk, b, Kl, a1, Lp, bp, F1, H;
  };
  for (const TGeometry& g : {TGeometry{1000, 500, 450, 450, 200, 120, 380, 450, 90},
                             TGeometry{1270, 720, 280, 330, 105, 120, 210, 270, 54}}) {
    TUlaz u = ExampleInput();
    u.h = g.h;
    u.hk = g.hk;
    u.b = g.b;
    u.Kl = g.Kl;
    u.a1 = g.a1;
    u.Lp = g.Lp;
    u.bp = g.bp;
    u.F1 = g.F1;
    u.H = g.H;
    cases.push_back(u);
  }
  return cases;
}

// The input with the diameters and counts of `r` fixed, as "Primijeni" sets them.
TUlaz Fixed(const TUlaz& u, const TRez& r) {
  TUlaz a = u;
  a.PhiH = r.PhiH;
  a.PhiV = r.PhiV;
  a.PhiM = r.PhiM;
  a.nH = r.nH;
  a.nV = r.nV;
  a.nM = r.nM;
  return a;
}

void ExpectSameDesign(const TRez& a, const TRez& b, const std::string& where) {
  EXPECT_EQ(a.PhiH, b.PhiH) << where;
  EXPECT_EQ(a.nH, b.nH) << where;
  EXPECT_EQ(a.PhiV, b.PhiV) << where;
  EXPECT_EQ(a.nV, b.nV) << where;
  EXPECT_EQ(a.PhiM, b.PhiM) << where;
  EXPECT_EQ(a.nM, b.nM) << where;
  EXPECT_EQ(a.PhiK, b.PhiK) << where;
  EXPECT_EQ(a.nK, b.nK) << where;
  EXPECT_EQ(a.Masa, b.Masa) << where;
  EXPECT_EQ(a.Sipke.size(), b.Sipke.size()) << where;
  ASSERT_EQ(a.Provjere.size(), b.Provjere.size()) << where;
  for (size_t i = 0; i < a.Provjere.size(); ++i) {
    EXPECT_EQ(a.Provjere[i].Ed, b.Provjere[i].Ed) << where << " " << a.Provjere[i].Opis;
    EXPECT_EQ(a.Provjere[i].Rd, b.Provjere[i].Rd) << where << " " << a.Provjere[i].Opis;
  }
}

// Calculate keeps the variant that passes; the wider arrangement, asked for
// on its own, is lighter; fixing its diameters and counts makes it the design
// to the last bit.
TEST(FixedCounts, TheLighterArrangementBecomesTheDesign) {
  for (const TUlaz& u : LighterCases()) {
    const std::string where = "h=" + std::to_string(u.h) + " F1=" + std::to_string(u.F1);
    const TRez variant = Calc(u);
    ASSERT_TRUE(BarChecksPass(variant)) << where;
    EXPECT_FALSE(variant.ProsirenaPretraga) << where;
    TRez wider;
    ASSERT_TRUE(WiderArrangement(u, wider)) << where;
    EXPECT_TRUE(wider.ProsirenaPretraga) << where;
    EXPECT_TRUE(BarChecksPass(wider)) << where;
    EXPECT_LE(wider.Masa, 0.95 * variant.Masa) << where;

    const TUlaz applied = Fixed(u, wider);
    ASSERT_TRUE(FixedCounts(applied));
    const TRez again = Calc(applied);
    EXPECT_TRUE(again.ProsirenaPretraga) << where;
    EXPECT_TRUE(BarChecksPass(again)) << where;
    ExpectSameDesign(again, wider, where);
  }
}

// One fixed count: the lightest arrangement with it. Too few main bars
// stay too few, and the check of their tie says so.
TEST(FixedCounts, ACountAloneIsHeld) {
  const TUlaz example = ExampleInput();
  TRez wider;
  ASSERT_TRUE(WiderArrangement(example, wider));
  TUlaz u = example;
  u.nM = wider.nM + 2;
  const TRez more = Calc(u);
  EXPECT_TRUE(more.ProsirenaPretraga);
  EXPECT_TRUE(BarChecksPass(more));
  EXPECT_EQ(more.nM, wider.nM + 2);

  u.nM = 2;
  const TRez few = Calc(u);
  ASSERT_TRUE(few.OK);
  EXPECT_TRUE(few.ProsirenaPretraga);
  EXPECT_EQ(few.nM, 2);
  EXPECT_FALSE(few.Provjere[CheckRow(ECheck::MainTie)].Zadovoljava);
  EXPECT_LT(few.AsOdabM, few.AsPotrM);

  // A fixed diameter with a fixed count of another group: both held.
  u = example;
  u.PhiV = 16;
  u.nH = 3;
  const TRez both = Calc(u);
  EXPECT_TRUE(both.ProsirenaPretraga);
  EXPECT_EQ(both.PhiV, 16);
  EXPECT_EQ(both.nH, 3);
}

TEST(FixedCounts, CountsOutsideTheirRangeAreRefused) {
  for (int32_t TUlaz::*field : {&TUlaz::nH, &TUlaz::nV, &TUlaz::nM})
    for (int32_t n : {-1, 1001}) {
      TUlaz u = ExampleInput();
      u.*field = n;
      const TRez r = Calc(u);
      EXPECT_FALSE(r.OK) << n;
      ASSERT_EQ(r.Greske.size(), 1u) << n;
      EXPECT_EQ(r.Greske[0],
                "Zadani broj šipki nH, nV i nM mora biti u rasponu 0 do 1000 (0 = automatski odabir).");
    }
}

}  // namespace
