// The Debian package (cpack -G DEB): its files, its control fields, the
// shared libraries of its programs covered by Depends, and the command line
// unpacked from it giving the same design as the one in the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::TRun;

// The package names of a Depends or Recommends field, alternatives included,
// without versions and architectures.
std::set<std::string> PackageNames(const std::string& field) {
  // Walks the field piece by piece between commas and bars. "libc6 (>= 2), a | b:any" gives libc6,
  // a and b; an empty field gives an empty set.
  std::set<std::string> names;
  size_t from = 0;
  while (from < field.size()) {
    // Without a further separator find_first_of returns npos, which min turns into the end of the
    // field.
    const size_t to = std::min(field.find_first_of(",|", from), field.size());
    const size_t begin = field.find_first_not_of(' ', from);
    // False for a piece that is empty or all blanks, where the first non-blank lies at or beyond
    // the separator.
    if (begin < to) {
      // The cut must not pass the separator: in "a, b" the first blank after "a" stands behind the
      // comma, and without min the name would be "a,".
      const size_t end = std::min(field.find_first_of(" (:", begin), to);
      names.insert(field.substr(begin, end - begin));
    }
    from = to + 1;
  }
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class Package : public ::testing::Test {
 protected:
  // One package for all tests: cpack runs once.
  static void SetUpTestSuite() {
    dir_ = testsupport::MakeTempDir("kavrok-package");
    ASSERT_FALSE(dir_.empty());
    // Takes the configuration from the build tree but writes below the temporary directory, so the
    // build tree gets no package and an older one there can't be picked up.
    TRun cpack = Shell(Quote(KAVROK_CPACK) + " -G DEB --config " +
                       Quote(std::string(KAVROK_BINARY_DIR) + "/CPackConfig.cmake") + " -B " +
                       Quote((dir_ / "out").string()));
    ASSERT_EQ(cpack.Status, 0) << cpack.Out << cpack.Err;
    for (const auto& e : fs::directory_iterator(dir_ / "out"))
      if (e.path().extension() == ".deb") debs_.push_back(e.path());
    ASSERT_EQ(debs_.size(), 1u) << cpack.Out;
    // Only unpacks the files: no root rights are needed, nothing is installed and no package
    // scripts run.
    TRun x = Shell("dpkg -x " + Quote(Deb().string()) + " " + Quote(Root().string()));
    ASSERT_EQ(x.Status, 0) << x.Err;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    // A failed ASSERT in SetUpTestSuite doesn't keep the tests from starting. This check does, so
    // Deb() is never asked for the front of an empty list.
    if (debs_.size() != 1) GTEST_SKIP() << "no package was made";
  }

  static fs::path Deb() { return debs_.front(); }
  static fs::path Root() { return dir_ / "root"; }
  static TRun Shell(const std::string& command) {
    // All commands share these two output files, so they have to run one after another.
    return testsupport::RunShell(command, dir_ / "shell.out", dir_ / "shell.err");
  }
  static std::string Field(const std::string& name) {
    // For a single field dpkg-deb prints the bare value without its name. The field name goes into
    // the command unquoted, so pass plain names only.
    TRun r = Shell("dpkg-deb -f " + Quote(Deb().string()) + " " + name);
    EXPECT_EQ(r.Status, 0) << r.Err;
    while (!r.Out.empty() && r.Out.back() == '\n') r.Out.pop_back();
    return r.Out;
  }

  static inline fs::path dir_;
  static inline std::vector<fs::path> debs_;
};

TEST_F(Package, HoldsBothProgramsTheDesktopEntryAndTheIconUnderUsr) {
  std::set<std::string> files;
  // Compared as a whole set, so a file too many in the package fails just like a missing one.
  // Directories don't count.
  for (const auto& e : fs::recursive_directory_iterator(Root()))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), Root()).string());
  EXPECT_EQ(files, (std::set<std::string>{"usr/bin/kavrok", "usr/bin/kavrok-cli",
                                          "usr/share/applications/kavrok.desktop",
                                          "usr/share/icons/hicolor/scalable/apps/kavrok.svg"}));
  for (const char* program : {"usr/bin/kavrok", "usr/bin/kavrok-cli"})
    EXPECT_NE(fs::status(Root() / program).permissions() & fs::perms::others_exec, fs::perms::none)
        << program;
  const std::string src = std::string(KAVROK_SOURCE_DIR) + "/src/app/";
  EXPECT_EQ(testsupport::Slurp(Root() / "usr/share/applications/kavrok.desktop"),
            testsupport::Slurp(src + "kavrok.desktop"));
  EXPECT_EQ(testsupport::Slurp(Root() / "usr/share/icons/hicolor/scalable/apps/kavrok.svg"),
            testsupport::Slurp(src + "kavrok.svg"));
}

