// Many random inputs, inside and far outside the admissible ranges: the
// calculation always ends, and every result keeps its invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "design/search.h"
#include "support/random_input.h"

using namespace kavrok;
using namespace testsupport;

namespace {

bool Finite(double x) { return std::isfinite(x); }

void ExpectAllFinite(const TRez& r, const std::string& where) {
  const double TRez::*fields[] = {
      &TRez::fcd,     &TRez::fctm,    &TRez::fctk005, &TRez::fctd,    &TRez::fyd,     &TRez::Ni,
      &TRez::Ni1,     &TRez::hz,      &TRez::VEd,     &TRez::TgAlfa,  &TRez::CosVil,  &TRez::xF,
      &TRez::Theta,   &TRez::xC,      &TRez::xD,      &TRez::ZhEd,    &TRez::ZvEd,    &TRez::ZvkEd,
      &TRez::DEd,     &TRez::ZEd,     &TRez::Zv2Ed,   &TRez::CEd,     &TRez::hPojas,  &TRez::AsPotrH,
      &TRez::AsPotrV, &TRez::AsPotrM, &TRez::AsPotrK, &TRez::AsPotrU, &TRez::AswPotr, &TRez::AsOdabH,
      &TRez::AsOdabV, &TRez::AsOdabM, &TRez::AsOdabK, &TRez::AsOdabU, &TRez::sK,      &TRez::sS,
      &TRez::xK1,     &TRez::Ld,      &TRez::xKrajH,  &TRez::xKuka,   &TRez::lKuka,   &TRez::xS1,
      &TRez::fbdH,    &TRez::fbdM,    &TRez::lbrqdH,  &TRez::lbdH,    &TRez::lbrqdM,  &TRez::lbdM,
      &TRez::l1,      &TRez::DH,      &TRez::DM,      &TRez::DminH,   &TRez::DminM,   &TRez::FbtH,
      &TRez::FbtM,    &TRez::wA,      &TRez::wB,      &TRez::dNos,    &TRez::SigC,    &TRez::SigA,
      &TRez::SigD,    &TRez::SigB,    &TRez::SigP,    &TRez::VRdMax,  &TRez::VNosMax, &TRez::Masa};
  const double TGeometrija::*geometry[] = {
      &TGeometrija::sH,  &TGeometrija::yDole, &TGeometrija::yGore, &TGeometrija::yh, &TGeometrija::e,
      &TGeometrija::yM1, &TGeometrija::yM2,   &TGeometrija::ym,    &TGeometrija::yB, &TGeometrija::sV,
      &TGeometrija::bV,  &TGeometrija::uV,    &TGeometrija::dxV,   &TGeometrija::xE, &TGeometrija::TgVil,
      &TGeometrija::a,   &TGeometrija::zk,    &TGeometrija::zm};
  int i = 0;
  for (auto f : fields) EXPECT_TRUE(Finite(r.*f)) << where << " field #" << i++;
  for (auto f : geometry) EXPECT_TRUE(Finite(r.Geo.*f)) << where << " field #" << i++;
  for (const TProvjera& p : r.Provjere) EXPECT_TRUE(Finite(p.Ed) && Finite(p.Rd)) << where << " " << p.Opis;
  for (const TPozicija& p : r.Pozicije) {
    EXPECT_TRUE(Finite(p.Duljina)) << where;
    for (const TT2& t : p.Oblik) EXPECT_TRUE(Finite(t.x) && Finite(t.y)) << where;
  }
  for (const TSipka& s : r.Sipke) {
    EXPECT_TRUE(Finite(s.Rsav)) << where;
    for (const TT3& t : s.Tocke) EXPECT_TRUE(Finite(t.x) && Finite(t.y) && Finite(t.z)) << where;
  }
}

struct Tally {
  int valid = 0, passing = 0, invalid = 0;
};

void CheckOne(const TUlaz& u, Tally& t) {
  TRez r;
  Calculate(u, r);
  const std::string where = Describe(u);
  if (!r.OK) {
    ++t.invalid;
    EXPECT_FALSE(r.Greske.empty()) << where;
    EXPECT_TRUE(r.Napomene.empty()) << where;
    EXPECT_TRUE(r.Provjere.empty()) << where;
    EXPECT_TRUE(r.Pozicije.empty()) << where;
    EXPECT_TRUE(r.Sipke.empty()) << where;
    EXPECT_EQ(r.Masa, 0) << where;
    return;
  }
  ++t.valid;
  t.passing += AllChecksPass(r);
  EXPECT_TRUE(r.Greske.empty()) << where;
  EXPECT_EQ(r.Provjere.size(), kCheckCount) << where;
  double masa = 0;
  size_t bars = 0;
  for (const TPozicija& p : r.Pozicije) {
    int n = 0;
    for (const TSipka& s : r.Sipke) n += s.Poz == p.Poz;
    EXPECT_EQ(p.Kom, n) << where;
    EXPECT_LE(p.Kom, 2 * kMaxBarsPerMark) << where;
    bars += static_cast<size_t>(n);
    masa += p.Kom * p.Duljina / 1000 * BarMassPerMetre(p.Phi);
    EXPECT_EQ(std::fmod(p.Duljina, 10), 0) << where;
  }
  EXPECT_EQ(bars, r.Sipke.size()) << where;  // every bar names an existing mark
  EXPECT_NEAR(r.Masa, masa, 1e-9 * std::max(1.0, masa)) << where;
  ExpectAllFinite(r, where);
}

}  // namespace

