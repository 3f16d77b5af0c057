// The wider search: when none of the sixteen variants passes, arrangements
// of U-loops, dap stirrups and main bars beyond those the variants reach.
//
// For each combination of the three diameters the counts start at the least
// that carry the ties of their own model (a fixed point: more bars move the
// model) and grow only where a failing check asks for more of that group
// (anchorage and bends, stresses in service). Combinations are judged in the
// order of a lower bound of their steel mass, and the search stops as soon
// as that bound exceeds the mass of the lightest design found.
#include <algorithm>
#include <array>
#include <vector>

#include "design/bargeom.h"
#include "design/cracking.h"
#include "design/search.h"

namespace kavrok {

namespace {

constexpr std::array<int, 8> kLoopPhis = {10, 12, 14, 16, 20, 25, 28, 32};
constexpr std::array<int, 6> kStirrupPhis = {10, 12, 14, 16, 20, 25};
constexpr std::array<int, 7> kMainPhis = {12, 14, 16, 20, 25, 28, 32};
// Rows of U-loops tried at most; the check of the nib's height decides long before.
constexpr int kMostLoops = 16;
// Dap stirrups at most.
constexpr int kMostStirrups = 24;
// Rounds of the fixed point of the counts, and of the chord depth.
constexpr int kCountRounds = 8;
constexpr int kChordRounds = 8;
// Steps of growing counts for one combination of diameters.
constexpr int kMostSteps = 24;
// The lower bound of the mass is taken a little low: the model the bound is
// worked out on precedes the detailing.
constexpr double kBoundMargin = 0.97;
// How far a bound scaled by the designs found is trusted (see WiderSearch):
// fully, the scale being the smallest ratio of mass to bound found.
constexpr double kTrust = 1.0;
// The detail runs at least 300 mm past node D; a hook's leg is at least 5·φ (as the detailing has them).
constexpr double kPastNodeD = 300;
constexpr double kHookLeg = 5;

struct TCandidate {
  TProba P;
  double Bound = 0;  // lower bound of the steel mass [kg]
  size_t Index = 0;  // place in the enumeration
};

// The checks that more bars of a group can mend.
constexpr uint32_t kMoreLoops = CheckBit(ECheck::LoopTie) | CheckBit(ECheck::LoopBend) |
                                CheckBit(ECheck::LoopStress) | CheckBit(ECheck::LoopCracking);
constexpr uint32_t kMoreStirrups =
    CheckBit(ECheck::StirrupTie) | CheckBit(ECheck::StirrupStress) | CheckBit(ECheck::StirrupCracking);
constexpr uint32_t kMoreMainBars =
    CheckBit(ECheck::MainTie) | CheckBit(ECheck::MainAnchorage) | CheckBit(ECheck::MainStress);

double SteelLimit(const TUlaz& u) { return SteelStressLimit(u.fyk); }

int LoopsFor(double area, int phi) { return std::max(1, BarCount(area / (2 * BarArea(phi)))); }
int StirrupsFor(double area, int phi) {
  return std::max(kDapStirrups.MinCount, BarCount(area / (kDapStirrups.Legs * BarArea(phi))));
}
int MainBarsFor(double area, int phi) { return std::max(2, BarCount(area / BarArea(phi))); }
// Two layers at most.
int MostMainBars(const TUlaz& u, const TProba& p) {
  return 2 * std::max(2, BarsPerLayer(p.PhiV, p.PhiM, u.Cnom, u.b));
}

// The model of the arrangement `p` with the chord depth at its fixed point,
// and the areas it requires; false when the geometry is impossible.
bool Model(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    const double before = p.hPojas;
    ModelGeometry(u, p, pitches.Of(u, p), r);
    if (!GeometryPossible(r)) return false;
    TieForces(u, p, r);  // θ and DEd follow with the detailing
    if (p.hPojas == before) break;
  }
  RequiredAreas(u, r);
  return true;
}

// A lower bound of the steel of the three groups [kg]: U-loops with two legs
// from the end face past the dap stirrups by the least anchorage length
// (8.4.4(1)), closed dap stirrups around the section, main bars from their
// hook at the dap face to the end of the detail past node D with the least
// hook leg (8.4.1(2)).
double MassBound(const TUlaz& u, const TProba& p, const TRez& r) {
  const double c = u.Cnom;
  const double loop =
      2 * std::max(0.0, r.Geo.xE + r.Geo.bV / 2 - c - p.PhiH + std::max(10.0 * p.PhiH, 100.0));
  const double height = InclinedStirrups(u) ? u.h - r.hz : u.h;
  const double stirrup =
      2 * std::max(0.0, height - 2 * c - 2 * p.PhiV) + 2 * std::max(0.0, u.b - 2 * c - 2 * p.PhiV);
  const double end = r.xD + kPastNodeD - c;  // the detail's end, less the cover
  const double hook = DapOutline(u, r).FaceX(r.Geo.yM1) + c + p.PhiM / 2.0;
  const double main = std::max(0.0, end - hook) + kHookLeg * p.PhiM;
  // The two top bars along the detail, and the nib's closed stirrups.
  const double top = std::max(0.0, end - c - r.PhiG);
  const double nib =
      2 * std::max(0.0, u.b - 2 * c - 2 * p.PhiK) + 2 * std::max(0.0, u.hk - 2 * c - 2 * p.PhiK);
  const double mm = BarMassPerMetre(p.PhiH) * p.nH * loop + BarMassPerMetre(p.PhiV) * p.nV * stirrup +
                    BarMassPerMetre(p.PhiM) * p.nM * main + BarMassPerMetre(r.PhiG) * r.nG * top +
                    BarMassPerMetre(p.PhiK) * NibStirrupsAtLeast(u, p.PhiH) * nib;
  return kBoundMargin * mm / 1000;
}

// Strut D is surely flatter than 30° (its check fails beyond its tolerance):
// tan θ = zk/a below tan 30° by more than the check forgives, without the
// arc tangent.
bool StrutTooFlat(const TRez& r) {
  constexpr double kTan30 = 0.57735026918962573;  // 1/√3
  constexpr double kSafe = 1 - 1e-5;
  static_assert(kMinStrutAngleDeg == 30);
  return r.Geo.zk / std::max(1.0, r.Geo.a) < kTan30 * kSafe;
}

// The least counts of one combination of diameters: a fixed point of the
// model and the counts it asks for. False when the combination cannot carry
// its ties within the counts the bar list can hold.
// A fixed count of a group is the only one weighed; with `keepFailing`
// nothing is left out for a failing check.
bool LeastCounts(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches, bool keepFailing) {
  p.nH = u.nH > 0 ? u.nH : 1;
  p.nM = u.nM > 0 ? u.nM : 2;  // the stirrups as FirstBound counted them
  if (p.nV > kMostStirrups || p.nH > kMostLoops || p.nM > MostMainBars(u, p)) return false;
  for (int round = 0; round < kCountRounds; ++round) {
    if (!Model(u, p, r, pitches, 1)) return false;
    const int nH = u.nH > 0 ? u.nH : std::max(p.nH, LoopsFor(r.AsPotrH, p.PhiH));
    const int nM = u.nM > 0 ? u.nM : std::max(p.nM, MainBarsFor(r.AsPotrM, p.PhiM));
    if (nH > kMostLoops || nM > MostMainBars(u, p)) return false;
    if (nH == p.nH && nM == p.nM) break;
    p.nH = nH;
    p.nM = nM;
  }
  if (keepFailing) return true;
  // What more bars of any group only make worse, failing at the least counts:
  // the U-loops above the top chord, the slope of strut D.
  if (!CheckPasses(true, TEd{r.Geo.yGore + p.PhiH / 2.0}, TRd{r.Geo.yB})) return false;
  return !StrutTooFlat(r);
}

// The design of the arrangement `p` up to its checks in `r`; false when it
// cannot be detailed.
bool Detail(const TUlaz& u, const TRez& start, TProba& p, TRez& r, TDetalj& d, TLoopPitchCache& pitches) {
  StartFrom(start, r);
  const TProba counts = p;
  p = StartArrangement(u, r, 1);
  p.PhiH = counts.PhiH;
  p.nH = counts.nH;
  p.PhiV = counts.PhiV;
  p.nV = counts.nV;
  p.PhiM = counts.PhiM;
  p.nM = counts.nM;
  p.PhiK = NibStirrupDiameter(u, r, p.PhiH);
  // The chord depth from where the counts' model left it: the same start,
  // and so the same design, whenever this arrangement is worked out.
  if (counts.hPojas > 0) p.hPojas = counts.hPojas;
  if (!Model(u, p, r, pitches, kChordRounds)) return false;
  TakeArrangement(p, r);
  return DetailBars(u, p, r, 1, d, pitches, /*reselectLoops=*/false);
}

// The diameters of a group: its series, or the fixed one where the series has it.
// The counts a failing check asks for at least: one more bar, or as many
// more as its value over its limit says where that value falls as the
// group's force is shared by more bars (anchorage and bends, stresses).
void GrowCounts(const TUlaz& u, const TRez& r, uint32_t failing, TProba& p) {
  auto atLeast = [](int n, double ratio) {
    return std::max(n + 1, static_cast<int>(std::min(ratio, 1e3) * n));  // rounded down
  };
  int nH = p.nH, nV = p.nV, nM = p.nM;
  if (failing & CheckBit(ECheck::LoopTie)) nH = std::max(nH + 1, LoopsFor(r.AsPotrH, p.PhiH));
  if (failing & CheckBit(ECheck::LoopBend)) {
    const double room = u.b - 2 * (std::max(p.PhiV, p.PhiK) + u.Cnom) - p.PhiH;
    nH = std::max(nH, room > 0 ? atLeast(p.nH, r.DminH / room) : p.nH + 1);
  }
  if (failing & CheckBit(ECheck::LoopStress))
    nH = std::max(nH, atLeast(p.nH, r.Uporaba.SigHk / SteelLimit(u)));
  if (failing & CheckBit(ECheck::LoopCracking)) nH = std::max(nH, p.nH + 1);
  if (failing & CheckBit(ECheck::StirrupTie)) nV = std::max(nV + 1, StirrupsFor(r.AsPotrV, p.PhiV));
  if (failing & CheckBit(ECheck::StirrupStress))
    nV = std::max(nV, atLeast(p.nV, r.Uporaba.SigVk / SteelLimit(u)));
  if (failing & CheckBit(ECheck::StirrupCracking)) nV = std::max(nV, p.nV + 1);
  if (failing & CheckBit(ECheck::MainTie)) nM = std::max(nM + 1, MainBarsFor(r.AsPotrM, p.PhiM));
  if (failing & CheckBit(ECheck::MainAnchorage)) {
    const double room = r.l1 + r.lKuka - r.DM / 2;
    nM = std::max(nM, room > 0 ? atLeast(p.nM, r.lbdM / room) : p.nM + 1);
  }
  if (failing & CheckBit(ECheck::MainStress))
    nM = std::max(nM, atLeast(p.nM, r.Uporaba.SigMk / SteelLimit(u)));
  p.nH = nH;
  p.nV = nV;
  p.nM = nM;
}

// Checks that more bars of any group only make worse, failing already at
// the fewest: the slope of strut D and the shear of the nib (the U-loops'
// centroid can only rise, the stirrups' axis only move away), and the outer
// edge of the bearing inside the U-loop of this diameter.
bool Passable(const TUlaz& u, const TProba& p, const TRez& r) {
  if (StrutTooFlat(r)) return false;
  if (!CheckPasses(true, TEd{u.F1 - u.F2}, TRd{VNibMax(u.b, u.h - r.Geo.yh, r.Ni1, r.fcd)})) return false;
  if (!CheckPasses(false, TEd{r.xF - u.Lp / 2}, TRd{p.PhiH + u.Cnom})) return false;
  return true;
}

// The first bound of a combination of diameters: its model with one U-loop
// and two main bars asks for fewer bars than any it settles on (more bars
// only move the model against them), and the lengths of MassBound that no
// count shortens. False when even that model is impossible.
// With `keepFailing` (fixed counts) nothing is left out for a failing check.
bool FirstBound(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches, bool keepFailing,
                double& bound) {
  p.nH = 1;
  p.nM = 2;
  // The dap stirrups carry VEd along their axis whatever the model: their count is known now.
  const double vEd = u.F1 - u.F2;
  p.nV =
      u.nV > 0 ? u.nV : StirrupsFor(RequiredArea(InclinedStirrups(u) ? vEd / r.CosVil : vEd, r.fyd), p.PhiV);
  if (p.nV > kMostStirrups) return false;
  if (!Model(u, p, r, pitches, 1)) return false;
  if (!keepFailing && !Passable(u, p, r)) return false;
  TProba least = p;
  least.nH = u.nH > 0 ? u.nH : LoopsFor(r.AsPotrH, p.PhiH);
  least.nM = u.nM > 0 ? u.nM : MainBarsFor(r.AsPotrM, p.PhiM);
  if (least.nH > kMostLoops || least.nM > MostMainBars(u, p)) return false;
  const double c = u.Cnom;
  const TDap dap = DapOutline(u, r);
  // The stirrups' axis lies behind the dap face at the top of the section at least.
  const double xE = std::min(r.Geo.xE, std::max(0.0, dap.FaceX(u.h)) + r.Geo.dxV);
  const double loop = 2 * std::max(0.0, xE - c - p.PhiH + std::max(10.0 * p.PhiH, 100.0));
  const double height = InclinedStirrups(u) ? u.h - r.hz : u.h;
  const double stirrup =
      2 * std::max(0.0, height - 2 * c - 2 * p.PhiV) + 2 * std::max(0.0, u.b - 2 * c - 2 * p.PhiV);
  const double main = std::max(0.0, xE + kPastNodeD - 2 * c - dap.FootX() - p.PhiM) + kHookLeg * p.PhiM;
  const double mm = BarMassPerMetre(p.PhiH) * least.nH * loop + BarMassPerMetre(p.PhiV) * p.nV * stirrup +
                    BarMassPerMetre(p.PhiM) * least.nM * main;
  bound = kBoundMargin * mm / 1000;
  return true;
}

// A lower bound of the steel of a detailed design [kg]: the U-loops' legs to
// their ends, the main bars from the hook to the end of the detail with the
// hook's leg, the closed dap stirrups and the two top bars along the detail.
double DetailedBound(const TUlaz& u, const TRez& r) {
  const double c = u.Cnom;
  const double loop = 2 * std::max(0.0, r.xKrajH - c - r.PhiH);
  const double main = std::max(0.0, r.Ld - c - r.xKuka - r.PhiM) + r.lKuka;
  const double height = InclinedStirrups(u) ? u.h - r.hz : u.h;
  const double stirrup =
      2 * std::max(0.0, height - 2 * c - 2 * r.PhiV) + 2 * std::max(0.0, u.b - 2 * c - 2 * r.PhiV);
  const double top = std::max(0.0, r.Ld - 2 * c - r.PhiG);
  const double mm = BarMassPerMetre(r.PhiH) * r.nH * loop + BarMassPerMetre(r.PhiV) * r.nV * stirrup +
                    BarMassPerMetre(r.PhiM) * r.nM * main + BarMassPerMetre(r.PhiG) * r.nG * top;
  return kBoundMargin * mm / 1000;
}

template <size_t N>
void Diameters(int fixed, const std::array<int, N>& series, std::vector<int>& out) {
  out.clear();
  for (int d : series)
    if (fixed == 0 || fixed == d) out.push_back(d);
}

}  // namespace

