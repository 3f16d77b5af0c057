// Material values of concrete and B500B reinforcement, bond, anchorage and
// bending of bars (HRN EN 1992-1-1).
#pragma once

#include <array>

#include "design/input.h"
#include "design/result.h"

namespace kavrok {

// Bar diameters from which every automatic choice is made, ascending [mm].
inline constexpr std::array<int, 10> kBarSeries = {6, 8, 10, 12, 14, 16, 20, 25, 28, 32};
// Largest main-bar diameters tried by the search, in search order [mm].
inline constexpr std::array<int, 4> kMaxMainBar = {32, 25, 20, 16};

// fcd = αcc·fck/γC — 3.1.6(1)
double Fcd(double alfaCC, double fck, double gamaC);
// fcm = fck + 8 — Table 3.1
double ConcreteFcm(double fck);
// fctm from fck — Table 3.1
double ConcreteFctm(double fck);
// fctk,0.05 = 0.7·fctm — Table 3.1
double Fctk005(double fctm);
// fctd = αct·fctk,0.05/γC — 3.1.6(2)
double Fctd(double alfaCT, double fctk005, double gamaC);
// fyd = fyk/γS — 3.2.7(2)
double Fyd(double fyk, double gamaS);
// ν' = 1 − fck/250 — 6.5.2(2)
double NiPrime(double fck);
// ν1 = 0.6·ν' — 6.2.2(6)
double Ni1(double ni);

// fctk,0.05 for bond: no more than that of C60/75 — 8.4.2(2)
double BondFctk005(double fctk005);
// cd of bent or hooked bars: min(a/2, c1) — Fig. 8.3 b
double Cd(double a, double c1);
// α1 of bent or hooked bars: 0.7 when cd ≥ 3·φ, else 1.0 — Table 8.2
double Alfa1(int phi, double cd);

// η1: 1.0 for good bond, 0.7 for poor — 8.4.2(2)
double Eta1(double h, double y);
// η2: 1.0 up to φ 32, (132 − φ)/100 above — 8.4.2(2)
double Eta2(int phi);
// fbd = 2.25·η1·η2·fctd — 8.4.2(2)
double BondStrength(int phi, double h, double y, double fctd);
// lb,rqd = (φ/4)·σsd/fbd — 8.4.3(2)
double BasicAnchorageLength(int phi, double fbd, double sigmaSd);
// lb,min = max(0.3·lb,rqd, 10·φ, 100) — 8.4.4(1)
double MinAnchorageLength(int phi, double lbrqd);
// φm: 4·φ up to φ 16, 7·φ above — 8.3(2), Table 8.1N
double MandrelDiameter(int phi);
// Radius of the bar axis in a bend: φm/2 + φ/2
double BendRadius(int phi);
// φm,min = Fbt·(1/ab + 1/(2·φ))/fcd — 8.3(3), Fbt in kN
double MinMandrelDiameter(int phi, double fcdLimit, double ab, double fbt);
// fcd used inside bends: no concrete above C55/67 — 8.3(3)
double BendFcdLimit(double alfaCC, double gamaC, double fcd);

// ρmin = max(0.26·fctm/fyk, 0.0013) — 9.2.1.1(1)
double RhoMin(double fctm, double fyk);
// ρw,min = 0.08·√fck/fyk — 9.2.2(5)
double RhoWMin(double fck, double fyk);

// fcd, fctm, fctk005, fctd, fctdB, fyd, Ni and Ni1 of a calculation.
void MaterialValues(const TUlaz& u, TRez& r);

}  // namespace kavrok
