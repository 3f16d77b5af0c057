// Every output of both worked examples, byte for byte against
// tests/reference/ (renewed on purpose only, by scripts/renew-references).
// Masked: the date of the report, and the IFC file's time stamp and
// identifiers, which change from run to run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

using testsupport::Slurp;
namespace fs = std::filesystem;

namespace {

// Regenerates the outputs of each example in a fresh temporary folder through three runs of
// kavrok-cli, then walks the recorded folder and compares each file with its namesake there. Both
// sides pass through Masked first, so text that varies between runs cannot cause a difference.
const fs::path kReference = fs::path(KAVROK_SOURCE_DIR) / "tests" / "reference";

std::string Masked(const fs::path& file) {
  std::string s = Slurp(file);
  const std::string ext = file.extension().string();
  // Files with other extensions come back unchanged and must match exactly.
  if (ext == ".rtf") {
    static const std::regex date(R"(Datum: \d{1,2}\.\d{1,2}\.\d{4}\.)");
    s = std::regex_replace(s, date, "Datum: D");
  } else if (ext == ".ifc") {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)");
    // Group 1 keeps the entity name, so =IFCBEAM('<22 characters>' becomes =IFCBEAM('G' and a
    // changed entity type still shows.
    static const std::regex id(R"((=IFC[A-Z0-9]+\(')[0-9A-Za-z_$]{22}')");
    s = std::regex_replace(std::regex_replace(s, stamp, "T"), id, "$1G'");
  }
  return s;
}

class Reference : public ::testing::TestWithParam<std::string> {};

TEST_P(Reference, EveryOutputAsRecorded) {
  const std::string name = GetParam();
  const fs::path ref = kReference / name;
  const fs::path dir = testsupport::MakeTempDir("reference-" + name);
  const fs::path kav = ref / (name + ".kav");
  const std::string cli = testsupport::KavrokCli();
  const std::string err = (dir / "stderr").string();
  const auto run = [&](const std::vector<std::string>& args, const std::string& out) {
    return testsupport::RunProgram(cli, args, out, err).Status;
  };
  const std::string none = (dir / "stdout").string();
  // The recorded project is both input and expectation: loading and saving it must reproduce it.
  ASSERT_EQ(0, run({"--kav", (dir / (name + ".kav")).string(), kav.string()}, none));
  // The JSON goes to standard output, so the redirected file is itself the output compared.
  ASSERT_EQ(0, run({"--json", kav.string()}, (dir / (name + ".json")).string()));
  ASSERT_EQ(0, run({"--dxf", (dir / (name + ".dxf")).string(), "--ifc", (dir / (name + ".ifc")).string(),
                    "--report", (dir / (name + ".rtf")).string(), "--emf", dir.string(), "--svg",
                    dir.string(), kav.string()},
                   none));
  size_t compared = 0;
  for (const auto& e : fs::directory_iterator(ref)) {
    const fs::path written = dir / e.path().filename();
    ASSERT_TRUE(fs::exists(written)) << written;
    // Compared as a bool, so that a failure prints the file name instead of both whole contents.
    EXPECT_TRUE(Masked(e.path()) == Masked(written))
        << e.path().filename() << " differs from tests/reference/" << name
        << " (renew with scripts/renew-references only when the change is meant)";
    ++compared;
  }
  // Without this count an empty reference folder would pass, as the loop would compare nothing.
  EXPECT_EQ(11u, compared);  // project, JSON, DXF, IFC, RTF, three EMF and three SVG
}

INSTANTIATE_TEST_SUITE_P(Examples, Reference, ::testing::Values("primjer", "kosi"));

}  // namespace
