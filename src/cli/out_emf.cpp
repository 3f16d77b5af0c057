// --emf DIR: the three sheets as enhanced metafiles at the widths of the
// calculation report (geometry and model 165 mm, reinforcement 255 mm).
#include <filesystem>
#include <system_error>

#include "cli/registry.h"
#include "drawing/emf.h"
#include "drawing/sheets.h"

namespace kavrok::cli {
namespace {

namespace fs = std::filesystem;

struct TSheet {
  const char* File;
  double WidthMm;
  void (*Build)(TCrtez&, const TUlaz&, const TRez&);
};

constexpr TSheet kSheets[] = {
    {"geometrija.emf", 165, BuildGeometrySheet},
    {"model.emf", 165, BuildModelSheet},
    {"armatura.emf", 255, BuildReinforcementSheet},
};

std::string CheckDir(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "\"" + dir + "\" nije mapa.";
  return {};
}

int WriteSheets(const TDesign& d, const std::string& dir, std::ostream&, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    err << "kavrok-cli: --emf: mapa \"" << dir << "\" ne može se stvoriti: " << ec.message() << '\n';
    return ExitFile;
  }
  // One drawing for the three sheets, each written before the next is built.
  TCrtez drawing;
  for (const TSheet& s : kSheets) {
    s.Build(drawing, d.Ulaz, d.Rez);
    std::string error;
    if (!WriteEmfFile((fs::path(dir) / s.File).string(), drawing, s.WidthMm, error)) {
      err << "kavrok-cli: --emf: " << error << '\n';
      return ExitFile;
    }
  }
  return ExitOk;
}

const bool registered = RegisterOutput(
    {"--emf", "DIR", "crteži kao EMF u mapu DIR: geometrija, model, armatura",
     /*NeedsValid=*/true, CheckDir, WriteSheets});

}  // namespace
}  // namespace kavrok::cli