TEST(Property, SensibleInputs) {
  Random g(1);
  Tally t;
  for (int i = 0; i < 3000; ++i) CheckOne(Sensible(g), t);
  // The set really exercises the calculation.
  EXPECT_GT(t.passing, 300);
  EXPECT_GT(t.valid - t.passing, 500);
  EXPECT_GT(t.invalid, 300);
}

TEST(Property, BrokenInputs) {
  Random g(2);
  Tally t;
  for (int i = 0; i < 3000; ++i) CheckOne(Broken(g), t);
  EXPECT_GT(t.invalid, 2000);
  EXPECT_GT(t.valid, 100);
}

TEST(Property, ExtremeAdmissibleInputs) {
  Random g(3);
  Tally t;
  for (int i = 0; i < 3000; ++i) CheckOne(Extreme(g), t);
  EXPECT_GT(t.valid, 25);
}

// The search as the plain rule states it: the first variant whose every
// check that the bars can change passes, else the first valid one, else the
// first (when the wider search finds nothing).
TRez ReferenceSearch(const TUlaz& u, bool& anyPasses) {
  TRez fallback;
  bool have = false;
  anyPasses = true;
  for (int minLoops = 1; minLoops <= 4; ++minLoops) {
    for (int maxPhiM : {32, 25, 20, 16}) {
      TRez r;
      CalculateVariant(u, r, minLoops, maxPhiM);
      if (BarChecksPass(r)) return r;
      if (r.OK ? (!have || !fallback.OK) : !have) {
        fallback = r;
        have = true;
      }
    }
  }
  anyPasses = false;
  return fallback;
}

TEST(Property, SearchReturnsTheVariantTheRuleNames) {
  Random g(5);
  int wider = 0;
  for (int i = 0; i < 300; ++i) {
    TUlaz u = i % 3 == 0 ? Sensible(g) : i % 3 == 1 ? Broken(g) : Extreme(g);
    TRez r;
    Calculate(u, r);
    bool anyPasses = false;
    const TRez reference = ReferenceSearch(u, anyPasses);
    if (r.ProsirenaPretraga) {
      // Only when no variant passes, and then with every check the bars can change passing.
      ++wider;
      EXPECT_FALSE(anyPasses) << Describe(u);
      EXPECT_TRUE(BarChecksPass(r)) << Describe(u);
    } else {
      EXPECT_EQ(r, reference) << Describe(u);
    }
  }
  EXPECT_GT(wider, 0);
}

