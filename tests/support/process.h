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
#include <utility>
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

// A test of kavrok-cli with a temporary folder of its own, removed after the
// test. The program's output and errors are caught in two files beside the
// folder, so the folder holds only what the program writes there.
class TCliTest : public ::testing::Test {
 protected:
  explicit TCliTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    dir_ = MakeTempDir(prefix_);
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::remove(Caught(".out"), ec);
    fs::remove(Caught(".err"), ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // A project file of the example with some keys replaced.
  std::string Project(const std::string& name, const std::string& keys) const {
    return Put(name, "[Ulaz]\r\n" + keys);
  }
  // Runs the program with `args` (no shell).
  TRun Run(const std::vector<std::string>& args) const {
    return RunProgram(KavrokCli(), args, Caught(".out"), Caught(".err"));
  }
  TRun Shell(const std::string& command) const { return RunShell(command, Caught(".out"), Caught(".err")); }
  fs::path dir_;

 private:
  std::string Caught(const char* extension) const { return dir_.string() + extension; }
  std::string prefix_;
};

}  // namespace testsupport
