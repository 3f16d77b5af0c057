/*
 * Turns the input and the result of a design into the blocks of a report, and writes them to a
 * file as RTF. BuildReport runs the Write functions in chapter order; each appends to the one
 * TBuilder, which parses the markup as the text comes in, and the finished document is moved out
 * at the end. A failed calculation still gives a report: it has the input, the materials and the
 * model sheet, then the errors. The parts before that point therefore print values of the result
 * through RezNum or test r.OK first, while the later ones read them directly.
 */
#include "report/report.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/fileio.h"
#include "base/numbers.h"
#include "design/actions.h"
#include "design/bargeom.h"
#include "design/bearing.h"
#include "design/cracking.h"
#include "design/design.h"
#include "design/input.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "report/rtf.h"

namespace kavrok {

namespace {

std::string N0(double x) { return FormatNum(0, x); }
std::string N1(double x) { return FormatNum(1, x); }
std::string N2(double x) { return FormatNum(2, x); }
std::string I(int n) { return std::to_string(n); }

// Widths in twips, one for each cell of a row. The sums are 9000, 9000 and 9200, within the 9638
// that an upright page leaves between its margins (11906 - 2 x 1134).
const std::vector<int> kInputCols = {3000, 1500, 3000, 1500};
const std::vector<int> kSteelCols = {3400, 1400, 2500, 1700};
const std::vector<int> kCheckCols = {4700, 1500, 1500, 1500};

// The report's blocks, texts given as markup.
class TBuilder {
 public:
  TDocument Doc;

