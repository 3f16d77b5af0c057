// Building the three sheets of the built-in example.
#include <benchmark/benchmark.h>

#include "design/design.h"
#include "drawing/sheets.h"

#include "fixtures.h"

namespace {

using namespace kavrok;

using benchfix::Example;
using benchfix::TExample;

void BM_AllThreeSheets(benchmark::State& state) {
  const TExample& e = Example();
  // The same three drawings go to the builders in every iteration, so from the second one on they
  // arrive already filled and the time is that of refilling them.
  TCrtez d[3];
  for (auto _ : state) {
    BuildGeometrySheet(d[0], e.Ulaz, e.Rez);
    BuildModelSheet(d[1], e.Ulaz, e.Rez);
    BuildReinforcementSheet(d[2], e.Ulaz, e.Rez);
    benchmark::DoNotOptimize(d[2].Elements.data());
  }
  state.counters["elements"] =
      static_cast<double>(d[0].Elements.size() + d[1].Elements.size() + d[2].Elements.size());
}
BENCHMARK(BM_AllThreeSheets)->Unit(benchmark::kMicrosecond);

void BM_ReinforcementSheet(benchmark::State& state) {
  const TExample& e = Example();
  TCrtez d;
  for (auto _ : state) {
    BuildReinforcementSheet(d, e.Ulaz, e.Rez);
    benchmark::DoNotOptimize(d.Elements.data());
  }
}
BENCHMARK(BM_ReinforcementSheet)->Unit(benchmark::kMicrosecond);

void BM_Extents(benchmark::State& state) {
  const TExample& e = Example();
  TCrtez d;
  // Built once ahead of the loop, so that only the measuring of a finished sheet is timed.
  BuildReinforcementSheet(d, e.Ulaz, e.Rez);
  for (auto _ : state) {
    // The results come back through references; handing one of them to the benchmark library keeps
    // the call from being dropped as dead work.
    double x0, y0, x1, y1;
    GetExtents(d, x0, y0, x1, y1);
    benchmark::DoNotOptimize(x1);
  }
}
BENCHMARK(BM_Extents)->Unit(benchmark::kMicrosecond);

}  // namespace
