// Reinforcement sheet: bars in elevation, dimensions, mark labels, three
// cross-sections and the bar schedule.
#include <cmath>

#include "base/numbers.h"
#include "design/input.h"
#include "design/markup.h"
#include "design/model.h"
#include "design/result.h"
#include "drawing/font.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

// Bars of one layer (main bars, top bars) differ only across the width.
bool SameInElevation(const TSipka& a, const TSipka& b) {
  // A bar with fewer than two points matches nothing, which also keeps the reads of Tocke[1] in
  // range.
  if (a.Tocke.size() < 2 || b.Tocke.size() < 2) return false;
  // Only the second points are compared, in x and z with 1 mm of tolerance; y is left out because
  // it is the direction in which the bars of a layer differ.
  return std::fabs(a.Tocke[1].x - b.Tocke[1].x) <= 1 && std::fabs(a.Tocke[1].z - b.Tocke[1].z) <= 1;
}

// Main and top bars alone can be hidden, and only behind an earlier bar of the same mark, so the
// first bar of each layer is still drawn. A second layer more than 1 mm higher or lower stays
// visible.
bool HiddenInElevation(const TRez& r, size_t i) {
  const TSipka& s = r.Sipke[i];
  if (s.Poz != MarkNumber(EMark::MainBars) && s.Poz != MarkNumber(EMark::TopBars)) return false;
  for (size_t j = 0; j < i; ++j)
    if (r.Sipke[j].Poz == s.Poz && SameInElevation(r.Sipke[j], s)) return true;
  return false;
}

void AddBarsInElevation(TCrtez& d, const TRez& r) {
  for (size_t i = 0; i < r.Sipke.size(); ++i) {
    if (HiddenInElevation(r, i)) continue;
    const TSipka& s = r.Sipke[i];
    TNizT2 pts;
    // Bends are rounded on the spatial points first; dropping y afterwards gives the side view.
    for (const TT3& p : RoundBends(s.Tocke, 6, s.Rsav)) pts.push_back(TT2{p.x, p.z});
    AddPolyline(d, TLayer::Armatura, pts, {});
  }
}

// Mid-point along the beam of a stirrup (its second and fifth corners).
bool StirrupMid(const TSipka& s, double& x) {
  // The fifth corner is read below, so a shorter shape is refused and x stays untouched;
  // AddSection then passes over that bar.
  if (s.Tocke.size() < 5) return false;
  x = (s.Tocke[1].x + s.Tocke[4].x) / 2;
  return true;
}

}  // namespace

// Both limits are inclusive: h = 1100 still gives 10, while 1101 gives 15.
double ReinforcementSizeUnit(double h) {
  if (h <= 1100) return 10;
  if (h <= 1800) return 15;
  return 20;
}

// The index comes from pointer subtraction, so it relies on FindMark returning an element of
// r.Pozicije itself.
int FindPosition(const TRez& r, EMark mark) {
  const TPozicija* p = FindMark(r, mark);
  return p ? static_cast<int>(p - r.Pozicije.data()) : -1;
}

// The index is not checked here: a caller must first rule out the -1 of FindPosition, as
// AddBarLabel does. The length is rounded to whole millimetres.
std::string BarLabelText(const TRez& r, int index) {
  const TPozicija& p = r.Pozicije[static_cast<size_t>(index)];
  return std::to_string(p.Kom) + " @d" + std::to_string(p.Phi) +
         " L=" + std::to_string(std::llround(p.Duljina));
}

// A mark absent from the result draws nothing, so the sheet builder can ask for labels without
// testing first. The sign sgn mirrors shelf, bubble and text about the knee.
void AddBarLabel(TCrtez& d, const TRez& r, EMark mark, double xDot, double yDot, double xKnee, double yKnee,
                 bool toRight) {
  const int i = FindPosition(r, mark);
  if (i < 0) return;
  const double u = d.SizeUnit;
  const double rb = 2.2 * u, th = 2.3 * u;
  const std::string label = BarLabelText(r, i);
  const double w = TextWidth(label, th);
  const double sgn = toRight ? 1 : -1;
  AddCircle(d, TLayer::Armatura, true, xDot, yDot, 0.5 * u);
  AddLine(d, TLayer::Tekst, false, xDot, yDot, xKnee, yKnee);
  // The shelf spans the bubble, the text and some slack. With u = 10 it is 44 + w + 15 long; the
  // text starts at 54, so the line runs 5 past its end.
  AddLine(d, TLayer::Tekst, false, xKnee, yKnee, xKnee + sgn * (2 * rb + w + 1.5 * u), yKnee);
  // One radius along and one radius up from the knee, the bubble rests on the shelf.
  AddCircle(d, TLayer::Tekst, false, xKnee + sgn * rb, yKnee + rb, rb);
  AddText(d, TLayer::Tekst, TAlign::Centre, xKnee + sgn * rb, yKnee + rb - 1.15 * u, th, 0,
          std::to_string(MarkNumber(mark)));
  AddText(d, TLayer::Tekst, toRight ? TAlign::Left : TAlign::Right, xKnee + sgn * (2 * rb + u),
          yKnee + 0.8 * u, th, 0, label);
}

