/*
 * Checks the IFC writer by its text. A small input and a result with two bars go through IfcText,
 * the data section is parsed into numbered entities, and the tests follow references from the
 * project, the beam or a bar down to units, profiles and points. Attributes are addressed by their
 * zero-based place in the line. Global identifiers come from a generator with state shared by the
 * whole process, which the seed test saves and restores, and the file tests work in a temporary
 * folder of their own.
 */
#include "exchange/ifc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <string>

#include "base/fileio.h"
#include "design/input.h"
#include "design/result.h"
#include "exchange/step_parse.h"
#include "support/files.h"

using namespace kavrok;
using steptest::TEntity;

namespace {

// The expected outline follows from these sizes together with SmallResult: 800 - 450 = 350 is the
// hz set there, 300 is the x of the vertical face and 400 the depth of the extrusion. Change them
// together with the coordinates the tests expect.
TUlaz SmallInput() {
  TUlaz u;
  u.Projekt = "Primjer";
  u.Pozicija = "POS 1 - kavrok grede";
  u.Projektant = "";
  u.Beton = "C30/37";
  u.h = 800;
  u.hk = 450;
  u.b = 400;
  u.Kl = 300;
  return u;
}

// Bars are matched to a mark by poz; length, name and role then appear among the bar's attributes.
TPozicija Mark(int poz, int phi, double length, const std::string& name, const std::string& role) {
  TPozicija p;
  p.Poz = poz;
  p.Phi = phi;
  p.Kom = 1;
  p.Duljina = length;
  p.Naziv = name;
  p.Uloga = role;
  return p;
}

// The points are the sharp corners of the axis; the writer rounds them with rsav.
TSipka Bar(int poz, int phi, double rsav, TNizT3 points) {
  TSipka s;
  s.Poz = poz;
  s.Phi = phi;
  s.Rsav = rsav;
  s.Tocke = std::move(points);
  return s;
}

// A valid result with one straight main bar and one U-loop with two bends.
TRez SmallResult() {
  // Marks are listed as 1, 3 and bars as 3, 1, so pairing them by position instead of by number
  // would fail. The listed lengths differ from the points on purpose of telling them apart: the
  // straight bar runs from 40 to 1400, which is 1360, while its mark says 1400.
  TRez r;
  r.OK = true;
  r.hz = 350;
  r.Ld = 1500;
  r.Pozicije.push_back(Mark(1, 12, 2100, "Horizontalna U-petlja nosa (Zh)", "EDGE"));
  r.Pozicije.push_back(Mark(3, 16, 1400, "Glavna donja armatura (Z)", "MAIN"));
  r.Sipke.push_back(Bar(3, 16, 40, {{40, 50, 60}, {1400, 50, 60}}));
  r.Sipke.push_back(Bar(1, 12, 30, {{1000, 50, 700}, {40, 50, 700}, {40, 50, 400}, {1000, 50, 400}}));
  return r;
}

// A malformed line fails the test, yet the entities that could be read are still returned, so
// callers check sizes before indexing.
std::vector<TEntity> Parse(const std::string& text) {
  bool ok = false;
  auto list = steptest::ParseData(text, ok);
  EXPECT_TRUE(ok) << "a data line is not of the form #n=TYPE(...);";
  return list;
}

// File order is kept, so the first reinforcing bar found is the first one in the result's list.
std::vector<TEntity> OfType(const std::vector<TEntity>& list, const std::string& type) {
  std::vector<TEntity> out;
  for (const TEntity& e : list)
    if (e.Type == type) out.push_back(e);
  return out;
}

// An identifier is recognised by its shape: a first attribute of 22 characters in quotes, 24 in
// all. A name of exactly that length in first place would be counted too, so keep such names out
// of the test data.
std::vector<std::string> GlobalIds(const std::vector<TEntity>& list) {
  std::vector<std::string> ids;
  for (const TEntity& e : list) {
    const std::string& a = e.Attrs[0];
    if (a.size() == 24 && a.front() == '\'' && a.back() == '\'') ids.push_back(a.substr(1, 22));
  }
  return ids;
}

// File name and time are fixed, so the header is the same in every run.
std::string Export(const TUlaz& u, const TRez& r) { return IfcText(u, r, "test.ifc", "2025-03-05T14:07:09"); }

// Coordinates of an IFCCARTESIANPOINT as written.
std::string Coords(const std::map<int, TEntity>& byNo, int n) {
  // at() throws for a number that is not in the file, which fails the test instead of comparing an
  // empty entity.
  const TEntity& e = byNo.at(n);
  EXPECT_EQ(e.Type, "IFCCARTESIANPOINT");
  return e.Args;
}

// Process id and test name keep parallel runs and the tests of one run apart, and leftovers are
// removed first. Call it from within a running test: outside one there is no current test to name.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() /
             ("kavrok_ifc_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(IfcIds, AFixedSeedRepeatsAndTheNextExportDiffers) {
  // The generator's state outlives this test, so it is kept here and put back at the end.
  const uint32_t saved = GlobalIdState();

  SeedGlobalIds(20261108);
  const auto first = GlobalIds(Parse(Export(SmallInput(), SmallResult())));
  // Index 7 because project, site, building, storey and three aggregations take their identifiers
  // first. One more identifier drawn before the beam would change this text even with the same
  // seed.
  EXPECT_EQ(first.at(7), "04CkQRjDh6pjNJncgRmdYB");  // the beam's, from this seed
  SeedGlobalIds(20261108);
  const auto again = GlobalIds(Parse(Export(SmallInput(), SmallResult())));
  // No new seed here: this export continues where the previous one stopped and must not repeat any
  // of its identifiers.
  const auto second = GlobalIds(Parse(Export(SmallInput(), SmallResult())));

  // project, site, building, storey, 3 aggregations, beam, 2 bars, containment, 2 materials
  ASSERT_EQ(first.size(), 13u);
  EXPECT_EQ(first, again);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NE(first[i], second[i]) << i;
  std::set<std::string> unique(first.begin(), first.end());
  unique.insert(second.begin(), second.end());
  // Two exports of 13 give 26 different identifiers, which rules out repeats within one export as
  // well as between the two.
  EXPECT_EQ(unique.size(), 2 * first.size());
  SeedGlobalIds(saved);
}

// 22 characters of 6 bits hold 132 bits, four more than the 128 of a GUID, so the first character
// carries 2 bits and can be 0 to 3.
TEST(IfcIds, TwentyTwoCharactersOfTheBase64AlphabetStartingWithZeroToThree) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  std::set<char> firsts, used;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = NewGlobalId();
    ASSERT_EQ(id.size(), 22u);
    ASSERT_NE(std::string("0123").find(id[0]), std::string::npos) << id;
    for (char c : id) ASSERT_NE(alphabet.find(c), std::string::npos) << id;
    firsts.insert(id[0]);
    // The first character is left out because it draws on four values; the other 21 must between
    // them reach the whole alphabet, for which 2000 identifiers give 42000 characters.
    used.insert(id.begin() + 1, id.end());
  }
  EXPECT_EQ(firsts.size(), 4u);
  EXPECT_EQ(used.size(), 64u);
}

