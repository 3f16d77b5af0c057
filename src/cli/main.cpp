// kavrok-cli: the design of a dapped beam end from a project file (or the
// built-in example), printed as a summary or written by the outputs.
#include <iostream>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "cli/args.h"
#include "cli/design.h"
#include "cli/registry.h"
#include "design/markup.h"

namespace kavrok::cli {
namespace {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TCommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    err << "kavrok-cli: " << error << '\n' << ShortUsage();
    return ExitUsage;
  }
  if (cl.Help) {
    out << UsageText();
    return ExitOk;
  }

  if (const TRequest* alone = cl.Alone()) return alone->Output->RunAlone(cl, out, err);

  TDesign d;
  if (!LoadDesign(cl.File, d, error)) {
    err << "kavrok-cli: " << error << '\n';
    return ExitFile;
  }
  for (const TLoadWarning& w : d.Warnings) err << "upozorenje: " << w.Message << '\n';
  if (cl.Strict && !d.Warnings.empty()) {
    err << "kavrok-cli: --strict: projekt \"" << d.Source
        << "\" nije učitan kako je zapisan; ništa nije zapisano.\n";
    return ExitInvalid;
  }
  d.Call = &cl;

  // Outputs that need a valid result are refused before anything is written.
  if (!d.Rez.OK) {
    for (const TRequest& r : cl.Requests)
      if (r.Output->NeedsValid) {
        err << "kavrok-cli: " << r.Output->Option << ": Proračun nije uspio - ispravite ulazne podatke.\n";
        for (const std::string& e : d.Rez.Greske) err << "  " << MarkupToAscii(e) << '\n';
        return ExitInvalid;
      }
  }

  if (cl.Requests.empty()) PrintSummary(d, out);
  for (const TRequest& r : cl.Requests) {
    if (!r.Output->Run) continue;  // a qualifier of another option
    int status = r.Output->Run(d, r.Argument, out, err);
    if (status != ExitOk) return status;
  }
  out.flush();
  if (!out) {
    err << "kavrok-cli: standardni izlaz se ne može zapisati.\n";
    return ExitFile;
  }
  return DesignExitCode(d.Rez);
}

}  // namespace
}  // namespace kavrok::cli

int main(int argc, char** argv) {
  // Ctrl-C or a kill while files are written leaves none of their
  // temporary files behind.
  kavrok::RemoveTemporaryFilesOnSignals();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return kavrok::cli::Run(args, std::cout, std::cerr);
}
