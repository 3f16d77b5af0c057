// The wider search on 5,000 random beam ends of practical proportions (the
// property tests' generator, a fixed seed): how many pass every check before
// it (some variant passes) and with it, how many are still refused because
// the U-loops do not stand in the nib, and the time of a calculation that
// reaches it (none of the sixteen variants passes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "design/design.h"
#include "runs/variants.h"
#include "support/random_input.h"

using namespace kavrok;

namespace {

const char* const kLoopsRefused = "Horizontalna armatura Zh ne može se smjestiti u najviše 4 U-petlje.";

const std::vector<TUlaz>& RandomBeams() {
  static const std::vector<TUlaz> beams = [] {
    testsupport::Random g(20261217);
    std::vector<TUlaz> v;
    v.reserve(5000);
    for (int i = 0; i < 5000; ++i) v.push_back(testsupport::Sensible(g));
    return v;
  }();
  return beams;
}

// The quickest of a few calculations of `u` [µs].
double Microseconds(const TUlaz& u, TRez& r) {
  double best = 1e300;
  for (int k = 0; k < 3; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    Calculate(u, r);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  return best;
}

void BM_WiderSearchOnRandomBeams(benchmark::State& state) {
  const std::vector<TUlaz>& beams = RandomBeams();
  for (auto _ : state) {
    int before = 0, after = 0, loopsBefore = 0, loopsAfter = 0, widerPass = 0;
    std::vector<double> wider;
    for (const TUlaz& u : beams) {
      const std::vector<TVariant> variants = CalculateVariants(u);
      const TVariant& chosen = variants[static_cast<size_t>(ChosenVariant(variants))];
      const bool passedBefore = chosen.Prolazi;
      before += passedBefore;
      loopsBefore += !chosen.OK && chosen.Poruka == kLoopsRefused;
      bool anyPasses = false;
      for (const TVariant& v : variants) anyPasses = anyPasses || v.ProlaziArmatura;
      TRez r;
      const double us = Microseconds(u, r);
      after += AllChecksPass(r);
      loopsAfter += !r.OK && !r.Greske.empty() && r.Greske.front() == kLoopsRefused;
      widerPass += r.ProsirenaPretraga;
      if (!anyPasses) wider.push_back(us);
    }
    std::sort(wider.begin(), wider.end());
    const double n = static_cast<double>(beams.size());
    state.counters["pass_before_%"] = 100.0 * before / n;
    state.counters["pass_after_%"] = 100.0 * after / n;
    state.counters["loops_refused_before_%"] = 100.0 * loopsBefore / n;
    state.counters["loops_refused_after_%"] = 100.0 * loopsAfter / n;
    state.counters["wider_found"] = widerPass;
    state.counters["wider_reached"] = static_cast<double>(wider.size());
    state.counters["wider_median_us"] = wider.empty() ? 0 : wider[wider.size() / 2];
    state.counters["wider_p90_us"] = wider.empty() ? 0 : wider[wider.size() * 9 / 10];
    state.counters["wider_worst_us"] = wider.empty() ? 0 : wider.back();
  }
}

}  // namespace

BENCHMARK(BM_WiderSearchOnRandomBeams)->Iterations(1)->Unit(benchmark::kSecond);