  void Title(std::string_view text) { Doc.Blocks.emplace_back(THeading{0, ParseMarkup(text)}); }
  void Heading1(std::string_view text) { Doc.Blocks.emplace_back(THeading{1, ParseMarkup(text)}); }
  void Heading2(std::string_view text) { Doc.Blocks.emplace_back(THeading{2, ParseMarkup(text)}); }
  void Paragraph(std::string_view text) { Doc.Blocks.emplace_back(TParagraph{ParseMarkup(text), false}); }
  void IndentedParagraph(std::string_view text) {
    Doc.Blocks.emplace_back(TParagraph{ParseMarkup(text), true});
  }
  // A new table; its rows follow with Row.
  TTable& Table(const std::vector<int>& columnsTw) {
    // The reference points into the Blocks vector, and adding another block may move the vector's
    // elements. All rows must be in before the next paragraph, heading or picture is added.
    return std::get<TTable>(Doc.Blocks.emplace_back(TTable{columnsTw, {}}));
  }
  static void Row(TTable& table, bool header, const std::vector<std::string>& cells) {
    TTableRow& row = table.Rows.emplace_back();
    row.Header = header;
    for (const std::string& c : cells) row.Cells.push_back(ParseMarkup(c));
  }
  // The sheet `widthMm` wide, or narrower when it would be taller than `maxHeightMm`.
  void Picture(TCrtez&& sheet, std::string_view caption, double widthMm, double maxHeightMm) {
    // The sheet is measured before the next statement moves it into the block; afterwards its
    // contents are gone.
    const double w = FitPictureWidth(sheet, widthMm, maxHeightMm);
    Doc.Blocks.emplace_back(TPicture{std::move(sheet), w, ParseMarkup(caption)});
  }
  void Section(bool landscape) { Doc.Blocks.emplace_back(TSection{landscape}); }
};

void WriteTitle(TBuilder& doc, const TUlaz& in, const TDatum& date) {
  doc.Title("PRORAČUN KAVROČENOG OSLONCA AB GREDE");
  doc.Paragraph("Granično stanje nosivosti prema HRN EN 1992-1-1 \u2013 model tlačnih i vlačnih štapova");
  doc.Paragraph("Projekt: " + in.Projekt);
  doc.Paragraph("Pozicija: " + in.Pozicija);
  // An empty designer drops the whole line, while the project and position lines stay even without
  // a value.
  if (!in.Projektant.empty()) doc.Paragraph("Projektant: " + in.Projektant);
  doc.Paragraph("Datum: " + FormatDate(date));
}

// Below the title of a design that fails a check: which checks fail, so
// that the first page says it. A passing design's report has no such lines.
void WriteFailingChecks(TBuilder& doc, const TRez& r) {
  // A calculation that failed is reported by BuildReport with its list of errors, not here.
  if (!r.OK || AllChecksPass(r)) return;
  doc.Paragraph("");
  // The chapter number is typed into this text and again into the heading in WriteChecks, so
  // renumbering the chapters means changing both.
  doc.Paragraph("POZOR: Proračun NE ZADOVOLJAVA. Ove provjere nisu zadovoljene (poglavlje 5):");
  for (const TProvjera& p : r.Provjere) {
    if (p.Zadovoljava) continue;
    std::string line = "\u2013 " + p.Opis;
    if (!p.Clanak.empty()) line += " [" + p.Clanak + "]";
    line += ": E_{d} = " + N2(p.Ed) + " " + p.Jedinica + ", R_{d} = " + N2(p.Rd) + " " + p.Jedinica;
    doc.IndentedParagraph(line);
  }
}

std::string TypeText(const TUlaz& in) {
  // The inclined stirrups are asked about first: where Kosi holds as well, the next test would
  // describe the stirrups as vertical.
  if (InclinedStirrups(in))
    return "kosi kavrok, kut @a = " + N1(in.Alfa) + "@o, kosa vilica paralelna licu kavroka";
  if (in.Kosi) return "kosi kavrok, kut @a = " + N1(in.Alfa) + "@o, vertikalne vilice iza kavroka";
  return "vertikalni kavrok";
}

// A dry bearing is described without looking at fbed. For a bedded one a strength of 0 or less
// counts as not given, and the text says so instead of printing 0 MPa.
std::string BearingText(const TUlaz& in) {
  if (in.Lezaj == kDryBearing) return "suhi (10.9.4.3(3)), f_{Rd} = 0,4@xf_{cd}";
  if (in.fbed > 0) return "s podložnim slojem, f_{bed} = " + N1(in.fbed) + " MPa";
  return "s podložnim slojem, f_{bed} nije zadano";
}

// The design values from the characteristic actions — EN 1990.
void WriteActions(TBuilder& doc, const TUlaz& in) {
  doc.Heading2("Djelovanja i kombinacije (HRN EN 1990)");
  const TPsi psi = Psi(in.KategorijaQ);
  doc.IndentedParagraph("G_{k1} = " + N1(in.Gk1) + " kN;  Q_{k1} = " + N1(in.Qk1) + " kN;  G_{k2} = " +
                        N1(in.Gk2) + " kN;  Q_{k2} = " + N1(in.Qk2) + " kN (dio reakcije na gornjem rubu)");
  doc.IndentedParagraph(std::string("Kategorija promjenjivog djelovanja: ") + CategoryName(in.KategorijaQ) +
                        ";  @y_{0} = " + N1(psi.Psi0) + ";  @y_{2} = " + N1(psi.Psi2) +
                        " (tablica A1.1);  @g_{G} = " + N2(in.GamaG) + ";  @g_{Q} = " + N2(in.GamaQ));
  EExpression used = EExpression::Given;
  // UltimateLoads reports through its second argument which expression governs; the line with
  // F_{Ed,1}, F_{Ed,2} and H_{Ed} below names it.
  const TLoads uls = UltimateLoads(in, used);
  // With this choice two expressions compete, so both are printed and the reader can see which is
  // larger. For G_{k1} = 100 and Q_{k1} = 50 kN, factors 1.35 and 1.5, and a combination factor of
  // 0.7, the printed formulas give 135 + 52.5 = 187.5 kN and 0.85 x 135 + 75 = 189.75 kN, so the
  // second one governs.
  if (in.Kombinacija == 1) {
    doc.IndentedParagraph("(6.10a): @g_{G}@xG_{k1} + @g_{Q}@x@y_{0}@xQ_{k1} = " +
                          N2(Ed610a(in.Gk1, in.Qk1, in.GamaG, in.GamaQ, psi.Psi0)) + " kN");
    // The value is calculated with kXi but the text spells out 0,85, so the two have to change
    // together.
    doc.IndentedParagraph("(6.10b): @X@x@g_{G}@xG_{k1} + @g_{Q}@xQ_{k1} = " +
                          N2(Ed610b(in.Gk1, in.Qk1, in.GamaG, in.GamaQ, kXi)) + " kN  (@X = 0,85)");
  } else {
    doc.IndentedParagraph("(6.10): @g_{G}@xG_{k1} + @g_{Q}@xQ_{k1} = " + N2(in.GamaG) + "@x" + N1(in.Gk1) +
                          " + " + N2(in.GamaQ) + "@x" + N1(in.Qk1) + " = " + N2(uls.F1) + " kN");
  }
  doc.IndentedParagraph(std::string("Mjerodavan izraz ") + ExpressionName(used) +
                        ":  F_{Ed,1} = " + N2(uls.F1) + " kN;  F_{Ed,2} = " + N2(uls.F2) +
                        " kN;  H_{Ed} = @h_{H}@xF_{Ed,1} = " + N2(in.EtaH) + "@x" + N2(uls.F1) + " = " +
                        N2(uls.H) + " kN");
  // The two service combinations, shown here as loads; WriteService later gives the tie forces and
  // steel stresses under the same two names.
  const TLoads k = CharacteristicLoads(in), qp = QuasiPermanentLoads(in);
  doc.IndentedParagraph("Karakteristična kombinacija G_{k} + Q_{k}:  F_{1} = " + N1(k.F1) +
                        " kN;  F_{2} = " + N1(k.F2) + " kN;  H = " + N1(k.H) + " kN");
  doc.IndentedParagraph("Nazovistalna kombinacija G_{k} + @y_{2}@xQ_{k}:  F_{1} = " + N1(qp.F1) +
                        " kN;  F_{2} = " + N1(qp.F2) + " kN;  H = " + N1(qp.H) + " kN");
}

// The bearing — 10.9.5.2.
void WriteBearing(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading2("Ležaj (10.9.5)");
  doc.IndentedParagraph(
      "f_{Rd} = " + std::string(in.Lezaj == kDryBearing ? "0,4@xf_{cd}" : "min(f_{bed}; 0,85@xf_{cd})") +
      " = " + N2(r.fRd) + " MPa;  @s_{Ed} = F_{Ed,1}/(b_{p}@xL) = " + N2(r.SigC) + " MPa");
  // The factor 1000 turns kN into N, so that dividing by mm and MPa leaves mm: 300 kN on a width
  // of 200 mm at 10 MPa needs 300000 / 2000 = 150 mm. The result printed is the stored a1Net; the
  // division is not repeated here.
  doc.IndentedParagraph("a_{1} = F_{Ed,1}/(b_{1}@xf_{Rd}) = " + N1(in.F1) + "@x1000/(" + N0(in.bp) + "@x" +
                        N2(r.fRd) + ") = " + N1(r.a1Net) + " mm;  @s_{Ed}/f_{cd} = " + N2(r.SigC / r.fcd) +
                        ", a_{1,min} = " + N0(r.a1Min) + " mm (tablica 10.2);  L = " + N0(in.Lp) + " mm");
}

// The re-entrant corner in service — 7.2, 7.3.
void WriteService(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading2("Uporabivost: naprezanja i pukotine (7.2, 7.3)");
  const TUporaba& s = r.Uporaba;
  // When only design values of the forces were entered there are no service loads to check. The
  // section then keeps its heading and states the reason, so that the missing checks are not taken
  // for passed ones.
  if (!s.Aktivna) {
    doc.Paragraph(
        "Provjere naprezanja i pukotina u uporabi (7.2, 7.3) nisu provedene jer su zadane samo proračunske "
        "vrijednosti sila.");
    return;
  }
  doc.IndentedParagraph("Karakteristična kombinacija, model graničnog stanja nosivosti:  Z_{h} = " +
                        N1(s.ZhK) + " kN;  Z_{v} = " + N1(s.ZvK) + " kN;  Z = " + N1(s.ZK) + " kN");
  doc.IndentedParagraph("@s_{s,k} = Z/A_{s}:  U-petlje " + N1(s.SigHk) + " MPa;  vilice kavroka " +
                        N1(s.SigVk) + " MPa;  glavna armatura " + N1(s.SigMk) +
                        " MPa;  0,8@xf_{yk} = " + N1(SteelStressLimit(in.fyk)) + " MPa");
  doc.IndentedParagraph("Nazovistalna kombinacija:  Z_{h} = " + N1(s.ZhQp) + " kN, @s_{s} = " + N1(s.SigHqp) +
                        " MPa;  Z_{v} = " + N1(s.ZvQp) + " kN, @s_{s} = " + N1(s.SigVqp) + " MPa");
  // Gives the loops and the stirrups the same line: bar diameter and spacing, each beside its
  // limit. A spacing of 0 or less is shown as "-", while the limits are printed in either case.
  auto group = [&](const char* name, int phi, double spacing, double phiMax, double sMax) {
    doc.IndentedParagraph(
        std::string(name) + ": @f = " + I(phi) + " mm, @f*_{s} = " + N1(phiMax) +
        " mm (tablica 7.2N);  s = " + (spacing > 0 ? N0(spacing) + " mm" : std::string("-")) +
        ", s_{max} = " + N0(sMax) + " mm (tablica 7.3N);  w_{max} = " + N1(in.wmax) + " mm");
  };
  group("U-petlje", r.PhiH, s.sH, s.PhiMaxH, s.SMaxH);
  group("Vilice kavroka", r.PhiV, s.sV, s.PhiMaxV, s.SMaxV);
}

// A value of the result: "-" while the result may not be read.
std::string RezNum(const TRez& r, int decimals, double x) { return r.OK ? FormatNum(decimals, x) : "-"; }

// Runs for a failed calculation too. Values of the input are printed directly, but h_z, L_d and
// the share of H_{Ed} come from the result and must go through RezNum.
void WriteInput(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading1("1. Ulazni podaci");
  doc.Paragraph("Tip: " + TypeText(in) + ".");
  TCrtez d;
  BuildGeometrySheet(d, in, r);
  doc.Picture(std::move(d), "Slika 1. Geometrija i djelovanja (mjere u mm)", kPortraitPictureMm,
              PortraitPictureMaxHeightMm());
  TTable& t = doc.Table(kInputCols);
  // Each row carries two pairs of name and value side by side, which is why the heading repeats
  // itself and every row has four cells.
  TBuilder::Row(t, true, {"Veličina", "Vrijednost", "Veličina", "Vrijednost"});
  TBuilder::Row(t, false, {"h [mm]", N0(in.h), "b [mm]", N0(in.b)});
  TBuilder::Row(t, false,
                {"h_{k} (visina nosa) [mm]", N0(in.hk), "h_{z} = h - h_{k} [mm]", RezNum(r, 0, r.hz)});
  TBuilder::Row(t, false, {"K_{l} (duljina nosa) [mm]", N0(in.Kl), "a_{1} [mm]", N0(in.a1)});
  TBuilder::Row(t, false, {"L (duljina ležaja) [mm]", N0(in.Lp), "b_{p} (širina ležaja) [mm]", N0(in.bp)});
  TBuilder::Row(t, false, {"F_{Ed,1} [kN]", N1(in.F1), "F_{Ed,2} [kN]", N1(in.F2)});
  TBuilder::Row(t, false, {"H_{Ed} [kN]", N1(in.H), "cot @t (polje uz kavrok)", N2(in.Cot)});
  TBuilder::Row(t, false, {"c_{nom} [mm]", N0(in.Cnom), "L_{d} (duljina detalja) [mm]", RezNum(r, 0, r.Ld)});
  // UdioH is a fraction, so 0.2 is printed as 20 %. After a failed calculation the percentage is
  // "-" while the force itself still appears.
  std::string share = "H_{Ed} = " + N1(in.H) + " kN = " + RezNum(r, 1, 100 * r.UdioH) + " % F_{Ed,1}";
  // This test reads the input alone, so the warning can appear even when the calculation failed.
  // The full stop is added afterwards, because the sentence may end with or without the warning.
  if (HorizontalShareLow(in))
    share += " \u2013 manje od uobičajenih 0,2@xF_{Ed,1}: provjerite silu trenja i skupljanja";
  doc.Paragraph(share + ".");
  doc.Paragraph("Ležaj: " + BearingText(in) + ".");
  // Without characteristic actions the design forces in the table above are themselves the input,
  // and there is no combination to derive.
  if (ActionsGiven(in)) WriteActions(doc, in);
}

// Like WriteInput, this also runs for a failed calculation: the strengths entered are shown, those
// derived from them become "-".
void WriteMaterials(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading1("2. Materijali");
  doc.Paragraph("Beton " + in.Beton + ", armatura B500B.");
  // For example, a factor of 1.0 with f_{ck} = 30 and a partial factor of 1.5 gives 1.0 x 30 / 1.5
  // = 20 MPa.
  doc.IndentedParagraph("f_{cd} = @a_{cc}@xf_{ck}/@g_{C} = " + N2(in.AlfaCC) + "@x" + N1(in.fck) + "/" +
                        N2(in.GamaC) + " = " + RezNum(r, 2, r.fcd) + " MPa");
  doc.IndentedParagraph("f_{yd} = f_{yk}/@g_{S} = " + N1(in.fyk) + "/" + N2(in.GamaS) + " = " +
                        RezNum(r, 2, r.fyd) + " MPa");
  doc.IndentedParagraph("f_{ctm} = " + RezNum(r, 2, r.fctm) +
                        " MPa;  f_{ctk,0,05} = " + RezNum(r, 2, r.fctk005) +
                        " MPa;  f_{ctd} = @a_{ct}@xf_{ctk,0,05}/@g_{C} = " + RezNum(r, 2, r.fctd) + " MPa");
  // The line appears only when bond uses another design tensile strength than the one printed
  // above. The comparison is exact, so even a difference lost in the two decimals would bring it
  // up.
  if (r.OK && r.fctdB != r.fctd)
    doc.IndentedParagraph(
        "Prionjivost (8.4.2(2)): f_{ctk,0,05} kao za C60/75, f_{ctd} = " + RezNum(r, 2, r.fctdB) + " MPa");
  // For f_{ck} = 30 the printed formulas give 1 - 30/250 = 0.88 and 0.6 x 0.88 = 0.528, shown as
  // 0.53.
  doc.IndentedParagraph("@n' = 1 - f_{ck}/250 = " + RezNum(r, 2, r.Ni) +
                        ";   @n_{1} = 0,6@x@n' = " + RezNum(r, 2, r.Ni1));
}

// From here on the result is read without RezNum. BuildReport reaches this function and those
// after it only when r.OK is set, and a call placed before that test would print values that may
// not be read.
void WriteModelGeometry(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading2("3.1 Geometrija modela");
  doc.IndentedParagraph("x_{F} = K_{l} - a_{1} = " + N0(in.Kl) + " - " + N0(in.a1) + " = " + N0(r.xF) +
                        " mm");
  doc.IndentedParagraph("y_{h} = " + N1(r.Geo.yh) +
                        " mm  (tešište U-petlji od donjeg ruba);  e = y_{h} - h_{z} = " + N1(r.Geo.e) +
                        " mm");
  doc.IndentedParagraph("y_{B} = " + N1(r.Geo.yB) + " mm  (gornji tlačni pojas);  y_{m} = " + N1(r.Geo.ym) +
                        " mm  (tešište glavne armature)");
  doc.IndentedParagraph("x_{E} = " + N1(r.Geo.xE) +
                        " mm  (os vilica kavroka na razini Z_{h});  a = x_{E} - x_{F} = " + N1(r.Geo.a) +
                        " mm");
  doc.IndentedParagraph("z_{k} = y_{B} - y_{h} = " + N1(r.Geo.zk) +
                        " mm;   z_{m} = y_{B} - y_{m} = " + N1(r.Geo.zm) + " mm");
  // The strut angle follows from the two lengths printed above: equal z_{k} and a give 45 degrees.
  // WriteForces passes the same angle through DegreesShown, so both parts of the chapter show the
  // same number.
  doc.IndentedParagraph("@t = arctan(z_{k}/a) = " + N1(DegreesShown(r.Theta)) + "@o");
  doc.IndentedParagraph("x_{C} = " + N1(r.xC) + " mm;   x_{D} = x_{C} + z_{m}@xcot@t = " + N1(r.xD) + " mm");
}

void WriteForces(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading2("3.2 Sile u štapovima");
  doc.IndentedParagraph("V_{Ed} = F_{Ed,1} - F_{Ed,2} = " + N1(in.F1) + " - " + N1(in.F2) + " = " +
                        N1(r.VEd) + " kN");
  // The lever arm of H_{Ed} is y_{B} - h_{z}, which equals z_{k} + e of the geometry above. With
  // V_{Ed} = 300 kN, a = 200 mm, H_{Ed} = 60 kN, z_{k} = 300 mm and e = 50 mm the formula gives
  // (60000 + 21000) / 300 = 270 kN. The lengths cancel, so no unit factor is needed.
  doc.IndentedParagraph("Z_{h,Ed} = [V_{Ed}@xa + H_{Ed}@x(y_{B} - h_{z})] / z_{k} = [" + N1(r.VEd) + "@x" +
                        N1(r.Geo.a) + " + " + N1(in.H) + "@x" + N1(r.Geo.yB - r.hz) + "] / " + N1(r.Geo.zk) +
                        " = " + N1(r.ZhEd) + " kN");
  doc.IndentedParagraph("D_{Ed} = V_{Ed} / sin@t = " + N1(r.VEd) + " / sin(" + N1(DegreesShown(r.Theta)) +
                        "@o) = " + N1(r.DEd) + " kN");
  doc.IndentedParagraph("Z_{v,Ed} = V_{Ed} = " + N1(r.ZvEd) + " kN");
  // Vertical stirrups carry V_{Ed} as it is. An inclined one needs the larger force whose vertical
  // part is V_{Ed}: 300 kN at 20 degrees gives 300 / cos 20 = 319.3 kN.
  if (InclinedStirrups(in))
    doc.IndentedParagraph("Z_{v,k,Ed} = V_{Ed} / cos@a = " + N1(r.VEd) + " / cos(" + N1(in.Alfa) +
                          "@o) = " + N1(r.ZvkEd) + " kN");
  doc.IndentedParagraph("Z_{Ed} = [V_{Ed}@x(x_{D} - x_{F}) + H_{Ed}@x(y_{B} - h_{z})] / z_{m} = [" +
                        N1(r.VEd) + "@x" + N1(r.xD - r.xF) + " + " + N1(in.H) + "@x" + N1(r.Geo.yB - r.hz) +
                        "] / " + N1(r.Geo.zm) + " = " + N1(r.ZEd) + " kN");
  // The length uses the input's Cot for the field beside the dapped end, not the strut angle
  // r.Theta: z_{m} = 500 mm and Cot = 1.5 spread the force over 750 mm.
  doc.IndentedParagraph("Z_{v2,Ed} = V_{Ed} = " + N1(r.Zv2Ed) +
                        " kN  (raspodijeljeno na duljinu z_{m}@xcot@t = " + N0(r.Geo.zm * in.Cot) + " mm)");
  // The chord takes the larger of two values. With Z_{Ed} = 500, H_{Ed} = 60 and V_{Ed} = 300 kN,
  // a = 200 and z_{k} = 300 mm they are 440 and 200 kN, so 440 is kept.
  doc.IndentedParagraph("C_{Ed} = max(Z_{Ed} - H_{Ed}; V_{Ed}@xa/z_{k}) = " + N1(r.CEd) + " kN");
}

// The fixed counts of the input, e.g. "n_{H} = 3, n_{M} = 13".
std::string FixedCountsText(const TUlaz& in) {
  std::string s;
  // A count of 0 is not fixed and is left out, and the comma goes before each entry but the first.
  // With 3, 0 and 13 the text is the one in the example above; with all three at 0 it is empty.
  for (const auto& [name, n] :
       {std::pair{"n_{H}", in.nH}, std::pair{"n_{V}", in.nV}, std::pair{"n_{M}", in.nM}})
    if (n != 0) s += (s.empty() ? "" : ", ") + std::string(name) + " = " + std::to_string(n);
  return s;
}

void WriteReinforcement(TBuilder& doc, const TUlaz& in, const TRez& r) {
  doc.Heading1("4. Potrebna i odabrana armatura");
  // Fixed counts are handled first because they may leave no layout that passes, so the text
  // depends on BarChecksPass. The other branch states outright that the chosen layout passes. A
  // design found without the wider search gets neither paragraph.
  if (r.ProsirenaPretraga && FixedCounts(in))
    doc.Paragraph(std::string(kWiderSearchText) + ": zadan je broj šipki (" + FixedCountsText(in) +
                  "), pa je odabran najlakši raspored s tim brojem" +
                  (BarChecksPass(r) ? " koji zadovoljava sve provjere koje armatura mijenja."
                                    : "; nijedan ne zadovoljava sve provjere koje armatura mijenja."));
  else if (r.ProsirenaPretraga)
    doc.Paragraph(std::string(kWiderSearchText) +
                  ": nijedna od šesnaest varijanti odabira ne zadovoljava sve provjere koje armatura "
                  "mijenja, pa je odabran najlakši raspored koji ih zadovoljava.");
  TTable& t = doc.Table(kSteelCols);
  TBuilder::Row(t, true, {"Element", "A_{s,potr} [mm^{2}]", "Odabrano", "A_{s,odab} [mm^{2}]"});
  TBuilder::Row(t, false,
                {"Poz 1: U-petlje Z_{h,Ed}", N0(r.AsPotrH), I(r.nH) + " U @d" + I(r.PhiH), N0(r.AsOdabH)});
  TBuilder::Row(t, false,
                {InclinedStirrups(in) ? "Poz 2 + 8: vilice Z_{v,Ed} / kose Z_{v,k,Ed}"
                                      : "Poz 2: vilice kavroka Z_{v,Ed}",
                 N0(r.AsPotrV), I(r.nV) + " @d" + I(r.PhiV) + " dvorezne", N0(r.AsOdabV)});
  TBuilder::Row(t, false,
                {"Poz 3: glavna donja Z_{Ed}", N0(r.AsPotrM), I(r.nM) + " @d" + I(r.PhiM), N0(r.AsOdabM)});
  // With a short nose these stirrups are there for detailing only, so the required area is "-"
  // instead of a number; the chosen area is shown in both cases.
  if (r.KratkiNos)
    TBuilder::Row(t, false,
                  {"Poz 4 (konstruktivno) ", "-", I(r.nK) + " @d" + I(r.PhiK) + " dvorezne", N0(r.AsOdabK)});
  else
    TBuilder::Row(t, false,
                  {"Poz 4: zatvorene vilice nosa", N0(r.AsPotrK), I(r.nK) + " @d" + I(r.PhiK) + " dvorezne",
                   N0(r.AsOdabK)});
  if (r.nU > 0)
    TBuilder::Row(
        t, false,
        {"Poz 5: dodatne U-petlje nosa", N0(r.AsPotrU), I(r.nU) + " U @d" + I(r.PhiU), N0(r.AsOdabU)});
  // The only row in area per metre of beam, hence the factor 1000 on both values. The chosen one
  // counts two legs per stirrup: a bar area of 78.5 mm2 at a spacing of 150 mm gives 78.5 x 2 /
  // 150 x 1000 = 1047 mm2/m.
  TBuilder::Row(t, false,
                {"Poz 6: vilice grede [mm^{2}/m]", N0(r.AswPotr * 1000),
                 "@d" + I(r.PhiS) + "/" + N0(r.sS) + " dvorezne", N0(BarArea(r.PhiS) * 2 / r.sS * 1000)});
  TBuilder::Row(
      t, false,
      {"Poz 7: gornja konstruktivna", "-", I(r.nG) + " @d" + I(r.PhiG), N0(BarArea(r.PhiG) * r.nG)});
}

void WriteAnchorage(TBuilder& doc, const TRez& r) {
  // An empty paragraph sets the heading off from the reinforcement table just before it.
  doc.Paragraph("");
  doc.Heading2("Sidrenje (8.4)");
  doc.IndentedParagraph("Z_{h}: f_{bd} = " + N2(r.fbdH) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdH) +
                        " mm;  l_{bd} = " + N0(r.lbdH) + " mm iza vilica kavroka; kraj: x = " + N0(r.xKrajH) +
                        " mm");
  // c_{d} stands beside the shape factor because that factor depends on it for a bent bar. The
  // straight part and the hook follow as separate lengths.
  doc.IndentedParagraph("Z_{Ed}: f_{bd} = " + N2(r.fbdM) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdM) +
                        " mm;  c_{d} = " + N1(r.cdM) + " mm, @a_{1} = " + N1(r.Alfa1M) +
                        ";  l_{bd} = " + N0(r.lbdM) + " mm;  ravni dio l_{1} = " + N0(r.l1) + " mm + kuka " +
                        N0(r.lKuka) + " mm");
  doc.IndentedParagraph("Promjer savijanja: U-petlja D = " + N0(r.DH) + " mm (8.3: " + N0(r.DminH) +
                        " mm);  kuka D = " + N0(r.DM) + " mm (8.3: " + N0(r.DminM) + " mm)");
}

