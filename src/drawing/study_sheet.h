// The picture of a parameter study: steel mass and the largest utilisation
// against the studied value, the passing range shaded, the current value
// marked. Built as a drawing, so the window paints it and SVG writes it.
#pragma once

#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "runs/study.h"

namespace kavrok {

// Where the values lie on the picture: x of a value is
// Left + (value − Min)/(Max − Min)·Width.
struct TStudyFrame {
  double Left = 0, Width = 1;
  double Min = 0, Max = 1;
};

// Plot area and its text height, in drawing units.
inline constexpr double kStudyWidth = 160, kStudyHeight = 90, kStudyText = 2.2;

// Utilisations above this are drawn at the top of the plot.
inline constexpr double kStudyMaxUtilisation = 3;

// Builds the picture of `points` (empty: an empty drawing). `label` names the
// studied input under the axis; `current` is marked when inside the range.
TStudyFrame BuildStudySheet(TCrtez& d, const std::vector<TTockaStudije>& points, const std::string& label,
                            double current);

// Index of the point nearest to the drawing's x, -1 when there are none.
int NearestStudyPoint(const TStudyFrame& f, const std::vector<TTockaStudije>& points, double x);

}  // namespace kavrok
