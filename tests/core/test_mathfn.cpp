// The program's own elementary functions: as accurate as the C library's or
// better (checked against the wider long double), and the edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "core/mathfn.h"

using namespace kavrok;

namespace {

// Checks the math functions at random arguments against the C library and long double, then at
// fixed edge values. Ulps supplies the distance for the random part: it reads both bit patterns as
// integers, where neighbouring doubles of one sign differ by 1. It therefore suits only finite
// values of equal sign; 0.0 and -0.0 lie far apart.
int64_t Ulps(double a, double b) {
  int64_t x, y;
  std::memcpy(&x, &a, 8);
  std::memcpy(&y, &b, 8);
  return x > y ? x - y : y - x;
}

struct TFunction {
  const char* name;
  double (*ours)(double);
  long double (*wide)(long double);
  // The pointer type also selects the double overload of std::sin and the others.
  double (*libc)(double);
  double lo, hi;
};

TEST(MathFunctions, CorrectlyRoundedAlmostAlwaysAndNeverFarFromTheLibrary) {
  // The ranges keep results finite: tan stays inside pi/2 (about 1.5708), exp below its overflow
  // near 709.8, and log above zero.
  const TFunction functions[] = {
      {"sin", math::Sin, sinl, std::sin, -20, 20},     {"cos", math::Cos, cosl, std::cos, -20, 20},
      {"tan", math::Tan, tanl, std::tan, -1.57, 1.57}, {"atan", math::Atan, atanl, std::atan, -80, 80},
      {"exp", math::Exp, expl, std::exp, -700, 700},   {"log", math::Log, logl, std::log, 1e-6, 1e6},
  };
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937_64 rng(2026);
  for (const TFunction& f : functions) {
    std::uniform_real_distribution<double> arg(f.lo, f.hi);
    int offWide = 0, offLibc = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double x = arg(rng);
      const double v = f.ours(x);
      ASSERT_LE(Ulps(v, f.libc(x)), 1) << f.name << "(" << x << ")";
      // Each mismatch adds 1; the limits below allow at most 39 of 20000 here and 199 against the
      // library.
      offWide += v != static_cast<double>(f.wide(x));
      offLibc += v != f.libc(x);
    }
    // The long double reference rounds twice, so it is itself off now and then.
    EXPECT_LT(offWide, n / 500) << f.name;
    EXPECT_LT(offLibc, n / 100) << f.name;
  }
  std::uniform_real_distribution<double> side(-1e4, 1e4);
  // Hypot takes two arguments and so does not fit the table.
  for (int i = 0; i < 20000; ++i) {
    const double x = side(rng), y = side(rng);
    ASSERT_LE(Ulps(math::Hypot(x, y), std::hypot(x, y)), 1) << x << " " << y;
  }
}

TEST(MathFunctions, EdgeValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_EQ(math::Sin(0.0), 0.0);
  EXPECT_EQ(math::Cos(0.0), 1.0);
  // For so small an argument the next term, x cubed over 3, is far below the last bit.
  EXPECT_EQ(math::Tan(1e-300), 1e-300);
  EXPECT_EQ(math::Atan(inf), std::atan(inf));
  EXPECT_EQ(math::Atan(-1e300), -std::atan(1e300));
  EXPECT_EQ(math::Atan(1.0), std::atan(1.0));
  EXPECT_EQ(math::Exp(0.0), 1.0);
  EXPECT_EQ(math::Exp(1000), inf);
  EXPECT_EQ(math::Exp(-1000), 0.0);
  EXPECT_EQ(math::Exp(1.0), std::exp(1.0));
  EXPECT_EQ(math::Log(1.0), 0.0);
  EXPECT_EQ(math::Log(0.0), -inf);
  EXPECT_EQ(math::Log(inf), inf);
  EXPECT_EQ(math::Log(2.0), std::log(2.0));
  EXPECT_EQ(math::Hypot(3, 4), 5.0);
  // An infinite side gives infinity even when the other is NaN, as in the C standard.
  EXPECT_EQ(math::Hypot(-inf, nan), inf);
  // Squaring 1e300 directly would overflow, though the result, about 1.414e300, fits.
  EXPECT_EQ(math::Hypot(1e300, 1e300), std::hypot(1e300, 1e300));
  for (double v :
       {math::Sin(inf), math::Cos(nan), math::Tan(-inf), math::Atan(nan), math::Exp(nan), math::Log(-1.0)})
    EXPECT_TRUE(std::isnan(v));
  // Huge arguments stay finite and the same on every platform.
  EXPECT_TRUE(std::isfinite(math::Sin(1e22)));
  // A NaN would fail here too, since it compares false.
  EXPECT_LE(std::fabs(math::Cos(1e300)), 1.0);
}

}  // namespace
