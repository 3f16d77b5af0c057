// Running the third-party readers of tests/interop on files the program wrote.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/calc.h"
#include "core/input.h"
#include "core/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"

namespace interop {

namespace fs = std::filesystem;

inline const fs::path kScripts = fs::path(KAVROK_SOURCE_DIR) / "tests" / "interop";

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs a shell command line with stdout and stderr caught.
inline TRun RunShell(const std::string& command, const fs::path& scratch) {
  const fs::path out = scratch / "run.out", err = scratch / "run.err";
  TRun r;
  int status = std::system((command + " >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = Slurp(out);
  r.Err = Slurp(err);
  return r;
}

// Parses the reader's JSON report; a failure names the reader's stderr.
inline nlohmann::json Report(const TRun& run) {
  EXPECT_EQ(run.Status, 0) << run.Err;
  try {
    return nlohmann::json::parse(run.Out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "no JSON from the reader: " << e.what() << "\n" << run.Out << "\n" << run.Err;
    return nlohmann::json::object();
  }
}

// A folder of its own for one test, removed at the end.
class TScratch {
 public:
  TScratch() {
    std::string templ = (fs::temp_directory_path() / "kavrok-interop-XXXXXX").string();
    if (::mkdtemp(templ.data())) dir_ = templ;
  }
  ~TScratch() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The example, or the example with an inclined dap, calculated and drawn.
struct TExample {
  kavrok::TUlaz Ulaz;
  kavrok::TRez Rez;
  kavrok::TCrtez Reinforcement, Model;
};

inline TExample Example(bool inclined) {
  TExample e;
  kavrok::SetDefaultInput(e.Ulaz);
  e.Ulaz.Kosi = inclined;
  kavrok::Calculate(e.Ulaz, e.Rez);
  kavrok::BuildReinforcementSheet(e.Reinforcement, e.Ulaz, e.Rez);
  kavrok::BuildModelSheet(e.Model, e.Ulaz, e.Rez);
  return e;
}

// web-ifc from the pinned lock file, installed once into tests/interop.
inline bool EnsureWebIfc(std::string& log) {
  if (fs::exists(kScripts / "node_modules" / "web-ifc" / "package.json")) return true;
  const fs::path lock = fs::path(KAVROK_BINARY_DIR) / "npm-install.lock";
  int fd = ::open(lock.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0) ::flock(fd, LOCK_EX);
  bool ok = fs::exists(kScripts / "node_modules" / "web-ifc" / "package.json");
  if (!ok) {
    const fs::path out = fs::path(KAVROK_BINARY_DIR) / "npm-install.log";
    const std::string cmd = "cd " + Quote(kScripts.string()) + " && npm ci --no-audit --no-fund >" +
                            Quote(out.string()) + " 2>&1";
    ok = std::system(cmd.c_str()) == 0;
    log = Slurp(out);
  }
  if (fd >= 0) ::close(fd);
  return ok;
}

}  // namespace interop
