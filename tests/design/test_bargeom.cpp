/*
 * Checks the bar geometry helpers against known values: rounding the corners of a bar's axis into
 * arcs, the length along the bent axis, bar area and mass, and vector and arc cosine results at
 * their limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "design/bargeom.h"

using namespace kavrok;

TEST(RoundBends, StraightRunUnchanged) {
  TNizT3 p = {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}};
  EXPECT_EQ(RoundBends(p, 4, 40), p);
  EXPECT_TRUE(RoundBends({}, 4, 40).empty());
  EXPECT_EQ(RoundBends({{1, 2, 3}}, 4, 40).size(), 1u);
}

TEST(RoundBends, RightAngleCorner) {
  TNizT3 p = {{1000, 0, 0}, {0, 0, 0}, {0, 0, 1000}};
  TNizT3 q = RoundBends(p, 4, 40);
  // Two end points plus the arc, which 4 segments divide with 5 points.
  ASSERT_EQ(q.size(), 2u + 5u);
  EXPECT_EQ(q.front(), p.front());
  EXPECT_EQ(q.back(), p.back());
  EXPECT_NEAR(q[1].x, 40, 1e-9);  // tangent points 40 mm from the corner
  EXPECT_NEAR(q[1].z, 0, 1e-9);
  EXPECT_NEAR(q[5].x, 0, 1e-9);
  EXPECT_NEAR(q[5].z, 40, 1e-9);
  // Every arc point lies on the circle of radius 40 about (40, 0, 40).
  for (size_t k = 1; k <= 5; ++k) EXPECT_NEAR(std::hypot(q[k].x - 40, q[k].z - 40), 40, 1e-9);
}

TEST(RoundBends, ShortLegsShrinkTheArc) {
  TNizT3 p = {{50, 0, 0}, {0, 0, 0}, {0, 50, 0}};
  TNizT3 q = RoundBends(p, 6, 40);
  ASSERT_EQ(q.size(), 2u + 7u);
  // The tangent points would lie 40 mm out, but on 50 mm legs they stop at 24.5, just short of the
  // middle.
  EXPECT_NEAR(q[1].x, 24.5, 1e-9);
  EXPECT_NEAR(q[7].y, 24.5, 1e-9);
}

TEST(DevelopedLength, BentAndStraight) {
  TNizT3 L = {{1000, 0, 0}, {0, 0, 0}, {0, 0, 1000}};
  // The bend replaces 2 · 40 = 80 mm of legs by a quarter arc of 62.83 mm, which shortens 2000 to
  // 1982.83.
  EXPECT_NEAR(DevelopedLength(L, 40), 2000 - (80 - 40 * std::numbers::pi / 2), 1e-9);
  EXPECT_NEAR(DevelopedLength(L, 40), 1982.83, 0.01);
  EXPECT_EQ(DevelopedLength({{0, 0, 0}}, 40), 0);
  EXPECT_NEAR(DevelopedLength({{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}, 40), 10, 1e-12);
}

TEST(Bars, AreaAndMass) {
  EXPECT_NEAR(BarArea(16), 201.0619, 1e-4);
  EXPECT_NEAR(BarMassPerMetre(10), 0.6165, 1e-4);
  EXPECT_NEAR(BarMassPerMetre(16), 1.578, 1e-3);
}

TEST(Vectors, NormOfZeroAndArcCos) {
  EXPECT_EQ(VecNorm({0, 0, 0}), (TT3{0, 0, 0}));
  EXPECT_NEAR(SafeArcCos(0), std::numbers::pi / 2, 1e-15);
  // Input below -1 is treated as -1; std::acos would give NaN here.
  EXPECT_NEAR(SafeArcCos(-1.5), std::numbers::pi, 1e-15);
  EXPECT_NEAR(SafeArcCos(0.5), std::acos(0.5), 1e-15);
  EXPECT_NEAR(SafeArcCos(-0.5), std::acos(-0.5), 1e-15);
}
