// The program's own elementary functions against MPFR, which rounds the exact
// value correctly: on random arguments over each function's whole range and
// on the hard ones (near multiples of pi/2, tiny, huge, subnormal results,
// and published arguments whose value lies closest to a midpoint between
// two doubles).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/mathfn.h"

using namespace kavrok;

namespace {

using TMpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// A number of MPFR with `bits` bits, freed at the end of the scope.
struct TMpfr {
  mpfr_t v;
  explicit TMpfr(mpfr_prec_t bits) { mpfr_init2(v, bits); }
  ~TMpfr() { mpfr_clear(v); }
  TMpfr(const TMpfr&) = delete;
  TMpfr& operator=(const TMpfr&) = delete;
};

// The exact value rounded once to the nearest double, subnormals and
// overflow included (MPFR's exponent range narrowed to a double's).
double CorrectlyRounded(TMpfrFunction f, double x) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  TMpfr a(53), y(53);
  mpfr_set_d(a.v, x, MPFR_RNDN);
  int t = f(y.v, a.v, MPFR_RNDN);
  t = mpfr_check_range(y.v, t, MPFR_RNDN);
  mpfr_subnormalize(y.v, t, MPFR_RNDN);
  const double r = mpfr_get_d(y.v, MPFR_RNDN);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return r;
}

// (ours − exact) in units in the last place of the correctly rounded value
// (2^-1074 for subnormals).
double ErrorInUlps(TMpfrFunction f, double x, double ours, double rounded) {
  if (!std::isfinite(rounded) || !std::isfinite(ours)) return ours == rounded ? 0 : INFINITY;
  TMpfr a(53), e(300), d(400);
  mpfr_set_d(a.v, x, MPFR_RNDN);
  f(e.v, a.v, MPFR_RNDN);
  mpfr_set_d(d.v, ours, MPFR_RNDN);
  mpfr_sub(d.v, d.v, e.v, MPFR_RNDN);
  int exponent = 0;
  std::frexp(rounded == 0 ? DBL_MIN : rounded, &exponent);
  const int ulpExponent = std::max(exponent - 53, -1074);
  mpfr_mul_2si(d.v, d.v, -ulpExponent, MPFR_RNDN);
  return std::fabs(mpfr_get_d(d.v, MPFR_RNDN));
}

struct TFunction {
  const char* name;
  double (*ours)(double);
  TMpfrFunction exact;
};

// The arguments where ours is not the correctly rounded value (the first
// few, and how many).
std::string Mismatches(const TFunction& f, const std::vector<double>& arguments) {
  std::string text;
  size_t off = 0;
  for (double x : arguments) {
    const double ours = f.ours(x), rounded = CorrectlyRounded(f.exact, x);
    if (std::bit_cast<uint64_t>(ours) == std::bit_cast<uint64_t>(rounded) ||
        (std::isnan(ours) && std::isnan(rounded)))
      continue;
    if (++off <= 5) {
      char line[200];
      std::snprintf(line, sizeof line, "%s(%a) = %a, correctly rounded %a (%.3g ulp off)\n", f.name, x, ours,
                    rounded, ErrorInUlps(f.exact, x, ours, rounded));
      text += line;
    }
  }
  if (off > 0) text += std::to_string(off) + " of " + std::to_string(arguments.size()) + " arguments\n";
  return text;
}

// x and n neighbours either side.
void AddAround(std::vector<double>& out, double x, int n) {
  double below = x, above = x;
  out.push_back(x);
  for (int i = 0; i < n; ++i) {
    below = std::nextafter(below, -INFINITY);
    above = std::nextafter(above, INFINITY);
    out.push_back(below);
    out.push_back(above);
  }
}

