/*
 * Designs are calculated for each pair of minimum loop count and largest main bar, then condensed
 * into TVariant rows that can be compared. CalculateVariants fills and marks the list;
 * WiderVariant takes that list and may move the mark to its own row, so it must run second. The
 * choice goes by search order, whereas the offer of a wider arrangement goes by mass.
 */
#include "runs/variants.h"

#include "base/numbers.h"
#include "design/design.h"
#include "design/materials.h"

namespace kavrok {

namespace {

TVariant Summarise(const TRez& r, int minLoops, int maxPhiM) {
  TVariant v;
  v.MinPetlji = minLoops;
  v.MaxPhiM = maxPhiM;
  v.OK = r.OK;
  v.Prolazi = AllChecksPass(r);
  v.ProlaziArmatura = BarChecksPass(r);
  if (!r.OK && !r.Greske.empty()) v.Poruka = r.Greske.front();
  v.Skupine = BarGroups(r);
  v.Neispunjene = FailingChecks(r);
  v.Mjerodavna = GoverningCheck(r);
  if (v.Mjerodavna >= 0) {
    const TProvjera& governing = r.Provjere[static_cast<size_t>(v.Mjerodavna)];
    v.MjerodavnaOpis = governing.Opis;
    v.Iskoristenost = Utilisation(governing);
    v.MjerodavnaProlazi = governing.Zadovoljava;
  }
  v.Masa = r.OK ? r.Masa : 0.0;
  return v;
}

}  // namespace

std::vector<TVariant> CalculateVariants(const TUlaz& u) {
  std::vector<TVariant> out;
  out.reserve(kMaxMainBar.size() * 4);
  TRez r;
  for (int minLoops = 1; minLoops <= 4; ++minLoops) {
    // Starting above the largest diameter forces a calculation for each new minLoops, so the copy
    // below never crosses loop counts or meets an empty list. If the first call sets reach to 20,
    // the rows for 25 and 20 are copies and 16 is calculated.
    int reach = kMaxMainBar[0] + 1;
    for (int maxPhiM : kMaxMainBar) {
      if (reach <= maxPhiM) {
        // The automatic choice never reached this maximum: the same variant.
        out.push_back(out.back());
        out.back().MaxPhiM = maxPhiM;
        continue;
      }
      CalculateVariant(u, r, minLoops, maxPhiM, reach);
      out.push_back(Summarise(r, minLoops, maxPhiM));
    }
  }
  // Marked after the list is full; otherwise copied rows would carry the mark too.
  out[static_cast<size_t>(ChosenVariant(out))].Odabrana = true;
  return out;
}

bool WiderVariant(const TUlaz& u, std::vector<TVariant>& v, TVariant& row) {
  TRez r;
  const int lightest = LightestPassingVariant(v);
  if (lightest < 0 || FixedCounts(u)) {
    Calculate(u, r);
    if (!r.ProsirenaPretraga) return false;
    // Zeros stand for both parameters, as this row belongs to no pair of the search.
    row = Summarise(r, 0, 0);
    row.Odabrana = true;
    for (TVariant& x : v) x.Odabrana = false;
  } else {
    // With a lightest variant of 100 kg, 94 kg is offered and 96 kg is not.
    if (!WiderArrangement(u, r) || r.Masa > (1 - kWiderSaving) * v[static_cast<size_t>(lightest)].Masa)
      return false;
    row = Summarise(r, 0, 0);
  }
  row.Prosirena = true;
  return true;
}

std::string WiderOfferText(const TVariant& wider, const TVariant& lightest) {
  // 180 kg against 200 kg gives 10 %; a zero mass gives 0 instead of a division by zero.
  const double saving = lightest.Masa > 0 ? 100 * (1 - wider.Masa / lightest.Masa) : 0;
  return "Proširena pretraga nalazi lakši raspored: " + FormatNum(1, wider.Masa) + " kg, " +
         FormatNum(1, saving) + " % lakši od najlakše varijante.";
}

int ChosenVariant(const std::vector<TVariant>& v) {
  int firstValid = -1;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].ProlaziArmatura) return static_cast<int>(i);
    if (v[i].OK && firstValid < 0) firstValid = static_cast<int>(i);
  }
  // With no valid variant the first still stands for the result; only an empty list gives -1.
  return firstValid >= 0 ? firstValid : (v.empty() ? -1 : 0);
}

int LightestPassingVariant(const std::vector<TVariant>& v) {
  int best = -1;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].ProlaziArmatura && (best < 0 || v[i].Masa < v[static_cast<size_t>(best)].Masa))
      best = static_cast<int>(i);
  return best;
}

}  // namespace kavrok
