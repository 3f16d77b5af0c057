// The design of a dapped end: validation, selection of the reinforcement by a
// search over variants, detailing, design checks and the bar list.
#pragma once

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
// Diameter and count of stirrups with `legs` legs for a required area.
bool SelectStirrups(int legs, int fixedPhi, int minPhi, int maxPhi, int maxCount,
                    int preferredMaxCount, int minCount, double required, int& phi, int& count);
// Pieces needed for an area ratio: CeilTol(x − 1e-9), held to a sane range.
int BarCount(double x);

// Values of the detailing that the checks use and the result does not hold.
struct TDetalj {
  double q = 0;       // required Asw/s of the beam stirrups [mm2/mm]
  double slMax = 0;   // largest spacing of the beam stirrups [mm]
};
// Nib stirrups, U-loops again, short-nib loops, beam stirrups, anchorage,
// hooks, bends, detail length. False (with the variant failed) when the main
// bars cannot be placed in the width.
bool DetailBars(const TUlaz& u, TProba& p, TRez& r, int minLoops, TDetalj& d);
// One variant up to and including the detailing, without its checks and bar
// list; false when it failed. `reach` as for CalculateVariant.
bool VariantUpToChecks(const TUlaz& u, TRez& r, int minLoops, int maxPhiM, TDetalj& d, int& reach);
// The nineteen design checks and the two closing notes.
void DesignChecks(const TUlaz& u, const TDetalj& d, TRez& r);
// Whether all nineteen checks would pass, without appending them.
bool ChecksPass(const TUlaz& u, const TDetalj& d, TRez& r);
// The verdict of one check, as AddCheck gives it (relative tolerance 1e-6).
bool CheckPasses(bool manje, double rd, double ed);

// Bar marks and bars.
int AddPosition(TRez& r, int poz, int phi, const std::string& uloga, const std::string& naziv);
void AddBar(TRez& r, int poz, int phi, TNizT3 tocke, double rsav);
void SetPositionShape(TPozicija& poz, TNizT2 oblik, TNizStr kote);
void MakeStirrup(TRez& r, int poz, int phi, double top, double bottom, double right, double left,
                 double k, double z0, double x0);
void BuildBarList(const TUlaz& u, TRez& r);
void SumPositions(TRez& r);

// Largest number of bars of one mark a sane design can need.
inline constexpr int kMaxBarsPerMark = 1000;

}  // namespace kavrok
