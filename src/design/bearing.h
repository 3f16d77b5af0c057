// The bearing of the nib on its support — 10.9.5.
#pragma once

namespace kavrok {

// The kinds of bearing (TUlaz::Lezaj).
inline constexpr int kBeddedBearing = 0;  // on a mortar bed or an elastomeric pad
inline constexpr int kDryBearing = 1;     // concrete on concrete or steel, no bedding — 10.9.4.3(3)

// fRd = 0.4·fcd of a dry bearing — 10.9.5.2(2)
inline constexpr double kDryBearingFactor = 0.4;
// fRd = 0.85·fcd in all other cases — 10.9.5.2(2)
inline constexpr double kBeddedBearingFactor = 0.85;

// fRd of the bearing: 0.4·fcd dry; else min(fbed, 0.85·fcd), 0.85·fcd when
// fbed is not given (0) — 10.9.5.2(2)
double BearingStrength(int lezaj, double fcd, double fbed);
// a1 = FEd/(b1·fRd), FEd in kN — 10.9.5.2(1), (10.6)
double NetBearingLength(double fEd, double b1, double fRd);
// a1,min of a concentrated support (beam) for σEd/fcd: 90 mm up to 0.15,
// 110 mm up to 0.40, 140 mm above — Table 10.2
double MinNetBearingLength(double sigmaEd, double fcd);

}  // namespace kavrok
