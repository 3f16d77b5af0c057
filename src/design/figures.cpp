/*
 * Condenses a result into a few figures for display. BarGroups collects counts and diameters from
 * the result, and BarsText turns one group into text. Utilisation reduces a check to one ratio, by
 * which GoverningCheck ranks the list. FailingChecks reads the stored Zadovoljava flag instead, so
 * a ratio slightly above 1 can still count as passed.
 */
#include "design/figures.h"

#include <limits>

namespace kavrok {

namespace {

// Pieces of a mark in the bar list, 0 when there is no such mark.
int32_t MarkCount(const TRez& r, EMark mark) {
  const TPozicija* p = FindMark(r, mark);
  return p ? p->Kom : 0;
}

double Ratio(double numerator, double denominator) {
  // A negative denominator takes the same path as zero, so a ratio never changes sign because of
  // it.
  if (denominator > 0) return numerator / denominator;
  return numerator > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::array<TBarGroup, kBarGroups> BarGroups(const TRez& r) {
  std::array<TBarGroup, kBarGroups> g = {{{"U-petlje"},
                                          {"Vilice kavroka"},
                                          {"Glavna armatura"},
                                          {"Vilice nosa"},
                                          {"Petlje nosa"},
                                          {"Vilice grede"},
                                          {"Gornja armatura"}}};
  if (!r.OK) return g;
  // phi, kom and the names in g are matched by position alone; a new group needs the same place in
  // all three.
  const int32_t phi[kBarGroups] = {r.PhiH, r.PhiV, r.PhiM, r.PhiK, r.PhiU, r.PhiS, r.PhiG};
  const int32_t kom[kBarGroups] = {r.nH, r.nV, r.nM, r.nK, r.nU, MarkCount(r, EMark::BeamStirrups), r.nG};
  for (size_t i = 0; i < g.size(); ++i) {
    g[i].Kom = kom[i];
    // A group without bars shows diameter 0 even if the result holds one.
    g[i].Phi = kom[i] > 0 ? phi[i] : 0;
  }
  return g;
}

std::string BarsText(const TBarGroup& s) {
  if (s.Kom <= 0) return "-";
  return std::to_string(s.Kom) + " fi" + std::to_string(s.Phi);
}

double Utilisation(const TProvjera& p) { return p.Manje ? Ratio(p.Ed, p.Rd) : Ratio(p.Rd, p.Ed); }

int GoverningCheck(const TRez& r) {
  int best = -1;
  double most = -1;
  for (size_t i = 0; i < r.Provjere.size(); ++i) {
    double u = Utilisation(r.Provjere[i]);
    // NaN never governs over a number; a NaN list yields the first check.
    if (best < 0 || u > most) {
      best = static_cast<int>(i);
      most = u;
    }
  }
  return best;
}

int FailingChecks(const TRez& r) {
  int n = 0;
  for (const TProvjera& p : r.Provjere) n += p.Zadovoljava ? 0 : 1;
  return n;
}

int DesignStatus(const TRez& r) {
  // Tested first, so a rejected input gives 2 whatever its check list holds.
  if (!r.OK) return 2;
  return AllChecksPass(r) ? 0 : 1;
}

}  // namespace kavrok
