// The public calculation: input rules, the search over variants and, inside
// each variant, the fixed-point choice of U-loops, dap stirrups and main bars.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "design/actions.h"
#include "design/bearing.h"
#include "design/search.h"

namespace kavrok {

namespace {

const char* const kMsgGeometry = "Nemoguća geometrija modela (a, zk ili zm nisu pozitivni).";
const char* const kMsgLoops = "Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje.";
const char* const kMsgStirrups = "Armatura vilica Zv ne može se smjestiti u najviše 8 vilica.";
const char* const kMsgMain = "Glavna armatura ZEd ne može se smjestiti u dva sloja.";
const char* const kNoteUnstable = "Odabir armature nije se u potpunosti stabilizirao - provjerite rezultat.";

constexpr int kMaxCycles = 25;
// The nib stirrups the iteration assumes until the detailing chooses them [mm]
constexpr int kStartPhiK = 10;
constexpr int kMinStableCycle = 4;

// Limits of the values the rules of the form leave open. They keep every
// loop and list of the calculation bounded and every number finite, and lie
// far outside any dapped end an engineer would design.
constexpr double kMaxDimension = 10000;            // mm: h, hk, b, Kl, a1, L, bp
constexpr double kMinCover = 10, kMaxCover = 200;  // mm
constexpr double kMaxDetailLength = 50000;         // mm
constexpr double kMaxForce = 100000;               // kN
constexpr double kMinGama = 1.0, kMaxGama = 3.0;
constexpr double kMinAlfaC = 0.5, kMaxAlfaC = 1.0;
constexpr double kMinFyk = 200, kMaxFyk = 1000;     // MPa
constexpr double kMaxBedding = 100;                 // MPa
constexpr double kMinGamaF = 1.0, kMaxGamaF = 2.0;  // γG, γQ
constexpr int kMaxDiameter = 50;                    // mm; the bond formula holds only well below 132 mm

bool InRange(double x, double lo, double hi) { return x >= lo && x <= hi; }

}  // namespace

void StartFrom(const TRez& from, TRez& r) {
  KeepForReuse(r);
  TNizStr greske = std::move(r.Greske), napomene = std::move(r.Napomene);
  std::vector<TProvjera> provjere = std::move(r.Provjere);
  std::vector<TPozicija> pozicije = std::move(r.Pozicije);
  std::vector<TSipka> sipke = std::move(r.Sipke);
  r = from;
  auto giveBack = [](auto& list, auto& storage) {
    if (!list.empty()) return;
    storage.clear();
    list = std::move(storage);
  };
  giveBack(r.Greske, greske);
  giveBack(r.Napomene, napomene);
  giveBack(r.Provjere, provjere);
  giveBack(r.Pozicije, pozicije);
  giveBack(r.Sipke, sipke);
}

namespace {

// Every field to its initial value, the lists emptied.
void ResetResult(TRez& r) {
  static const TRez kEmpty = [] {
    TRez e;
    e.OK = true;
    return e;
  }();
  StartFrom(kEmpty, r);
}

}  // namespace

bool StartOfVariants(const TUlaz& u, TRez& start) {
  if (!ValidateInput(u, start)) return false;
  MaterialValues(u, start);
  FixedModelValues(u, start);
  return true;
}

TProba StartArrangement(const TUlaz& u, TRez& r, int minLoops) {
  TProba p;
  p.PhiH = 16;
  p.nH = minLoops;
  p.PhiV = 12;
  p.nV = 3;
  p.PhiM = 25;
  p.nM = 3;
  p.PhiK = u.PhiK > 0 ? u.PhiK : kStartPhiK;
  p.hPojas = 0.1 * u.h;
  r.PhiG = u.PhiG > 0 ? u.PhiG : 14;
  r.nG = 2;
  return p;
}

namespace {

// Main-bar diameter: one layer with a wide clear distance first, else two.
// `reach` keeps the largest diameter chosen automatically so far.
bool SelectMainDiameter(const TUlaz& u, const TRez& r, int maxPhiM, TProba& p, int& reach) {
  if (u.PhiM >= 1) {
    p.PhiM = u.PhiM;
    return true;
  }
  for (int twoLayers = 0; twoLayers <= 1; ++twoLayers) {
    for (int d : kBarSeries) {
      if (d < 16 || d > maxPhiM) continue;
      int n = std::max(2, BarCount(r.AsPotrM / BarArea(d)));
      int fits =
          twoLayers ? 2 * BarsPerLayer(p.PhiV, d, u.Cnom, u.b) : BarsPerLayerWide(p.PhiV, d, u.Cnom, u.b);
      if (fits >= n) {
        p.PhiM = d;
        reach = std::max(reach, d);
        return true;
      }
    }
  }
  return false;
}

// The fixed-point iteration of U-loops, dap stirrups and main bars.
bool SelectionIteration(const TUlaz& u, TProba& p, TRez& r, int minLoops, int maxPhiM, bool& stable,
                        int& reach, TLoopPitchCache& pitches) {
  stable = false;
  reach = 0;
  // A fixed U-loop diameter is judged on the arrangement the iteration
  // settles on, as the automatic choice is: the forces of an early cycle,
  // worked out with the start arrangement, may be larger than the final
  // ones. While it does not suffice, the automatic choice stands in for it.
  bool loopsShort = false;
  // A cycle leaves θ and DEd to the model of the chosen arrangement; a
  // variant that fails here keeps those of its last cycle.
  bool strutPending = false;
  double zkAt = 0, aAt = 0;
  auto fail = [&](const char* message) {
    if (strutPending) StrutForce(zkAt, aAt, r);
    FailVariant(r, message);
    return false;
  };
  for (int cycle = 1; cycle <= kMaxCycles; ++cycle) {
    const TProba before = p;
    ModelGeometry(u, p, pitches.Of(u, p), r);
    if (!GeometryPossible(r)) return fail(kMsgGeometry);
    TieForces(u, p, r);
    strutPending = true;
    zkAt = r.Geo.zk;
    aAt = r.Geo.a;
    bool chosen = SelectLoops(u, p, r, minLoops, pitches);
    loopsShort = !chosen && u.PhiH != 0;
    if (loopsShort) {
      TUlaz automatic = u;
      automatic.PhiH = 0;
      chosen = SelectLoops(automatic, p, r, minLoops, pitches);
    }
    if (!chosen) return fail(kMsgLoops);
    r.AsPotrV = RequiredArea(r.ZvkEd, r.fyd);
    if (!SelectStirrups(kDapStirrups, u.PhiV, r.AsPotrV, p.PhiV, p.nV)) return fail(kMsgStirrups);
    // The lever arm zm stands for the effective depth.
    r.AsPotrM = std::max(RhoMin(r.fctm, u.fyk) * u.b * r.Geo.zm, RequiredArea(r.ZEd, r.fyd));
    if (!SelectMainDiameter(u, r, maxPhiM, p, reach)) return fail(kMsgMain);
    p.nM = std::max(2, BarCount(r.AsPotrM / BarArea(p.PhiM)));
    // More bars than two layers of the widest admissible beam could hold.
    if (p.nM > kMaxBarsPerMark) return fail(kMsgMain);
    bool same = p.PhiH == before.PhiH && p.nH == before.nH && p.PhiV == before.PhiV && p.nV == before.nV &&
                p.PhiM == before.PhiM && p.nM == before.nM;
    // A cycle is a function of the arrangement it starts from: once it gives
    // back that arrangement, chord depth included, every later cycle repeats
    // it to the last bit, and the stable end is reached now.
    bool repeats = same && p.hPojas == before.hPojas && p.PhiK == before.PhiK;
    if (same && (cycle >= kMinStableCycle || repeats)) {
      if (loopsShort) break;
      stable = true;
      return true;
    }
  }
  if (loopsShort) return fail(kMsgLoops);
  return true;
}

}  // namespace

bool VariantUpToChecks(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, TDetalj& d, int& reach,
                       TLoopPitchCache& pitches) {
  reach = 0;
  if (!StartOfVariants(u, r)) return false;
  return VariantUpToChecks(u, r, r, minLoops, maxPhiM, d, reach, pitches);
}

bool VariantUpToChecks(const TUlaz& u, const TRez& start, TRez& r, int minLoops, int maxPhiM, TDetalj& d,
                       int& reach, TLoopPitchCache& pitches) {
  reach = 0;
  if (&start != &r) StartFrom(start, r);
  TProba p = StartArrangement(u, r, minLoops);
  bool stable = false;
  if (!SelectionIteration(u, p, r, minLoops, maxPhiM, stable, reach, pitches)) {
    // A fixed nib-stirrup diameter whose loop pitch leaves the U-loops no
    // room in the iteration: the iteration runs as it does for the automatic
    // choice, from its start, and the fixed diameter is taken with the nib
    // stirrups, as the automatic one is, so that fixing the diameter the
    // automatic design chose gives that design.
    if (u.PhiK == 0 || u.PhiK == kStartPhiK || r.Greske.empty() || r.Greske.back() != kMsgLoops) return false;
    if (&start != &r)
      StartFrom(start, r);
    else if (!StartOfVariants(u, r))
      return false;
    p = StartArrangement(u, r, minLoops);
    p.PhiK = kStartPhiK;
    if (!SelectionIteration(u, p, r, minLoops, maxPhiM, stable, reach, pitches)) return false;
  }
  if (!stable) AddMessage(r.Napomene, kNoteUnstable);
  // The model of the chosen arrangement.
  ModelGeometry(u, p, pitches.Of(u, p), r);
  MemberForces(u, p, r);
  r.AsPotrH = RequiredArea(r.ZhEd, r.fyd);
  r.AsPotrV = RequiredArea(r.ZvkEd, r.fyd);
  TakeArrangement(p, r);
  return DetailBars(u, p, r, minLoops, d, pitches);
}

void TakeArrangement(const TProba& p, TRez& r) {
  r.PhiH = p.PhiH;
  r.nH = p.nH;
  r.PhiV = p.PhiV;
  r.nV = p.nV;
  r.PhiM = p.PhiM;
  r.nM = p.nM;
  r.AsOdabH = BarArea(p.PhiH) * 2 * p.nH;
  r.AsOdabV = BarArea(p.PhiV) * 2 * p.nV;
  r.AsOdabM = BarArea(p.PhiM) * p.nM;
}

int BarCount(double x) { return CeilTol(x - 1e-9); }

void FailVariant(TRez& r, const std::string& message) {
  AddMessage(r.Greske, message);
  r.OK = false;
  r.Napomene.clear();
  r.Provjere.clear();
  r.Pozicije.clear();
  r.Sipke.clear();
  r.Masa = 0;
}

bool ValidateInput(const TUlaz& u, TRez& r) {
  ResetResult(r);
  auto rule = [&r](bool fails, const char* message) {
    if (!fails) return;
    AddMessage(r.Greske, message);
    r.OK = false;
  };
  rule(!(u.h > 0) || !(u.b > 0) || !(u.hk > 0) || u.h <= u.hk,
       "Geometrija: mora vrijediti 0 < hk < h i b > 0.");
  rule(!(u.Kl > 0) || !(u.a1 > 0) || u.Kl <= u.a1, "Geometrija: mora vrijediti 0 < a1 < Kl.");
  rule(!(u.Lp > 0) || !(u.bp > 0) || u.bp > u.b, "Ležaj: mora vrijediti L > 0 i 0 < bp @< b.");
  rule(u.Kosi && (!(u.Alfa > 0) || u.Alfa > 60), "Kut kavroka mora biti u rasponu 0 < @a @< 60@o.");
  rule(!(u.F1 > 0), "FEd,1 mora biti veći od nule.");
  rule(!(u.F2 >= 0), "FEd,2 ne može biti negativna.");
  rule(u.F2 >= u.F1, "FEd,2 mora biti manja od FEd,1.");
  rule(!(u.H >= 0), "HEd ne može biti negativna (vlačna sila prema van).");
  rule(!(u.Cot >= 1) || u.Cot > 2.5, "cot@t mora biti u rasponu 1,0 do 2,5.");
  rule(!(u.fck >= 12) || u.fck > 90, "fck izvan područja 12 do 90 MPa.");
  // Values the rules above leave open. A NaN in a field that a rule above
  // already bounds from below is reported there only.
  rule(u.h > kMaxDimension || u.hk > kMaxDimension || u.b > kMaxDimension || u.Kl > kMaxDimension ||
           u.a1 > kMaxDimension || u.Lp > kMaxDimension || u.bp > kMaxDimension,
       "Geometrija: dimenzije h, hk, b, Kl, a1, L i bp ne smiju biti veće od 10000 mm.");
  rule(!InRange(u.Cnom, kMinCover, kMaxCover), "Zaštitni sloj cnom mora biti u rasponu 10 do 200 mm.");
  rule(!std::isfinite(u.Ldet) || u.Ldet > kMaxDetailLength,
       "Duljina detalja Ldet ne smije biti veća od 50000 mm.");
  rule(u.F1 > kMaxForce || u.F2 > kMaxForce || u.H > kMaxForce,
       "Sile FEd,1, FEd,2 i HEd ne smiju biti veće od 100000 kN.");
  rule(!InRange(u.GamaC, kMinGama, kMaxGama) || !InRange(u.GamaS, kMinGama, kMaxGama),
       "Parcijalni koeficijenti @g_{C} i @g_{S} moraju biti u rasponu 1,0 do 3,0.");
  rule(!InRange(u.AlfaCC, kMinAlfaC, kMaxAlfaC) || !InRange(u.AlfaCT, kMinAlfaC, kMaxAlfaC),
       "Koeficijenti @a_{cc} i @a_{ct} moraju biti u rasponu 0,5 do 1,0.");
  rule(!InRange(u.fyk, kMinFyk, kMaxFyk), "fyk izvan područja 200 do 1000 MPa.");
  // The bearing, the actions and the service checks; their defaults pass.
  rule(!(u.Lezaj == kBeddedBearing || u.Lezaj == kDryBearing), "Ležaj: vrsta ležaja mora biti 0 ili 1.");
  rule(!InRange(u.fbed, 0, kMaxBedding), "f_{bed} mora biti u rasponu 0 do 100 MPa (0 = nije zadano).");
  rule(!(u.Djelovanja == 0 || u.Djelovanja == 1), "Opterećenje: vrsta mora biti 0 ili 1.");
  rule(!(u.KategorijaQ >= 0 && u.KategorijaQ < kCategoryCount),
       "Kategorija promjenjivog djelovanja nije poznata (tablica A1.1).");
  rule(!(u.Kombinacija == 0 || u.Kombinacija == 1), "Kombinacija mora biti 6.10 (0) ili 6.10a/b (1).");
  if (ActionsGiven(u)) {
    rule(!InRange(u.Gk1, 0, kMaxForce) || !InRange(u.Qk1, 0, kMaxForce) || !InRange(u.Gk2, 0, kMaxForce) ||
             !InRange(u.Qk2, 0, kMaxForce),
         "Djelovanja Gk1, Qk1, Gk2 i Qk2 moraju biti u rasponu 0 do 100000 kN.");
    rule(u.Gk2 > u.Gk1 || u.Qk2 > u.Qk1, "Gk2 i Qk2 ne smiju biti veći od Gk1 i Qk1.");
    rule(!InRange(u.GamaG, kMinGamaF, kMaxGamaF) || !InRange(u.GamaQ, kMinGamaF, kMaxGamaF),
         "Parcijalni koeficijenti @g_{G} i @g_{Q} moraju biti u rasponu 1,0 do 2,0.");
  }
  rule(!InRange(u.EtaH, 0, 1), "@h_{H} (udio HEd u FEd,1) mora biti u rasponu 0 do 1.");
  rule(!(u.wmax == 0.2 || u.wmax == 0.3 || u.wmax == 0.4),
       "w_{max} mora biti 0,2, 0,3 ili 0,4 mm (tablice 7.2N i 7.3N).");
  rule(u.PhiH > kMaxDiameter || u.PhiV > kMaxDiameter || u.PhiM > kMaxDiameter || u.PhiK > kMaxDiameter ||
           u.PhiS > kMaxDiameter || u.PhiG > kMaxDiameter,
       "Promjer šipke ne smije biti veći od 50 mm (0 = automatski odabir).");
  rule(!InRange(u.nH, 0, kMaxBarsPerMark) || !InRange(u.nV, 0, kMaxBarsPerMark) ||
           !InRange(u.nM, 0, kMaxBarsPerMark),
       "Zadani broj šipki nH, nV i nM mora biti u rasponu 0 do 1000 (0 = automatski odabir).");
  return r.OK;
}

bool SelectStirrups(const TStirrupRule& rule, int fixedPhi, double required, int& phi, int& count) {
  auto pieces = [&](int d) { return std::max(rule.MinCount, BarCount(required / (rule.Legs * BarArea(d)))); };
  if (fixedPhi > 0) {
    phi = fixedPhi;
    count = pieces(fixedPhi);
    return count <= rule.MaxCount;
  }
  for (int limit : {rule.PreferredMaxCount, rule.MaxCount}) {
    for (int d : kBarSeries) {
      if (d < rule.MinPhi || d > rule.MaxPhi) continue;
      int n = pieces(d);
      if (n <= limit) {
        phi = d;
        count = n;
        return true;
      }
    }
  }
  return false;
}

bool SelectLoops(const TUlaz& u, TProba& p, TRez& r, int minLoops, TLoopPitchCache& pitches) {
  const int phiH0 = p.PhiH, nH0 = p.nH;
  const TGeometrija geometry0 = r.Geo;
  const double zhEd0 = r.ZhEd, asPotrH0 = r.AsPotrH;
  bool first = true;
  // Up to 20 mm first, then up to 25 mm. A candidate is judged on the
  // arrangement alone, so one that failed up to 20 mm fails again and the
  // second round weighs only the diameters above 20 mm.
  for (int largest : {20, 25}) {
    const int smallest = largest == 20 ? 12 : 21;
    int diameters[kBarSeries.size()];
    size_t count = 0;
    for (int d : kBarSeries)
      if (u.PhiH == 0 ? d >= smallest && d <= largest : u.PhiH == d && largest == 20) diameters[count++] = d;
    for (int j = minLoops; j <= 4 && count > 0; ++j) {
      for (size_t i = 0; i < count; ++i) {
        const int d = diameters[i];
        // Candidates differ only in φH and nH: the main-bar layers, the top
        // chord and the stirrup group are those of the first, and each is
        // judged without writing the model; the one chosen is written.
        if (first) {
          p.PhiH = d;
          p.nH = j;
          ModelGeometry(u, p, pitches.Of(u, p), r);
          first = false;
        }
        const double sH = pitches(u.Cnom, p.PhiK, d);
        double required = 0;
        if (LoopTrial(u, r, p.PhiK, d, j, sH, required) && j * 2 * BarArea(d) * 1.000000001 >= required) {
          p.PhiH = d;
          p.nH = j;
          LoopsMoved(u, p, sH, r);
          return true;
        }
      }
    }
  }
  p.PhiH = phiH0;
  p.nH = nH0;
  r.Geo = geometry0;
  r.ZhEd = zhEd0;
  r.AsPotrH = asPotrH0;
  return false;
}

void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM) {
  int reach = 0;
  CalculateVariant(u, r, minLoops, maxPhiM, reach);
}

