// --emf DIR and --svg DIR: the three sheets as enhanced metafiles or SVG
// pictures at the widths of the calculation report (geometry and model
// 165 mm, reinforcement 255 mm).
#include <filesystem>
#include <iterator>
#include <system_error>

#include "cli/registry.h"
#include "drawing/emf.h"
#include "drawing/sheets.h"
#include "drawing/svg.h"
#include "report/report.h"

namespace kavrok::cli {
namespace {

namespace fs = std::filesystem;

using TBuild = void (*)(TCrtez&, const TUlaz&, const TRez&);
constexpr TBuild kBuilders[3] = {BuildGeometrySheet, BuildModelSheet, BuildReinforcementSheet};

std::string CheckDir(const std::string& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "\"" + dir + "\" nije mapa.";
  return {};
}

using TWriter = bool (*)(const std::string& path, const TCrtez& d, double widthMm, std::string& error);

int WriteSheets(const TDesign& d, const std::string& dir, std::ostream& err, const char* option,
                const char* extension, TWriter write) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    err << "kavrok-cli: " << option << ": mapa \"" << dir << "\" ne može se stvoriti.\n";
    return ExitFile;
  }
  // One drawing for the three sheets, each written before the next is built.
  TCrtez drawing;
  for (size_t i = 0; i < std::size(kBuilders); ++i) {
    kBuilders[i](drawing, d.Ulaz, d.Rez);
    const TSheetPicture& s = kSheetPictures[i];
    std::string error;
    if (!write((fs::path(dir) / (std::string(s.Name) + extension)).string(), drawing, s.WidthMm, error)) {
      err << "kavrok-cli: " << option << ": " << error << '\n';
      return ExitFile;
    }
  }
  return ExitOk;
}

const bool registeredEmf =
    RegisterOutput({"--emf", "DIR", "crteži kao EMF u mapu DIR: geometrija, model, armatura",
                    /*NeedsValid=*/true, CheckDir,
                    [](const TDesign& d, const std::string& dir, std::ostream&, std::ostream& err) {
                      return WriteSheets(d, dir, err, "--emf", ".emf", WriteEmfFile);
                    }});

const bool registeredSvg =
    RegisterOutput({"--svg", "DIR", "crteži kao SVG u mapu DIR: geometrija, model, armatura",
                    /*NeedsValid=*/true, CheckDir,
                    [](const TDesign& d, const std::string& dir, std::ostream&, std::ostream& err) {
                      return WriteSheets(d, dir, err, "--svg", ".svg", WriteSvgFile);
                    }});

}  // namespace
}  // namespace kavrok::cli
