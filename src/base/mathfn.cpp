#include "base/mathfn.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "base/mathfn_detail.h"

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

// (hi + lo) 2^e rounded once, also where it is subnormal (hi + lo normalized,
// |hi| in [2^-2, 2^2], |e| <= 1100). Scaled in two steps so that an
// intermediate never overflows needlessly.
double Scaled(DD a, int e) {
  const int e1 = e / 2, e2 = e - e1;
  const double v = std::ldexp(std::ldexp(Round(a), e1), e2);
  if (!(std::fabs(v) < 0x1p-1022) || (v == 0 && a.hi == 0)) return v;
  // Subnormal: hi 2^e1 is exact, and rounding it once more to the coarser
  // grid of the subnormals can only go wrong where it lies exactly halfway
  // between two of them; lo then decides.
  const double h = std::ldexp(a.hi, e1);
  const double down = std::ldexp(std::ldexp(h, e2), -e2);  // h rounded to the grid, back (exact)
  const double half = std::ldexp(1.0, -1075 - e2);
  const double d = h - down;  // exact
  if (std::fabs(d) != half || a.lo == 0) return std::ldexp(h, e2);
  const bool beyond = (a.lo > 0) == (d > 0);  // the exact value lies past the middle, away from down
  return std::ldexp(beyond ? down + 2 * d : down, e2);
}

// pi/2 and ln 2 in three parts.
constexpr double kPio2[3] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110};
constexpr double kLn2[3] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56, 0x1.7b57a079a1934p-111};
constexpr DD kPio2DD{kPio2[0], kPio2[1]};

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

// 2/pi in binary: word j holds the bits of weight 2^-(32j+1) .. 2^-(32j+32)
// (1344 bits, enough for every double's reduction below).
constexpr uint32_t kTwoOverPi[42] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041,
                                     0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c,
                                     0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484, 0xe99c7026, 0xb45f7e41,
                                     0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
                                     0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d,
                                     0x7527bac7, 0xebe5f17b, 0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08,
                                     0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d, 0xa9e39161, 0x5ee61b08};

