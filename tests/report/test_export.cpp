// The report command's files: intermediate RTF, conversion failures, time
// limit. LibreOffice itself is run by tests/interop; here it is absent or
// replaced by small scripts that misbehave the way it can.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "design/design.h"
#include "design/input.h"
#include "report/convert.h"
#include "report/export.h"
#include "support/process.h"

namespace kavrok {
namespace {

namespace fs = std::filesystem;

using testsupport::Slurp;

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// PATH for the duration of a test.
class TPathGuard {
 public:
  explicit TPathGuard(const std::string& path) {
    const char* old = std::getenv("PATH");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  ~TPathGuard() {
    if (had_)
      ::setenv("PATH", old_.c_str(), 1);
    else
      ::unsetenv("PATH");
  }

 private:
  bool had_ = false;
  std::string old_;
};

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("kavrok-export");
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ / "bin");
    // The profile kept between conversions lives in the test's own cache folder.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    hadCache_ = cache != nullptr;
    if (cache) oldCache_ = cache;
    cache_ = testsupport::MakeTempDir("kavrok-cache");
    ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    SetDefaultInput(u_);
    Calculate(u_, r_);
    ASSERT_TRUE(r_.OK);
  }
  void TearDown() override {
    if (hadCache_)
      ::setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir_);
    fs::remove_all(cache_);
  }
  // An executable script named soffice in the private bin directory.
  void FakeSoffice(const std::string& body) {
    const fs::path p = dir_ / "bin" / "soffice";
    Put(p, "#!/bin/sh\n" + body + "\n");
    ::chmod(p.c_str(), 0755);
  }
  std::string Bin() const { return (dir_ / "bin").string() + ":/usr/bin:/bin"; }
  fs::path dir_;
  TUlaz u_;
  TRez r_;
  fs::path cache_;  // the user's cache folder of the test
  bool hadCache_ = false;
  std::string oldCache_;
};

TEST(ConversionFilter, ChosenByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.rtf", ""},
      {"A.RTF", ""},
      {"a.doc", "doc:MS Word 97"},
      {"a.DOC", "doc:MS Word 97"},
      {"a.docx", "docx:MS Word 2007 XML"},
      {"a.txt", "docx:MS Word 2007 XML"},
      {"a", "docx:MS Word 2007 XML"},
      {"mapa.rtf/a", "docx:MS Word 2007 XML"},
      {"a.pdf", "pdf:writer_pdf_Export"},
      {"a.rtf.pdf", "pdf:writer_pdf_Export"},
  };
  for (const auto& [name, filter] : cases) EXPECT_EQ(ConversionFilter(name), filter) << name;
}

TEST_F(Export, IntermediateNameNeverTakesAnExistingFile) {
  const std::string target = (dir_ / "izvještaj.docx").string();
  std::string rtf, error;
  bool reserved = false;
  ASSERT_TRUE(ReserveReportRtf(target, rtf, reserved, error)) << error;
  EXPECT_EQ(rtf, (dir_ / "izvještaj.rtf").string());
  EXPECT_TRUE(reserved);
  // The name is taken now; a dangling link counts as a file too.
  fs::create_symlink(dir_ / "nema", dir_ / "izvještaj (2).rtf");
  std::string second;
  ASSERT_TRUE(ReserveReportRtf(target, second, reserved, error)) << error;
  EXPECT_EQ(second, (dir_ / "izvještaj (3).rtf").string());
  // An RTF target is its own RTF.
  ASSERT_TRUE(ReserveReportRtf((dir_ / "x.RTF").string(), rtf, reserved, error));
  EXPECT_EQ(rtf, (dir_ / "x.RTF").string());
  EXPECT_FALSE(reserved);
  // A directory that does not exist.
  EXPECT_FALSE(ReserveReportRtf((dir_ / "nema" / "x.docx").string(), rtf, reserved, error));
  EXPECT_NE(error.find("nema"), std::string::npos);
}

TEST_F(Export, RtfTargetIsWrittenWithoutConversion) {
  TPathGuard path((dir_ / "bin").string());  // no LibreOffice needed
  const std::string target = (dir_ / "izvještaj.rtf").string();
  Put(target, "staro");
  const TReportOutcome o = ExportReport(target, u_, r_);
  EXPECT_EQ(o.Status, TReportStatus::Ok) << o.Error;
  EXPECT_EQ(o.RtfName, target);
  EXPECT_EQ(Slurp(target).rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"bin", "izvještaj.rtf"}));
}

TEST_F(Export, InvalidResultWritesNothing) {
  TRez bad;
  TUlaz u = u_;
  u.h = 0;
  Calculate(u, bad);
  ASSERT_FALSE(bad.OK);
  const TReportOutcome o = ExportReport((dir_ / "x.pdf").string(), u, bad);
  EXPECT_EQ(o.Status, TReportStatus::Invalid);
  EXPECT_EQ(o.Error, "Proračun nije uspio - ispravite ulazne podatke.");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"bin"});
}

