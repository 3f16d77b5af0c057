// Time of one complete calculation (all variants of the search).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "base/mathfn.h"
#include "base/mathfn_detail.h"
#include "design/actions.h"
#include "design/design.h"

#include "fixtures.h"
#include "support/random_input.h"

using namespace kavrok;

namespace {

using benchfix::ExampleInput;

void Run(benchmark::State& state, const TUlaz& u) {
  TRez r;
  for (auto _ : state) {
    Calculate(u, r);
    benchmark::DoNotOptimize(r.Masa);
  }
}

void BM_Example(benchmark::State& state) { Run(state, ExampleInput()); }

// Characteristic actions: the combinations and the five service checks of
// every variant judged (the input holds the design values, as every front
// end keeps it).
void BM_ExampleWithActions(benchmark::State& state) {
  TUlaz u = ExampleInput();
  u.Djelovanja = 1;
  u.Gk1 = 150;
  u.Qk1 = 100;
  u.KategorijaQ = 1;
  ApplyActions(u);
  Run(state, u);
}

void BM_Inclined(benchmark::State& state) {
  TUlaz u = ExampleInput();
  u.Kosi = true;
  u.Alfa = 30;
  u.KosaArm = true;
  Run(state, u);
}

// No U-loop arrangement suffices: all sixteen variants fail.
void BM_NoDesign(benchmark::State& state) {
  TUlaz u = ExampleInput();
  u.F1 = 1200;
  Run(state, u);
}

// Dapped ends an engineer might type (the property tests' generator): most
// valid, some beyond what can be designed, one in ten with broken fields.
std::vector<TUlaz> RandomSet() {
  testsupport::Random g(2024);
  std::vector<TUlaz> set;
  for (int i = 0; i < 1000; ++i)
    set.push_back(g.Chance(0.1) ? testsupport::Broken(g) : testsupport::Sensible(g));
  return set;
}

// The whole set per iteration. Counters: the mean time of one input and the
// largest time of any input (each input's best of all iterations).
void BM_RandomSet(benchmark::State& state) {
  const std::vector<TUlaz> set = RandomSet();
  std::vector<double> best(set.size(), std::numeric_limits<double>::infinity());
  TRez r;
  for (auto _ : state) {
    for (size_t i = 0; i < set.size(); ++i) {
      auto t0 = std::chrono::steady_clock::now();
      Calculate(set[i], r);
      benchmark::DoNotOptimize(r.Masa);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      best[i] = std::min(best[i], us);
    }
  }
  double sum = 0, worst = 0;
  for (double us : best) sum += us, worst = std::max(worst, us);
  state.counters["mean_us"] = sum / static_cast<double>(best.size());
  state.counters["max_us"] = worst;
}

// The elementary functions over 4096 distinct arguments each (too many for
// the remembered results to answer): strut slopes for atan, angles in the
// first quadrant for sin and cos. Arg 0: as called (quick way first), 1: the
// exact way alone.
std::vector<double> Arguments(double lo, double hi) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> v(4096);
  for (double& x : v) x = d(rng);
  return v;
}

void RunFunction(benchmark::State& state, double (*quick)(double), double (*exact)(double),
                 const std::vector<double>& args) {
  double (*f)(double) = state.range(0) == 0 ? quick : exact;
  for (auto _ : state)
    for (double x : args) benchmark::DoNotOptimize(f(x));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

void BM_Atan(benchmark::State& state) {
  RunFunction(state, math::Atan, math::detail::SlowAtan, Arguments(0.05, 20));
}
void BM_Sin(benchmark::State& state) {
  RunFunction(state, math::Sin, math::detail::SlowSin, Arguments(0, 1.5707963));
}
void BM_Cos(benchmark::State& state) {
  RunFunction(state, math::Cos, math::detail::SlowCos, Arguments(0, 1.5707963));
}
void BM_Tan(benchmark::State& state) {
  RunFunction(state, math::Tan, math::detail::SlowTan, Arguments(0, 1.5707963));
}

}  // namespace

BENCHMARK(BM_Example)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExampleWithActions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inclined)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Atan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sin)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cos)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
