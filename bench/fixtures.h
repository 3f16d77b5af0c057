// The built-in example, calculated and drawn once, for the benchmarks.
#pragma once

#include "core/calc.h"
#include "core/input.h"
#include "core/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"

namespace benchfix {

// The input of the built-in example.
inline kavrok::TUlaz ExampleInput() {
  kavrok::TUlaz u;
  kavrok::SetDefaultInput(u);
  return u;
}

struct TExample {
  kavrok::TUlaz in;
  kavrok::TRez r;
  kavrok::TCrtez reinforcement, model;
};

// Made on the first call, before any timed loop.
inline const TExample& Example() {
  static const TExample ex = [] {
    TExample e;
    e.in = ExampleInput();
    kavrok::Calculate(e.in, e.r);
    kavrok::BuildReinforcementSheet(e.reinforcement, e.in, e.r);
    kavrok::BuildModelSheet(e.model, e.in, e.r);
    return e;
  }();
  return ex;
}

}  // namespace benchfix
