// A parameter study: one number of the input moved over a range, the design
// calculated at every step.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "design/figures.h"
#include "design/input.h"

namespace kavrok {

// What is studied: a number key of the project file and its range.
struct TStudy {
  int Kljuc = -1;  // project-file key index of a number
  double Od = 0, Do = 0;
  int Koraka = 50;  // steps; the study has Koraka + 1 points, both ends included
};

inline constexpr int kMaxStudySteps = 10000;

// One point of a study.
struct TTockaStudije {
  double Vrijednost = 0;          // the studied value as the design used it
  int Status = 2;                 // 0, 1 or 2 as DesignStatus
  std::string Poruka;             // the first message when not valid (markup)
  double Masa = 0;                // 0 when not valid
  double Iskoristenost = 0;       // of the governing check; 0 when not valid
  bool MjerodavnaProlazi = true;  // the governing check passes
  std::string Mjerodavna;         // its description (markup)
  std::array<TBarGroup, kBarGroups> Skupine{};
  bool Prosirena = false;  // the bars come from the wider search
};

// Reads "KEY=FROM:TO:STEPS" (numbers with a decimal point or comma); false
// with a Croatian message naming what is wrong.
bool ParseStudy(std::string_view text, TStudy& s, std::string& error);

// Whether both ends of the range are values the studied field can take
// beside the other values of `base`: a value its control can show, and one
// that breaks no rule of the calculation because of this field alone
// (FieldRuleMessages, the rules the window marks the field red for). False
// with a Croatian message naming the end and the rule.
bool CheckStudyRange(const TUlaz& base, const TStudy& s, std::string& error);

// The value of point i: FROM + i·(TO − FROM)/STEPS rounded to four decimals,
// as a project file would hold it.
double StudyValue(const TStudy& s, int i);

// Every point of the study, from `base` with the studied key set to the
// point's value and read as a project file is read (NormalizeLikeControls).
std::vector<TTockaStudije> CalculateStudy(const TUlaz& base, const TStudy& s);

// The study as CSV: separator ';', decimal comma, UTF-8, lines ended by CR LF.
std::string StudyCsv(const TStudy& s, const std::vector<TTockaStudije>& points);

}  // namespace kavrok
