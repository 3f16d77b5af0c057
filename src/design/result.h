// The result of one calculation.
//
// Lengths and coordinates mm, forces kN, stresses MPa, areas mm2, angles
// radians, mass kg. Every reader tests OK first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "design/bargeom.h"
#include "design/markup.h"

namespace kavrok {

struct TProvjera {
  std::string Opis;      // description, markup
  std::string Clanak;    // clause, "detalj" or "model"
  std::string Jedinica;  // unit, markup
  double Ed = 0;
  double Rd = 0;
  bool Manje = true;  // true: Ed <= Rd is asked; false: Ed >= Rd
  bool Zadovoljava = false;

  bool operator==(const TProvjera&) const = default;
};

// The bar marks of a design, each by its role; the value is the number the
// bar list keeps in Poz and the schedule, drawings and exchange files print.
enum class EMark : int32_t {
  Loops = 1,             // horizontal U-loops of the nib (tie Zh)
  DapStirrups = 2,       // closed stirrups behind the dap face (tie Zv)
  MainBars = 3,          // bottom bars with the upward hook (tie Z)
  NibStirrups = 4,       // closed stirrups of the nib
  NibLoops = 5,          // additional horizontal U-loops of a short nib
  BeamStirrups = 6,      // stirrups of the beam beyond the dap
  TopBars = 7,           // top constructive bars
  InclinedStirrups = 8,  // stirrups parallel to an inclined dap face (tie Zv,k)
};
// The number of a mark, as TPozicija::Poz and TSipka::Poz hold it.
constexpr int32_t MarkNumber(EMark m) { return static_cast<int32_t>(m); }

struct TPozicija {
  int32_t Poz = 0;  // MarkNumber of its EMark
  int32_t Phi = 0;
  int32_t Kom = 0;
  double Duljina = 0;  // cut length of one piece, a multiple of 10
  std::string Naziv;
  std::string Uloga;  // "EDGE", "SHEAR" or "MAIN"
  TNizT2 Oblik;       // sketch for the schedule
  TNizStr Kote;       // one length text per segment of Oblik

  bool operator==(const TPozicija&) const = default;
};

struct TSipka {
  int32_t Poz = 0;
  int32_t Phi = 0;
  double Rsav = 0;  // bend radius of the bar axis
  TNizT3 Tocke;     // x along the beam, y across the width, z up

  bool operator==(const TSipka&) const = default;
};

// The geometry of the strut-and-tie model for an arrangement of bars: every
// value ModelGeometry writes, so that a search can keep and put back the
// whole of it by assignment.
struct TGeometrija {
  double sH = 0, yDole = 0, yGore = 0, yh = 0, e = 0;  // U-loops: pitch, lowest, highest, centroid, yh − hz
  double yM1 = 0, yM2 = 0, ym = 0;                     // main-bar layers and their centroid
  double yB = 0;                                       // top chord (node B)
  double sV = 0, bV = 0, uV = 0, dxV = 0, xE = 0;  // dap stirrups: pitch, group, edge distance, offset, axis
  double TgVil = 0;                                // slope of the dap stirrups
  double a = 0, zk = 0, zm = 0;                    // lever arms
  int32_t nM1 = 0, nM2 = 0;                        // main bars in the lower and upper layer

  bool operator==(const TGeometrija&) const = default;
};

// The re-entrant corner in service (characteristic actions given): the
// characteristic and quasi-permanent combinations on the model of the
// design, the forces and stresses of the ties [kN, MPa] and the limits of
// crack control [mm].
struct TUporaba {
  bool Aktivna = false;                    // false with design values only: nothing below is worked out
  double F1k = 0, F2k = 0, Hk = 0;         // characteristic combination
  double F1qp = 0, F2qp = 0, Hqp = 0;      // quasi-permanent combination
  double ZhK = 0, ZvK = 0, ZK = 0;         // tie forces, characteristic
  double SigHk = 0, SigVk = 0, SigMk = 0;  // σs,k of the U-loops, dap stirrups, main bars
  double ZhQp = 0, ZvQp = 0;               // tie forces, quasi-permanent
  double SigHqp = 0, SigVqp = 0;           // σs,qp of the U-loops and dap stirrups
  double PhiMaxH = 0, SMaxH = 0, PhiMaxV = 0, SMaxV = 0;  // φ*s (Table 7.2N), smax (Table 7.3N)
  double sH = 0, sV = 0;  // centre distance of the U-loops and dap stirrups (0: one only)

