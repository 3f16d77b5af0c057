// The elementary functions of the calculation and the drawings, computed by
// this program itself in double-double arithmetic and rounded once at the end.
//
// The C libraries of the platforms differ in the last bit of sin, tan, exp and
// the like; these give the same bits with every compiler and library (the
// desktop program and its WebAssembly build alike), nearly always the
// correctly rounded value.
#pragma once

namespace kavrok::math {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Exp(double x);
double Log(double x);
double Hypot(double x, double y);

}  // namespace kavrok::math
