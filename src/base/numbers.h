// Number formatting and parsing, rounding with tolerance.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavrok {

double Max(double a, double b);
double Min(double a, double b);

namespace detail {
// Truncation toward zero, held inside the range of int (NaN gives 0), so that
// no value can make the conversion undefined.
inline int TruncClamped(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}
}  // namespace detail

// Ceiling that ignores an excess of at most 1e-9.
inline int CeilTol(double x) {
  int t = detail::TruncClamped(x);
  if (x > 0 && x - t > 1e-9 && t < INT_MAX) return t + 1;
  return t;
}
// Floor that ignores a shortfall of at most 1e-9.
inline int FloorTol(double x) {
  int t = detail::TruncClamped(x);
  if (x < 0 && t - x > 1e-9 && t > INT_MIN) return t - 1;
  return t;
}
inline double RoundUpTo(double step, double x) { return step * CeilTol(x / step - 1e-7); }
inline double RoundDownTo(double step, double x) { return step * FloorTol(x / step + 1e-7); }

// |x|·10^decimals rounded to the nearest integer, halves to even, for |x|
// below 1e9 and at most six decimals: the product is formed exactly as
// hi + lo (Dekker's product, in a build free of fused operations) and its
// fraction compared with one half exactly. False out of that range.
bool ScaledDigits(int decimals, double x, uint64_t& n);
// 10^decimals for 0 to 6 decimals, exactly.
double PowerOfTen(int decimals);

// Fixed point with a decimal point (files); never shows -0. The exact
// binary value is rounded to the nearest text, halves to even.
std::string FormatFixed(int decimals, double x);
// The same text appended to `out` (the writers of large files).
void AppendFixed(std::string& out, int decimals, double x);
// `digits` significant digits in the shorter of fixed and exponent notation,
// trailing zeros dropped (printf's "%.*g"): 17 digits read back to the same
// double.
std::string FormatSignificant(int digits, double x);
// The shortest text that reads back to the same double (1.15, not
// 1.1499999999999999), as std::to_chars writes it.
std::string FormatShortest(double x);
// FormatFixed without trailing zeros (nor the point when none are left),
// with `point` for the decimal point: "812,5", "800".
std::string FormatTrimmed(int decimals, double x, char point);
// Fixed point with a decimal comma (everything shown to the user).
std::string FormatNum(int decimals, double x);
// Reads a decimal literal typed with a comma or a point; on failure `value`
// is left unchanged and false is returned.
bool ParseNumber(std::string_view text, double& value);

// π as the sheets, the report and the summary convert the angles they show
// (the calculation itself uses std::numbers::pi).
inline constexpr double kPiShown = 3.14159265358979;
// An angle in radians in degrees as shown: rad·180/kPiShown.
double DegreesShown(double rad);

}  // namespace kavrok
