// --json: the input and the result as one JSON object on standard output.
#include "cli/args.h"
#include "cli/registry.h"
#include "exchange/json.h"
#include "runs/variants.h"

namespace kavrok::cli {
namespace {

int WriteJson(const TDesign& d, const std::string&, std::ostream& out, std::ostream&) {
  std::vector<TVariant> variants;
  TVariant wider;
  bool withWider = false;
  const bool withVariants = d.Call && d.Call->Find("--variants");
  if (withVariants) {
    variants = CalculateVariants(d.Ulaz);
    withWider = WiderVariant(d.Ulaz, variants, wider);
  }
  out << DesignJson(d.Ulaz, d.Rez, d.Warnings, withVariants ? &variants : nullptr,
                    withWider ? &wider : nullptr)
      << '\n';
  return ExitOk;
}

const bool registered = RegisterOutput(
    {"--json", "", "ulaz i rezultat kao JSON na standardni izlaz", /*NeedsValid=*/false, nullptr, WriteJson});

}  // namespace
}  // namespace kavrok::cli
