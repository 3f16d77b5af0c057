// Time of one complete calculation (all variants of the search).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/calc.h"

#include "fixtures.h"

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

class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * 0x1.0p-53); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

 private:
  uint64_t s_;
};

// Dapped ends an engineer might type: most valid, some beyond what can be
// designed, a few with values no rule admits.
std::vector<TUlaz> RandomSet() {
  Random g(2024);
  const int series[] = {0, 0, 0, 0, 0, 0, 8, 10, 12, 16, 20, 25};
  auto diameter = [&] { return series[static_cast<int>(g.Uniform(0, 12))]; };
  std::vector<TUlaz> set;
  for (int i = 0; i < 1000; ++i) {
    TUlaz u = ExampleInput();
    u.h = g.Uniform(250, 3000);
    u.hk = u.h * g.Uniform(0.2, 0.9);
    u.b = g.Uniform(150, 1500);
    u.Kl = g.Uniform(80, 1500);
    u.a1 = u.Kl * g.Uniform(0.05, 0.95);
    u.Lp = g.Uniform(40, 2 * u.a1 + 40);
    u.bp = u.b * g.Uniform(0.3, 1.0);
    u.Kosi = g.Chance(0.4);
    u.KosaArm = g.Chance(0.5);
    u.Alfa = g.Uniform(1, 60);
    u.fck = g.Uniform(12, 90);
    u.Cnom = g.Uniform(15, 60);
    u.F1 = std::exp(g.Uniform(std::log(5.0), std::log(2000.0)));
    u.F2 = g.Chance(0.5) ? 0 : u.F1 * g.Uniform(0, 0.9);
    u.H = u.F1 * g.Uniform(0, 0.5);
    u.Cot = g.Uniform(1, 2.5);
    u.Ldet = g.Chance(0.8) ? 0 : g.Uniform(0, 6000);
    u.PhiH = diameter();
    u.PhiV = diameter();
    u.PhiM = diameter();
    u.PhiK = diameter();
    u.PhiS = diameter();
    u.PhiG = diameter();
    if (g.Chance(0.05)) u.GamaC = 0;
    if (g.Chance(0.05)) u.Cnom = -u.Cnom;
    set.push_back(u);
  }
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

}  // namespace

BENCHMARK(BM_Example)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Inclined)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoDesign)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RandomSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
