// Geometry sheet: the dapped end as entered, every dimension clickable.
#include <cmath>

#include "base/mathfn.h"
#include "base/numbers.h"
#include "design/input.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

// Arrow, its text and the hotspot of the text.
void AddLoad(TCrtez& d, int32_t key, double x1, double y1, double x2, double y2, TAlign align, double tx,
             double ty, const std::string& text) {
  // The hotspot gets the same arguments as the text, so the clickable area lies over it; the arrow
  // itself is not clickable.
  const double u = d.SizeUnit;
  AddArrow(d, TLayer::Tekst, 3.5 * u, x1, y1, x2, y2);
  AddText(d, TLayer::Tekst, align, tx, ty, 2.5 * u, 0, text);
  AddHotspot(d, key, align, tx, ty, 2.5 * u, 0, text);
}

}  // namespace

void BuildGeometrySheet(TCrtez& d, const TUlaz& in, const TRez& r) {
  ClearDrawing(d);
  const double h = in.h, b = in.b, kl = in.Kl, lp = in.Lp, bp = in.bp;
  const double hz = h - in.hk;
  // Centre of the bearing, measured back from the root of the nib: Kl = 200 and a1 = 90 give 110.
  // x = 0 is the beam end and y = 0 its underside.
  const double xF = kl - in.a1;
  const double alfa = in.Alfa * kPiShown / 180;
  // With Kosi off the entered angle is ignored and the face is vertical.
  const double tanAlfa = in.Kosi ? math::Tan(alfa) : 0;
  const double L = DrawnLength(in, r, tanAlfa, hz);
  // Estimated width of both views with their margins. For h = 1000, b = 350 and L = 2000 it is
  // 2000 + 350 + 450 + 600 = 3400, so u = 1.05 * 3400 / 170 = 21 and the cross-section starts at
  // 320 + 2000 + 252 = 2572.
  const double W = L + b + 0.45 * h + 0.3 * L;
  const double u = SheetUnit(1.05 * W);
  const double xs = 0.32 * h + L + 12 * u;
  // AddLoad reads the unit from the drawing, so it must be set before the first load.
  d.SizeUnit = u;

  AddBeamOutline(d, in, hz, tanAlfa, L);
  AddBearing(d, in, hz, xF);

  // Depths on the left.
  AddDimV(d, FormatNum(0, h), kKeyH, 0, h, -46 * u, 0, 0);
  // hk and hz meet at y = hz and add up to h, so they share one dimension line inside that of h.
  AddDimV(d, FormatNum(0, in.hk), kKeyHk, hz, h, -38 * u, 0, 0);
  AddDimV(d, FormatNum(0, hz), kKeyHz, 0, hz, -38 * u, TDap{kl, hz, tanAlfa}.FootX(), 0);
  AddText(d, TLayer::Kote, TAlign::Centre, -48.2 * u, h + 2.5 * u, 2.2 * u, 0, "h");
  AddText(d, TLayer::Kote, TAlign::Centre, -39 * u, h + 2.5 * u, 2.2 * u, 0, "hk");
  AddText(d, TLayer::Kote, TAlign::Centre, -39 * u, -3.6 * u, 2.2 * u, 0, "hz");

  // Bearing and nib lengths under the nib.
  AddDimH(d, FormatNum(0, lp), kKeyLp, xF - lp / 2, xF + lp / 2, hz - 16 * u, hz - 6, hz - 6);
  AddText(d, TLayer::Kote, TAlign::Right, xF - lp / 2 - 2 * u, hz - 15.2 * u, 2.2 * u, 0, "L");
  AddDimH(d, FormatNum(0, in.a1), kKeyA1, xF, kl, hz - 24 * u, hz, hz);
  AddText(d, TLayer::Kote, TAlign::Right, xF - 2 * u, hz - 23.2 * u, 2.2 * u, 0, "a1");
  AddDimH(d, FormatNum(0, kl), kKeyKl, 0, kl, hz - 32 * u, hz, hz);
  AddText(d, TLayer::Kote, TAlign::Right, -2 * u, hz - 31.2 * u, 2.2 * u, 0, "Kl");

  // Loads.
  AddLoad(d, kKeyF1, xF, hz - 12 * u, xF, hz - 8, TAlign::Right, xF - 2 * u, hz - 11.5 * u,
          LoadText("FEd,1 = ", in.F1));
  // Drawn for a zero load as well, unlike on the model sheet, so the value can still be clicked.
  AddLoad(d, kKeyF2, xF, h + 16 * u, xF, h + 1, TAlign::Left, xF + 2 * u, h + 12 * u,
          LoadText("FEd,2 = ", in.F2));
  AddLoad(d, kKeyHEd, 0, hz, -30 * u, hz, TAlign::Right, -1.5 * u, hz + 1.2 * u, LoadText("HEd = ", in.H));

  // Angle of an inclined dap face, measured from the vertical.
  if (in.Kosi) {
    const double R = Min(40 * u, 0.5 * hz);
    AddLine(d, TLayer::Kote, false, kl, hz, kl, hz - R);
    TNizT2 arc;
    // Eight chords through nine points: i = 0 lies straight below the corner, where the vertical
    // line ends, and i = 8 at the full angle.
    for (int i = 0; i <= 8; ++i)
      arc.push_back(TT2{kl + R * math::Sin(i * alfa / 8), hz - R * math::Cos(i * alfa / 8)});
    AddPolyline(d, TLayer::Kote, arc, {});
    const std::string text = "@a = " + FormatNum(1, in.Alfa) + "@o";
    const double tx = kl + R * math::Sin(alfa / 2) + 1.5 * u;
    const double ty = hz - R * math::Cos(alfa / 2) - 3.5 * u;
    AddText(d, TLayer::Kote, TAlign::Left, tx, ty, 2.2 * u, 0, text);
    AddHotspot(d, kKeyAlfa, TAlign::Left, tx, ty, 2.2 * u, 0, text);
  }

  // Drawn length: "auto" until a valid result fixes it.
  AddDimH(d, r.OK ? FormatNum(0, L) : std::string("auto"), kKeyLdet, 0, L, Min(-8 * u, hz - 40 * u), 0, 0);

  // Cross-section with the bearing.
  AddPolyline(d, TLayer::Beton, {TT2{xs, 0}, TT2{xs + b, 0}, TT2{xs + b, h}, TT2{xs, h}}, {.Closed = true});
  AddDimH(d, FormatNum(0, b), kKeyB, xs, xs + b, -8 * u, 0, 0);
  AddText(d, TLayer::Kote, TAlign::Right, xs - 2 * u, -7.2 * u, 2.2 * u, 0, "b");
  AddText(d, TLayer::Tekst, TAlign::Centre, xs + b / 2, h + 3 * u, 2.5 * u, 0, "Presjek");
  const double xb1 = xs + (b - bp) / 2, xb2 = xs + (b + bp) / 2;
  // Repeats the 6 mm that AddBearing gives the plate in elevation; both have to stay equal.
  AddPolyline(d, TLayer::Lezaj, {TT2{xb1, hz}, TT2{xb2, hz}, TT2{xb2, hz - 6}, TT2{xb1, hz - 6}},
              {.Closed = true, .Filled = true});
  AddDimH(d, FormatNum(0, bp), kKeyBp, xb1, xb2, hz - 8 * u, hz - 6, hz - 6);
  AddText(d, TLayer::Kote, TAlign::Right, xs - 2 * u, hz - 7.2 * u, 2.2 * u, 0, "bp");
}

}  // namespace kavrok