// Quadrant and remainder of 2^20 < a < 2^1024 by the bits of 2/pi (Payne and
// Hanek): a = M 2^E with whole M < 2^53, and a 2/pi mod 4 is the product of
// M with the eight words of 2/pi that do not only add multiples of 4. Its
// fraction f (|f| <= 1/2 after taking the nearer quadrant) is known within
// 2^-169 (the words left out), while no double lies closer to a multiple of
// pi/2 than 2^-61 (|f| > 2^-62): f within 2^-107 of itself. Its leading 106
// bits make the double-double f, and r = f pi/2 within 2^-104 of it.
int QuadrantFar(double a, DD& r) {
  int e = 0;
  const double m = std::frexp(a, &e);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(m, 53));  // exact
  const int E = e - 53;
  // Words j with E - 32(j + 1) >= 2 give multiples of 4 only.
  const int j0 = E >= 2 ? (E - 2) / 32 : 0;
  constexpr int kWords = 8, kLimbs = kWords + 2;
  uint32_t w[kWords];  // lowest first
  for (int i = 0; i < kWords; ++i) w[i] = kTwoOverPi[j0 + kWords - 1 - i];
  uint32_t p[kLimbs] = {};
  const uint32_t mh[2] = {static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
  for (int i = 0; i < 2; ++i) {
    uint64_t carry = 0;
    for (int k = 0; k < kWords; ++k) {
      const uint64_t t = static_cast<uint64_t>(mh[i]) * w[k] + p[i + k] + carry;
      p[i + k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    p[i + kWords] = static_cast<uint32_t>(carry);
  }
  // The binary point lies `point` bits up the product (223 to 288).
  const int point = 32 * (j0 + kWords) - E;
  auto bit = [&p](int i) { return (p[i / 32] >> (i % 32)) & 1u; };
  int q = static_cast<int>(bit(point) + 2 * bit(point + 1));
  const bool upper = bit(point - 1);  // f >= 1/2: the next quadrant, f - 1
  // The fraction alone, as 2^point - f for the next quadrant.
  for (int i = point; i < 32 * kLimbs; ++i) p[i / 32] &= ~(1u << (i % 32));
  if (upper) {
    q = (q + 1) & 3;
    uint64_t carry = 1;
    for (uint32_t& limb : p) {
      const uint64_t t = static_cast<uint64_t>(~limb) + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    for (int i = point; i < 32 * kLimbs; ++i) p[i / 32] &= ~(1u << (i % 32));
  }
  int top = point - 1;
  while (top >= 0 && !bit(top)) --top;
  if (top < 0) {
    r = {0, 0};
    return q;
  }
  auto bits = [&](int from, int count) {  // bits from down to from - count + 1
    uint64_t v = 0;
    for (int i = from; i > from - count; --i) v = (v << 1) | (i >= 0 ? bit(i) : 0u);
    return v;
  };
  const double hi = std::ldexp(static_cast<double>(bits(top, 53)), top - 52 - point);
  const double lo = std::ldexp(static_cast<double>(bits(top - 53, 53)), top - 105 - point);
  r = Mul(QuickTwoSum(hi, lo), kPio2DD);
  if (upper) r = Neg(r);
  return q;
}

// Quadrant (0..3) and remainder of x in multiples of pi/2.
int Quadrant(double x, DD& r) {
  if (std::fabs(x) > 0x1p20) {
    // Far out, by the bits of 2/pi; sin, cos and tan are odd or even.
    const int q = QuadrantFar(std::fabs(x), r);
    if (x > 0) return q;
    r = Neg(r);
    return (4 - q) & 3;
  }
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

// ---------------------------------------------------------------------------
// The quick way. It works out hi + lo, mostly in plain doubles, with an error
// below a bound eps; when hi + (lo - eps) and hi + (lo + eps) round to the same
// double, so does the exact value, and the exact way above (within about
// 2^-100 of it) gives that double too. Otherwise the caller falls back to the
// exact way. u = 2^-53 below.

// sin, cos of j/64 (0 <= j <= 51, past pi/4) and atan(j/64), pi/2 - atan(j/64)
// (0 <= j <= 64), made once by the exact way.
struct TQuickTables {
  DD sin[52], cos[52];
  DD atan[65], atanComplement[65];
};

const TQuickTables& QuickTables() {
  static const TQuickTables t = [] {
    TQuickTables q{};
    for (int j = 0; j < 52; ++j) {
      q.sin[j] = SinSeries(DD{j / 64.0, 0});
      q.cos[j] = CosSeries(DD{j / 64.0, 0});
    }
    for (int j = 0; j <= 64; ++j) {
      q.atan[j] = AtanDD(DD{j / 64.0, 0});
      q.atanComplement[j] = Sub(kPio2DD, q.atan[j]);
    }
    return q;
  }();
  return t;
}

// pi/2 = kPio2Head + kPio2Mid + kPio2[1] + kPio2[2]: the head has 33 bits and
// the middle 20, so k times either is exact for k < 2^20.
// (kPio2[0] with the low 20 bits of its mantissa cleared.)
constexpr double kPio2Head = 0x1.921fb544p+0;
constexpr double kPio2Mid = kPio2[0] - kPio2Head;

// x = k pi/2 + hi + lo for 0 < x <= 2^20, |lo| <= ulp(hi) / 2. Error of
// hi + lo below k 2^-104.4: k kPio2[2] dropped (k 2^-108), k kPio2[1]
// rounded (k 2^-107), the sum of the low parts rounded (k 2^-105).
struct TReduced {
  double hi, lo, k;
};

TReduced QuickReduce(double x) {
  const double k = std::floor(x * 0.63661977236758134 + 0.5);
  // Exact: for k >= 1, x >= 1/2 is a multiple of 2^-53, k kPio2Head one of
  // 2^-32, and the difference is below 1.
  const double t = x - k * kPio2Head;
  const DD s = TwoSum(t, -(k * kPio2Mid));
  const DD r = TwoSum(s.hi, s.lo - k * kPio2[1]);
  return {r.hi, r.lo, k};
}

// The j with |x - j/64| <= 1/128 for 0 <= x < 64 (x * 64 + 0.5 could round
// up from just below a middle, and x - j/64 would not be exact).
int NearestStep(double x) {
  const double t = x * 64;
  int j = static_cast<int>(t);
  if (t - j >= 0.5) ++j;  // t - j exact
  return j;
}

// sin r (cosine false) or cos r of r = rh + rl, 0 <= rh <= 0.79, |rl| <= 2^-54,
// as hi + lo (lo not normalized).
//
// r = a + d, a = j/64, d = dh + dl with dh = rh - a exact (Sterbenz) and
// |dh| <= 2^-7; S, C = sin a, cos a from the table (error ~2^-100);
//   sin r = S + C d + C (sin d - d) + S (cos d - 1)
//   cos r = C - S d + C (cos d - 1) - S (sin d - d).
// S.hi + C.hi dh is exact as a pair; the rest goes into lo. The error of the
// result R (R >= S/2 for j >= 1, R ~ d for j = 0, R >= 0.7 for cos):
//  - cos d - 1 ~ -dh^2/2 <= 2^-15: z = dh^2 rounded, two roundings of the sum,
//    the product with S or C: <= 4u 2^-15 = 2^-66 of S or C, so 2^-65 of R;
//  - sin d - d ~ -d^3/6 <= 2^-23.6: <= 5u of it, so 2^-74 absolute, 2^-67 of R
//    for j >= 1 (R >= 2^-7) and 2^-67 of R ~ d for j = 0;
//  - the last two additions into lo: u (2^-15 S + 2^-23.6), 2^-67 of R;
//  - the dropped series terms (d^9/9!, d^10/10!, the d dl^2 and dl d^3 ones)
//    and the low parts' roundings: below 2^-75 of R.
// In all below 2^-64.3 |R|; the callers take eps = 2^-61 |hi| (with the
// reduction's error on top), eight times more.
DD QuickSinCosOf(double rh, double rl, bool cosine) {
  const TQuickTables& tb = QuickTables();
  const int j = NearestStep(rh);
  const double dh = rh - j / 64.0;
  const double dl = rl;
  const double z = dh * dh;
  // sin d - d and cos d - 1 for d = dh + dl, first order in dl.
  const double sm =
      dh * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880)))) - 0.5 * z * dl;
  const double cm = -0.5 * z - dh * dl + z * z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320)));
  const DD S = tb.sin[j], C = tb.cos[j];
  if (!cosine) {
    const DD p = TwoProd(C.hi, dh);
    const DD s = TwoSum(S.hi, p.hi);
    const double lo = ((s.lo + p.lo) + S.lo + (C.hi * dl + C.lo * dh)) + C.hi * sm + S.hi * cm;
    return {s.hi, lo};
  }
  const DD p = TwoProd(S.hi, -dh);
  const DD s = TwoSum(C.hi, p.hi);
  const double lo = ((s.lo + p.lo) + C.lo - (S.hi * dl + S.lo * dh)) - S.hi * sm + C.hi * cm;
  return {s.hi, lo};
}

