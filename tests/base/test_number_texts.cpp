// The number texts of numbers.h ({fmt} and fast_float underneath, in the
// desktop and the web build alike) compared over many numbers with the exact
// std::to_chars / std::from_chars of the desktop's standard library.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"

using namespace kavrok;

namespace {

double FromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

std::string ToCharsFixed(double x, int decimals) {
  std::vector<char> buf(1200);
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf.data(), end);
}

// The same, as FormatFixed writes it: never -0.
std::string ToCharsFixedNoMinusZero(double x, int decimals) {
  std::string s = ToCharsFixed(x, decimals);
  if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string ToCharsGeneral(double x, int precision) {
  char buf[128];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

// The numbers of a design and the awkward ones: random bit patterns over the
// whole range, subnormals, the limits, exact halves and thirds, values typed
// with a few decimals, powers of two and ten.
std::vector<double> Samples(size_t randomCount) {
  std::mt19937_64 rng(20261216);
  std::vector<double> v = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           -2.25,
                           0.125,
                           1.005,
                           1.15,
                           2.675,
                           0.3,
                           1.0 / 3,
                           350,
                           70,
                           1e22,
                           1e23,
                           123456789012345678.0,
                           5e-324,
                           -5e-324,
                           DBL_MIN,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN / 3,
                           DBL_EPSILON,
                           0.1 + 0.2,
                           9.5,
                           10.5,
                           999.9995,
                           0.00049999999999999998,
                           1e-5,
                           123e-7};
  for (int e = -1074; e <= 1023; e += 7) v.push_back(std::ldexp(1.0, e));
  for (int e = -320; e <= 308; e += 3) v.push_back(std::pow(10.0, e));
  std::uniform_int_distribution<uint64_t> anyBits;
  std::uniform_real_distribution<double> design(-20000, 20000);
  std::uniform_int_distribution<int> small(-200000, 200000), dec(0, 6), shift(1, 12);
  for (size_t i = 0; i < randomCount; ++i) {
    double d = FromBits(anyBits(rng));
    if (std::isfinite(d)) v.push_back(d);
    v.push_back(design(rng));
    v.push_back(small(rng) / std::pow(10.0, dec(rng)));        // a typed value
    v.push_back(std::ldexp(small(rng) * 2 + 1, -shift(rng)));  // binary fractions: exact ties
  }
  return v;
}

TEST(NumberTexts, FixedEqualsToChars) {
  for (double x : Samples(3000)) {
    for (int d = 0; d <= 20; ++d)
      ASSERT_EQ(FormatFixed(d, x), ToCharsFixedNoMinusZero(x, d)) << x << " decimals " << d;
  }
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatFixed(2, inf), "inf");
  EXPECT_EQ(FormatFixed(2, -inf), "inf");  // the minus goes with a text that shows no digit 1-9
  EXPECT_EQ(FormatFixed(2, std::nan("")), "nan");
  EXPECT_EQ(FormatFixed(-3, 2.5), "2");  // decimals held within 0..20
  EXPECT_EQ(FormatFixed(99, 0.1), ToCharsFixed(0.1, 20));
}

TEST(NumberTexts, SignificantEqualsToChars) {
  for (double x : Samples(3000))
    for (int p = 1; p <= 17; ++p)
      ASSERT_EQ(FormatSignificant(p, x), ToCharsGeneral(x, p)) << x << " precision " << p;
  for (double x : Samples(100))
    for (int p = 18; p <= 40; ++p)
      ASSERT_EQ(FormatSignificant(p, x), ToCharsGeneral(x, p)) << x << " precision " << p;
  EXPECT_EQ(FormatSignificant(0, 0.1), ToCharsGeneral(0.1, 1));
  EXPECT_EQ(FormatSignificant(60, 0.1), ToCharsGeneral(0.1, 40));
  EXPECT_EQ(FormatSignificant(17, std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(FormatSignificant(17, -std::numeric_limits<double>::infinity()), "-inf");
}

TEST(NumberTexts, ShortestEqualsToChars) {
  std::vector<double> samples = Samples(4000);
  // Whole numbers written fixed show every digit, beside the shortest ones.
  for (int e = 50; e <= 75; ++e) samples.push_back(std::ldexp(1.0, e));
  for (double x : {1e15, 1e16, 1e17, 123e15, 1e-4, 1.5e-4, 1e-5, 0.001, 12e-5})
    for (double y : {x, -x, std::nextafter(x, 0.0), std::nextafter(x, 1e300)}) samples.push_back(y);
  samples.push_back(std::numeric_limits<double>::infinity());
  samples.push_back(-std::numeric_limits<double>::infinity());
  samples.push_back(std::numeric_limits<double>::quiet_NaN());
  for (double x : samples) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    ASSERT_EQ(ec, std::errc());
    ASSERT_EQ(FormatShortest(x), std::string(buf, end)) << x;
  }
}

// What ParseNumber must give for a decimal literal, worked out with
// std::from_chars: out of range is zero when the exponent is negative (too
// small to hold) and cannot be read otherwise.
struct TOutcome {
  bool ok;
  uint64_t bits;
  bool operator==(const TOutcome& o) const { return ok == o.ok && (!ok || bits == o.bits); }
};

TOutcome Std(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    const size_t e = s.find_first_of("eE");
    if (e == std::string::npos || s[e + 1] != '-') return {false, 0};
    return {true, Bits(s[0] == '-' ? -0.0 : 0.0)};
  }
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return {false, 0};
  return {true, Bits(v)};
}

