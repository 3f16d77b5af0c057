// Time to build the exchange files of the example in memory.
#include <benchmark/benchmark.h>

#include "design/design.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"

#include "fixtures.h"

using namespace kavrok;

namespace {

using benchfix::Example;
using benchfix::TExample;

// Both drawings of the DXF export, with the offsets worked out.
void BM_DxfExample(benchmark::State& state) {
  const TExample& ex = Example();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SheetsDxfText(ex.Reinforcement, ex.Model);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DxfExample)->Unit(benchmark::kMillisecond);

void BM_IfcExample(benchmark::State& state) {
  const TExample& ex = Example();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = IfcText(ex.Ulaz, ex.Rez, "primjer.ifc", IfcTimeStamp());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_IfcExample)->Unit(benchmark::kMillisecond);

}  // namespace
