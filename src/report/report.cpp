#include "report/report.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "base/fileio.h"
#include "base/numbers.h"
#include "design/bargeom.h"
#include "design/input.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

std::string N0(double x) { return FormatNum(0, x); }
std::string N1(double x) { return FormatNum(1, x); }
std::string N2(double x) { return FormatNum(2, x); }
std::string I(int n) { return std::to_string(n); }

const std::vector<int> kInputCols = {3000, 1500, 3000, 1500};
const std::vector<int> kSteelCols = {3400, 1400, 2500, 1700};
const std::vector<int> kCheckCols = {4700, 1500, 1500, 1500};

void WriteHeader(TRtf& rtf, const TUlaz& in) {
  rtf.AddRaw("{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0");
  rtf.AddRaw("{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}");
  rtf.AddRaw("{\\colortbl;\\red0\\green0\\blue0;\\red225\\green225\\blue225;\\red180\\green0\\blue0;}");
  const std::string margin = I(kPortraitMarginTw);
  rtf.AddRaw("\\paperw" + I(kPortraitWidthTw) + "\\paperh" + I(kPortraitHeightTw) + "\\margl" + margin +
             "\\margr" + margin + "\\margt" + margin + "\\margb" + margin + "\\f0\\fs20");
  // \f0 again inside the footer: LibreOffice does not apply \deff0 there and
  // would set the footer in its serif default.
  // Without a position the footer is the page number alone.
  const std::string position = in.Pozicija.empty() ? std::string() : MarkupToRtf(in.Pozicija) + " - ";
  rtf.AddRaw("{\\footer\\pard\\qr\\f0\\fs16 " + position +
             "str. {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
}

void WriteTitle(TRtf& rtf, const TUlaz& in, const TDatum& date) {
  rtf.AddRaw("\\pard\\sa60\\b\\fs32 " + MarkupToRtf("PRORAČUN KAVROČENOG OSLONCA AB GREDE") +
             "\\b0\\fs20\\par");
  rtf.Paragraph("Granično stanje nosivosti prema HRN EN 1992-1-1 \u2013 model tlačnih i vlačnih štapova");
  rtf.Paragraph("Projekt: " + in.Projekt);
  rtf.Paragraph("Pozicija: " + in.Pozicija);
  if (!in.Projektant.empty()) rtf.Paragraph("Projektant: " + in.Projektant);
  rtf.Paragraph("Datum: " + FormatDate(date));
}

std::string TypeText(const TUlaz& in) {
  if (InclinedStirrups(in))
    return "kosi kavrok, kut @a = " + N1(in.Alfa) + "@o, kosa vilica paralelna licu kavroka";
  if (in.Kosi) return "kosi kavrok, kut @a = " + N1(in.Alfa) + "@o, vertikalne vilice iza kavroka";
  return "vertikalni kavrok";
}

// A value of the result: "-" while the result may not be read.
std::string RezNum(const TRez& r, int decimals, double x) { return r.OK ? FormatNum(decimals, x) : "-"; }

void WriteInput(TRtf& rtf, TCrtez& d, const TUlaz& in, const TRez& r) {
  rtf.Heading1("1. Ulazni podaci");
  rtf.Paragraph("Tip: " + TypeText(in) + ".");
  BuildGeometrySheet(d, in, r);
  rtf.Picture(d, "Slika 1. Geometrija i djelovanja (mjere u mm)", kPortraitPictureMm,
              PortraitPictureMaxHeightMm());
  rtf.TableRow(kInputCols, true, {"Veličina", "Vrijednost", "Veličina", "Vrijednost"});
  rtf.TableRow(kInputCols, false, {"h [mm]", N0(in.h), "b [mm]", N0(in.b)});
  rtf.TableRow(kInputCols, false,
               {"h_{k} (visina nosa) [mm]", N0(in.hk), "h_{z} = h - h_{k} [mm]", RezNum(r, 0, r.hz)});
  rtf.TableRow(kInputCols, false, {"K_{l} (duljina nosa) [mm]", N0(in.Kl), "a_{1} [mm]", N0(in.a1)});
  rtf.TableRow(kInputCols, false,
               {"L (duljina ležaja) [mm]", N0(in.Lp), "b_{p} (širina ležaja) [mm]", N0(in.bp)});
  rtf.TableRow(kInputCols, false, {"F_{Ed,1} [kN]", N1(in.F1), "F_{Ed,2} [kN]", N1(in.F2)});
  rtf.TableRow(kInputCols, false, {"H_{Ed} [kN]", N1(in.H), "cot @t (polje uz kavrok)", N2(in.Cot)});
  rtf.TableRow(kInputCols, false,
               {"c_{nom} [mm]", N0(in.Cnom), "L_{d} (duljina detalja) [mm]", RezNum(r, 0, r.Ld)});
}

void WriteMaterials(TRtf& rtf, const TUlaz& in, const TRez& r) {
  rtf.Heading1("2. Materijali");
  rtf.Paragraph("Beton " + in.Beton + ", armatura B500B.");
  rtf.IndentedParagraph("f_{cd} = @a_{cc}@xf_{ck}/@g_{C} = " + N2(in.AlfaCC) + "@x" + N1(in.fck) + "/" +
                        N2(in.GamaC) + " = " + RezNum(r, 2, r.fcd) + " MPa");
  rtf.IndentedParagraph("f_{yd} = f_{yk}/@g_{S} = " + N1(in.fyk) + "/" + N2(in.GamaS) + " = " +
                        RezNum(r, 2, r.fyd) + " MPa");
  rtf.IndentedParagraph("f_{ctm} = " + RezNum(r, 2, r.fctm) +
                        " MPa;  f_{ctk,0,05} = " + RezNum(r, 2, r.fctk005) +
                        " MPa;  f_{ctd} = @a_{ct}@xf_{ctk,0,05}/@g_{C} = " + RezNum(r, 2, r.fctd) + " MPa");
  if (r.OK && r.fctdB != r.fctd)
    rtf.IndentedParagraph(
        "Prionjivost (8.4.2(2)): f_{ctk,0,05} kao za C60/75, f_{ctd} = " + RezNum(r, 2, r.fctdB) + " MPa");
  rtf.IndentedParagraph("@n' = 1 - f_{ck}/250 = " + RezNum(r, 2, r.Ni) +
                        ";   @n_{1} = 0,6@x@n' = " + RezNum(r, 2, r.Ni1));
}

void WriteModelGeometry(TRtf& rtf, const TUlaz& in, const TRez& r) {
  rtf.Heading2("3.1 Geometrija modela");
  rtf.IndentedParagraph("x_{F} = K_{l} - a_{1} = " + N0(in.Kl) + " - " + N0(in.a1) + " = " + N0(r.xF) +
                        " mm");
  rtf.IndentedParagraph("y_{h} = " + N1(r.yh) +
                        " mm  (tešište U-petlji od donjeg ruba);  e = y_{h} - h_{z} = " + N1(r.e) + " mm");
  rtf.IndentedParagraph("y_{B} = " + N1(r.yB) + " mm  (gornji tlačni pojas);  y_{m} = " + N1(r.ym) +
                        " mm  (tešište glavne armature)");
  rtf.IndentedParagraph("x_{E} = " + N1(r.xE) +
                        " mm  (os vilica kavroka na razini Z_{h});  a = x_{E} - x_{F} = " + N1(r.a) + " mm");
  rtf.IndentedParagraph("z_{k} = y_{B} - y_{h} = " + N1(r.zk) + " mm;   z_{m} = y_{B} - y_{m} = " + N1(r.zm) +
                        " mm");
  rtf.IndentedParagraph("@t = arctan(z_{k}/a) = " + N1(DegreesShown(r.Theta)) + "@o");
  rtf.IndentedParagraph("x_{C} = " + N1(r.xC) + " mm;   x_{D} = x_{C} + z_{m}@xcot@t = " + N1(r.xD) + " mm");
}

void WriteForces(TRtf& rtf, const TUlaz& in, const TRez& r) {
  rtf.Heading2("3.2 Sile u štapovima");
  rtf.IndentedParagraph("V_{Ed} = F_{Ed,1} - F_{Ed,2} = " + N1(in.F1) + " - " + N1(in.F2) + " = " +
                        N1(r.VEd) + " kN");
  rtf.IndentedParagraph("Z_{h,Ed} = [V_{Ed}@xa + H_{Ed}@x(y_{B} - h_{z})] / z_{k} = [" + N1(r.VEd) + "@x" +
                        N1(r.a) + " + " + N1(in.H) + "@x" + N1(r.yB - r.hz) + "] / " + N1(r.zk) + " = " +
                        N1(r.ZhEd) + " kN");
  rtf.IndentedParagraph("D_{Ed} = V_{Ed} / sin@t = " + N1(r.VEd) + " / sin(" + N1(DegreesShown(r.Theta)) +
                        "@o) = " + N1(r.DEd) + " kN");
  rtf.IndentedParagraph("Z_{v,Ed} = V_{Ed} = " + N1(r.ZvEd) + " kN");
  if (InclinedStirrups(in))
    rtf.IndentedParagraph("Z_{v,k,Ed} = V_{Ed} / cos@a = " + N1(r.VEd) + " / cos(" + N1(in.Alfa) +
                          "@o) = " + N1(r.ZvkEd) + " kN");
  rtf.IndentedParagraph("Z_{Ed} = [V_{Ed}@x(x_{D} - x_{F}) + H_{Ed}@x(y_{B} - h_{z})] / z_{m} = [" +
                        N1(r.VEd) + "@x" + N1(r.xD - r.xF) + " + " + N1(in.H) + "@x" + N1(r.yB - r.hz) +
                        "] / " + N1(r.zm) + " = " + N1(r.ZEd) + " kN");
  rtf.IndentedParagraph("Z_{v2,Ed} = V_{Ed} = " + N1(r.Zv2Ed) +
                        " kN  (raspodijeljeno na duljinu z_{m}@xcot@t = " + N0(r.zm * in.Cot) + " mm)");
  rtf.IndentedParagraph("C_{Ed} = max(Z_{Ed} - H_{Ed}; V_{Ed}@xa/z_{k}) = " + N1(r.CEd) + " kN");
}

void WriteReinforcement(TRtf& rtf, const TUlaz& in, const TRez& r) {
  rtf.Heading1("4. Potrebna i odabrana armatura");
  rtf.TableRow(kSteelCols, true, {"Element", "A_{s,potr} [mm^{2}]", "Odabrano", "A_{s,odab} [mm^{2}]"});
  rtf.TableRow(kSteelCols, false,
               {"Poz 1: U-petlje Z_{h,Ed}", N0(r.AsPotrH), I(r.nH) + " U @d" + I(r.PhiH), N0(r.AsOdabH)});
  rtf.TableRow(kSteelCols, false,
               {InclinedStirrups(in) ? "Poz 2 + 8: vilice Z_{v,Ed} / kose Z_{v,k,Ed}"
                                     : "Poz 2: vilice kavroka Z_{v,Ed}",
                N0(r.AsPotrV), I(r.nV) + " @d" + I(r.PhiV) + " dvorezne", N0(r.AsOdabV)});
  rtf.TableRow(kSteelCols, false,
               {"Poz 3: glavna donja Z_{Ed}", N0(r.AsPotrM), I(r.nM) + " @d" + I(r.PhiM), N0(r.AsOdabM)});
  if (r.KratkiNos)
    rtf.TableRow(kSteelCols, false,
                 {"Poz 4 (konstruktivno) ", "-", I(r.nK) + " @d" + I(r.PhiK) + " dvorezne", N0(r.AsOdabK)});
  else
    rtf.TableRow(kSteelCols, false,
                 {"Poz 4: zatvorene vilice nosa", N0(r.AsPotrK), I(r.nK) + " @d" + I(r.PhiK) + " dvorezne",
                  N0(r.AsOdabK)});
  if (r.nU > 0)
    rtf.TableRow(
        kSteelCols, false,
        {"Poz 5: dodatne U-petlje nosa", N0(r.AsPotrU), I(r.nU) + " U @d" + I(r.PhiU), N0(r.AsOdabU)});
  rtf.TableRow(kSteelCols, false,
               {"Poz 6: vilice grede [mm^{2}/m]", N0(r.AswPotr * 1000),
                "@d" + I(r.PhiS) + "/" + N0(r.sS) + " dvorezne", N0(BarArea(r.PhiS) * 2 / r.sS * 1000)});
  rtf.TableRow(kSteelCols, false,
               {"Poz 7: gornja konstruktivna", "-", I(r.nG) + " @d" + I(r.PhiG), N0(BarArea(r.PhiG) * r.nG)});
}

void WriteAnchorage(TRtf& rtf, const TRez& r) {
  rtf.Paragraph("");
  rtf.Heading2("Sidrenje (8.4)");
  rtf.IndentedParagraph("Z_{h}: f_{bd} = " + N2(r.fbdH) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdH) +
                        " mm;  l_{bd} = " + N0(r.lbdH) + " mm iza vilica kavroka; kraj: x = " + N0(r.xKrajH) +
                        " mm");
  rtf.IndentedParagraph("Z_{Ed}: f_{bd} = " + N2(r.fbdM) + " MPa;  l_{b,rqd} = " + N0(r.lbrqdM) +
                        " mm;  c_{d} = " + N1(r.cdM) + " mm, @a_{1} = " + N1(r.Alfa1M) +
                        ";  l_{bd} = " + N0(r.lbdM) + " mm;  ravni dio l_{1} = " + N0(r.l1) + " mm + kuka " +
                        N0(r.lKuka) + " mm");
  rtf.IndentedParagraph("Promjer savijanja: U-petlja D = " + N0(r.DH) + " mm (8.3: " + N0(r.DminH) +
                        " mm);  kuka D = " + N0(r.DM) + " mm (8.3: " + N0(r.DminM) + " mm)");
}

