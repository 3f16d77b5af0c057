/*
 * Turns a trial arrangement of bars into node positions, lever arms and member forces, all written
 * to the shared TRez. FixedModelValues must run first, and the material values must be present
 * before forces or areas are computed. ModelGeometry places the bars, then MemberForces resolves
 * the forces. The two are coupled through hPojas: the forces give the chord depth that sets yB in
 * the next geometry pass. LoopTrial and LoopsMoved redo the U-loop part alone.
 */
#include "design/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/mathfn.h"
#include "base/numbers.h"

namespace kavrok {

namespace {

// Smallest centre distance of the dap stirrups (the program's own rule)
constexpr double kMinStirrupPitch = 50;

int BarsWithClearDistance(int phiV, int phiM, double c, double b, double s) {
  // n bars need n·phiM + (n − 1)·s of width, so s is added to the space before dividing by phiM +
  // s. With b = 400, c = 30, phiV = 12, phiM = 25 and s = 25 this is 341/50, giving 6 bars. The
  // 1e-9 keeps an exact fit from losing a bar to rounding.
  return FloorTol((b - 2 * (phiV + c) + s) / (phiM + s) + 1e-9);
}

}  // namespace

int BarsPerLayer(int phiV, int phiM, double c, double b) {
  return BarsWithClearDistance(phiV, phiM, c, b, std::max(kClearDistance, double(phiM)));
}

int BarsPerLayerWide(int phiV, int phiM, double c, double b) {
  return BarsWithClearDistance(phiV, phiM, c, b, std::max(kWideClearDistance, double(phiM)));
}

double NodeStressLimit(double k, double ni, double fcd) { return k * (ni * fcd); }

double CrackedStrutStressLimit(double ni, double fcd) { return kCrackedStrutFactor * (ni * fcd); }

double RequiredArea(double force, double fyd) { return force * kNewtonsPerKN / fyd; }

double TieForce(double vEd, double a, double hEd, double e, double z) { return (vEd * a + e * hEd) / z; }

bool InclinedStirrups(const TUlaz& u) { return u.Kosi && u.KosaArm; }

void FixedModelValues(const TUlaz& u, TRez& r) {
  r.hz = u.h - u.hk;
  r.xF = u.Kl - u.a1;
  r.UdioH = u.H / u.F1;
  double alfa = u.Kosi ? u.Alfa * std::numbers::pi / 180 : 0.0;
  r.TgAlfa = math::Sin(alfa) / math::Cos(alfa);
  r.CosVil = InclinedStirrups(u) ? math::Cos(alfa) : 1.0;
}

TDap DapOutline(const TUlaz& u, const TRez& r) { return {u.Kl, r.hz, u.Kosi ? r.TgAlfa : 0.0}; }

double LoopPitch(double c, int phiK, int phiH) {
  // For c = 30, φK = 10 and φH = 16 the first term governs with 96, rounded up to 100.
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
  // An inclined face has a different x at each height, so this axis shifts whenever yh does; for
  // vertical stirrups it does not depend on yh.
  if (InclinedStirrups(u)) return dap.FaceX(yh) + r.Geo.dxV;
  return dap.FootX() + r.Geo.dxV;  // vertical stirrups stand behind the lowest point of the face
}

// ZhEd of U-loops centred at a distance a from the bearing, zk below node B.
double LoopTieForce(const TUlaz& u, const TRez& r, double a, double zk) {
  // The floor of 1 mm on zk keeps the division finite and the lever arm positive.
  return TieForce(r.VEd, a, u.H, r.Geo.yB - r.hz, std::max(1.0, zk));
}

}  // namespace

void LoopLevels(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  const double c = u.Cnom;
  r.Geo.sH = sH;
  r.Geo.yDole = LowestLoop(r.hz, c, p.PhiK, p.PhiH);
  r.Geo.yGore = r.Geo.yDole + (p.nH - 1) * r.Geo.sH;
  r.Geo.yh = LoopCentroid(r.Geo.yDole, p.nH, r.Geo.sH);
  r.Geo.e = r.Geo.yh - r.hz;
}

void MainBarLevels(const TUlaz& u, const TProba& p, TRez& r) {
  const double c = u.Cnom;
  // A layer is taken to hold at least two bars, however narrow the beam.
  int perLayer = std::max(2, BarsPerLayer(p.PhiV, p.PhiM, c, u.b));
  r.Geo.nM1 = std::min(p.nM, perLayer);
  // All bars beyond the first layer go into the second, whose capacity is not checked here.
  r.Geo.nM2 = p.nM - r.Geo.nM1;
  r.Geo.yM1 = p.PhiV + c + p.PhiM / 2.0;
  r.Geo.yM2 = r.Geo.yM1 + std::max(2.0 * p.PhiM, p.PhiM + kClearDistance);
  // Centroid weighted by the number of bars; nM must not be zero. Six bars at 54.5 and two at
  // 104.5 give 67.
  r.Geo.ym = (r.Geo.nM1 * r.Geo.yM1 + r.Geo.nM2 * r.Geo.yM2) / p.nM;
}

// Uses hPojas from the preceding force pass; until the chord is deep enough, cover and bars set
// its level.
void ChordLevel(const TUlaz& u, const TProba& p, TRez& r) {
  // Top chord at half the depth of its compression zone.
  r.Geo.yB = u.h - std::max(p.PhiV + u.Cnom + r.PhiG / 2.0, p.hPojas / 2);
}

