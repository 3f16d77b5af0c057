// Strut-and-tie model of the dapped end: geometry from a trial arrangement of
// bars, and member forces from the geometry.
#pragma once

#include "design/input.h"
#include "design/result.h"

namespace kavrok {

// The trial arrangement of bars owned by the reinforcement selection.
struct TProba {
  int PhiH = 16;  // U-loops (tie Zh)
  int nH = 1;
  int PhiV = 12;  // dap stirrups (tie Zv)
  int nV = 3;
  int PhiM = 25;  // main bars (tie Z)
  int nM = 3;
  int PhiK = 10;      // closed nib stirrups
  double hPojas = 0;  // depth of the top compression chord
};

// Newtons in a kilonewton: a force [kN] times this over an area [mm2] is a stress [MPa].
inline constexpr double kNewtonsPerKN = 1000;
// Millimetres in a metre: an area per length [mm2/mm] times this is [mm2/m].
inline constexpr double kMillimetresPerMetre = 1000;

// Clear distance of parallel bars at least max(φ, dg + 5 mm) with dg = 20 mm — 8.2(2)
inline constexpr double kClearDistance = 25;
// Clear distance of main bars in a single layer at least max(φ, 40 mm) (the program's own rule)
inline constexpr double kWideClearDistance = 40;
// Clear gap between a hook leg or a loop's bend and the stirrup behind it (the program's own rule)
inline constexpr double kBarGap = 10;
// Pitches, mandrels and hook legs are rounded up to whole 5 mm (the program's own rule)
inline constexpr double kDetailStep = 5;

// Main bars of diameter phiM side by side inside stirrups phiV with cover c
// in the width b, clear distance max(25, phiM) — 8.2(2)
int BarsPerLayer(int phiV, int phiM, double c, double b);
// The same with the wider clear distance max(40, phiM) of a one-layer choice.
int BarsPerLayerWide(int phiV, int phiM, double c, double b);

// The dap in elevation: the nib soffit at height hz from the end face to
// x = Kl, and the dap face from (Kl, hz) down to its foot on the beam soffit,
// running TgAlfa along x per unit of height (0 for a vertical face).
struct TDap {
  double Kl = 0;
  double hz = 0;
  double TgAlfa = 0;
  // x of the dap face at height y above the beam soffit: Kl + (hz − y)·tan α
  double FaceX(double y) const { return Kl + (hz - y) * TgAlfa; }
  // x of the foot of the dap face: Kl + hz·tan α
  double FootX() const { return Kl + hz * TgAlfa; }
  // Height of the concrete's underside at x: the nib soffit, the face, the beam soffit.
  double SoffitY(double x) const {
    if (x <= Kl) return hz;
    if (x < FootX()) return hz - (x - Kl) / TgAlfa;
    return 0;
  }
};
// The dap of a calculation (after FixedModelValues); its face is inclined
// only when the input says so.
TDap DapOutline(const TUlaz& u, const TRez& r);

// Stress limits of nodes σRd,max = k·ν′·fcd — 6.5.4(4): k1 where no tie is
// anchored (a), k2 with ties in one direction (b), k3 in two directions (c).
inline constexpr double kNodeK1 = 1.0;
inline constexpr double kNodeK2 = 0.85;
inline constexpr double kNodeK3 = 0.75;
double NodeStressLimit(double k, double ni, double fcd);
// σRd,max = 0.6·ν′·fcd of a strut in cracked concrete — 6.5.2(2)
double CrackedStrutStressLimit(double ni, double fcd);
// The factor 0.6 of σRd,max = 0.6·ν′·fcd in cracked concrete — 6.5.2(2), (6.56)
inline constexpr double kCrackedStrutFactor = 0.6;
// Smallest slope of strut D the model accepts [°]
inline constexpr double kMinStrutAngleDeg = 30;

// As = F·1000/fyd: area [mm2] of a tie of force F [kN] — 6.5.3
double RequiredArea(double force, double fyd);
// Force of a tie from the moments about a node: (VEd·a + HEd·e)/z, with a the
// lever of VEd, e that of HEd (acting at the nib soffit) and z that of the tie.
double TieForce(double vEd, double a, double hEd, double e, double z);

// hz, xF, TgAlfa and CosVil: the values that do not depend on the bars.
void FixedModelValues(const TUlaz& u, TRez& r);
// true when the dap stirrups are inclined parallel to the dap face.
bool InclinedStirrups(const TUlaz& u);

// Pitch of U-loops φH inside closed nib stirrups φK with cover c:
// 2·(φK + c + φH/2), at least 50 and φH + 25, rounded up to 5 mm.
double LoopPitch(double c, int phiK, int phiH);

// Node positions and lever arms of the trial arrangement, in six parts:
// U-loop levels (from φK, φH, nH and the pitch sH, which is LoopPitch of
// the cover, φK and φH), main-bar layers (φV, φM, nM), top chord (φV, PhiG,
// hPojas), dap-stirrup group (φV, nV, φM), its axis xE (the group and, for
// inclined stirrups, yh), lever arms. The search, which asks for the same
// pitches again and again, passes those it keeps (TLoopPitchCache).
void ModelGeometry(const TUlaz& u, const TProba& p, double sH, TRez& r);
// The same with the pitch worked out here.
void ModelGeometry(const TUlaz& u, const TProba& p, TRez& r);
void LoopLevels(const TUlaz& u, const TProba& p, double sH, TRez& r);
void MainBarLevels(const TUlaz& u, const TProba& p, TRez& r);
void ChordLevel(const TUlaz& u, const TProba& p, TRez& r);
void StirrupGroup(const TUlaz& u, const TProba& p, TRez& r);
void StirrupAxis(const TUlaz& u, TRez& r);
void LeverArms(TRez& r);
// The forces of the three ties of the current geometry (xD included) under a
// shear vEd and a horizontal force hEd [kN]: U-loops, dap stirrups (along
// their axis) and main bars.
struct TTieForces {
  double Zh = 0, Zv = 0, Z = 0;
};
TTieForces TieForcesAt(const TUlaz& u, const TRez& r, double vEd, double hEd);
// Member forces of the current geometry; also the next trial hPojas.
void MemberForces(const TUlaz& u, TProba& p, TRez& r);
// The same without θ and DEd, which the choice of bars does not use.
void TieForces(const TUlaz& u, TProba& p, TRez& r);
// θ and DEd (given VEd) for the lever arm zk and the distance a.
void StrutForce(double zk, double a, TRez& r);
// Force ZhEd and required area AsPotrH of the U-loops alone.
void LoopForce(const TUlaz& u, TRez& r);
// The model after a change of φH and nH alone (sH their pitch): loop levels,
// stirrup axis, lever arms and the force of the U-loops again.
void LoopsMoved(const TUlaz& u, const TProba& p, double sH, TRez& r);
// A U-loop candidate judged without writing the model: the area LoopsMoved
// would require for φH and nH at the pitch sH (nib stirrups φK), to the bit;
// false when zk ≤ 1 or a ≤ 0 rule the loops out.
bool LoopTrial(const TUlaz& u, const TRez& r, int phiK, int phiH, int nH, double sH, double& asPotrH);
// a, zk and zm all positive.
bool GeometryPossible(const TRez& r);

}  // namespace kavrok
