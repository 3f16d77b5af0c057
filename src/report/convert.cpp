#include "report/convert.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/fileio.h"

extern char** environ;

namespace kavrok {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// file:// URL of an absolute path, every byte outside the unreserved set escaped.
std::string FileUrl(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// A private directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TTempDir {
 public:
  TTempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string tmpl = (base / "kavrok-lo-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) Path = tmpl;
  }
  ~TTempDir() {
    if (!Path.empty()) {
      std::error_code ec;
      fs::remove_all(Path, ec);
    }
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  std::string Path;  // empty when it could not be made
};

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
  while (pos <= path.size()) {
    size_t colon = path.find(':', pos);
    if (colon == std::string::npos) colon = path.size();
    std::string dir = path.substr(pos, colon - pos);
    if (dir.empty()) dir = ".";
    std::string full = dir + "/" + name;
    struct stat st;
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
      return full;
    pos = colon + 1;
  }
  return {};
}

TRunResult RunProgram(const std::vector<std::string>& argv, double timeoutSec,
                      const std::string& logPath) {
  TRunResult res;
  if (argv.empty()) {
    res.Error = "nema programa";
    return res;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (logPath.empty())
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&fa, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);

  posix_spawnattr_t at;
  posix_spawnattr_init(&at);
  sigset_t none, dflt;
  sigemptyset(&none);
  sigemptyset(&dflt);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaddset(&dflt, s);
  posix_spawnattr_setsigmask(&at, &none);
  posix_spawnattr_setsigdefault(&at, &dflt);
  posix_spawnattr_setpgroup(&at, 0);  // its own group, so that a timeout ends its children too
  posix_spawnattr_setflags(&at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                    POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  int rc = posix_spawnp(&pid, args[0], &fa, &at, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&at);
  if (rc != 0) {
    res.Error = std::strerror(rc);
    return res;
  }
  res.Started = true;

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSec);
  int status = 0;
  for (;;) {
    pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) {
      res.Error = std::strerror(errno);
      return res;
    }
    if (Clock::now() >= deadline) {
      // The leader is not reaped yet, so its id still names our group.
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      res.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) res.ExitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) res.Signal = WTERMSIG(status);
  return res;
}

bool ConvertWithLibreOffice(const std::string& rtfName, const std::string& targetName, std::string& error,
                     double timeoutSec) {
  error.clear();
  const std::string filter = ConversionFilter(targetName);
  if (filter.empty()) return true;  // the RTF is the document

  std::string soffice = FindProgram("soffice");
  if (soffice.empty()) soffice = FindProgram("libreoffice");
  if (soffice.empty()) {
    error =
        "LibreOffice nije pronađen (nema programa soffice u PATH-u); izvještaj se ne može "
        "pretvoriti.";
    return false;
  }

  TTempDir dir;
  if (dir.Path.empty()) {
    error = std::string("Privremena mapa za pretvorbu ne može se napraviti: ") + std::strerror(errno);
    return false;
  }
  // LibreOffice names its output after its input: a copy under a fixed name
  // keeps the user's file names away from it altogether.
  const std::string input = dir.Path + "/izvjestaj.rtf";
  const std::string outDir = dir.Path + "/out";
  const std::string log = dir.Path + "/soffice.log";
  std::error_code ec;
  fs::create_directory(outDir, ec);
  fs::copy_file(rtfName, input, ec);
  if (ec) {
    error = "Datoteka \"" + rtfName + "\" ne može se pročitati: " + ec.message();
    return false;
  }

  const std::vector<std::string> argv = {soffice,
                                         "-env:UserInstallation=" + FileUrl(dir.Path + "/profil"),
                                         "--headless",
                                         "--invisible",
                                         "--nologo",
                                         "--norestore",
                                         "--nolockcheck",
                                         "--convert-to",
                                         filter,
                                         "--outdir",
                                         outDir,
                                         input};
  const TRunResult run = RunProgram(argv, timeoutSec, log);
  if (!run.Started) {
    error = "LibreOffice se ne može pokrenuti (" + soffice + "): " + run.Error;
    return false;
  }

  // The exit status says nothing: LibreOffice exits with 0 also when it could
  // not load the file. Only a converted file that is not empty counts.
  const std::string output = outDir + "/izvjestaj." + filter.substr(0, filter.find(':'));
  std::string data, readError;
  if (run.TimedOut) {
    error = "LibreOffice nije završio pretvorbu u " + std::to_string(static_cast<int>(timeoutSec)) +
            " s i prekinut je.";
    return false;
  }
  if (!ReadFileWhole(output, data, readError) || data.empty()) {
    error = "LibreOffice nije napravio datoteku \"" + targetName + "\"";
    if (run.Signal) error += " (prekinut signalom " + std::to_string(run.Signal) + ")";
    else if (run.ExitCode != 0) error += " (izlazni kod " + std::to_string(run.ExitCode) + ")";
    std::string last = LastLogLine(log);
    error += last.empty() ? "." : ": " + last;
    return false;
  }
  return WriteFileAtomic(targetName, data, error);
}

}  // namespace kavrok
