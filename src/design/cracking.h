// Stresses in service and the control of cracking without direct
// calculation — 7.2, 7.3.3.
#pragma once

namespace kavrok {

// σs ≤ k3·fyk under the characteristic combination, k3 = 0.8 — 7.2(5)
inline constexpr double kSteelStressFactor = 0.8;
// The limit k3·fyk — 7.2(5)
double SteelStressLimit(double fyk);

// The largest bar diameter φ*s [mm] for the steel stress σs [MPa] and the
// crack width wk [mm] (0.4, 0.3 or 0.2; a width between them takes the
// smaller one's column) — Table 7.2N. Below the first row the first row
// holds; between rows the value is interpolated linearly; beyond the last
// row no bar suffices (0).
double MaxBarDiameter(double sigmaS, double wk);
// The largest bar spacing smax [mm], the same way — Table 7.3N.
double MaxBarSpacing(double sigmaS, double wk);

// Crack control of one group of bars — 7.3.3(2): satisfied when the
// diameter is at most φ*s or the spacing at most smax. `Ed` and `Rd` are
// those of the criterion that is satisfied (the diameter's when both are),
// or of the one closer to it when neither is.
struct TCrackControl {
  bool BySpacing = false;
  double Ed = 0;
  double Rd = 0;
};
// phi the diameter; spacing the centre distance of the bars, 0 for a single
// bar or layer (no spacing to judge).
TCrackControl CrackControl(double phi, double spacing, double phiMax, double sMax);

}  // namespace kavrok