TEST(IfcStep, StringsRealsAndReferences) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "''"},
      {"Ivan O'Brien", "'Ivan O''Brien'"},
      {"Čić", "'\\X2\\010C\\X0\\i\\X2\\0107\\X0\\'"},
      {"a\\b", "'a\\\\b'"},
      {"@a = 30@o", "'\\X2\\03B1\\X0\\ = 30\\X2\\00B0\\X0\\'"},  // markup symbols resolved
      {"x@@y", "'x@y'"},
      {"tab\there", "'tab\\X2\\0009\\X0\\here'"},
  };
  for (const Case& c : cases) EXPECT_EQ(StepString(c.in), c.out) << c.in;
  // A plain text keeps '@' as it stands.
  EXPECT_EQ(StepPlainString("a@o'ž.ifc"), "'a@o''\\X2\\017E\\X0\\.ifc'");

  EXPECT_EQ(StepReal(0), "0.000");
  EXPECT_EQ(StepReal(-1), "-1.000");
  // A value that rounds to zero loses its sign.
  EXPECT_EQ(StepReal(-0.0004), "0.000");
  EXPECT_EQ(StepReal(12.3456), "12.346");
  EXPECT_EQ(StepRef(41), "#41");

  // AddEntity numbers from 1, returns the number for later references, and adds the "#n=", the
  // semicolon and the line end itself, so callers pass just the type and its arguments.
  TStepData d;
  EXPECT_EQ(AddEntity(d, "IFCMATERIAL('A')"), 1);
  EXPECT_EQ(AddEntity(d, "IFCMATERIAL('B')"), 2);
  EXPECT_EQ(d.Lines, "#1=IFCMATERIAL('A');\r\n#2=IFCMATERIAL('B');\r\n");
}

