// The budgets of variants, batches and studies:
//  - all sixteen variants of the example: at most 100 µs;
//  - a batch in process, CSV reading and writing included: at least 100,000
//    designs per second on one core, close to twice that on two;
//  - kavrok-cli --batch of 10,000 rows without --files: under 1 s wall time;
//  - a 50-step study: at most 1 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "runs/batch.h"
#include "runs/study.h"
#include "runs/variants.h"

#include "fixtures.h"

extern char** environ;

using namespace kavrok;

namespace {

// Dapped ends around the example: depth, reaction, horizontal force and
// concrete vary; a tenth of them cannot be designed, some fail a check.
std::string BatchCsv(int rows) {
  std::string csv = "Pozicija;h;hk;F1;H;Beton;Cot\r\n";
  const char* classes[] = {"C25/30", "C30/37", "C35/45", "C40/50"};
  uint64_t s = 7;
  auto next = [&s](int n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((s >> 33) % static_cast<uint64_t>(n));
  };
  for (int i = 0; i < rows; ++i) {
    int h = 600 + 10 * next(41);
    csv += "POS " + std::to_string(i) + ";" + std::to_string(h) + ";" + std::to_string(h / 2 + next(100)) +
           ";" + std::to_string(150 + next(450)) + ",5;" + std::to_string(30 + next(90)) + ";" +
           classes[next(4)] + ";1," + std::to_string(10 + next(90)) + "\r\n";
  }
  return csv;
}

// Where the batch's rows go: counted and dropped, as a file or a pipe takes
// them. (A string stream would time its own growth: copies of megabytes and
// fresh pages at every size.)
class TDiscard : public std::streambuf {
 public:
  uint64_t Bytes() const { return bytes_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes_ += static_cast<uint64_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++bytes_;
    return traits_type::not_eof(c);
  }

 private:
  uint64_t bytes_ = 0;
};

// A catalogue of beam ends that can be built: the rows of BatchCsv whose
// design passes every check (as a plant would batch its standard ends).
std::string CatalogueCsv(int rows) {
  const std::string all = BatchCsv(2 * rows);
  std::istringstream in(all);
  std::ostringstream out, err;
  TBatch s;
  s.Niti = 1;
  RunBatch(in, out, err, s);
  std::istringstream inputs(all), results(out.str());
  std::string line, result, csv;
  std::getline(inputs, line);
  std::getline(results, result);
  csv = line + "\n";
  int kept = 0;
  while (kept < rows && std::getline(inputs, line) && std::getline(results, result)) {
    // The status follows the seven input columns.
    size_t at = 0;
    for (int i = 0; i < 7; ++i) at = result.find(';', at) + 1;
    if (result.compare(at, 2, "0;") != 0) continue;
    csv += line + "\n";
    ++kept;
  }
  return csv;
}

void BM_VariantsOfExample(benchmark::State& state) {
  const TUlaz u = benchfix::ExampleInput();
  for (auto _ : state) {
    auto v = CalculateVariants(u);
    benchmark::DoNotOptimize(v.data());
  }
}

// Designs per second of a batch in process on `threads` threads.
void BatchInProcess(benchmark::State& state, const std::string& csv) {
  const auto rows = static_cast<uint64_t>(std::count(csv.begin(), csv.end(), '\n') - 1);
  TBatch s;
  s.Niti = static_cast<int>(state.range(0));
  uint64_t bytes = 0;
  for (auto _ : state) {
    std::istringstream in(csv);
    TDiscard sink;
    std::ostream out(&sink);
    std::ostringstream err;
    TBatchOutcome r = RunBatch(in, out, err, s);
    if (r.Redaka != rows || !err.str().empty()) state.SkipWithError("the batch did not design every row");
    bytes = sink.Bytes();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows));
  state.counters["bytes_out"] = static_cast<double>(bytes);
}

// Rows around the example: a tenth cannot be designed, a third fail a check
// (and so weigh every variant of the search), the rest pass.
void BM_BatchInProcess(benchmark::State& state) {
  static const std::string csv = BatchCsv(5000);
  BatchInProcess(state, csv);
}

// Beam ends that pass every check.
void BM_BatchCatalogue(benchmark::State& state) {
  static const std::string csv = CatalogueCsv(5000);
  BatchInProcess(state, csv);
}

// The program as a user runs it: 10,000 rows from a file to a file.
void BM_CliBatch10000(benchmark::State& state) {
  const std::string dir = KAVROK_BENCH_BINARY_DIR;
  const std::string in = dir + "/bench-batch-10000.csv", out = dir + "/bench-batch-10000-out.csv";
  std::ofstream(in, std::ios::binary) << BatchCsv(10000);
  const std::string program = dir + "/kavrok-cli";
  std::vector<std::string> args = {program, "--batch", in, "--out", out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("kavrok-cli cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 2) state.SkipWithError("kavrok-cli failed");
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
}

void BM_Study50Steps(benchmark::State& state) {
  const TUlaz u = benchfix::ExampleInput();
  TStudy s;
  std::string error;
  ParseStudy("h=600:1000:50", s, error);
  for (auto _ : state) {
    auto points = CalculateStudy(u, s);
    benchmark::DoNotOptimize(points.data());
  }
}

}  // namespace

BENCHMARK(BM_VariantsOfExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchInProcess)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchCatalogue)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliBatch10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Study50Steps)->Unit(benchmark::kMicrosecond);
