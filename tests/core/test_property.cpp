// Many random inputs, inside and far outside the admissible ranges: the
// calculation always ends, and every result keeps its invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/calc.h"

using namespace kavrok;

namespace {

// Deterministic source of test data. Each test builds its own Random with a fixed seed, and the
// conversions are written out because the standard library's distributions may differ between
// platforms. Adding or reordering a draw shifts the later cases of that test and so its tallies.
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed) {}
  uint64_t Next() {  // splitmix64: the same sequence on every platform
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits times 2^-53 give an exact double in [0, 1), so Uniform(0, 1) never returns 1.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * ((Next() >> 11) * 0x1.0p-53); }
  // Both ends are included: Int(-5, 50) takes the remainder modulo 56, 0 to 55, and shifts it by
  // -5. Needs lo <= hi; hi = lo - 1 would divide by zero.
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  uint64_t s_;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Draws zeros of both signs, infinities, NaN and huge or tiny magnitudes, together with values at
// and just past bounds used in Extreme, such as 1e4 and 1e4 + 1 for h.
double Special(Random& g) {
  const double values[] = {0,    -0.0, -1,   -1e300, 1e-300, 1e300, kInf, -kInf, kNaN,
                           1e-9, 0.5,  1,    5,      60,     90,    1e4,  1e4 + 1, 1e5,
                           1e9,  2.5,  1e-5, 12,     50000,  -50};
  return values[g.Int(0, sizeof(values) / sizeof(values[0]) - 1)];
}

int SpecialDiameter(Random& g) {
  const int values[] = {0, -1, -2147483647 - 1, 1, 5, 6, 8, 18, 32, 40, 50, 51, 131, 132, 2147483647};
  return values[g.Int(0, sizeof(values) / sizeof(values[0]) - 1)];
}

int Diameter(Random& g) {
  if (g.Chance(0.7)) return 0;
  const int series[] = {6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40};
  return series[g.Int(0, 10)];
}

// A dapped end an engineer might type, sometimes beyond what can be designed.
TUlaz Sensible(Random& g) {
  TUlaz u;
  // Fields not drawn below, such as fyk and AlfaCT, keep what they hold after this call, so it has
  // to come first.
  SetDefaultInput(u);
  u.h = g.Uniform(250, 3000);
  // Drawing dependent sizes as fractions keeps hk below h, a1 below Kl, bp within b and F2 below
  // F1.
  u.hk = u.h * g.Uniform(0.2, 0.9);
  u.b = g.Uniform(150, 1500);
  u.Kl = g.Uniform(80, 1500);
  u.a1 = u.Kl * g.Uniform(0.05, 0.95);
  u.Lp = g.Uniform(40, 2 * u.a1 + 40);
  u.bp = u.b * g.Uniform(0.3, 1.0);
  u.Kosi = g.Chance(0.4);
  u.KosaArm = g.Chance(0.5);
  u.Alfa = g.Uniform(1, 60);
  u.fck = g.Uniform(12, 90);
  u.GamaC = g.Chance(0.8) ? 1.5 : g.Uniform(1, 3);
  u.GamaS = g.Chance(0.8) ? 1.15 : g.Uniform(1, 3);
  u.AlfaCC = g.Chance(0.8) ? 1.0 : g.Uniform(0.5, 1);
  u.Cnom = g.Uniform(10, 80);
  // Uniform in the logarithm, so small loads are covered as well as large ones: half of the draws
  // fall below sqrt(5 · 2000) = 100.
  u.F1 = std::exp(g.Uniform(std::log(5.0), std::log(2000.0)));
  u.F2 = g.Chance(0.5) ? 0 : u.F1 * g.Uniform(0, 0.9);
  u.H = u.F1 * g.Uniform(0, 0.5);
  u.Cot = g.Uniform(1, 2.5);
  u.Ldet = g.Chance(0.7) ? 0 : g.Uniform(0, 6000);
  u.PhiH = Diameter(g);
  u.PhiV = Diameter(g);
  u.PhiM = Diameter(g);
  u.PhiK = Diameter(g);
  u.PhiS = Diameter(g);
  u.PhiG = Diameter(g);
  return u;
}