TEST(IfcModel, NumberingAndEveryReferenceBackwards) {
  const std::string text = Export(SmallInput(), SmallResult());
  const auto list = Parse(text);
  ASSERT_FALSE(list.empty());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Number, static_cast<int>(i) + 1);
    for (int ref : list[i].Refs) {
      // The parser reads a '#' without digits as 0, which this lower bound catches. The upper
      // bound means a reader can resolve each reference from the lines it has already read.
      EXPECT_GE(ref, 1) << list[i].Number;
      EXPECT_LT(ref, list[i].Number) << "#" << list[i].Number << " refers to #" << ref;
    }
  }
  const auto byNo = steptest::ByNumber(list);
  // The fixed part of the model.
  const std::pair<int, std::string> fixed[] = {{1, "IFCORGANIZATION"},
                                               {5, "IFCOWNERHISTORY"},
                                               {10, "IFCUNITASSIGNMENT"},
                                               {15, "IFCAXIS2PLACEMENT3D"},
                                               {16, "IFCGEOMETRICREPRESENTATIONCONTEXT"},
                                               {17, "IFCPROJECT"},
                                               {19, "IFCSITE"},
                                               {21, "IFCBUILDING"},
                                               {23, "IFCBUILDINGSTOREY"},
                                               {26, "IFCRELAGGREGATES"},
                                               {33, "IFCPOLYLINE"},
                                               {37, "IFCEXTRUDEDAREASOLID"},
                                               {40, "IFCLOCALPLACEMENT"},
                                               {41, "IFCBEAM"}};
  // These numbers do not depend on the bars, and the tests below rely on them: corners from #27,
  // outline #33, beam #41, and #15, #16 and #22 in each bar. An entity added among them moves all
  // that follow.
  for (const auto& [n, type] : fixed) EXPECT_EQ(byNo.at(n).Type, type) << n;
  // An empty name is written as an empty string, not as the unset mark $.
  EXPECT_EQ(byNo.at(2).Args, "$,$,'',$,$,$,$,$");  // empty designer
  // Profile, position, direction and depth; the depth is the input's b of 400.
  EXPECT_EQ(byNo.at(37).Args, "#34,#36,#12,400.000");
  EXPECT_EQ(byNo.at(41).Attrs[2], "'POS 1 - kavrok grede'");

  // Everything rooted is contained or aggregated, the materials associated.
  const auto contained = OfType(list, "IFCRELCONTAINEDINSPATIALSTRUCTURE");
  ASSERT_EQ(contained.size(), 1u);
  const auto bars = OfType(list, "IFCREINFORCINGBAR");
  ASSERT_EQ(bars.size(), 2u);
  // The beam comes first, then the bars in file order. Here the straight bar is #49 (41 + 2 points
  // + 6 more) and the loop #71 (49 + 16 + 6), so the list reads (#41,#49,#71).
  EXPECT_EQ(contained[0].Attrs[4],
            "(#41,#" + std::to_string(bars[0].Number) + ",#" + std::to_string(bars[1].Number) + ")");
  EXPECT_EQ(contained[0].Attrs[5], "#23");
  const auto materials = OfType(list, "IFCMATERIAL");
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0].Args, "'Beton C30/37'");
  EXPECT_EQ(materials[1].Args, "'B500B'");
  const auto assoc = OfType(list, "IFCRELASSOCIATESMATERIAL");
  ASSERT_EQ(assoc.size(), 2u);
  EXPECT_EQ(assoc[0].Attrs[4], "(#41)");
  EXPECT_EQ(assoc[0].Attrs[5], "#" + std::to_string(materials[0].Number));
  // The concrete goes to the beam and the steel to the rest: keeping "(" and dropping "#41," turns
  // (#41,#49,#71) into (#49,#71).
  EXPECT_EQ(assoc[1].Attrs[4], contained[0].Attrs[4].substr(0, 1) + contained[0].Attrs[4].substr(5));
  EXPECT_EQ(assoc[1].Attrs[5], "#" + std::to_string(materials[1].Number));
  // Nothing may follow the second material association.
  EXPECT_EQ(list.back().Number, assoc[1].Number);
}

