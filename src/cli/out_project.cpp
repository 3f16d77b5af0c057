// --kav OUT.kav: the project file of the design as the window's "Spremi..."
// writes it (the input as the controls show it).
#include "cli/registry.h"
#include "project/project.h"

namespace kavrok::cli {
namespace {

int WriteProjectFile(const TDesign& d, const std::string& path, std::ostream&, std::ostream& err) {
  std::string error;
  if (!WriteProject(path, d.Ulaz, error)) {
    err << "kavrok-cli: --kav: " << error << '\n';
    return ExitFile;
  }
  return ExitOk;
}

const bool registered =
    RegisterOutput({"--kav", "OUT.kav", "projekt kakav sprema prozor (Spremi...)", /*NeedsValid=*/false,
                    [](const std::string& path) {
                      return path.empty() ? std::string("ime datoteke ne smije biti prazno") : std::string();
                    },
                    WriteProjectFile});

}  // namespace
}  // namespace kavrok::cli
