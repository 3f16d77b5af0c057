// The readers of what the user types (edit boxes, dimensions, text boxes,
// the study's range) on any text: a number taken is finite and stays as it
// is when read again, and a text taken holds no control character and no
// blank at its ends.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/numbers.h"
#include "project/entry.h"
#include "runs/study.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrok;
  if (size == 0) return 0;
  const auto& fields = NumberFields();
  const TNumberField& f = fields[data[0] % fields.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const TEntry e = ReadEntry(f, text);
  if (e.Ok) {
    if (!std::isfinite(e.Value) || RoundAsShown(f.Decimals, e.Value) != e.Value) std::abort();
    const TEntry shown = ReadEntry(f, FormatNum(f.Decimals, e.Value));
    if (!shown.Ok || shown.Value != e.Value) std::abort();
  } else if (e.Message.empty()) {
    std::abort();
  }

  const TTextEntry t = ReadTextEntry(f.Name, text);
  if (FindControlChar(t.Text) != std::string::npos) std::abort();
  if (!t.Text.empty() && (t.Text.front() == ' ' || t.Text.back() == ' ')) std::abort();
  if (t.Ok != t.Message.empty()) std::abort();

  TStudy s;
  std::string error;
  if (ParseStudy(text, s, error)) {
    TUlaz u;
    CheckStudyRange(u, s, error);
  }
  return 0;
}
