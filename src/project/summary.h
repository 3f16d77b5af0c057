// The plain-text summary of a result and the status line under the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/input.h"
#include "design/markup.h"
#include "design/result.h"

namespace kavrok {

// What the status line reports: a rejected input, a design whose every
// check passes, or one with some check failing.
enum class TStatus { Rejected, AllPass, SomeFail };

struct TStatusLine {
  TStatus Status = TStatus::Rejected;
  std::string Text;      // UTF-8, two leading blanks included
  bool Warning = false;  // a valid design with HEd < 0,2·FEd,1: the text says so
};

// The status of `r`, the design of `u`.
TStatusLine StatusLine(const TUlaz& u, const TRez& r);

// The line under the group "Ležaj i djelovanja": with characteristic
// actions the design values they give and the expression that gives them
// ("Proračunske vrijednosti (6.10): FEd,1 = 352,5 kN, …"), else that the
// forces are design values and the serviceability checks need the actions.
std::string DesignLoadsText(const TUlaz& u);

// What the model sheet (1) or the reinforcement sheet (2) says instead of
// its drawing when the calculation failed: the first reason, plain text.
// Empty for the geometry sheet and for a valid result.
std::string NoSheetText(int sheet, const TRez& r);

// The lines of the tab "Proračun" as UTF-8 plain text (markup spelled out).
// Each check line gives its two values with the relation asked between them
// in the order of the check's text (CheckRelation); with `relations` they
// are named Ed and Rd and the utilisation is added (the summary of kavrok-cli).
TNizStr SummaryLines(const TRez& r, bool relations = false);

// The question asked before a failing design leaves the program (a report,
// an export): the checks that fail, one per line (plain text), then
// `question`. Empty when there is nothing to ask: an invalid result, or one
// whose every check passes.
std::string FailingChecksQuestion(const TRez& r, const std::string& question);

// The short name of a check: its description up to the first ":" (plain text).
std::string CheckName(const TProvjera& p);

// The relation of a check in the order of its own text: "l1+lkuka ≥ lbd"
// (Ed = lbd ≤ Rd = l1+lkuka asked) puts Rd on the left. A text without a
// relation puts Ed on the left.
struct TRelation {
  bool EdLeft = true;
  bool AtMost = true;  // the symbol between the two sides: ≤, else ≥
  double Left = 0, Right = 0;
};
TRelation CheckRelation(const TProvjera& p);

// How much of its limit a check uses as a table shows it, with `decimals`
// decimals of the utilisation times `scale` (100 and " %" for a percentage,
// 1 and "" for a fraction), decimal comma or point. A failing check never
// reads as its limit or below: its value is rounded up, and at least one
// last digit above it ("100,1 %"). Where no quotient can be formed (the
// divisor, Rd of a "≤" or Ed of a "≥" check, is 0 or negative) it says in
// words what that means: "nema zahtjeva" when the check passes (nothing is
// asked), "beskonačna" when it fails (nothing is there where something is
// asked).
std::string UtilisationText(const TProvjera& p, int decimals, double scale, const char* unit, char point);
// The same from the utilisation of a check that passes or not (Utilisation
// gives 0 where nothing is asked, infinity where nothing is there).
std::string UtilisationText(double u, bool passes, int decimals, double scale, const char* unit, char point);
// The same for a summary or table: a percentage with one decimal.
std::string UtilisationPercent(const TProvjera& p);

// One row of the table of checks, every cell as shown (UTF-8, decimal comma).
struct TCheckRow {
  std::string Opis;         // description with its symbols
  std::string Clanak;       // clause
  std::string Left;         // the left side of the relation as the text reads, with its unit
  std::string Relation;     // "≤" or "≥", as the text reads
  std::string Right;        // its right side with its unit
  bool EdLeft = true;       // the left side is Ed (else Rd)
  std::string Utilisation;  // "99,1 %", or the words of UtilisationText
  std::string Status;       // "zadovoljava" or "ne zadovoljava"
  bool Passes = false;
  bool Governing = false;  // the row of the highest utilisation
};
// The rows of a valid result, in the order of its checks; none for an
// invalid one.
std::vector<TCheckRow> CheckRows(const TRez& r);

}  // namespace kavrok
