/*
 * Supplies a complete starting input for the calculation and extracts the first strength number
 * from a concrete class text.
 */
#include "core/input.h"

#include <cctype>

#include "core/numbers.h"

namespace kavrok {

void SetDefaultInput(TUlaz& u) {
  // Resets the whole record first, so fields not listed below keep no earlier value.
  u = TUlaz{};
  u.Projekt = "Primjer";
  u.Pozicija = "POS 1 - kavrok grede";
  u.Projektant.clear();
  u.Kosi = false;
  u.KosaArm = true;
  u.Alfa = 30;
  u.h = 800;
  u.hk = 450;
  u.b = 400;
  u.Kl = 300;
  u.a1 = 150;
  u.Lp = 150;
  u.bp = 300;
  u.Ldet = 0;
  u.Beton = kDefaultConcreteClass;
  u.fck = 30;
  u.fyk = 500;
  u.GamaC = 1.5;
  u.GamaS = 1.15;
  u.AlfaCC = 1.0;
  u.AlfaCT = 1.0;
  u.Cnom = 30;
  u.F1 = 350;
  u.F2 = 0;
  u.H = 70;
  u.Cot = 1.25;
  u.PhiH = u.PhiV = u.PhiM = u.PhiK = u.PhiS = u.PhiG = 0;
}

bool ParseConcreteClass(std::string_view text, double& fck) {
  // Positions count from 1; 0 means not found.
  size_t p = 0, q = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!p && std::toupper(static_cast<unsigned char>(c)) == 'C') p = i + 1;
    if (!q && c == '/') q = i + 1;
  }
  // For "C30/37" p is 1 and q is 4, so two characters from offset 1 give "30"; "C/37" fails.
  if (p > 0 && p + 1 < q) return ParseNumber(text.substr(p, q - p - 1), fck);
  return false;
}

}  // namespace kavrok
