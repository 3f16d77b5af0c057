// The program's own elementary functions: as accurate as the C library's or
// better (checked against the wider long double), and the edge values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "base/mathfn.h"
#include "base/mathfn_detail.h"

using namespace kavrok;

namespace {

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
  double (*libc)(double);
  double lo, hi;
};

TEST(MathFunctions, CorrectlyRoundedAlmostAlwaysAndNeverFarFromTheLibrary) {
  const TFunction functions[] = {
      {"sin", math::Sin, sinl, std::sin, -20, 20},     {"cos", math::Cos, cosl, std::cos, -20, 20},
      {"tan", math::Tan, tanl, std::tan, -1.57, 1.57}, {"atan", math::Atan, atanl, std::atan, -80, 80},
      {"exp", math::Exp, expl, std::exp, -700, 700},   {"log", math::Log, logl, std::log, 1e-6, 1e6},
  };
  std::mt19937_64 rng(2026);
  for (const TFunction& f : functions) {
    std::uniform_real_distribution<double> arg(f.lo, f.hi);
    int offWide = 0, offLibc = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      const double x = arg(rng);
      const double v = f.ours(x);
      ASSERT_LE(Ulps(v, f.libc(x)), 1) << f.name << "(" << x << ")";
      offWide += v != static_cast<double>(f.wide(x));
      offLibc += v != f.libc(x);
    }
    // The long double reference rounds twice, so it is itself off now and then.
    EXPECT_LT(offWide, n / 500) << f.name;
    EXPECT_LT(offLibc, n / 100) << f.name;
  }
  std::uniform_real_distribution<double> side(-1e4, 1e4);
  for (int i = 0; i < 20000; ++i) {
    const double x = side(rng), y = side(rng);
    ASSERT_LE(Ulps(math::Hypot(x, y), std::hypot(x, y)), 1) << x << " " << y;
  }
}

TEST(MathFunctions, EdgeValues) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  EXPECT_EQ(math::Sin(0.0), 0.0);
  EXPECT_EQ(math::Cos(0.0), 1.0);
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
  EXPECT_EQ(math::Hypot(-inf, nan), inf);
  EXPECT_EQ(math::Hypot(1e300, 1e300), std::hypot(1e300, 1e300));
  for (double v :
       {math::Sin(inf), math::Cos(nan), math::Tan(-inf), math::Atan(nan), math::Exp(nan), math::Log(-1.0)})
    EXPECT_TRUE(std::isnan(v));
  // Huge arguments stay finite and the same on every platform.
  EXPECT_TRUE(std::isfinite(math::Sin(1e22)));
  EXPECT_LE(std::fabs(math::Cos(1e300)), 1.0);
}

// The arguments x, and n ulps either side of it.
void AddAround(std::vector<double>& out, double x, int n) {
  double below = x, above = x;
  out.push_back(x);
  for (int i = 0; i < n; ++i) {
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    out.push_back(below);
    out.push_back(above);
  }
}

double Scaled(std::mt19937_64& rng, double minExponent, double maxExponent) {
  std::uniform_real_distribution<double> e(minExponent, maxExponent);
  return std::exp2(e(rng));
}

// Sets of arguments: the usual ones apart, as the rate of falling back is
// judged on those.
struct TArguments {
  std::vector<double> usual, other;
};