TEST(IfcModel, VerticalAndInclinedOutlines) {
  TUlaz u = SmallInput();
  TRez r = SmallResult();
  r.TgAlfa = 0.5;  // ignored while the dap is vertical
  auto byNo = steptest::ByNumber(Parse(Export(u, r)));
  const char* vertical[] = {"0.000,350.000",  "300.000,350.000",  "300.000,0.000",
                            "1500.000,0.000", "1500.000,800.000", "0.000,800.000"};
  // Corners #27 to #32 run around the outline from the upper end of the face at x = 0. With Kosi
  // left unset, the slope of 0.5 must not show in them.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Coords(byNo, 27 + k), std::string("(") + vertical[k] + ")");
  // The outline is closed by naming #27 again instead of writing a seventh point.
  EXPECT_EQ(byNo.at(33).Args, "(#27,#28,#29,#30,#31,#32,#27)");

  u.Kosi = true;
  byNo = steptest::ByNumber(Parse(Export(u, r)));
  // Just the corner at the foot of the face moves; its top stays at x = 300.
  for (int k = 0; k < 6; ++k) {
    const std::string expected = k == 2 ? "475.000,0.000" : vertical[k];  // 300 + 350 * 0.5
    EXPECT_EQ(Coords(byNo, 27 + k), "(" + expected + ")");
  }
}

TEST(IfcModel, BarsAreSweptDisksAlongTheRoundedAxis) {
  const auto list = Parse(Export(SmallInput(), SmallResult()));
  const auto byNo = steptest::ByNumber(list);
  const auto bars = OfType(list, "IFCREINFORCINGBAR");
  ASSERT_EQ(bars.size(), 2u);

  struct Expect {
    size_t points;
    std::string radius, diameter, area, length, role, name, description;
  } expect[] = {
      // straight: two points, parameters 0..1
      {2, "8.000", "16.000", "0.000201062", "1400.000", ".MAIN.", "'Poz 3'", "'Glavna donja armatura (Z)'"},
      // two bends of six segments each: 2 + 2 * 7 points
      {16, "6.000", "12.000", "0.000113097", "2100.000", ".EDGE.", "'Poz 1'",
       "'Horizontalna U-petlja nosa (Zh)'"},
  };
  for (size_t i = 0; i < 2; ++i) {
    const TEntity& bar = bars[i];
    const Expect& e = expect[i];
    // All 14 attributes must be there before they are read by index below.
    ASSERT_EQ(bar.Attrs.size(), 14u);
    EXPECT_EQ(bar.Attrs[2], e.name);
    EXPECT_EQ(bar.Attrs[3], e.description);
    EXPECT_EQ(bar.Attrs[4], "'Sipka'");
    // For "'Poz 3'" the part from index 5 is "3'", with its closing quote, so adding the opening
    // one gives "'3'".
    EXPECT_EQ(bar.Attrs[7], "'" + e.name.substr(5));  // tag: the mark number
    EXPECT_EQ(bar.Attrs[8], "'B500B'");
    EXPECT_EQ(bar.Attrs[9], e.diameter);
    EXPECT_EQ(bar.Attrs[10], e.area);  // square metres, the declared area unit
    EXPECT_EQ(bar.Attrs[11], e.length);
    EXPECT_EQ(bar.Attrs[12], e.role);
    EXPECT_EQ(bar.Attrs[13], ".TEXTURED.");

    const TEntity& placement = byNo.at(std::stoi(bar.Attrs[5].substr(1)));
    // Both bars use the same axis placement #15, so their position lies in the axis points and not
    // in the placement.
    EXPECT_EQ(placement.Args, "#22,#15");
    const TEntity& shape = byNo.at(std::stoi(bar.Attrs[6].substr(1)));
    // The way to the geometry: bar, product shape, representation, swept disk, axis. A
    // representation names the context #16 first, so its solid is reference 1.
    const TEntity& rep = byNo.at(shape.Refs.at(0));
    EXPECT_EQ(rep.Args.substr(0, 31), "#16,'Body','AdvancedSweptSolid'");
    const TEntity& sweep = byNo.at(rep.Refs.at(1));
    ASSERT_EQ(sweep.Type, "IFCSWEPTDISKSOLID");
    const TEntity& axis = byNo.at(sweep.Refs.at(0));
    ASSERT_EQ(axis.Type, "IFCPOLYLINE");
    EXPECT_EQ(axis.Refs.size(), e.points);
    EXPECT_EQ(sweep.Attrs[1], e.radius);
    // No inner radius: the disk is solid.
    EXPECT_EQ(sweep.Attrs[2], "$");
    EXPECT_EQ(sweep.Attrs[3], "0.");
    // A polyline's parameter grows by 1 per segment, so the sweep ends at the number of points
    // less one: 1.000 for the straight bar, 15.000 for the 16 points of the loop.
    EXPECT_EQ(sweep.Attrs[4], std::to_string(e.points - 1) + ".000");
  }
  // The axis keeps the bar's end points; the first bend starts 30 mm before the corner.
  const TEntity& sweep = byNo.at(byNo.at(byNo.at(std::stoi(bars[1].Attrs[6].substr(1))).Refs[0]).Refs[1]);
  const TEntity& axis = byNo.at(sweep.Refs[0]);
  EXPECT_EQ(Coords(byNo, axis.Refs.front()), "(1000.000,50.000,700.000)");
  // At a right angle the bend starts Rsav · tan 45° = 30 before the corner at x = 40. The bar
  // arrives from x = 1000, so that point is at 40 + 30 = 70.
  EXPECT_EQ(Coords(byNo, axis.Refs[1]), "(70.000,50.000,700.000)");
  EXPECT_EQ(Coords(byNo, axis.Refs.back()), "(1000.000,50.000,400.000)");
}

