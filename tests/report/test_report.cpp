/*
 * Checks the finished RTF report against the input and the calculation result it was built from,
 * mostly by comparing expected lines with the lines the writer produced. Inputs start from the
 * shared example, are changed where a test needs it, run through Calc and then through BuildReport
 * and TRtf::Document. Skeleton reduces the output to comparable lines, while small helpers build
 * the expected ones in the same RTF notation. Calculated values in the expectations are usually
 * formatted from the result itself, so these tests guard wording, order and layout rather than the
 * design arithmetic. The last test goes through WriteReport and the disk instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "design/bargeom.h"
#include "design/design.h"
#include "design/input.h"
#include "design/result.h"
#include "report/report.h"
#include "report/rtf.h"
#include "report/rtf_reader.h"
#include "support/example.h"
#include "support/files.h"

namespace kavrok {
namespace {

using testsupport::Calc;
using testsupport::ExampleInput;

namespace fs = std::filesystem;

// Day, month, year. A fixed date keeps the title block reproducible: it prints as 05.03.2025. in
// every report built through Rtf.
const TDatum kDate{5, 3, 2025};

std::string N0(double x) { return FormatNum(0, x); }
std::string N1(double x) { return FormatNum(1, x); }
std::string N2(double x) { return FormatNum(2, x); }
std::string Deg(double rad) { return N1(rad * 180 / 3.14159265358979); }

// The expected-line builders spell out the paragraph formatting literally but pass the text
// through MarkupToRtf. A changed size or spacing therefore fails here, while a change in symbol or
// letter encoding alters both sides alike and shows up only where a test uses literal RTF.
std::string H1(const std::string& t) {
  return "\\pard\\keepn\\sb240\\sa100\\b\\fs26 " + MarkupToRtf(t) + "\\b0\\fs20\\par";
}
std::string H2(const std::string& t) {
  return "\\pard\\keepn\\sb140\\sa60\\b\\fs21 " + MarkupToRtf(t) + "\\b0\\fs20\\par";
}
std::string P(const std::string& t) { return "\\pard\\sa80\\fs20 " + MarkupToRtf(t) + "\\par"; }
std::string Ind(const std::string& t) { return "\\pard\\li340\\sa50\\fs20 " + MarkupToRtf(t) + "\\par"; }
// One table row is a single output line: the cells one after another, then the row end. The row
// definition with the cell edges is a separate line before it, which is why expected tables
// alternate a TROWD string with a Row.
std::string Row(const std::vector<std::string>& cells, bool header = false) {
  std::string s;
  for (const std::string& c : cells)
    s += "\\pard\\intbl\\fs18 " + std::string(header ? "\\b " : "") + MarkupToRtf(c) +
         (header ? "\\b0 " : "") + "\\cell ";
  return s + "\\row";
}
std::string Caption(const std::string& t) {
  return "\\pard\\qc\\sa140\\fs18\\i " + MarkupToRtf(t) + "\\i0\\fs20\\par";
}

// The document with each picture folded into "PICT <width line>" and each
// row definition into "TROWD <right edges>", so that the text can be compared
// line for line.
std::vector<std::string> Skeleton(const TRtf& rtf) {
  // A small state machine: outside a picture each line gives one entry, inside a picture lines are
  // swallowed until the closing one. Metafile bytes thus never enter a comparison, yet the
  // presence, place and width of each picture still do.
  std::vector<std::string> out;
  bool inPicture = false;
  for (const std::string& l : rtf.Lines) {
    if (inPicture) {
      // The closing line is dropped too, since the continue below applies to it as well.
      if (l == "}\\par") inPicture = false;
      continue;
    }
    // rfind with position 0 is a prefix test. The full picture paragraph prefix is required, so a
    // picture written with other spacing would stay in the output as raw lines and break the
    // comparison.
    if (l.rfind("\\pard\\qc\\sb60\\sa60{\\pict\\emfblip", 0) == 0) {
      // Takes the digits between the nine characters of \picwgoal and the next backslash. The
      // value is the display width in twips: 165 mm / 25.4 * 1440 gives 9354 and 255 mm gives
      // 14457, the two widths the tests expect.
      size_t w = l.find("\\picwgoal");
      out.push_back("PICT " + l.substr(w + 9, l.find('\\', w + 1) - w - 9));
      inPicture = true;
    } else if (l.rfind("\\trowd", 0) == 0) {
      std::string edges;
      // Collects the number after every \cellx, whose name is six characters long. If the digits
      // run to the end of the line, find_first_not_of returns npos, the count becomes huge and
      // substr clips it to the rest of the line.
      for (size_t p = l.find("\\cellx"); p != std::string::npos; p = l.find("\\cellx", p + 1))
        edges += " " + l.substr(p + 6, l.find_first_not_of("0123456789", p + 6) - p - 6);
      // The star marks a row shaded with colour 2 of the colour table, the light grey 225/225/225
      // used behind header cells.
      out.push_back((l.find("\\clcbpat2") != std::string::npos ? "TROWD*" : "TROWD") + edges);
    } else {
      out.push_back(l);
    }
  }
  return out;
}

// Builds the report in memory without touching the disk. The input and the result are separate
// arguments, so a test may alter the result after Calc and see how the report reacts.
TRtf Rtf(const TUlaz& u, const TRez& r) {
  TRtf rtf;
  rtf.Document(BuildReport(u, r, kDate));
  return rtf;
}

std::vector<std::string> Lines(const TUlaz& u, const TRez& r) { return Skeleton(Rtf(u, r)); }

// Returns the first match, or lines.size() when the line is absent. Callers that index near the
// result must first assert that it lies in range.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return IndexOf(lines, line) < lines.size();
}

// Right edges in twips are running sums of the column widths: 3000, 1500, 3000 and 1500 give 3000
// 4500 7500 9000. The variant ending in H is the shaded header of the same table.
const std::string kIn = "TROWD 3000 4500 7500 9000";
const std::string kInH = "TROWD* 3000 4500 7500 9000";
const std::string kSteel = "TROWD 3400 4800 7300 9000";
const std::string kSteelH = "TROWD* 3400 4800 7300 9000";
const std::string kChk = "TROWD 4700 6200 7700 9200";
const std::string kChkH = "TROWD* 4700 6200 7700 9200";

// The example, a vertical dap with a short nib, line for line.
TEST(Report, ExampleLineForLine) {
  const TUlaz u = ExampleInput();
  const TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  // The check table below is generated by looping over Provjere, so its length is pinned here; a
  // check lost from the result would otherwise vanish from both sides unnoticed.
  ASSERT_EQ(r.Provjere.size(), kCheckCount);
  // The example has a1 = 150 mm against half of hk = 225 mm, hence a short nib. The Poz 4 row
  // below relies on it, because a normal nib gets a different label and a required area.
  ASSERT_TRUE(r.KratkiNos);
  // Inputs and simple derived values are written as literals, such as 70,0 / 350,0 = 20,0 %, while
  // model geometry, forces and areas are formatted from r. The list is split in three because the
  // Poz 5 row depends on the result and the check rows are generated.
  std::vector<std::string> want = {
      "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0",
      "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}",
      "{\\colortbl;\\red0\\green0\\blue0;\\red225\\green225\\blue225;\\red180\\green0\\blue0;}",
      "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\f0\\fs20",
      "{\\footer\\pard\\qr\\f0\\fs16 POS 1 - kavrok grede - str. "
      "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}",
      "\\pard\\sa60\\b\\fs32 PRORA\\'c8UN KAVRO\\'c8ENOG OSLONCA AB GREDE\\b0\\fs20\\par",
      "\\pard\\sa80\\fs20 Grani\\'e8no stanje nosivosti prema HRN EN 1992-1-1 \\'96 model "
      "tla\\'e8nih i vla\\'e8nih \\'9atapova\\par",
      P("Projekt: Primjer"),
      P("Pozicija: POS 1 - kavrok grede"),
      P("Datum: 05.03.2025."),
      H1("1. Ulazni podaci"),
      P("Tip: vertikalni kavrok."),
      "PICT 9354",
      Caption("Slika 1. Geometrija i djelovanja (mjere u mm)"),
      kInH,
      Row({"Veličina", "Vrijednost", "Veličina", "Vrijednost"}, true),
      kIn,
      Row({"h [mm]", "800", "b [mm]", "400"}),
      kIn,
      Row({"h_{k} (visina nosa) [mm]", "450", "h_{z} = h - h_{k} [mm]", "350"}),
      kIn,
      Row({"K_{l} (duljina nosa) [mm]", "300", "a_{1} [mm]", "150"}),
      kIn,
      Row({"L (duljina ležaja) [mm]", "150", "b_{p} (širina ležaja) [mm]", "300"}),
      kIn,
      Row({"F_{Ed,1} [kN]", "350,0", "F_{Ed,2} [kN]", "0,0"}),
      kIn,
      Row({"H_{Ed} [kN]", "70,0", "cot @t (polje uz kavrok)", "1,25"}),
      kIn,
      Row({"c_{nom} [mm]", "30", "L_{d} (duljina detalja) [mm]", N0(r.Ld)}),
      P("H_{Ed} = 70,0 kN = 20,0 % F_{Ed,1}."),
      P("Ležaj: s podložnim slojem, f_{bed} nije zadano."),
      H1("2. Materijali"),
      P("Beton C30/37, armatura B500B."),
      Ind("f_{cd} = @a_{cc}@xf_{ck}/@g_{C} = 1,00@x30,0/1,50 = 20,00 MPa"),
      Ind("f_{yd} = f_{yk}/@g_{S} = 500,0/1,15 = 434,78 MPa"),
      Ind("f_{ctm} = " + N2(r.fctm) + " MPa;  f_{ctk,0,05} = " + N2(r.fctk005) +
          " MPa;  f_{ctd} = @a_{ct}@xf_{ctk,0,05}/@g_{C} = " + N2(r.fctd) + " MPa"),
      Ind("@n' = 1 - f_{ck}/250 = 0,88;   @n_{1} = 0,6@x@n' = 0,53"),
      H1("3. Model tlačnih i vlačnih štapova"),
      "PICT 9354",
      Caption("Slika 2. Model kavroka i sile u štapovima [kN]"),
      H2("3.1 Geometrija modela"),
      Ind("x_{F} = K_{l} - a_{1} = 300 - 150 = 150 mm"),
      Ind("y_{h} = " + N1(r.Geo.yh) +
          " mm  (tešište U-petlji od donjeg ruba);  e = y_{h} - h_{z} = " + N1(r.Geo.e) + " mm"),
      Ind("y_{B} = " + N1(r.Geo.yB) + " mm  (gornji tlačni pojas);  y_{m} = " + N1(r.Geo.ym) +
          " mm  (tešište glavne armature)"),
      Ind("x_{E} = " + N1(r.Geo.xE) +
          " mm  (os vilica kavroka na razini Z_{h});  a = x_{E} - x_{F} = " + N1(r.Geo.a) + " mm"),
      Ind("z_{k} = y_{B} - y_{h} = " + N1(r.Geo.zk) + " mm;   z_{m} = y_{B} - y_{m} = " + N1(r.Geo.zm) +
          " mm"),
      Ind("@t = arctan(z_{k}/a) = " + Deg(r.Theta) + "@o"),
      Ind("x_{C} = " + N1(r.xC) + " mm;   x_{D} = x_{C} + z_{m}@xcot@t = " + N1(r.xD) + " mm"),
      H2("3.2 Sile u štapovima"),
      Ind("V_{Ed} = F_{Ed,1} - F_{Ed,2} = 350,0 - 0,0 = 350,0 kN"),
      Ind("Z_{h,Ed} = [V_{Ed}@xa + H_{Ed}@x(y_{B} - h_{z})] / z_{k} = [350,0@x" + N1(r.Geo.a) + " + 70,0@x" +
          N1(r.Geo.yB - r.hz) + "] / " + N1(r.Geo.zk) + " = " + N1(r.ZhEd) + " kN"),
      Ind("D_{Ed} = V_{Ed} / sin@t = 350,0 / sin(" + Deg(r.Theta) + "@o) = " + N1(r.DEd) + " kN"),
      Ind("Z_{v,Ed} = V_{Ed} = 350,0 kN"),
      Ind("Z_{Ed} = [V_{Ed}@x(x_{D} - x_{F}) + H_{Ed}@x(y_{B} - h_{z})] / z_{m} = [350,0@x" +
          N1(r.xD - r.xF) + " + 70,0@x" + N1(r.Geo.yB - r.hz) + "] / " + N1(r.Geo.zm) + " = " + N1(r.ZEd) +
          " kN"),
      Ind("Z_{v2,Ed} = V_{Ed} = 350,0 kN  (raspodijeljeno na duljinu z_{m}@xcot@t = " + N0(r.Geo.zm * 1.25) +
          " mm)"),
      Ind("C_{Ed} = max(Z_{Ed} - H_{Ed}; V_{Ed}@xa/z_{k}) = " + N1(r.CEd) + " kN"),
      H1("4. Potrebna i odabrana armatura"),
      kSteelH,
      Row({"Element", "A_{s,potr} [mm^{2}]", "Odabrano", "A_{s,odab} [mm^{2}]"}, true),
      kSteel,
      Row({"Poz 1: U-petlje Z_{h,Ed}", N0(r.AsPotrH), std::to_string(r.nH) + " U @d" + std::to_string(r.PhiH),
           N0(r.AsOdabH)}),
      kSteel,
      Row({"Poz 2: vilice kavroka Z_{v,Ed}", N0(r.AsPotrV),
           std::to_string(r.nV) + " @d" + std::to_string(r.PhiV) + " dvorezne", N0(r.AsOdabV)}),
      kSteel,
      Row({"Poz 3: glavna donja Z_{Ed}", N0(r.AsPotrM), std::to_string(r.nM) + " @d" + std::to_string(r.PhiM),
           N0(r.AsOdabM)}),
      kSteel,
      Row({"Poz 4 (konstruktivno) ", "-", std::to_string(r.nK) + " @d" + std::to_string(r.PhiK) + " dvorezne",
           N0(r.AsOdabK)}),
  };
  // Additional U loops are chosen by the calculation and may be absent, in which case neither the
  // row definition nor the row is expected.
  if (r.nU > 0) {
    want.push_back(kSteel);
    want.push_back(Row({"Poz 5: dodatne U-petlje nosa", N0(r.AsPotrU),
                        std::to_string(r.nU) + " U @d" + std::to_string(r.PhiU), N0(r.AsOdabU)}));
  }
  // The beam stirrup row is per metre: the required area is held per millimetre and multiplied by
  // 1000, the provided one is two legs divided by the spacing. With diameter 10 at 200 mm that
  // would be 78.54 * 2 / 200 * 1000 = 785 mm2/m.
  const std::vector<std::string> rest = {
      kSteel,
      Row({"Poz 6: vilice grede [mm^{2}/m]", N0(r.AswPotr * 1000),
           "@d" + std::to_string(r.PhiS) + "/" + N0(r.sS) + " dvorezne",
           N0(BarArea(r.PhiS) * 2 / r.sS * 1000)}),
      kSteel,
      Row({"Poz 7: gornja konstruktivna", "-", "2 @d" + std::to_string(r.PhiG), N0(BarArea(r.PhiG) * 2)}),
      P(""),
      H2("Sidrenje (8.4)"),
      Ind("Z_{h}: f_{bd} = " + N2(r.fbdH) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdH) +
          " mm;  l_{bd} = " + N0(r.lbdH) + " mm iza vilica kavroka; kraj: x = " + N0(r.xKrajH) + " mm"),
      // cd = min(a/2, φV + c): a = (400 − 2·42 − 16)/7 − 16 = 26,9 mm between 8 bars.
      Ind("Z_{Ed}: f_{bd} = " + N2(r.fbdM) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdM) +
          " mm;  c_{d} = 13,4 mm, @a_{1} = 1,0;  l_{bd} = " + N0(r.lbdM) +
          " mm;  ravni dio l_{1} = " + N0(r.l1) + " mm + kuka " + N0(r.lKuka) + " mm"),
      Ind("Promjer savijanja: U-petlja D = " + N0(r.DH) + " mm (8.3: " + N0(r.DminH) +
          " mm);  kuka D = " + N0(r.DM) + " mm (8.3: " + N0(r.DminM) + " mm)"),
      H1("5. Provjere"),
      kChkH,
      Row({"Provjera (HRN EN 1992-1-1)", "E_{d}", "R_{d}", "Status"}, true),
  };
  want.insert(want.end(), rest.begin(), rest.end());
  // One definition and one row per check, in the order of the result. The status is fixed as
  // passed, so the comparison also fails if the example stops satisfying any check.
  for (const TProvjera& p : r.Provjere) {
    want.push_back(kChk);
    want.push_back(Row({p.Opis + " [" + p.Clanak + "]", N2(p.Ed) + " " + p.Jedinica,
                        N2(p.Rd) + " " + p.Jedinica, "ZADOVOLJAVA"}));
  }
  const std::vector<std::string> tail = {
      P(""),
      P("Sve provjere su zadovoljene."),
      // σEd = 350000/(300·150); fRd = 0,85·20; a1 = 350000/(300·17); σEd/fcd = 0,39 → a1,min 110 mm.
      H2("Ležaj (10.9.5)"),
      Ind("f_{Rd} = min(f_{bed}; 0,85@xf_{cd}) = 17,00 MPa;  @s_{Ed} = F_{Ed,1}/(b_{p}@xL) = 7,78 MPa"),
      Ind("a_{1} = F_{Ed,1}/(b_{1}@xf_{Rd}) = 350,0@x1000/(300@x17,00) = 68,6 mm;  @s_{Ed}/f_{cd} = 0,39, "
          "a_{1,min} = 110 mm (tablica 10.2);  L = 150 mm"),
      H2("Uporabivost: naprezanja i pukotine (7.2, 7.3)"),
      P("Provjere naprezanja i pukotina u uporabi (7.2, 7.3) nisu provedene jer su zadane samo proračunske "
        "vrijednosti sila."),
      H2("Pretpostavke modela"),
      P("F_{Ed,2} je sila na gornjem rubu iznad ležaja i prenosi se izravno na ležaj, pa kroz "
        "model prolazi V_{Ed} = F_{Ed,1} - F_{Ed,2}."),
      P("H_{Ed} djeluje u razini ležaja prema van. Z_{Ed} se određuje iz ravnoteže momenata oko "
        "vora D, a sidrenje glavne armature provjerava se konzervativno punom silom Z_{Ed}."),
      P("Kod kosog kavroka s kosim vilicama iznad razine Z_{h} predviđene su vertikalne vilice "
        "(Poz 2), a ispod nje kose vilice (Poz 8)."),
      "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn850\\margrsxn850"
      "\\margtsxn850\\margbsxn850",
      H1("6. Nacrt armature i iskaz materijala"),
      "PICT 14457",  // 255 mm: the example's sheet fits its page at full width
      "}",
  };
  // Notes are printed between the verdict and the bearing heading, so the tail is right only for a
  // result without notes.
  ASSERT_TRUE(r.Napomene.empty());
  want.insert(want.end(), tail.begin(), tail.end());
  // Comparing whole vectors also catches extra, missing and reordered lines, which lookups with
  // Has would let through.
  EXPECT_EQ(Lines(u, r), want);
}

TEST(Report, WholeDocumentIsAsciiWithCrLf) {
  TUlaz u = ExampleInput();
  // Mixes characters that are RTF syntax (braces and backslash), letters code page 1250 holds, and
  // two characters it lacks, which need Unicode escapes.
  u.Projekt = "Most \"Čađavica\" {A}\\ ñ 中";
  const TRez r = Calc(u);
  const TRtf rtf = Rtf(u, r);
  const std::string text = rtf.Text();
  // The cast matters where char is signed: a byte above 127 would be negative there and pass the
  // comparison.
  for (char c : text) ASSERT_LT(static_cast<unsigned char>(c), 128);
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  // Equal counts of LF and CR LF mean that no bare LF exists. Matching the number of Lines as well
  // shows that each line is ended once and that none contains a line break of its own.
  const auto lfs = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  size_t crlfs = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++crlfs;
  EXPECT_EQ(lfs, crlfs);
  EXPECT_EQ(lfs, rtf.Lines.size());
  // The user's text reads back whole.
  EXPECT_NE(rtfread::PlainText(text).find("Projekt: Most \"Čađavica\" {A}\\ ñ 中"), std::string::npos);
}

// One case of DapAndNibVariants: the inputs to override, then the expected type sentence, the Poz
// 2 label and whether the line for the inclined stirrup force appears.
struct TVariant {
  const char* Name;
  bool Kosi, KosaArm;
  double a1, Kl;
  const char* Type;
  const char* Poz2;
  bool ZvkLine;
};

// Vertical and inclined daps, with and without inclined stirrups, short and
// normal nibs.
// Above C60/75 bond takes fctk,0.05 of C60/75: the report says so right
// after the material values, with the fctd used; up to C60/75 it says nothing.
TEST(Report, BondStrengthAboveC60) {
  // C60/75 is the boundary case: its fck is 60, not above it, so the remark must be missing. The
  // two higher classes must have it.
  for (const char* beton : {"C60/75", "C70/85", "C90/105"}) {
    SCOPED_TRACE(beton);
    TUlaz u = ExampleInput();
    u.Beton = beton;
    // The class name and fck are separate input fields. Setting the name alone would leave the
    // example's fck of 30 in place, so the parsed value is stored too.
    ASSERT_TRUE(ParseConcreteClass(u.Beton, u.fck));
    const TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    const auto lines = Lines(u, r);
    const size_t fctm =
        IndexOf(lines, Ind("f_{ctm} = " + N2(r.fctm) + " MPa;  f_{ctk,0,05} = " + N2(r.fctk005) +
                           " MPa;  f_{ctd} = @a_{ct}@xf_{ctk,0,05}/@g_{C} = " + N2(r.fctd) + " MPa"));
    ASSERT_LT(fctm + 1, lines.size());
    // The same 2,03 MPa is expected for both higher classes, because the bond strength stops
    // growing at C60/75: fctk,0.05 is about 3.05 MPa there, divided by 1.5.
    const std::string bond = Ind("Prionjivost (8.4.2(2)): f_{ctk,0,05} kao za C60/75, f_{ctd} = 2,03 MPa");
    EXPECT_EQ(lines[fctm + 1] == bond, u.fck > 60);
    // The previous check looks at one position; this one makes sure that the remark does not turn
    // up elsewhere for C60/75.
    EXPECT_EQ(Has(lines, bond), u.fck > 60);
  }
}

TEST(Report, DapAndNibVariants) {
  // Kl grows together with a1, so Kl - a1 stays at 150 mm in all four cases while the nib changes
  // from short to normal. The vertical cases leave KosaArm on and still expect the vertical
  // wording and no inclined force.
  const TVariant variants[] = {
      {"vertikalni, kratki nos", false, true, 150, 300, "Tip: vertikalni kavrok.",
       "Poz 2: vilice kavroka Z_{v,Ed}", false},
      {"vertikalni, normalni nos", false, true, 300, 450, "Tip: vertikalni kavrok.",
       "Poz 2: vilice kavroka Z_{v,Ed}", false},
      {"kosi s kosim vilicama", true, true, 150, 300,
       "Tip: kosi kavrok, kut @a = 30,0@o, kosa vilica paralelna licu kavroka.",
       "Poz 2 + 8: vilice Z_{v,Ed} / kose Z_{v,k,Ed}", true},
      {"kosi s vertikalnim vilicama", true, false, 300, 450,
       "Tip: kosi kavrok, kut @a = 30,0@o, vertikalne vilice iza kavroka.", "Poz 2: vilice kavroka Z_{v,Ed}",
       false},
  };
  for (const TVariant& v : variants) {
    SCOPED_TRACE(v.Name);
    TUlaz u = ExampleInput();
    u.Kosi = v.Kosi;
    u.KosaArm = v.KosaArm;
    u.a1 = v.a1;
    u.Kl = v.Kl;
    const TRez r = Calc(u);
    ASSERT_TRUE(r.OK);
    // With hk = 450 mm the limit is 225 mm: a1 = 150 is a short nib, a1 = 300 a normal one.
    // Asserting the calculation's flag first keeps the label checks below meaningful.
    const bool shortNib = v.a1 <= 0.5 * u.hk;
    ASSERT_EQ(r.KratkiNos, shortNib);
    const std::vector<std::string> l = Lines(u, r);

    EXPECT_TRUE(Has(l, P(v.Type)));
    const std::string zvk =
        Ind("Z_{v,k,Ed} = V_{Ed} / cos@a = " + N1(r.VEd) + " / cos(30,0@o) = " + N1(r.ZvkEd) + " kN");
    EXPECT_EQ(Has(l, zvk), v.ZvkLine);
    if (v.ZvkLine) {
      // Position matters as well as presence: the inclined force is derived from the same shear
      // force and must follow the vertical stirrup force directly.
      EXPECT_EQ(IndexOf(l, zvk), IndexOf(l, Ind("Z_{v,Ed} = V_{Ed} = " + N1(r.ZvEd) + " kN")) + 1);
    }
    EXPECT_TRUE(
        Has(l, Row({v.Poz2, N0(r.AsPotrV),
                    std::to_string(r.nV) + " @d" + std::to_string(r.PhiV) + " dvorezne", N0(r.AsOdabV)})));
    // Both Poz 4 wordings are tested in every case, with opposite expectations, so the report must
    // carry the one that fits the nib and not the other. The short nib shows a dash instead of a
    // required area.
    const std::string k = std::to_string(r.nK) + " @d" + std::to_string(r.PhiK) + " dvorezne";
    EXPECT_EQ(Has(l, Row({"Poz 4 (konstruktivno) ", "-", k, N0(r.AsOdabK)})), shortNib);
    EXPECT_EQ(Has(l, Row({"Poz 4: zatvorene vilice nosa", N0(r.AsPotrK), k, N0(r.AsOdabK)})), !shortNib);
    // Searches for the label alone, since there are no meaningful numbers to compare when the
    // loops are absent. The label is encoded first because the lines hold RTF, not markup.
    const bool poz5 = std::any_of(l.begin(), l.end(), [](const std::string& s) {
      return s.find(MarkupToRtf("Poz 5: dodatne U-petlje nosa")) != std::string::npos;
    });
    EXPECT_EQ(poz5, r.nU > 0);
    // The third assumption is written for every kind of dap.
    EXPECT_TRUE(Has(l, P("Kod kosog kavroka s kosim vilicama iznad razine Z_{h} predviđene su "
                         "vertikalne vilice (Poz 2), a ispod nje kose vilice (Poz 8).")));
    EXPECT_EQ(
        std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("PICT ", 0) == 0; }), 3);
  }
}

TEST(Report, PozFiveRowFollowsTheNumberOfLoops) {
  const TUlaz u = ExampleInput();
  TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  for (int nU : {0, 2}) {
    // The result is overwritten after Calc, so the row is tested without finding inputs that lead
    // to it. The other fields are equal in both passes; only nU changes.
    r.nU = nU;
    r.PhiU = 10;
    r.AsPotrU = 100;
    // Two U loops of diameter 10 have four legs: 4 * 78.54 = 314.16 mm2, printed as 314.
    r.AsOdabU = 314.16;
    const bool has = Has(Lines(u, r), Row({"Poz 5: dodatne U-petlje nosa", "100", "2 U @d10", "314"}));
    EXPECT_EQ(has, nU > 0);
  }
}

TEST(Report, FailingCheckEmptyClauseAndNotes) {
  const TUlaz u = ExampleInput();
  TRez r = Calc(u);
  ASSERT_TRUE(r.OK);
  // Just the flag is changed and Ed and Rd keep their passing values, so the report has to take
  // the status from the flag and not from comparing the numbers.
  r.Provjere[5].Zadovoljava = false;
  // A check without a clause must be printed without the space and brackets that otherwise follow
  // its description.
  r.Provjere[14].Clanak.clear();
  // Two notes show that their order is kept, and the @x in the first shows that notes are read as
  // markup.
  r.Napomene = {"HEd < 0,2@xFEd,1: prva", "druga"};
  const std::vector<std::string> l = Lines(u, r);
  const TProvjera& p5 = r.Provjere[5];
  EXPECT_TRUE(Has(l, Row({p5.Opis + " [" + p5.Clanak + "]", N2(p5.Ed) + " " + p5.Jedinica,
                          N2(p5.Rd) + " " + p5.Jedinica, "NE ZADOVOLJAVA"})));
  const TProvjera& p14 = r.Provjere[14];
  EXPECT_TRUE(Has(l, Row({p14.Opis, N2(p14.Ed) + " mm", N2(p14.Rd) + " mm", "ZADOVOLJAVA"})));
  EXPECT_FALSE(Has(l, P("Sve provjere su zadovoljene.")));
  const size_t warn = IndexOf(
      l, P("POZOR: Neke provjere nisu zadovoljene – potrebno je promijeniti geometriju, materijal ili "
           "armaturu."));
  ASSERT_LT(warn, l.size());
  // The block after the check table has a fixed order: blank paragraph, verdict, notes, then the
  // bearing section.
  EXPECT_EQ(l[warn - 1], P(""));
  EXPECT_EQ(l[warn + 1], P("Napomena: HEd < 0,2@xFEd,1: prva"));
  EXPECT_EQ(l[warn + 2], P("Napomena: druga"));
  EXPECT_EQ(l[warn + 3], H2("Ležaj (10.9.5)"));
  // The first page says it too: below the title block the failing checks,
  // added lines only, then the report as it always reads.
  const size_t date = IndexOf(l, P("Datum: 05.03.2025."));
  ASSERT_LT(date + 4, l.size());
  EXPECT_EQ(l[date + 1], P(""));
  EXPECT_EQ(l[date + 2], P("POZOR: Proračun NE ZADOVOLJAVA. Ove provjere nisu zadovoljene (poglavlje 5):"));
  EXPECT_EQ(l[date + 3], Ind("– " + p5.Opis + " [" + p5.Clanak + "]: E_{d} = " + N2(p5.Ed) + " " +
                             p5.Jedinica + ", R_{d} = " + N2(p5.Rd) + " " + p5.Jedinica));
  EXPECT_EQ(l[date + 4], H1("1. Ulazni podaci"));
  // Resetting the flag gives a passing report from otherwise the same result, including the notes
  // and the empty clause.
  r.Provjere[5].Zadovoljava = true;
  const std::vector<std::string> passing = Lines(u, r);
  EXPECT_EQ(passing[IndexOf(passing, P("Datum: 05.03.2025.")) + 1], H1("1. Ulazni podaci"));
  // The verdict in chapter 5 is one line in either case and both reports have the two notes. The
  // difference is therefore the first-page block: a blank line, the warning and one line for the
  // single failing check.
  EXPECT_EQ(l.size(), passing.size() + 3);
  // Still a complete report with its landscape page.
  EXPECT_TRUE(Has(l, H1("6. Nacrt armature i iskaz materijala")));
}

// Bars from the wider search: the report says so and why, right under the
// heading of the reinforcement; the example's variant says nothing of it.
TEST(Report, TheWiderSearchAndItsReason) {
  const std::string heading = H1("4. Potrebna i odabrana armatura");
  // Each case sets the load and the number of main bars; nM = 0 leaves that number to the
  // calculation. The texts separate three reasons: no standard variant passes, a given number that
  // can be satisfied, and a given number for which no layout passes.
  struct TCase {
    double F1;
    int32_t nM;
    const char* text;  // nullptr: no paragraph
  } cases[] = {
      {350, 0, nullptr},
      {400, 0,
       "Armatura iz proširene pretrage: nijedna od šesnaest varijanti odabira ne zadovoljava sve provjere "
       "koje "
       "armatura mijenja, pa je odabran najlakši raspored koji ih zadovoljava."},
      {350, 13,
       "Armatura iz proširene pretrage: zadan je broj šipki (n_{M} = 13), pa je odabran najlakši raspored s "
       "tim "
       "brojem koji zadovoljava sve provjere koje armatura mijenja."},
      {350, 2,
       "Armatura iz proširene pretrage: zadan je broj šipki (n_{M} = 2), pa je odabran najlakši raspored s "
       "tim "
       "brojem; nijedan ne zadovoljava sve provjere koje armatura mijenja."},
  };
  for (const TCase& c : cases) {
    TUlaz u = ExampleInput();
    u.F1 = c.F1;
    u.nM = c.nM;
    const TRez r = Calc(u);
    // Confirms that the inputs still trigger the intended search before the wording is judged. If
    // the selection rules change, this line fails and points to the case inputs, not to the
    // report.
    ASSERT_EQ(r.ProsirenaPretraga, c.text != nullptr) << c.F1 << " " << c.nM;
    const std::vector<std::string> l = Lines(u, r);
    const size_t at = IndexOf(l, heading);
    ASSERT_LT(at + 1, l.size());
    if (c.text)
      EXPECT_EQ(l[at + 1], P(c.text));
    else
      EXPECT_EQ(l[at + 1].find("proširene pretrage"), std::string::npos) << l[at + 1];
  }
}

TEST(Report, InvalidResultGivesTheShortReport) {
  TUlaz u = ExampleInput();
  // With both loads zero the calculation refuses the input, which leads to the shortened report.
  u.F1 = 0;
  u.F2 = 0;
  const TRez r = Calc(u);
  ASSERT_FALSE(r.OK);
  // At least two messages are needed to show that all of them are listed, in order.
  ASSERT_GE(r.Greske.size(), 2u);
  const std::vector<std::string> l = Lines(u, r);
  const size_t head = IndexOf(l, H1("3. Model tlačnih i vlačnih štapova"));
  ASSERT_LT(head + 3, l.size());
  EXPECT_EQ(l[head + 1], "PICT 9354");
  EXPECT_EQ(l[head + 2], Caption("Slika 2. Model kavroka i sile u štapovima [kN]"));
  EXPECT_EQ(l[head + 3], P("Proračun nije proveden:"));
  // The assertion above guarantees head + 4 <= l.size(), so the range is valid even when it is
  // empty. Comparing everything up to the end proves that nothing but the messages and the closing
  // brace follows.
  std::vector<std::string> tail(l.begin() + static_cast<std::ptrdiff_t>(head + 4), l.end());
  std::vector<std::string> want;
  for (const std::string& g : r.Greske) want.push_back(P(g));
  want.push_back("}");
  EXPECT_EQ(tail, want);
  EXPECT_TRUE(Has(l, H1("1. Ulazni podaci")));
  EXPECT_TRUE(Has(l, H1("2. Materijali")));
  // No section break means no landscape page, so the reinforcement drawing is left out when there
  // is no result to draw.
  for (const std::string& s : l) EXPECT_EQ(s.find("\\sect"), std::string::npos);
  // Values of an invalid result are never shown.
  EXPECT_TRUE(Has(l, Ind("f_{cd} = @a_{cc}@xf_{ck}/@g_{C} = 1,00@x30,0/1,50 = - MPa")));
  EXPECT_TRUE(Has(l, Row({"c_{nom} [mm]", "30", "L_{d} (duljina detalja) [mm]", "-"})));
}

TEST(Report, TitleBlockTexts) {
  TUlaz u = ExampleInput();
  // The @a is deliberate: title block texts pass through the markup parser, so it comes out as the
  // Greek letter. The literal check further down confirms that encoding without relying on
  // MarkupToRtf for the expected value.
  u.Projektant = "Ivo Ivić, dipl. ing. @a";
  std::vector<std::string> l = Lines(u, Calc(u));
  const size_t poz = IndexOf(l, P("Pozicija: POS 1 - kavrok grede"));
  ASSERT_LT(poz + 2, l.size());
  EXPECT_EQ(l[poz + 1], P("Projektant: Ivo Ivić, dipl. ing. @a"));
  EXPECT_NE(l[poz + 1].find("Ivi\\'e6, dipl. ing. \\u945?"), std::string::npos);
  EXPECT_EQ(l[poz + 2], P("Datum: 05.03.2025."));

  // Empty texts: no designer line, labels alone, a footer with the page number alone.
  u.Projektant.clear();
  u.Projekt.clear();
  u.Pozicija.clear();
  l = Lines(u, Calc(u));
  // The footer is the fifth line, after the opening, font table, colour table and page setup. With
  // an empty position the separating dash goes too, leaving only the page number text.
  EXPECT_EQ(l[4], "{\\footer\\pard\\qr\\f0\\fs16 str. {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
  const size_t proj = IndexOf(l, P("Projekt: "));
  ASSERT_LT(proj + 2, l.size());
  EXPECT_EQ(l[proj + 1], P("Pozicija: "));
  EXPECT_EQ(l[proj + 2], P("Datum: 05.03.2025."));
  for (const std::string& s : l) EXPECT_EQ(s.find("Projektant"), std::string::npos);
}

TEST(Report, DateFormat) {
  EXPECT_EQ(FormatDate({5, 3, 2025}), "05.03.2025.");
  // Day and month are padded to two digits and the year to four, so 999 becomes 0999.
  EXPECT_EQ(FormatDate({31, 12, 999}), "31.12.0999.");
  const TDatum t = Today();
  EXPECT_GE(t.Godina, 2024);
  EXPECT_TRUE(t.Mjesec >= 1 && t.Mjesec <= 12 && t.Dan >= 1 && t.Dan <= 31);
}

// A deep or narrow beam makes the reinforcement sheet taller than its page
// allows at 255 mm: it is scaled down to the tallest picture that fits.
TEST(Report, DeepBeamSheetIsScaledToItsPage) {
  // Both heights are combined with a narrower beam, and bp is reduced to 250 mm along with it so
  // that the bearing stays within the 300 mm width.
  for (double h : {1200.0, 1600.0}) {
    TUlaz u = ExampleInput();
    u.h = h;
    u.b = 300;
    u.bp = 250;
    const TRez r = Calc(u);
    ASSERT_TRUE(r.OK) << h;
    const TRtf rtf = Rtf(u, r);
    // The first picture after the section break is the reinforcement sheet; the two portrait
    // pictures come before it. Without a section break the second search starts at the end and the
    // assertion below fails.
    const auto sect = std::find_if(rtf.Lines.begin(), rtf.Lines.end(),
                                   [](const std::string& s) { return s.rfind("\\sect", 0) == 0; });
    const auto pict = std::find_if(
        sect, rtf.Lines.end(), [](const std::string& s) { return s.find("{\\pict") != std::string::npos; });
    ASSERT_NE(pict, rtf.Lines.end());
    const std::string& l = *pict;
    // Reads the digits after the first occurrence of the key. Looking for \picw finds the picture
    // width and not \picwgoal because the width comes earlier in the header.
    auto value = [&](const std::string& key) {
      size_t p = l.find(key);
      return std::stod(l.substr(p + key.size(), l.find_first_not_of("0123456789", p + key.size())));
    };
    // The picture header gives sizes in hundredths of a millimetre, so 16500 means 165 mm.
    const double wMm = value("\\picw") / 100, hMm = value("\\pich") / 100;
    EXPECT_LE(hMm, LandscapePictureMaxHeightMm()) << h;
    // The lower bound keeps the scaling from shrinking more than needed: the height must end
    // within half a millimetre of the limit.
    EXPECT_GT(hMm, LandscapePictureMaxHeightMm() - 0.5) << h;
    EXPECT_LT(wMm, 255) << h;
  }
  // The page leaves 11906 - 2 * 850 = 10206 twips, about 180 mm, in landscape and 16838 - 2 * 1134
  // = 14570 twips, about 257 mm, in portrait. Both expected limits are 20 mm below that.
  EXPECT_NEAR(LandscapePictureMaxHeightMm(), 160, 0.05);
  EXPECT_NEAR(PortraitPictureMaxHeightMm(), 237, 0.05);
}

TEST(WriteReport, WritesWholeAndReplaces) {
  const fs::path dir = fs::path(KAVROK_BINARY_DIR) / "test_report_files";
  // Clears leftovers of an interrupted run, which would upset the count of directory entries
  // below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The name contains a non-ASCII letter, so the path handling is exercised as well. The file is
  // first filled with other text, to be replaced by the report.
  const std::string name = (dir / "izvještaj.rtf").string();
  { std::ofstream(name) << "staro"; }
  const TUlaz u = ExampleInput();
  const TRez r = Calc(u);
  std::string error;
  ASSERT_TRUE(WriteReport(name, u, r, error)) << error;
  const std::string text = testsupport::Slurp(name);
  EXPECT_EQ(text.rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  // A single entry means that the old file was replaced and no temporary file stayed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // A directory that does not exist: a message naming the file, nothing written.
  const std::string bad = (dir / "nema" / "x.rtf").string();
  EXPECT_FALSE(WriteReport(bad, u, r, error));
  EXPECT_NE(error.find(bad), std::string::npos);
  EXPECT_FALSE(fs::exists(bad));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kavrok
