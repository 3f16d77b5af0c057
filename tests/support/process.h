// Child processes for the tests.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

// `s` as one word for /bin/sh.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string KavrokCli() { return std::string(KAVROK_BINARY_DIR) + "/kavrok-cli"; }

struct TRun {
  int Status = -1;
  std::string Out, Err;
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// Runs `program` with `args` (no shell), stdin empty, stdout and stderr caught
// in the files `out` and `err`. A signal gives 128 + its number.
inline TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& out, const std::string& err) {
  std::string name = program;
  std::vector<std::string> copy = args;
  std::vector<char*> argv{name.data()};
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  TRun r;
  const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  EXPECT_EQ(rc, 0) << program;
  if (rc != 0) return r;
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.Out = Slurp(out);
  r.Err = Slurp(err);
  return r;
}

// Runs a shell command line, stdout and stderr caught in the files `out` and
// `err`. Anything but a normal exit gives -1.
inline TRun RunShell(const std::string& command, const fs::path& out, const fs::path& err) {
  TRun r;
  const int status =
      std::system((command + " >" + Quote(out.string()) + " 2>" + Quote(err.string())).c_str());
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = Slurp(out);
  r.Err = Slurp(err);
  return r;
}

}  // namespace testsupport
