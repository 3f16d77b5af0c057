/*
 * Writes the report as RTF and, for a target in another format, has LibreOffice convert it and
 * then deletes the RTF. ExportReport needs its steps in this order: a name is reserved,
 * WriteReport fills it, the converter reads it. The first step that fails ends the export with its
 * status and an error text.
 */
#include "report/export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "design/result.h"
#include "report/convert.h"
#include "report/report.h"

namespace kavrok {

namespace fs = std::filesystem;

namespace {

bool IsRtfTarget(const std::string& targetName) { return ConversionFilter(targetName).empty(); }

}  // namespace

bool ReserveReportRtf(const std::string& targetName, std::string& rtfName, bool& reserved,
                      std::string& error) {
  reserved = false;
  if (IsRtfTarget(targetName)) {
    rtfName = targetName;
    return true;
  }
  fs::path stem = fs::path(targetName);
  stem.replace_extension();
  const std::string base = stem.string();
  for (int n = 1; n <= 1000; ++n) {
    std::string name = n == 1 ? base + ".rtf" : base + " (" + std::to_string(n) + ").rtf";
    // O_EXCL: an existing file, a dangling link included, is never touched.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      rtfName = name;
      reserved = true;
      return true;
    }
    // Only a name already taken leads to the next number; another error, such as a directory
    // without write permission, would come back for each name.
    if (errno != EEXIST) {
      error = "Datoteka \"" + name + "\" ne može se zapisati: " + std::strerror(errno);
      return false;
    }
  }
  error = "Nema slobodnog imena za izvještaj RTF uz \"" + targetName + "\".";
  return false;
}

TReportOutcome ExportReport(const std::string& targetName, const TUlaz& in, const TRez& r,
                            double timeoutSec) {
  TReportOutcome out;
  if (!r.OK) {
    out.Status = TReportStatus::Invalid;
    out.Error = "Proračun nije uspio - ispravite ulazne podatke.";
    return out;
  }
  bool reserved = false;
  if (!ReserveReportRtf(targetName, out.RtfName, reserved, out.Error)) {
    out.Status = TReportStatus::WriteFailed;
    return out;
  }
  if (!WriteReport(out.RtfName, in, r, out.Error)) {
    // For an RTF target reserved is false and the name is the user's own, perhaps that of an
    // earlier report, so it is not deleted.
    if (reserved) ::unlink(out.RtfName.c_str());  // our own empty placeholder
    out.Status = TReportStatus::WriteFailed;
    return out;
  }
  // For an RTF target the file just written is the result; going on would convert it and then
  // delete it.
  if (IsRtfTarget(targetName)) return out;
  if (!ConvertWithLibreOffice(out.RtfName, targetName, out.Error, timeoutSec)) {
    out.Status = TReportStatus::ConvertFailed;
    return out;
  }
  ::unlink(out.RtfName.c_str());  // ours: reserved above
  return out;
}

TReportOutcome ExportReport(const std::string& targetName, const TUlaz& in, const TRez& r) {
  return ExportReport(targetName, in, r, kConversionTimeoutSec);
}

std::string ConversionFailedMessage(const std::string& error, const std::string& rtfName) {
  return "LibreOffice nije dostupan (" + error + ")\r\n" + "Izvještaj je spremljen kao RTF: " + rtfName;
}

}  // namespace kavrok
