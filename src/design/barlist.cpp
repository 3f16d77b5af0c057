// Bar marks with their schedule sketches, the individual bars as 3D polylines,
// counts, cut lengths and the total mass.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "base/numbers.h"
#include "design/search.h"
#include "design/spares.h"

namespace kavrok {

namespace {

// A closed stirrup's two hooks: 10·φ, at least 70 mm, beyond the bend — 8.5(1), Figure 8.5
constexpr double kStirrupHookDiameters = 10;
constexpr double kMinStirrupHook = 70;
// The top bars turn down 15·φ at the free end (the program's own rule)
constexpr double kTopBarLegDiameters = 15;
// The loops of a short nib stay 40 mm below the top cover (the program's own rule)
constexpr double kNibLoopsBelowCover = 40;
// The inclined stirrups reach 5 mm above the top U-loop (the program's own rule)
constexpr double kInclinedStirrupsAboveLoops = 5;
// The U-loops' bend radius stays a little under half the distance of their legs (the program's own rule)
constexpr double kLoopLegsPerRadius = 2.02;
// Cut lengths in whole 10 mm (the program's own rule)
constexpr double kCutLengthStep = 10;
// How many marks a design has at most
constexpr size_t kMarks = 8;

// A length of the schedule sketch.
std::string Len(double x) { return FormatFixed(0, x); }

// Schedule sketch of a closed stirrup: outer width by outer height.
void ClosedShape(TPozicija& poz, double width, double height) {
  SetPositionShape(poz, {Pt2(0, 0), Pt2(width, 0), Pt2(width, height), Pt2(0, height), Pt2(0, 0)},
                   {Len(width), Len(height), "", ""});
}

// Horizontal U-loops (marks 1 and 5) between x1 and xEnd at the heights z.
void HorizontalLoops(TRez& r, size_t index, EMark mark, int phi, double b, double y1, double x1, double xEnd,
                     double rsav, const std::vector<double>& heights) {
  double y2 = b - y1;
  for (double z : heights)
    AddBar(r, mark, phi, {Pt3(xEnd, y1, z), Pt3(x1, y1, z), Pt3(x1, y2, z), Pt3(xEnd, y2, z)}, rsav);
  double L = xEnd - x1 + phi / 2.0;
  double W = y2 - y1 + phi;
  SetPositionShape(r.Pozicije[index], {Pt2(L, 0), Pt2(0, 0), Pt2(0, W), Pt2(L, W)}, {Len(L), Len(W), ""});
}

// The same segment vectors and bend radius: the same developed length.
bool SameSegments(const TSipka& a, const TSipka& b) {
  if (a.Rsav != b.Rsav || a.Tocke.size() != b.Tocke.size()) return false;
  for (size_t i = 1; i < a.Tocke.size(); ++i)
    if (VecSub(a.Tocke[i], a.Tocke[i - 1]) != VecSub(b.Tocke[i], b.Tocke[i - 1])) return false;
  return true;
}

}  // namespace

size_t AddPosition(TRez& r, EMark mark, int phi, const std::string& uloga, const std::string& naziv) {
  TPozicija& p = TSpares<TPozicija>::Append(r.Pozicije);
  p.Poz = MarkNumber(mark);
  p.Phi = phi;
  p.Kom = 0;
  p.Duljina = 0;
  p.Uloga = uloga;
  p.Naziv = naziv;
  p.Oblik.clear();
  p.Kote.clear();
  return r.Pozicije.size() - 1;
}

void AddBar(TRez& r, EMark mark, int phi, std::initializer_list<TT3> tocke, double rsav) {
  TSipka& s = TSpares<TSipka>::Append(r.Sipke);
  s.Poz = MarkNumber(mark);
  s.Phi = phi;
  s.Rsav = rsav;
  s.Tocke.assign(tocke);
}

void SetPositionShape(TPozicija& poz, std::initializer_list<TT2> oblik,
                      std::initializer_list<std::string> kote) {
  poz.Oblik.assign(oblik);
  poz.Kote.assign(kote);
}

void KeepForReuse(TRez& r) {
  TSpares<TProvjera>::Keep(r.Provjere);
  TSpares<TPozicija>::Keep(r.Pozicije);
  TSpares<TSipka>::Keep(r.Sipke);
}

void MakeStirrup(TRez& r, EMark mark, int phi, const TStirrupBox& box, const TStirrupPlane& plane) {
  // Both hooks point at 45° into the core from the top-left corner.
  const double left = box.Left, right = box.Right, bottom = box.Bottom, top = box.Top;
  double lh = std::max(kMinStirrupHook, kStirrupHookDiameters * phi);
  double d = 0.70710678 * lh;
  auto at = [&](double y, double z) { return Pt3(plane.X0 + (plane.Z0 - z) * plane.Slope, y, z); };
  AddBar(r, mark, phi,
         {at(left + d, top - d), at(left, top), at(right, top), at(right, bottom), at(left, bottom),
          at(left, top), at(left + d + phi, top - d)},
         BendRadius(phi));
}

void BuildBarList(const TUlaz& u, TRez& r) {
  TSpares<TPozicija>::Keep(r.Pozicije);
  TSpares<TSipka>::Keep(r.Sipke);
  r.Pozicije.reserve(kMarks);
  const int bars = r.nH + 2 * r.nV + r.nM + r.nK + r.nU + r.nG + 16;
  r.Sipke.reserve(static_cast<size_t>(bars));
  const double c = u.Cnom, b = u.b, h = u.h;
  const double m = std::max(r.PhiV, r.PhiK);
  const bool inclined = InclinedStirrups(u);

  // Mark 1: U-loops of the tie Zh.
  {
    size_t i = AddPosition(r, EMark::Loops, r.PhiH, "EDGE", "Horizontalna U-petlja nosa (Zh)");
    double y1 = c + m + r.PhiH / 2.0;
    double rsav = std::min((b - 2 * y1) / kLoopLegsPerRadius, r.DH / 2 + r.PhiH / 2.0);
    std::vector<double> z;
    z.reserve(static_cast<size_t>(std::max(r.nH, 0)));
    for (int k = 0; k < r.nH; ++k) z.push_back(r.Geo.yDole + k * r.Geo.sH);
    HorizontalLoops(r, i, EMark::Loops, r.PhiH, b, y1, c + r.PhiH / 2.0, r.xKrajH, rsav, z);
  }

  // Mark 2: closed dap stirrups; with inclined stirrups only above the nib soffit.
  {
    size_t i = AddPosition(r, EMark::DapStirrups, r.PhiV, "SHEAR", "Vilica kavroka - zatvorena (Zv)");
    const double left = c + r.PhiV / 2.0;
    const TStirrupBox box{.Left = left,
                          .Right = b - left,
                          .Bottom = inclined ? r.hz + c + r.PhiV / 2.0 : c + r.PhiV / 2.0,
                          .Top = h - c - r.PhiV / 2.0};
    for (int k = 0; k < r.nV; ++k)
      MakeStirrup(r, EMark::DapStirrups, r.PhiV, box, {.X0 = r.Geo.xE - r.Geo.bV / 2 + k * r.Geo.sV});
    ClosedShape(r.Pozicije[i], b - 2 * c, inclined ? h - r.hz - 2 * c : h - 2 * c);
  }

  // Mark 8: inclined stirrups parallel to the dap face, up to just above the top U-loop.
  if (inclined) {
    size_t i = AddPosition(r, EMark::InclinedStirrups, r.PhiV, "SHEAR", "Kosa vilica uz lice kavroka (Zv,k)");
    const double left = c + r.PhiV / 2.0;
    const double top = r.Geo.yGore + r.PhiH / 2.0 + r.PhiV / 2.0 + kInclinedStirrupsAboveLoops;
    const TStirrupBox box{.Left = left, .Right = b - left, .Bottom = c + r.PhiV / 2.0, .Top = top};
    for (int k = 0; k < r.nV; ++k)
      MakeStirrup(
          r, EMark::InclinedStirrups, r.PhiV, box,
          {.X0 = r.Geo.xE + (k * r.Geo.sV - r.Geo.bV / 2) / r.CosVil, .Slope = r.Geo.TgVil, .Z0 = r.Geo.yh});
    ClosedShape(r.Pozicije[i], b - 2 * c, (top - c + r.PhiV / 2.0) / r.CosVil);
  }

  // Mark 3: main bars with an upward hook at the dap face.
  {
    size_t i = AddPosition(r, EMark::MainBars, r.PhiM, "MAIN", "Glavna donja armatura s kukom (ZEd)");
    double ya = r.PhiV + c + r.PhiM / 2.0, yb = b - ya;
    double rsav = r.DM / 2 + r.PhiM / 2.0;
    const int counts[2] = {r.Geo.nM1, r.Geo.nM2};
    const double heights[2] = {r.Geo.yM1, r.Geo.yM2};
    for (int layer = 0; layer < 2; ++layer) {
      int n = counts[layer];
      double z = heights[layer];
      double xh = r.xKuka + layer * (r.PhiM + kClearDistance);
      for (int j = 0; j < n; ++j) {
        double y = n == 1 ? (ya + yb) / 2 : ya + (yb - ya) * j / (n - 1);
        AddBar(r, EMark::MainBars, r.PhiM, {Pt3(xh, y, z + r.lKuka), Pt3(xh, y, z), Pt3(r.Ld - c, y, z)},
               rsav);
      }
    }
    double leg = r.PhiM / 2.0 + r.lKuka;
    double run = r.Ld - c - r.xKuka + r.PhiM / 2.0;
    SetPositionShape(r.Pozicije[i], {Pt2(0, leg), Pt2(0, 0), Pt2(run, 0)}, {Len(leg), Len(run)});
  }

  // Mark 4: closed stirrups of the nib.
  {
    size_t i = AddPosition(r, EMark::NibStirrups, r.PhiK, "SHEAR", "Zatvorena vilica nosa");
    const double left = c + r.PhiK / 2.0;
    const TStirrupBox box{
        .Left = left, .Right = b - left, .Bottom = r.hz + c + r.PhiK / 2.0, .Top = h - c - r.PhiK / 2.0};
    for (int k = 0; k < r.nK; ++k) MakeStirrup(r, EMark::NibStirrups, r.PhiK, box, {.X0 = r.xK1 + k * r.sK});
    ClosedShape(r.Pozicije[i], b - 2 * c, h - r.hz - 2 * c);
  }

  // Mark 5: additional U-loops of a short nib, evenly between the top U-loop
  // and 40 mm below the top cover.
  if (r.nU > 0) {
    size_t i = AddPosition(r, EMark::NibLoops, r.PhiU, "EDGE", "Dodatna horizontalna U-petlja nosa");
    std::vector<double> z;
    for (int k = 1; k <= r.nU; ++k)
      z.push_back(r.Geo.yGore + (h - c - kNibLoopsBelowCover - r.Geo.yGore) * k / (r.nU + 1));
    HorizontalLoops(r, i, EMark::NibLoops, r.PhiU, b, c + m + r.PhiU / 2.0, c + r.PhiU / 2.0, r.xKrajH,
                    BendRadius(r.PhiU), z);
  }

  // Mark 6: beam stirrups from xS1 to the end of the detail.
  {
    size_t i = AddPosition(r, EMark::BeamStirrups, r.PhiS, "SHEAR", "Vilica grede (Zv2)");
    const double left = c + r.PhiS / 2.0;
    const TStirrupBox box{
        .Left = left, .Right = b - left, .Bottom = c + r.PhiS / 2.0, .Top = h - c - r.PhiS / 2.0};
    for (int k = 0;; ++k) {
      double x0 = r.xS1 + k * r.sS;
      if (!(x0 <= r.Ld - c)) break;
      MakeStirrup(r, EMark::BeamStirrups, r.PhiS, box, {.X0 = x0});
    }
    ClosedShape(r.Pozicije[i], b - 2 * c, h - 2 * c);
  }

  // Mark 7: top constructive bars, turned down at the free end.
  {
    size_t i = AddPosition(r, EMark::TopBars, r.PhiG, "EDGE", "Gornja konstruktivna armatura");
    double zG = h - c - m - r.PhiG / 2.0;
    double ya = c + m + r.PhiG / 2.0, yb = b - ya;
    double lg = kTopBarLegDiameters * r.PhiG;
    double x = c + r.PhiG / 2.0;
    for (int j = 0; j < r.nG; ++j) {
      double y = ya + (yb - ya) * j / std::max(1, r.nG - 1);
      AddBar(r, EMark::TopBars, r.PhiG, {Pt3(x, y, zG - lg), Pt3(x, y, zG), Pt3(r.Ld - c, y, zG)},
             BendRadius(r.PhiG));
    }
    SetPositionShape(r.Pozicije[i], {Pt2(0, -lg), Pt2(0, 0), Pt2(r.Ld - 2 * c, 0)},
                     {Len(lg + r.PhiG / 2.0), Len(r.Ld - 2 * c)});
  }

  SumPositions(r);
}

void SumPositions(TRez& r) {
  r.Masa = 0;
  for (TPozicija& p : r.Pozicije) {
    int count = 0;
    double longest = 0;
    const TSipka* previous = nullptr;
    for (const TSipka& s : r.Sipke) {
      if (s.Poz != p.Poz) continue;
      ++count;
      // A bar whose segments equal those of the one before has its length.
      if (previous && SameSegments(*previous, s)) continue;
      longest = std::max(longest, DevelopedLength(s.Tocke, s.Rsav));
      previous = &s;
    }
    p.Kom = count;
    p.Duljina = count > 0 ? RoundUpTo(kCutLengthStep, longest) : 0.0;
    r.Masa += BarMassPerMetre(p.Phi) * p.Kom * p.Duljina / 1000;
  }
}

}  // namespace kavrok
