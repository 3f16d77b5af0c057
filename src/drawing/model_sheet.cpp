// Strut-and-tie model sheet: members, nodes, loads and forces over the outline.
#include "base/numbers.h"
#include "design/input.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

std::string ForceText(const char* prefix, double value) { return std::string(prefix) + FormatNum(1, value); }

}  // namespace

// Shared with the geometry sheet, where the result is also measured for the hotspot, so a longer
// text widens the clickable area.
std::string LoadText(const char* prefix, double value) {
  return std::string(prefix) + FormatNum(1, value) + " kN";
}

void BuildModelSheet(TCrtez& d, const TUlaz& in, const TRez& r) {
  ClearDrawing(d);
  // Without a valid result there are no positions to draw, so the cleared drawing stays empty.
  if (!r.OK) return;
  const double h = in.h, Ld = r.Ld, hz = r.hz;
  // Positions come from the result, loads from the input, so in and r have to belong to the same
  // calculation.
  const double xF = r.xF, xE = r.Geo.xE, xC = r.xC, xD = r.xD;
  const double yh = r.Geo.yh, yB = r.Geo.yB, ym = r.Geo.ym;
  // Ld = 1400 and h = 600 give 1700 / 170 = 10, and so a text height t of 23.
  const double u = SheetUnit(Ld + 0.5 * h);
  const double t = 2.3 * u;
  d.SizeUnit = u;

  AddBeamOutline(d, in, hz, DapOutline(in, r).TgAlfa, Ld);
  AddBearing(d, in, hz, xF);

  // Struts.
  AddLine(d, TLayer::ModelTlak, true, xF, yh, xE, yB);
  // This chord and the tie at ym stop 1.5 units short of x = Ld, where the outline has its break
  // mark.
  AddLine(d, TLayer::ModelTlak, true, xE, yB, Ld - 1.5 * u, yB);
  AddLine(d, TLayer::ModelTlak, true, xC, ym, xD, yB);
  // Ties.
  AddLine(d, TLayer::ModelVlak, true, xF, yh, xE + 18 * u, yh);
  AddLine(d, TLayer::ModelVlak, true, xE, yB, xE, yh);
  // Leans by the distance from xE to xC; vertical when the two are equal.
  AddLine(d, TLayer::ModelVlak, true, xE, yh, xC, ym);
  AddLine(d, TLayer::ModelVlak, true, xC, ym, Ld - 1.5 * u, ym);
  AddLine(d, TLayer::ModelVlak, true, xD, yB, xD, ym);

  // Nodes A, B, the unnamed one, C and D.
  struct TNode {
    double x, y;
    const char* letter;
    // Letter offsets in multiples of u: with u = 10 the A stands 35 left of its node and 10 above.
    double dx, dy;
  };
  const TNode nodes[] = {{xF, yh, "A", -3.5, 1},
                         {xE, yB, "B", 1.5, 1},
                         {xE, yh, "", 0, 0},
                         {xC, ym, "C", -3.5, 1},
                         {xD, yB, "D", 1.5, 1}};
  for (const TNode& n : nodes) {
    AddCircle(d, TLayer::ModelTlak, false, n.x, n.y, 1.1 * u);
    // The node where three ties meet has an empty letter and gets only its circle.
    if (n.letter[0] != '\0')
      AddText(d, TLayer::Tekst, TAlign::Left, n.x + n.dx * u, n.y + n.dy * u, 2.5 * u, 0, n.letter);
  }

  // Loads; a zero top load or horizontal force is not drawn.
  AddArrow(d, TLayer::Tekst, 3.5 * u, xF, hz - 24 * u, xF, hz - 8);
  AddText(d, TLayer::Tekst, TAlign::Right, xF - 2 * u, hz - 24 * u, t, 0, LoadText("FEd,1 = ", in.F1));
  if (in.F2 > 0) {
    AddArrow(d, TLayer::Tekst, 3.5 * u, xF, h + 14 * u, xF, h + 1);
    AddText(d, TLayer::Tekst, TAlign::Left, xF + 2 * u, h + 12 * u, t, 0, LoadText("FEd,2 = ", in.F2));
  }
  if (in.H > 0) {
    AddArrow(d, TLayer::Tekst, 3.5 * u, 0, hz, -25 * u, hz);
    AddText(d, TLayer::Tekst, TAlign::Right, -1.5 * u, hz + 1.2 * u, t, 0, LoadText("HEd = ", in.H));
  }

  // Member forces.
  AddText(d, TLayer::ModelTlak, TAlign::Right, (xF + xE) / 2 - 2 * u, (yh + yB) / 2 + 2 * u, t, 0,
          ForceText("D = ", r.DEd));
  AddText(d, TLayer::ModelVlak, TAlign::Left, xE + 25 * u, yh - 1 * u, t, 0, ForceText("Zh,Ed = ", r.ZhEd));
  AddText(d, TLayer::ModelVlak, TAlign::Left, xE + 1.5 * u, (yh + yB) / 2 - 8 * u, t, 0,
          ForceText("Zv,Ed = ", r.ZvEd));
  // Inclined stirrups give the lower part of the tie a force of its own, written beside its
  // middle. Otherwise that part shows the same Zv,Ed as the part above yh.
  if (InclinedStirrups(in))
    AddText(d, TLayer::ModelVlak, TAlign::Left, (xE + xC) / 2 + 2.5 * u, (yh + ym) / 2, t, 0,
            ForceText("Zv,k,Ed = ", r.ZvkEd));
  else
    AddText(d, TLayer::ModelVlak, TAlign::Left, xE + 1.5 * u, (yh + ym) / 2, t, 0,
            ForceText("Zv,Ed = ", r.ZvEd));
  AddText(d, TLayer::ModelVlak, TAlign::Left, xC + 28 * u, ym + 1.4 * u, t, 0, ForceText("ZEd = ", r.ZEd));
  AddText(d, TLayer::ModelVlak, TAlign::Left, xD + 1.5 * u, 0.62 * h, t, 0, ForceText("Zv2,Ed = ", r.Zv2Ed));
  AddText(d, TLayer::ModelTlak, TAlign::Left, (xC + xD) / 2 + 2 * u, (ym + yB) / 2 - 8 * u, t, 0,
          "cot@t = " + FormatNum(2, in.Cot));

  // Lever arms.
  AddDimH(d, "a = " + FormatNum(0, r.Geo.a), 0, xF, xE, h + 7 * u, yB, yB);
  // The lever arms all pass key 0, so they have no hotspot and only show results.
  AddDimV(d, "zk = " + FormatNum(0, r.Geo.zk), 0, yh, yB, xE + 22 * u, xE, xE);
  AddDimV(d, "zm = " + FormatNum(0, r.Geo.zm), 0, ym, yB, Ld + 13 * u, Ld, Ld);
  AddDimV(d, "e = " + FormatNum(0, r.Geo.e), 0, hz, yh, -30 * u, 0, 0);
  // The value is the distance between the two nodes, not a product with the entered cotangent.
  AddDimH(d, "z@xcot@t = " + FormatNum(0, xD - xC), 0, xC, xD, -7 * u, ym, ym);
}

}  // namespace kavrok