// |x| spread evenly over the binary exponents from..to, both signs.
void AddLogUniform(std::vector<double>& out, std::mt19937_64& rng, int count, double from, double to,
                   bool bothSigns = true) {
  std::uniform_real_distribution<double> e(from, to);
  for (int i = 0; i < count; ++i) out.push_back((bothSigns && i % 2 ? -1 : 1) * std::exp2(e(rng)));
}

void AddUniform(std::vector<double>& out, std::mt19937_64& rng, int count, double from, double to) {
  std::uniform_real_distribution<double> d(from, to);
  for (int i = 0; i < count; ++i) out.push_back(d(rng));
}

// The double nearest m pi/2 (m below 2^1024 / pi).
double NearestMultipleOfHalfPi(double m) {
  TMpfr p(2200);
  mpfr_const_pi(p.v, MPFR_RNDN);
  mpfr_mul_d(p.v, p.v, m / 2, MPFR_RNDN);
  return mpfr_get_d(p.v, MPFR_RNDN);
}

struct TCase {
  TFunction f;
  std::vector<double> arguments;
};

// Random arguments over each function's whole range of finite doubles: the
// values a design meets, every binary exponent, subnormal results of exp.
TEST(MathFunctionsExact, CorrectlyRoundedOnRandomArguments) {
  std::mt19937_64 rng(1992);
  std::vector<TCase> cases(7);
  cases[0].f = {"sin", math::Sin, mpfr_sin};
  cases[1].f = {"cos", math::Cos, mpfr_cos};
  cases[2].f = {"tan", math::Tan, mpfr_tan};
  for (size_t i = 0; i < 3; ++i) {
    AddUniform(cases[i].arguments, rng, 10000, -4, 4);         // angles of a design
    AddLogUniform(cases[i].arguments, rng, 10000, -1074, 20);  // the quick path's range and below
    AddLogUniform(cases[i].arguments, rng, 3000, 20, 1024);    // reduced by the bits of 2/pi
  }
  cases[3].f = {"atan", math::Atan, mpfr_atan};
  AddUniform(cases[3].arguments, rng, 10000, -80, 80);
  AddLogUniform(cases[3].arguments, rng, 20000, -1074, 1024);
  cases[4].f = {"exp", math::Exp, mpfr_exp};
  AddUniform(cases[4].arguments, rng, 10000, -20, 20);
  AddUniform(cases[4].arguments, rng, 10000, -746, 710);
  AddUniform(cases[4].arguments, rng, 3000, -746, -708);  // subnormal results
  AddLogUniform(cases[4].arguments, rng, 5000, -60, 4);
  cases[5].f = {"log", math::Log, mpfr_log};
  AddUniform(cases[5].arguments, rng, 10000, 1e-3, 1e4);
  AddLogUniform(cases[5].arguments, rng, 20000, -1074, 1024, false);
  cases[6].f = {"log10", math::Log10, mpfr_log10};
  AddUniform(cases[6].arguments, rng, 5000, 1e-3, 1e4);
  AddLogUniform(cases[6].arguments, rng, 10000, -1074, 1024, false);
  for (const TCase& c : cases) EXPECT_EQ(Mismatches(c.f, c.arguments), "") << c.f.name;
}

