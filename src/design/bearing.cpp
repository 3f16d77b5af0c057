/*
 * Derives the design bearing stress from the bearing type and concrete strength, then the support
 * lengths against which the bearing plate is judged.
 */
#include "design/bearing.h"

#include <algorithm>

#include "design/model.h"

namespace kavrok {

double BearingStrength(int lezaj, double fcd, double fbed) {
  if (lezaj == kDryBearing) return kDryBearingFactor * fcd;
  const double limit = kBeddedBearingFactor * fcd;
  return fbed > 0 ? std::min(fbed, limit) : limit;
}

double NetBearingLength(double fEd, double b1, double fRd) { return fEd * kNewtonsPerKN / (b1 * fRd); }

double MinNetBearingLength(double sigmaEd, double fcd) {
  const double ratio = sigmaEd / fcd;
  // Both bounds are inclusive: exactly 0.15 still gives 90 mm.
  if (ratio <= 0.15) return 90;
  if (ratio <= 0.40) return 110;
  return 140;
}

}  // namespace kavrok