void AddSectionMark(TCrtez& d, const std::string& letter, double x, double yFrom, double yTo) {
  const double u = d.SizeUnit;
  AddLine(d, TLayer::Osi, true, x, yFrom, x, yTo);
  // Letters are 3u high, so a baseline 4.5u below the lower end leaves the same 1.5u gap as above
  // the upper end.
  AddText(d, TLayer::Tekst, TAlign::Centre, x, yTo + 1.5 * u, 3 * u, 0, letter);
  AddText(d, TLayer::Tekst, TAlign::Centre, x, yFrom - 4.5 * u, 3 * u, 0, letter);
}

double SectionSoffit(const TUlaz& in, const TRez& r, double xCut) { return DapOutline(in, r).SoffitY(xCut); }

// The section plots the model's y across and z upwards, shifted by the offsets; with yOff = 0 it
// stands level with the elevation. Its concrete starts at the soffit found at xCut, so a cut
// through the nib comes out shallower.
void AddSection(TCrtez& d, const TUlaz& in, const TRez& r, double xOff, double yOff, double xCut,
                const std::string& title, EMark mark) {
  const double u = d.SizeUnit;
  const double b = in.b, h = in.h;
  const double yb = SectionSoffit(in, r, xCut);
  AddPolyline(d, TLayer::Beton,
              {TT2{xOff, yOff + yb}, TT2{xOff + b, yOff + yb}, TT2{xOff + b, yOff + h}, TT2{xOff, yOff + h}},
              {.Closed = true});
  AddText(d, TLayer::Tekst, TAlign::Centre, xOff + b / 2, yOff + h + 4 * u, 3.2 * u, 0, title);
  AddDimH(d, FormatNum(0, b), 0, xOff, xOff + b, yOff + yb - 7 * u, yOff + yb, yOff + yb);

  // The stirrup of the mark nearest to the cut; the earlier one of two equally near.
  const TSipka* stirrup = nullptr;
  double best = 0;
  for (const TSipka& s : r.Sipke) {
    double mid = 0;
    if (s.Poz != MarkNumber(mark) || !StirrupMid(s, mid)) continue;
    const double dist = std::fabs(mid - xCut);
    if (!stirrup || dist < best) {
      stirrup = &s;
      best = dist;
    }
  }
  if (stirrup) {
    TNizT2 pts;
    for (const TT3& p : RoundBends(stirrup->Tocke, 4, stirrup->Rsav))
      pts.push_back(TT2{xOff + p.y, yOff + p.z});
    AddPolyline(d, TLayer::Armatura, pts, {});
  }

  // Every segment running more than 30 mm along the beam through the cut is a dot.
  for (const TSipka& s : r.Sipke) {
    for (size_t k = 0; k + 1 < s.Tocke.size(); ++k) {
      const TT3& P = s.Tocke[k];
      const TT3& Q = s.Tocke[k + 1];
      // A positive product means both ends lie on the same side of the cut; an end exactly on it
      // counts as crossing. The length test also keeps the divisor below away from zero.
      if ((P.x - xCut) * (Q.x - xCut) > 0 || std::fabs(P.x - Q.x) <= 30) continue;
      // Share of the segment at which the cut falls: from x = 100 to 300 with the cut at 150, t is
      // 0.25, and y and z are interpolated with it.
      const double t = (xCut - P.x) / (Q.x - P.x);
      AddCircle(d, TLayer::Armatura, true, xOff + P.y + (Q.y - P.y) * t, yOff + P.z + (Q.z - P.z) * t,
                s.Phi / 2.0);
    }
  }
}

