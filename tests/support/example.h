// The built-in example as the tests start from it.
#pragma once

#include "design/design.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"

namespace testsupport {

// The input of the built-in example.
inline kavrok::TUlaz ExampleInput() {
  kavrok::TUlaz u;
  kavrok::SetDefaultInput(u);
  return u;
}

// The calculation's result for `u`.
inline kavrok::TRez Calc(const kavrok::TUlaz& u) {
  kavrok::TRez r;
  kavrok::Calculate(u, r);
  return r;
}

// The example, or the example with an inclined dap, calculated and drawn.
struct TDrawnExample {
  kavrok::TUlaz Ulaz;
  kavrok::TRez Rez;
  kavrok::TCrtez Reinforcement, Model;
};

inline TDrawnExample DrawnExample(bool inclined) {
  TDrawnExample e;
  kavrok::SetDefaultInput(e.Ulaz);
  e.Ulaz.Kosi = inclined;
  kavrok::Calculate(e.Ulaz, e.Rez);
  kavrok::BuildReinforcementSheet(e.Reinforcement, e.Ulaz, e.Rez);
  kavrok::BuildModelSheet(e.Model, e.Ulaz, e.Rez);
  return e;
}

}  // namespace testsupport