// The double hi + lo rounds to if every value within eps of it does.
std::optional<double> RoundedIfSure(double hi, double lo, double eps) {
  const double a = hi + (lo - eps), b = hi + (lo + eps);
  if (a != b) return std::nullopt;
  return a;
}

// |x| = k pi/2 ± (rh + rl) with 0 <= rh <= 0.79 (`flipped`: minus), for the
// quick way's range 2^-27 <= |x| <= 2^20; nothing outside it.
struct TQuarter {
  double rh, rl, k;
  bool flipped;
};

std::optional<TQuarter> QuickQuarter(double x) {
  const double ax = std::fabs(x);
  if (!(ax >= kTiny && ax <= 0x1p20)) return std::nullopt;
  const TReduced r = QuickReduce(ax);
  TQuarter t{r.hi, r.lo, r.k, r.hi < 0};
  if (t.flipped) {
    t.rh = -t.rh;
    t.rl = -t.rl;
  }
  if (t.rh > 0.79) return std::nullopt;  // not after a sound reduction
  return t;
}

// sin x (shift 0) or cos x (shift 1) = sin(x + pi/2).
std::optional<double> QuickSinCos(double x, int shift) {
  const std::optional<TQuarter> r = QuickQuarter(x);
  if (!r) return std::nullopt;
  // sin(q pi/2 + r) is sin r, cos r, -sin r, -cos r for q = 0, 1, 2, 3.
  const int q = (static_cast<int>(r->k) + shift) & 3;
  const bool cosine = q & 1;
  const bool negative = ((x < 0 && shift == 0) != (q >= 2)) != (r->flipped && !cosine);
  const DD v = QuickSinCosOf(r->rh, r->rl, cosine);
  const std::optional<double> result = RoundedIfSure(v.hi, v.lo, v.hi * 0x1p-61 + r->k * 0x1p-100);
  if (result && negative) return -*result;
  return result;
}

