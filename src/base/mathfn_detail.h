// The two ways the functions of mathfn.h are worked out, for the tests and
// the benchmarks only: the quick first attempt, which gives up near a rounding
// boundary, and the exact way it then falls back to.
#pragma once

#include <optional>

namespace kavrok::math::detail {

// The value Sin(x) etc. would return, worked out the exact way every time
// (no remembered results, no quick attempt).
double SlowSin(double x);
double SlowCos(double x);
double SlowTan(double x);
double SlowAtan(double x);

// The quick attempt alone: the value, or nothing where it cannot vouch for
// the last bit (and for arguments it does not handle: NaN, infinities, tiny
// and huge ones).
std::optional<double> FastSin(double x);
std::optional<double> FastCos(double x);
std::optional<double> FastTan(double x);
std::optional<double> FastAtan(double x);

}  // namespace kavrok::math::detail
