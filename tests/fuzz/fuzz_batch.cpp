// The batch's CSV reader and row reader on any text: every row is read,
// designed and written on one thread without a crash, and no figure it
// writes is "inf" or "nan".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "runs/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrok;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  TBatch s;
  s.Niti = 1;
  s.Blok = 4;
  const TBatchOutcome o = RunBatch(in, out, err, s);
  if (o.Status < 0 || o.Status > 2) std::abort();
  // A row that cannot be read echoes its cells: only an input free of
  // such words shows that the figures hold none.
  const std::string input(reinterpret_cast<const char*>(data), size), text = out.str();
  for (const char* bad : {"inf", "nan", "INF", "NAN", "Inf", "NaN", "Nan"})
    if (input.find(bad) != std::string::npos) return 0;
  for (const char* bad : {";inf", ",inf", "\tinf", ";nan", ",nan", "\tnan", ";-nan", ",-nan", "\t-nan"})
    if (text.find(bad) != std::string::npos) std::abort();
  return 0;
}