// Arguments where a correct rounding is hard to get.
TEST(MathFunctionsExact, CorrectlyRoundedOnHardArguments) {
  std::mt19937_64 rng(2026);
  std::vector<double> trig;
  // Near multiples of pi/2, where the remainder loses the leading bits: the
  // first 2,000, random ones within the quick path's 2^20 and beyond it, the
  // doubles closest to one below 2^20 (45.5 lies within 2^-60.5 of 29 pi/2,
  // and its doubles), and the closest of all doubles (within 2^-61).
  for (int m = 1; m <= 2000; ++m) AddAround(trig, NearestMultipleOfHalfPi(m), 2);
  std::uniform_real_distribution<double> unit(1, 2);
  for (int i = 0; i < 2000; ++i) AddAround(trig, NearestMultipleOfHalfPi(std::floor(unit(rng) * 0x1p19)), 1);
  for (int e = 20; e < 1022; ++e)
    AddAround(trig, NearestMultipleOfHalfPi(std::floor(std::ldexp(unit(rng), e))), 1);
  for (int e = 5; e <= 12; ++e) AddAround(trig, std::ldexp(0x1.6c6cbc45dc8dep+5, e - 5), 2);
  for (double x : {0x1.39c6fd67805a7p+18, 0x1.39c6fd67805a7p+19, 0x1.6ac5b262ca1ffp+849})
    AddAround(trig, x, 2);
  // Tiny (about 2^-27 the first term alone is taken), subnormal, the largest.
  for (double x : {0x1p-27, 0x1p-26, 0x1p-30, DBL_MIN, 0x1p-1074, DBL_MAX, 0x1p20, 0x1p30})
    AddAround(trig, x, 40);
  // Published arguments of sin whose value lies within 2^-100 or so of a
  // midpoint between two doubles (Lefèvre's lists of hard cases).
  for (double x : {0x1.005023d32fee5p+1, 0x1.00874a5f9fc33p-13, 0x1.009ee184a02e7p-8, 0x1.00aeab577dc9ap-11,
                   0x1.0192deafac33fp+0, 0x1.06800e629d672p-23, 0x1.184a0aa58191ep-24, 0x1.30c7efbee12aep-24,
                   0x1.45dd7c26e54bbp-24, 0x1.58868e3115189p-24, 0x1.695b9b149a43ap-24})
    trig.push_back(x);
  const size_t trigCount = trig.size();
  for (size_t i = 0; i < trigCount; ++i) trig.push_back(-trig[i]);
  for (const TFunction& f : {TFunction{"sin", math::Sin, mpfr_sin}, TFunction{"cos", math::Cos, mpfr_cos},
                             TFunction{"tan", math::Tan, mpfr_tan}})
    EXPECT_EQ(Mismatches(f, trig), "") << f.name;

  // atan: the steps of its tables (k/8, j/64) and their reciprocals, the
  // ends of the quick path (2^-27, 2^60), tiny, subnormal, the largest.
  std::vector<double> atan;
  for (int j = 1; j <= 128; ++j)
    for (double x : {j / 128.0, 128.0 / j}) AddAround(atan, x, 8);
  for (double x : {0x1p-27, 0x1p60, 0x1p-30, DBL_MIN, 0x1p-1074, DBL_MAX}) AddAround(atan, x, 20);
  EXPECT_EQ(Mismatches({"atan", math::Atan, mpfr_atan}, atan), "");

  // exp: around 0, the edges of overflow (709.78) and of the subnormal
  // results (-708.40) and of zero (-745.13), the published hard cases.
  std::vector<double> exp;
  for (double x : {0.0, 0x1p-54, 0x1p-53, 1.0, 0.5, 709.782712893384, -708.3964185322641, -745.1332191019411,
                   -745.1332191019412, 709.0, -709.0, -744.0, -740.0})
    AddAround(exp, x, 30);
  for (double x : {0x1.0122ef37212ebp-1, 0x1.00d48a707b93ep-1, 0x1.00e0e33c8c3fdp-1, 0x1.00bcc31ebded7p-1,
                   0x1.012c061237773p-1, 0x1.008eb56314daap+0, 0x1.0138c96e1a075p+0})
    exp.push_back(x);
  // Near 0, 1 + x is halfway between two doubles for x = (2k + 1) 2^-53
  // (above 1) and -(2k + 1) 2^-54 (below); x^2/2 and the rest decide.
  for (int k = 0; k < 3000; ++k) {
    exp.push_back((2 * k + 1) * 0x1p-53);
    exp.push_back(-(2 * k + 1) * 0x1p-54);
  }
  for (int i = 0; i < 3000; ++i) {
    const double k = std::floor(std::ldexp(unit(rng), 30));
    exp.push_back((2 * k + 1) * 0x1p-53);
    exp.push_back(-(2 * k + 1) * 0x1p-54);
  }
  // Subnormal results exactly between two subnormals before the last
  // rounding are where a second rounding would go wrong.
  AddUniform(exp, rng, 20000, -745.2, -740);
  EXPECT_EQ(Mismatches({"exp", math::Exp, mpfr_exp}, exp), "");

  // log: around 1 (the smallest results), 2 and its powers, subnormal and
  // the largest arguments, the published hard cases.
  std::vector<double> log;
  for (double x : {1.0, 2.0, 0.5, 0.70710678118654752, 1.4142135623730951, DBL_MIN, 0x1p-1074, DBL_MAX, 10.0})
    AddAround(log, x, 40);
  for (double x : {0x1.a6ae5142326b5p+0, 0x1.a6ba95b1520f9p+0, 0x1.a702b2ce91b3p+0, 0x1.1e852e6951306p+1,
                   0x1.a455a70c31d8p+13, 0x1.eb85cf7cd78a1p+3, 0x1.a6004162f2b8cp+45})
    log.push_back(x);
  EXPECT_EQ(Mismatches({"log", math::Log, mpfr_log}, log), "");

  // log10: the powers of ten that are doubles and the doubles nearest the
  // others, with their neighbours (the ticks of an axis are found so).
  std::vector<double> log10;
  for (int n = -320; n <= 308; ++n)
    AddAround(log10, std::strtod(("1e" + std::to_string(n)).c_str(), nullptr), 3);
  EXPECT_EQ(Mismatches({"log10", math::Log10, mpfr_log10}, log10), "");
}

