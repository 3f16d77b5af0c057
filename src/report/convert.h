// Conversion of the RTF report to the word-processor formats and opening a
// document with the desktop's default program.
//
// The converter is LibreOffice run headless (`soffice --headless
// --convert-to ...`) as a child process: an argument vector, never a shell;
// a profile of its own, never the user's (a LibreOffice the user has open
// would take the call over), kept in the cache folder between calls because
// making a new one costs seconds, and never shared by two conversions at
// once (they would exit without output); a time limit after which the whole
// process group is killed. LibreOffice exits with 0 even when it could not load the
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
TRunResult RunProgram(const std::vector<std::string>& argv, double timeoutSec, const std::string& logPath);

// Converts the RTF file into the format of the target's extension and
// writes the result whole under exactly the target name, running LibreOffice
// headless with a private profile. True for an RTF target without doing
// anything. On failure returns false with a Croatian message in `error`; the
// RTF file and an existing target are left as they were. Nothing is opened.
bool ConvertWithLibreOffice(const std::string& rtfName, const std::string& targetName, std::string& error,
                            double timeoutSec = kConversionTimeoutSec);

// The folder of the LibreOffice profile kept between conversions:
// "kavrok/libreoffice" in the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache). Empty when neither is known.
std::string CachedProfileDir();

// One conversion in steps, for a caller that runs LibreOffice itself (the
// window runs it in the background). Prepare copies the RTF into a private
// temporary folder and builds the argument vector; the caller runs it (in a
// process group of its own) and hands the outcome to Finish, which writes
// the target whole. The profile is the one kept in the cache folder: made on
// first use, used by one conversion at a time (a lock file beside it; a
// second conversion meanwhile gets a fresh profile of its own), and removed
// when a conversion with it fails, so that a broken profile is made anew;
// RetryWithFreshProfile says whether the failed run deserves one more try.
// The temporary folder goes, and the lock is released, with the object.
class TConversion {
 public:
  TConversion() = default;
  ~TConversion();
  TConversion(const TConversion&) = delete;
  TConversion& operator=(const TConversion&) = delete;

  // False with a Croatian message when LibreOffice is missing or the RTF
  // cannot be copied. An RTF target needs no conversion: check
  // ConversionFilter first.
  bool Prepare(const std::string& rtfName, const std::string& targetName, std::string& error);
  const std::vector<std::string>& Argv() const { return argv_; }
  const std::string& LogPath() const { return log_; }
  bool UsesCachedProfile() const { return lockFd_ >= 0; }
  // Judges the run by the converted file and writes it whole under the
  // target name; false with a Croatian message otherwise.
  bool Finish(const TRunResult& run, double timeoutSec, std::string& error);
  // After a failed Finish: true when the run used a cached profile that had
  // worked before; that profile is gone then, and Argv runs with a new one.
  bool RetryWithFreshProfile();

 private:
  bool UseProfile();
  void ReleaseProfile();

  std::string dir_;  // private temporary folder
  std::string target_;
  std::string output_;  // what LibreOffice writes
  std::string log_;
  std::string soffice_;
  std::string filter_;
  std::string input_;
  std::string outDir_;
  std::string profile_;  // the profile folder of this conversion
  bool profileWasReady_ = false;
  int lockFd_ = -1;
  std::vector<std::string> argv_;
};

}  // namespace kavrok
