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
  // The bearing: 0 on a bedding layer (mortar bed or elastomeric pad), 1 dry;
  // fbed the design strength of the bedding [MPa], 0 when not given.
  int32_t Lezaj = 0;
  double fbed = 0;
  // The loads: 0 the design values F1, F2, H above; 1 characteristic actions,
  // from which F1, F2 and H are derived (ApplyActions).
  int32_t Djelovanja = 0;
  double Gk1 = 0;           // reaction, permanent
  double Qk1 = 0;           // reaction, variable
  double Gk2 = 0;           // the part of Gk1 applied at the top edge above the bearing
  double Qk2 = 0;           // the part of Qk1 applied there
  int32_t KategorijaQ = 0;  // category of the variable action (EKategorijaQ)
  double GamaG = 1.35;
  double GamaQ = 1.5;
  int32_t Kombinacija = 0;  // 0: expression 6.10; 1: the less favourable of 6.10a and 6.10b
  double EtaH = 0.2;        // HEd as a share of FEd,1, in every combination
  double wmax = 0.3;        // crack width for the control of cracking [mm]
  // Fixed counts of the U-loops, the dap stirrups and the main bars, 0 =
  // automatic: with any of them the wider search designs (FixedCounts).
  int32_t nH = 0;
  int32_t nV = 0;
  int32_t nM = 0;

  bool operator==(const TUlaz&) const = default;
};

// Whether a count of bars is fixed: the design is then the lightest
// arrangement of the wider search with that count.
inline bool FixedCounts(const TUlaz& u) { return u.nH != 0 || u.nV != 0 || u.nM != 0; }

// Every field to the built-in example.
void SetDefaultInput(TUlaz& u);
// Strength from a class text such as "C30/37"; on failure fck is unchanged.
bool ParseConcreteClass(std::string_view text, double& fck);

}  // namespace kavrok
