// kavrok-cli run as a real process: output, JSON and exit status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "base/numbers.h"
#include "design/design.h"
#include "design/input.h"
#include "project/entry.h"
#include "project/fields.h"
#include "project/project.h"
#include "support/process.h"

using namespace kavrok;
using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

// The base class supplies Run, Put, Project, Path and dir_, so the tests deal only with arguments,
// file contents and results.
class Cli : public testsupport::TCliTest {
 protected:
  Cli() : TCliTest("kavrok-cli") {}
};

// Without arguments the program calculates its built-in example. Whole lines are compared, so
// wording, decimal commas and spacing are all part of what must not change by accident.
TEST_F(Cli, ExampleSummary) {
  TRun r = Run({});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  std::vector<std::string> lines = r.Lines();
  // Stops the test before the fixed indexes below could read past the end of a short output.
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[0], "  Sve provjere su zadovoljene. Armatura ukupno 63,9 kg.");
  EXPECT_EQ(lines[1].rfind("Sile: V=350,0  Zh=", 0), 0u) << lines[1];
  EXPECT_EQ(lines[4], "Provjere:");
  EXPECT_EQ(lines[5],
            "[OK] Tlak na ležaju (CCT): sigmac = FEd,1 / (bp*L) : Ed 7,78 <= Rd 14,96 MPa  (52,0 %)");
  // For a lower limit the percentage is Rd / Ed, the inverse of the line above: 30,00 / 46,55 =
  // 64,4 %, against 7,78 / 14,96 = 52,0 %.
  EXPECT_EQ(lines[10],
            "[OK] Nagib tlačnog štapa D (preporuka modela): theta >= 30° : Ed 46,55 >= Rd 30,00 °  (64,4 %)");
  EXPECT_EQ(lines.back(), "Ukupno armature: 63,9 kg");
}

// Equal output from the saved file and from the run without arguments shows that writing and
// reading a project loses nothing that the summary prints.
TEST_F(Cli, SavedExampleGivesTheSameDesign) {
  TUlaz u;
  SetDefaultInput(u);
  std::string error;
  ASSERT_TRUE(WriteProject(Path("primjer.kav"), u, error)) << error;
  TRun fromFile = Run({Path("primjer.kav")});
  EXPECT_EQ(fromFile.Status, 0) << fromFile.Err;
  EXPECT_EQ(fromFile.Out, Run({}).Out);
}

TEST_F(Cli, ExitStatusFollowsTheDesign) {
  // Keys absent from a project file take the example's values, so each case is the example with
  // only these keys changed. The text in first is compared as a prefix of the first output line.
  struct Case {
    const char* keys;
    int status;
    const char* first;
  } cases[] = {
      {"h=800\r\n", 0, "  Sve provjere su zadovoljene."},
      {"Lp=300\r\n", 1, "  Nije zadovoljeno: Vanjski rub ležaja unutar U-petlje (x) (i još 2)"},
      {"h=400\r\n", 2, "  Geometrija: mora vrijediti 0 < hk < h i b > 0."},
      {"Kosi=1\r\nAlfa=75\r\nF1=0\r\n", 2, "  Kut kavroka mora biti u rasponu 0 < alfa <= 60°."},
  };
  for (const Case& c : cases) {
    TRun r = Run({Project("p.kav", c.keys)});
    EXPECT_EQ(r.Status, c.status) << c.keys << r.Err;
    std::vector<std::string> lines = r.Lines();
    ASSERT_FALSE(lines.empty()) << c.keys;
    EXPECT_EQ(lines[0].rfind(c.first, 0), 0u) << lines[0];
    bool failed = false;
    for (const std::string& l : lines) failed = failed || l.rfind("[NE] ", 0) == 0;
    // Failed checks are listed only with status 1. With status 2 the input itself is rejected, so
    // there are no check lines to mark.
    EXPECT_EQ(failed, c.status == 1) << c.keys;
  }
  // A rejected input lists every message and nothing else.
  TRun r = Run({Project("p.kav", "Kosi=1\r\nAlfa=75\r\nF1=0\r\n")});
  // The first message appears twice: indented as the verdict line, then again at the head of the
  // full list. Three messages for one file show that validation goes on after the first error.
  std::vector<std::string> expected = {"  Kut kavroka mora biti u rasponu 0 < alfa <= 60°.",
                                       "Kut kavroka mora biti u rasponu 0 < alfa <= 60°.",
                                       "FEd,1 mora biti veći od nule.", "FEd,2 mora biti manja od FEd,1."};
  EXPECT_EQ(r.Lines(), expected);
}

