// Strut-and-tie model of the dapped end: geometry from a trial arrangement of
// bars, and member forces from the geometry.
#pragma once

#include "core/input.h"
#include "core/result.h"

namespace kavrok {

// The trial arrangement of bars owned by the reinforcement selection.
struct TProba {
  int PhiH = 16;  // U-loops (tie Zh)
  int nH = 1;
  int PhiV = 12;  // dap stirrups (tie Zv)
  int nV = 3;
  int PhiM = 25;  // main bars (tie Z)
  int nM = 3;
  int PhiK = 10;  // closed nib stirrups
  double hPojas = 0;  // depth of the top compression chord
};

// Main bars of diameter phiM side by side inside stirrups phiV with cover c
// in the width b, clear distance max(25, phiM) — 8.2(2)
int BarsPerLayer(int phiV, int phiM, double c, double b);
// The same with the wider clear distance max(40, phiM) of a one-layer choice.
int BarsPerLayerWide(int phiV, int phiM, double c, double b);

// hz, xF, TgAlfa and CosVil: the values that do not depend on the bars.
void FixedModelValues(const TUlaz& u, TRez& r);
// true when the dap stirrups are inclined parallel to the dap face.
bool InclinedStirrups(const TUlaz& u);

// Node positions and lever arms of the trial arrangement, in six parts:
// U-loop levels (from φK, φH, nH), main-bar layers (φV, φM, nM), top chord
// (φV, PhiG, hPojas), dap-stirrup group (φV, nV, φM), its axis xE (the group
// and, for inclined stirrups, yh), lever arms.
void ModelGeometry(const TUlaz& u, const TProba& p, TRez& r);
void LoopLevels(const TUlaz& u, const TProba& p, TRez& r);
void MainBarLevels(const TUlaz& u, const TProba& p, TRez& r);
void ChordLevel(const TUlaz& u, const TProba& p, TRez& r);
void StirrupGroup(const TUlaz& u, const TProba& p, TRez& r);
void StirrupAxis(const TUlaz& u, TRez& r);
void LeverArms(TRez& r);
// Member forces of the current geometry; also the next trial hPojas.
void MemberForces(const TUlaz& u, TProba& p, TRez& r);
// Force ZhEd and required area AsPotrH of the U-loops alone.
void LoopForce(const TUlaz& u, TRez& r);
// a, zk and zm all positive.
bool GeometryPossible(const TRez& r);

// Every field ModelGeometry writes, so that a failed search can put them back.
struct TGeometrija {
  double sH, yDole, yGore, yh, e, yM1, yM2, ym, yB, sV, bV, uV, dxV, xE, TgVil, a, zk, zm;
  int nM1, nM2;
};
TGeometrija SaveGeometry(const TRez& r);
void RestoreGeometry(const TGeometrija& g, TRez& r);

}  // namespace kavrok