void WriteChecks(TRtf& rtf, const TRez& r) {
  rtf.Heading1("5. Provjere");
  rtf.TableRow(kCheckCols, true, {"Provjera (HRN EN 1992-1-1)", "E_{d}", "R_{d}", "Status"});
  for (const TProvjera& p : r.Provjere) {
    std::string opis = p.Opis;
    if (!p.Clanak.empty()) opis += " [" + p.Clanak + "]";
    rtf.TableRow(kCheckCols, false,
                 {opis, N2(p.Ed) + " " + p.Jedinica, N2(p.Rd) + " " + p.Jedinica,
                  p.Zadovoljava ? "ZADOVOLJAVA" : "NE ZADOVOLJAVA"});
  }
  rtf.Paragraph("");
  if (AllChecksPass(r))
    rtf.Paragraph("Sve provjere su zadovoljene.");
  else
    rtf.Paragraph(
        "POZOR: Neke provjere nisu zadovoljene \u2013 potrebno je promijeniti geometriju, "
        "materijal ili armaturu.");
  for (const std::string& n : r.Napomene) rtf.Paragraph("Napomena: " + n);
}

void WriteAssumptions(TRtf& rtf) {
  rtf.Heading2("Pretpostavke modela");
  rtf.Paragraph(
      "F_{Ed,2} je sila na gornjem rubu iznad ležaja i prenosi se izravno na ležaj, pa kroz model "
      "prolazi V_{Ed} = F_{Ed,1} - F_{Ed,2}.");
  rtf.Paragraph(
      "H_{Ed} djeluje u razini ležaja prema van. Z_{Ed} se određuje iz ravnoteže momenata oko vora "
      "D, a sidrenje glavne armature provjerava se konzervativno punom silom Z_{Ed}.");
  rtf.Paragraph(
      "Kod kosog kavroka s kosim vilicama iznad razine Z_{h} predviđene su vertikalne vilice "
      "(Poz 2), a ispod nje kose vilice (Poz 8).");
}

