// The sixteen variants of the search: their order, their figures, and the
// one Calculate returns.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "design/design.h"
#include "design/figures.h"
#include "runs/variants.h"
#include "support/example.h"
#include "support/random_input.h"

using namespace kavrok;
using namespace testsupport;

namespace {

// A variant's row must say what the variant's own full calculation says.
void ExpectRowDescribes(const TVariant& v, const TRez& r, const std::string& where) {
  ASSERT_EQ(v.OK, r.OK) << where;
  EXPECT_EQ(v.Prolazi, AllChecksPass(r)) << where;
  EXPECT_EQ(v.ProlaziArmatura, BarChecksPass(r)) << where;
  EXPECT_EQ(v.Poruka, r.OK ? std::string() : r.Greske.front()) << where;
  EXPECT_EQ(v.Masa, r.Masa) << where;
  const auto groups = BarGroups(r);
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(v.Skupine[i].Phi, groups[i].Phi) << where << " group " << i;
    EXPECT_EQ(v.Skupine[i].Kom, groups[i].Kom) << where << " group " << i;
  }
  int failing = 0;
  double most = -1;
  for (const TProvjera& p : r.Provjere) {
    failing += !p.Zadovoljava;
    most = std::max(most, Utilisation(p));
  }
  EXPECT_EQ(v.Neispunjene, failing) << where;
  if (!r.OK) {
    EXPECT_EQ(v.Mjerodavna, -1) << where;
    return;
  }
  ASSERT_GE(v.Mjerodavna, 0) << where;
  EXPECT_EQ(v.Iskoristenost, most) << where;
  const TProvjera& governing = r.Provjere[static_cast<size_t>(v.Mjerodavna)];
  EXPECT_EQ(v.MjerodavnaOpis, governing.Opis) << where;
  // A failing variant is governed by a failing check.
  if (failing > 0) {
    EXPECT_FALSE(governing.Zadovoljava) << where;
  }
}

TUlaz RandomInput(Random& g, int i) { return i % 3 == 0 ? Broken(g) : i % 5 == 0 ? Extreme(g) : Sensible(g); }

}  // namespace

TEST(Variants, ExampleInSearchOrder) {
  const TUlaz u = ExampleInput();
  const auto v = CalculateVariants(u);
  ASSERT_EQ(v.size(), 16u);
  const int maxima[] = {32, 25, 20, 16};
  for (size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(v[i].MinPetlji, 1 + static_cast<int>(i) / 4);
    EXPECT_EQ(v[i].MaxPhiM, maxima[i % 4]);
  }
  // Maxima 32, 25 and 20 choose 5 main bars of 20 mm and fail only the
  // anchorage of the main bars; the fourth variant passes and is returned.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(v[i].OK);
    EXPECT_FALSE(v[i].Prolazi);
    EXPECT_EQ(v[i].Skupine[2].Phi, 20);
    EXPECT_EQ(v[i].Skupine[2].Kom, 5);
    EXPECT_EQ(v[i].Neispunjene, 1);
    EXPECT_EQ(v[i].MjerodavnaOpis, "Sidrenje glavne armature: l_{1}+l_{kuka} @> l_{bd}");
    EXPECT_GT(v[i].Iskoristenost, 1.0);
    EXPECT_FALSE(v[i].Odabrana);
  }
  const TVariant& chosen = v[3];
  EXPECT_TRUE(chosen.Odabrana);
  EXPECT_TRUE(chosen.Prolazi);
  EXPECT_EQ(chosen.Neispunjene, 0);
  EXPECT_LE(chosen.Iskoristenost, 1.000001);
  EXPECT_EQ(chosen.Skupine[0].Phi, 20);
  EXPECT_EQ(chosen.Skupine[0].Kom, 2);
  EXPECT_EQ(chosen.Skupine[1].Phi, 12);
  EXPECT_EQ(chosen.Skupine[1].Kom, 4);
  EXPECT_EQ(chosen.Skupine[2].Phi, 16);
  EXPECT_EQ(chosen.Skupine[2].Kom, 8);
  EXPECT_EQ(chosen.Masa, Calc(u).Masa);
  int marked = 0;
  for (const TVariant& x : v) marked += x.Odabrana;
  EXPECT_EQ(marked, 1);
}

TEST(Variants, NothingDesignableMarksTheFirst) {
  TUlaz u = ExampleInput();
  u.F1 = 1200;
  const auto v = CalculateVariants(u);
  ASSERT_EQ(v.size(), 16u);
  EXPECT_TRUE(v[0].Odabrana);
  for (const TVariant& x : v) {
    EXPECT_FALSE(x.OK);
    EXPECT_EQ(x.Masa, 0);
    EXPECT_EQ(x.Mjerodavna, -1);
  }
  EXPECT_EQ(v[0].Poruka, "Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje.");
  EXPECT_EQ(LightestPassingVariant(v), -1);
}

