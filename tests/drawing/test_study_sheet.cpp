// The picture of a study: shading of the passing range, curves broken at
// rejected designs, the current value, and the point under the mouse.
#include <gtest/gtest.h>

#include "drawing/study_sheet.h"

using namespace kavrok;

namespace {

TTockaStudije Point(double value, int status, double mass, double util) {
  TTockaStudije p;
  p.Vrijednost = value;
  p.Status = status;
  p.Masa = mass;
  p.Iskoristenost = util;
  return p;
}

int Count(const TCrtez& d, TLayer layer, bool filled) {
  int n = 0;
  for (const TElement& e : d.Elements)
    n += e.Layer == layer && e.Kind == TElementKind::Polyline && e.Filled == filled;
  return n;
}

bool HasText(const TCrtez& d, const std::string& text) {
  for (const TElement& e : d.Elements)
    if (e.Kind == TElementKind::Text && e.Text == text) return true;
  return false;
}

}  // namespace

TEST(StudySheet, ShadingCurvesAndCurrentValue) {
  // Passing, passing, failing, rejected, passing.
  const std::vector<TTockaStudije> points = {Point(100, 0, 50, 0.8), Point(200, 0, 55, 0.9),
                                             Point(300, 1, 60, 1.4), Point(400, 2, 0, 0),
                                             Point(500, 0, 70, 0.95)};
  TCrtez d;
  const TStudyFrame f = BuildStudySheet(d, points, "F1", 250);
  EXPECT_EQ(f.Min, 100);
  EXPECT_EQ(f.Max, 500);
  EXPECT_EQ(Count(d, TLayer::Popuna, true), 3);  // one band per passing point
  // Each curve runs through the first three points and stops at the rejected one.
  int runs = 0;
  for (const TElement& e : d.Elements)
    if ((e.Layer == TLayer::Armatura || e.Layer == TLayer::ModelTlak) && e.Kind == TElementKind::Polyline &&
        !e.Dashed) {
      ++runs;
      EXPECT_EQ(e.Points.size(), 3u);
      EXPECT_DOUBLE_EQ(e.Points.back().x, 0.5 * kStudyWidth);
    }
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(HasText(d, "trenutno 250"));
  EXPECT_TRUE(HasText(d, "F1"));
  // Outside the range the current value is not marked.
  BuildStudySheet(d, points, "F1", 600);
  EXPECT_FALSE(HasText(d, "trenutno 600"));
  // The point under the mouse.
  EXPECT_EQ(NearestStudyPoint(f, points, 0), 0);
  EXPECT_EQ(NearestStudyPoint(f, points, 0.55 * kStudyWidth), 2);
  EXPECT_EQ(NearestStudyPoint(f, points, 1e9), 4);
  EXPECT_EQ(NearestStudyPoint(f, {}, 10), -1);
  // No points: an empty picture; one point: a range around it.
  BuildStudySheet(d, {}, "F1", 1);
  EXPECT_TRUE(d.Elements.empty());
  const TStudyFrame one = BuildStudySheet(d, {Point(7, 0, 1, 1)}, "h", 7);
  EXPECT_LT(one.Min, 7);
  EXPECT_GT(one.Max, 7);
}