// A sensible input with a few fields replaced by extreme or broken values.
TUlaz Broken(Random& g) {
  TUlaz u = Sensible(g);
  double* fields[] = {&u.h,     &u.hk,    &u.b,      &u.Kl,     &u.a1,   &u.Lp,  &u.bp,
                      &u.Ldet,  &u.fck,   &u.fyk,    &u.GamaC,  &u.GamaS, &u.AlfaCC, &u.AlfaCT,
                      &u.Cnom,  &u.F1,    &u.F2,     &u.H,      &u.Cot,  &u.Alfa};
  int32_t* diameters[] = {&u.PhiH, &u.PhiV, &u.PhiM, &u.PhiK, &u.PhiS, &u.PhiG};
  int n = g.Int(1, 4);
  for (int i = 0; i < n; ++i) {
    // In both assignments the right side is evaluated first, so the value is drawn before the
    // index of the field it goes to.
    if (g.Chance(0.2))
      *diameters[g.Int(0, 5)] = SpecialDiameter(g);
    else
      *fields[g.Int(0, 19)] = Special(g);
  }
  return u;
}

// Inside every limit, at its edges: tiny and huge but admissible values.
TUlaz Extreme(Random& g) {
  TUlaz u;
  SetDefaultInput(u);
  // Returns lo for k = 0, hi for k = 1 and a value between them for 2 and 3: a quarter of the
  // draws at each end, half inside.
  auto pick = [&](double lo, double hi) {
    int k = g.Int(0, 3);
    return k == 0 ? lo : k == 1 ? hi : g.Uniform(lo, hi);
  };
  u.h = pick(1e-3, 10000);
  // The factor 1 - 1e-9 stays just below 1: with h = 10000, hk ends 1e-5 short of h.
  u.hk = u.h * pick(1e-6, 1 - 1e-9);
  u.b = pick(1e-3, 10000);
  u.Kl = pick(1e-3, 10000);
  u.a1 = u.Kl * pick(1e-6, 1 - 1e-9);
  u.Lp = pick(1e-3, 10000);
  u.bp = u.b * pick(1e-6, 1);
  u.Kosi = g.Chance(0.5);
  u.KosaArm = g.Chance(0.5);
  u.Alfa = pick(1e-9, 60);
  u.fck = pick(12, 90);
  u.fyk = pick(200, 1000);
  u.GamaC = pick(1, 3);
  u.GamaS = pick(1, 3);
  u.AlfaCC = pick(0.5, 1);
  u.AlfaCT = pick(0.5, 1);
  u.Cnom = pick(10, 200);
  u.F1 = pick(1e-9, 100000);
  u.F2 = g.Chance(0.5) ? 0 : u.F1 * pick(0, 1 - 1e-9);
  u.H = pick(0, 100000);
  u.Cot = pick(1, 2.5);
  u.Ldet = g.Chance(0.5) ? 0 : pick(-1e9, 50000);
  int32_t* diameters[] = {&u.PhiH, &u.PhiV, &u.PhiM, &u.PhiK, &u.PhiS, &u.PhiG};
  // About half stay 0; the others are whole numbers from -5 to 50, so negative diameters and sizes
  // outside the table in Diameter occur too.
  for (int32_t* d : diameters) *d = g.Chance(0.5) ? 0 : g.Int(-5, 50);
  return u;
}

bool Finite(double x) { return std::isfinite(x); }

void ExpectAllFinite(const TRez& r, const std::string& where) {
  const double TRez::*fields[] = {
      &TRez::fcd,     &TRez::fctm,    &TRez::fctk005, &TRez::fctd,    &TRez::fyd,
      &TRez::Ni,      &TRez::Ni1,     &TRez::hz,      &TRez::VEd,     &TRez::TgAlfa,
      &TRez::TgVil,   &TRez::CosVil,  &TRez::xF,      &TRez::e,       &TRez::xE,
      &TRez::yh,      &TRez::yGore,   &TRez::yB,      &TRez::ym,      &TRez::a,
      &TRez::zk,      &TRez::zm,      &TRez::Theta,   &TRez::xC,      &TRez::xD,
      &TRez::ZhEd,    &TRez::ZvEd,    &TRez::ZvkEd,   &TRez::DEd,     &TRez::ZEd,
      &TRez::Zv2Ed,   &TRez::CEd,     &TRez::hPojas,  &TRez::AsPotrH, &TRez::AsPotrV,
      &TRez::AsPotrM, &TRez::AsPotrK, &TRez::AsPotrU, &TRez::AswPotr, &TRez::AsOdabH,
      &TRez::AsOdabV, &TRez::AsOdabM, &TRez::AsOdabK, &TRez::AsOdabU, &TRez::sV,
      &TRez::bV,      &TRez::uV,      &TRez::sH,      &TRez::sK,      &TRez::sS,
      &TRez::xK1,     &TRez::dxV,     &TRez::yM1,     &TRez::yM2,     &TRez::yDole,
      &TRez::Ld,      &TRez::xKrajH,  &TRez::xKuka,   &TRez::lKuka,   &TRez::xS1,
      &TRez::fbdH,    &TRez::fbdM,    &TRez::lbrqdH,  &TRez::lbdH,    &TRez::lbrqdM,
      &TRez::lbdM,    &TRez::l1,      &TRez::DH,      &TRez::DM,      &TRez::DminH,
      &TRez::DminM,   &TRez::FbtH,    &TRez::FbtM,    &TRez::wA,      &TRez::wB,
      &TRez::dNos,    &TRez::SigC,    &TRez::SigA,    &TRez::SigD,    &TRez::SigB,
      &TRez::SigP,    &TRez::VRdMax,  &TRez::VNosMax, &TRez::Masa};
  int i = 0;
  for (auto f : fields) EXPECT_TRUE(Finite(r.*f)) << where << " field #" << i++;
  for (const TProvjera& p : r.Provjere)
    EXPECT_TRUE(Finite(p.Ed) && Finite(p.Rd)) << where << " " << p.Opis;
  for (const TPozicija& p : r.Pozicije) {
    EXPECT_TRUE(Finite(p.Duljina)) << where;
    for (const TT2& t : p.Oblik) EXPECT_TRUE(Finite(t.x) && Finite(t.y)) << where;
  }
  for (const TSipka& s : r.Sipke) {
    EXPECT_TRUE(Finite(s.Rsav)) << where;
    for (const TT3& t : s.Tocke) EXPECT_TRUE(Finite(t.x) && Finite(t.y) && Finite(t.z)) << where;
  }
}