void BuildReinforcementSheet(TCrtez& d, const TUlaz& in, const TRez& r) {
  ClearDrawing(d);
  // The drawing is already cleared at this point, so an invalid result leaves an empty sheet, not
  // the previous one.
  if (!r.OK) return;
  const double h = in.h, b = in.b, kl = in.Kl, cnom = in.Cnom;
  const double Ld = r.Ld, hz = r.hz;
  const double u = ReinforcementSizeUnit(h);
  // Must be set before the helpers below run, since labels, cut marks, sections and schedule read
  // their sizes from the drawing.
  d.SizeUnit = u;

  AddBeamOutline(d, in, hz, DapOutline(in, r).TgAlfa, Ld);
  AddBearing(d, in, hz, r.xF);
  AddBarsInElevation(d, r);

  // Dimensions.
  AddDimV(d, FormatNum(0, h), 0, 0, h, -16 * u, 0, 0);
  AddDimV(d, FormatNum(0, in.hk), 0, hz, h, -8 * u, 0, 0);
  AddDimV(d, FormatNum(0, hz), 0, 0, hz, -8 * u, DapOutline(in, r).FootX(), 0);
  AddDimH(d, FormatNum(0, kl), 0, 0, kl, hz - 16 * u, hz, hz);
  AddDimH(d, FormatNum(0, Ld), 0, 0, Ld, -22 * u, 0, 0);
  AddDimH(d, "vilice grede s=" + FormatNum(0, r.sS), 0, r.xS1, Ld - cnom, -13 * u, 0, 0);
  // The text counts gaps, not stirrups: nV = 5 is written as 4 times the spacing. A single stirrup
  // has no gap and gets no dimension.
  if (r.nV > 1)
    AddDimH(d, std::to_string(r.nV - 1) + "x" + FormatNum(0, r.Geo.sV), 0, r.Geo.xE - r.Geo.bV / 2,
            r.Geo.xE + r.Geo.bV / 2, h + 11 * u, h, h);

  // Mark labels: knees above the beam, below it, and beyond the break for the loops.
  const double yUp = h + 19 * u, yDown = -30 * u, xOut = Ld + 15 * u;
  AddBarLabel(d, r, EMark::NibStirrups, r.xK1, h - cnom, r.xK1 - 2 * u, yUp, false);
  AddBarLabel(d, r, EMark::DapStirrups, r.Geo.xE, h - cnom, r.Geo.xE + 2 * u, yUp, true);
  AddBarLabel(d, r, EMark::TopBars, 0.72 * Ld, h - cnom - r.PhiG, 0.72 * Ld + 2 * u, yUp, true);
  AddBarLabel(d, r, EMark::MainBars, 0.55 * Ld, r.Geo.yM1, 0.55 * Ld + 2 * u, yDown, true);
  AddBarLabel(d, r, EMark::BeamStirrups, r.xS1, cnom, r.xS1 - 2 * u, yDown, false);
  AddBarLabel(d, r, EMark::Loops, r.xKrajH - 20, r.Geo.yDole, xOut, r.Geo.yDole - 6 * u, true);
  // The lowest of the short-nib loops, at its height in the bar list.
  if (const TSipka* s = FirstBar(r, EMark::NibLoops); s && !s->Tocke.empty())
    AddBarLabel(d, r, EMark::NibLoops, r.xKrajH - 20, s->Tocke[0].z, xOut, r.Geo.yGore + 12 * u, true);
  // The label needs both the input's choice and a bar in the result, with four points because
  // Tocke[3] places the dot.
  if (const TSipka* s = FirstBar(r, EMark::InclinedStirrups);
      InclinedStirrups(in) && s && s->Tocke.size() >= 4)
    AddBarLabel(d, r, EMark::InclinedStirrups, (s->Tocke[3].x + r.Geo.xE) / 2, 0.6 * hz, 0.1 * kl, 0.2 * hz,
                true);

  // Cut lines and their sections, level with the elevation.
  const double xB = r.xK1 + Max(15, r.sK / 2);
  const double xA = r.Geo.xE;
  // Keeps the cut at least 0.15h short of the end of the detail at Ld.
  const double xC = Min(Ld - 0.15 * h, r.xD);
  AddSectionMark(d, "B", xB, hz - 5 * u, h + 5 * u);
  AddSectionMark(d, "A", xA, -5 * u, h + 5 * u);
  AddSectionMark(d, "C", xC, -5 * u, h + 5 * u);
  double xOff = Ld + 62 * u;
  // The cut is evaluated 0.1 beyond the line drawn at xE, so a bar point lying exactly at xE is
  // not on the cutting plane.
  AddSection(d, in, r, xOff, 0, r.Geo.xE + 0.1, "A-A", EMark::DapStirrups);
  xOff += b + 28 * u;
  AddSection(d, in, r, xOff, 0, xB, "B-B", EMark::NibStirrups);
  xOff += b + 28 * u;
  AddSection(d, in, r, xOff, 0, xC, "C-C", EMark::BeamStirrups);

  AddBarSchedule(d, in, r, 0, -50 * u);
}

}  // namespace kavrok