TEST_F(Cli, FilesThatCannotBeReadEndWithStatus3) {
  // Three different ways to fail: a path that does not exist, a directory, and a readable file
  // that is not a project. Status 3 keeps them apart from a rejected design, which is 2.
  fs::create_directory(Path("mapa.kav"));
  Put("tekst.kav", "nije projekt\n");
  for (const char* name : {"nema.kav", "mapa.kav", "tekst.kav"}) {
    for (bool json : {false, true}) {
      TRun r = json ? Run({"--json", Path(name)}) : Run({Path(name)});
      EXPECT_EQ(r.Status, 3) << name;
      // Standard output stays empty with --json too, so a reader of the pipe gets no half-made
      // document.
      EXPECT_EQ(r.Out, "") << name;
      EXPECT_NE(r.Err.find(Path(name)), std::string::npos) << r.Err;
    }
  }
}

TEST_F(Cli, WrongUsageEndsWithStatus64) {
  // Unknown options, two project files, a repeated option, a value attached to a switch that takes
  // none, and an empty argument.
  std::vector<std::vector<std::string>> cases = {{"--nema"},           {"-x"},        {"a.kav", "b.kav"},
                                                 {"--json", "--json"}, {"--json=da"}, {""}};
  for (const auto& args : cases) {
    TRun r = Run(args);
    EXPECT_EQ(r.Status, 64) << args[0];
    EXPECT_EQ(r.Out, "") << args[0];
    EXPECT_NE(r.Err.find("Uporaba: kavrok-cli"), std::string::npos) << r.Err;
  }
  // Help that was asked for goes to standard output with status 0; the usage text after a mistake
  // goes to standard error.
  TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--json"), std::string::npos);
  EXPECT_NE(help.Out.find("64"), std::string::npos);
}

TEST_F(Cli, OptionsEndAtDoubleDash) {
  TUlaz u;
  SetDefaultInput(u);
  std::string error;
  ASSERT_TRUE(WriteProject(Path("--json"), u, error)) << error;
  fs::path before = fs::current_path();
  // The argument must be the bare name to look like an option, so the file has to lie in the
  // working directory. That directory belongs to the whole test process, and it is put back before
  // the checks so that later tests do not inherit it.
  fs::current_path(dir_);
  TRun r = Run({"--", "--json"});
  fs::current_path(before);
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The text summary as the last line proves that --json was taken as a file name and not as the
  // option.
  EXPECT_EQ(r.Lines().back(), "Ukupno armature: 63,9 kg");
}

