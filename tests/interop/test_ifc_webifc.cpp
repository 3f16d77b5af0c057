// The IFC files of the program read by web-ifc (npm, pinned in package.json).
#include <map>

#include "design/bargeom.h"
#include "exchange/ifc.h"
#include "interop_util.h"

using namespace kavrok;
using interop::TScratch;
using nlohmann::json;

namespace {

// Makes sure web-ifc is installed, then runs check_ifc.mjs on the file in a shell and returns the
// JSON that interop::Report makes of that run. A failed install is an EXPECT, since ASSERT needs a
// function returning void; the script is therefore still started and its own failure follows the
// npm log.
json ReadWithWebIfc(const std::filesystem::path& file, const TScratch& s) {
  std::string log;
  EXPECT_TRUE(interop::EnsureWebIfc(log)) << "npm ci in tests/interop failed:\n" << log;
  return interop::Report(
      interop::RunShell("node " + interop::Quote((interop::kScripts / "check_ifc.mjs").string()) + " " +
                            interop::Quote(file.string()),
                        s.Dir()));
}

// Box b lies inside box outer, with a tolerance for the faceting.
void ExpectInside(const json& b, double x1, double y1, double z1, double x2, double y2, double z2,
                  const std::string& what) {
  // In model units, here millimetres: a bar touching the face y = 0 may have facets down to y =
  // -0.5 and still counts as inside.
  const double tol = 0.5;
  const double lo[3] = {x1, y1, z1}, hi[3] = {x2, y2, z2};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_GE(b["min"][k].get<double>(), lo[k] - tol) << what << " axis " << k;
    EXPECT_LE(b["max"][k].get<double>(), hi[k] + tol) << what << " axis " << k;
  }
}

}  // namespace

// The parameter goes straight to interop::Example, so the whole test runs once for each of its two
// input variants.
class IfcWebIfc : public ::testing::TestWithParam<bool> {};

