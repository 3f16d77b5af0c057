// --dxf and --ifc: the same files as the window's "Izvoz DXF" and "Izvoz IFC".
#include "cli/registry.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"

namespace kavrok::cli {
namespace {

std::string CheckPath(const std::string& path) {
  return path.empty() ? std::string("ime datoteke ne smije biti prazno") : std::string();
}

// The reinforcement drawing, and below it the strut-and-tie model.
int WriteDxf(const TDesign& d, const std::string& path, std::ostream&, std::ostream& err) {
  TCrtez reinforcement, model;
  BuildReinforcementSheet(reinforcement, d.Ulaz, d.Rez);
  BuildModelSheet(model, d.Ulaz, d.Rez);
  std::string error;
  if (!WriteDxfFile(path, reinforcement, model, error)) {
    err << "kavrok-cli: " << error << '\n';
    return ExitFile;
  }
  return ExitOk;
}

int WriteIfc(const TDesign& d, const std::string& path, std::ostream&, std::ostream& err) {
  std::string error;
  if (!ExportIfc(path, d.Ulaz, d.Rez, error)) {
    err << "kavrok-cli: " << error << '\n';
    return ExitFile;
  }
  return ExitOk;
}

const bool registeredDxf = RegisterOutput(
    {"--dxf", "OUT.dxf", "crtež armature i model štapova kao DXF", /*NeedsValid=*/true, CheckPath, WriteDxf});
const bool registeredIfc = RegisterOutput(
    {"--ifc", "OUT.ifc", "greda sa svim šipkama kao IFC2X3 model", /*NeedsValid=*/true, CheckPath, WriteIfc});

}  // namespace
}  // namespace kavrok::cli