// Thousands of random designs: the marked variant is exactly what Calculate
// returns, and it is the only one marked. Worked out on its own, that variant
// is Calculate's result to the last field: the search's short cuts (the start
// worked out once, the fallback kept as it was judged, lists written over
// those of the design before) change nothing.
TEST(Variants, MarkedVariantIsCalculatesResult) {
  Random g(13);
  int passing = 0, failing = 0, invalid = 0;
  for (int i = 0; i < 4000; ++i) {
    const TUlaz u = RandomInput(g, i);
    const auto v = CalculateVariants(u);
    ASSERT_EQ(v.size(), 16u);
    size_t marked = 0;
    int count = 0;
    for (size_t k = 0; k < v.size(); ++k) {
      if (!v[k].Odabrana) continue;
      marked = k;
      ++count;
    }
    ASSERT_EQ(count, 1) << Describe(u);
    TRez r;
    Calculate(u, r);
    TRez alone;
    CalculateVariant(u, alone, v[marked].MinPetlji, v[marked].MaxPhiM);
    if (r.ProsirenaPretraga) {
      // No variant passes: the design comes from the wider search.
      for (const TVariant& x : v) EXPECT_FALSE(x.ProlaziArmatura) << Describe(u);
      EXPECT_TRUE(BarChecksPass(r));
      ExpectRowDescribes(v[marked], alone, Describe(u));
      continue;
    }
    ExpectRowDescribes(v[marked], r, Describe(u));
    ASSERT_TRUE(alone == r) << Describe(u);
    passing += v[marked].ProlaziArmatura;
    failing += v[marked].OK && !v[marked].ProlaziArmatura;
    invalid += !v[marked].OK;
  }
  // The set exercises all three outcomes of the rule.
  EXPECT_GT(passing, 400);
  EXPECT_GT(failing, 400);
  EXPECT_GT(invalid, 400);
}

// Every row, including those the search knows to be copies of the one
// before, equals the variant calculated on its own.
TEST(Variants, EveryRowIsItsOwnVariant) {
  Random g(14);
  for (int i = 0; i < 250; ++i) {
    const TUlaz u = RandomInput(g, i);
    const auto v = CalculateVariants(u);
    for (const TVariant& x : v) {
      TRez r;
      CalculateVariant(u, r, x.MinPetlji, x.MaxPhiM);
      ExpectRowDescribes(
          x, r, Describe(u) + " variant " + std::to_string(x.MinPetlji) + "/" + std::to_string(x.MaxPhiM));
    }
  }
}

TEST(Variants, CalculateIsUnchangedByListingVariants) {
  Random g(15);
  for (int i = 0; i < 200; ++i) {
    const TUlaz u = Sensible(g);
    TRez before, after;
    Calculate(u, before);
    CalculateVariants(u);
    Calculate(u, after);
    EXPECT_EQ(before.Masa, after.Masa);
    EXPECT_EQ(before.nM, after.nM);
  }
}

TEST(Digest, Utilisation) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    bool manje;
    double ed, rd, expected;
  } cases[] = {
      {true, 50, 100, 0.5}, {true, 150, 100, 1.5}, {false, 60, 30, 0.5}, {false, 15, 30, 2.0},
      {true, 0, 0, 0},      {true, 5, 0, inf},     {false, 0, 30, inf},  {false, 0, 0, 0},
      {true, -3, 0, 0},     {false, 10, -1, -0.1},
  };
  for (const Case& c : cases) {
    TProvjera p;
    p.Manje = c.manje;
    p.Ed = c.ed;
    p.Rd = c.rd;
    EXPECT_EQ(Utilisation(p), c.expected) << c.manje << " " << c.ed << " " << c.rd;
  }
}

TEST(Digest, GoverningAndLightest) {
  TRez r;
  r.OK = true;
  for (double ed : {50.0, 120.0, 90.0, 120.0}) {
    TProvjera p;
    p.Ed = ed;
    p.Rd = 100;
    p.Zadovoljava = ed <= 100;
    r.Provjere.push_back(p);
  }
  EXPECT_EQ(GoverningCheck(r), 1);  // the first of equals
  EXPECT_EQ(FailingChecks(r), 2);
  EXPECT_EQ(GoverningCheck(TRez{}), -1);

  auto variant = [](bool passes, double mass) {
    TVariant v;
    v.OK = true;
    v.Prolazi = passes;
    v.ProlaziArmatura = passes;
    v.Masa = mass;
    return v;
  };
  EXPECT_EQ(
      LightestPassingVariant({variant(false, 10), variant(true, 30), variant(true, 20), variant(true, 20)}),
      2);
  EXPECT_EQ(LightestPassingVariant({variant(false, 10)}), -1);
  EXPECT_EQ(ChosenVariant({variant(false, 10), variant(true, 30), variant(true, 20)}), 1);
  // A bearing that fails fails every variant alike: the bars are chosen without it.
  TVariant bearing = variant(false, 25);
  bearing.ProlaziArmatura = true;
  EXPECT_EQ(ChosenVariant({variant(false, 10), bearing, variant(true, 20)}), 1);
}
