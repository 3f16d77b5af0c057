#include "cli/registry.h"

#include <algorithm>

namespace kavrok::cli {

namespace {

// Built on first use, so that registrations from other files' initializers
// never see it unconstructed.
std::vector<TOutput>& Registry() {
  static std::vector<TOutput> outputs;
  return outputs;
}

}  // namespace

bool RegisterOutput(TOutput output) {
  auto& outputs = Registry();
  auto at = std::lower_bound(outputs.begin(), outputs.end(), output.Option,
                             [](const TOutput& o, const std::string& option) { return o.Option < option; });
  outputs.insert(at, std::move(output));
  return true;
}

const std::vector<TOutput>& Outputs() { return Registry(); }

const TOutput* FindOutput(std::string_view option) {
  for (const TOutput& o : Registry())
    if (o.Option == option) return &o;
  return nullptr;
}

}  // namespace kavrok::cli
