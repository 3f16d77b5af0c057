// Conversion of the RTF report to the word-processor formats and opening a
// document with the desktop's default program.
//
// The converter is LibreOffice run headless (`soffice --headless
// --convert-to ...`) as a child process: an argument vector, never a shell;
// a private profile directory for every call (with a shared one, parallel
// conversions exit without output, and a LibreOffice the user has open
// would take the call over); a time limit after which the whole process
// group is killed. LibreOffice exits with 0 even when it could not load the
// file, so success is judged by the converted file alone: it must exist and
// not be empty.
#pragma once

#include <string>
#include <vector>

namespace kavrok {

// Seconds a conversion may take before LibreOffice is killed.
inline constexpr double kConversionTimeoutSec = 180;

// The LibreOffice filter for a target name, chosen by its extension in lower
// case: ".doc" the Word 97-2003 format, ".pdf" PDF, ".rtf" none (empty: the
// RTF is the document), every other extension the default Word format.
std::string ConversionFilter(const std::string& targetName);

// Full path of a program found in PATH (a name with a slash is taken as it
// is), or empty.
std::string FindProgram(const std::string& name);

// Outcome of one child process.
struct TRunResult {
  bool Started = false;
  bool TimedOut = false;
  int ExitCode = -1;  // when it exited normally
  int Signal = 0;     // when a signal ended it
  std::string Error;  // why it could not be started
};

// Runs argv[0] (looked up in PATH) with the arguments argv[1..] directly,
// without a shell, in a process group of its own, stdin from /dev/null and
// stdout and stderr into `logPath` (discarded when empty). After `timeoutSec`
// the whole group is killed.
TRunResult RunProgram(const std::vector<std::string>& argv, double timeoutSec,
                      const std::string& logPath);

// Converts the RTF file into the format of the target's extension and
// writes the result whole under exactly the target name, running LibreOffice
// headless with a private profile. True for an RTF target without doing
// anything. On failure returns false with a Croatian message in `error`; the
// RTF file and an existing target are left as they were. Nothing is opened.
bool ConvertWithLibreOffice(const std::string& rtfName, const std::string& targetName, std::string& error,
                     double timeoutSec = kConversionTimeoutSec);

}  // namespace kavrok