std::string Describe(const TUlaz& u) {
  char buf[600];
  // snprintf cuts off at the buffer size and still terminates the text. %g keeps six significant
  // digits, so hk = 9999.99999 prints as 10000; the seed and loop index give the exact input.
  std::snprintf(buf, sizeof buf,
                "h=%g hk=%g b=%g Kl=%g a1=%g Lp=%g bp=%g Ldet=%g fck=%g fyk=%g gC=%g gS=%g "
                "acc=%g act=%g c=%g F1=%g F2=%g H=%g cot=%g Kosi=%d KosaArm=%d alfa=%g "
                "phi=%d,%d,%d,%d,%d,%d",
                u.h, u.hk, u.b, u.Kl, u.a1, u.Lp, u.bp, u.Ldet, u.fck, u.fyk, u.GamaC, u.GamaS,
                u.AlfaCC, u.AlfaCT, u.Cnom, u.F1, u.F2, u.H, u.Cot, u.Kosi, u.KosaArm, u.Alfa,
                u.PhiH, u.PhiV, u.PhiM, u.PhiK, u.PhiS, u.PhiG);
  return buf;
}

// valid + invalid is the number of CheckOne calls; passing counts a subset of valid, so valid -
// passing are the designs that fail a check.
struct Tally {
  int valid = 0, passing = 0, invalid = 0;
};

// Runs one input and holds the result to one of two contracts: a refused input yields error
// messages and no design, a valid one has consistent marks, bars and mass.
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
  EXPECT_EQ(r.Provjere.size(), 19u) << where;
  double masa = 0;
  size_t bars = 0;
  for (const TPozicija& p : r.Pozicije) {
    int n = 0;
    // The comparison adds 1 for each bar carrying this mark. Two positions sharing a mark would
    // count its bars twice, and the total below would exceed the bar list.
    for (const TSipka& s : r.Sipke) n += s.Poz == p.Poz;
    EXPECT_EQ(p.Kom, n) << where;
    EXPECT_LE(p.Kom, 2 * kMaxBarsPerMark) << where;
    bars += n;
    // Lengths are in mm: 2 pieces of 2250 mm make 4.5 m, multiplied by the mass per metre.
    masa += p.Kom * p.Duljina / 1000 * BarMassPerMetre(p.Phi);
    EXPECT_EQ(std::fmod(p.Duljina, 10), 0) << where;
  }
  EXPECT_EQ(bars, r.Sipke.size()) << where;  // every bar names an existing mark
  // The tolerance is relative for heavy designs and an absolute 1e-9 for masses below 1, as
  // rounding depends on the order of summation.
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

// The search as the plain rule states it: the first variant that passes every
// check, else the first valid one, else the first.
TRez ReferenceSearch(const TUlaz& u) {
  TRez fallback;
  bool have = false;
  // The nesting is part of the rule: all four main-bar limits are tried with one minimum loop
  // count before it rises, and the earliest of equal candidates wins.
  for (int minLoops = 1; minLoops <= 4; ++minLoops) {
    for (int maxPhiM : {32, 25, 20, 16}) {
      TRez r;
      CalculateVariant(u, r, minLoops, maxPhiM);
      if (r.OK && AllChecksPass(r)) return r;
      // A valid variant is stored when nothing or an invalid one is held; an invalid one only when
      // nothing is held. With invalid, invalid, valid, valid and none passing, the fallback is the
      // first, then the third, and stays there.
      if (r.OK ? (!have || !fallback.OK) : !have) {
        fallback = r;
        have = true;
      }
    }
  }
  return fallback;
}