void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, int& reach) {
  // Characteristic actions: the design values they give, whatever F1, F2
  // and H hold.
  if (ActionsGiven(u)) {
    TUlaz loads = u;
    if (ApplyActions(loads)) return CalculateVariant(loads, r, minLoops, maxPhiM, reach);
  }
  TDetalj d;
  TLoopPitchCache pitches;
  if (!VariantUpToChecks(u, r, minLoops, maxPhiM, d, reach, pitches)) return;
  DesignChecks(u, d, r);
  BuildBarList(u, r);
}

void Calculate(const TUlaz& u, TRez& r) {
  if (ActionsGiven(u)) {
    TUlaz loads = u;
    if (ApplyActions(loads)) return Calculate(loads, r);
  }
  // Input that breaks a rule: every variant ends at the rules.
  TRez start;
  if (!StartOfVariants(u, start)) {
    StartFrom(start, r);
    return;
  }
  TLoopPitchCache pitches;
  // Fixed counts: the wider search alone honours them. It gives the lightest
  // arrangement with them that passes, else the lightest it could detail,
  // whose failing checks say why; the variants only when it details none.
  if (FixedCounts(u) && WiderSearch(u, start, r, pitches, /*keepFailing=*/true)) return;
  // The variants are judged without writing out their checks and bars; only
  // the one returned is completed. The fallback is kept as its variant left
  // it, so that it need not be worked out again.
  TRez fallback;
  TDetalj fallbackDetail;
  bool haveFallback = false, fallbackValid = false;
  for (int minLoops = 1; minLoops <= 4; ++minLoops) {
    int reach = kMaxMainBar[0] + 1;
    for (int maxPhiM : kMaxMainBar) {
      // The same as the variant just judged, which neither passed nor
      // changes the fallback a second time.
      if (reach <= maxPhiM) continue;
      TDetalj d;
      bool valid = VariantUpToChecks(u, start, r, minLoops, maxPhiM, d, reach, pitches);
      if (valid && ChecksPass(u, d, r)) {
        DesignChecks(u, d, r);
        BuildBarList(u, r);
        return;
      }
      if (valid ? (!haveFallback || !fallbackValid) : !haveFallback) {
        fallback = r;
        fallbackDetail = d;
        haveFallback = true;
        fallbackValid = valid;
      }
    }
  }
  // None passes: the wider search, else the fallback.
  if (!FixedCounts(u) && WiderSearch(u, start, r, pitches)) return;
  StartFrom(fallback, r);
  if (fallbackValid) {
    DesignChecks(u, fallbackDetail, r);
    BuildBarList(u, r);
  }
}

bool WiderArrangement(const TUlaz& u, TRez& r) {
  if (ActionsGiven(u)) {
    TUlaz loads = u;
    if (ApplyActions(loads)) return WiderArrangement(loads, r);
  }
  TRez start;
  if (!StartOfVariants(u, start)) return false;
  TLoopPitchCache pitches;
  return WiderSearch(u, start, r, pitches);
}

}  // namespace kavrok