TEST_F(Cli, JsonHoldsEveryFieldUnderItsName) {
  TRun r = Run({"--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // ordered_json keeps the keys in the order they were written; the plain json type sorts them,
  // and the comparison of key order below would mean nothing.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.Out);
  std::vector<std::string> inputKeys;
  for (auto& [k, v] : j["input"].items()) inputKeys.push_back(k);
  std::vector<std::string> expectedInput = {
      "Projekt", "Pozicija", "Projektant", "Kosi",   "KosaArm", "Alfa", "h",     "hk",
      "b",       "Kl",       "a1",         "Lp",     "bp",      "Ldet", "Beton", "fck",
      "fyk",     "GamaC",    "GamaS",      "AlfaCC", "AlfaCT",  "Cnom", "F1",    "F2",
      "H",       "Cot",      "PhiH",       "PhiV",   "PhiM",    "PhiK", "PhiS",  "PhiG"};
  EXPECT_EQ(inputKeys, expectedInput);
  EXPECT_EQ(j["input"]["H"], 70);
  EXPECT_EQ(j["input"]["Pozicija"], "POS 1 - kavrok grede");

  const auto& res = j["result"];
  // An exact count, so a result field added or dropped must be matched here as well as in the
  // output.
  EXPECT_EQ(res.size(), 114u);  // no service values with design values only
  EXPECT_EQ(res.begin().key(), "OK");
  EXPECT_TRUE(res["OK"].get<bool>());
  for (const char* k : {"fcd", "fctdB", "ZhEd", "Theta", "AsOdabM", "nM2", "cdM", "Alfa1M", "KratkiNos",
                        "VNosMax", "UdioH", "fRd", "a1Net", "a1Min", "Masa"})
    EXPECT_TRUE(res.contains(k)) << k;
  EXPECT_NEAR(res["Masa"].get<double>(), 63.9, 0.05);
  EXPECT_DOUBLE_EQ(res["fyd"].get<double>(), 500 / 1.15);

  ASSERT_EQ(res["Provjere"].size(), kCheckCount);
  const auto& check = res["Provjere"][0];
  std::vector<std::string> checkKeys;
  for (auto& [k, v] : check.items()) checkKeys.push_back(k);
  EXPECT_EQ(checkKeys,
            (std::vector<std::string>{"Opis", "Clanak", "Jedinica", "Ed", "Rd", "Manje", "Zadovoljava"}));
  // JSON carries the description with its markup for symbols and subscripts, whereas the summary
  // prints the same check in plain characters.
  EXPECT_EQ(check["Opis"], "Tlak na ležaju (CCT): @s_{c} = F_{Ed,1} / (b_{p}@xL)");

  // The mass is worked out again from the listed positions: pieces times length in metres times
  // the bar's area in m² times 7850 kg/m³. One φ10 bar of 1000 mm gives 1 * 78.54e-6 * 7850 =
  // 0.617 kg.
  double mass = 0;
  size_t bars = 0;
  for (const auto& p : res["Pozicije"]) {
    std::vector<std::string> keys;
    for (auto& [k, v] : p.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"Poz", "Phi", "Kom", "Duljina", "Naziv", "Uloga", "Oblik", "Kote"}));
    for (const auto& pt : p["Oblik"]) EXPECT_EQ(pt.size(), 2u);
    // The shape is an open line, so it has one more point than it has sides, and Kote holds one
    // entry for each side.
    EXPECT_EQ(p["Kote"].size() + 1, p["Oblik"].size());
    double phi = p["Phi"].get<double>();
    mass += p["Kom"].get<double>() * p["Duljina"].get<double>() / 1000 * phi * phi * M_PI / 4 * 1e-6 * 7850;
    bars += p["Kom"].get<size_t>();
  }
  // The tolerance is far below the printed decimals: the total agrees only if the listed lengths
  // and diameters are the unrounded ones it was calculated from.
  EXPECT_NEAR(mass, res["Masa"].get<double>(), 1e-9);
  // Pozicije groups equal bars under a count, while Sipke lists each piece separately, with points
  // in three coordinates instead of two.
  ASSERT_EQ(res["Sipke"].size(), bars);
  for (const auto& s : res["Sipke"]) {
    std::vector<std::string> keys;
    for (auto& [k, v] : s.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Poz", "Phi", "Rsav", "Tocke"}));
    ASSERT_GE(s["Tocke"].size(), 2u);
    for (const auto& pt : s["Tocke"]) EXPECT_EQ(pt.size(), 3u);
  }
  // Numbers are written in the shortest form that reads back to the same double.
  EXPECT_NE(r.Out.find("\"GamaS\": 1.15,"), std::string::npos);
  EXPECT_NE(r.Out.find("\"fyd\": 434.7826086956522"), std::string::npos);
  // Exact equality, stricter than EXPECT_DOUBLE_EQ above, which lets the values differ by a few
  // last binary places.
  EXPECT_EQ(res["fyd"].get<double>(), 500 / 1.15);
}

TEST_F(Cli, JsonOfARejectedInputAndOfCodePage1250Texts) {
  // The project text is given in code page 1250 bytes, and the JSON must come out as UTF-8, or the
  // parser would refuse it. A rejected design still yields a document: the input as given, the
  // messages, and an empty list of checks.
  TRun bad = Run({"--json", Project("p.kav", "h=400\r\nProjekt=\xC8vor \x9A\x9E\r\n")});
  EXPECT_EQ(bad.Status, 2) << bad.Err;
  nlohmann::json j = nlohmann::json::parse(bad.Out);
  EXPECT_FALSE(j["result"]["OK"].get<bool>());
  EXPECT_EQ(j["result"]["Greske"][0], "Geometrija: mora vrijediti 0 < hk < h i b > 0.");
  EXPECT_EQ(j["result"]["Provjere"].size(), 0u);
  EXPECT_EQ(j["input"]["Projekt"], "Čvor šž");
  EXPECT_EQ(j["input"]["h"], 400);

  // The input is the one the window's controls would show.
  TRun shown = Run({"--json", Project("q.kav", "Beton=c100/115\r\nCnom=32.4\r\nPhiM=18\r\nCot=1,234\r\n")});
  nlohmann::json s = nlohmann::json::parse(shown.Out);
  EXPECT_EQ(s["input"]["Beton"], "C30/37");
  EXPECT_EQ(s["input"]["fck"], 30);
  EXPECT_EQ(s["input"]["Cnom"], 32);
  EXPECT_EQ(s["input"]["PhiM"], 0);
  EXPECT_EQ(s["input"]["Cot"], 1.23);
}

// A hand-written file: every value the program does not keep as written is
// named on standard error, listed in --json, and --strict refuses the file.
TEST_F(Cli, LoadWarningsOnStandardErrorInJsonAndStrict) {
  TUlaz u;
  SetDefaultInput(u);
  std::string bytes, error;
  // Starting from a complete saved file means that only the three edited keys can cause warnings;
  // a short hand-made file would add one for each missing key.
  ASSERT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
  auto replace = [&bytes](const std::string& from, const std::string& to) {
    const size_t at = bytes.find(from);
    // ASSERT_NE returns from the lambda only: a text that is not found is recorded as a failure,
    // and the test goes on with that value unchanged.
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
  };
  replace("Beton=C30/37", "Beton=B30");
  replace("Cnom=30.0000", "Cnom=32,6");
  replace("PhiM=0", "PhiM=18");
  const std::string hostile = Put("hostile.kav", bytes);

  TRun plain = Run({hostile});
  // Warnings alone do not change the exit status; without --strict it still follows the design.
  EXPECT_EQ(plain.Status, 0) << plain.Err;
  const std::string expectedErr =
      "upozorenje: Beton: 'B30' nije razred betona prema HRN EN 1992-1-1, uzet je C30/37.\n"
      "upozorenje: Cnom: '32,6' zaokruženo je na 33, koliko pokazuje polje.\n"
      "upozorenje: PhiM: promjer '18' nije ponuđen, uzeto je auto.\n";
  EXPECT_EQ(plain.Err, expectedErr);
  EXPECT_EQ(plain.Lines()[0].rfind("  Sve provjere", 0), 0u);

  TRun json = Run({"--json", hostile});
  EXPECT_EQ(json.Status, 0);
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(json.Out);
  ASSERT_EQ(j["warnings"].size(), 3u);
  EXPECT_EQ(j["warnings"][1]["key"], "Cnom");
  // Both values are strings, the first exactly as the file has it with its comma. The message
  // equals the line on standard error without its prefix.
  EXPECT_EQ(j["warnings"][1]["fileValue"], "32,6");
  EXPECT_EQ(j["warnings"][1]["usedValue"], "33");
  EXPECT_EQ(j["warnings"][1]["message"], "Cnom: '32,6' zaokruženo je na 33, koliko pokazuje polje.");
  EXPECT_EQ(j["input"]["Cnom"], 33) << "the design computed is the one the warning names";

  const std::string dxf = Path("out.dxf");
  // The switch is tried alone, with JSON and with a drawing. The refusal must come before any
  // output, so the DXF file may not even be created.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--strict", hostile},
                                               {"--json", "--strict", hostile},
                                               {"--strict", "--dxf", dxf, hostile}}) {
    TRun strict = Run(args);
    EXPECT_EQ(strict.Status, 2) << args[0];
    EXPECT_EQ(strict.Out, "") << "nothing is written";
    // The warnings come first, unchanged, and the reason for the refusal follows them.
    EXPECT_EQ(strict.Err.rfind(expectedErr, 0), 0u) << strict.Err;
    EXPECT_NE(strict.Err.find("--strict"), std::string::npos) << strict.Err;
  }
  EXPECT_FALSE(fs::exists(dxf));

  // A file written by the program loads without a word, also under --strict,
  // and a missing key is named.
  ASSERT_TRUE(WriteProject(Path("own.kav"), u, error)) << error;
  TRun own = Run({"--strict", "--json", Path("own.kav")});
  EXPECT_EQ(own.Status, 0) << own.Err;
  EXPECT_EQ(own.Err, "");
  EXPECT_EQ(nlohmann::json::parse(own.Out)["warnings"].size(), 0u);
  TRun partial = Run({"--json", Project("partial.kav", "h=800\r\n")});
  nlohmann::json pj = nlohmann::json::parse(partial.Out);
  ASSERT_EQ(pj["warnings"].size(), 28u);
  // null marks a key that is missing, as distinct from a key with some text after it.
  EXPECT_TRUE(pj["warnings"][0]["fileValue"].is_null());
  EXPECT_NE(partial.Err.find("upozorenje: Cnom: ključ nedostaje, uzeto je 30.\n"), std::string::npos);
  EXPECT_EQ(Run({"--strict", "--strict"}).Status, 64);
}

