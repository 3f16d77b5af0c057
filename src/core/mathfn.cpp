#include "core/mathfn.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Built with floating-point contraction off (see CMakeLists.txt): every
// operation below must be one IEEE operation, never a fused multiply-add.

namespace kavrok::math {

namespace {

// A number as the unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct DD {
  double hi, lo;
};

DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

DD QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

void Split(double a, double& hi, double& lo) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}

DD TwoProd(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return QuickTwoSum(s.hi, s.lo);
}

DD Neg(DD a) { return {-a.hi, -a.lo}; }
DD Sub(DD a, DD b) { return Add(a, Neg(b)); }

DD Mul(DD a, DD b) {
  DD p = TwoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}

DD Mul(DD a, double b) {
  DD p = TwoProd(a.hi, b);
  p.lo += a.lo * b;
  return QuickTwoSum(p.hi, p.lo);
}

DD Div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = Sub(a, Mul(b, q1));
  const double q2 = r.hi / b.hi;
  r = Sub(r, Mul(b, q2));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), DD{q3, 0});
}

DD Div(DD a, double b) { return Div(a, DD{b, 0}); }

DD Sqrt(DD a) {
  if (a.hi <= 0) return {0, 0};
  const double s = std::sqrt(a.hi);  // IEEE: the same everywhere
  const DD d = Sub(a, TwoProd(s, s));
  return QuickTwoSum(s, d.hi / (2 * s));
}

double Round(DD a) { return a.hi + a.lo; }

// pi/2 and ln 2 in three parts.
constexpr double kPio2[3] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110};
constexpr double kLn2[3] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56, 0x1.7b57a079a1934p-111};
constexpr DD kPio2DD{kPio2[0], kPio2[1]};
constexpr DD kLn2DD{kLn2[0], kLn2[1]};

// x - k * c for a constant c of three parts.
DD Reduce(double x, double k, const double c[3]) {
  DD r = Sub(DD{x, 0}, TwoProd(k, c[0]));
  r = Sub(r, TwoProd(k, c[1]));
  return Sub(r, DD{k * c[2], 0});
}

// Series coefficients as double-double numbers, made once by exact IEEE
// operations, so that they are the same everywhere.
struct TCoefficients {
  DD invFactorial[32];  // 1 / k!
  DD invOdd[32];        // 1 / (2k + 1)
  DD atanOfEighth[9];   // atan(k / 8)
};

// Polynomial sum_k c[k] z^k in double-double; the terms from `plainFrom` on
// are below 1e-16 of the result and are summed in plain doubles.
template <class F>
DD Horner(int count, int plainFrom, DD z, F coefficient) {
  double tail = 0;
  for (int k = count - 1; k >= plainFrom; --k) tail = tail * z.hi + coefficient(k).hi;
  DD p{tail, 0};
  for (int k = plainFrom - 1; k >= 0; --k) p = Add(Mul(p, z), coefficient(k));
  return p;
}

DD SlowAtan(DD y);

const TCoefficients& Coefficients() {
  static const TCoefficients c = [] {
    TCoefficients t{};
    t.invFactorial[0] = {1, 0};
    for (int k = 1; k < 32; ++k) t.invFactorial[k] = Div(t.invFactorial[k - 1], static_cast<double>(k));
    for (int k = 0; k < 32; ++k) t.invOdd[k] = Div(DD{1, 0}, static_cast<double>(2 * k + 1));
    for (int k = 0; k <= 8; ++k) t.atanOfEighth[k] = SlowAtan(DD{k / 8.0, 0});
    return t;
  }();
  return c;
}

// sin r = r * sum (-1)^k r^2k / (2k+1)!, cos r = sum (-1)^k r^2k / (2k)!,
// for |r| <= pi/4 (and a little more).
DD SinSeries(DD r) {
  const TCoefficients& c = Coefficients();
  const DD z = Mul(r, r);
  const DD p = Horner(
      14, 8, z, [&](int k) { return k % 2 ? Neg(c.invFactorial[2 * k + 1]) : c.invFactorial[2 * k + 1]; });
  return Mul(r, p);
}

DD CosSeries(DD r) {
  const TCoefficients& c = Coefficients();
  const DD z = Mul(r, r);
  return Horner(15, 9, z, [&](int k) { return k % 2 ? Neg(c.invFactorial[2 * k]) : c.invFactorial[2 * k]; });
}

// Quadrant (0..3) and remainder of x in multiples of pi/2.
int Quadrant(double x, DD& r) {
  // Far out the reduction cannot be exact anyway; fmod (an exact operation)
  // keeps it finite and the same everywhere.
  if (std::fabs(x) > 0x1p30) x = std::fmod(x, 4 * kPio2[0]);
  const double k = std::floor(x * 0.63661977236758134 + 0.5);
  r = Reduce(x, k, kPio2);
  const double q = k - 4 * std::floor(k / 4);
  return static_cast<int>(q);
}

// atan t = t * sum (-1)^k t^2k / (2k+1) for |t| <= 1/16.
DD AtanSmall(DD t) {
  const TCoefficients& c = Coefficients();
  const DD z = Mul(t, t);
  return Mul(t, Horner(15, 7, z, [&](int k) { return k % 2 ? Neg(c.invOdd[k]) : c.invOdd[k]; }));
}

