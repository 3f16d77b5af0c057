// kavrok-cli --dxf and --ifc run as real processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/input.h"
#include "core/project.h"

extern char** environ;

using namespace kavrok;
namespace fs = std::filesystem;

namespace {

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The IFC file from its DATA line on: what stays equal between two runs.
std::string DataSection(const std::string& ifc) {
  const size_t at = ifc.find("\r\nDATA;\r\n");
  return at == std::string::npos ? std::string() : ifc.substr(at);
}

class CliExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "kavrok-cli-exchange-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  TRun Run(const std::vector<std::string>& args) const {
    std::string program = std::string(KAVROK_BINARY_DIR) + "/kavrok-cli";
    std::vector<std::string> copy = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir_.parent_path() / (dir_.filename().string() + ".out")).string();
    const std::string err = (dir_.parent_path() / (dir_.filename().string() + ".err")).string();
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
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  int FilesInDir() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file();
    return n;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(CliExchange, EveryRunWritesTheSameFiles) {
  const TRun first = Run({"--dxf", Path("a.dxf"), "--ifc", Path("a.ifc")});
  ASSERT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Out, "");
  const TRun second = Run({"--ifc", Path("b.ifc"), "--dxf", Path("b.dxf")});
  ASSERT_EQ(second.Status, 0) << second.Err;

  const std::string dxf = Slurp(Path("a.dxf"));
  ASSERT_GT(dxf.size(), 1000u);
  EXPECT_EQ(dxf.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u);
  EXPECT_EQ(Slurp(Path("b.dxf")), dxf);

  // The first export of every run gets the same identifiers; the header names the file.
  const std::string a = Slurp(Path("a.ifc")), b = Slurp(Path("b.ifc"));
  ASSERT_FALSE(DataSection(a).empty());
  EXPECT_EQ(DataSection(a), DataSection(b));
  EXPECT_NE(a.find("\r\nFILE_NAME('a.ifc','"), std::string::npos);
  EXPECT_NE(b.find("\r\nFILE_NAME('b.ifc','"), std::string::npos);
  EXPECT_NE(a.find("IFCREINFORCINGBAR("), std::string::npos);
}

TEST_F(CliExchange, InvalidDesignWritesNothing) {
  TUlaz u;
  SetDefaultInput(u);
  u.hk = u.h;  // rejected by the calculation
  std::string error;
  ASSERT_TRUE(WriteProject(Path("los.kav"), u, error)) << error;
  for (const auto& args : {std::vector<std::string>{"--dxf", Path("x.dxf"), Path("los.kav")},
                           std::vector<std::string>{"--ifc", Path("x.ifc"), Path("los.kav")}}) {
    const TRun r = Run(args);
    EXPECT_EQ(r.Status, 2) << r.Err;
    EXPECT_NE(r.Err.find("Proračun nije uspio - ispravite ulazne podatke."), std::string::npos) << r.Err;
    EXPECT_EQ(FilesInDir(), 1);  // only the project
  }
}

TEST_F(CliExchange, AFileThatCannotBeWrittenIsNamedAndAnOldOneKept) {
  const std::string missing = Path("nema/x.ifc");
  TRun r = Run({"--ifc", missing});
  EXPECT_EQ(r.Status, 3);
  EXPECT_NE(r.Err.find(missing), std::string::npos) << r.Err;
  EXPECT_FALSE(fs::exists(fs::path(missing).parent_path()));

  // A target that is a folder: the error names it and the folder stays.
  fs::create_directory(Path("mapa.dxf"));
  r = Run({"--dxf", Path("mapa.dxf")});
  EXPECT_EQ(r.Status, 3);
  EXPECT_NE(r.Err.find(Path("mapa.dxf")), std::string::npos) << r.Err;
  EXPECT_TRUE(fs::is_directory(Path("mapa.dxf")));
  EXPECT_EQ(FilesInDir(), 0);  // no temporary file left behind
}
