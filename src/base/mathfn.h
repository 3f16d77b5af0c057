// The elementary functions of the calculation and the drawings, computed by
// this program itself in double-double arithmetic and rounded once at the end.
//
// The C libraries of the platforms differ in the last bit of sin, tan, exp and
// the like; these give the same bits with every compiler and library (the
// desktop program and its WebAssembly build alike): IEEE additions,
// multiplications, divisions and square roots only, never a fused
// multiply-add; the tables are made by the same operations.
//
// What they promise:
//
// - Correct rounding: the result is the double nearest the exact value (of
//   two equally near, the even one), over the whole range of each function
//   as listed below. This is checked against MPFR (tests/base/
//   test_mathfn_exact.cpp) on random arguments over every binary exponent
//   and on the hard ones: the doubles nearest multiples of pi/2 (the
//   closest below 2^20 is 45.5, within 2^-60.5 of 29 pi/2; the closest of
//   all, within 2^-61, is 6381956970095103 2^797), tiny, subnormal and
//   huge arguments, subnormal results of Exp, arguments of Exp where 1 + x
//   lies exactly halfway between two doubles, and published arguments of
//   sin, exp and log whose value lies within 2^-98 or closer of such a
//   midpoint (relative).
// - It is checked, not proven for every argument: the value before its one
//   rounding is within about 2^-95 of the exact one (relative; the series
//   and reductions keep some 100 bits, Exp squares its value eight times
//   and Pow multiplies a logarithm by y), so an argument whose exact value
//   lies still closer to a midpoint could round the wrong way. None is
//   known; the error would then still be below 0.5 + 2^-40 units in the
//   last place.
// - Pow alone meets exact halves: x^y can itself be a midpoint between two
//   doubles (94906267^2 has 54 bits); it then gives either neighbour.
// - The quick paths behind Sin, Cos, Tan and Atan (mathfn.cpp, with their
//   error bounds) return a value only where it is the same double as the
//   exact way's; elsewhere that way decides.
//
// The ranges (a design meets angles below 2 pi, arc tangents of ratios of
// its dimensions, and Exp, Log of concrete strengths; every other argument
// is still answered as below, never by a wrong reduction):
//
// Sin, Cos, Tan  every finite x. Up to |x| = 2^20 the remainder after the
//                nearest multiple of pi/2 is taken with pi/2 in three
//                parts; beyond, with the bits of 2/pi (Payne and Hanek),
//                exact enough for every double up to the largest. Below
//                |x| = 2^-27: x, 1, x (the correctly rounded values).
//                NaN for infinities and NaN.
// Atan           every double; +-inf give +-pi/2 rounded, NaN gives NaN.
// Exp            every double: +inf above 710 (and wherever e^x rounds
//                above the largest double), 0 below -746, subnormal results
//                rounded once.
// Log, Log10     every x >= 0, subnormals included: -inf at 0, +inf at
//                +inf; NaN for x < 0 and NaN. Log10 of a power of ten is
//                its exponent exactly.
// Pow            x >= 0 and every y: 1 for y = 0 or x = 1 (NaN included),
//                0 or +inf for x = 0, x = +inf or y = +-inf as the limits
//                are, +inf / 0 where the result overflows / underflows,
//                exact wherever x^y is a double (10^22, 1.25^3, 4^-0.5).
//                Refused (NaN) for x < 0, whole y included, and for NaN.
// Hypot          every pair, scaled so that nothing overflows or underflows
//                needlessly, subnormal results rounded once; +inf when
//                either is infinite (even with a NaN), else NaN for a NaN.
#pragma once

namespace kavrok::math {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Exp(double x);
double Log(double x);
double Log10(double x);
double Pow(double x, double y);
double Hypot(double x, double y);

}  // namespace kavrok::math