TEST_P(IfcWebIfc, BeamAndEveryBarParseWithGeometry) {
  const auto ex = interop::Example(GetParam());
  ASSERT_TRUE(ex.Rez.OK);
  // Without bars the loop at the end would check nothing and still pass.
  ASSERT_FALSE(ex.Rez.Sipke.empty());
  TScratch s;
  const auto file = s.Dir() / "primjer.ifc";
  std::string error;
  ASSERT_TRUE(ExportIfc(file.string(), ex.Ulaz, ex.Rez, error)) << error;
  const json r = ReadWithWebIfc(file, s);

  EXPECT_EQ(r["problems"], json::array()) << r["problems"].dump(1);
  EXPECT_EQ(r["schema"], "IFC2X3");
  // The apostrophes belong to the expected value: it is the quoted string as written in the STEP
  // header. It holds the bare file name, though ExportIfc was given the full path.
  EXPECT_EQ(r["fileName"], "'primjer.ifc'");
  EXPECT_EQ(r["lengthUnit"], "MILLIMETRE");
  const json& types = r["typeCounts"];
  EXPECT_EQ(types["IfcProject"], 1);
  EXPECT_EQ(types["IfcBeam"], 1);
  EXPECT_EQ(types["IfcReinforcingBar"].get<size_t>(), ex.Rez.Sipke.size());
  EXPECT_EQ(types["IfcMaterial"], 2);
  // One mesh for the beam and one for each bar, so a bar without a shape shows here even when the
  // type counts agree.
  EXPECT_EQ(r["meshes"].get<size_t>(), 1 + ex.Rez.Sipke.size());

  // The beam fills the detail: x 0..Ld, y 0..b, z 0..h.
  ASSERT_EQ(r["beams"].size(), 1u);
  const json& beam = r["beams"][0];
  EXPECT_GT(beam["triangles"].get<int>(), 0);
  // The first row is the lowest corner of the bounding box, the second the highest. The limit is
  // 0.01, much tighter than the 0.5 that ExpectInside grants to bars.
  const double want[2][3] = {{0, 0, 0}, {ex.Rez.Ld, ex.Ulaz.b, ex.Ulaz.h}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(beam["min"][k].get<double>(), want[0][k], 0.01) << k;
    EXPECT_NEAR(beam["max"][k].get<double>(), want[1][k], 0.01) << k;
  }

  // Every bar: triangles, inside the concrete, its diameter, area and role.
  std::map<std::string, int> roles;
  // Several marks can share a role, so their piece counts are added: marks of 2 and 3 pieces with
  // one role give 5. The comparison of whole maps also fails on a role that only one side has.
  for (const TPozicija& p : ex.Rez.Pozicije) roles[p.Uloga] += p.Kom;
  EXPECT_EQ(r["roles"].get<decltype(roles)>(), roles);
  // Bars are matched by position: bar i of the report must be bar i of Sipke. Equal sizes are
  // asserted because the loop indexes both lists.
  ASSERT_EQ(r["bars"].size(), ex.Rez.Sipke.size());
  for (size_t i = 0; i < ex.Rez.Sipke.size(); ++i) {
    const json& b = r["bars"][i];
    const TSipka& bar = ex.Rez.Sipke[i];
    const std::string what = "bar " + std::to_string(i) + " of mark " + std::to_string(bar.Poz);
    EXPECT_GT(b["triangles"].get<int>(), 0) << what;
    EXPECT_EQ(b["name"], "Poz " + std::to_string(bar.Poz)) << what;
    EXPECT_EQ(b["diameter"].get<double>(), bar.Phi) << what;
    // The factor 1e-6 turns mm2 into m2: 200 mm2 becomes 0.0002 m2. The tolerance of 1e-9 m2 is
    // 0.001 mm2.
    EXPECT_NEAR(b["area"].get<double>(), BarArea(bar.Phi) * 1e-6, 1e-9) << what;
    ExpectInside(b, 0, 0, 0, ex.Rez.Ld, ex.Ulaz.b, ex.Ulaz.h, what);
    // The swept disk is at least as thick as the bar in its thinnest direction.
    for (size_t k = 0; k < 3; ++k)
      EXPECT_GE(b["max"][k].get<double>() - b["min"][k].get<double>(), bar.Phi * 0.95) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(VerticalAndInclinedDap, IfcWebIfc, ::testing::Values(false, true));

// web-ifc opens a file cut in half and a dangling reference without failing;
// the reader script must report both.
TEST(IfcWebIfcReader, ReportsATruncatedFileADanglingReferenceAndAMissingAttribute) {
  const auto ex = interop::Example(false);
  ASSERT_TRUE(ex.Rez.OK);
  const std::string text = IfcText(ex.Ulaz, ex.Rez, "primjer.ifc", "2025-03-05T14:07:09");
  TScratch s;

  const auto half = s.Dir() / "pola.ifc";
  // Cuts just after the first line break past the middle, so the remaining lines are whole and
  // only the end of the file is missing. The unnamed stream is destroyed at the end of the
  // statement, which writes and closes the file before the reader opens it.
  std::ofstream(half, std::ios::binary) << text.substr(0, text.find("\r\n", text.size() / 2) + 2);
  const std::string p1 = ReadWithWebIfc(half, s)["problems"].dump();
  EXPECT_NE(p1.find("does not end with"), std::string::npos) << p1;

  std::string broken = text;
  const std::string storey = "),#23);";  // containment in the storey
  // Adds a reference to the end of the list: "#57),#23);" becomes "#57,#99999),#23);". If the
  // writer numbers its entities differently and the text is not found, replace throws
  // out_of_range, so an undamaged file can't slip through.
  broken.replace(broken.rfind(storey), storey.size(), ",#99999),#23);");
  const std::string person = "#3=IFCPERSONANDORGANIZATION(#2,#1,$);";
  // STEP writes an unset attribute as $, so leaving it out makes the list one attribute too short.
  broken.replace(broken.find(person), person.size(), "#3=IFCPERSONANDORGANIZATION(#2,#1);");
  const auto dangling = s.Dir() / "visi.ifc";
  std::ofstream(dangling, std::ios::binary) << broken;
  // Both faults sit in one file, so the script has to carry on after the first one it finds.
  const std::string p2 = ReadWithWebIfc(dangling, s)["problems"].dump();
  EXPECT_NE(p2.find("#99999, which does not exist"), std::string::npos) << p2;
  EXPECT_NE(p2.find("IfcPersonAndOrganization has 2 attributes, the schema 3"), std::string::npos) << p2;
}