TOutcome Ours(const std::string& s) {
  double v = 0;
  const bool ok = ParseNumber(s, v);
  return {ok, Bits(v)};
}

void ExpectSameParse(const std::string& s) {
  const TOutcome a = Std(s), b = Ours(s);
  ASSERT_TRUE(a == b) << s << ": from_chars " << a.ok << " " << FromBits(a.bits) << ", ParseNumber " << b.ok
                      << " " << FromBits(b.bits);
}

TEST(NumberTexts, ParseEqualsFromChars) {
  // Texts written by the program itself read back exactly.
  for (double x : Samples(1500)) {
    ExpectSameParse(ToCharsGeneral(x, 17));
    ExpectSameParse(ToCharsGeneral(x, 6));
    if (std::fabs(x) < 1e30) ExpectSameParse(ToCharsFixed(x, 4));
  }
  // Random literals of every shape, within and beyond the range of a double.
  std::mt19937_64 rng(1250);
  std::uniform_int_distribution<int> len(1, 40), digit(0, 9), exponent(-360, 330), coin(0, 3);
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    if (coin(rng) == 0) s += '-';
    const int n = len(rng);
    for (int k = 0; k < n; ++k) s += static_cast<char>('0' + digit(rng));
    if (coin(rng) != 0) {
      s += '.';
      const int m = len(rng);
      for (int k = 0; k < m; ++k) s += static_cast<char>('0' + digit(rng));
    }
    if (coin(rng) != 0) s += (coin(rng) ? "e" : "E") + std::to_string(exponent(rng));
    ExpectSameParse(s);
  }
  // Exactly halfway between two neighbouring doubles, and a hair either side:
  // the hardest cases of rounding, long literals included.
  std::uniform_int_distribution<uint64_t> anyBits(0, 0x7fefffffffffffffULL);
  for (int i = 0; i < 1500; ++i) {
    const double a = FromBits(anyBits(rng));
    const double b = std::nextafter(a, DBL_MAX);
    const long double mid = (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    char buf[1400];
    std::snprintf(buf, sizeof buf, "%.800Le", mid);  // exact: a long double holds the midpoint
    std::string exact = buf;
    ExpectSameParse(exact);
    const size_t e = exact.find('e');
    ExpectSameParse(exact.substr(0, e) + "0000001" + exact.substr(e));  // just above
    std::string below = exact.substr(0, e);
    while (below.back() == '0') below.pop_back();
    if (below.back() != '.') {
      --below.back();  // just below, if the last digit allows
      if (below.back() >= '0') ExpectSameParse(below + "999" + exact.substr(e));
    }
  }
  for (const char* s : {"0",
                        "-0",
                        "0.0000e-99999",
                        "1e-400",
                        "-1e-400",
                        "1e400",
                        "2.4703282292062327e-324",
                        "2.4703282292062328e-324",
                        "4.9406564584124654e-324",
                        "1.7976931348623157e308",
                        "1.7976931348623158e308",
                        "1.7976931348623159e308",
                        "2.2250738585072011e-308",
                        "2.2250738585072012e-308",
                        "9007199254740993",
                        "9007199254740995",
                        ".5",
                        "5.",
                        "000000000000000000000000000000001",
                        "1e000000000000000000000000000000000001"})
    ExpectSameParse(s);
}

TEST(NumberTexts, ParseRejectsWhatIsNoLiteral) {
  double v = 7;
  for (const char* s :
       {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "+-1", "1e5.5", "0x10", "inf", "nan", "1,,5"}) {
    EXPECT_FALSE(ParseNumber(s, v)) << s;
    EXPECT_EQ(v, 7);
  }
}

}  // namespace
