// The exact decimal conversion that the WebAssembly build uses in place of
// std::to_chars / std::from_chars, compared here with them over many numbers.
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

#include "base/decimal.h"

using namespace kavrok;

namespace {

// Compares the portable decimal conversion with the standard library's: texts must match character
// by character, parsed values bit by bit. Samples supplies doubles to the writing tests and to the
// first part of the parsing test, where they are turned into text and read by both parsers. Std
// and Portable reduce both ways of parsing to a TOutcome, which ExpectSameParse compares. FromBits
// and Bits copy with memcpy, since reading a double through an integer pointer is undefined
// behaviour.
double FromBits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Comparing bits keeps 0 and -0 apart, which == on doubles calls equal.
uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

std::string ToCharsFixed(double x, int decimals) {
  // The longest text asked for is -DBL_MAX with 20 decimals: sign, 309 digits, point and 20 digits
  // make 331 characters.
  std::vector<char> buf(1200);
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf.data(), end);
}

std::string ToCharsGeneral(double x, int precision) {
  char buf[128];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
  EXPECT_EQ(ec, std::errc());
  return std::string(buf, end);
}

std::string Fixed(double x, int decimals) {
  std::string s;
  decimal::AppendFixed(s, x, decimals);
  return s;
}

std::string General(double x, int precision) {
  std::string s;
  decimal::AppendGeneral(s, x, precision);
  return s;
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
  // Steps from the smallest subnormal, 2^-1074, up to 2^1019.
  for (int e = -1074; e <= 1023; e += 7) v.push_back(std::ldexp(1.0, e));
  for (int e = -320; e <= 308; e += 3) v.push_back(std::pow(10.0, e));
  std::uniform_int_distribution<uint64_t> anyBits;
  std::uniform_real_distribution<double> design(-20000, 20000);
  std::uniform_int_distribution<int> small(-200000, 200000), dec(0, 6), shift(1, 12);
  for (size_t i = 0; i < randomCount; ++i) {
    double d = FromBits(anyBits(rng));
    // Random patterns include infinities and NaNs; these are dropped here, and infinity is checked
    // by itself in GeneralEqualsToChars.
    if (std::isfinite(d)) v.push_back(d);
    v.push_back(design(rng));
    v.push_back(small(rng) / std::pow(10.0, dec(rng)));        // a typed value
    // An odd number over 2^k has exactly k decimals and ends in 5, so rounding to k-1 decimals is
    // a true tie: 5/8 = 0.625 at two decimals.
    v.push_back(std::ldexp(small(rng) * 2 + 1, -shift(rng)));  // binary fractions: exact ties
  }
  return v;
}

TEST(Decimal, FixedEqualsToChars) {
  for (double x : Samples(3000)) {
    // ASSERT stops the test at the first difference, so one wrong rule does not print thousands of
    // failures.
    for (int d = 0; d <= 20; ++d) ASSERT_EQ(Fixed(x, d), ToCharsFixed(x, d)) << x << " decimals " << d;
  }
}

TEST(Decimal, GeneralEqualsToChars) {
  for (double x : Samples(3000))
    for (int p = 1; p <= 17; ++p) ASSERT_EQ(General(x, p), ToCharsGeneral(x, p)) << x << " precision " << p;
  // Precision 0 counts as 1.
  EXPECT_EQ(General(0.1, 0), ToCharsGeneral(0.1, 1));
  EXPECT_EQ(General(std::numeric_limits<double>::infinity(), 17), "inf");
  EXPECT_EQ(General(-std::numeric_limits<double>::infinity(), 17), "-inf");
}

TEST(Decimal, ShortestEqualsToChars) {
  for (double x : Samples(4000)) {
    char buf[64];
    // Without a format and precision, to_chars writes the shortest text that reads back as the
    // same double: 0.3 stays 0.3, but 0.1 + 0.2 needs 0.30000000000000004.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
    ASSERT_EQ(ec, std::errc());
    std::string s;
    decimal::AppendShortest(s, x);
    ASSERT_EQ(s, std::string(buf, end)) << x;
  }
}

// from_chars as ParseNumber calls it, as a comparable outcome.
struct TOutcome {
  decimal::TParse status;
  uint64_t bits;
  bool operator==(const TOutcome& o) const {
    // The bits count only for Ok: on failure Std returns 0, while Portable passes on whatever v
    // holds.
    return status == o.status && (status != decimal::TParse::Ok || bits == o.bits);
  }
};

