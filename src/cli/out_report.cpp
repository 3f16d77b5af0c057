// --report OUT: the calculation report. OUT.rtf is written as it is; OUT.docx,
// OUT.doc and OUT.pdf are converted from an RTF by LibreOffice; any other
// extension is refused. Nothing is opened.
//
// When the conversion fails, the RTF stays as the report: its name is given
// with the error, and the program ends with ExitFile.
#include <filesystem>

#include "cli/registry.h"
#include "report/export.h"

namespace kavrok::cli {
namespace {

// The extension, in lower case, names the format; any other is refused
// (a DOCX written into "izvjestaj.txt" would not open as what it is called).
std::string CheckTarget(const std::string& target) {
  if (target.empty()) return "--report: ime datoteke izvještaja je prazno.";
  std::string ext = std::filesystem::path(target).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext != ".rtf" && ext != ".docx" && ext != ".doc" && ext != ".pdf")
    return (ext.empty() ? std::string("ime \"") + target + "\" nema nastavka"
                        : "nastavak \"" + ext + "\" nije poznat") +
           "; izvještaj se piše kao .rtf, .docx, .doc ili .pdf.";
  return {};
}

int WriteReportFile(const TDesign& d, const std::string& target, std::ostream&, std::ostream& err) {
  const TReportOutcome o = ExportReport(target, d.Ulaz, d.Rez);
  switch (o.Status) {
    case TReportStatus::Ok:
      return ExitOk;
    case TReportStatus::Invalid:
      err << "kavrok-cli: --report: " << o.Error << '\n';
      return ExitInvalid;
    case TReportStatus::WriteFailed:
      err << "kavrok-cli: --report: " << o.Error << '\n';
      return ExitFile;
    case TReportStatus::ConvertFailed:
      err << "kavrok-cli: --report: " << o.Error << '\n'
          << "kavrok-cli: --report: izvještaj je spremljen kao RTF: " << o.RtfName << '\n';
      return ExitFile;
  }
  return ExitFile;
}

const bool registered =
    RegisterOutput({"--report", "OUT.{rtf,docx,doc,pdf}",
                    "proračunski izvještaj (RTF; .docx, .doc i .pdf pretvara LibreOffice)",
                    /*NeedsValid=*/true, CheckTarget, WriteReportFile});

}  // namespace
}  // namespace kavrok::cli
