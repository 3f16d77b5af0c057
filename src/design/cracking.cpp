/*
 * Limits bar diameter and spacing by steel stress and crack width, using two tables with one
 * shared lookup. The limits then go to CrackControl, which picks the criterion to report. A limit
 * of 0 means that no bar or spacing qualifies.
 */
#include "design/cracking.h"

#include <array>
#include <cmath>
#include <limits>

namespace kavrok {

namespace {

// Marks cells without a value; Lookup must test for it before interpolating, or NaN would spread
// into the result.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();  // "–" in the table

struct TRow {
  double Sigma;
  std::array<double, 3> Value;  // at wk = 0.4, 0.3, 0.2 mm
};

// Table 7.2N: φ*s [mm].
constexpr std::array<TRow, 8> kMaxDiameter = {{
    {160, {40, 32, 25}},
    {200, {32, 25, 16}},
    {240, {20, 16, 12}},
    {280, {16, 12, 8}},
    {320, {12, 10, 6}},
    {360, {10, 8, 5}},
    {400, {8, 6, 4}},
    {450, {6, 5, kNone}},
}};

// Table 7.3N: smax [mm].
constexpr std::array<TRow, 6> kMaxSpacing = {{
    {160, {300, 300, 200}},
    {200, {300, 250, 150}},
    {240, {250, 200, 100}},
    {280, {200, 150, 50}},
    {320, {150, 100, kNone}},
    {360, {100, 50, kNone}},
}};

// The small tolerance keeps a width of 0.3 with rounding error in its own column.
size_t Column(double wk) {
  if (wk >= 0.4 - 1e-9) return 0;
  if (wk >= 0.3 - 1e-9) return 1;
  return 2;
}

template <size_t N>
double Lookup(const std::array<TRow, N>& table, double sigma, double wk) {
  const size_t col = Column(wk);
  // True for NaN alone, such as a stress from 0/0; it yields 0, so the check fails.
  if (!(sigma == sigma)) return 0;
  if (sigma <= table[0].Sigma) return table[0].Value[col];
  for (size_t i = 1; i < N; ++i) {
    const TRow& hi = table[i];
    // At wk = 0.2 a stress of 420 MPa ends here, as the 450 row has no value.
    if (std::isnan(hi.Value[col])) return 0;
    if (sigma <= hi.Sigma) {
      const TRow& lo = table[i - 1];
      // For 220 MPa at wk = 0.3, t = 0.5 and the diameter is 25 − 0.5·9 = 20.5 mm.
      const double t = (sigma - lo.Sigma) / (hi.Sigma - lo.Sigma);
      return lo.Value[col] + t * (hi.Value[col] - lo.Value[col]);
    }
  }
  return 0;
}

}  // namespace

double SteelStressLimit(double fyk) { return kSteelStressFactor * fyk; }

double MaxBarDiameter(double sigmaS, double wk) { return Lookup(kMaxDiameter, sigmaS, wk); }

double MaxBarSpacing(double sigmaS, double wk) { return Lookup(kMaxSpacing, sigmaS, wk); }

TCrackControl CrackControl(double phi, double spacing, double phiMax, double sMax) {
  const bool byDiameter = phi <= phiMax * 1.000001;
  const bool bySpacing = spacing > 0 && spacing <= sMax * 1.000001;
  TCrackControl c;
  // Spacing is reported outright when it alone passes; a zero limit counts as infinitely exceeded,
  // and a tie goes to the diameter.
  if (byDiameter || !bySpacing) {
    // Neither: the criterion whose value is the nearer to its limit.
    const double dRatio = phiMax > 0 ? phi / phiMax : std::numeric_limits<double>::infinity();
    const double sRatio = spacing > 0 && sMax > 0 ? spacing / sMax : std::numeric_limits<double>::infinity();
    c.BySpacing = !byDiameter && sRatio < dRatio;
  } else {
    c.BySpacing = true;
  }
  c.Ed = c.BySpacing ? spacing : phi;
  c.Rd = c.BySpacing ? sMax : phiMax;
  return c;
}

}  // namespace kavrok