TEST_F(Export, UnwritableTargetLeavesNothing) {
  const TReportOutcome o = ExportReport((dir_ / "nema" / "x.pdf").string(), u_, r_);
  EXPECT_EQ(o.Status, TReportStatus::WriteFailed);
  EXPECT_FALSE(o.Error.empty());
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"bin"});
}

// LibreOffice missing: a clear message, the RTF stays and is named, an
// existing target and an unrelated RTF of the same base name are untouched.
TEST_F(Export, WithoutLibreOfficeTheRtfIsTheReport) {
  Put(dir_ / "izvještaj.docx", "stari dokument");
  Put(dir_ / "izvještaj.rtf", "tuđi RTF");
  TPathGuard path((dir_ / "bin").string());
  ASSERT_EQ(FindProgram("soffice"), "");
  const TReportOutcome o = ExportReport((dir_ / "izvještaj.docx").string(), u_, r_);
  EXPECT_EQ(o.Status, TReportStatus::ConvertFailed);
  EXPECT_NE(o.Error.find("LibreOffice nije pronađen"), std::string::npos) << o.Error;
  EXPECT_EQ(o.RtfName, (dir_ / "izvještaj (2).rtf").string());
  EXPECT_EQ(Slurp(o.RtfName).rfind("{\\rtf1\\ansi\\ansicpg1250", 0), 0u);
  EXPECT_EQ(Slurp(dir_ / "izvještaj.docx"), "stari dokument");
  EXPECT_EQ(Slurp(dir_ / "izvještaj.rtf"), "tuđi RTF");
  EXPECT_EQ(ConversionFailedMessage(o.Error, o.RtfName),
            "LibreOffice nije dostupan (" + o.Error + ")\r\nIzvještaj je spremljen kao RTF: " + o.RtfName);
}

// LibreOffice exits with 0 also when it made nothing: only the file counts.
TEST_F(Export, ExitCodeZeroWithoutOutputIsAFailure) {
  FakeSoffice("echo 'Error: source file could not be loaded' >&2\nexit 0");
  TPathGuard path(Bin());
  const std::string rtf = (dir_ / "r.rtf").string();
  Put(rtf, "{\\rtf1 x}");
  std::string error;
  EXPECT_FALSE(ConvertWithLibreOffice(rtf, (dir_ / "r.docx").string(), error));
  EXPECT_NE(error.find("nije napravio"), std::string::npos) << error;
  EXPECT_NE(error.find("source file could not be loaded"), std::string::npos) << error;
  EXPECT_EQ(Slurp(rtf), "{\\rtf1 x}");
  EXPECT_FALSE(fs::exists(dir_ / "r.docx"));
}

// An empty converted file is no document either.
TEST_F(Export, EmptyOutputIsAFailure) {
  // Arguments: ... --outdir DIR INPUT; an empty file where the output belongs.
  FakeSoffice("for a; do prev=$out; out=$a; done\n: > \"$prev/izvjestaj.docx\"\nexit 0");
  TPathGuard path(Bin());
  Put(dir_ / "r.rtf", "{\\rtf1 x}");
  std::string error;
  EXPECT_FALSE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "r.docx").string(), error));
  EXPECT_NE(error.find("nije napravio"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "r.docx"));
}

// The converter is called with an argument vector, a private profile and its
// own input copy; whatever it writes lands whole under the target name.
TEST_F(Export, ArgumentsAndResultPlacement) {
  const fs::path args = dir_ / "args.txt";
  FakeSoffice("for a; do echo \"$a\" >> '" + args.string() +
              "'; prev=$out; out=$a; done\n"
              "printf 'PRETVORENO' > \"$prev/izvjestaj.doc\"\nexit 0");
  TPathGuard path(Bin());
  const std::string target = (dir_ / "a b;'\"$(c) `d`.doc").string();
  Put(dir_ / "r.rtf", "{\\rtf1 x}");
  std::string error;
  ASSERT_TRUE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), target, error)) << error;
  EXPECT_EQ(Slurp(target), "PRETVORENO");
  std::vector<std::string> a;
  std::istringstream in(Slurp(args));
  for (std::string l; std::getline(in, l);) a.push_back(l);
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[0].rfind("-env:UserInstallation=file:///", 0), 0u);
  EXPECT_EQ(a[1], "--headless");
  EXPECT_EQ(a[6], "--convert-to");
  EXPECT_EQ(a[7], "doc:MS Word 97");
  EXPECT_EQ(a[8], "--outdir");
  EXPECT_EQ(a[10], a[9].substr(0, a[9].rfind('/')) + "/izvjestaj.rtf");
  // The private directory is gone afterwards.
  EXPECT_FALSE(fs::exists(a[10]));
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a b;'\"$(c) `d`.doc", "args.txt", "bin", "r.rtf"}));
}

