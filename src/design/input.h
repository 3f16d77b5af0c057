// The design input of one dapped end.
//
// Geometry: x from the free end of the nib, y up from the soffit of the
// full-depth beam. Lengths mm, forces kN, strengths MPa, angles degrees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kavrok {

// The concrete class of the built-in example, and of an input whose class
// text names no class.
inline constexpr const char* kDefaultConcreteClass = "C30/37";

// A default record is the built-in example.
struct TUlaz {
  std::string Projekt = "Primjer";
  std::string Pozicija = "POS 1 - kavrok grede";
  std::string Projektant;
  bool Kosi = false;
  bool KosaArm = true;
  double Alfa = 30;
  double h = 800;
  double hk = 450;
  double b = 400;
  double Kl = 300;
  double a1 = 150;
  double Lp = 150;
  double bp = 300;
  double Ldet = 0;
  std::string Beton = kDefaultConcreteClass;
  double fck = 30;
  double fyk = 500;
  double GamaC = 1.5;
  double GamaS = 1.15;
  double AlfaCC = 1.0;
  double AlfaCT = 1.0;
  double Cnom = 30;
  double F1 = 350;
  double F2 = 0;
  double H = 70;
  double Cot = 1.25;
  int32_t PhiH = 0;
  int32_t PhiV = 0;
  int32_t PhiM = 0;
  int32_t PhiK = 0;
  int32_t PhiS = 0;
  int32_t PhiG = 0;

  bool operator==(const TUlaz&) const = default;
};

// Every field to the built-in example.
void SetDefaultInput(TUlaz& u);
// Strength from a class text such as "C30/37"; on failure fck is unchanged.
bool ParseConcreteClass(std::string_view text, double& fck);

}  // namespace kavrok
