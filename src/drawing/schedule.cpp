// Bar schedule (one row per mark with a sketch) and recapitulation by diameter.
#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/sheets.h"

namespace kavrok {

namespace {

// Column boundaries of the schedule and of the recapitulation, in size units.
constexpr double kScheduleCols[] = {0, 12, 82, 94, 106, 124, 146};
constexpr double kRecapCols[] = {0, 16, 36, 48, 66};
// The two widths repeat the last column boundaries, and the horizontal rules end there, so a
// change to the columns must be made in both places.
constexpr double kScheduleWidth = 146;
// Leaves 10 size units between the right edge of the schedule and the recapitulation.
constexpr double kRecapOffset = 156;
constexpr double kRecapWidth = 66;
constexpr size_t kMaxDiameters = 10;

struct TDiameterTotal {
  int Phi = 0;
  double Metres = 0;
};

void AddCell(TCrtez& d, double x, double y, const std::string& text) {
  AddText(d, TLayer::Iskaz, TAlign::Centre, x, y, 2.5 * d.SizeUnit, 0, text);
}

// Sketch of the mark's shape scaled into its row, with the segment lengths.
void AddShapeSketch(TCrtez& d, const TPozicija& p, double x0, double T) {
  // A mark without a shape keeps its row but gets no sketch; the test also protects the read of
  // the first point.
  if (p.Oblik.empty()) return;
  const double u = d.SizeUnit;
  double minX = p.Oblik[0].x, maxX = minX, minY = p.Oblik[0].y, maxY = minY;
  for (const TT2& q : p.Oblik) {
    minX = Min(minX, q.x);
    maxX = Max(maxX, q.x);
    minY = Min(minY, q.y);
    maxY = Max(maxY, q.y);
  }
  // The smaller of the two scales fits the shape into 46u by 8.5u. Max(1, …) prevents division by
  // zero for a straight bar: with u = 10, a shape 2300 long and 0 high gives the smaller of 85 and
  // 0.2, so 0.2.
  const double G = Min(8.5 * u / Max(1, maxY - minY), 46 * u / Max(1, maxX - minX));
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  TNizT2 pts;
  // The shape's centre goes to the middle of its column, (12 + 82) / 2 = 47, and to half the row
  // height of 15u.
  for (const TT2& q : p.Oblik) pts.push_back(TT2{x0 + 47 * u + G * (q.x - cx), T - 7.5 * u + G * (q.y - cy)});
  AddPolyline(d, TLayer::Armatura, pts, {});

  // Kote[j] belongs to the segment from point j to j + 1; the loop ends with the shorter of the
  // two lists.
  for (size_t j = 0; j < p.Kote.size() && j + 1 < pts.size(); ++j) {
    if (p.Kote[j].empty()) continue;
    const TT2 a = pts[j], b = pts[j + 1];
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double th = 2.1 * u;
    if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y)) {
      // In a shape with some height, a segment starting below the centre has its length written
      // underneath, outside the outline. A straight bar is always labelled above.
      const bool under = maxY - minY > 1 && p.Oblik[j].y < cy;
      AddText(d, TLayer::Iskaz, TAlign::Centre, mx, under ? my - 3 * u : my + 0.8 * u, th, 0, p.Kote[j]);
    } else {
      AddText(d, TLayer::Iskaz, TAlign::Left, mx + 1.2 * u, my - 1 * u, th, 0, p.Kote[j]);
    }
  }
}

// Total length per diameter, ascending by diameter.
std::vector<TDiameterTotal> TotalsByDiameter(const TRez& r) {
  std::vector<TDiameterTotal> list;
  for (const TPozicija& p : r.Pozicije) {
    size_t k = 0;
    while (k < list.size() && list[k].Phi != p.Phi) ++k;
    if (k == list.size()) {
      // With ten diameters listed, a bar of yet another one is passed over, while bars of listed
      // diameters still add up.
      if (list.size() == kMaxDiameters) continue;
      list.push_back(TDiameterTotal{p.Phi, 0});
    }
    // Millimetres per piece become metres for all pieces: 2350 mm and 4 pieces add 9.40 m.
    list[k].Metres += p.Duljina / 1000 * p.Kom;
  }
  // A plain exchange sort is enough for at most ten entries, and since each diameter occurs once,
  // there are no ties.
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (list[j].Phi < list[i].Phi) std::swap(list[i], list[j]);
  return list;
}

