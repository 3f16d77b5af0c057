// Exact conversion between doubles and decimal text without the C library or
// std::to_chars/std::from_chars for floating point, so that toolchains whose
// standard library lacks them (the WebAssembly build) write and read numbers
// exactly as the native build does.
//
// The texts are those of printf in the "C" locale: the exact binary value is
// rounded to the nearest text, halves to even.
#pragma once

#include <string>

namespace kavrok::decimal {

// "%.*f": `decimals` digits after a point (no point for 0); a minus sign for
// every negative value, -0 and values that round to zero included.
void AppendFixed(std::string& out, double x, int decimals);
// "%.*g": `precision` significant digits (0 counts as 1), trailing zeros and
// a bare point removed, exponent written "e+05" / "e-07".
void AppendGeneral(std::string& out, double x, int precision);

// std::to_chars(first, last, x): the fewest significant digits that read
// back to x (the nearest such text when several do), written fixed or with an
// exponent, whichever is shorter (fixed when equal).
void AppendShortest(std::string& out, double x);

enum class TParse { Ok, OutOfRange, Invalid };
// Reads [-]digits[.digits][(e|E)[+|-]digits] (at least one digit in the
// mantissa), the whole of [first, last), to the nearest double, halves to
// even. OutOfRange when a non-zero literal rounds to zero or to infinity;
// `value` is then left unchanged.
TParse Parse(const char* first, const char* last, double& value);

}  // namespace kavrok::decimal
