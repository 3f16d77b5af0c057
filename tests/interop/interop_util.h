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

#include "support/example.h"
#include "support/process.h"

namespace interop {

namespace fs = std::filesystem;

inline const fs::path kScripts = fs::path(KAVROK_SOURCE_DIR) / "tests" / "interop";

using testsupport::Quote;
using testsupport::Slurp;
using testsupport::TRun;

// Runs a shell command line with stdout and stderr caught.
inline TRun RunShell(const std::string& command, const fs::path& scratch) {
  return testsupport::RunShell(command, scratch / "run.out", scratch / "run.err");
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
  TScratch() : dir_(testsupport::MakeTempDir("kavrok-interop")) {}
  ~TScratch() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

using TExample = testsupport::TDrawnExample;

inline TExample Example(bool inclined) { return testsupport::DrawnExample(inclined); }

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