TEST(Property, SameInputSameResult) {
  Random g(4);
  for (int i = 0; i < 200; ++i) {
    TUlaz u = Sensible(g);
    TRez a, b;
    Calculate(u, a);
    Calculate(u, b);
    EXPECT_EQ(a, b) << Describe(u);
  }
}

// Fixing the diameter that the automatic design chose, for any of the six
// groups, gives a valid design with that diameter.
TEST(Property, FixingTheAutomaticallyChosenDiameterKeepsTheDesign) {
  const struct {
    const char* name;
    int32_t TUlaz::*in;
    int32_t TRez::*out;
  } groups[] = {{"PhiH", &TUlaz::PhiH, &TRez::PhiH}, {"PhiV", &TUlaz::PhiV, &TRez::PhiV},
                {"PhiM", &TUlaz::PhiM, &TRez::PhiM}, {"PhiK", &TUlaz::PhiK, &TRez::PhiK},
                {"PhiS", &TUlaz::PhiS, &TRez::PhiS}, {"PhiG", &TUlaz::PhiG, &TRez::PhiG}};
  // A nib whose loops find room only with the nib stirrups the iteration
  // assumes (10 mm), while the detailing takes 14 mm.
  TUlaz heavy;
  SetDefaultInput(heavy);
  heavy.Beton = "C40/50";
  heavy.fck = 40;
  heavy.h = 1310;
  heavy.hk = 528;
  heavy.Kl = 480;
  heavy.a1 = 365;
  heavy.Lp = 65;
  heavy.bp = 240;
  heavy.Ldet = 1500;
  heavy.Cnom = 28;
  heavy.Cot = 2.37;
  heavy.F1 = 630;
  heavy.H = 126;
  Random g(6);
  int valid = 0;
  for (int i = -1; i < 3000; ++i) {
    TUlaz u = i < 0 ? heavy : Sensible(g);
    for (const auto& group : groups) u.*group.in = 0;
    TRez automatic;
    Calculate(u, automatic);
    if (!automatic.OK) continue;
    ++valid;
    for (const auto& group : groups) {
      TUlaz fixed = u;
      fixed.*group.in = automatic.*group.out;
      TRez r;
      Calculate(fixed, r);
      const std::string where = std::string(group.name) + " " + Describe(fixed);
      ASSERT_TRUE(r.OK) << where << ": " << r.Greske.front();
      EXPECT_EQ(r.*group.out, automatic.*group.out) << where;
    }
  }
  EXPECT_GT(valid, 2000);
}

namespace {

// Every check passes: the bars and the bearing alike.
bool Passes(const TUlaz& u) {
  TRez r;
  Calculate(u, r);
  return AllChecksPass(r);
}

TUlaz Scaled(TUlaz u, double k) {
  u.F1 *= k;
  u.F2 *= k;
  u.H *= k;
  return u;
}

}  // namespace

// A beam end that passes at a set of forces passes when all of them are
// scaled down together, by any factor.
TEST(Property, PassingIsMonotonicInTheLoad) {
  Random g(21);
  int passing = 0, wider = 0;
  for (int i = 0; i < 5000; ++i) {
    const TUlaz u = Sensible(g);
    TRez r;
    Calculate(u, r);
    if (!AllChecksPass(r)) continue;
    ++passing;
    wider += r.ProsirenaPretraga;
    for (double k : {0.93, 0.75, 0.5, 0.2}) EXPECT_TRUE(Passes(Scaled(u, k))) << k << " " << Describe(u);
  }
  EXPECT_GT(passing, 700);
  EXPECT_GT(wider, 25) << "the set reaches the wider search";
}

// The study of the example over FEd,1 = 200 … 600 kN changes from passing
// to failing once at most.
TEST(Property, StudyOfTheExampleChangesOnce) {
  TUlaz u;
  SetDefaultInput(u);
  bool failed = false;
  for (double f1 = 200; f1 <= 600; f1 += 5) {
    u.F1 = f1;
    const bool passes = Passes(u);
    EXPECT_FALSE(failed && passes) << "passes again at " << f1 << " kN";
    failed = failed || !passes;
  }
}
