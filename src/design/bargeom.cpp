/*
 * Computes the rounded shape, axis length and mass of bent bars. RoundBends and DevelopedLength
 * both measure a corner by its deflection, zero when the bar runs straight on, and leave nearly
 * straight corners alone.
 */
#include "design/bargeom.h"

#include <cmath>
#include <numbers>
#include "base/mathfn.h"

namespace kavrok {

TT3 VecNorm(const TT3& v) {
  double l = VecLen(v);
  // A near-zero vector is divided by 1, which avoids dividing by zero when points coincide.
  if (l < 1e-9) l = 1;
  return {v.x / l, v.y / l, v.z / l};
}

double SafeArcCos(double c) {
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  if (std::fabs(c) < 1e-12) return std::numbers::pi / 2;
  // For negative c the arctangent is negative and pi moves it into range: c = -0.5 gives -60 + 180
  // = 120 degrees.
  double t = math::Atan(std::sqrt(1 - c * c) / c);
  return c < 0 ? t + std::numbers::pi : t;
}

namespace {

TT3 Add(const TT3& a, const TT3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TT3 Scale(const TT3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// Deflection of the corner at p between the legs towards a and b.
double Deflection(const TT3& a, const TT3& p, const TT3& b) {
  TT3 u1 = VecNorm(VecSub(a, p)), u2 = VecNorm(VecSub(b, p));
  return std::numbers::pi - SafeArcCos(VecDot(u1, u2));
}

}  // namespace

TNizT3 RoundBends(const TNizT3& pts, int n, double r) {
  TNizT3 out;
  if (pts.empty()) return out;
  if (n < 1) n = 1;
  out.push_back(pts.front());
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const TT3 &A = pts[i - 1], &P = pts[i], &B = pts[i + 1];
    TT3 u1 = VecNorm(VecSub(A, P)), u2 = VecNorm(VecSub(B, P));
    double theta = std::numbers::pi - SafeArcCos(VecDot(u1, u2));
    if (theta < 0.001) {
      out.push_back(P);
      continue;
    }
    double L1 = VecLen(VecSub(A, P)), L2 = VecLen(VecSub(B, P));
    double t = r * math::Tan(theta / 2), rho = r;
    // Capping the tangent at 0.49 of the shorter leg keeps arcs at both ends of a leg from
    // overlapping: a right angle with r 50 and a 60 leg gets rho 29.4.
    double lim = 0.49 * (L1 < L2 ? L1 : L2);
    if (lim < t) {
      t = lim;
      rho = t / math::Tan(theta / 2);
    }
    TT3 T1 = Add(P, Scale(u1, t)), T2 = Add(P, Scale(u2, t));
    TT3 w = VecNorm(Add(u1, u2));
    TT3 C = Add(P, Scale(w, rho / math::Cos(theta / 2)));
    double st = math::Sin(theta);
    for (int k = 0; k <= n; ++k) {
      double s = static_cast<double>(k) / n;
      TT3 q = Add(C, Add(Scale(VecSub(T1, C), math::Sin((1 - s) * theta) / st),
                         Scale(VecSub(T2, C), math::Sin(s * theta) / st)));
      out.push_back(q);
    }
  }
  if (pts.size() > 1) out.push_back(pts.back());
  return out;
}

double DevelopedLength(const TNizT3& pts, double r) {
  if (pts.size() < 2) return 0;
  double len = 0;
  for (size_t i = 1; i < pts.size(); ++i) len += VecLen(VecSub(pts[i], pts[i - 1]));
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    double theta = Deflection(pts[i - 1], pts[i], pts[i + 1]);
    // Two tangents give way to one arc: a right angle with r 100 shortens the bar by 200 - 157.1 =
    // 42.9.
    if (theta > 0.001) len -= 2 * r * math::Tan(theta / 2) - r * theta;
  }
  return len;
}

double BarMassPerMetre(int phi) { return BarArea(phi) * 1e-6 * 7850; }

}  // namespace kavrok
