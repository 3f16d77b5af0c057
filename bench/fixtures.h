// The built-in example for the benchmarks: the tests' own fixture
// (tests/support/example.h), calculated and drawn once.
#pragma once

#include "support/example.h"

namespace benchfix {

using testsupport::ExampleInput;
using TExample = testsupport::TDrawnExample;

// Made on the first call, before any timed loop.
inline const TExample& Example() {
  static const TExample ex = testsupport::DrawnExample(false);
  return ex;
}

}  // namespace benchfix
