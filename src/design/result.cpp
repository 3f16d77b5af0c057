/*
 * Records checks and messages in a calculation result and finds marks and bars by the number in
 * Poz, which links the two lists.
 */
#include "design/result.h"

#include "design/spares.h"

namespace kavrok {

bool CheckPasses(bool manje, TEd ed, TRd rd) {
  // With Rd = 400, Ed passes up to 400.0004, or down to 399.9996 when manje is false; Rd = 0
  // leaves no slack.
  return manje ? ed.Value <= rd.Value * 1.000001 : ed.Value >= rd.Value * 0.999999;
}

bool AddCheck(TRez& r, std::string_view opis, std::string_view clanak, bool manje, TEd ed, TRd rd,
              std::string_view jedinica) {
  TProvjera& p = TSpares<TProvjera>::Append(r.Provjere);
  // Every field is set, so nothing the element held before can remain.
  p.Opis.assign(opis);
  p.Clanak.assign(clanak);
  p.Jedinica.assign(jedinica);
  p.Ed = ed.Value;
  p.Rd = rd.Value;
  p.Manje = manje;
  p.Zadovoljava = CheckPasses(manje, ed, rd);
  return p.Zadovoljava;
}

void AddMessage(TNizStr& list, const std::string& text) { list.push_back(text); }

bool AllChecksPass(const TRez& r) {
  if (!r.OK) return false;
  // With no checks listed, OK alone decides.
  for (const TProvjera& p : r.Provjere)
    if (!p.Zadovoljava) return false;
  return true;
}

namespace {

// The pointer aims into r.Pozicije, so it is valid only until that list reallocates or is cleared.
const TPozicija* MarkNumbered(const TRez& r, int32_t poz) {
  for (const TPozicija& p : r.Pozicije)
    if (p.Poz == poz) return &p;
  return nullptr;
}

}  // namespace

const TPozicija* FindMark(const TRez& r, EMark mark) { return MarkNumbered(r, MarkNumber(mark)); }

const TPozicija* MarkOf(const TRez& r, const TSipka& bar) { return MarkNumbered(r, bar.Poz); }

const TSipka* FirstBar(const TRez& r, EMark mark) {
  for (const TSipka& s : r.Sipke)
    if (s.Poz == MarkNumber(mark)) return &s;
  return nullptr;
}

}  // namespace kavrok
