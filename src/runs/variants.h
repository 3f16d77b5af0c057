// Every variant the search of Calculate weighs, for showing them side by side.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/figures.h"
#include "design/input.h"

namespace kavrok {

// One variant of the search: its two parameters and what came of it.
struct TVariant {
  int32_t MinPetlji = 0;                        // minimum number of U-loops, 1 to 4
  int32_t MaxPhiM = 0;                          // largest automatic main-bar diameter, 32, 25, 20 or 16
  bool OK = false;                              // the variant is a valid design
  bool Prolazi = false;                         // valid, and every check passes
  bool ProlaziArmatura = false;                 // valid, and every check the bars can change passes
  std::string Poruka;                           // the first message when not valid (markup)
  std::array<TBarGroup, kBarGroups> Skupine{};  // chosen bars of each group
  int32_t Neispunjene = 0;                      // number of failing checks
  int32_t Mjerodavna = -1;                      // index of the governing check, -1 when not valid
  std::string MjerodavnaOpis;                   // its description (markup)
  double Iskoristenost = 0;                     // its utilisation
  bool MjerodavnaProlazi = true;                // the governing check passes
  double Masa = 0;                              // steel mass [kg]
  bool Odabrana = false;                        // the variant Calculate returns
  bool Prosirena = false;                       // the row of the wider search, not one of the sixteen
};

// The sixteen variants in search order (minimum number of U-loops 1 to 4
// outer, largest main-bar diameter 32, 25, 20, 16 inner), the one Calculate
// returns marked: the first whose every check the bars can change passes,
// else the first valid, else the first.
std::vector<TVariant> CalculateVariants(const TUlaz& u);

// Index of the variant Calculate returns, by that rule.
int ChosenVariant(const std::vector<TVariant>& v);

// How much lighter than the lightest passing variant the wider search's
// arrangement must be to be offered beside it.
inline constexpr double kWiderSaving = 0.05;

// The row of the wider search beside the sixteen ("proširena pretraga"):
// - the design itself when Calculate takes it from the wider search (no
//   variant passes every check the bars can change, or a count is fixed):
//   marked Odabrana, and no variant of `v` is then;
// - else offered: its lightest arrangement when a variant passes and it is at
//   least kWiderSaving lighter than the lightest that does.
// False when there is no such row.
bool WiderVariant(const TUlaz& u, std::vector<TVariant>& v, TVariant& row);
// How the row of the wider search is named.
inline constexpr const char* kWiderRowText = "proširena pretraga";
// The line under the table that offers the row `wider`, lighter than the
// lightest passing variant `lightest`.
std::string WiderOfferText(const TVariant& wider, const TVariant& lightest);

// Index of the lightest variant whose every check the bars can change passes
// (the first of equal masses), -1 when none does.
int LightestPassingVariant(const std::vector<TVariant>& v);

}  // namespace kavrok
