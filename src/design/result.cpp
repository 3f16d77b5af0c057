#include "design/result.h"

#include "design/spares.h"

namespace kavrok {

bool CheckPasses(bool manje, double rd, double ed) {
  return manje ? ed <= rd * 1.000001 : ed >= rd * 0.999999;
}

bool AddCheck(TRez& r, std::string_view opis, std::string_view clanak, bool manje, double rd, double ed,
              std::string_view jedinica) {
  TProvjera& p = TSpares<TProvjera>::Append(r.Provjere);
  p.Opis.assign(opis);
  p.Clanak.assign(clanak);
  p.Jedinica.assign(jedinica);
  p.Ed = ed;
  p.Rd = rd;
  p.Manje = manje;
  p.Zadovoljava = CheckPasses(manje, rd, ed);
  return p.Zadovoljava;
}

void AddMessage(TNizStr& list, const std::string& text) { list.push_back(text); }

bool AllChecksPass(const TRez& r) {
  if (!r.OK) return false;
  for (const TProvjera& p : r.Provjere)
    if (!p.Zadovoljava) return false;
  return true;
}

const TPozicija* FindMark(const TRez& r, int poz) {
  for (const TPozicija& p : r.Pozicije)
    if (p.Poz == poz) return &p;
  return nullptr;
}

const TSipka* FirstBar(const TRez& r, int poz) {
  for (const TSipka& s : r.Sipke)
    if (s.Poz == poz) return &s;
  return nullptr;
}

}  // namespace kavrok
