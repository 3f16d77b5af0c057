// The design checks of a variant and its closing notes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

#include "base/mathfn.h"
#include "design/actions.h"
#include "design/bearing.h"
#include "design/cracking.h"
#include "design/search.h"

namespace kavrok {

namespace {

// Values of `manje` in the table below; CheckPasses gets them to know which way Ed and Rd are
// compared.
constexpr bool kAtMost = true;    // Ed ≤ Rd
constexpr bool kAtLeast = false;  // Ed ≥ Rd

// VEd ≤ 0.5·bw·d·ν·fcd at the nib — 6.2.2(6)
constexpr double kNibShearFactor = 0.5;
// More U-loops than this above one another earn a note (detailing advice)
constexpr int kLoopsWithoutNote = 2;

// Width of strut D at node A: bearing length and twice the U-loop centroid
// height above the nib soffit, projected.
double StrutWidthA(double lp, double e, double theta) {
  // With lp = 150, e = 40 and θ = 45° the width is 0.707·(150 + 80) ≈ 163 mm.
  return lp * math::Sin(theta) + 2 * e * math::Cos(theta);
}

// Width of strut D at node B.
double StrutWidthB(double c, double bV, double h, double yB, double theta) {
  // The max keeps the horizontal part at two covers or more, even if bV were negative. With c = 30
  // and bV = 100 it is 160 mm.
  return std::max(2 * c, 2 * c + bV) * math::Sin(theta) + 2 * (h - yB) * math::Cos(theta);
}

// VRd,max = b·z·ν1·fcd/(cot θ + tan θ) — 6.2.3(3), (6.9)
double VRdMaxWeb(double b, double zm, double ni1, double fcd, double cot) {
  // The divisor is smallest, 2, at cot θ = 1; at cot θ = 2.5 it is 2.9, so flatter struts carry
  // less. A zero cot is not handled here.
  return b * zm * ni1 * fcd / (cot + 1 / cot) / kNewtonsPerKN;
}

// Description, clause, sense and unit of each check, in the order of the list.
struct TCheckText {
  // Must equal the row's position in kChecks, since texts are fetched by CheckRow(id).
  ECheck id;
  std::string_view opis, clanak;
  bool manje;
  std::string_view jedinica;
};

// Keep the rows in ECheck order and the five service checks last: without characteristic actions
// the evaluation stops before them, and the remaining rows must still match their identifiers.
constexpr TCheckText kChecks[] = {
    {ECheck::BearingPressure, "Tlak na ležaju (CCT): @s_{c} = F_{Ed,1} / (b_{p}@xL)", "6.5.4(4)b", kAtMost,
     "MPa"},
    {ECheck::StrutAtNodeA, "Tlačni štap D u voru A (CCT): @s = D_{Ed} / (b_{p}@xw_{A})", "6.5.4(4)b", kAtMost,
     "MPa"},
    {ECheck::StrutCracked, "Tlačni štap D, raspucani beton: @s = D_{Ed} / (b@xw_{A})", "6.5.2(2)", kAtMost,
     "MPa"},
    {ECheck::StrutAtNodeB, "Tlačni štap D u voru B (CTT): @s = D_{Ed} / (b@xw_{B})", "6.5.4(4)c", kAtMost,
     "MPa"},
    {ECheck::TopChord, "Tlačni pojas uz gornji rub: @s = C_{Ed} / (b@x2(h-y_{B}))", "6.5.4(4)a", kAtMost,
     "MPa"},
    {ECheck::StrutAngle, "Nagib tlačnog štapa D (preporuka modela): @t @> 30@o", "model", kAtLeast, "@o"},
    {ECheck::NibShear, "Poprečna sila nosa: V_{Ed} @< 0,5@xb@xd@x@n@xf_{cd}", "6.2.2(6)", kAtMost, "kN"},
    {ECheck::WebStrut, "Tlačna dijagonala grede: V_{Ed} @< V_{Rd,max}", "6.2.3(3)", kAtMost, "kN"},
    {ECheck::LoopTie, "Armatura Z_{h,Ed} (U-petlje)", "6.5.3", kAtMost, "mm2"},
    {ECheck::StirrupTie, "Armatura Z_{v,Ed} / Z_{v,k,Ed} (vilice kavroka)", "6.5.3", kAtMost, "mm2"},
    {ECheck::MainTie, "Glavna armatura Z_{Ed}", "6.5.3, 9.2.1.1", kAtMost, "mm2"},
    {ECheck::NibTies, "Zatvorene vilice nosa A_{s,lnk} @> 0,5@xF_{Ed}/f_{yd}", "J.3", kAtMost, "mm2"},
    {ECheck::BeamStirrups, "Vilice grede A_{sw}/s (6.8; @r_{w,min})", "6.2.3, 9.2.2", kAtMost, "mm2/m"},
    {ECheck::StirrupSpacing, "Razmak vilica grede s @< s_{l,max}", "9.2.2(6)", kAtMost, "mm"},
    {ECheck::BearingOuterEdge, "Vanjski rub ležaja unutar U-petlje (x)", "detalj", kAtLeast, "mm"},
    {ECheck::BearingInnerEdge, "Unutarnji rub ležaja do lica kavroka", "detalj", kAtLeast, "mm"},
    {ECheck::LoopBend, "Promjer savijanja U-petlje (8.3) @< razmak krakova", "8.3(3)", kAtMost, "mm"},
    {ECheck::MainAnchorage, "Sidrenje glavne armature: l_{1}+l_{kuka} @> l_{bd}", "8.4.4", kAtMost, "mm"},
    {ECheck::LoopsInNib, "U-petlje stanu u visinu nosa (z_{gore} @< y_{B})", "detalj", kAtMost, "mm"},
    {ECheck::BearingStress, "Naprezanje na ležaju @s_{Ed} @< f_{Rd}", "10.9.5.2(2)", kAtMost, "MPa"},
    {ECheck::BearingLength, "Neto duljina ležaja a_{1} = F_{Ed,1}/(b_{1}@xf_{Rd}) @> a_{1,min}",
     "10.9.5.2(1), tab. 10.2", kAtMost, "mm"},
    {ECheck::LoopStress, "@s_{s,k} @< 0,8@xf_{yk}: Z_{h} (U-petlje)", "7.2(5)", kAtMost, "MPa"},
    {ECheck::StirrupStress, "@s_{s,k} @< 0,8@xf_{yk}: Z_{v} (vilice kavroka)", "7.2(5)", kAtMost, "MPa"},
    {ECheck::MainStress, "@s_{s,k} @< 0,8@xf_{yk}: Z (glavna armatura)", "7.2(5)", kAtMost, "MPa"},
    {ECheck::LoopCracking, "Pukotine Z_{h} (U-petlje): @f @< @f*_{s} ili s @< s_{max}", "7.3.3(2)", kAtMost,
     "mm"},
    {ECheck::StirrupCracking, "Pukotine Z_{v} (vilice kavroka): @f @< @f*_{s} ili s @< s_{max}", "7.3.3(2)",
     kAtMost, "mm"},
};
// 21 + 5 = 26 rows; a check added to the enum needs its row here and its count raised.
static_assert(std::size(kChecks) == kCheckCount + kServiceCheckCount);
static_assert(
    [] {
      // Catches two swapped rows, which the size check above would let through.
      for (size_t i = 0; i < std::size(kChecks); ++i)
        if (CheckRow(kChecks[i].id) != i) return false;
      return true;
    }(),
    "each check stands in the row its identifier names");

// The row of the nib ties for a short nib — J.3(2).
constexpr TCheckText kShortNibTies = {
    ECheck::NibTies, "Horizontalne petlje nosa A_{s,lnk} @> 0,25@xA_{s,main}", "J.3", kAtMost, "mm2"};

// The re-entrant corner in service: the characteristic and quasi-permanent
// combinations on the model of the design — 7.2, 7.3.
void ServiceValues(const TUlaz& u, TRez& r) {
  // A reference into `r`, reset first so that nothing from an earlier evaluation of the same
  // result survives.
  TUporaba& s = r.Uporaba;
  s = TUporaba{};
  s.Aktivna = true;
  const TLoads k = CharacteristicLoads(u), qp = QuasiPermanentLoads(u);
  s.F1k = k.F1;
  s.F2k = k.F2;
  s.Hk = k.H;
  s.F1qp = qp.F1;
  s.F2qp = qp.F2;
  s.Hqp = qp.H;
  // The vertical action on the ties is the net force F1 − F2. The geometry already in `r` is
  // reused, so the model must be complete before this runs.
  const TTieForces tk = TieForcesAt(u, r, k.F1 - k.F2, k.H);
  const TTieForces tq = TieForcesAt(u, r, qp.F1 - qp.F2, qp.H);
  s.ZhK = tk.Zh;
  s.ZvK = tk.Zv;
  s.ZK = tk.Z;
  s.ZhQp = tq.Zh;
  s.ZvQp = tq.Zv;
  // Stresses use the provided areas, not the required ones, so these must be set and nonzero. A
  // tie of 100 kN on 452 mm2 gives about 221 MPa.
  s.SigHk = s.ZhK * kNewtonsPerKN / r.AsOdabH;
  s.SigVk = s.ZvK * kNewtonsPerKN / r.AsOdabV;
  s.SigMk = s.ZK * kNewtonsPerKN / r.AsOdabM;
  // Quasi-permanent stresses feed the crack control, which covers the loops and dap stirrups; the
  // main bars have no such check and so no value here.
  s.SigHqp = s.ZhQp * kNewtonsPerKN / r.AsOdabH;
  s.SigVqp = s.ZvQp * kNewtonsPerKN / r.AsOdabV;
  // A single layer or stirrup gets 0, which CrackControl reads as "no spacing to judge", leaving
  // the diameter to decide.
  s.sH = r.nH > 1 ? r.Geo.sH : 0;
  s.sV = r.nV > 1 ? r.Geo.sV : 0;
  s.PhiMaxH = MaxBarDiameter(s.SigHqp, u.wmax);
  s.SMaxH = MaxBarSpacing(s.SigHqp, u.wmax);
  s.PhiMaxV = MaxBarDiameter(s.SigVqp, u.wmax);
  s.SMaxV = MaxBarSpacing(s.SigVqp, u.wmax);
}

// Computes the values of the checks and hands each, in the order of the list,
// to `sink` with its text.
template <class Sink>
void EvaluateChecks(const TUlaz& u, const TDetalj& d, TRez& r, Sink&& sink) {
  // Each call pairs two values with the text of their row. Calls must follow the order of ECheck,
  // because BarChecksPass later identifies a stored check by its index alone.
  auto check = [&sink](ECheck id, TEd ed, TRd rd) { sink(kChecks[CheckRow(id)], ed, rd); };
  const double c = u.Cnom;
  const double th = r.Theta;

  // Kept in `r` because the bearing checks further down reuse this stress for both the strength
  // and the minimum length.
  r.SigC = u.F1 * kNewtonsPerKN / (u.Lp * u.bp);
  check(ECheck::BearingPressure, TEd{r.SigC}, TRd{NodeStressLimit(kNodeK2, r.Ni, r.fcd)});
  // Needed before the next two stresses. They share this width but differ in thickness: the node
  // is as wide as the bearing (bp), the cracked strut as wide as the beam (b).
  r.wA = StrutWidthA(u.Lp, r.Geo.e, th);
  r.SigA = r.DEd * kNewtonsPerKN / (u.bp * r.wA);
  r.SigD = r.DEd * kNewtonsPerKN / (u.b * r.wA);
  check(ECheck::StrutAtNodeA, TEd{r.SigA}, TRd{NodeStressLimit(kNodeK2, r.Ni, r.fcd)});
  check(ECheck::StrutCracked, TEd{r.SigD}, TRd{CrackedStrutStressLimit(r.Ni, r.fcd)});
  r.wB = StrutWidthB(c, r.Geo.bV, u.h, r.Geo.yB, th);
  r.SigB = r.DEd * kNewtonsPerKN / (u.b * r.wB);
  check(ECheck::StrutAtNodeB, TEd{r.SigB}, TRd{NodeStressLimit(kNodeK3, r.Ni, r.fcd)});
  // The chord is taken as centred on node B, so its depth is twice the distance to the top: h =
  // 600 and yB = 550 give 100 mm.
  r.SigP = r.CEd * kNewtonsPerKN / ((u.h - r.Geo.yB) * 2 * u.b);
  check(ECheck::TopChord, TEd{r.SigP}, TRd{NodeStressLimit(kNodeK1, r.Ni, r.fcd)});
  check(ECheck::StrutAngle, TEd{th * 180 / std::numbers::pi}, TRd{kMinStrutAngleDeg});
  // Effective depth of the nib, from the top down to the loops' centroid; VNibMax needs it on the
  // next line.
  r.dNos = u.h - r.Geo.yh;
  r.VNosMax = VNibMax(u.b, r.dNos, r.Ni1, r.fcd);
  check(ECheck::NibShear, TEd{r.VEd}, TRd{r.VNosMax});
  r.VRdMax = VRdMaxWeb(u.b, r.Geo.zm, r.Ni1, r.fcd, u.Cot);
  check(ECheck::WebStrut, TEd{r.VEd}, TRd{r.VRdMax});
  check(ECheck::LoopTie, TEd{r.AsPotrH}, TRd{r.AsOdabH});
  check(ECheck::StirrupTie, TEd{r.AsPotrV}, TRd{r.AsOdabV});
  check(ECheck::MainTie, TEd{r.AsPotrM}, TRd{r.AsOdabM});
  // The short-nib text goes straight to the sink, as `check` would fetch the ordinary row. It
  // carries the same identifier, so the list keeps its length and order either way.
  if (r.KratkiNos)
    sink(kShortNibTies, TEd{r.AsPotrU}, TRd{r.AsOdabU});
  else
    check(ECheck::NibTies, TEd{r.AsPotrK}, TRd{r.AsOdabK});
  // Both sides are per metre of beam. Two legs of φ8 at 150 mm provide 2·50.3/150·1000 ≈ 670
  // mm2/m.
  check(ECheck::BeamStirrups, TEd{d.q * kMillimetresPerMetre},
        TRd{2 * BarArea(r.PhiS) / r.sS * kMillimetresPerMetre});
  check(ECheck::StirrupSpacing, TEd{r.sS}, TRd{d.slMax});
  // The distance from the loop's outer end to the bearing edge must hold the loop bar and the
  // cover.
  check(ECheck::BearingOuterEdge, TEd{r.xF - u.Lp / 2}, TRd{r.PhiH + c});
  check(ECheck::BearingInnerEdge, TEd{u.Kl - (u.Lp / 2 + r.xF)}, TRd{c});
  // Clear room for the bend between the loop's legs: b = 300, the thicker stirrup 10, cover 30 and
  // loop φ12 leave 300 − 80 − 12 = 208 mm.
  check(ECheck::LoopBend, TEd{r.DH}, TRd{u.b - 2 * (std::max(r.PhiV, r.PhiK) + c) - r.PhiH});
  // The hook length set in detailing includes the bend radius DM/2, while l1 starts where the bend
  // ends; the radius is taken off so that only straight lengths count.
  check(ECheck::MainAnchorage, TEd{r.lbdM}, TRd{r.l1 + r.lKuka - r.DM / 2});
  // Upper edge of the topmost loop, its axis height plus half a diameter.
  check(ECheck::LoopsInNib, TEd{r.Geo.yGore + r.PhiH / 2.0}, TRd{r.Geo.yB});

  // The bearing — 10.9.5.2: σEd is the stress of the CCT node's check.
  r.fRd = BearingStrength(u.Lezaj, r.fcd, u.fbed);
  // fRd must be set first, as it divides here; the bearing width bp serves as b1.
  r.a1Net = NetBearingLength(u.F1, u.bp, r.fRd);
  r.a1Min = MinNetBearingLength(r.SigC, r.fcd);
  check(ECheck::BearingStress, TEd{r.SigC}, TRd{r.fRd});
  // The plate must satisfy both lengths, so the larger governs: 59 mm from the force against a
  // table minimum of 110 mm demands 110 mm.
  check(ECheck::BearingLength, TEd{std::max(r.a1Net, r.a1Min)}, TRd{u.Lp});

  TUporaba& s = r.Uporaba;
  // Without characteristic actions the service values are cleared and the sink receives just the
  // first 21 checks.
  if (!ActionsGiven(u)) {
    s = TUporaba{};
    return;
  }
  ServiceValues(u, r);
  // One limit serves all three ties; fyk = 500 gives 400 MPa.
  const double limit = SteelStressLimit(u.fyk);
  check(ECheck::LoopStress, TEd{s.SigHk}, TRd{limit});
  check(ECheck::StirrupStress, TEd{s.SigVk}, TRd{limit});
  check(ECheck::MainStress, TEd{s.SigMk}, TRd{limit});
  // Ed and Rd are either diameters or spacings, whichever criterion CrackControl picked; both are
  // in mm, so one row and unit suit both.
  const TCrackControl loops = CrackControl(r.PhiH, s.sH, s.PhiMaxH, s.SMaxH);
  check(ECheck::LoopCracking, TEd{loops.Ed}, TRd{loops.Rd});
  const TCrackControl stirrups = CrackControl(r.PhiV, s.sV, s.PhiMaxV, s.SMaxV);
  check(ECheck::StirrupCracking, TEd{stirrups.Ed}, TRd{stirrups.Rd});
}

}  // namespace

// With b = 300, d = 450, ν = 0.55 and fcd = 20 this gives 742.5 kN.
double VNibMax(double b, double d, double ni1, double fcd) {
  return kNibShearFactor * b * d * ni1 * fcd / kNewtonsPerKN;
}

// Reads the stored checks, so DesignChecks must have filled them; failures of the two bearing
// checks are passed over.
bool BarChecksPass(const TRez& r) {
  if (!r.OK) return false;
  for (size_t i = 0; i < r.Provjere.size(); ++i)
    if (!r.Provjere[i].Zadovoljava && ChoosesBars(static_cast<ECheck>(i))) return false;
  return true;
}

// Judges the variant without storing any list entries. The evaluation does not stop at the first
// failure, so `r` holds the full set of computed values on either outcome.
bool ChecksPass(const TUlaz& u, const TDetalj& d, TRez& r) {
  bool all = true;
  EvaluateChecks(u, d, r, [&all](const TCheckText& t, TEd ed, TRd rd) {
    all = (!ChoosesBars(t.id) || CheckPasses(t.manje, ed, rd)) && all;
  });
  return all;
}

// Same evaluation as ChecksPass, but reports which checks failed as a bit set; 0 means that no
// bar-dependent check failed. The 26 checks fit in 32 bits.
uint32_t FailingBarChecks(const TUlaz& u, const TDetalj& d, TRez& r) {
  uint32_t failing = 0;
  EvaluateChecks(u, d, r, [&failing](const TCheckText& t, TEd ed, TRd rd) {
    if (ChoosesBars(t.id) && !CheckPasses(t.manje, ed, rd)) failing |= CheckBit(t.id);
  });
  return failing;
}

// Unlike the two functions above, this records the bearing checks' results too, with texts, and
// then adds the notes, which do not affect whether a variant passes.
void DesignChecks(const TUlaz& u, const TDetalj& d, TRez& r) {
  EvaluateChecks(u, d, r, [&r](const TCheckText& t, TEd ed, TRd rd) {
    AddCheck(r, t.opis, t.clanak, t.manje, ed, rd, t.jedinica);
  });
  // For FEd,1 = 300 kN the note appears below 60 kN; exactly 60 does not trigger it.
  if (HorizontalShareLow(u))
    AddMessage(r.Napomene,
               "HEd < 0,2@xFEd,1: ako nema točnijeg podatka o sili trenja/skupljanja, uobičajeno "
               "se uzima HEd @> 0,2@xFEd,1.");
  if (r.nH > kLoopsWithoutNote)
    AddMessage(r.Napomene, "Više od dvije U-petlje po visini nosa - razmotrite veći promjer.");
}

}  // namespace kavrok
