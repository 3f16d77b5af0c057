// Actions and their combinations (HRN EN 1990): the design values of the
// loads from characteristic actions, and the combinations of the
// serviceability checks.
#pragma once

#include <cstdint>

#include "design/input.h"

namespace kavrok {

// Categories of the variable action, in the order of TUlaz::KategorijaQ — EN 1990 Table A1.1
enum class EKategorijaQ : int32_t { A, B, C, D, E, F, G, H, Snijeg, Vjetar };
inline constexpr int32_t kCategoryCount = 10;

// ψ0 and ψ2 of a category — EN 1990 Table A1.1
struct TPsi {
  double Psi0 = 0;
  double Psi2 = 0;
};
TPsi Psi(int32_t kategorija);
// The category as the report and the controls name it: "A" … "H", "snijeg", "vjetar".
const char* CategoryName(int32_t kategorija);

// ξ of expression 6.10b — EN 1990 Table A1.2(B), recommended
inline constexpr double kXi = 0.85;

// Ed = γG·Gk + γQ·Qk — EN 1990 (6.10)
double Ed610(double gk, double qk, double gamaG, double gamaQ);
// Ed = γG·Gk + γQ·ψ0·Qk — EN 1990 (6.10a)
double Ed610a(double gk, double qk, double gamaG, double gamaQ, double psi0);
// Ed = ξ·γG·Gk + γQ·Qk — EN 1990 (6.10b)
double Ed610b(double gk, double qk, double gamaG, double gamaQ, double xi);
// Characteristic combination Gk + Qk — EN 1990 (6.14b)
double Ek(double gk, double qk);
// Quasi-permanent combination Gk + ψ2·Qk — EN 1990 (6.16b)
double Eqp(double gk, double qk, double psi2);

// The expression a design value comes from.
enum class EExpression { Given, E610, E610a, E610b };
// Its name in the report: "6.10", "6.10a", "6.10b" ("" for given design values).
const char* ExpressionName(EExpression e);

// The loads of one combination at the bearing: the reaction, its part at
// the top edge above the bearing and the horizontal force [kN].
struct TLoads {
  double F1 = 0;
  double F2 = 0;
  double H = 0;
};

// The ultimate limit state from the actions of `u` (Djelovanja = 1): 6.10,
// or the less favourable of 6.10a and 6.10b for the reaction (the part at
// the top edge then follows the same expression); H = ηH·F1.
TLoads UltimateLoads(const TUlaz& u, EExpression& used);
// The characteristic and the quasi-permanent combination, H = ηH·F1.
TLoads CharacteristicLoads(const TUlaz& u);
TLoads QuasiPermanentLoads(const TUlaz& u);

// True when `u` gives characteristic actions.
inline bool ActionsGiven(const TUlaz& u) { return u.Djelovanja == 1; }
// With actions given, F1, F2 and H to the ultimate limit state's loads;
// otherwise nothing changes. True when a value changed.
bool ApplyActions(TUlaz& u);

}  // namespace kavrok
