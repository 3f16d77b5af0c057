/*
 * Turns the points of a parameter study into a chart and finds the point nearest to a position on
 * it. BuildStudySheet takes the ranges from the points, rounds the tops of the two vertical axes,
 * then adds the shaded bands, grid, curves and current value in that order. The frame it returns
 * holds the horizontal mapping, which NearestStudyPoint applies again, so both must be given the
 * same points. Points with Status 2 widen the horizontal range but take no part in the vertical
 * scales or the curves.
 */
#include "drawing/study_sheet.h"

#include <algorithm>
#include <cmath>

#include "base/mathfn.h"
#include "base/numbers.h"

namespace kavrok {

namespace {

// A round upper bound of the axis: 1, 2 or 5 times a power of ten, so that
// five ticks get short labels.
double NiceTop(double x) {
  // Zero, negative, NaN and infinite input give 1, because the curves divide by this value.
  if (!(x > 0) || !std::isfinite(x)) return 1;
  const double p = math::Pow(10, std::floor(math::Log10(x)));
  // For x = 37 the power p is 10 and the first sufficient multiple is 5, so the axis ends at 50.
  // The small factor in the test keeps a rounding error from pushing a value just over 2 up to
  // 2.5.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (x <= m * p * 1.000001) return m * p;
  return 10 * p;
}

// Decimals that show the step of the ticks.
int Decimals(double step) {
  // Looks for the fewest decimals that make the step whole: 12.5 needs 1, 0.25 needs 2. A step
  // such as 1/3 never fits and stops at 4.
  int d = 0;
  while (d < 4 && std::fabs(step * PowerOfTen(d) - std::round(step * PowerOfTen(d))) > 1e-6) ++d;
  return d;
}

// A curve through the valid points, broken where a design is not valid.
void AddCurve(TCrtez& d, TLayer layer, const std::vector<TTockaStudije>& points,
              double (*value)(const TTockaStudije&), const TStudyFrame& f, double top) {
  auto x = [&f](double v) { return f.Left + (v - f.Min) / (f.Max - f.Min) * f.Width; };
  // Values above the top are drawn on the upper edge instead of leaving the plot.
  auto y = [&](double v) { return std::min(v, top) / top * kStudyHeight; };
  TNizT2 run;
  auto flush = [&] {
    // A lone valid point between two gaps gets no line, only the dot added in the loop below.
    if (run.size() >= 2) AddPolyline(d, layer, run, TLineStyle{});
    run.clear();
  };
  for (const TTockaStudije& p : points) {
    if (p.Status == 2 || !std::isfinite(value(p))) {
      flush();
      continue;
    }
    run.push_back(Pt2(x(p.Vrijednost), y(value(p))));
    AddCircle(d, layer, true, run.back().x, run.back().y, 0.7);
  }
  flush();
}

}  // namespace

TStudyFrame BuildStudySheet(TCrtez& d, const std::vector<TTockaStudije>& points, const std::string& label,
                            double current) {
  ClearDrawing(d);
  d.SizeUnit = 1;
  TStudyFrame f;
  f.Width = kStudyWidth;
  if (points.empty()) return f;
  f.Min = f.Max = points.front().Vrijednost;
  double mass = 0, util = 0;
  for (const TTockaStudije& p : points) {
    f.Min = std::min(f.Min, p.Vrijednost);
    f.Max = std::max(f.Max, p.Vrijednost);
    if (p.Status == 2) continue;
    mass = std::max(mass, p.Masa);
    if (std::isfinite(p.Iskoristenost)) util = std::max(util, p.Iskoristenost);
  }
  // Equal ends would make the horizontal mapping divide by zero. A single value 5 becomes the
  // range 4 to 6 and lands in the middle.
  if (f.Max <= f.Min) {
    f.Min -= 1;
    f.Max += 1;
  }
  const double massTop = NiceTop(mass * 1.05);
  // The floor of 1.2 keeps utilisation 1 inside the plot: a largest value of 0.8 becomes 0.84, is
  // raised to 1.2 and rounds up to 2.
  const double utilTop = NiceTop(std::min(kStudyMaxUtilisation, std::max(1.2, util * 1.05)));
  auto x = [&f](double v) { return f.Left + (v - f.Min) / (f.Max - f.Min) * f.Width; };
  const double t = kStudyText, W = kStudyWidth, H = kStudyHeight;

  // The passing range: a band around every point that passes every check.
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].Status != 0) continue;
    // Each band reaches halfway to its neighbours in the list, which therefore has to be in order
    // of value. Points at 40, 80 and 120 with the middle one passing give a band from 60 to 100.
    double a = i > 0 ? (x(points[i - 1].Vrijednost) + x(points[i].Vrijednost)) / 2 : x(points[i].Vrijednost);
    double b = i + 1 < points.size() ? (x(points[i].Vrijednost) + x(points[i + 1].Vrijednost)) / 2
                                     : x(points[i].Vrijednost);
    a = std::clamp(a, 0.0, W);
    b = std::clamp(b, 0.0, W);
    if (b - a < 0.5) b = std::min(W, a + 0.5);
    AddPolyline(d, TLayer::Popuna, {Pt2(a, 0), Pt2(b, 0), Pt2(b, H), Pt2(a, H)},
                TLineStyle{true, true, false});
  }

  // Grid, ticks and their values: x below, mass on the left, utilisation on the right.
  for (int k = 0; k <= 4; ++k) {
    const double gx = W * k / 4, gy = H * k / 4;
    if (k > 0 && k < 4) {
      AddLine(d, TLayer::Osi, true, gx, 0, gx, H);
      AddLine(d, TLayer::Osi, true, 0, gy, W, gy);
    }
    const double step = (f.Max - f.Min) / 4;
    AddText(d, TLayer::Tekst, TAlign::Centre, gx, -1.8 * t, t, 0,
            FormatNum(Decimals(step), f.Min + step * k));
    // Both vertical axes share the same grid lines, each labelled with quarters of its own top.
    AddText(d, TLayer::Armatura, TAlign::Right, -1.2, gy - t / 2, t, 0,
            FormatNum(Decimals(massTop / 4), massTop * k / 4));
    AddText(d, TLayer::ModelTlak, TAlign::Left, W + 1.2, gy - t / 2, t, 0,
            FormatNum(std::min(2, Decimals(utilTop / 4)), utilTop * k / 4));
  }
  AddPolyline(d, TLayer::Beton, {Pt2(0, 0), Pt2(W, 0), Pt2(W, H), Pt2(0, H)}, TLineStyle{true, false, false});
  AddText(d, TLayer::Tekst, TAlign::Centre, W / 2, -3.6 * t, t, 0, label);
  AddText(d, TLayer::Armatura, TAlign::Left, 0, H + 1.2 * t, t, 0, "Masa armature [kg]");
  AddText(d, TLayer::ModelTlak, TAlign::Right, W, H + 1.2 * t, t, 0, "Najveća iskorištenost");
  AddText(d, TLayer::Tekst, TAlign::Centre, W / 2, H + 1.2 * t, t, 0, "zasjenjeno: sve provjere zadovoljene");

  // Utilisation 1, the curves, the current value.
  if (utilTop >= 1) AddLine(d, TLayer::ModelTlak, true, 0, H / utilTop, W, H / utilTop);
  // The lambdas capture nothing, which lets them convert to the plain function pointer that
  // AddCurve takes.
  AddCurve(
      d, TLayer::Armatura, points, [](const TTockaStudije& p) { return p.Masa; }, f, massTop);
  AddCurve(
      d, TLayer::ModelTlak, points, [](const TTockaStudije& p) { return p.Iskoristenost; }, f, utilTop);
  if (current >= f.Min && current <= f.Max) {
    AddLine(d, TLayer::Lezaj, true, x(current), 0, x(current), H);
    AddText(d, TLayer::Tekst, TAlign::Left, x(current) + 1, H - 1.5 * t, t, 0,
            "trenutno " + FormatNum(Decimals(current), current));
  }
  return f;
}

int NearestStudyPoint(const TStudyFrame& f, const std::vector<TTockaStudije>& points, double x) {
  int best = -1;
  double dist = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const double px = f.Left + (points[i].Vrijednost - f.Min) / (f.Max - f.Min) * f.Width;
    // The strict comparison keeps the earlier of two equally near points. Status is not looked at,
    // so a point missing from the curves can be returned too.
    if (best < 0 || std::fabs(px - x) < dist) {
      best = static_cast<int>(i);
      dist = std::fabs(px - x);
    }
  }
  return best;
}

}  // namespace kavrok
