// Writing the reinforcement sheet of the example as an enhanced metafile.
#include <benchmark/benchmark.h>

#include <string>

#include "design/design.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/emf.h"
#include "drawing/sheets.h"

namespace {

void BM_WriteEmfReinforcement(benchmark::State& state) {
  kavrok::TUlaz in;
  kavrok::SetDefaultInput(in);
  kavrok::TRez r;
  kavrok::Calculate(in, r);
  kavrok::TCrtez d;
  kavrok::BuildReinforcementSheet(d, in, r);
  // Returning here leaves both counters unset, so a failed design cannot show up as a quick run
  // with zero elements.
  if (!r.OK || d.Elements.empty()) {
    state.SkipWithError("the example gives no reinforcement sheet");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    // A new string each time, so the growth of the output buffer belongs to the measured time; its
    // size is copied out because the string dies with the iteration.
    std::string s;
    kavrok::WriteEmf(d, s, 255);
    bytes = s.size();
    benchmark::DoNotOptimize(s.data());
  }
  state.counters["elements"] = static_cast<double>(d.Elements.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteEmfReinforcement)->Unit(benchmark::kMicrosecond);

}  // namespace