  bool operator==(const TUporaba&) const = default;
};

struct TRez {
  bool OK = false;
  TNizStr Greske;
  TNizStr Napomene;
  double fcd = 0, fctm = 0, fctk005 = 0, fctd = 0, fyd = 0, Ni = 0, Ni1 = 0;
  double hz = 0, VEd = 0, TgAlfa = 0, CosVil = 1;
  double UdioH = 0;  // HEd/FEd,1: the horizontal force as a share of the reaction
  double xF = 0;
  TGeometrija Geo;
  double Theta = 0, xC = 0, xD = 0;
  double ZhEd = 0, ZvEd = 0, ZvkEd = 0, DEd = 0, ZEd = 0, Zv2Ed = 0, CEd = 0, hPojas = 0;
  double AsPotrH = 0, AsPotrV = 0, AsPotrM = 0, AsPotrK = 0, AsPotrU = 0, AswPotr = 0;
  int32_t PhiH = 0, nH = 0, PhiV = 0, nV = 0, PhiM = 0, nM = 0;
  int32_t PhiK = 0, nK = 0, PhiU = 0, nU = 0, PhiS = 0, PhiG = 0, nG = 0;
  double AsOdabH = 0, AsOdabV = 0, AsOdabM = 0, AsOdabK = 0, AsOdabU = 0;
  double sK = 0, sS = 0, xK1 = 0;
  double Ld = 0, xKrajH = 0, xKuka = 0, lKuka = 0, xS1 = 0;
  double fbdH = 0, fbdM = 0, lbrqdH = 0, lbdH = 0, lbrqdM = 0, lbdM = 0, l1 = 0;
  double cdM = 0, Alfa1M = 0;  // cd and α1 of the hooked main bars (Table 8.2)
  double fctdB = 0;            // fctd used for bond (fctk,0.05 up to C60/75)
  double DH = 0, DM = 0, DminH = 0, DminM = 0, FbtH = 0, FbtM = 0;
  double wA = 0, wB = 0, dNos = 0, SigC = 0, SigA = 0, SigD = 0, SigB = 0, SigP = 0;
  double VRdMax = 0, VNosMax = 0;
  double fRd = 0, a1Net = 0, a1Min = 0;  // bearing: strength, net length a1 and a1,min (10.9.5.2)
  TUporaba Uporaba;
  bool KratkiNos = false;
  bool ProsirenaPretraga = false;  // the bars come from the wider search: no variant passed
  std::vector<TProvjera> Provjere;
  std::vector<TPozicija> Pozicije;
  std::vector<TSipka> Sipke;
  double Masa = 0;

  bool operator==(const TRez&) const = default;
};

// The two values of a check, each of its own type and in the order TProvjera
// keeps them, so that neither can take the other's place unseen:
// CheckPasses(manje, TEd{sigma}, TRd{limit}).
struct TEd {
  constexpr explicit TEd(double v) : Value(v) {}
  double Value;
};
struct TRd {
  constexpr explicit TRd(double v) : Value(v) {}
  double Value;
};

// The verdict of a check: Ed ≤ Rd (manje) or Ed ≥ Rd, with a relative
// tolerance of 1e-6 in favour of the design.
bool CheckPasses(bool manje, TEd ed, TRd rd);
// Appends a check and returns whether it passes (CheckPasses).
bool AddCheck(TRez& r, std::string_view opis, std::string_view clanak, bool manje, TEd ed, TRd rd,
              std::string_view jedinica);
void AddMessage(TNizStr& list, const std::string& text);
// OK and every check passes.
bool AllChecksPass(const TRez& r);

// The entry of a mark in the bar list (each mark is given once), or nullptr.
const TPozicija* FindMark(const TRez& r, EMark mark);
// The entry of the mark a bar belongs to, or nullptr.
const TPozicija* MarkOf(const TRez& r, const TSipka& bar);
// The first bar of a mark, or nullptr.
const TSipka* FirstBar(const TRez& r, EMark mark);

}  // namespace kavrok
