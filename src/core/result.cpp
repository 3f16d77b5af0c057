/*
 * Judges and stores design checks in a result, whose overall verdict needs both OK and every
 * stored check.
 */
#include "core/result.h"

namespace kavrok {

bool AddCheck(TRez& r, const std::string& opis, const std::string& clanak, bool manje, double rd,
              double ed, const std::string& jedinica) {
  TProvjera p;
  p.Opis = opis;
  p.Clanak = clanak;
  p.Jedinica = jedinica;
  p.Ed = ed;
  p.Rd = rd;
  p.Manje = manje;
  // The one-millionth margin lets rounding noise at equality pass: with rd 100, ed up to 100.0001
  // satisfies an upper limit.
  p.Zadovoljava = manje ? ed <= rd * 1.000001 : ed >= rd * 0.999999;
  r.Provjere.push_back(std::move(p));
  return r.Provjere.back().Zadovoljava;
}

void AddMessage(TNizStr& list, const std::string& text) { list.push_back(text); }

bool AllChecksPass(const TRez& r) {
  if (!r.OK) return false;
  for (const TProvjera& p : r.Provjere)
    if (!p.Zadovoljava) return false;
  return true;
}

}  // namespace kavrok