// Each mark number is given once; were it given twice, the bar would take the
// first entry, the one the reinforcement sheet labels it with.
TEST(IfcModel, MarkLookupTakesTheFirstEntryAndBarsWithoutOneAreNotDefined) {
  TRez r = SmallResult();
  // A second entry for mark 3 that differs in length, name and role, so any of the three taken
  // from it would show.
  r.Pozicije.push_back(Mark(3, 16, 1500, "Druga", "SHEAR"));
  // Mark 9 is in no entry. Its bar is still written: the description is unset, the role is
  // NOTDEFINED and the length is measured along the points, 250.
  r.Sipke.push_back(Bar(9, 10, 20, {{0, 0, 0}, {0, 0, 250}}));
  const auto bars = OfType(Parse(Export(SmallInput(), r)), "IFCREINFORCINGBAR");
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].Attrs[3], "'Glavna donja armatura (Z)'");
  EXPECT_EQ(bars[0].Attrs[11], "1400.000");
  EXPECT_EQ(bars[0].Attrs[12], ".MAIN.");
  EXPECT_EQ(bars[2].Attrs[3], "$");
  EXPECT_EQ(bars[2].Attrs[11], "250.000");
  EXPECT_EQ(bars[2].Attrs[12], ".NOTDEFINED.");
}