// tan x = sin r / cos r or -cos r / sin r. Each of the two below 2^-64.3 off
// (relative), the division below 2^-100: the quotient below 2^-63.2, and
// eps = 2^-60 of it. The reduction's error k 2^-104.4 moves the quotient by
// at most k 2^-104.4 (1/sin r + 1/cos r) <= k 2^-102.5 / sin r of it.
std::optional<double> QuickTan(double x) {
  const std::optional<TQuarter> r = QuickQuarter(x);
  if (!r) return std::nullopt;
  const bool odd = static_cast<int>(r->k) & 1;
  const bool negative = ((x < 0) != odd) != r->flipped;
  DD s = QuickSinCosOf(r->rh, r->rl, false), c = QuickSinCosOf(r->rh, r->rl, true);
  s = QuickTwoSum(s.hi, s.lo);
  c = QuickTwoSum(c.hi, c.lo);
  const double sinR = s.hi;
  if (sinR == 0) return std::nullopt;
  if (odd) std::swap(s, c);
  const double qh = s.hi / c.hi;
  const DD e = TwoProd(qh, c.hi);
  const double ql = (((s.hi - e.hi) - e.lo) + s.lo - qh * c.lo) / c.hi;
  const std::optional<double> result = RoundedIfSure(qh, ql, qh * (0x1p-60 + r->k * 0x1p-99 / sinR));
  if (result && negative) return -*result;
  return result;
}

// atan x = atan(c) + atan t, c = j/64 nearest to x, t = (x - c) / (1 + x c);
// above 1, pi/2 - atan(c) - atan t with c nearest to 1/x and
// t = (1/x - c) / (1 + c/x) = (1 - x c) / (x + c). |t| <= 2^-7 either way.
// The numerator is exact (Sterbenz; 1 - x c lies in [-1, 1/3]) as a pair,
// the denominator a pair within 2^-105, so t = th + tl within 2^-100 |t|.
// atan t - t = t^3 (-1/3 + t^2/5 - t^4/7 + t^6/9) (dropped: t^11/11 < 2^-80),
// <= 2^-22.6, with its rounded coefficients and five roundings below
// 6u of it: 2^-73 absolute, at most 2^-66 of the result (>= 2^-7, or ~ t for
// j = 0); the last addition into lo another 2^-75.6. In all below 2^-65.5 of
// the result; eps = 2^-62 of it.
std::optional<double> QuickAtan(double x) {
  const double ax = std::fabs(x);
  if (!(ax >= kTiny && ax <= 0x1p60)) return std::nullopt;
  const TQuickTables& tb = QuickTables();
  const bool inverted = ax > 1;
  const double y = inverted ? 1 / ax : ax;
  const int j = NearestStep(y);
  const double c = j / 64.0;
  const DD p = TwoProd(ax, c);
  DD n, d;
  if (!inverted) {
    n = {ax - c, 0};
    d = TwoSum(1, p.hi);
    d.lo += p.lo;
  } else {
    n = TwoSum(1 - p.hi, -p.lo);
    d = TwoSum(ax, c);
  }
  const double th = n.hi / d.hi;
  const DD e = TwoProd(th, d.hi);
  const double tl = (((n.hi - e.hi) - e.lo) + n.lo - th * d.lo) / d.hi;
  const double z = th * th;
  const double tail = th * z * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9)))) - tl * z;
  DD s;
  double lo;
  if (!inverted) {
    const DD a = tb.atan[j];
    s = TwoSum(a.hi, th);
    lo = ((s.lo + a.lo) + tl) + tail;
  } else {
    const DD a = tb.atanComplement[j];
    s = TwoSum(a.hi, -th);
    lo = ((s.lo + a.lo) - tl) - tail;
  }
  const std::optional<double> result = RoundedIfSure(s.hi, lo, s.hi * 0x1p-62);
  if (result && x < 0) return -*result;
  return result;
}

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
double Log10Of(double x);
DD LogParts(double x);
DD ExpParts(DD x, int& e);

}  // namespace

