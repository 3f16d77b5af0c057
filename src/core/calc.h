// The design of a dapped end: validation, selection of the reinforcement by a
// search over variants, detailing, design checks and the bar list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "core/input.h"
#include "core/materials.h"
#include "core/model.h"
#include "core/result.h"

namespace kavrok {

// The public calculation: the first variant that passes every check, else the
// first valid one, else the first.
void Calculate(const TUlaz& u, TRez& r);
// One complete variant: minimum number of U-loops (1 to 4) and the largest
// automatic main-bar diameter.
void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM);
// The same; `reach` gets the largest main-bar diameter the automatic choice
// took (0 when none): every smaller maximum that is still at least `reach`
// gives the same variant.
void CalculateVariant(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, int& reach);

// Empties the result and applies the input rules; false when any fails.
bool ValidateInput(const TUlaz& u, TRez& r);
// Ends a variant: the message goes to Greske and the result becomes invalid.
void FailVariant(TRez& r, const std::string& message);

// U-loop diameter and count (fewest loops first, then the thinnest bar).
bool SelectLoops(const TUlaz& u, TProba& p, TRez& r, int minLoops);
// How stirrups are chosen: legs per stirrup, the diameters an automatic
// choice may take, the count it prefers not to exceed, the largest and the
// smallest count.
struct TStirrupRule {
  int Legs = 2;
  int MinPhi = 0, MaxPhi = 0;
  int PreferredMaxCount = 0, MaxCount = 0;
  int MinCount = 1;
};
// The dap stirrups (tie Zv).
inline constexpr TStirrupRule kDapStirrups{
    .Legs = 2, .MinPhi = 10, .MaxPhi = 20, .PreferredMaxCount = 4, .MaxCount = 8, .MinCount = 2};
// Diameter and count of stirrups for a required area: a fixed diameter
// (fixedPhi > 0) is taken whatever the count, else the thinnest bar within the
// preferred count, then within the largest count. False when none fits
// (phi and count unchanged, except for a fixed diameter).
bool SelectStirrups(const TStirrupRule& rule, int fixedPhi, double required, int& phi, int& count);
// Pieces needed for an area ratio: CeilTol(x − 1e-9), held to a sane range.
int BarCount(double x);

// Values of the detailing that the checks use and the result does not hold.
struct TDetalj {
  double q = 0;      // required Asw/s of the beam stirrups [mm2/mm]
  double slMax = 0;  // largest spacing of the beam stirrups [mm]
};
// Nib stirrups, U-loops again, short-nib loops, beam stirrups, anchorage,
// hooks, bends, detail length. False (with the variant failed) when the main
// bars cannot be placed in the width.
bool DetailBars(const TUlaz& u, TProba& p, TRez& r, int minLoops, TDetalj& d);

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
};
inline constexpr size_t kCheckCount = 19;
// The row of a check in TRez::Provjere.
constexpr size_t CheckRow(ECheck c) { return static_cast<size_t>(c); }

// One variant up to and including the detailing, without its checks and bar
// list; false when it failed. `reach` as for CalculateVariant.
bool VariantUpToChecks(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, TDetalj& d, int& reach);
// The same from `start`, the state every variant of `u` begins with (input
// rules passed, material values, fixed model values), instead of working it
// out again; `start` may be `r` itself.
bool VariantUpToChecks(const TUlaz& u, const TRez& start, TRez& r, int minLoops, int maxPhiM, TDetalj& d,
                       int& reach);
// The nineteen design checks and the two closing notes.
void DesignChecks(const TUlaz& u, const TDetalj& d, TRez& r);
// Whether all nineteen checks would pass, without appending them.
bool ChecksPass(const TUlaz& u, const TDetalj& d, TRez& r);

// Bar marks and bars.
size_t AddPosition(TRez& r, int poz, int phi, const std::string& uloga, const std::string& naziv);
void AddBar(TRez& r, int poz, int phi, std::initializer_list<TT3> tocke, double rsav);
void SetPositionShape(TPozicija& poz, std::initializer_list<TT2> oblik,
                      std::initializer_list<std::string> kote);
// Empties the checks, marks and bars of `r`, keeping their elements on this
// thread for the next ones written.
void KeepForReuse(TRez& r);
// The legs of a closed stirrup in its plane (bar axes): y of the left and
// right legs, z of the bottom and top ones.
struct TStirrupBox {
  double Left = 0, Right = 0, Bottom = 0, Top = 0;
};
// The plane of a stirrup: at x = X0 at the height Z0, moving Slope along x per
// unit of height below Z0 (0: a vertical stirrup).
struct TStirrupPlane {
  double X0 = 0;
  double Slope = 0;
  double Z0 = 0;
};
void MakeStirrup(TRez& r, int poz, int phi, const TStirrupBox& box, const TStirrupPlane& plane);
void BuildBarList(const TUlaz& u, TRez& r);
void SumPositions(TRez& r);

// Largest number of bars of one mark a sane design can need.
inline constexpr int kMaxBarsPerMark = 1000;

}  // namespace kavrok
