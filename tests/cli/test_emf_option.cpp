// kavrok-cli --emf DIR run as a real process.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quote;
using testsupport::Slurp;

uint32_t U32(const std::string& b, size_t off) {
  if (off + 4 > b.size()) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(b[off])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 3])) << 24;
}

class EmfOption : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("kavrok-cli-emf");
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs kavrok-cli with the arguments; returns the exit status, stderr in `err`.
  int Run(const std::string& args) {
    const testsupport::TRun r =
        testsupport::RunShell(Quote(testsupport::KavrokCli()) + " " + args, dir / "out", dir / "err");
    out = r.Out;
    err = r.Err;
    return r.Status;
  }
  fs::path dir;
  std::string out, err;
};

TEST_F(EmfOption, WritesTheThreeSheetsAtTheReportWidths) {
  const fs::path target = dir / "slike" / "nove";  // created with its parents
  ASSERT_EQ(Run("--emf " + Quote(target.string())), 0) << err;
  EXPECT_EQ(out, "");  // nothing on standard output
  const struct {
    const char* file;
    uint32_t frameWidth;
  } sheets[] = {{"geometrija.emf", 16500}, {"model.emf", 16500}, {"armatura.emf", 25500}};
  for (const auto& s : sheets) {
    SCOPED_TRACE(s.file);
    const std::string b = Slurp(target / s.file);
    ASSERT_GE(b.size(), 88u);
    EXPECT_EQ(U32(b, 0), 1u);
    EXPECT_EQ(U32(b, 40), 0x464D4520u);
    EXPECT_EQ(U32(b, 32), s.frameWidth);
    EXPECT_EQ(U32(b, 16), s.frameWidth / 5);  // 20 device units per millimetre
    EXPECT_EQ(U32(b, 48), b.size());
    EXPECT_GT(U32(b, 52), 35u);  // more than an empty picture
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3);
}

TEST_F(EmfOption, ProjectFileIsDrawn) {
  std::ofstream(dir / "kosi.kav", std::ios::binary) << "[Ulaz]\r\nKosi=1\r\n";
  ASSERT_EQ(Run("--emf " + Quote((dir / "a").string()) + " " + Quote((dir / "kosi.kav").string())), 0) << err;
  ASSERT_EQ(Run("--emf " + Quote((dir / "b").string())), 0) << err;
  EXPECT_NE(Slurp(dir / "a" / "geometrija.emf"), Slurp(dir / "b" / "geometrija.emf"));
}

TEST_F(EmfOption, NothingWrittenOnFailure) {
  std::ofstream(dir / "los.kav", std::ios::binary) << "[Ulaz]\r\nh=0\r\n";
  std::ofstream(dir / "datoteka") << "x";
  fs::create_directories(dir / "zauzeto" / "geometrija.emf");

  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      // an invalid design is refused before anything is written
      {"--emf " + Quote((dir / "los").string()) + " " + Quote((dir / "los.kav").string()), 2,
       "Proračun nije uspio"},
      // the argument must be a folder
      {"--emf " + Quote((dir / "datoteka").string()), 64, "nije mapa"},
      // a sheet that cannot be written ends the command with the file's name
      {"--emf " + Quote((dir / "zauzeto").string()), 3, "geometrija.emf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_FALSE(fs::exists(dir / "los"));
  EXPECT_EQ(Slurp(dir / "datoteka"), "x");
  EXPECT_FALSE(fs::exists(dir / "zauzeto" / "model.emf"));
}

}  // namespace
