// Detailing of a variant once its governing bars are chosen: closed nib
// stirrups, U-loops again, short-nib loops, beam stirrups, anchorage, hooks,
// bends and the length of the detail.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"
#include "design/search.h"

namespace kavrok {

namespace {

const char* const kMsgNibStirrups =
    "Zatvorene vilice nosa ne mogu se smjestiti: potrebno je više od 1000 vilica.";
const char* const kMsgMainWidth =
    "Glavna armatura ZEd ne može se smjestiti u širinu grede (šipke bi se preklapale).";

// A nib is short when a ≤ 0.5·hc: horizontal loops instead of closed stirrups — J.3(2)
constexpr double kShortNibRatio = 0.5;
// Closed stirrups of a nib that is not short: As,lnk ≥ 0.5·FEd/fyd — J.3(3)
constexpr double kNibStirrupShare = 0.5;
// Horizontal loops of a short nib: As,lnk ≥ 0.25·As,main — J.3(2), As,main the main tie
// of the nib: its U-loops, or the main bars where those are more
constexpr double kShortNibLoopShare = 0.25;
// Closed nib stirrups: about every 150 mm, at least two, 8 to 14 mm (the program's own rule)
constexpr double kNibStirrupPitch = 150;
constexpr int kMinNibStirrups = 2;
constexpr int kNibStirrupMinPhi = 8, kNibStirrupMaxPhi = 14;
// Loops of a short nib: 10 to 16 mm, the thinnest that needs no more than three (the program's own rule)
constexpr int kNibLoopMinPhi = 10, kNibLoopMaxPhi = 16, kNibLoopMaxCount = 3;
// Longitudinal spacing of vertical stirrups sl,max = 0.75·d — 9.2.2(6), (9.6N)
constexpr double kStirrupSpacingFactor = 0.75;
// ... and no more than 300 mm (the program's own rule)
constexpr double kMaxStirrupSpacing = 300;
// Beam stirrups: the thinnest of 8, 10, 12 mm that keeps the spacing at 125 mm or more, else 12;
// the spacing at least 50 mm, rounded down to whole 25 mm (the program's own rule)
constexpr std::array<int, 3> kBeamStirrupPhis = {8, 10, 12};
constexpr double kPreferredMinStirrupSpacing = 125;
constexpr double kMinStirrupSpacing = 50;
constexpr double kStirrupSpacingStep = 25;
// Straight leg beyond a hook's bend at least 5·φ — 8.4.1(2), Figure 8.1 b, c
constexpr double kHookLegDiameters = 5;
// Ends of the U-loops rounded up to whole 10 mm (the program's own rule)
constexpr double kBarEndStep = 10;
// The detail runs 150 mm past the U-loops' ends and 300 mm past node D, in whole
// 100 mm (the program's own rule)
constexpr double kDetailPastLoops = 150;
constexpr double kDetailPastNodeD = 300;
constexpr double kDetailLengthStep = 100;
// First beam stirrup at least 25 mm clear of the foot of the dap face plus cover (the program's own rule)
constexpr double kFirstStirrupClearance = 25;

// The model of the current arrangement and the areas it requires.
void ModelAgain(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches) {
  ModelGeometry(u, p, pitches.Of(u, p), r);
  MemberForces(u, p, r);
  RequiredAreas(u, r);
}

// Closed nib stirrups (Poz 4), pitch about 150 mm; J.3(3) asks 0.5·FEd/fyd
// unless the nib is short.

bool NibStirrups(const TUlaz& u, TProba& p, TRez& r) {
  const double c = u.Cnom;
  r.KratkiNos = kShortNibRatio * u.hk >= u.a1;
  r.AsPotrK = r.KratkiNos ? 0.0 : RequiredArea(kNibStirrupShare * r.VEd, r.fyd);
  const int nMin = NibStirrupsAtLeast(u, p.PhiH);
  p.PhiK = NibStirrupDiameter(u, r, p.PhiH);
  r.PhiK = p.PhiK;
  r.nK = std::max(nMin, BarCount(r.AsPotrK / (2 * BarArea(p.PhiK))));
  if (r.nK > kMaxBarsPerMark) {
    FailVariant(r, kMsgNibStirrups);
    return false;
  }
  r.AsOdabK = 2 * r.nK * BarArea(p.PhiK);
  r.xK1 = p.PhiH + c + kBarGap + p.PhiK / 2.0;
  r.sK = r.nK >= 2 ? (u.Kl - c - p.PhiK / 2.0 - r.xK1) / (r.nK - 1) : 0.0;
  return true;
}

// Additional horizontal U-loops of a short nib (Poz 5): 0.25·As,main — J.3(2).
void ShortNibLoops(TRez& r) {
  r.PhiU = kNibLoopMinPhi;
  r.nU = 0;
  r.AsPotrU = 0;
  r.AsOdabU = 0;
  if (!r.KratkiNos) return;
  r.AsPotrU = kShortNibLoopShare * std::max(r.AsOdabH, r.AsOdabM);
  for (int d : kBarSeries) {
    if (d < kNibLoopMinPhi || d > kNibLoopMaxPhi || r.nU != 0) continue;
    int n = BarCount(r.AsPotrU / (2 * BarArea(d)));
    if (n <= kNibLoopMaxCount) {
      r.PhiU = d;
      r.nU = std::max(1, n);
    }
  }
  if (r.nU == 0) {
    r.PhiU = kNibLoopMaxPhi;
    r.nU = CeilTol(r.AsPotrU / (2 * BarArea(kNibLoopMaxPhi)));
  }
  r.AsOdabU = 2 * r.nU * BarArea(r.PhiU);
}

// Asw/s from Zv2 spread over zm·cot θ — 6.2.3(3)
double AswRequired(double vEd, double zm, double cot, double fyd) {
  return vEd * kNewtonsPerKN / (zm * cot * fyd);
}

// s_l,max = min(300, 0.75·d) — 9.2.2(6)
double MaxStirrupSpacing(double h, double ym) {
  return std::min(kMaxStirrupSpacing, kStirrupSpacingFactor * (h - ym));
}

// Beam stirrups beyond the dap (Poz 6).
void BeamStirrups(const TUlaz& u, TRez& r, TDetalj& d) {
  r.AswPotr = AswRequired(r.VEd, r.Geo.zm, u.Cot, r.fyd);
  d.q = std::max(RhoWMin(u.fck, u.fyk) * u.b, r.AswPotr);
  d.slMax = MaxStirrupSpacing(u.h, r.Geo.ym);
  if (u.PhiS >= 1) {
    r.PhiS = u.PhiS;
  } else {
    r.PhiS = kBeamStirrupPhis.back();
    for (int phi : kBeamStirrupPhis) {
      if (2 * BarArea(phi) / d.q >= kPreferredMinStirrupSpacing) {
        r.PhiS = phi;
        break;
      }
    }
  }
  double s = std::min(d.slMax, 2 * BarArea(r.PhiS) / d.q);
  r.sS = std::max(kMinStirrupSpacing, RoundDownTo(kStirrupSpacingStep, s));
}

// Anchorage of the U-loops beyond the dap stirrups — 8.4.
void LoopAnchorage(const TUlaz& u, const TProba& p, TRez& r) {
  double sigma = r.ZhEd * kNewtonsPerKN / r.AsOdabH;
  r.fbdH = BondStrength(p.PhiH, u.h, r.Geo.yh, r.fctdB);
  r.lbrqdH = BasicAnchorageLength(p.PhiH, r.fbdH, sigma);
  r.lbdH = std::max(MinAnchorageLength(p.PhiH, r.lbrqdH), r.lbrqdH);
  r.xKrajH = RoundUpTo(kBarEndStep, r.Geo.xE + r.Geo.bV / (2 * r.CosVil) + r.lbdH);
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
  double sigma = r.ZEd * kNewtonsPerKN / r.AsOdabM;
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
  r.DM = RoundUpTo(kDetailStep, std::max(r.DminM, r.DM));
  r.l1 = StraightToNodeC(r);
  double leg = std::max(r.lbdM - r.l1, kHookLegDiameters * p.PhiM) + r.DM / 2;
  double room = u.h - c - p.PhiV - p.PhiM - r.Geo.yM1;
  r.lKuka = RoundUpTo(kDetailStep, std::min(leg, room));
  return true;
}

// Bends of the U-loops — 8.3(3).
void LoopBends(const TUlaz& u, const TProba& p, TRez& r) {
  r.FbtH = r.ZhEd / (2 * p.nH);
  double ab = p.PhiK + u.Cnom + p.PhiH / 2.0;
  if (p.nH > 1) ab = std::min(r.Geo.sH / 2, ab);
  double fcdLimit = BendFcdLimit(u.AlfaCC, u.GamaC, r.fcd);
  r.DminH = MinMandrelDiameter(p.PhiH, fcdLimit, ab, r.FbtH);
  r.DH = RoundUpTo(kDetailStep, std::max(r.DminH, MandrelDiameter(p.PhiH)));
}

// Length of the detail and the first beam stirrup.
void DetailLength(const TUlaz& u, TRez& r) {
  r.Ld = RoundUpTo(kDetailLengthStep, std::max(r.xKrajH + kDetailPastLoops, r.xD + kDetailPastNodeD));
  if (u.Ldet > 0) r.Ld = std::max(r.Ld, u.Ldet);
  // Inclined stirrups: the foot of the last one.
  double x = InclinedStirrups(u) ? r.Geo.xE + (r.Geo.yh - u.Cnom) * r.Geo.TgVil + r.Geo.bV / (2 * r.CosVil)
                                 : r.Geo.xE + r.Geo.bV / 2;
  r.xS1 = RoundUpTo(kDetailStep,
                    std::max(DapOutline(u, r).FootX() + u.Cnom + kFirstStirrupClearance, x) + r.sS / 2);
}

}  // namespace

void RequiredAreas(const TUlaz& u, TRez& r) {
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
  r.AsPotrV = RequiredArea(r.ZvkEd, r.fyd);
  r.AsPotrM = std::max(RhoMin(r.fctm, u.fyk) * u.b * r.Geo.zm, RequiredArea(r.ZEd, r.fyd));
}

int NibStirrupsAtLeast(const TUlaz& u, int phiH) {
  double lK = u.Kl - 2 * u.Cnom - phiH;
  return std::max(kMinNibStirrups, FloorTol(lK / kNibStirrupPitch) + 1);
}

int NibStirrupDiameter(const TUlaz& u, const TRez& r, int phiH) {
  if (u.PhiK != 0) return u.PhiK;
  const bool shortNib = kShortNibRatio * u.hk >= u.a1;
  const double required = shortNib ? 0.0 : RequiredArea(kNibStirrupShare * (u.F1 - u.F2), r.fyd);
  const int nMin = NibStirrupsAtLeast(u, phiH);
  for (int d : kBarSeries)
    if (d >= kNibStirrupMinPhi && d <= kNibStirrupMaxPhi && 2 * BarArea(d) * nMin >= required) return d;
  return kNibStirrupMinPhi;
}

bool DetailBars(const TUlaz& u, TProba& p, TRez& r, int minLoops, TDetalj& d, TLoopPitchCache& pitches,
                bool reselectLoops) {
  if (!NibStirrups(u, p, r)) return false;
  ModelAgain(u, p, r, pitches);
  if (reselectLoops && r.AsPotrH > r.AsOdabH && SelectLoops(u, p, r, minLoops, pitches)) {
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