TEST_F(Package, ControlFieldsNameQtAndRecommendLibreOffice) {
  EXPECT_EQ(Field("Package"), "kavrok");
  // KAVROK_VERSION is a string literal that the compiler joins with "-1", the Debian revision.
  EXPECT_EQ(Field("Version"), KAVROK_VERSION "-1");
  TRun arch = Shell("dpkg --print-architecture");
  // Field strips the line end, while the raw output of dpkg still has it.
  EXPECT_EQ(Field("Architecture") + "\n", arch.Out);
  const std::set<std::string> depends = PackageNames(Field("Depends"));
  for (const char* qt : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6"})
    EXPECT_TRUE(depends.count(qt)) << qt << " not in Depends: " << Field("Depends");
  const std::set<std::string> recommends = PackageNames(Field("Recommends"));
  EXPECT_TRUE(recommends.count("libreoffice-writer-nogui") && recommends.count("libreoffice-writer"))
      << Field("Recommends");
}

// Every shared library a program of the package asks for (its NEEDED entries)
// is shipped by a package that Depends names.
TEST_F(Package, DependsCoversEverySharedLibraryOfThePrograms) {
  // One call for both programs; the set below merges the libraries they share.
  TRun elf = Shell("readelf -d " + Quote((Root() / "usr/bin/kavrok").string()) + " " +
                   Quote((Root() / "usr/bin/kavrok-cli").string()));
  ASSERT_EQ(elf.Status, 0) << elf.Err;
  std::set<std::string> needed;
  for (const std::string& l : Lines(elf.Out)) {
    const size_t at = l.find("Shared library: [");
    // The searched text is 17 characters long, so "Shared library: [libc.so.6]" gives libc.so.6,
    // up to the closing bracket.
    if (at != std::string::npos) needed.insert(l.substr(at + 17, l.find(']', at) - at - 17));
  }
  // Shows that the output was understood. With an empty set the loop at the end would pass without
  // testing anything.
  ASSERT_TRUE(needed.count("libQt6Widgets.so.6")) << elf.Out;

  std::string command = "dpkg -S";
  for (const std::string& soname : needed) command += " " + Quote(soname);
  // The status isn't checked, because dpkg -S fails as soon as one name has no owner yet still
  // prints the others. The unowned name fails in the last loop.
  TRun owners = Shell(command);  // "pkg:arch, pkg2:arch: /path" a line
  std::map<std::string, std::set<std::string>> shippedBy;
  for (const std::string& l : Lines(owners.Out)) {
    // The blank and slash tell this colon from the one before the architecture. "libc6:amd64:
    // /usr/lib/libc.so.6" splits into the package libc6 and the file libc.so.6.
    const size_t colon = l.find(": /");
    if (colon == std::string::npos) continue;
    const std::string soname = fs::path(l.substr(colon + 2)).filename().string();
    // dpkg -S matches parts of paths and may list other files too, so only exact file names count.
    if (needed.count(soname))
      for (const std::string& p : PackageNames(l.substr(0, colon))) shippedBy[soname].insert(p);
  }
  const std::set<std::string> depends = PackageNames(Field("Depends"));
  for (const std::string& soname : needed) {
    // For a library without an owner this creates an empty set, for which any_of is false, so the
    // expectation fails. Otherwise one owner named in Depends is enough.
    const std::set<std::string>& packages = shippedBy[soname];
    EXPECT_TRUE(std::any_of(packages.begin(), packages.end(),
                            [&](const std::string& p) { return depends.count(p) > 0; }))
        << soname << " is not shipped by a package of Depends: " << Field("Depends");
  }
}

TEST_F(Package, UnpackedCommandLineDesignsTheExampleAsTheBuildDoes) {
  const fs::path cli = Root() / "usr/bin/kavrok-cli";
  // Started from the unpacked tree without arguments, so the program must run from a place where
  // it isn't installed.
  TRun unpacked =
      testsupport::RunProgram(cli.string(), {}, (dir_ / "cli.out").string(), (dir_ / "cli.err").string());
  EXPECT_EQ(unpacked.Status, 0) << unpacked.Err;
  EXPECT_EQ(unpacked.Err, "");
  const std::vector<std::string> lines = unpacked.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "  Sve provjere su zadovoljene. Armatura ukupno 63,9 kg.");
  TRun built = testsupport::RunProgram(testsupport::KavrokCli(), {}, (dir_ / "built.out").string(),
                                       (dir_ / "built.err").string());
  // Compares the complete output, so a difference in any line shows, not just in the summary
  // checked above.
  EXPECT_EQ(unpacked.Out, built.Out);
}

}  // namespace
