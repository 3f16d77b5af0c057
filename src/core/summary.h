// The plain-text summary of a result and the status line under the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/colour.h"
#include "core/result.h"
#include "core/text.h"

namespace kavrok {

// Colour of the status line: red for a rejected input, green when every
// check passes, orange when some check fails.
enum class TStatusColour { Red, Green, Orange };

struct TStatusLine {
  TStatusColour Colour = TStatusColour::Red;
  std::string Text;  // UTF-8, two leading blanks included
};

TRgb StatusRgb(TStatusColour c);
TStatusLine StatusLine(const TRez& r);

// The lines of the tab "Proračun" as UTF-8 plain text (markup spelled out).
// With `relations`, each check line names Ed and Rd with the relation asked
// between them and adds the utilisation (the summary of kavrok-cli).
TNizStr SummaryLines(const TRez& r, bool relations = false);

// Utilisation of a check: Ed/Rd when Ed <= Rd is asked, Rd/Ed when Ed >= Rd
// is asked; NaN when it cannot be formed (a zero divisor).
double Utilisation(const TProvjera& p);
// The short name of a check: its description up to the first ":" (plain text).
std::string CheckName(const TProvjera& p);

// One row of the table of checks, every cell as shown (UTF-8, decimal comma).
struct TCheckRow {
  std::string Opis;         // description with its symbols
  std::string Clanak;       // clause
  std::string Ed;           // design value with its unit
  std::string Relation;     // "≤" or "≥": what Ed must be to Rd
  std::string Rd;           // resistance (or limit) with its unit
  std::string Utilisation;  // "99,1 %", "-" when it cannot be formed
  std::string Status;       // "zadovoljava" or "ne zadovoljava"
  bool Passes = false;
  bool Governing = false;   // the row of the highest utilisation
};
// The rows of a valid result, in the order of its checks; none for an
// invalid one.
std::vector<TCheckRow> CheckRows(const TRez& r);

}  // namespace kavrok
