// Inside the search: the steps of one variant, the choice of each bar group,
// the detailing, the checks and the bar list. Only the design library's own
// sources include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "design/design.h"
#include "design/materials.h"
#include "design/model.h"

namespace kavrok {

// The pitches of U-loops one search asks for again and again (one cover, one
// or two kinds of nib stirrups, a few diameters): LoopPitch, the last pitch
// of each diameter kept. Owned by the search of one calculation and handed
// down to its steps; it holds nothing that changes what they work out.
class TLoopPitchCache {
 public:
  double operator()(double c, int phiK, int phiH) {
    if (phiH < 0 || phiH > kMostPhi) return LoopPitch(c, phiK, phiH);
    TKept& k = kept_[phiH];
    if (k.phiK != phiK || k.c != c) k = {c, phiK, LoopPitch(c, phiK, phiH)};
    return k.pitch;
  }
  // The pitch of the U-loops of the arrangement `p`.
  double Of(const TUlaz& u, const TProba& p) { return (*this)(u.Cnom, p.PhiK, p.PhiH); }

 private:
  static constexpr int kMostPhi = 50;
  struct TKept {
    double c = 0;
    int phiK = -1;  // none kept
    double pitch = 0;
  };
  TKept kept_[kMostPhi + 1];
};

// Every field of `r` to that of `from`; a list that `from` leaves empty
// keeps the storage it had in `r`, since every variant of a search fills the
// lists again.
void StartFrom(const TRez& from, TRez& r);
// What every variant of an input starts from: the input rules applied, the
// material values and the values of the model that no arrangement changes.
// False when a rule fails.
bool StartOfVariants(const TUlaz& u, TRez& start);
// The start arrangement of every variant (and the top bars of `r`).
TProba StartArrangement(const TUlaz& u, TRez& r, int minLoops);
// The diameters, counts and areas provided of U-loops, dap stirrups and main
// bars of the arrangement `p`, into the result.
void TakeArrangement(const TProba& p, TRez& r);
// The areas the ties of the current model require: U-loops, dap stirrups
// (along their axis), main bars with at least ρmin — 6.5.3, 9.2.1.1.
void RequiredAreas(const TUlaz& u, TRez& r);

// Ends a variant: the message goes to Greske and the result becomes invalid.
void FailVariant(TRez& r, const std::string& message);

// U-loop diameter and count (fewest loops first, then the thinnest bar).
bool SelectLoops(const TUlaz& u, TProba& p, TRez& r, int minLoops, TLoopPitchCache& pitches);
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
// With `reselectLoops` false the U-loops stay as they are even when short.
bool DetailBars(const TUlaz& u, TProba& p, TRez& r, int minLoops, TDetalj& d, TLoopPitchCache& pitches,
                bool reselectLoops = true);
// The diameter of the closed nib stirrups: the fixed one, else the thinnest of
// 8 to 14 mm whose least count (about every 150 mm) carries 0.5·FEd/fyd — J.3(3)
// (fyd of `r`).
int NibStirrupDiameter(const TUlaz& u, const TRez& r, int phiH);
// The least number of closed nib stirrups: about every 150 mm, at least two.
int NibStirrupsAtLeast(const TUlaz& u, int phiH);

// One variant up to and including the detailing, without its checks and bar
// list; false when it failed. `reach` as for CalculateVariant.
bool VariantUpToChecks(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, TDetalj& d, int& reach,
                       TLoopPitchCache& pitches);
// The same from `start`, the state every variant of `u` begins with (input
// rules passed, material values, fixed model values), instead of working it
// out again; `start` may be `r` itself.
bool VariantUpToChecks(const TUlaz& u, const TRez& start, TRez& r, int minLoops, int maxPhiM, TDetalj& d,
                       int& reach, TLoopPitchCache& pitches);
// The design checks and the two closing notes.
void DesignChecks(const TUlaz& u, const TDetalj& d, TRez& r);
// Shear limit of the nib 0.5·b·d·ν1·fcd — 6.2.2(6)
double VNibMax(double b, double d, double ni1, double fcd);
// The checks that choose the bars and would fail, one bit each (CheckBit).
uint32_t FailingBarChecks(const TUlaz& u, const TDetalj& d, TRez& r);
constexpr uint32_t CheckBit(ECheck c) { return 1u << static_cast<unsigned>(c); }
// The wider search over arrangements, run when no variant of the search
// passes: the lightest arrangement (steel mass; on a tie, fewer bars) of
// U-loops φ10…φ32 as many as stand in the nib, dap stirrups φ10…φ25 and main
// bars φ12…φ32 in one or two layers, also more than the force needs, whose
// every check that chooses bars passes; the secondary bars follow the rules
// of every design. A fixed diameter or count of a group is the only one
// weighed. Writes it into `r` with its checks and bar list
// (ProsirenaPretraga) and returns true; false, `r` untouched, when none passes.
// With `keepFailing`, when none passes, the first arrangement it could detail
// (the lightest by its bound) is written instead, and true returned.
bool WiderSearch(const TUlaz& u, const TRez& start, TRez& r, TLoopPitchCache& pitches,
                 bool keepFailing = false);
// Whether every check that chooses the bars would pass, without appending them.
bool ChecksPass(const TUlaz& u, const TDetalj& d, TRez& r);

// Bar marks and bars.
size_t AddPosition(TRez& r, EMark mark, int phi, const std::string& uloga, const std::string& naziv);
void AddBar(TRez& r, EMark mark, int phi, std::initializer_list<TT3> tocke, double rsav);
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
void MakeStirrup(TRez& r, EMark mark, int phi, const TStirrupBox& box, const TStirrupPlane& plane);
void BuildBarList(const TUlaz& u, TRez& r);
void SumPositions(TRez& r);

// Largest number of bars of one mark a sane design can need.
inline constexpr int kMaxBarsPerMark = 1000;

}  // namespace kavrok
