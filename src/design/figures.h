// The few figures of a result that a table of many designs shows: the bars
// of each group, the failing checks and the governing check.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "design/result.h"

namespace kavrok {

// One group of bars: its name and, for a valid result, diameter and count.
struct TBarGroup {
  const char* Naziv;  // e.g. "U-petlje"
  int32_t Phi = 0;
  int32_t Kom = 0;
};

inline constexpr int kBarGroups = 7;
// U-loops, dap stirrups, main bars, nib stirrups, additional nib U-loops,
// beam stirrups, top bars; diameters and counts 0 when the result is not
// valid. The beam stirrups count the bars of mark 6.
std::array<TBarGroup, kBarGroups> BarGroups(const TRez& r);

// Count and diameter as the summary writes them, "2 fi20"; "-" for none.
std::string BarsText(const TBarGroup& s);

// How much of its limit a check uses: Ed/Rd when it asks Ed ≤ Rd, Rd/Ed when
// it asks Ed ≥ Rd; above 1 it fails (beyond the tolerance of AddCheck). A
// zero denominator gives 0 when the numerator is not positive, else infinity.
double Utilisation(const TProvjera& p);

// Index in Provjere of the check with the largest utilisation (the first of
// equals), -1 when there is no check.
int GoverningCheck(const TRez& r);

// Number of checks that fail.
int FailingChecks(const TRez& r);

// 0 for a valid design that passes every check, 1 when some check fails,
// 2 when the input was rejected.
int DesignStatus(const TRez& r);

}  // namespace kavrok
