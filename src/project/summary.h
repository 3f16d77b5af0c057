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

// The lines of the tab "Proračun" as UTF-8 plain text (markup spelled out).
// With `relations`, each check line names Ed and Rd with the relation asked
// between them and adds the utilisation (the summary of kavrok-cli).
TNizStr SummaryLines(const TRez& r, bool relations = false);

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
  bool Governing = false;  // the row of the highest utilisation
};
// The rows of a valid result, in the order of its checks; none for an
// invalid one.
std::vector<TCheckRow> CheckRows(const TRez& r);

}  // namespace kavrok