// Pow(x, y) and MPFR's x^y rounded once, as in CorrectlyRounded.
double PowRounded(double x, double y) {
  const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  TMpfr a(53), b(53), p(53);
  mpfr_set_d(a.v, x, MPFR_RNDN);
  mpfr_set_d(b.v, y, MPFR_RNDN);
  int t = mpfr_pow(p.v, a.v, b.v, MPFR_RNDN);
  t = mpfr_check_range(p.v, t, MPFR_RNDN);
  mpfr_subnormalize(p.v, t, MPFR_RNDN);
  const double r = mpfr_get_d(p.v, MPFR_RNDN);
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  return r;
}

// Pow against MPFR: random bases and exponents (results over the whole
// range, subnormal and overflowing ones included), the exact results, and
// the exact halves (where either neighbour is allowed).
TEST(MathFunctionsExact, PowCorrectlyRounded) {
  std::mt19937_64 rng(31);
  std::vector<std::pair<double, double>> pairs;
  std::uniform_real_distribution<double> base(-40, 40), y(-40, 40), near1(-1e-6, 1e-6), big(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) pairs.emplace_back(std::exp2(base(rng)), y(rng));         // every result
  for (int i = 0; i < 5000; ++i) pairs.emplace_back(1 + near1(rng), big(rng));              // y ln x large
  for (int i = 0; i < 5000; ++i) pairs.emplace_back(1.25, std::round(y(rng) * 300) / 120);  // wheel steps
  for (int n = -330; n <= 310; ++n) pairs.emplace_back(10.0, n);                            // axis ticks
  for (int n = -1074; n <= 1023; ++n) pairs.emplace_back(2.0, n);
  for (int n = -40; n <= 40; ++n) pairs.emplace_back(1.25, n);
  for (double x : {4.0, 0.25, 1e-300, 7.0, 3.0})
    for (double e : {0.5, -0.5, 1.5, 2.0, 3.0, -1.0, 1.0 / 3}) pairs.emplace_back(x, e);
  size_t off = 0;
  for (const auto& [x, e] : pairs) {
    const double ours = math::Pow(x, e), rounded = PowRounded(x, e);
    if (std::bit_cast<uint64_t>(ours) != std::bit_cast<uint64_t>(rounded) && ++off <= 5)
      ADD_FAILURE() << "pow(" << std::hexfloat << x << ", " << e << ") = " << ours << ", correctly rounded "
                    << rounded;
  }
  EXPECT_EQ(off, 0u);
  // Exactly halfway between two doubles: 94906267^2 and 1.25^23 (54 bits),
  // 68718952449^1.5 = 262143^3, and between two subnormals: (3 2^-215)^5 =
  // 121.5 2^-1074, (5 2^-215)^5 = 1562.5 2^-1074.
  std::vector<std::pair<double, double>> halves = {{94906267.0, 2},  {94906269.0, 2},      {134217727.0, 2},
                                                   {1.25, 23},       {68718952449.0, 1.5}, {3 * 0x1p-215, 5},
                                                   {5 * 0x1p-215, 5}};
  for (int a = 3; a < 400; a += 2) halves.emplace_back(a * a, 1.5);
  for (int n = 1; n <= 40; ++n) halves.emplace_back(10.0, n);
  for (const auto& [x, e] : halves) EXPECT_EQ(math::Pow(x, e), PowRounded(x, e)) << x << "^" << e;
  // The limits and the refusals.
  const double inf = INFINITY, nan = std::nan("");
  EXPECT_EQ(math::Pow(nan, 0), 1);
  EXPECT_EQ(math::Pow(1, nan), 1);
  EXPECT_EQ(math::Pow(0, 2), 0);
  EXPECT_EQ(math::Pow(0, -2), inf);
  EXPECT_EQ(math::Pow(inf, -1), 0);
  EXPECT_EQ(math::Pow(0.5, inf), 0);
  EXPECT_EQ(math::Pow(2, inf), inf);
  EXPECT_EQ(math::Pow(10, 400), inf);
  EXPECT_EQ(math::Pow(10, -400), 0);
  for (double v : {math::Pow(-2, 2), math::Pow(-8, 1.0 / 3), math::Pow(nan, 1), math::Pow(2, nan)})
    EXPECT_TRUE(std::isnan(v));
}