TEST(IfcFile, HeaderAndLineEnds) {
  TUlaz u = SmallInput();
  u.Projektant = "Ivan O'Brien";
  u.Projekt = "Most Čakovec";
  // The file name has a quote and a letter outside ASCII, both of which the FILE_NAME line must
  // encode.
  const std::string text = IfcText(u, SmallResult(), "Greda d'Ana ž.ifc", "2025-03-05T14:07:09");
  const auto lines = steptest::SplitLines(text);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "ISO-10303-21;");
  EXPECT_EQ(lines[1], "HEADER;");
  EXPECT_EQ(lines[2], "FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');");
  EXPECT_EQ(
      lines[3],
      "FILE_NAME('Greda d''Ana \\X2\\017E\\X0\\.ifc','2025-03-05T14:07:09',(''),(''),'Kavrok','Kavrok','');");
  EXPECT_EQ(lines[4], "FILE_SCHEMA(('IFC2X3'));");
  EXPECT_EQ(lines[5], "ENDSEC;");
  EXPECT_EQ(lines[6], "DATA;");
  // SplitLines gives no empty line after the final CR LF, so the last two entries are the real
  // closing lines.
  EXPECT_EQ(lines[lines.size() - 2], "ENDSEC;");
  EXPECT_EQ(lines.back(), "END-ISO-10303-21;");
  // Every line ends with CR LF and the file is plain ASCII.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast a byte above 127 would be negative where char is signed, and would pass the
    // comparison.
    ASSERT_TRUE(static_cast<unsigned char>(text[i]) < 128) << i;
    if (text[i] == '\n') {
      ++lf;
      if (i > 0 && text[i - 1] == '\r') ++crlf;
    }
  }
  // Equal counts mean that no LF stands without its CR.
  EXPECT_EQ(lf, crlf);
  EXPECT_NE(text.find("#2=IFCPERSON($,$,'Ivan O''Brien',$,$,$,$,$);"), std::string::npos);
  EXPECT_NE(text.find("'Most \\X2\\010C\\X0\\akovec'"), std::string::npos);

  // The time changes from run to run, so its form is checked; the match covers the whole string.
  EXPECT_TRUE(std::regex_match(IfcTimeStamp(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
}

TEST(IfcFile, ExportWritesTheWholeFileOrNothing) {
  const auto dir = TempDir();
  const auto target = dir / "Greda ć.ifc";
  std::string error;
  ASSERT_TRUE(ExportIfc(target.string(), SmallInput(), SmallResult(), error)) << error;
  const std::string text = testsupport::Slurp(target);
  EXPECT_NE(text.find("FILE_NAME('Greda \\X2\\0107\\X0\\.ifc','"), std::string::npos);  // no directory
  // The closing line has 17 characters and its line end 2, so 19 are compared.
  EXPECT_EQ(text.substr(text.size() - 19), "END-ISO-10303-21;\r\n");

  // Replacing an existing file.
  ASSERT_TRUE(ExportIfc(target.string(), SmallInput(), SmallResult(), error)) << error;
  // Sizes are compared because each export draws new identifiers. They have a fixed length, so a
  // replaced file is as long as before, while an appended one would be twice that.
  EXPECT_EQ(testsupport::Slurp(target).size(), text.size());

  // An invalid result and a model with a non-finite number leave the old file
  // alone and use no identifier (every writer's refusal: test_refusal).
  TRez invalid;
  invalid.OK = false;
  EXPECT_FALSE(ExportIfc(target.string(), SmallInput(), invalid, error));
  EXPECT_EQ(error, "Proračun nije uspio - ispravite ulazne podatke.");
  TRez broken = SmallResult();
  // One coordinate in the third point of the second bar is enough to refuse the whole model.
  broken.Sipke[1].Tocke[2].z = std::nan("");
  const uint32_t before = GlobalIdState();
  EXPECT_FALSE(ExportIfc(target.string(), SmallInput(), broken, error));
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  // The state must be as it was before the call, so a refused export does not shift the
  // identifiers of the next one.
  EXPECT_EQ(GlobalIdState(), before);
  EXPECT_EQ(testsupport::Slurp(target).size(), text.size());

  // A folder that does not exist: an error naming the file, nothing created.
  const auto missing = dir / "nema" / "x.ifc";
  EXPECT_FALSE(ExportIfc(missing.string(), SmallInput(), SmallResult(), error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Only the target is left in the folder (no temporary files).
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(dir);
}

// What a reader makes of the numbers: the project's units resolved from
// IFCPROJECT through its IFCUNITASSIGNMENT to each IFCSIUNIT (prefix and
// name), and every size of the small result read back in metres: the beam
// 400 mm wide and 1500 × 800 mm in elevation, the main bar 16 mm thick,
// π·0.016²/4 m² in section and 1.4 m long.
TEST(IfcUnits, EverySizeReadsBackInTheDeclaredUnits) {
  const auto list = Parse(Export(SmallInput(), SmallResult()));
  const auto byNo = steptest::ByNumber(list);
  // Follows an attribute of the form "#n". The result refers into byNo, which therefore has to
  // stay unchanged while it is in use.
  auto at = [&byNo](const std::string& ref) -> const TEntity& { return byNo.at(std::stoi(ref.substr(1))); };
  const auto projects = OfType(list, "IFCPROJECT");
  ASSERT_EQ(projects.size(), 1u);
  ASSERT_EQ(projects[0].Attrs.size(), 9u);
  const TEntity& assignment = at(projects[0].Attrs[8]);
  ASSERT_EQ(assignment.Type, "IFCUNITASSIGNMENT");
  // Metres per unit of each kind; the prefix applies before the power.
  std::map<std::string, double> scale;
  for (int ref : assignment.Refs) {
    const TEntity& unit = byNo.at(ref);
    ASSERT_EQ(unit.Type, "IFCSIUNIT");
    ASSERT_EQ(unit.Attrs.size(), 4u);
    const std::map<std::string, double> prefixes = {
        {"$", 1}, {".MILLI.", 1e-3}, {".CENTI.", 1e-2}, {".DECI.", 1e-1}, {".KILO.", 1e3}};
    // The power of a radian is 0, which makes its scale 1 whatever the prefix.
    const std::map<std::string, int> powers = {
        {".METRE.", 1}, {".SQUARE_METRE.", 2}, {".CUBIC_METRE.", 3}, {".RADIAN.", 0}};
    // Checked before at() is called, so an unexpected unit fails with its text in the message
    // instead of an exception.
    ASSERT_TRUE(prefixes.count(unit.Attrs[2])) << unit.Args;
    ASSERT_TRUE(powers.count(unit.Attrs[3])) << unit.Args;
    // A milli prefix on a square metre gives 0.001² = 1e-6, not 0.001.
    scale[unit.Attrs[1]] = std::pow(prefixes.at(unit.Attrs[2]), powers.at(unit.Attrs[3]));
  }
  // The map is keyed by kind, so a kind declared twice counts once.
  ASSERT_EQ(scale.size(), 4u);
  const double m = scale.at(".LENGTHUNIT."), m2 = scale.at(".AREAUNIT.");
  EXPECT_EQ(scale.at(".PLANEANGLEUNIT."), 1);

  // The beam: its section extruded across the width.
  const auto solids = OfType(list, "IFCEXTRUDEDAREASOLID");
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_DOUBLE_EQ(std::stod(solids[0].Attrs[3]) * m, 0.400);
  // From the solid to its profile, and from there to the polyline around it.
  const TEntity& outline = byNo.at(at(solids[0].Attrs[0]).Refs.at(0));
  ASSERT_EQ(outline.Type, "IFCPOLYLINE");
  // Reference 4 is the fifth corner, which holds both the full length and the full height.
  const TEntity& corner = byNo.at(outline.Refs.at(4));
  EXPECT_EQ(corner.Args, "(1500.000,800.000)");
  // A point's coordinates sit in parentheses of their own, and SplitAttrs would return them as one
  // attribute if these were not cut off first.
  const auto xy = steptest::SplitAttrs(corner.Args.substr(1, corner.Args.size() - 2));
  EXPECT_DOUBLE_EQ(std::stod(xy.at(0)) * m, 1.5);
  EXPECT_DOUBLE_EQ(std::stod(xy.at(1)) * m, 0.8);

  // The main bar: diameter, section and length; the swept disk's radius.
  const auto bars = OfType(list, "IFCREINFORCINGBAR");
  ASSERT_EQ(bars.size(), 2u);
  const TEntity& bar = bars[0];
  ASSERT_EQ(bar.Attrs[2], "'Poz 3'");
  EXPECT_DOUBLE_EQ(std::stod(bar.Attrs[9]) * m, 0.016);
  // Nine decimals leave a rounding error of at most 5e-10. An area written in square metres under
  // a unit of square millimetres would miss by nearly the whole 0.000201 and fail.
  EXPECT_NEAR(std::stod(bar.Attrs[10]) * m2, std::numbers::pi * 0.016 * 0.016 / 4, 5e-10);  // nine decimals
  EXPECT_DOUBLE_EQ(std::stod(bar.Attrs[11]) * m, 1.4);
  const TEntity& rep = byNo.at(at(bar.Attrs[6]).Refs.at(0));
  const TEntity& sweep = byNo.at(rep.Refs.at(1));
  ASSERT_EQ(sweep.Type, "IFCSWEPTDISKSOLID");
  // The disk is given by its radius, half the 0.016 checked above, so the drawn body and the
  // stated diameter have to agree.
  EXPECT_DOUBLE_EQ(std::stod(sweep.Attrs[1]) * m, 0.008);
}