double Sin(double x) { return Remembered<0>(x, SinOf); }
double Cos(double x) { return Remembered<1>(x, CosOf); }
double Tan(double x) { return Remembered<2>(x, TanOf); }
double Atan(double x) { return Remembered<3>(x, AtanOf); }
double Exp(double x) { return Remembered<4>(x, ExpOf); }
double Log(double x) { return Remembered<5>(x, LogOf); }
double Log10(double x) { return Log10Of(x); }

namespace {

// x^y where it is a double or exactly halfway between two, which the
// double-double way cannot tell from a value a hair beside it: with
// x = X 2^s (X odd) and y = N / 2^j, x^y is then a^N 2^(sN / 2^j) with
// a = X^(1/2^j) whole and a^N of at most 54 bits (X = 1, a power of two,
// is left to that way: its powers are never halfway). Rounded here from the
// whole number, halves to even, subnormal results included. Nothing where
// x^y is not such a number.
std::optional<double> PowOfWhole(double x, double y) {
  int e = 0;
  auto whole = static_cast<uint64_t>(std::ldexp(std::frexp(x, &e), 53));  // x = whole 2^(e - 53)
  int s = e - 53;
  while (whole % 2 == 0) {
    whole /= 2;
    ++s;
  }
  if (whole == 1 || y <= 0 || y > 64) return std::nullopt;
  int j = 0;
  double n = y;
  while (n != std::floor(n)) {
    if (++j > 6) return std::nullopt;
    n *= 2;  // exact
  }
  if (s % (1 << j) != 0) return std::nullopt;  // 2^(s y) not whole
  uint64_t a = whole;
  for (int i = 0; i < j; ++i) {
    const auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(a)));  // exact for a square below 2^53
    if (r * r != a) return std::nullopt;
    a = r;
  }
  uint64_t power = 1;
  for (int i = 0; i < static_cast<int>(n); ++i) {
    if (power > (uint64_t{1} << 54) / a) return std::nullopt;
    power *= a;
  }
  if (power >= uint64_t{1} << 54) return std::nullopt;
  const int scale = s / (1 << j) * static_cast<int>(n);  // x^y = power 2^scale
  int bits = 0;
  for (uint64_t t = power; t; t >>= 1) ++bits;
  const int drop = -1074 - scale;  // low bits below the subnormals' last place
  if (bits + scale - 1 >= -1022 || drop <= 0)
    return std::ldexp(static_cast<double>(power), scale);  // the conversion rounds once, halves to even
  if (drop > 60) return 0.0;
  uint64_t q = power >> drop;
  const uint64_t rest = power & ((uint64_t{1} << drop) - 1), half = uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && q % 2 == 1)) ++q;
  return std::ldexp(static_cast<double>(q), -1074);
}

}  // namespace

double Pow(double x, double y) {
  const double inf = std::numeric_limits<double>::infinity();
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return y > 0 ? 0 : inf;
  if (std::isinf(x)) return y > 0 ? inf : 0;
  if (std::isinf(y)) return (x > 1) == (y > 0) ? inf : 0;
  if (const std::optional<double> v = PowOfWhole(x, y)) return *v;
  const DD p = Mul(LogParts(x), y);
  if (p.hi > 710) return inf;
  if (p.hi < -746) return 0;
  int e = 0;
  const DD v = ExpParts(p, e);
  return Scaled(v, e);
}

namespace {

// The exact way, past the special cases of SinOf etc.
double SlowSinOf(double x) {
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

double SlowCosOf(double x) {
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

double SlowTanOf(double x) {
  DD r;
  const int q = Quadrant(x, r);
  const DD s = SinSeries(r), c = CosSeries(r);
  return Round(q % 2 == 0 ? Div(s, c) : Neg(Div(c, s)));
}

double SlowAtanOf(double x) {
  const double a = std::fabs(x);
  DD t;
  if (a > 1) {
    t = a > 0x1p60 ? kPio2DD : Sub(kPio2DD, AtanDD(Div(DD{1, 0}, a)));
  } else {
    t = AtanDD(DD{a, 0});
  }
  const double v = Round(t);
  return x < 0 ? -v : v;
}

// The special cases, then the quick way where it can vouch for the rounding
// (if `quick`), else the exact way.
double SinOf(double x, bool quick) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  if (quick)
    if (const std::optional<double> v = QuickSinCos(x, 0)) return *v;
  return SlowSinOf(x);
}

double CosOf(double x, bool quick) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return 1;
  if (quick)
    if (const std::optional<double> v = QuickSinCos(x, 1)) return *v;
  return SlowCosOf(x);
}

double TanOf(double x, bool quick) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < kTiny) return x;
  if (quick)
    if (const std::optional<double> v = QuickTan(x)) return *v;
  return SlowTanOf(x);
}

