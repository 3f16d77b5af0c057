// The calculation report of the built-in example: the whole document in
// memory (three sheets rendered as metafiles and hex-encoded), and written to
// a file. The conversion by LibreOffice is a separate process and is timed by
// hand (kavrok-cli --report out.pdf).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/calc.h"
#include "report/report.h"
#include "report/rtf.h"

#include "fixtures.h"

namespace {

using namespace kavrok;

using benchfix::Example;
using benchfix::TExample;

void BM_BuildReport(benchmark::State& state) {
  const TExample& e = Example();
  size_t bytes = 0;
  for (auto _ : state) {
    TRtf rtf;
    BuildReport(rtf, e.Ulaz, e.Rez, TDatum{5, 3, 2025});
    std::string text = rtf.Text();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildReport)->Unit(benchmark::kMillisecond);

void BM_WriteReport(benchmark::State& state) {
  const TExample& e = Example();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kavrok-bench-" + std::to_string(::getpid()) + ".rtf"))
          .string();
  std::string error;
  for (auto _ : state) {
    if (!WriteReport(path, e.Ulaz, e.Rez, error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteReport)->Unit(benchmark::kMillisecond);

}  // namespace