// The saved file of what the window commits gives kavrok-cli the same input
// to the last bit and the same numbers of every check.
TEST_F(Cli, JsonOfASavedCommittedDesignHasTheWindowsNumbers) {
  // The fixed seed repeats the same designs from run to run, so a failure can be followed up by
  // its index i.
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> factor(0.85, 1.2);
  std::uniform_int_distribution<int> decimals(0, 3);
  for (int i = 0; i < 25; ++i) {
    TUlaz u;
    SetDefaultInput(u);
    for (const TNumberField& f : NumberFields()) {
      // A field that is 0 would stay 0 under any factor, so 50 stands in for it and gives entries
      // from about 42.5 to 60.
      const double around = u.*f.Field == 0 ? 50 : u.*f.Field;
      // The number passes through text with 0 to 3 decimals and is read back as an entry, so the
      // design holds only values that can be typed. A refused entry leaves the example's value.
      const TEntry e = ReadEntry(f, FormatNum(decimals(rng), around * factor(rng)));
      if (e.Ok) u.*f.Field = e.Value;
    }
    TRez window;
    Calculate(u, window);
    std::string error;
    ASSERT_TRUE(WriteProject(Path("r.kav"), u, error)) << error;
    TRun r = Run({"--json", Path("r.kav")});
    // Random values may give a passing, failing or rejected design, and all three are compared;
    // any other status means that the run itself went wrong.
    ASSERT_TRUE(r.Status == 0 || r.Status == 1 || r.Status == 2) << r.Err;
    EXPECT_EQ(r.Err, "") << "no warning for a file the program wrote";
    nlohmann::json j = nlohmann::json::parse(r.Out);
    for (const TNumberField& f : NumberFields()) {
      // A field added later is written only when it differs from the example.
      if (Omitted(*FindField(f.Key), u)) {
        EXPECT_FALSE(j["input"].contains(f.Key)) << f.Key;
        continue;
      }
      // Compared without tolerance: a file that stored too few digits would already fail here,
      // before the results are looked at.
      ASSERT_EQ(j["input"][f.Key].get<double>(), u.*f.Field) << i << " " << f.Key;
    }
    ASSERT_EQ(j["result"]["OK"].get<bool>(), window.OK) << i;
    // Must stop the test on a mismatch, as the loop uses the window's count to index the JSON
    // list.
    ASSERT_EQ(j["result"]["Provjere"].size(), window.Provjere.size());
    for (size_t k = 0; k < window.Provjere.size(); ++k) {
      EXPECT_EQ(j["result"]["Provjere"][k]["Ed"].get<double>(), window.Provjere[k].Ed) << i << " " << k;
      EXPECT_EQ(j["result"]["Provjere"][k]["Rd"].get<double>(), window.Provjere[k].Rd) << i << " " << k;
    }
    EXPECT_EQ(j["result"]["Masa"].get<double>(), window.Masa) << i;
  }
}

}  // namespace

