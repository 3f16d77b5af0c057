// The report command without its dialogs: the RTF is written first, then
// converted to the target's format; the caller (the window) shows the
// messages and opens the document when it wants to.
#pragma once

#include <string>

namespace kavrok {

struct TUlaz;
struct TRez;

// The RTF written on the way to a target. For an RTF target it is the target
// itself. Otherwise it lies beside the target with the target's base name,
// "izvjestaj.rtf" for "izvjestaj.docx"; when a file of that name exists
// already it is not ours, so the first free name of "izvjestaj (2).rtf",
// "izvjestaj (3).rtf", ... is used instead. The name is reserved by creating
// the file exclusively, so no other writer can take it meanwhile.
// On failure returns false with a Croatian message in `error`.
bool ReserveReportRtf(const std::string& targetName, std::string& rtfName, bool& reserved,
                      std::string& error);

enum class TReportStatus {
  Ok,             // the target exists in its format (the intermediate RTF is gone)
  Invalid,        // the result is not valid: nothing was written
  WriteFailed,    // the RTF could not be written: nothing was left behind
  ConvertFailed,  // the conversion failed: the RTF stays under RtfName
};

struct TReportOutcome {
  TReportStatus Status = TReportStatus::Ok;
  std::string RtfName;  // the RTF that was written (deleted again after a conversion)
  std::string Error;    // Croatian text of the failure
};

// Writes the report for `in` and `r` under `targetName` (.rtf, .docx, .doc,
// .pdf; any other extension gives the .docx format). Opens nothing.
TReportOutcome ExportReport(const std::string& targetName, const TUlaz& in, const TRez& r, double timeoutSec);
TReportOutcome ExportReport(const std::string& targetName, const TUlaz& in, const TRez& r);

// The two-line message shown when the conversion failed and the RTF is the report.
std::string ConversionFailedMessage(const std::string& error, const std::string& rtfName);

}  // namespace kavrok
