// The three sheets of the program built into a drawing: the dimensioned
// geometry (clickable), the strut-and-tie model and the reinforcement with its
// bar schedule. Each builder clears the drawing it is given and refills it.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/drawing.h"
#include "project/fields.h"

namespace kavrok {

struct TUlaz;
struct TRez;
enum class EMark : int32_t;

// The clickable texts of the geometry sheet carry the keys kKey… of the
// field table (project/fields.h).

// Geometry sheet: drawn from the input alone, except the beam length.
void BuildGeometrySheet(TCrtez& d, const TUlaz& in, const TRez& r);
// Strut-and-tie model sheet; empty without a valid result.
void BuildModelSheet(TCrtez& d, const TUlaz& in, const TRez& r);
// Reinforcement sheet with sections and bar schedule; empty without a valid result.
void BuildReinforcementSheet(TCrtez& d, const TUlaz& in, const TRez& r);

// A load with its value: prefix + FormatNum(1, value) + " kN".
std::string LoadText(const char* prefix, double value);

// Size unit of the reinforcement sheet: 10, 15 or 20 by the beam depth.
double ReinforcementSizeUnit(double h);
// Index of the first entry of `mark` in r.Pozicije, or -1.
int FindPosition(const TRez& r, EMark mark);
// "4 @d16 L=2350": pieces, diameter, cut length.
std::string BarLabelText(const TRez& r, int index);
// Leader from a dot on the bar to a knee, a bubble with the mark and its label.
void AddBarLabel(TCrtez& d, const TRez& r, EMark mark, double xDot, double yDot, double xKnee, double yKnee,
                 bool toRight);
// Dashed cut line on the elevation with its letter at both ends.
void AddSectionMark(TCrtez& d, const std::string& letter, double x, double yFrom, double yTo);
// Underside of the concrete at x (nib soffit, inclined face or beam soffit).
double SectionSoffit(const TUlaz& in, const TRez& r, double xCut);
// Cross-section at xCut: concrete, title, width, the stirrup of `mark`, bar dots.
void AddSection(TCrtez& d, const TUlaz& in, const TRez& r, double xOff, double yOff, double xCut,
                const std::string& title, EMark mark);
// Bar schedule and recapitulation with the top left corner at (x0, y0).
void AddBarSchedule(TCrtez& d, const TUlaz& in, const TRez& r, double x0, double y0);

}  // namespace kavrok
