/*
 * Compares Fixed3 with FormatFixed(3, x) as text, on chosen edge values and on 200000 rounds of
 * two random numbers from a fixed seed.
 */
#include "exchange/fixed.h"

#include <gtest/gtest.h>

#include <random>

#include "core/numbers.h"

using namespace kavrok;

// The fast writer of the exchange files must give exactly FormatFixed's text.
TEST(Fixed3, SameTextAsFormatFixed) {
  // Signed zeros, values around half a thousandth, and sizes beyond a 64-bit integer, such as
  // 1.23e20.
  const double edges[] = {0.0,    -0.0,    -0.0004, 0.0004,  -0.0005, 0.0005, 0.0015,  -0.0015,
                          1.0005, 2.0005,  12.5,    -12.5,   0.1,     -0.1,   1e-300,  -1e-300,
                          1e15,   -1e15,   123456789.0125, 2.675, -2.675, 1.23e20, 999.9995, -999.9995};
  for (double x : edges) EXPECT_EQ(Fixed3(x), FormatFixed(3, x)) << x;
  std::mt19937_64 rng(20261108);
  std::uniform_real_distribution<double> wide(-5000.0, 5000.0);
  std::uniform_int_distribution<int> milli(-5000000, 5000000);
  for (int i = 0; i < 200000; ++i) {
    const double a = wide(rng);
    ASSERT_EQ(Fixed3(a), FormatFixed(3, a)) << a;
    // 1234 gives 1.2345, between 1.234 and 1.235.
    const double b = milli(rng) / 1000.0 + 0.0005;  // halfway cases
    ASSERT_EQ(Fixed3(b), FormatFixed(3, b)) << b;
  }
  // Agreement alone would not show a mistake common to both.
  EXPECT_EQ(Fixed3(-0.0004), "0.000");
  EXPECT_EQ(Fixed3(12.5), "12.500");
}