bool WiderSearch(const TUlaz& u, const TRez& start, TRez& r, TLoopPitchCache& pitches, bool keepFailing) {
  // Checks that no bar changes: the bearing's node and its inner edge.
  const double sigmaC = u.F1 * kNewtonsPerKN / (u.Lp * u.bp);
  if (!keepFailing) {
    if (!CheckPasses(true, TEd{sigmaC}, TRd{NodeStressLimit(kNodeK2, start.Ni, start.fcd)})) return false;
    if (!CheckPasses(false, TEd{u.Kl - (u.Lp / 2 + start.xF)}, TRd{u.Cnom})) return false;
  }
  std::vector<int> loops, stirrups, mains;
  Diameters(u.PhiH, kLoopPhis, loops);
  Diameters(u.PhiV, kStirrupPhis, stirrups);
  Diameters(u.PhiM, kMainPhis, mains);

  // Each combination on the model of its fewest bars: a first bound. The
  // model writes every value it reads, so one start serves them all. The
  // trial design and the list keep their storage on the thread.
  thread_local TRez trial;
  thread_local std::vector<TCandidate> candidates;
  candidates.clear();
  StartFrom(start, trial);
  const TProba startArrangement = StartArrangement(u, trial, 1);
  for (int phiV : stirrups)
    for (int phiH : loops) {
      const int phiK = NibStirrupDiameter(u, trial, phiH);
      for (int phiM : mains) {
        TCandidate c;
        c.P = startArrangement;
        c.P.PhiH = phiH;
        c.P.PhiV = phiV;
        c.P.PhiM = phiM;
        c.P.PhiK = phiK;
        if (!FirstBound(u, c.P, trial, pitches, keepFailing, c.Bound)) continue;
        candidates.push_back(c);
      }
    }
  // In the order of the bound, and of the enumeration on equal bounds: a
  // heap, since the search mostly stops long before the last.
  for (size_t i = 0; i < candidates.size(); ++i) candidates[i].Index = i;
  const auto later = [](const TCandidate& a, const TCandidate& b) {
    return a.Bound > b.Bound || (a.Bound == b.Bound && a.Index > b.Index);
  };
  std::make_heap(candidates.begin(), candidates.end(), later);

  bool found = false, detailed = false;
  TProba best, firstDetailed;
  double bestMass = 0;
  size_t bestBars = 0;
  // The bounds leave out the secondary bars and take every length short;
  // the designs found say by how much at least (the smallest ratio of a
  // design's mass to its bounds), and a combination whose bound, so scaled,
  // is not below the lightest design, is not weighed.
  double firstScale = 1, countsScale = 1;
  for (auto end = candidates.end(); end != candidates.begin(); --end) {
    std::pop_heap(candidates.begin(), end, later);
    const TCandidate& c = *(end - 1);
    if (found && c.Bound * firstScale * kTrust > bestMass) break;
    TProba p = c.P;
    p.hPojas = startArrangement.hPojas;
    if (!LeastCounts(u, p, trial, pitches, keepFailing)) continue;
    const double countsBound = MassBound(u, p, trial);
    if (found && countsBound * countsScale * kTrust > bestMass) continue;
    for (int step = 0; step < kMostSteps; ++step) {
      TProba tried = p;
      TDetalj d;
      if (!Detail(u, start, tried, trial, d, pitches)) break;
      if (!detailed) {
        detailed = true;
        firstDetailed = p;
      }
      const uint32_t failing = FailingBarChecks(u, d, trial);
      if (failing == 0) {
        if (found && DetailedBound(u, trial) > bestMass) break;
        BuildBarList(u, trial);
        const size_t bars = trial.Sipke.size();
        const double first = c.Bound > 0 ? trial.Masa / c.Bound : 1;
        const double counts = countsBound > 0 ? trial.Masa / countsBound : 1;
        firstScale = found ? std::min(firstScale, first) : first;
        countsScale = found ? std::min(countsScale, counts) : counts;
        if (!found || trial.Masa < bestMass || (trial.Masa == bestMass && bars < bestBars)) {
          found = true;
          best = p;
          bestMass = trial.Masa;
          bestBars = bars;
        }
        break;
      }
      // Only more bars of a group can mend what fails here.
      if (failing & ~(kMoreLoops | kMoreStirrups | kMoreMainBars)) break;
      // A fixed count does not grow.
      if (((failing & kMoreLoops) && u.nH > 0) || ((failing & kMoreStirrups) && u.nV > 0) ||
          ((failing & kMoreMainBars) && u.nM > 0))
        break;
      GrowCounts(u, trial, failing, p);
      if (p.nH > kMostLoops || p.nV > kMostStirrups || p.nM > MostMainBars(u, p)) break;
      if (found && MassBound(u, p, trial) > bestMass) break;
    }
  }
  if (!found && !(keepFailing && detailed)) return false;

  TDetalj d;
  Detail(u, start, found ? best : firstDetailed, r, d, pitches);
  DesignChecks(u, d, r);
  BuildBarList(u, r);
  r.ProsirenaPretraga = true;
  return true;
}

}  // namespace kavrok