void AddSchedule(TCrtez& d, const TUlaz& in, const TRez& r, double x0, double y0) {
  const double u = d.SizeUnit;
  const double x1 = x0 + kScheduleWidth * u;
  std::string title = "ISKAZ ARMATURE B500B";
  if (!in.Pozicija.empty()) title += " - " + in.Pozicija;
  AddText(d, TLayer::Tekst, TAlign::Left, x0, y0 + 2 * u, 3.5 * u, 0, title);
  AddLine(d, TLayer::Iskaz, false, x0, y0, x1, y0);
  AddLine(d, TLayer::Iskaz, false, x0, y0 - 7 * u, x1, y0 - 7 * u);
  const char* headers[] = {"Poz", "Oblik i mjere [mm]", "@d", "kom", "L [m]", "uk.L [m]"};
  for (int c = 0; c < 6; ++c)
    AddCell(d, x0 + u * (kScheduleCols[c] + kScheduleCols[c + 1]) / 2, y0 - 4.8 * u, headers[c]);

  // T is the top edge of the current row. As y grows upwards, it falls by 15u per mark and ends at
  // the bottom of the table.
  double T = y0 - 7 * u;
  for (const TPozicija& p : r.Pozicije) {
    AddLine(d, TLayer::Iskaz, false, x0, T - 15 * u, x1, T - 15 * u);
    const double ty = T - 7.5 * u - 1.1 * u;
    // The numbers in these cells are the column centres, such as 6 = (0 + 12) / 2 and 115 = (106 +
    // 124) / 2, and have to follow kScheduleCols by hand.
    AddCell(d, x0 + 6 * u, ty, std::to_string(p.Poz));
    AddCell(d, x0 + 88 * u, ty, std::to_string(p.Phi));
    AddCell(d, x0 + 100 * u, ty, std::to_string(p.Kom));
    AddCell(d, x0 + 115 * u, ty, FormatNum(2, p.Duljina / 1000));
    AddCell(d, x0 + 135 * u, ty, FormatNum(2, p.Duljina / 1000 * p.Kom));
    AddShapeSketch(d, p, x0, T);
    T -= 15 * u;
  }
  // The vertical rules come last because their lower end is known only after all rows.
  for (double c : kScheduleCols) AddLine(d, TLayer::Iskaz, false, x0 + c * u, y0, x0 + c * u, T);
}

void AddRecapitulation(TCrtez& d, const TUlaz& in, const TRez& r, double xr, double y0) {
  const double u = d.SizeUnit;
  const double x1 = xr + kRecapWidth * u;
  AddText(d, TLayer::Tekst, TAlign::Left, xr, y0 + 2 * u, 3.5 * u, 0, "REKAPITULACIJA");
  AddLine(d, TLayer::Iskaz, false, xr, y0, x1, y0);
  AddLine(d, TLayer::Iskaz, false, xr, y0 - 7 * u, x1, y0 - 7 * u);
  const char* headers[] = {"@d [mm]", "uk.L [m]", "kg/m", "masa [kg]"};
  // These positions are not computed from kRecapCols; moving a boundary means changing them here
  // and in the row and total cells below.
  const double centres[] = {8, 26, 42, 58};
  for (int c = 0; c < 4; ++c) AddCell(d, xr + centres[c] * u, y0 - 4.8 * u, headers[c]);

  double T = y0 - 7 * u;
  for (const TDiameterTotal& e : TotalsByDiameter(r)) {
    const double kgm = BarMassPerMetre(e.Phi);
    const double ty = T - 4.8 * u;
    AddCell(d, xr + 8 * u, ty, std::to_string(e.Phi));
    AddCell(d, xr + 26 * u, ty, FormatNum(2, e.Metres));
    AddCell(d, xr + 42 * u, ty, FormatNum(3, kgm));
    AddCell(d, xr + 58 * u, ty, FormatNum(1, kgm * e.Metres));
    T -= 7 * u;
    AddLine(d, TLayer::Iskaz, false, xr, T, x1, T);
  }
  AddCell(d, xr + 8 * u, T - 4.8 * u, "Ukupno");
  // The total is the mass held in the result, not a sum of the rows above, which show rounded
  // values.
  AddCell(d, xr + 58 * u, T - 4.8 * u, FormatNum(1, r.Masa));
  T -= 7 * u;
  AddLine(d, TLayer::Iskaz, false, xr, T, x1, T);
  for (double c : kRecapCols) AddLine(d, TLayer::Iskaz, false, xr + c * u, T, xr + c * u, y0);

  const double th = 2.5 * u;
  AddText(d, TLayer::Tekst, TAlign::Left, xr, T - 7 * u, th, 0,
          "Beton " + in.Beton + ", armatura B500B, c,nom = " + FormatNum(0, in.Cnom) + " mm.");
  AddText(d, TLayer::Tekst, TAlign::Left, xr, T - 12 * u, th, 0,
          "Mjere vilica su vanjske; duljine su po osi sipke.");
  // The mark numbers in this note are fixed text and do not follow MarkNumber.
  AddText(d, TLayer::Tekst, TAlign::Left, xr, T - 17 * u, th, 0,
          "Poz 3, 6, 7 prikazane su do duljine detalja Ld = " + FormatNum(0, r.Ld) + " mm.");
}

}  // namespace

// Both tables hang from the same y0 and grow downwards independently, each by its own number of
// rows.
void AddBarSchedule(TCrtez& d, const TUlaz& in, const TRez& r, double x0, double y0) {
  AddSchedule(d, in, r, x0, y0);
  AddRecapitulation(d, in, r, x0 + kRecapOffset * d.SizeUnit, y0);
}

}  // namespace kavrok