namespace {

// Two φ32 main bars of the example are not anchored and no variant takes
// more of them: the wider search does, and every output says so.
TEST_F(Cli, WiderSearchIsNamedInEveryOutput) {
  TUlaz u;
  SetDefaultInput(u);
  // Fixes the main bar diameter and leaves the rest of the example as it is; the search may then
  // change the count but not the diameter.
  u.PhiM = 32;
  std::string error;
  ASSERT_TRUE(WriteProject(Path("w.kav"), u, error)) << error;
  TRun r = Run({Path("w.kav")});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The expected mass is calculated in this process and formatted to one decimal, so a change in
  // the design rules does not need a new number here.
  EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), "  Sve provjere su zadovoljene. Armatura ukupno " +
                                                   FormatNum(1,
                                                             [&] {
                                                               TRez d;
                                                               Calculate(u, d);
                                                               return d.Masa;
                                                             }()) +
                                                   " kg.  Armatura iz proširene pretrage.");
  r = Run({"--json", Path("w.kav")});
  const nlohmann::json j = nlohmann::json::parse(r.Out);
  EXPECT_TRUE(j["result"]["ProsirenaPretraga"].get<bool>());
  EXPECT_EQ(j["result"]["PhiM"], 32);
  EXPECT_GT(j["result"]["nM"].get<int>(), 2);
  r = Run({"--report", Path("w.rtf"), Path("w.kav")});
  // RTF writes a non-ASCII letter as \' and two hex digits of its code page byte, so the š of the
  // phrase is searched for as \'9a.
  EXPECT_NE(testsupport::Slurp(Path("w.rtf")).find("Armatura iz pro\\'9airene pretrage"), std::string::npos);
}

}  // namespace
