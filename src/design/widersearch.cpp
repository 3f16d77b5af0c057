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

struct TCandidate {
  TProba P;
  double Bound = 0;  // lower bound of the steel mass [kg]
};

// The checks that more bars of a group can mend.
constexpr uint32_t kMoreLoops = CheckBit(ECheck::LoopTie) | CheckBit(ECheck::LoopBend) |
                                CheckBit(ECheck::LoopStress) | CheckBit(ECheck::LoopCracking);
constexpr uint32_t kMoreStirrups =
    CheckBit(ECheck::StirrupTie) | CheckBit(ECheck::StirrupStress) | CheckBit(ECheck::StirrupCracking);
constexpr uint32_t kMoreMainBars =
    CheckBit(ECheck::MainTie) | CheckBit(ECheck::MainAnchorage) | CheckBit(ECheck::MainStress);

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
    MemberForces(u, p, r);
    if (p.hPojas == before) break;
  }
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
  r.AsPotrV = RequiredArea(r.ZvkEd, r.fyd);
  r.AsPotrM = std::max(RhoMin(r.fctm, u.fyk) * u.b * r.Geo.zm, RequiredArea(r.ZEd, r.fyd));
  return true;
}

// A lower bound of the steel of the three groups [kg]: U-loops with two legs
// from the end face to the dap stirrups, closed dap stirrups around the
// section, main bars from their hook to node D.
double MassBound(const TUlaz& u, const TProba& p, const TRez& r) {
  const double c = u.Cnom;
  const double loop = 2 * std::max(0.0, r.Geo.xE - c - p.PhiH);
  const double height = InclinedStirrups(u) ? u.h - r.hz : u.h;
  const double stirrup =
      2 * std::max(0.0, height - 2 * c - 2 * p.PhiV) + 2 * std::max(0.0, u.b - 2 * c - 2 * p.PhiV);
  const double main = std::max(0.0, r.xD - u.Kl - c - p.PhiM);
  const double mm = BarMassPerMetre(p.PhiH) * p.nH * loop + BarMassPerMetre(p.PhiV) * p.nV * stirrup +
                    BarMassPerMetre(p.PhiM) * p.nM * main;
  return kBoundMargin * mm / 1000;
}

// The least counts of one combination of diameters: a fixed point of the
// model and the counts it asks for. False when the combination cannot carry
// its ties within the counts the bar list can hold.
// A fixed count of a group is the only one weighed.
bool LeastCounts(const TUlaz& u, TProba& p, TRez& r, TLoopPitchCache& pitches) {
  p.nH = u.nH > 0 ? u.nH : 1;
  p.nM = u.nM > 0 ? u.nM : 2;
  p.nV = u.nV > 0
             ? u.nV
             : StirrupsFor(RequiredArea(InclinedStirrups(u) ? (u.F1 - u.F2) / r.CosVil : u.F1 - u.F2, r.fyd),
                           p.PhiV);
  if (p.nV > kMostStirrups || p.nH > kMostLoops || p.nM > MostMainBars(u, p)) return false;
  for (int round = 0; round < kCountRounds; ++round) {
    if (!Model(u, p, r, pitches, 1)) return false;
    const int nH = u.nH > 0 ? u.nH : std::max(p.nH, LoopsFor(r.AsPotrH, p.PhiH));
    const int nM = u.nM > 0 ? u.nM : std::max(p.nM, MainBarsFor(r.AsPotrM, p.PhiM));
    if (nH > kMostLoops || nM > MostMainBars(u, p)) return false;
    if (nH == p.nH && nM == p.nM) return true;
    p.nH = nH;
    p.nM = nM;
  }
  return true;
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
  if (!Model(u, p, r, pitches, kChordRounds)) return false;
  r.PhiH = p.PhiH;
  r.nH = p.nH;
  r.PhiV = p.PhiV;
  r.nV = p.nV;
  r.PhiM = p.PhiM;
  r.nM = p.nM;
  r.AsOdabH = BarArea(p.PhiH) * 2 * p.nH;
  r.AsOdabV = BarArea(p.PhiV) * 2 * p.nV;
  r.AsOdabM = BarArea(p.PhiM) * p.nM;
  return DetailBars(u, p, r, 1, d, pitches, /*reselectLoops=*/false);
}

// The diameters of a group: its series, or the fixed one where the series has it.
template <size_t N>
void Diameters(int fixed, const std::array<int, N>& series, std::vector<int>& out) {
  out.clear();
  for (int d : series)
    if (fixed == 0 || fixed == d) out.push_back(d);
}

}  // namespace

bool WiderSearch(const TUlaz& u, const TRez& start, TRez& r, TLoopPitchCache& pitches, bool keepFailing) {
  std::vector<int> loops, stirrups, mains;
  Diameters(u.PhiH, kLoopPhis, loops);
  Diameters(u.PhiV, kStirrupPhis, stirrups);
  Diameters(u.PhiM, kMainPhis, mains);

  TRez trial;
  std::vector<TCandidate> candidates;
  candidates.reserve(loops.size() * stirrups.size() * mains.size());
  for (int phiV : stirrups)
    for (int phiH : loops)
      for (int phiM : mains) {
        StartFrom(start, trial);
        TCandidate c;
        c.P = StartArrangement(u, trial, 1);
        c.P.PhiH = phiH;
        c.P.PhiV = phiV;
        c.P.PhiM = phiM;
        c.P.PhiK = NibStirrupDiameter(u, trial, phiH);
        if (!LeastCounts(u, c.P, trial, pitches)) continue;
        c.Bound = MassBound(u, c.P, trial);
        candidates.push_back(c);
      }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.Bound < b.Bound; });

  bool found = false, detailed = false;
  TProba best, firstDetailed;
  double bestMass = 0;
  size_t bestBars = 0;
  for (const TCandidate& c : candidates) {
    if (found && c.Bound > bestMass) break;
    TProba p = c.P;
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
        BuildBarList(u, trial);
        const size_t bars = trial.Sipke.size();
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
      if (failing & kMoreLoops) {
        if (u.nH > 0) break;
        ++p.nH;
      }
      if (failing & kMoreStirrups) {
        if (u.nV > 0) break;
        ++p.nV;
      }
      if (failing & kMoreMainBars) {
        if (u.nM > 0) break;
        ++p.nM;
      }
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
