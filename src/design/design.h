// The design of a dapped end: the public call. Validation, selection of the
// reinforcement by a search over variants, detailing, design checks and the
// bar list all happen inside `Calculate`.
#pragma once

#include <cstddef>

#include "design/input.h"
#include "design/result.h"

namespace kavrok {

// The public calculation: the first variant that passes every check the bars
// can change; when none does, the lightest arrangement of the wider search
// that does, else the first valid variant, else the first. With a fixed count
// (FixedCounts) the wider search alone, holding that count.
void Calculate(const TUlaz& u, TRez& r);
// The lightest arrangement of the wider search that passes every check the
// bars can change, whether or not a variant passes (fixed diameters and
// counts held): what is offered beside the variants. False, and `r` not a
// design, when none passes.
bool WiderArrangement(const TUlaz& u, TRez& r);
// One complete variant: minimum number of U-loops (1 to 4) and the largest
// automatic main-bar diameter.
void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM);
// The same; `reach` gets the largest main-bar diameter the automatic choice
// took (0 when none): every smaller maximum that is still at least `reach`
// gives the same variant.
void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, int& reach);

// HEd ≥ 0.2·FEd,1 where friction and shrinkage are not known better (customary, no clause)
inline constexpr double kCustomaryHorizontalShare = 0.2;
// HEd below that share of FEd,1: the window warns and the report says so.
inline bool HorizontalShareLow(const TUlaz& u) { return kCustomaryHorizontalShare * u.F1 - 1e-6 > u.H; }

// How the window, the report and the summary say that the bars come from the wider search.
inline constexpr const char* kWiderSearchText = "Armatura iz proširene pretrage";

// Empties the result and applies the input rules; false when any fails.
bool ValidateInput(const TUlaz& u, TRez& r);

// The design checks, each named by the row it has in TRez::Provjere.
enum class ECheck {
  BearingPressure,   // bearing stress, CCT node — 6.5.4(4)b
  StrutAtNodeA,      // strut D at node A, CCT — 6.5.4(4)b
  StrutCracked,      // strut D in cracked concrete — 6.5.2(2)
  StrutAtNodeB,      // strut D at node B, CTT — 6.5.4(4)c
  TopChord,          // top compression chord — 6.5.4(4)a
  StrutAngle,        // slope of strut D, at least 30° (the model's own rule)
  NibShear,          // shear of the nib — 6.2.2(6)
  WebStrut,          // web strut of the beam — 6.2.3(3)
  LoopTie,           // area of the U-loops, tie Zh — 6.5.3
  StirrupTie,        // area of the dap stirrups, tie Zv — 6.5.3
  MainTie,           // area of the main bars, tie Z — 6.5.3, 9.2.1.1
  NibTies,           // nib stirrups, or for a short nib its extra loops — J.3
  BeamStirrups,      // Asw/s of the beam stirrups — 6.2.3, 9.2.2
  StirrupSpacing,    // spacing of the beam stirrups — 9.2.2(6)
  BearingOuterEdge,  // outer edge of the bearing inside the U-loop (detailing)
  BearingInnerEdge,  // inner edge of the bearing clear of the dap face (detailing)
  LoopBend,          // mandrel of the U-loops within their legs — 8.3(3)
  MainAnchorage,     // anchorage of the main bars — 8.4.4
  LoopsInNib,        // the U-loops within the depth of the nib (detailing)
  BearingStress,     // bearing stress σEd ≤ fRd — 10.9.5.2(2); no bar changes it
  BearingLength,     // net bearing length a1 ≥ a1,min within L — 10.9.5.2(1), Table 10.2; the same
  // Only with characteristic actions given:
  LoopStress,       // σs,k of the U-loops ≤ 0.8·fyk — 7.2(5)
  StirrupStress,    // σs,k of the dap stirrups ≤ 0.8·fyk — 7.2(5)
  MainStress,       // σs,k of the main bars ≤ 0.8·fyk — 7.2(5)
  LoopCracking,     // crack control of the U-loops, quasi-permanent — 7.3.3(2)
  StirrupCracking,  // crack control of the dap stirrups, quasi-permanent — 7.3.3(2)
};
// The checks of every design: the nineteen of the model and the two of the bearing.
inline constexpr size_t kCheckCount = 21;
// With characteristic actions the five of service follow.
inline constexpr size_t kServiceCheckCount = 5;
// Whether a check takes part in the choice of the bars (the bearing's cannot).
constexpr bool ChoosesBars(ECheck c) { return c != ECheck::BearingStress && c != ECheck::BearingLength; }
// A valid result whose every check that takes part in the choice of the bars
// passes: what the search looks for.
bool BarChecksPass(const TRez& r);
// The row of a check in TRez::Provjere.
constexpr size_t CheckRow(ECheck c) { return static_cast<size_t>(c); }

}  // namespace kavrok
