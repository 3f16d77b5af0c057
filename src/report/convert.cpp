/*
 * Converts an RTF report by running LibreOffice as a child process and then writing its output
 * under the target name. ConvertWithLibreOffice drives a TConversion: Prepare makes the temporary
 * folder, picks a profile and builds the arguments, RunProgram runs them with a time limit, and
 * Finish judges the output and either marks or deletes the cached profile. A failed run may be
 * repeated once through RetryWithFreshProfile. The cached profile is shared between processes, so
 * the object holds a file lock on it from Prepare until it is destroyed.
 */
#include "report/convert.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "base/fileio.h"

extern char** environ;

namespace kavrok {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters alone, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// file:// URL of an absolute path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (char ch : path) {
    // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index outside
    // kHex. With the cast "š" (C5 A1) becomes "%C5%A1".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// The last non-empty line of a log file, at most 300 bytes of it.
std::string LastLogLine(const std::string& path) {
  std::string data, err;
  if (!ReadFileWhole(path, data, err)) return {};
  size_t end = data.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return {};
  size_t start = data.find_last_of("\r\n", end);
  start = start == std::string::npos ? 0 : start + 1;
  std::string line = data.substr(start, end + 1 - start);
  if (line.size() > 300) line.resize(300);
  return line;
}

}  // namespace

// The part before the colon is also the extension of the file LibreOffice writes; Prepare cuts it
// off to know the output name. A name without an extension gets docx.
std::string ConversionFilter(const std::string& targetName) {
  std::string ext = Lower(fs::path(targetName).extension().string());
  if (ext == ".rtf") return {};
  if (ext == ".doc") return "doc:MS Word 97";
  if (ext == ".pdf") return "pdf:writer_pdf_Export";
  return "docx:MS Word 2007 XML";
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  // The test is <= so that an empty last entry is still visited: for "/usr/bin:" pos reaches 9,
  // the size of the string, dir is empty and becomes ".".
  while (pos <= path.size()) {
    size_t colon = path.find(':', pos);
    if (colon == std::string::npos) colon = path.size();
    std::string dir = path.substr(pos, colon - pos);
    if (dir.empty()) dir = ".";
    std::string full = dir + "/" + name;
    struct stat st;
    // The file type is tested as well because a directory can also pass access with X_OK.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
      return full;
    pos = colon + 1;
  }
  return {};
}

TRunResult RunProgram(const std::vector<std::string>& argv, double timeoutSec, const std::string& logPath) {
  TRunResult res;
  if (argv.empty()) {
    res.Error = "nema programa";
    return res;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // The array must end in a null pointer; the other pointers refer to the caller's strings, which
  // outlive the spawn call.
  args.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (logPath.empty())
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&fa, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The child performs these actions in the order added, so descriptor 1 must be open before it is
  // copied to 2. Closing from 3 upwards then keeps the parent's other files out of the child.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);

  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  sigset_t none, dflt;
  sigemptyset(&none);
  sigemptyset(&dflt);
  // Ignored signals and the signal mask survive an exec, so both are reset; otherwise the child
  // would inherit whatever the parent ignores or blocks.
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&dflt, s);
  posix_spawnattr_setsigmask(&at, &none);
  posix_spawnattr_setsigdefault(&at, &dflt);
  posix_spawnattr_setpgroup(&at, 0);  // its own group, so that a timeout ends its children too
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &fa, &at, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&at);
  // posix_spawnp returns the error number itself and need not set errno.
  if (rc != 0) {
    res.Error = std::strerror(rc);
    return res;
  }
  res.Started = true;

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSec);
  int status = 0;
  for (;;) {
    // WNOHANG makes this return 0 while the child runs. Asking before the deadline is tested means
    // a child that has already ended is not counted as timed out.
    pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) {
      res.Error = std::strerror(errno);
      return res;
    }
    if (Clock::now() >= deadline) {
      // The leader is not reaped yet, so its id still names our group.
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      res.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After a timeout kill Signal is normally SIGKILL and ExitCode keeps its -1.
  if (WIFEXITED(status)) res.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) res.Signal = WTERMSIG(status);
  return res;
}

// A variable that holds a relative path is passed over, so the profile's place does not depend on
// the current folder.
std::string CachedProfileDir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/kavrok/libreoffice";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/kavrok/libreoffice";
  return {};
}

