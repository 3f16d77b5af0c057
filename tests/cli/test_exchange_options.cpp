// kavrok-cli --dxf and --ifc run as real processes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "design/input.h"
#include "project/project.h"
#include "support/process.h"

using namespace kavrok;
using testsupport::Slurp;
using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

// The IFC file from its DATA line on, and the identifiers taken out of it:
// the model stays the same between two runs, the identifiers never do.
struct TIfcData {
  std::string Model;
  std::vector<std::string> Ids;
};
TIfcData DataSection(const std::string& ifc) {
  TIfcData d;
  const size_t at = ifc.find("\r\nDATA;\r\n");
  if (at == std::string::npos) return d;
  const std::string data = ifc.substr(at);
  // An identifier is the first attribute of an entity: =IFCxxx('…22 characters…'.
  static const std::regex id("(=IFC[A-Z0-9]+\\(')([0-9A-Za-z_$]{22})'");
  size_t from = 0;
  for (std::sregex_iterator m(data.begin(), data.end(), id), end; m != end; ++m) {
    const auto idAt = static_cast<size_t>(m->position(2));
    d.Model += data.substr(from, idAt - from) + "G";
    d.Ids.push_back(m->str(2));
    from = idAt + 22;
  }
  d.Model += data.substr(from);
  return d;
}

class CliExchange : public testsupport::TCliTest {
 protected:
  CliExchange() : TCliTest("kavrok-cli-exchange") {}
  int FilesInDir() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file();
    return n;
  }
};

}  // namespace

TEST_F(CliExchange, EveryRunWritesTheSameModelWithIdentifiersOfItsOwn) {
  const TRun first = Run({"--dxf", Path("a.dxf"), "--ifc", Path("a.ifc")});
  ASSERT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Out, "");
  const TRun second = Run({"--ifc", Path("b.ifc"), "--dxf", Path("b.dxf")});
  ASSERT_EQ(second.Status, 0) << second.Err;

  const std::string dxf = Slurp(Path("a.dxf"));
  ASSERT_GT(dxf.size(), 1000u);
  EXPECT_EQ(dxf.rfind("0\r\nSECTION\r\n2\r\nHEADER\r\n", 0), 0u);
  EXPECT_EQ(Slurp(Path("b.dxf")), dxf);

  // Every run writes the same model, with identifiers of its own; the header names the file.
  const std::string a = Slurp(Path("a.ifc")), b = Slurp(Path("b.ifc"));
  const TIfcData da = DataSection(a), db = DataSection(b);
  ASSERT_FALSE(da.Model.empty());
  EXPECT_EQ(da.Model, db.Model);
  ASSERT_GT(da.Ids.size(), 30u);  // project structure, beam, bars and relations
  std::set<std::string> ids(da.Ids.begin(), da.Ids.end());
  ids.insert(db.Ids.begin(), db.Ids.end());
  EXPECT_EQ(ids.size(), da.Ids.size() + db.Ids.size()) << "an identifier shared by two runs";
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
