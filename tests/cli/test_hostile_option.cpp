// kavrok-cli against hostile files and arguments, as a real process: a
// table of files that load with a warning (which --strict refuses) or are
// refused at once, the refused ranges and report names, and a batch that
// keeps its folder to itself and leaves no temporary file when killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"

using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

class Hostile : public testsupport::TCliTest {
 protected:
  Hostile() : TCliTest("kavrok-hostile") {}
  // The names in a folder that end as a temporary file does.
  std::vector<std::string> Temporaries(const fs::path& dir) const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".tmp") found.push_back(e.path().filename().string());
    return found;
  }
};

TEST_F(Hostile, FilesLoadWithAWarningThatStrictRefuses) {
  struct Case {
    const char* what;
    std::string keys;
    const char* warning;
  } cases[] = {
      {"NUL key", std::string("\0x=1\r\n\0x=2\r\n", 12),
       "upozorenje: <U+0000>x: ključ sadrži kontrolni znak"},
      {"NUL after a number", std::string("h=800\0\r\n", 8),
       "upozorenje: h: '800<U+0000>' sadrži kontrolni znak"},
      {"control byte before a number",
       "h=\x01"
       "800\r\n",
       "upozorenje: h: '<U+0001>800' sadrži kontrolni znak"},
      {"UTF-8 with an arrow",
       "Pozicija=\xC4\x8C"
       "akovec \xE2\x86\x92\r\n",
       "(U+2192) ne postoji u kodnoj stranici 1250"},
  };
  for (const Case& c : cases) {
    const std::string file = Project("p.kav", c.keys);
    TRun plain = Run({"--json", file});
    EXPECT_LT(plain.Status, 2) << c.what << ": " << plain.Err;
    EXPECT_NE(plain.Err.find(c.warning), std::string::npos) << c.what << ": " << plain.Err;
    TRun strict = Run({"--strict", "--json", file});
    EXPECT_EQ(strict.Status, 2) << c.what;
    EXPECT_EQ(strict.Out, "") << c.what;
  }
  TRun utf8 = Run({"--json", Project("u.kav",
                                     "Pozicija=\xC4\x8C"
                                     "akovec \xE2\x86\x92\r\n")});
  EXPECT_NE(utf8.Out.find("\"Pozicija\": \"Čakovec →\""), std::string::npos) << utf8.Out.substr(0, 300);
}

TEST_F(Hostile, WhatIsNoProjectFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("cijev.kav").c_str(), 0600), 0);
  Put("velika.kav", "[Ulaz]\r\n" + std::string(size_t{1} << 20, 'h'));
  for (const std::string& path : {std::string("/dev/zero"), Path("cijev.kav"), Path("velika.kav")}) {
    TRun r = Run({path});
    EXPECT_EQ(r.Status, 3) << path;
    EXPECT_NE(r.Err.find(path), std::string::npos) << r.Err;
  }
}

TEST_F(Hostile, RangesAndReportNamesOutsideWhatTheyCanBeAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--study", "h=1e308:1.5e308:10"}, "--study: h = 1e+308 nije vrijednost koju polje može imati."},
      {{"--study", "F1=100:200000:4"}, "--study: granica raspona FEd,1 = 200000 izvan je područja polja"},
      {{"--study", "Cnom=5:40:5"}, "--study: granica raspona c,nom = 5 izvan je područja polja"},
      {{"--report", Path("izvjestaj.txt")}, "nastavak \".txt\" nije poznat"},
      {{"--report", Path("izvjestaj")}, "nema nastavka"},
  };
  for (const Case& c : cases) {
    TRun r = Run(c.args);
    EXPECT_EQ(r.Status, 64) << c.args[1];
    EXPECT_NE(r.Err.find(c.message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "") << c.args[1];
  }
  EXPECT_FALSE(fs::exists(Path("izvjestaj.txt")));
  EXPECT_EQ(Run({"--study", "F1=300:500:4"}).Status, 0);
}

// A symbolic link given to --kav is written through to its target.
TEST_F(Hostile, SavingWritesThroughASymbolicLink) {
  fs::create_directory(dir_ / "pravi");
  Put("pravi/p.kav", "old");
  fs::create_symlink(dir_ / "pravi" / "p.kav", dir_ / "veza.kav");
  TRun r = Run({"--kav", Path("veza.kav")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "veza.kav"));
  EXPECT_EQ(testsupport::Slurp(Path("pravi/p.kav")).rfind("[Ulaz]\r\n", 0), 0u);
}