double AtanOf(double x, bool quick) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) < kTiny) return x;
  if (quick)
    if (const std::optional<double> v = QuickAtan(x)) return *v;
  return SlowAtanOf(x);
}

double SinOf(double x) { return SinOf(x, true); }
double CosOf(double x) { return CosOf(x, true); }
double TanOf(double x) { return TanOf(x, true); }
double AtanOf(double x) { return AtanOf(x, true); }

// e^(x.hi + x.lo) = 2^e (hi + lo) for |x.hi| <= 746, before the rounding.
DD ExpParts(DD x, int& e) {
  const double k = std::floor(x.hi * 1.4426950408889634 + 0.5);
  // e^x = 2^k * (e^(r/256))^256
  DD r = Reduce(x.hi, k, kLn2);
  if (x.lo != 0) r = Add(r, DD{x.lo, 0});
  r = Mul(r, 1.0 / 256);
  const TCoefficients& c = Coefficients();
  DD sum = Horner(11, 5, r, [&](int n) { return c.invFactorial[n]; });
  for (int i = 0; i < 8; ++i) sum = Mul(sum, sum);
  e = static_cast<int>(k);
  return sum;
}

double ExpOf(double x) {
  if (std::isnan(x)) return x;
  if (x > 710) return std::numeric_limits<double>::infinity();
  if (x < -746) return 0;
  if (std::fabs(x) < 0x1p-52) {
    // e^x = 1 + x + c, 0 < c < 2^-105, and c is smaller than the distance of
    // 1 + x from any midpoint between two doubles unless 1 + x is one: then
    // c puts e^x above it (the double-double way cannot see c).
    const DD s = TwoSum(1, x);
    if (s.lo > 0) {
      const double up = std::nextafter(s.hi, 2.0);
      if (s.lo == (up - s.hi) / 2) return up;
    }
    return s.hi;
  }
  int e = 0;
  const DD v = ExpParts(DD{x, 0}, e);
  return Scaled(v, e);
}

// ln x for finite x > 0, x != 1, before its rounding.
DD LogParts(double x) {
  int e;
  double m = std::frexp(x, &e);  // exact
  if (m < 0.70710678118654752) {
    m *= 2;
    --e;
  }
  // ln m = 2 atanh(s), s = (m - 1) / (m + 1)
  const DD s = Div(DD{m - 1, 0}, TwoSum(m, 1));
  const TCoefficients& c = Coefficients();
  const DD sum = Mul(s, Horner(24, 10, Mul(s, s), [&](int k) { return c.invOdd[k]; }));
  DD result = Mul(sum, 2.0);
  if (e != 0) {
    const double k = e;
    result = Add(Add(Add(TwoProd(k, kLn2[0]), TwoProd(k, kLn2[1])), DD{k * kLn2[2], 0}), result);
  }
  return result;
}

double LogOf(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  if (x == 1) return 0;
  return Round(LogParts(x));
}

// 1 / ln 10 in two parts.
constexpr DD kInvLn10{0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};

double Log10Of(double x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  if (x == 1) return 0;
  return Round(Mul(LogParts(x), kInvLn10));
}

}  // namespace

namespace detail {

double SlowSin(double x) { return SinOf(x, false); }
double SlowCos(double x) { return CosOf(x, false); }
double SlowTan(double x) { return TanOf(x, false); }
double SlowAtan(double x) { return AtanOf(x, false); }

std::optional<double> FastSin(double x) { return std::isfinite(x) ? QuickSinCos(x, 0) : std::nullopt; }
std::optional<double> FastCos(double x) { return std::isfinite(x) ? QuickSinCos(x, 1) : std::nullopt; }
std::optional<double> FastTan(double x) { return std::isfinite(x) ? QuickTan(x) : std::nullopt; }
std::optional<double> FastAtan(double x) { return QuickAtan(x); }

}  // namespace detail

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
  return Scaled(Sqrt(sum), e);
}

}  // namespace kavrok::math