// hypot against MPFR's: random sides, very different ones, subnormal ones.
TEST(MathFunctionsExact, HypotCorrectlyRounded) {
  std::mt19937_64 rng(7);
  std::vector<std::pair<double, double>> pairs;
  std::uniform_real_distribution<double> side(-1e4, 1e4), e(-1074, 1023), sub(0, 0x1p-1021);
  for (int i = 0; i < 20000; ++i) pairs.emplace_back(side(rng), side(rng));
  for (int i = 0; i < 10000; ++i) pairs.emplace_back(std::exp2(e(rng)), std::exp2(e(rng)));
  for (int i = 0; i < 10000; ++i) pairs.emplace_back(sub(rng), sub(rng));
  pairs.emplace_back(DBL_MAX, DBL_MAX);
  pairs.emplace_back(0x1p-1074, 0x1p-1074);
  size_t off = 0;
  for (const auto& [x, y] : pairs) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    TMpfr a(53), b(53), h(53);
    mpfr_set_d(a.v, x, MPFR_RNDN);
    mpfr_set_d(b.v, y, MPFR_RNDN);
    int t = mpfr_hypot(h.v, a.v, b.v, MPFR_RNDN);
    t = mpfr_check_range(h.v, t, MPFR_RNDN);
    mpfr_subnormalize(h.v, t, MPFR_RNDN);
    const double rounded = mpfr_get_d(h.v, MPFR_RNDN);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    const double ours = math::Hypot(x, y);
    if (std::bit_cast<uint64_t>(ours) != std::bit_cast<uint64_t>(rounded) && ++off <= 5)
      ADD_FAILURE() << "hypot(" << std::hexfloat << x << ", " << y << ") = " << ours << ", correctly rounded "
                    << rounded;
  }
  EXPECT_EQ(off, 0u);
}

}  // namespace
