// Small vector helpers and the geometry of bent bars.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace kavrok {

struct TT2 {
  double x = 0, y = 0;
  bool operator==(const TT2&) const = default;
};
struct TT3 {
  double x = 0, y = 0, z = 0;
  bool operator==(const TT3&) const = default;
};
using TNizT2 = std::vector<TT2>;
using TNizT3 = std::vector<TT3>;

inline TT2 Pt2(double x, double y) { return {x, y}; }
inline TT3 Pt3(double x, double y, double z) { return {x, y, z}; }
inline TT3 VecSub(const TT3& a, const TT3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double VecLen(const TT3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
TT3 VecNorm(const TT3& v);
inline double VecDot(const TT3& a, const TT3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double SafeArcCos(double c);

// Corners of a bar polyline replaced by arcs of radius r sampled with n segments.
TNizT3 RoundBends(const TNizT3& pts, int n, double r);
// Length of the bar axis when every corner is bent to radius r.
double DevelopedLength(const TNizT3& pts, double r);

inline double BarArea(int phi) { return phi * (phi * std::numbers::pi) / 4; }  // mm2
double BarMassPerMetre(int phi);                                               // kg/m

}  // namespace kavrok
