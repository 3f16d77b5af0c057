// Random design inputs for the property tests: dapped ends an engineer
// might type, inputs with broken fields, and admissible extremes. The same
// seed gives the same inputs on every platform.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "design/input.h"

namespace testsupport {

using kavrok::SetDefaultInput;
using kavrok::TUlaz;

// Each draw advances the one 64-bit state, so the seed, the order and the number of draws together
// fix the inputs. An extra draw anywhere changes everything generated after it.
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed) {}
  uint64_t Next() {  // splitmix64: the same sequence on every platform
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) {
    // The shift keeps 53 bits, which a double holds exactly, so the fraction lies in [0, 1). If
    // Next() gives 2^63, the fraction is 0.5 and Uniform(250, 3000) returns 1625.
    return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * 0x1.0p-53);
  }
  // Both ends are included: Int(0, 3) takes Next() % 4. `hi` must not be below `lo`, since hi = lo
  // - 1 would divide by zero.
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  uint64_t s_;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Some of these values, such as 12, 60 and 1e4, are also bounds used in Extreme, so a replaced
// field can still be within range.
inline double Special(Random& g) {
  const double values[] = {0, -0.0, -1, -1e300, 1e-300,  1e300, kInf, -kInf, kNaN, 1e-9, 0.5,   1,
                           5, 60,   90, 1e4,    1e4 + 1, 1e5,   1e9,  2.5,   1e-5, 12,   50000, -50};
  return values[g.Int(0, sizeof(values) / sizeof(values[0]) - 1)];
}

inline int SpecialDiameter(Random& g) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const int values[] = {0, -1, -2147483647 - 1, 1, 5, 6, 8, 18, 32, 40, 50, 51, 131, 132, 2147483647};
  return values[g.Int(0, sizeof(values) / sizeof(values[0]) - 1)];
}

inline int Diameter(Random& g) {
  if (g.Chance(0.7)) return 0;
  const int series[] = {6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40};
  return series[g.Int(0, 10)];
}

// A dapped end an engineer might type, sometimes beyond what can be designed.
inline TUlaz Sensible(Random& g) {
  TUlaz u;
  // `fyk` and `AlfaCT` are not drawn below and keep what this call leaves in them.
  SetDefaultInput(u);
  u.h = g.Uniform(250, 3000);
  // Drawing a fraction of `h` keeps hk < h: h = 1000 gives 200 to 900. `a1` and `bp` are tied to
  // `Kl` and `b` the same way.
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
  // Uniform in the logarithm, so small loads come up as often as large ones: about half fall below
  // 100, against some 5% with a plain uniform draw.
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
inline TUlaz Broken(Random& g) {
  // Dependent fields are not recomputed after a replacement, so a new `h` can also break hk < h.
  TUlaz u = Sensible(g);
  double* fields[] = {&u.h,    &u.hk,  &u.b,   &u.Kl,    &u.a1,    &u.Lp,     &u.bp,
                      &u.Ldet, &u.fck, &u.fyk, &u.GamaC, &u.GamaS, &u.AlfaCC, &u.AlfaCT,
                      &u.Cnom, &u.F1,  &u.F2,  &u.H,     &u.Cot,   &u.Alfa};
  int32_t* diameters[] = {&u.PhiH, &u.PhiV, &u.PhiM, &u.PhiK, &u.PhiS, &u.PhiG};
  int n = g.Int(1, 4);
  // The same field can be hit twice, so `n` is an upper limit. The index bounds 5 and 19 must
  // follow the lengths of the two arrays.
  for (int i = 0; i < n; ++i) {
    if (g.Chance(0.2))
      *diameters[g.Int(0, 5)] = SpecialDiameter(g);
    else
      *fields[g.Int(0, 19)] = Special(g);
  }
  return u;
}

// Inside every limit, at its edges: tiny and huge but admissible values.
inline TUlaz Extreme(Random& g) {
  TUlaz u;
  SetDefaultInput(u);
  // Gives each bound a quarter of the time and a value between them otherwise.
  auto pick = [&](double lo, double hi) {
    int k = g.Int(0, 3);
    return k == 0 ? lo : k == 1 ? hi : g.Uniform(lo, hi);
  };
  u.h = pick(1e-3, 10000);
  // The factor stops just short of 1 to keep hk below h: h = 10000 gives at most 9999.99999.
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
  for (int32_t* d : diameters) *d = g.Chance(0.5) ? 0 : g.Int(-5, 50);
  return u;
}

inline std::string Describe(const TUlaz& u) {
  char buf[600];
  // %g keeps six significant digits, so 9999.99999 prints as 10000; the text may not reproduce an
  // input exactly. The arguments must stay in the order of the format.
  std::snprintf(buf, sizeof buf,
                "h=%g hk=%g b=%g Kl=%g a1=%g Lp=%g bp=%g Ldet=%g fck=%g fyk=%g gC=%g gS=%g "
                "acc=%g act=%g c=%g F1=%g F2=%g H=%g cot=%g Kosi=%d KosaArm=%d alfa=%g "
                "phi=%d,%d,%d,%d,%d,%d",
                u.h, u.hk, u.b, u.Kl, u.a1, u.Lp, u.bp, u.Ldet, u.fck, u.fyk, u.GamaC, u.GamaS, u.AlfaCC,
                u.AlfaCT, u.Cnom, u.F1, u.F2, u.H, u.Cot, u.Kosi, u.KosaArm, u.Alfa, u.PhiH, u.PhiV, u.PhiM,
                u.PhiK, u.PhiS, u.PhiG);
  return buf;
}

}  // namespace testsupport