void StirrupGroup(const TUlaz& u, const TProba& p, TRez& r) {
  // Dap stirrups behind the face: cover, hook leg of the main bars, the gap.
  r.Geo.sV = RoundUpTo(kDetailStep, std::max(kMinStirrupPitch, p.PhiV + kClearDistance));
  // Distance between the axes of the first and last stirrup, 0 for a single one.
  r.Geo.bV = (p.nV - 1) * r.Geo.sV;
  r.Geo.uV = u.Cnom + p.PhiM + kBarGap + p.PhiV / 2.0;
  if (InclinedStirrups(u)) {
    // bV and uV are measured square to the inclined face; dividing by the cosine turns them into a
    // distance along x.
    r.Geo.dxV = (r.Geo.bV / 2 + r.Geo.uV) / r.CosVil;
    r.Geo.TgVil = r.TgAlfa;
  } else {
    r.Geo.dxV = r.Geo.bV / 2 + r.Geo.uV;
    r.Geo.TgVil = 0;
  }
}

void StirrupAxis(const TUlaz& u, TRez& r) { r.Geo.xE = StirrupAxisX(u, r, r.Geo.yh); }

void LeverArms(TRez& r) {
  r.Geo.a = r.Geo.xE - r.xF;
  r.Geo.zk = r.Geo.yB - r.Geo.yh;
  r.Geo.zm = r.Geo.yB - r.Geo.ym;
}

void ModelGeometry(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  // StirrupAxis needs yh from the loop levels and dxV from the stirrup group, and LeverArms needs
  // all the positions, so it comes last.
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

bool GeometryPossible(const TRez& r) { return r.Geo.a > 0 && r.Geo.zk > 0 && r.Geo.zm > 0; }

void MemberForces(const TUlaz& u, TProba& p, TRez& r) {
  // Comes first because it sets VEd and may raise zk, both of which StrutForce uses.
  TieForces(u, p, r);
  StrutForce(r.Geo.zk, r.Geo.a, r);
}

void StrutForce(double zk, double a, TRez& r) {
  r.Theta = math::Atan(zk / std::max(1.0, a));
  r.DEd = r.VEd / math::Sin(r.Theta);
}

TTieForces TieForcesAt(const TUlaz& u, const TRez& r, double vEd, double hEd) {
  TTieForces t;
  // Moments about node B; HEd acts at the level of the nib soffit.
  t.Zh = TieForce(vEd, r.Geo.a, hEd, r.Geo.yB - r.hz, r.Geo.zk);
  // The vertical component of the inclined tie must equal vEd, so its axial force is larger: about
  // 1.155·vEd at 30°.
  t.Zv = InclinedStirrups(u) ? vEd / r.CosVil : vEd;
  // Moments about node D.
  t.Z = TieForce(vEd, r.xD - r.xF, hEd, r.Geo.yB - r.hz, r.Geo.zm);
  return t;
}

void TieForces(const TUlaz& u, TProba& p, TRez& r) {
  r.VEd = u.F1 - u.F2;
  // Written as a negated comparison so that NaN is replaced too. The stored arms are overwritten,
  // so GeometryPossible has to be asked before this call or it will find zk and zm positive.
  if (!(r.Geo.zk >= 1)) r.Geo.zk = 1;
  if (!(r.Geo.zm >= 1)) r.Geo.zm = 1;
  // xC is where the stirrup axis crosses the level of the main bars. xD must be set before
  // TieForcesAt, which takes the lever for Z from it.
  r.xC = r.Geo.xE + (r.Geo.yh - r.Geo.ym) * r.Geo.TgVil;
  r.xD = r.xC + r.Geo.zm * u.Cot;
  const TTieForces t = TieForcesAt(u, r, r.VEd, u.H);
  r.ZhEd = t.Zh;
  r.ZvEd = r.VEd;
  r.ZvkEd = t.Zv;
  r.ZEd = t.Z;
  r.Zv2Ed = r.VEd;
  r.CEd = std::max(r.ZEd - u.H, r.VEd * r.Geo.a / r.Geo.zk);
  // Rectangular stress block at ν'·fcd.
  p.hPojas = r.CEd * kNewtonsPerKN / (u.b * r.Ni * r.fcd);
  // Stored twice: p carries the depth to the next ChordLevel, r keeps it with the result.
  r.hPojas = p.hPojas;
}

void LoopForce(const TUlaz& u, TRez& r) {
  // Takes VEd as left by an earlier TieForces.
  r.ZhEd = LoopTieForce(u, r, r.Geo.a, r.Geo.zk);
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
}

// Follows the same helpers as LoopsMoved so that both give the same area; yB and dxV come from the
// current model. On false, asPotrH is left untouched.
bool LoopTrial(const TUlaz& u, const TRez& r, int phiK, int phiH, int nH, double sH, double& asPotrH) {
  const double yh = LoopCentroid(LowestLoop(r.hz, u.Cnom, phiK, phiH), nH, sH);
  const double a = StirrupAxisX(u, r, yh) - r.xF;
  const double zk = r.Geo.yB - yh;
  if (!(zk > 1 && a > 0)) return false;
  asPotrH = RequiredArea(LoopTieForce(u, r, a, zk), r.fyd);
  return true;
}

void LoopsMoved(const TUlaz& u, const TProba& p, double sH, TRez& r) {
  // yB, the main-bar levels and the stirrup group stay as they were, and so do the other member
  // forces, which need TieForces again to match the moved loops.
  LoopLevels(u, p, sH, r);
  StirrupAxis(u, r);
  LeverArms(r);
  LoopForce(u, r);
}

}  // namespace kavrok