TArguments AngleArguments() {
  std::mt19937_64 rng(77);
  TArguments a;
  std::uniform_real_distribution<double> firstQuadrant(0, 1.5707963267948966);
  for (int i = 0; i < 600000; ++i) a.usual.push_back(firstQuadrant(rng));
  for (int i = 0; i < 200000; ++i) a.usual.push_back((i % 2 ? -1 : 1) * Scaled(rng, -26, 0));
  for (int i = 0; i < 300000; ++i) a.other.push_back((i % 2 ? -1 : 1) * Scaled(rng, -40, 40));
  for (int i = 0; i < 20000; ++i) a.other.push_back(std::bit_cast<double>(rng()));
  // Near multiples of pi/4 (quadrant boundaries and their middles), far out
  // too, past where the quick reduction stops.
  const long double quarterPi = 0.785398163397448309615660845819875721L;
  for (int m = 1; m <= 8000; ++m) AddAround(a.other, static_cast<double>(m * quarterPi), 12);
  std::uniform_int_distribution<int64_t> far(8000, int64_t{1} << 23);
  for (int i = 0; i < 20000; ++i)
    AddAround(a.other, static_cast<double>(static_cast<long double>(far(rng)) * quarterPi), 3);
  // Near the table's steps j/64 and their middles, in every quadrant.
  for (int k = -8; k <= 8; ++k)
    for (int j = 0; j <= 102; ++j)
      for (int sign : {-1, 1})
        AddAround(a.other, static_cast<double>(2 * k * quarterPi + sign * j / 128.0L), 24);
  return a;
}

TArguments AtanArguments() {
  std::mt19937_64 rng(78);
  TArguments a;
  std::uniform_real_distribution<double> ratio(0.05, 20);
  for (int i = 0; i < 300000; ++i) a.usual.push_back(ratio(rng));
  for (int i = 0; i < 500000; ++i) a.usual.push_back(Scaled(rng, std::log2(0.05), std::log2(20)));
  for (int i = 0; i < 300000; ++i) a.other.push_back((i % 2 ? -1 : 1) * Scaled(rng, -40, 70));
  for (int i = 0; i < 20000; ++i) a.other.push_back(std::bit_cast<double>(rng()));
  // The k/8 of the exact way and the j/64 (and middles) of the quick one,
  // their reciprocals, and the ends: 1, 2^-27, 2^60.
  for (int j = 1; j <= 128; ++j) {
    const double b = j / 128.0;
    for (double x : {b, -b, 1 / b, -1 / b}) AddAround(a.other, x, 64);
  }
  for (double x : {0x1p-27, 0x1p60}) AddAround(a.other, x, 64);
  return a;
}

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

struct TQuickAndExact {
  const char* name;
  double (*ours)(double);
  double (*exact)(double);
  std::optional<double> (*quick)(double);
  const TArguments* arguments;
};

// The quick way must give the bits of the exact way wherever it answers;
// near a rounding boundary it must leave the answer to the exact way, which
// should be rare with the usual arguments.
TEST(MathFunctions, QuickWayGivesTheExactWaysBitsOrFallsBack) {
  const TArguments angles = AngleArguments(), ratios = AtanArguments();
  const TQuickAndExact functions[] = {
      {"sin", math::Sin, math::detail::SlowSin, math::detail::FastSin, &angles},
      {"cos", math::Cos, math::detail::SlowCos, math::detail::FastCos, &angles},
      {"tan", math::Tan, math::detail::SlowTan, math::detail::FastTan, &angles},
      {"atan", math::Atan, math::detail::SlowAtan, math::detail::FastAtan, &ratios},
  };
  for (const TQuickAndExact& f : functions) {
    size_t fellBack[2] = {0, 0};
    for (int set = 0; set < 2; ++set) {
      for (double x : set == 0 ? f.arguments->usual : f.arguments->other) {
        const double exact = f.exact(x);
        ASSERT_EQ(Bits(f.ours(x)), Bits(exact)) << f.name << "(" << std::hexfloat << x << ")";
        const std::optional<double> quick = f.quick(x);
        if (!quick) {
          ++fellBack[set];
          continue;
        }
        ASSERT_EQ(Bits(*quick), Bits(exact)) << f.name << "(" << std::hexfloat << x << ")";
      }
    }
    const size_t usual = f.arguments->usual.size();
    EXPECT_GT(fellBack[0], 0u) << f.name;
    EXPECT_LT(fellBack[0], usual / 50) << f.name;  // below 2 %
    EXPECT_GT(fellBack[1], fellBack[0] * f.arguments->other.size() / usual) << f.name;
    std::printf("%s: fell back on %zu of %zu usual arguments, %zu of %zu others\n", f.name, fellBack[0],
                usual, fellBack[1], f.arguments->other.size());
  }
}

}  // namespace