// atan for 0 <= y <= 1: atan(k/8) + atan((y - k/8) / (1 + y k/8)).
DD AtanDD(DD y) {
  const double k = std::floor(y.hi * 8 + 0.5);
  const double c = k / 8;
  const DD t = Div(Sub(y, DD{c, 0}), Add(DD{1, 0}, Mul(y, c)));
  return Add(Coefficients().atanOfEighth[static_cast<int>(k)], AtanSmall(t));
}

// The table's own atan: three halvings of the angle, then the series.
DD SlowAtan(DD y) {
  for (int i = 0; i < 3; ++i) y = Div(y, Add(DD{1, 0}, Sqrt(Add(DD{1, 0}, Mul(y, y)))));
  const DD y2 = Mul(y, y);
  DD power = y, sum = y;
  for (int n = 1; n <= 18; ++n) {
    power = Neg(Mul(power, y2));
    sum = Add(sum, Div(power, static_cast<double>(2 * n + 1)));
  }
  return Mul(sum, 8.0);
}

constexpr double kTiny = 0x1p-27;

// The calculation asks for the same few angles over and over (every variant,
// every bend of a bar): the last results of each function are kept.
template <int Function>
double Remembered(double x, double (*compute)(double)) {
  struct TEntry {
    uint64_t bits = 0;
    double value = 0;
    bool used = false;
  };
  thread_local TEntry table[64];
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  TEntry& e = table[(bits * 0x9e3779b97f4a7c15ULL) >> 58];
  if (!e.used || e.bits != bits) e = {bits, compute(x), true};
  return e.value;
}

double SinOf(double x);
double CosOf(double x);
double TanOf(double x);
double AtanOf(double x);
double ExpOf(double x);
double LogOf(double x);

}  // namespace

double Sin(double x) { return Remembered<0>(x, SinOf); }
double Cos(double x) { return Remembered<1>(x, CosOf); }
double Tan(double x) { return Remembered<2>(x, TanOf); }
double Atan(double x) { return Remembered<3>(x, AtanOf); }
double Exp(double x) { return Remembered<4>(x, ExpOf); }
double Log(double x) { return Remembered<5>(x, LogOf); }

namespace {

double SinOf(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  DD r;
  switch (Quadrant(x, r)) {
    case 0:
      return Round(SinSeries(r));
    case 1:
      return Round(CosSeries(r));
    case 2:
      return -Round(SinSeries(r));
    default:
      return -Round(CosSeries(r));
  }
}

double CosOf(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return 1;
  DD r;
  switch (Quadrant(x, r)) {
    case 0:
      return Round(CosSeries(r));
    case 1:
      return -Round(SinSeries(r));
    case 2:
      return -Round(CosSeries(r));
    default:
      return Round(SinSeries(r));
  }
}

double TanOf(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  DD r;
  const int q = Quadrant(x, r);
  const DD s = SinSeries(r), c = CosSeries(r);
  return Round(q % 2 == 0 ? Div(s, c) : Neg(Div(c, s)));
}

double AtanOf(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a < kTiny) return x;
  DD t;
  if (a > 1) {
    t = a > 0x1p60 ? kPio2DD : Sub(kPio2DD, AtanDD(Div(DD{1, 0}, a)));
  } else {
    t = AtanDD(DD{a, 0});
  }
  const double v = Round(t);
  return x < 0 ? -v : v;
}

double ExpOf(double x) {
  if (std::isnan(x)) return x;
  if (x > 710) return std::numeric_limits<double>::infinity();
  if (x < -746) return 0;
  if (std::fabs(x) < 0x1p-54) return 1 + x;
  const double k = std::floor(x * 1.4426950408889634 + 0.5);
  // e^x = 2^k * (e^(r/256))^256
  const DD r = Mul(Reduce(x, k, kLn2), 1.0 / 256);
  const TCoefficients& c = Coefficients();
  DD sum = Horner(11, 5, r, [&](int n) { return c.invFactorial[n]; });
  for (int i = 0; i < 8; ++i) sum = Mul(sum, sum);
  const int e = static_cast<int>(k);
  // Scaled in two steps so that an intermediate never overflows needlessly.
  const int e1 = e / 2, e2 = e - e1;
  const double v = Round(sum);
  return std::ldexp(std::ldexp(v, e1), e2);
}

double LogOf(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  int e;
  double m = std::frexp(x, &e);  // exact
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  if (m == 1 && e == 0) return 0;
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1)
  const DD s = Div(DD{m - 1, 0}, TwoSum(m, 1));
  const TCoefficients& c = Coefficients();
  const DD sum = Mul(s, Horner(24, 10, Mul(s, s), [&](int k) { return c.invOdd[k]; }));
  DD result = Mul(sum, 2.0);
  if (e != 0) {
    const double k = e;
    result = Add(Add(Add(TwoProd(k, kLn2[0]), TwoProd(k, kLn2[1])), DD{k * kLn2[2], 0}), result);
  }
  return Round(result);
}

}  // namespace

double Hypot(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (std::isinf(a) || std::isinf(b)) return std::numeric_limits<double>::infinity();
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
  if (a < b) std::swap(a, b);
  if (a == 0) return 0;
  int e;
  std::frexp(a, &e);
  a = std::ldexp(a, -e);  // exact: [0.5, 1)
  b = std::ldexp(b, -e);  // below 2^-1000 relative it cannot matter
  const DD sum = Add(TwoProd(a, a), TwoProd(b, b));
  return std::ldexp(Round(Sqrt(sum)), e);
}

}  // namespace kavrok::math
