// The calculation report of the built-in example: the whole document in
// memory (three sheets rendered as metafiles and hex-encoded), and written to
// a file; and its conversion to PDF by LibreOffice, with a new profile each
// time and with the profile kept in the cache folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>

#include "design/design.h"
#include "report/convert.h"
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
    rtf.Document(BuildReport(e.Ulaz, e.Rez, TDatum{5, 3, 2025}));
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

// RTF to PDF by LibreOffice. Arg 0: a new profile for every conversion (an
// empty cache folder each time); arg 1: the profile kept in the cache folder,
// made once before the timing.
void BM_ConvertReportToPdf(benchmark::State& state) {
  namespace fs = std::filesystem;
  const bool kept = state.range(0) == 1;
  const TExample& e = Example();
  const fs::path dir = fs::temp_directory_path() / ("kavrok-bench-lo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string rtf = (dir / "r.rtf").string(), pdf = (dir / "r.pdf").string();
  std::string error;
  if (!WriteReport(rtf, e.Ulaz, e.Rez, error)) state.SkipWithError(error.c_str());
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const std::string saved = oldCache ? oldCache : "";
  int n = 0;
  const auto freshCache = [&] {
    const fs::path cache = dir / ("cache" + std::to_string(n++));
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  };
  freshCache();
  if (kept && !ConvertWithLibreOffice(rtf, pdf, error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    if (!kept) {
      state.PauseTiming();
      freshCache();
      state.ResumeTiming();
    }
    if (!ConvertWithLibreOffice(rtf, pdf, error)) state.SkipWithError(error.c_str());
  }
  if (oldCache)
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
  fs::remove_all(dir);
}
BENCHMARK(BM_ConvertReportToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
