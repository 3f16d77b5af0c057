// Detailing of a variant once its governing bars are chosen: closed nib
// stirrups, U-loops again, short-nib loops, beam stirrups, anchorage, hooks,
// bends and the length of the detail.
#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "design/search.h"

namespace kavrok {

namespace {

const char* const kMsgNibStirrups =
    "Zatvorene vilice nosa ne mogu se smjestiti: potrebno je više od 1000 vilica.";
const char* const kMsgMainWidth =
    "Glavna armatura ZEd ne može se smjestiti u širinu grede (šipke bi se preklapale).";

// The model of the current arrangement and the areas it requires.
void ModelAgain(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches) {
  ModelGeometry(u, p, pitches.Of(u, p), r);
  MemberForces(u, p, r);
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
  r.AsPotrV = RequiredArea(r.ZvkEd, r.fyd);
  r.AsPotrM = std::max(RhoMin(r.fctm, u.fyk) * u.b * r.Geo.zm, RequiredArea(r.ZEd, r.fyd));
}

// Closed nib stirrups (Poz 4), pitch about 150 mm; J.3(3) asks 0.5·FEd/fyd
// unless the nib is short.
bool NibStirrups(const TUlaz& u, TProba& p, TRez& r) {
  const double c = u.Cnom;
  r.KratkiNos = 0.5 * u.hk >= u.a1;
  r.AsPotrK = r.KratkiNos ? 0.0 : RequiredArea(0.5 * r.VEd, r.fyd);
  double lK = u.Kl - 2 * c - p.PhiH;
  int nMin = std::max(2, FloorTol(lK / 150) + 1);
  if (u.PhiK == 0) {
    int phi = 8;
    for (int d : kBarSeries) {
      if (d >= 8 && d <= 14 && 2 * BarArea(d) * std::max(nMin, 2) >= r.AsPotrK) {
        phi = d;
        break;
      }
    }
    p.PhiK = phi;
  }
  r.PhiK = p.PhiK;
  r.nK = std::max(nMin, BarCount(r.AsPotrK / (2 * BarArea(p.PhiK))));
  if (r.nK > kMaxBarsPerMark) {
    FailVariant(r, kMsgNibStirrups);
    return false;
  }
  r.AsOdabK = 2 * r.nK * BarArea(p.PhiK);
  r.xK1 = p.PhiH + c + 10 + p.PhiK / 2.0;
  r.sK = r.nK >= 2 ? (u.Kl - c - p.PhiK / 2.0 - r.xK1) / (r.nK - 1) : 0.0;
  return true;
}

// Additional horizontal U-loops of a short nib (Poz 5): 0.25·As,main — J.3(2).
void ShortNibLoops(TRez& r) {
  r.PhiU = 10;
  r.nU = 0;
  r.AsPotrU = 0;
  r.AsOdabU = 0;
  if (!r.KratkiNos) return;
  r.AsPotrU = 0.25 * r.AsOdabM;
  for (int d : kBarSeries) {
    if (d < 10 || d > 16 || r.nU != 0) continue;
    int n = BarCount(r.AsPotrU / (2 * BarArea(d)));
    if (n <= 3) {
      r.PhiU = d;
      r.nU = std::max(1, n);
    }
  }
  if (r.nU == 0) {
    r.PhiU = 16;
    r.nU = CeilTol(r.AsPotrU / (2 * BarArea(16)));
  }
  r.AsOdabU = 2 * r.nU * BarArea(r.PhiU);
}

// Asw/s from Zv2 spread over zm·cot θ — 6.2.3(3)
double AswRequired(double vEd, double zm, double cot, double fyd) { return vEd * 1000 / (zm * cot * fyd); }

// s_l,max = min(300, 0.75·d) — 9.2.2(6)
double MaxStirrupSpacing(double h, double ym) { return std::min(300.0, 0.75 * (h - ym)); }

// Beam stirrups beyond the dap (Poz 6).
void BeamStirrups(const TUlaz& u, TRez& r, TDetalj& d) {
  r.AswPotr = AswRequired(r.VEd, r.Geo.zm, u.Cot, r.fyd);
  d.q = std::max(RhoWMin(u.fck, u.fyk) * u.b, r.AswPotr);
  d.slMax = MaxStirrupSpacing(u.h, r.Geo.ym);
  if (u.PhiS >= 1) {
    r.PhiS = u.PhiS;
  } else {
    r.PhiS = 12;
    for (int phi : {8, 10, 12}) {
      if (2 * BarArea(phi) / d.q >= 125) {
        r.PhiS = phi;
        break;
      }
    }
  }
  double s = std::min(d.slMax, 2 * BarArea(r.PhiS) / d.q);
  r.sS = std::max(50.0, RoundDownTo(25, s));
}

// Anchorage of the U-loops beyond the dap stirrups — 8.4.
void LoopAnchorage(const TUlaz& u, const TProba& p, TRez& r) {
  double sigma = r.ZhEd * 1000 / r.AsOdabH;
  r.fbdH = BondStrength(p.PhiH, u.h, r.Geo.yh, r.fctdB);
  r.lbrqdH = BasicAnchorageLength(p.PhiH, r.fbdH, sigma);
  r.lbdH = std::max(MinAnchorageLength(p.PhiH, r.lbrqdH), r.lbrqdH);
  r.xKrajH = RoundUpTo(10, r.Geo.xE + r.Geo.bV / (2 * r.CosVil) + r.lbdH);
}

// Bars in the lower layer of the main bars.
int LowerLayerBars(const TProba& p, const TRez& r) { return r.Geo.nM2 > 0 ? r.Geo.nM1 : p.nM; }

// Centre distance of the bars of the lower layer; for a single bar, the
// whole width between the stirrup legs.
double LowerLayerSpacing(const TUlaz& u, const TProba& p, const TRez& r) {
  int m = std::max(1, LowerLayerBars(p, r) - 1);
  return (u.b - 2 * (p.PhiV + u.Cnom) - p.PhiM) / m;
}

// Anchorage of the main bars — 8.4, α1 of Table 8.2 for hooked bars, whose
// cd counts the clear distance between the bars of the lower layer.
void MainAnchorage(const TUlaz& u, const TProba& p, TRez& r) {
  r.fbdM = BondStrength(p.PhiM, u.h, r.Geo.ym, r.fctdB);
  double sigma = r.ZEd * 1000 / r.AsOdabM;
  r.lbrqdM = BasicAnchorageLength(p.PhiM, r.fbdM, sigma);
  const double side = p.PhiV + u.Cnom;
  r.cdM = LowerLayerBars(p, r) > 1 ? Cd(LowerLayerSpacing(u, p, r) - p.PhiM, side) : side;
  r.Alfa1M = Alfa1(p.PhiM, r.cdM);
  r.lbdM = std::max(MinAnchorageLength(p.PhiM, r.lbrqdM), r.Alfa1M * r.lbrqdM);
}

// Straight part of the main bars between the end of the hook bend and node C.
double StraightToNodeC(const TRez& r) { return std::max(0.0, r.xC - r.xKuka - r.DM / 2); }

// Upward hook of the main bars at the dap face, mandrel against splitting — 8.3(3).
bool MainHook(const TUlaz& u, const TProba& p, TRez& r) {
  const double c = u.Cnom;
  r.DM = MandrelDiameter(p.PhiM);
  r.xKuka = DapOutline(u, r).FaceX(r.Geo.yM1) + c + p.PhiM / 2.0;
  r.l1 = StraightToNodeC(r);
  r.FbtM = std::max(1 - r.l1 / std::max(1.0, r.lbdM), 0.0) * r.ZEd / p.nM;
  // Centre distance of the bars of the lower layer. Closer than one diameter
  // the bars would overlap: the layer cannot be built and ab would vanish.
  double spacing = LowerLayerSpacing(u, p, r);
  if (!(spacing >= p.PhiM)) {
    FailVariant(r, kMsgMainWidth);
    return false;
  }
  double ab = std::min(p.PhiV + c + p.PhiM / 2.0, spacing / 2);
  double fcdLimit = BendFcdLimit(u.AlfaCC, u.GamaC, r.fcd);
  r.DminM = r.FbtM > 0 ? MinMandrelDiameter(p.PhiM, fcdLimit, ab, r.FbtM) : 0.0;
  r.DM = RoundUpTo(5, std::max(r.DminM, r.DM));
  r.l1 = StraightToNodeC(r);
  double leg = std::max(r.lbdM - r.l1, 5.0 * p.PhiM) + r.DM / 2;
  double room = u.h - c - p.PhiV - p.PhiM - r.Geo.yM1;
  r.lKuka = RoundUpTo(5, std::min(leg, room));
  return true;
}

// Bends of the U-loops — 8.3(3).
void LoopBends(const TUlaz& u, const TProba& p, TRez& r) {
  r.FbtH = r.ZhEd / (2 * p.nH);
  double ab = p.PhiK + u.Cnom + p.PhiH / 2.0;
  if (p.nH > 1) ab = std::min(r.Geo.sH / 2, ab);
  double fcdLimit = BendFcdLimit(u.AlfaCC, u.GamaC, r.fcd);
  r.DminH = MinMandrelDiameter(p.PhiH, fcdLimit, ab, r.FbtH);
  r.DH = RoundUpTo(5, std::max(r.DminH, MandrelDiameter(p.PhiH)));
}

// Length of the detail and the first beam stirrup.
void DetailLength(const TUlaz& u, TRez& r) {
  r.Ld = RoundUpTo(100, std::max(r.xKrajH + 150, r.xD + 300));
  if (u.Ldet > 0) r.Ld = std::max(r.Ld, u.Ldet);
  // Inclined stirrups: the foot of the last one.
  double x = InclinedStirrups(u) ? r.Geo.xE + (r.Geo.yh - u.Cnom) * r.Geo.TgVil + r.Geo.bV / (2 * r.CosVil)
                                 : r.Geo.xE + r.Geo.bV / 2;
  r.xS1 = RoundUpTo(5, std::max(DapOutline(u, r).FootX() + u.Cnom + 25, x) + r.sS / 2);
}

}  // namespace

bool DetailBars(const TUlaz& u, TProba& p, TRez& r, int minLoops, TDetalj& d, TLoopPitchCache& pitches) {
  if (!NibStirrups(u, p, r)) return false;
  ModelAgain(u, p, r, pitches);
  if (r.AsPotrH > r.AsOdabH && SelectLoops(u, p, r, minLoops, pitches)) {
    r.PhiH = p.PhiH;
    r.nH = p.nH;
    r.AsOdabH = BarArea(p.PhiH) * 2 * p.nH;
    ModelAgain(u, p, r, pitches);
  }
  ShortNibLoops(r);
  BeamStirrups(u, r, d);
  LoopAnchorage(u, p, r);
  MainAnchorage(u, p, r);
  if (!MainHook(u, p, r)) return false;
  LoopBends(u, p, r);
  DetailLength(u, r);
  return true;
}

}  // namespace kavrok