namespace {

// Written into a cached profile once a conversion with it has succeeded; a
// profile without it was left half made and is made anew.
constexpr const char* kProfileReady = "/kavrok-ok";

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

TConversion::~TConversion() {
  ReleaseProfile();
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

void TConversion::ReleaseProfile() {
  if (lockFd_ >= 0) ::close(lockFd_);  // closing the file releases its lock
  lockFd_ = -1;
}

// The cached profile when no other conversion holds it, else a fresh one in
// the temporary folder.
bool TConversion::UseProfile() {
  // The private folder is the default, so each early return below leaves a usable profile_. False
  // therefore means "not cached", not an error, and Prepare ignores it.
  profile_ = dir_ + "/profil";
  profileWasReady_ = false;
  const std::string cached = CachedProfileDir();
  if (cached.empty()) return false;
  std::error_code ec;
  fs::create_directories(fs::path(cached).parent_path(), ec);
  // The lock file lies beside the profile because the profile folder itself is deleted while the
  // lock is held. An flock lock belongs to the open file, so O_CLOEXEC matters: a copy inherited
  // by a child would keep it after this process closes its own.
  const int fd = ::open((cached + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  profile_ = cached;
  // Looked up only once the lock is held, so no other conversion is halfway through making or
  // deleting the profile.
  profileWasReady_ = Exists(cached + kProfileReady);
  if (!profileWasReady_) fs::remove_all(cached, ec);  // half made: start again
  return true;
}

bool TConversion::Prepare(const std::string& rtfName, const std::string& targetName, std::string& error) {
  error.clear();
  target_ = targetName;
  filter_ = ConversionFilter(targetName);
  soffice_ = FindProgram("soffice");
  if (soffice_.empty()) soffice_ = FindProgram("libreoffice");
  if (soffice_.empty()) {
    error =
        "LibreOffice nije pronađen (nema programa soffice u PATH-u); izvještaj se ne može "
        "pretvoriti.";
    return false;
  }
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp overwrites the six X in place, hence the modifiable string; dir_ is set only on
  // success, so the destructor removes nothing it did not make.
  std::string tmpl = (base / "kavrok-lo-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    error = std::string("Privremena mapa za pretvorbu ne može se napraviti: ") + std::strerror(errno);
    return false;
  }
  dir_ = tmpl;
  // LibreOffice names its output after its input: a copy under a fixed name
  // keeps the user's file names away from it altogether.
  input_ = dir_ + "/izvjestaj.rtf";
  outDir_ = dir_ + "/out";
  log_ = dir_ + "/soffice.log";
  // "docx:MS Word 2007 XML" gives "izvjestaj.docx".
  output_ = outDir_ + "/izvjestaj." + filter_.substr(0, filter_.find(':'));
  fs::create_directory(outDir_, ec);
  fs::copy_file(rtfName, input_, ec);
  if (ec) {
    error = "Datoteka \"" + rtfName + "\" ne može se pročitati: " + ec.message();
    return false;
  }
  UseProfile();
  // Each element reaches the program as one argument, so the blanks in the filter name need no
  // quotes.
  argv_ = {soffice_,        "-env:UserInstallation=" + FileUrl(profile_),
           "--headless",    "--invisible",
           "--nologo",      "--norestore",
           "--nolockcheck", "--convert-to",
           filter_,         "--outdir",
           outDir_,         input_};
  return true;
}

bool TConversion::Finish(const TRunResult& run, double timeoutSec, std::string& error) {
  error.clear();
  if (!run.Started) {
    error = "LibreOffice se ne može pokrenuti (" + soffice_ + "): " + run.Error;
    return false;
  }
  // The exit status says nothing: LibreOffice exits with 0 also when it could
  // not load the file. Only a converted file that is not empty counts.
  std::string data, readError;
  bool ok = false;
  if (run.TimedOut) {
    error = "LibreOffice nije završio pretvorbu u " + std::to_string(static_cast<int>(timeoutSec)) +
            " s i prekinut je.";
  } else if (!ReadFileWhole(output_, data, readError) || data.empty()) {
    error = "LibreOffice nije napravio datoteku \"" + target_ + "\"";
    if (run.Signal)
      error += " (prekinut signalom " + std::to_string(run.Signal) + ")";
    else if (run.ExitCode != 0)
      error += " (izlazni kod " + std::to_string(run.ExitCode) + ")";
    std::string last = LastLogLine(log_);
    error += last.empty() ? "." : ": " + last;
  } else {
    ok = true;
  }
  if (UsesCachedProfile()) {
    if (ok) {
      std::string ignored;
      // A failed write is harmless: without the marker the next conversion makes the profile anew.
      WriteFileAtomic(profile_ + kProfileReady, "1\n", ignored);
    } else {
      // A profile a failed run leaves behind is not trusted again.
      std::error_code ec;
      fs::remove_all(profile_, ec);
    }
  }
  if (!ok) return false;
  // The target is touched last, with the data already in memory, so a failed conversion leaves an
  // existing target alone.
  return WriteFileAtomic(target_, data, error);
}

// Relies on Finish having deleted the profile. The lock and the path stay the same, so Argv is
// still valid; the output folder is emptied so that a leftover file cannot pass for the second
// run's result.
bool TConversion::RetryWithFreshProfile() {
  if (!UsesCachedProfile() || !profileWasReady_) return false;
  profileWasReady_ = false;  // the next run makes it anew; no second retry
  std::error_code ec;
  fs::remove_all(outDir_, ec);
  fs::create_directory(outDir_, ec);
  return true;
}

bool ConvertWithLibreOffice(const std::string& rtfName, const std::string& targetName, std::string& error,
                            double timeoutSec) {
  error.clear();
  if (ConversionFilter(targetName).empty()) return true;  // the RTF is the document
  TConversion c;
  if (!c.Prepare(rtfName, targetName, error)) return false;
  // Runs at most twice: the retry clears profileWasReady_, so a second failure ends the loop. A
  // timeout is not retried, which would double the wait.
  for (;;) {
    const TRunResult run = RunProgram(c.Argv(), timeoutSec, c.LogPath());
    if (c.Finish(run, timeoutSec, error)) return true;
    if (run.TimedOut || !c.RetryWithFreshProfile()) return false;
  }
}

}  // namespace kavrok
