/*
 * Fills a TDesign with input, warnings and result, which the exit code and the printed summary are
 * then taken from.
 */
#include "cli/design.h"

#include "design/design.h"
#include "design/figures.h"
#include "project/project.h"
#include "project/summary.h"

namespace kavrok::cli {

bool LoadDesign(const std::string& file, TDesign& d, std::string& error) {
  d = TDesign{};
  SetDefaultInput(d.Ulaz);
  if (!file.empty() && !LoadProjectFile(file, d.Ulaz, d.Warnings, error)) return false;
  d.Source = file;
  // A rejected input still returns true; callers must look at d.Rez.OK.
  Calculate(d.Ulaz, d.Rez);
  return true;
}

int DesignExitCode(const TRez& r) { return DesignStatus(r); }

void PrintSummary(const TDesign& d, std::ostream& out) {
  out << StatusLine(d.Ulaz, d.Rez).Text << '\n';
  for (const std::string& line : SummaryLines(d.Rez, /*relations=*/true)) out << line << '\n';
}

}  // namespace kavrok::cli
