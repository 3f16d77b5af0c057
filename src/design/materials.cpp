/*
 * Computes material strengths, bond, anchorage and bend values as small formulas that depend on
 * nothing but their arguments. MaterialValues chains the strength formulas and stores them in the
 * result, where later calculations read them.
 */
#include "design/materials.h"

#include <algorithm>
#include <cmath>
#include "base/mathfn.h"

namespace kavrok {

double Fcd(double alfaCC, double fck, double gamaC) { return alfaCC * fck / gamaC; }

double ConcreteFcm(double fck) { return fck + 8; }

double ConcreteFctm(double fck) {
  // The power 2/3 is taken through the logarithm, hence the guard for fck of zero or less. For fck
  // = 30 the result is about 2.90 MPa.
  if (fck <= 50) return fck > 0 ? 0.30 * math::Exp((2.0 / 3.0) * math::Log(fck)) : 0.0;
  return 2.12 * math::Log(1 + ConcreteFcm(fck) / 10);
}

double Fctk005(double fctm) { return 0.7 * fctm; }

double Fctd(double alfaCT, double fctk005, double gamaC) { return alfaCT * fctk005 / gamaC; }

double Fyd(double fyk, double gamaS) { return fyk / gamaS; }

double NiPrime(double fck) { return 1 - fck / 250; }

double Ni1(double ni) { return 0.6 * ni; }

double BondFctk005(double fctk005) {
  // Worked out once, on the first call; the cap is about 3.05 MPa.
  static const double c60 = Fctk005(ConcreteFctm(60));
  return std::min(fctk005, c60);
}

double Cd(double a, double c1) { return std::min(a / 2, c1); }

double Alfa1(int phi, double cd) { return 3.0 * phi > cd ? 1.0 : 0.7; }

double Eta1(double h, double y) {
  // Poor bond depends on the bar's height y: with h = 800 it starts above 500, with h = 500 above
  // 250. Sections up to 250 deep have good bond throughout.
  if (h > 250 && h <= 600 && y > 250) return 0.7;
  if (h > 600 && y > h - 300) return 0.7;
  return 1.0;
}

double Eta2(int phi) { return phi <= 32 ? 1.0 : (132.0 - phi) / 100; }

double BondStrength(int phi, double h, double y, double fctd) { return 2.25 * Eta1(h, y) * Eta2(phi) * fctd; }

double BasicAnchorageLength(int phi, double fbd, double sigmaSd) { return (phi / 4.0) * sigmaSd / fbd; }

double MinAnchorageLength(int phi, double lbrqd) {
  return std::max(100.0, std::max(10.0 * phi, 0.3 * lbrqd));
}

// The step is abrupt: φ 16 gives 64 mm, φ 20 gives 140 mm, so BendRadius jumps from 40 to 80 mm.
double MandrelDiameter(int phi) { return phi <= 16 ? 4.0 * phi : 7.0 * phi; }

double BendRadius(int phi) { return MandrelDiameter(phi) / 2 + phi / 2.0; }

double MinMandrelDiameter(int phi, double fcdLimit, double ab, double fbt) {
  return (1 / ab + 1 / (2.0 * phi)) * (1000 * fbt) / fcdLimit;
}

double BendFcdLimit(double alfaCC, double gamaC, double fcd) { return std::min(alfaCC * 55 / gamaC, fcd); }

double RhoMin(double fctm, double fyk) { return std::max(0.26 * fctm / fyk, 0.0013); }

double RhoWMin(double fck, double fyk) { return 0.08 * std::sqrt(fck) / fyk; }

void MaterialValues(const TUlaz& u, TRez& r) {
  // The order matters: fctk005 needs fctm, both design tensile strengths need fctk005, and Ni1
  // needs Ni. The capped fctdB is kept apart from fctd.
  r.fcd = Fcd(u.AlfaCC, u.fck, u.GamaC);
  r.fctm = ConcreteFctm(u.fck);
  r.fctk005 = Fctk005(r.fctm);
  r.fctd = Fctd(u.AlfaCT, r.fctk005, u.GamaC);
  r.fctdB = Fctd(u.AlfaCT, BondFctk005(r.fctk005), u.GamaC);
  r.fyd = Fyd(u.fyk, u.GamaS);
  r.Ni = NiPrime(u.fck);
  r.Ni1 = Ni1(r.Ni);
}

}  // namespace kavrok
