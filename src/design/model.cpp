#include "design/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/mathfn.h"
#include "base/numbers.h"

namespace kavrok {

namespace {

int BarsWithClearDistance(int phiV, int phiM, double c, double b, double s) {
  return FloorTol((b - 2 * (phiV + c) + s) / (phiM + s) + 1e-9);
}

}  // namespace

int BarsPerLayer(int phiV, int phiM, double c, double b) {
  return BarsWithClearDistance(phiV, phiM, c, b, std::max(25.0, double(phiM)));
}

int BarsPerLayerWide(int phiV, int phiM, double c, double b) {
  return BarsWithClearDistance(phiV, phiM, c, b, std::max(40.0, double(phiM)));
}

double NodeStressLimit(double k, double ni, double fcd) { return k * (ni * fcd); }

double CrackedStrutStressLimit(double ni, double fcd) { return 0.6 * (ni * fcd); }

double RequiredArea(double force, double fyd) { return force * 1000 / fyd; }

double TieForce(double vEd, double a, double hEd, double e, double z) { return (vEd * a + e * hEd) / z; }

bool InclinedStirrups(const TUlaz& u) { return u.Kosi && u.KosaArm; }

void FixedModelValues(const TUlaz& u, TRez& r) {
  r.hz = u.h - u.hk;
  r.xF = u.Kl - u.a1;
  double alfa = u.Kosi ? u.Alfa * std::numbers::pi / 180 : 0.0;
  r.TgAlfa = math::Sin(alfa) / math::Cos(alfa);
  r.CosVil = InclinedStirrups(u) ? math::Cos(alfa) : 1.0;
}

TDap DapOutline(const TUlaz& u, const TRez& r) { return {u.Kl, r.hz, u.Kosi ? r.TgAlfa : 0.0}; }

double LoopPitch(double c, int phiK, int phiH) {
  return RoundUpTo(5, std::max({2 * (phiK + c + phiH / 2.0), 50.0, phiH + 25.0}));
}

namespace {

// U-loops inside the closed nib stirrups, above the nib soffit: the lowest
// loop and the centroid of nH loops.
double LowestLoop(double hz, double c, int phiK, int phiH) { return hz + c + phiK + phiH / 2.0; }
double LoopCentroid(double yDole, int nH, double sH) { return yDole + (nH - 1) * sH / 2; }

// x of the dap stirrups' axis for U-loops centred at yh.
double StirrupAxisX(const TUlaz& u, const TRez& r, double yh) {
  const TDap dap = DapOutline(u, r);
  if (InclinedStirrups(u)) return dap.FaceX(yh) + r.dxV;
  return dap.FootX() + r.dxV;  // vertical stirrups stand behind the lowest point of the face
}

// ZhEd of U-loops centred at a distance a from the bearing, zk below node B.
double LoopTieForce(const TUlaz& u, const TRez& r, double a, double zk) {
  return TieForce(r.VEd, a, u.H, r.yB - r.hz, std::max(1.0, zk));
}

}  // namespace

void LoopLevels(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  const double c = u.Cnom;
  r.sH = sH;
  r.yDole = LowestLoop(r.hz, c, p.PhiK, p.PhiH);
  r.yGore = r.yDole + (p.nH - 1) * r.sH;
  r.yh = LoopCentroid(r.yDole, p.nH, r.sH);
  r.e = r.yh - r.hz;
}

void MainBarLevels(const TUlaz& u, const TProba& p, TRez& r) {
  const double c = u.Cnom;
  int perLayer = std::max(2, BarsPerLayer(p.PhiV, p.PhiM, c, u.b));
  r.nM1 = std::min(p.nM, perLayer);
  r.nM2 = p.nM - r.nM1;
  r.yM1 = p.PhiV + c + p.PhiM / 2.0;
  r.yM2 = r.yM1 + std::max(2.0 * p.PhiM, p.PhiM + 25.0);
  r.ym = (r.nM1 * r.yM1 + r.nM2 * r.yM2) / p.nM;
}

void ChordLevel(const TUlaz& u, const TProba& p, TRez& r) {
  // Top chord at half the depth of its compression zone.
  r.yB = u.h - std::max(p.PhiV + u.Cnom + r.PhiG / 2.0, p.hPojas / 2);
}

void StirrupGroup(const TUlaz& u, const TProba& p, TRez& r) {
  // Dap stirrups behind the face: cover, hook leg of the main bars, 10 mm gap.
  r.sV = RoundUpTo(5, std::max(50.0, p.PhiV + 25.0));
  r.bV = (p.nV - 1) * r.sV;
  r.uV = u.Cnom + p.PhiM + 10 + p.PhiV / 2.0;
  if (InclinedStirrups(u)) {
    r.dxV = (r.bV / 2 + r.uV) / r.CosVil;
    r.TgVil = r.TgAlfa;
  } else {
    r.dxV = r.bV / 2 + r.uV;
    r.TgVil = 0;
  }
}

void StirrupAxis(const TUlaz& u, TRez& r) { r.xE = StirrupAxisX(u, r, r.yh); }

void LeverArms(TRez& r) {
  r.a = r.xE - r.xF;
  r.zk = r.yB - r.yh;
  r.zm = r.yB - r.ym;
}

void ModelGeometry(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  LoopLevels(u, p, sH, r);
  MainBarLevels(u, p, r);
  ChordLevel(u, p, r);
  StirrupGroup(u, p, r);
  StirrupAxis(u, r);
  LeverArms(r);
}

void ModelGeometry(const TUlaz& u, const TProba& p, TRez& r) {
  ModelGeometry(u, p, LoopPitch(u.Cnom, p.PhiK, p.PhiH), r);
}

bool GeometryPossible(const TRez& r) { return r.a > 0 && r.zk > 0 && r.zm > 0; }

void MemberForces(const TUlaz& u, TProba& p, TRez& r) {
  TieForces(u, p, r);
  StrutForce(r.zk, r.a, r);
}

void StrutForce(double zk, double a, TRez& r) {
  r.Theta = math::Atan(zk / std::max(1.0, a));
  r.DEd = r.VEd / math::Sin(r.Theta);
}

void TieForces(const TUlaz& u, TProba& p, TRez& r) {
  r.VEd = u.F1 - u.F2;
  if (!(r.zk >= 1)) r.zk = 1;
  if (!(r.zm >= 1)) r.zm = 1;
  // Moments about node B; HEd acts at the level of the nib soffit.
  r.ZhEd = TieForce(r.VEd, r.a, u.H, r.yB - r.hz, r.zk);
  r.ZvEd = r.VEd;
  r.ZvkEd = InclinedStirrups(u) ? r.VEd / r.CosVil : r.VEd;
  r.xC = r.xE + (r.yh - r.ym) * r.TgVil;
  r.xD = r.xC + r.zm * u.Cot;
  // Moments about node D.
  r.ZEd = TieForce(r.VEd, r.xD - r.xF, u.H, r.yB - r.hz, r.zm);
  r.Zv2Ed = r.VEd;
  r.CEd = std::max(r.ZEd - u.H, r.VEd * r.a / r.zk);
  // Rectangular stress block at ν'·fcd.
  p.hPojas = r.CEd * 1000 / (u.b * r.Ni * r.fcd);
  r.hPojas = p.hPojas;
}

void LoopForce(const TUlaz& u, TRez& r) {
  r.ZhEd = LoopTieForce(u, r, r.a, r.zk);
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
}

bool LoopTrial(const TUlaz& u, const TRez& r, int phiK, int phiH, int nH, double sH, double& asPotrH) {
  const double yh = LoopCentroid(LowestLoop(r.hz, u.Cnom, phiK, phiH), nH, sH);
  const double a = StirrupAxisX(u, r, yh) - r.xF;
  const double zk = r.yB - yh;
  if (!(zk > 1 && a > 0)) return false;
  asPotrH = RequiredArea(LoopTieForce(u, r, a, zk), r.fyd);
  return true;
}

void LoopsMoved(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  LoopLevels(u, p, sH, r);
  StirrupAxis(u, r);
  LeverArms(r);
  LoopForce(u, r);
}

TGeometrija SaveGeometry(const TRez& r) {
  return {r.sH, r.yDole, r.yGore, r.yh, r.e,     r.yM1, r.yM2, r.ym, r.yB,  r.sV,
          r.bV, r.uV,    r.dxV,   r.xE, r.TgVil, r.a,   r.zk,  r.zm, r.nM1, r.nM2};
}

void RestoreGeometry(const TGeometrija& g, TRez& r) {
  r.sH = g.sH;
  r.yDole = g.yDole;
  r.yGore = g.yGore;
  r.yh = g.yh;
  r.e = g.e;
  r.yM1 = g.yM1;
  r.yM2 = g.yM2;
  r.ym = g.ym;
  r.yB = g.yB;
  r.sV = g.sV;
  r.bV = g.bV;
  r.uV = g.uV;
  r.dxV = g.dxV;
  r.xE = g.xE;
  r.TgVil = g.TgVil;
  r.a = g.a;
  r.zk = g.zk;
  r.zm = g.zm;
  r.nM1 = g.nM1;
  r.nM2 = g.nM2;
}

}  // namespace kavrok