void ExpectSameResult(const TRez& a, const TRez& b, const std::string& where) {
  // Values are compared exactly, without tolerance. ASSERT leaves only this helper, not the
  // calling test; the size asserts keep the loops from indexing past the end of b.
  ASSERT_EQ(a.OK, b.OK) << where;
  EXPECT_EQ(a.Greske, b.Greske) << where;
  EXPECT_EQ(a.Napomene, b.Napomene) << where;
  ASSERT_EQ(a.Provjere.size(), b.Provjere.size()) << where;
  for (size_t i = 0; i < a.Provjere.size(); ++i) {
    EXPECT_EQ(a.Provjere[i].Opis, b.Provjere[i].Opis) << where;
    EXPECT_EQ(a.Provjere[i].Ed, b.Provjere[i].Ed) << where;
    EXPECT_EQ(a.Provjere[i].Rd, b.Provjere[i].Rd) << where;
    EXPECT_EQ(a.Provjere[i].Zadovoljava, b.Provjere[i].Zadovoljava) << where;
  }
  ASSERT_EQ(a.Pozicije.size(), b.Pozicije.size()) << where;
  for (size_t i = 0; i < a.Pozicije.size(); ++i) {
    EXPECT_EQ(a.Pozicije[i].Kom, b.Pozicije[i].Kom) << where;
    EXPECT_EQ(a.Pozicije[i].Duljina, b.Pozicije[i].Duljina) << where;
    EXPECT_EQ(a.Pozicije[i].Kote, b.Pozicije[i].Kote) << where;
  }
  ASSERT_EQ(a.Sipke.size(), b.Sipke.size()) << where;
  for (size_t i = 0; i < a.Sipke.size(); ++i) EXPECT_EQ(a.Sipke[i].Tocke, b.Sipke[i].Tocke) << where;
  EXPECT_EQ(a.Masa, b.Masa) << where;
  // Beyond this point the design values are compared for valid results only.
  if (!a.OK) return;
  EXPECT_EQ(a.nH, b.nH) << where;
  EXPECT_EQ(a.PhiM, b.PhiM) << where;
  EXPECT_EQ(a.Ld, b.Ld) << where;
}

TEST(Property, SearchReturnsTheVariantTheRuleNames) {
  Random g(5);
  for (int i = 0; i < 300; ++i) {
    TUlaz u = i % 3 == 0 ? Sensible(g) : i % 3 == 1 ? Broken(g) : Extreme(g);
    TRez r;
    Calculate(u, r);
    ExpectSameResult(r, ReferenceSearch(u), Describe(u));
  }
}

TEST(Property, SameInputSameResult) {
  Random g(4);
  for (int i = 0; i < 200; ++i) {
    TUlaz u = Sensible(g);
    TRez a, b;
    Calculate(u, a);
    Calculate(u, b);
    ASSERT_EQ(a.OK, b.OK);
    EXPECT_EQ(a.Greske, b.Greske);
    EXPECT_EQ(a.Masa, b.Masa);
    EXPECT_EQ(a.Sipke.size(), b.Sipke.size());
  }
}

// Fixing the diameter that the automatic design chose, for any of the six
// groups, gives a valid design with that diameter.
TEST(Property, FixingTheAutomaticallyChosenDiameterKeepsTheDesign) {
  // Pairs each input diameter with the result field of the same group through member pointers, so
  // one loop covers all six.
  const struct {
    const char* name;
    int32_t TUlaz::*in;
    int32_t TRez::*out;
  } groups[] = {{"PhiH", &TUlaz::PhiH, &TRez::PhiH}, {"PhiV", &TUlaz::PhiV, &TRez::PhiV},
                {"PhiM", &TUlaz::PhiM, &TRez::PhiM}, {"PhiK", &TUlaz::PhiK, &TRez::PhiK},
                {"PhiS", &TUlaz::PhiS, &TRez::PhiS}, {"PhiG", &TUlaz::PhiG, &TRez::PhiG}};
  Random g(6);
  int valid = 0;
  for (int i = 0; i < 3000; ++i) {
    TUlaz u = Sensible(g);
    // Sensible may have fixed some diameters; clearing them all makes the first run fully
    // automatic.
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
      // front() is evaluated only when the assertion fails, and a refused result has at least one
      // message, the rule CheckOne tests.
      ASSERT_TRUE(r.OK) << where << ": " << r.Greske.front();
      EXPECT_EQ(r.*group.out, automatic.*group.out) << where;
    }
  }
  EXPECT_GT(valid, 2000);
}