double PictureMaxHeight(int pageHeightTw, int marginTw) {
  return (pageHeightTw - 2 * marginTw) / kTwipsPerMm - kPictureReserveMm;
}

}  // namespace

TDatum Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
}

std::string FormatDate(const TDatum& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d.", d.Dan, d.Mjesec, d.Godina);
  return buf;
}

double PortraitPictureMaxHeightMm() { return PictureMaxHeight(kPortraitHeightTw, kPortraitMarginTw); }

double LandscapePictureMaxHeightMm() { return PictureMaxHeight(kPortraitWidthTw, kLandscapeMarginTw); }

void BuildReport(TRtf& rtf, const TUlaz& in, const TRez& r, const TDatum& date) {
  TCrtez d;
  WriteHeader(rtf, in);
  WriteTitle(rtf, in, date);
  WriteInput(rtf, d, in, r);
  WriteMaterials(rtf, in, r);

  rtf.Heading1("3. Model tlačnih i vlačnih štapova");
  BuildModelSheet(d, in, r);
  rtf.Picture(d, "Slika 2. Model kavroka i sile u štapovima [kN]", kPortraitPictureMm,
              PortraitPictureMaxHeightMm());

  if (!r.OK) {
    rtf.Paragraph("Proračun nije proveden:");
    for (const std::string& g : r.Greske) rtf.Paragraph(g);
    rtf.AddRaw("}");
    return;
  }

  WriteModelGeometry(rtf, in, r);
  WriteForces(rtf, in, r);
  WriteReinforcement(rtf, in, r);
  WriteAnchorage(rtf, r);
  WriteChecks(rtf, r);
  WriteAssumptions(rtf);

  // A4 turned: the portrait height is the width.
  const std::string margin = I(kLandscapeMarginTw);
  rtf.AddRaw("\\sect\\sectd\\lndscpsxn\\pgwsxn" + I(kPortraitHeightTw) + "\\pghsxn" + I(kPortraitWidthTw) +
             "\\marglsxn" + margin + "\\margrsxn" + margin + "\\margtsxn" + margin + "\\margbsxn" + margin);
  rtf.Heading1("6. Nacrt armature i iskaz materijala");
  BuildReinforcementSheet(d, in, r);
  rtf.Picture(d, "", kLandscapePictureMm, LandscapePictureMaxHeightMm());
  rtf.AddRaw("}");
}

bool WriteReport(const std::string& fileName, const TUlaz& in, const TRez& r, std::string& error) {
  TRtf rtf;
  BuildReport(rtf, in, r, Today());
  return WriteFileAtomic(fileName, rtf.Text(), error);
}

}  // namespace kavrok
