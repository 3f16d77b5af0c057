// The project file reader (window, page and command line share it) on any
// bytes: it never crashes or hangs, names no control character in a
// message, and what it reads is designed and, when it can be saved, saved
// and read back to the same input without a warning (unless the saved bytes
// happen to read as UTF-8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.h"
#include "design/design.h"
#include "project/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrok;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TUlaz u;
  std::vector<TLoadWarning> warnings;
  std::string error;
  if (!LoadProjectBytes(bytes, "fuzz.kav", u, warnings, error)) return 0;
  for (const TLoadWarning& w : warnings)
    if (FindControlChar(w.Message) != std::string::npos || FindControlChar(w.Key) != std::string::npos)
      std::abort();
  TRez r;
  Calculate(u, r);
  std::string saved;
  if (!ProjectFileBytes(u, saved, error)) return 0;
  TUlaz again;
  std::vector<TLoadWarning> second;
  if (!LoadProjectBytes(saved, "again.kav", again, second, error)) std::abort();
  // The program writes code page 1250; only a text whose bytes happen to be
  // well-formed UTF-8 ("ÄŚ", the UTF-8 of "Č" read as code page 1250) is
  // read back as UTF-8, as another editor's file would be.
  if (DetectProjectEncoding(saved) != TFileEncoding::Cp1250) return 0;
  if (!second.empty() || !(again == u)) std::abort();
  return 0;
}