// The profile is kept in the cache folder and used again; a half-made one is
// made anew; a run that fails with a profile that had worked is tried once
// more with a new profile; a second conversion while the first holds the
// profile gets one of its own.
TEST_F(Export, LibreOfficeProfileIsKeptBetweenConversions) {
  const fs::path profiles = dir_ / "profiles.txt";
  const fs::path fail = dir_ / "fail";
  // Records the profile, makes it as LibreOffice would, and fails while the
  // file "fail" exists (removing it: the next run works).
  FakeSoffice("p=${1#-env:UserInstallation=file://}; echo \"$p\" >> '" + profiles.string() +
              "'\nmkdir -p \"$p/user\"\n"
              "for a; do prev=$out; out=$a; done\n"
              "if [ -e '" +
              fail.string() + "' ]; then rm '" + fail.string() +
              "'; exit 1; fi\n"
              "printf 'PDF' > \"$prev/izvjestaj.pdf\"\nexit 0");
  TPathGuard path(Bin());
  Put(dir_ / "r.rtf", "{\\rtf1 x}");
  const std::string cached = (cache_ / "kavrok" / "libreoffice").string();
  EXPECT_EQ(CachedProfileDir(), cached);
  const auto lines = [&] {
    std::vector<std::string> l;
    std::istringstream in(Slurp(profiles));
    for (std::string s; std::getline(in, s);) l.push_back(s);
    return l;
  };
  std::string error;
  // A half-made profile (no mark of a finished conversion) goes first.
  fs::create_directories(cached + "/stari-otpad");
  ASSERT_TRUE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "a.pdf").string(), error)) << error;
  EXPECT_FALSE(fs::exists(cached + "/stari-otpad"));
  ASSERT_TRUE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "b.pdf").string(), error)) << error;
  EXPECT_EQ(lines(), (std::vector<std::string>{cached, cached}));
  EXPECT_TRUE(fs::exists(cached + "/user"));

  // A failure with the working profile: the profile is made anew and the
  // conversion runs once more.
  Put(fail, "");
  ASSERT_TRUE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "c.pdf").string(), error)) << error;
  EXPECT_EQ(lines().size(), 4u);
  EXPECT_EQ(Slurp(dir_ / "c.pdf"), "PDF");

  // While another conversion holds the profile, this one gets its own.
  {
    TConversion holder;
    ASSERT_TRUE(holder.Prepare((dir_ / "r.rtf").string(), (dir_ / "d.pdf").string(), error)) << error;
    EXPECT_TRUE(holder.UsesCachedProfile());
    TConversion second;
    ASSERT_TRUE(second.Prepare((dir_ / "r.rtf").string(), (dir_ / "e.pdf").string(), error)) << error;
    EXPECT_FALSE(second.UsesCachedProfile());
    EXPECT_EQ(second.Argv()[1].find(cached), std::string::npos) << second.Argv()[1];
  }
  // A failure with a new profile is not tried again.
  fs::remove_all(cached);
  Put(fail, "");
  EXPECT_FALSE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "f.pdf").string(), error));
  EXPECT_EQ(lines().size(), 5u);
  EXPECT_FALSE(fs::exists(cached + "/user"));  // a profile of a failed run is not kept
}

bool Alive(pid_t pid) {
  if (::kill(pid, 0) != 0) return false;
  std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  size_t p = stat.rfind(')');
  return p == std::string::npos || p + 2 >= stat.size() || stat[p + 2] != 'Z';
}

// A converter that hangs is killed after the time limit, with its children.
TEST_F(Export, HangingConverterIsKilledWithItsChildren) {
  const fs::path pidFile = dir_ / "child.pid";
  FakeSoffice("sleep 300 &\necho $! > '" + pidFile.string() + "'\nwait");
  TPathGuard path(Bin());
  Put(dir_ / "r.rtf", "{\\rtf1 x}");
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ConvertWithLibreOffice((dir_ / "r.rtf").string(), (dir_ / "r.pdf").string(), error, 1.0));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(took, 30);
  EXPECT_NE(error.find("prekinut"), std::string::npos) << error;
  const pid_t child = std::stoi(Slurp(pidFile));
  bool alive = true;
  for (int k = 0; k < 200 && alive; ++k) {
    alive = Alive(child);
    if (alive) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(alive);
  EXPECT_FALSE(fs::exists(dir_ / "r.pdf"));
}

TEST(RunProgram, ReportsWhatHappened) {
  TRunResult r = RunProgram({"sh", "-c", "exit 7"}, 30, "");
  EXPECT_TRUE(r.Started);
  EXPECT_EQ(r.ExitCode, 7);
  r = RunProgram({"kavrok-nema-takvog-programa"}, 30, "");
  EXPECT_FALSE(r.Started);
  EXPECT_FALSE(r.Error.empty());
  r = RunProgram({"sh", "-c", "kill -9 $$"}, 30, "");
  EXPECT_EQ(r.Signal, 9);
}

}  // namespace
}  // namespace kavrok
