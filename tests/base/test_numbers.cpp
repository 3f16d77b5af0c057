/*
 * Checks the program's number helpers: rounding with a tolerance, formatting with comma or point,
 * parsing of decimal text, and Min/Max. Literal pairs of input and expected result fix the rules
 * case by case; for text with fixed decimals, snprintf is the reference over edge values and
 * seeded random ones. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "base/numbers.h"

using namespace kavrok;

// 5e-10 above 3 counts as noise and still gives 3, while 1e-5 above it is a real excess and gives
// 4, so the tolerance must stay between the two.
TEST(Rounding, CeilFloorWithTolerance) {
  EXPECT_EQ(CeilTol(3.0000000005), 3);
  EXPECT_EQ(CeilTol(3.00001), 4);
  EXPECT_EQ(CeilTol(-2.5), -2);
  EXPECT_EQ(FloorTol(-2.5), -3);
  EXPECT_EQ(FloorTol(-3.0000000005), -3);
  EXPECT_EQ(FloorTol(2.9999), 2);
  // Out of range and NaN stay defined.
  EXPECT_EQ(CeilTol(1e300), INT_MAX);
  EXPECT_EQ(FloorTol(-1e300), INT_MIN);
  // Converting NaN or an out-of-range double to int is undefined in C++, so such values must be
  // caught before the cast. NaN has no nearer end to clamp to and gives 0.
  EXPECT_EQ(CeilTol(std::nan("")), 0);
}

TEST(Rounding, ToSteps) {
  EXPECT_EQ(RoundUpTo(5, 100), 100);
  EXPECT_EQ(RoundUpTo(5, 100.1), 105);
  EXPECT_EQ(RoundUpTo(10, 0.1 + 0.2 + 99.7), 100);  // noise above a multiple stays
  EXPECT_EQ(RoundDownTo(25, 199.9), 175);
  EXPECT_EQ(RoundDownTo(25, 200), 200);
  // 199.99999999 / 25 is 4e-10 short of 8 and counts as 8 whole steps; 199.9 / 25 = 7.996 does not
  // and drops to 7 steps, 175.
  EXPECT_EQ(RoundDownTo(25, 199.99999999), 200);
}

TEST(Format, FixedAndWithComma) {
  EXPECT_EQ(FormatNum(2, 1.5), "1,50");
  // printf would write "-0" here; the sign goes when rounding leaves no nonzero digit.
  EXPECT_EQ(FormatNum(0, -0.3), "0");
  EXPECT_EQ(FormatNum(1, -0.04), "0,0");
  EXPECT_EQ(FormatNum(0, 350), "350");
  EXPECT_EQ(FormatNum(3, -0.0), "0,000");
  EXPECT_EQ(FormatNum(1, -2.25), "-2,2");  // nearest binary value is exactly -2.25: halves to even
  EXPECT_EQ(FormatFixed(4, 1.15), "1.1500");
  EXPECT_EQ(FormatFixed(3, -0.0004), "0.000");
  EXPECT_EQ(FormatFixed(2, -12345.678), "-12345.68");
}

TEST(Parse, DecimalLiteralsOnly) {
  // A number may hold one separator, comma or point, so grouped thousands fail. Underflow is
  // accepted as 0 but overflow fails. The last literal is split because the hex escape would
  // otherwise swallow the 5.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12,5", true, 12.5},
      {"12.5", true, 12.5},
      {"  12,5\t", true, 12.5},
      {"-3", true, -3},
      {"+4.", true, 4},
      {".5", true, 0.5},
      {"1e3", true, 1000},
      {"2,5E-1", true, 0.25},
      {"1e-400", true, 0},
      {"1.234,5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"-Infinity", false, 0},
      {"0x10", false, 0},
      {"1e", false, 0},
      {"1e400", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {".", false, 0},
      {"--1", false, 0},
      {"1,5,", false, 0},
      {"\xC2\xA0"
       "5",
       false, 0},
  };
  for (const Case& c : cases) {
    // A marker that no case yields: a refused text must leave the caller's variable as it was.
    double v = 777;
    EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
}

// Comparisons with NaN are false, so argument order decides: by these rules Max(1, NaN) would give
// 1.
TEST(MinMax, TieAndNaNRules) {
  EXPECT_EQ(Max(1, 2), 2);
  EXPECT_EQ(Min(1, 2), 1);
  EXPECT_TRUE(std::isnan(Max(std::nan(""), 1)));  // b only when b > a
  EXPECT_TRUE(std::isnan(Min(1, std::nan(""))));  // a only when b >= a
}

// The text must be printf's, which rounds the exact binary value, halves to even.
TEST(Format, SameTextAsPrintf) {
  auto printfText = [](int decimals, double x) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string s = buf;
    if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return s;
  };
  const double edges[] = {0.0,    -0.0,   -0.0004, 0.0005,  -0.0005,  0.0015,
                          1.0005, 2.0005, 12.5,    -12.5,   2.675,    -2.675,
                          1e-300, 1e15,   -1e15,   1.23e20, 999.9995, 1.7976931348623157e308};
  for (int d = 0; d <= 4; ++d)
    for (double x : edges) EXPECT_EQ(FormatFixed(d, x), printfText(d, x)) << d << " " << x;
  std::mt19937_64 rng(20261108);
  std::uniform_real_distribution<double> wide(-5000.0, 5000.0);
  std::uniform_int_distribution<int> milli(-5000000, 5000000);
  for (int i = 0; i < 100000; ++i) {
    const double a = wide(rng);
    // 1.0005 has no exact double, so the stored value decides the third decimal. Times 1000 it
    // lands on or next to 1000.5, where a true tie goes to the even 1000.
    const double b = milli(rng) / 1000.0 + 0.0005;  // halfway cases
    const int d = i % 5;
    ASSERT_EQ(FormatFixed(d, a), printfText(d, a)) << a;
    ASSERT_EQ(FormatFixed(3, b), printfText(3, b)) << b;
    ASSERT_EQ(FormatFixed(0, b * 1000), printfText(0, b * 1000)) << b;
  }
  // Up to 1e9 and six decimals the text is made by integer arithmetic:
  // every scale, exact halves and their neighbours, whole numbers, the edges.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int64_t> whole(-999999999, 999999999);
  for (int i = 0; i < 200000; ++i) {
    const int d = i % 7;
    const double x =
        std::ldexp(unit(rng), std::uniform_int_distribution<int>(-30, 30)(rng)) * (i % 2 ? -1 : 1);
    ASSERT_EQ(FormatFixed(d, x), printfText(d, x)) << d << " " << x;
    // With d = 2 and a whole part of 1234 this is 12.345, halfway between two printable values.
    const double half = (static_cast<double>(whole(rng) % 100000000) + 0.5) / std::pow(10.0, d);
    for (double y : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)})
      ASSERT_EQ(FormatFixed(d, y), printfText(d, y)) << d << " " << y;
    const double w = static_cast<double>(whole(rng));
    ASSERT_EQ(FormatFixed(d, w), printfText(d, w)) << d << " " << w;
  }
  // 999999999.5 rounds to the even 1000000000 and gains a digit; 4.9999995e-7 stays just under
  // half of the sixth decimal and prints as zero.
  for (double x : {999999999.4999999, 999999999.5, 1e9 - 0.5, 1e9, -1e9, 0.5, 1.5, 2.5, -0.5, 4.9999995e-7})
    for (int d = 0; d <= 6; ++d) EXPECT_EQ(FormatFixed(d, x), printfText(d, x)) << d << " " << x;
}

TEST(Numbers, FormatTrimmed) {
  struct Case {
    double x;
    char point;
    const char* text;
  } cases[] = {{800, ',', "800"},    {812.5, ',', "812,5"},   {1.15, '.', "1.15"}, {0.00004, ',', "0"},
               {-0.00004, ',', "0"}, {32.40001, ',', "32,4"}, {-2.5, '.', "-2.5"}, {1e6, ',', "1000000"}};
  // At most 4 decimals are kept: 32.40001 becomes 32,4000 and loses its zeros, while the zeros of
  // 1000000 stand before the point and must stay.
  for (const Case& c : cases) EXPECT_EQ(kavrok::FormatTrimmed(4, c.x, c.point), c.text) << c.x;
}