TOutcome Std(const std::string& s) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return {decimal::TParse::OutOfRange, 0};
  // from_chars succeeds on a valid beginning, so 1.2.3 would pass as 1.2 without the check that it
  // reached the end.
  if (ec != std::errc() || ptr != s.data() + s.size()) return {decimal::TParse::Invalid, 0};
  return {decimal::TParse::Ok, Bits(v)};
}

TOutcome Portable(const std::string& s) {
  double v = 0;
  const decimal::TParse st = decimal::Parse(s.data(), s.data() + s.size(), v);
  return {st, Bits(v)};
}

void ExpectSameParse(const std::string& s) {
  const TOutcome a = Std(s), b = Portable(s);
  // ASSERT leaves only this helper, so the calling loop goes on with the next literal.
  ASSERT_TRUE(a == b) << s << ": from_chars " << static_cast<int>(a.status) << " " << FromBits(a.bits)
                      << ", portable " << static_cast<int>(b.status) << " " << FromBits(b.bits);
}

TEST(Decimal, ParseEqualsFromChars) {
  // Texts written by the program itself read back exactly.
  for (double x : Samples(1500)) {
    ExpectSameParse(ToCharsGeneral(x, 17));
    // Six digits often do not identify the double, but both parsers must still pick the same
    // neighbour.
    ExpectSameParse(ToCharsGeneral(x, 6));
    if (std::fabs(x) < 1e30) ExpectSameParse(ToCharsFixed(x, 4));
  }
  // Random literals of every shape, within and beyond the range of a double.
  std::mt19937_64 rng(1250);
  std::uniform_int_distribution<int> len(1, 40), digit(0, 9), exponent(-360, 330), coin(0, 3);
  for (int i = 0; i < 20000; ++i) {
    // Up to 40 digits on each side of the point with exponents from -360 to 330 give overflow,
    // underflow and far more digits than a double keeps.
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
    // The upper bound of anyBits is the pattern of DBL_MAX, so a is finite and not negative, and
    // stepping towards DBL_MAX cannot reach infinity.
    const double a = FromBits(anyBits(rng));
    const double b = std::nextafter(a, DBL_MAX);
    // The midpoint needs one significant bit more than a double has, so this relies on long double
    // being wider.
    const long double mid = (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    char buf[1400];
    std::snprintf(buf, sizeof buf, "%.800Le", mid);  // exact: a long double holds the midpoint
    std::string exact = buf;
    ExpectSameParse(exact);
    const size_t e = exact.find('e');
    // The added 1 stands at the 807th decimal. A parser that drops such late digits would see a
    // tie and could round to the lower neighbour.
    ExpectSameParse(exact.substr(0, e) + "0000001" + exact.substr(e));  // just above
    std::string below = exact.substr(0, e);
    while (below.back() == '0') below.pop_back();
    // With the trailing zeros gone, 1.25 becomes 1.24999. If nothing but the point is left after
    // the first digit, there is no decimal to lower and the case is skipped.
    if (below.back() != '.') {
      --below.back();  // just below, if the last digit allows
      if (below.back() >= '0') ExpectSameParse(below + "999" + exact.substr(e));
    }
  }
  // Edges of rounding: the 2.47e-324 pair lies on either side of half the smallest subnormal, and
  // 1.7976931348623158e308 still rounds to DBL_MAX while the one ending in 9 overflows.
  // 9007199254740993 and 9007199254740995 are ties that go to the even neighbours, ending in 992
  // and 996.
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

TEST(Decimal, ParseRejectsWhatIsNoLiteral) {
  // The 7 shows that a refused text leaves the target untouched.
  double v = 7;
  // inf and nan are listed here and not compared through ExpectSameParse, because from_chars
  // accepts them and Parse must not.
  for (const char* s : {"", "-", ".", "e5", "1e", "1e+", "1.2.3", "+1", "1 ", "0x10", "inf", "nan", "1,5"}) {
    EXPECT_EQ(decimal::Parse(s, s + std::strlen(s), v), decimal::TParse::Invalid) << s;
    EXPECT_EQ(v, 7);
  }
}

}  // namespace
