// --study KEY=FROM:TO:STEPS: the design at every step of one input as CSV on
// standard output (separator ';', decimal comma, UTF-8).
#include "cli/registry.h"
#include "runs/study.h"

namespace kavrok::cli {
namespace {

std::string CheckStudy(const std::string& argument) {
  TStudy s;
  std::string error;
  return ParseStudy(argument, s, error) ? std::string() : error;
}

int WriteStudy(const TDesign& d, const std::string& argument, std::ostream& out, std::ostream& err) {
  TStudy s;
  std::string error;
  ParseStudy(argument, s, error);  // checked before the design was read
  // The ends of the range are checked against the field's own rules with
  // the design's other values, as the field itself would be.
  if (!CheckStudyRange(d.Ulaz, s, error)) {
    err << "kavrok-cli: --study: " << error << '\n';
    return ExitUsage;
  }
  out << StudyCsv(s, CalculateStudy(d.Ulaz, s));
  return ExitOk;
}

const bool registered = RegisterOutput({"--study", "KLJUČ=OD:DO:KORAKA",
                                        "studija: proračun za KORAKA+1 vrijednosti ulaza KLJUČ kao CSV",
                                        /*NeedsValid=*/false, CheckStudy, WriteStudy});

}  // namespace
}  // namespace kavrok::cli