void WriteChecks(TBuilder& doc, const TRez& r) {
  doc.Heading1("5. Provjere");
  TTable& t = doc.Table(kCheckCols);
  TBuilder::Row(t, true, {"Provjera (HRN EN 1992-1-1)", "E_{d}", "R_{d}", "Status"});
  // Lists every check in stored order, passed or not, whereas WriteFailingChecks picks only the
  // failed ones from the same list.
  for (const TProvjera& p : r.Provjere) {
    std::string opis = p.Opis;
    if (!p.Clanak.empty()) opis += " [" + p.Clanak + "]";
    TBuilder::Row(t, false,
                  {opis, N2(p.Ed) + " " + p.Jedinica, N2(p.Rd) + " " + p.Jedinica,
                   p.Zadovoljava ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA"});
  }
  doc.Paragraph("");
  // The verdict comes from the same AllChecksPass that decides on the warning below the title, so
  // the first page and this chapter agree.
  if (AllChecksPass(r))
    doc.Paragraph("Sve provjere su zadovoljene.");
  else
    doc.Paragraph(
        "POZOR: Neke provjere nisu zadovoljene \u2013 potrebno je promijeniti geometriju, "
        "materijal ili armaturu.");
  // The notes are printed whatever the verdict.
  for (const std::string& n : r.Napomene) doc.Paragraph("Napomena: " + n);
}

// The text is fixed and appears for every type, the paragraph on inclined stirrups included. It
// describes the formulas printed in WriteForces, V_{Ed} as a difference of two forces and Z_{Ed}
// from moments about D, and has to change with them.
void WriteAssumptions(TBuilder& doc) {
  doc.Heading2("Pretpostavke modela");
  doc.Paragraph(
      "F_{Ed,2} je sila na gornjem rubu iznad ležaja i prenosi se izravno na ležaj, pa kroz model "
      "prolazi V_{Ed} = F_{Ed,1} - F_{Ed,2}.");
  doc.Paragraph(
      "H_{Ed} djeluje u razini ležaja prema van. Z_{Ed} se određuje iz ravnoteže momenata oko vora "
      "D, a sidrenje glavne armature provjerava se konzervativno punom silom Z_{Ed}.");
  doc.Paragraph(
      "Kod kosog kavroka s kosim vilicama iznad razine Z_{h} predviđene su vertikalne vilice "
      "(Poz 2), a ispod nje kose vilice (Poz 8).");
}

// The page height less both margins, turned from twips into mm, less the reserve. An upright page
// gives (16838 - 2268) / 56.6929 = 257.0 mm before the reserve, a turned one (11906 - 1700) /
// 56.6929 = 180.0 mm.
double PictureMaxHeight(int pageHeightTw, int marginTw) {
  return (pageHeightTw - 2 * marginTw) / kTwipsPerMm - kPictureReserveMm;
}

}  // namespace

TDatum Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_mon starts at 0 and tm_year counts from 1900, so 0 and 100 become month 1 of the year 2000.
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

std::string FormatDate(const TDatum& d) {
  char buf[32];
  // Day and month are padded to two digits and the date ends in a full stop: 1, 2 and 2000 give
  // "01.02.2000.".
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d.", d.Dan, d.Mjesec, d.Godina);
  return buf;
}

double PortraitPictureMaxHeightMm() { return PictureMaxHeight(kPortraitHeightTw, kPortraitMarginTw); }

// A turned page is as high as the upright one is wide, hence the width constant in the place of
// the height.
double LandscapePictureMaxHeightMm() { return PictureMaxHeight(kPortraitWidthTw, kLandscapeMarginTw); }

TDocument BuildReport(const TUlaz& in, const TRez& r, const TDatum& date) {
  TBuilder doc;
  // Without a position the footer is the page number alone.
  doc.Doc.Footer = ParseMarkup(in.Pozicija);
  WriteTitle(doc, in, date);
  WriteFailingChecks(doc, r);
  WriteInput(doc, in, r);
  WriteMaterials(doc, in, r);

  // This heading and the model sheet come before the test of r.OK, so BuildModelSheet is also
  // handed the result of a failed calculation.
  doc.Heading1("3. Model tlačnih i vlačnih štapova");
  TCrtez model;
  BuildModelSheet(model, in, r);
  doc.Picture(std::move(model), "Slika 2. Model kavroka i sile u štapovima [kN]", kPortraitPictureMm,
              PortraitPictureMaxHeightMm());

  if (!r.OK) {
    doc.Paragraph("Proračun nije proveden:");
    for (const std::string& g : r.Greske) doc.Paragraph(g);
    // A member is not moved on return by itself; without std::move the whole document, sheets
    // included, would be copied.
    return std::move(doc.Doc);
  }

  WriteModelGeometry(doc, in, r);
  WriteForces(doc, in, r);
  // The order of these calls also decides the chapters. WriteAnchorage opens no chapter of its own
  // and so falls under 4, while the bearing, service and assumption parts fall under 5, which
  // WriteChecks opens.
  WriteReinforcement(doc, in, r);
  WriteAnchorage(doc, r);
  WriteChecks(doc, r);
  WriteBearing(doc, in, r);
  WriteService(doc, in, r);
  WriteAssumptions(doc);

  // The section has to come before the heading, or the heading would stay behind on the upright
  // page. No other section follows, so the rest of the report is on turned pages.
  doc.Section(true);
  doc.Heading1("6. Nacrt armature i iskaz materijala");
  TCrtez reinforcement;
  BuildReinforcementSheet(reinforcement, in, r);
  // The empty caption means that no caption is set below the sheet; the chapter heading already
  // names it.
  doc.Picture(std::move(reinforcement), "", kLandscapePictureMm, LandscapePictureMaxHeightMm());
  return std::move(doc.Doc);
}

// Makes no test of r.OK: a failed calculation gives the short report with its errors, and
// ExportReport turns such a result away before it gets here. The whole RTF text is built in memory
// before the file is written, and a failure to write returns false with the reason in error.
bool WriteReport(const std::string& fileName, const TUlaz& in, const TRez& r, std::string& error) {
  TRtf rtf;
  rtf.Document(BuildReport(in, r, Today()));
  return WriteFileAtomic(fileName, rtf.Text(), error);
}

}  // namespace kavrok