// A batch whose standard input is a FIFO this test writes to: it runs,
// holding its folder, until the FIFO is closed.
class THeldBatch {
 public:
  THeldBatch(const std::vector<std::string>& args, const std::string& fifo, const std::string& err) {
    ::mkfifo(fifo.c_str(), 0600);
    // Opened for reading and writing first, so that neither this process
    // nor the child waits for the other end (posix_spawn returns only once
    // the child runs the program).
    fd_ = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    std::vector<std::string> copy = args;
    std::string program = testsupport::KavrokCli();
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, fifo.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The signals as a terminal would deliver them, whatever this process ignores.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &fa, &attr, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
  }
  ~THeldBatch() {
    Close();
    if (pid_ > 0) Wait();
  }
  void Write(const std::string& text) {
    EXPECT_EQ(::write(fd_, text.data(), text.size()), ssize_t(text.size()));
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Kill(int sig) { ::kill(pid_, sig); }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// Waits until `ready` holds, at most ten seconds.
template <class F>
bool Eventually(F ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

const std::string kRows = "Pozicija;h;F1\r\nPOS 1;800;350\r\nPOS 2;900;400\r\n";

TEST_F(Hostile, ASecondBatchIntoTheSameFolderIsRefused) {
  const fs::path files = dir_ / "pozicije";
  const std::string in = Put("in.csv", kRows);
  THeldBatch first({"--batch", "-", "--out", Path("prvi.csv"), "--files", files.string()}, Path("ulaz"),
                   Path("prvi.err"));
  first.Write(kRows);
  // The first holds the folder once its lock cannot be taken.
  ASSERT_TRUE(Eventually([&] {
    const int fd = ::open(files.c_str(), O_RDONLY | O_DIRECTORY);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) ::close(fd);
    return held;
  }));
  TRun second = Run({"--batch", in, "--out", Path("drugi.csv"), "--files", files.string()});
  EXPECT_EQ(second.Status, 3);
  EXPECT_NE(second.Err.find("već piše drugi skupni proračun"), std::string::npos) << second.Err;
  EXPECT_FALSE(fs::exists(Path("drugi.csv")));
  first.Close();
  EXPECT_EQ(first.Wait(), 0) << testsupport::Slurp(Path("prvi.err"));
  EXPECT_TRUE(fs::exists(files / "POS 1.kav"));
  // Free again: the next batch runs.
  EXPECT_EQ(Run({"--batch", in, "--out", Path("drugi.csv"), "--files", files.string()}).Status, 0);
  // An --out that would land on a row's file is refused.
  TRun onRow = Run({"--batch", in, "--out", (files / "POS 1.rtf").string(), "--files", files.string()});
  EXPECT_EQ(onRow.Status, 64);
  EXPECT_NE(onRow.Err.find("mogao bi zamijeniti datoteku retka"), std::string::npos) << onRow.Err;
}

TEST_F(Hostile, AKilledBatchLeavesNoTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path files = dir_ / ("mapa" + std::to_string(sig));
    THeldBatch batch({"--batch", "-", "--out", Path("izlaz.csv"), "--files", files.string()},
                     Path("ulaz" + std::to_string(sig)), Path("batch.err"));
    batch.Write(kRows);
    // --out is being written: its temporary file lies beside it.
    ASSERT_TRUE(Eventually([&] { return !Temporaries(dir_).empty(); }));
    batch.Kill(sig);
    EXPECT_EQ(batch.Wait(), 128 + sig);
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
    if (fs::exists(files)) {
      EXPECT_EQ(Temporaries(files), std::vector<std::string>{});
    }
    EXPECT_FALSE(fs::exists(Path("izlaz.csv")));
  }
}

// A row whose bearing edge lies on the U-loop: its governing check is a
// lower limit with nothing there, which the column says in words.
TEST_F(Hostile, NoInfinityInTheBatchOutput) {
  const std::string in = Put("in.csv",
                             "Pozicija;h;hk;b;Kl;a1;Lp;bp;F1;F2;H;Cnom;Cot\r\n"
                             "R4;1460;630;390;280;200;360;370;596,1;457,8;143,1;60;1,62\r\n"
                             "POS 1;800;450;400;300;150;150;300;350;0;70;30;1,25\r\n");
  TRun r = Run({"--batch", in});
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Out.find("inf"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find("nan"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find(";Vanjski rub ležaja unutar U-petlje (x);beskonačna;0\r\n"), std::string::npos)
      << r.Out;
}

}  // namespace
