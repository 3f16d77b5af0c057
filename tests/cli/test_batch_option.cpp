// kavrok-cli --batch run as a real process: rows against single --json runs,
// pipes, files of the rows, atomic output, hostile and very long input.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "base/csv.h"
#include "base/numbers.h"
#include "exchange/step_parse.h"
#include "support/process.h"

using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

class BatchOption : public testsupport::TCliTest {
 protected:
  BatchOption() : TCliTest("kavrok-batch") {}
};

using Rows = std::vector<std::vector<std::string>>;

Rows Records(const std::string& csv) {
  std::istringstream in(csv);
  kavrok::TCsvCitac reader(in);
  Rows rows;
  kavrok::TCsvZapis z;
  while (reader.Next(z)) rows.push_back(z.Polja);
  return rows;
}

std::map<std::string, std::string> Named(const Rows& rows, size_t i) {
  std::map<std::string, std::string> m;
  for (size_t k = 0; k < rows[0].size(); ++k) m[rows[0][k]] = rows[i][k];
  return m;
}

std::string Comma(int decimals, double x) {
  std::string t = kavrok::FormatFixed(decimals, x);
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

// Varied designs over a subset of keys, in any order: passing, failing a
// check, rejected, inclined, with fixed diameters, from the wider search
// (400 kN, no variant passes; a fixed count).
const char* const kDesigns =
    "Pozicija;F1;h;Kosi;Beton;PhiM;Cnom;Lp;H;PhiV;nM\r\n"
    "POS 1;350;800;0;C30/37;0;30;150;70;0;\r\n"
    "POS 2;500,5;900;0;C35/45;0;35;150;100;0;\r\n"
    "POS 3;350;800;1;C30/37;0;30;150;70;0;\r\n"
    "POS 4;350;800;0;C30/37;0;30;300;70;0;\r\n"
    "POS 5;350;400;0;C30/37;0;30;150;70;0;\r\n"
    "POS 6;1200;800;0;C30/37;0;30;150;70;0;\r\n"
    "POS 7;250;700;0;C25/30;20;25;120;50;12;\r\n"
    "POS 8;350;800;0;C50/60;32;30;150;70;16;\r\n"
    "POS 9;400;800;0;C30/37;0;30;150;70;0;\r\n"
    "POS 10;350;800;0;C30/37;12;30;150;70;0;13\r\n";

}  // namespace

// Every row equals the single run of a project file with the same keys.
TEST_F(BatchOption, RowsEqualSingleJsonRuns) {
  const std::string in = Put("in.csv", kDesigns);
  TRun batch = Run({"--batch", in, "--out", Path("out.csv")});
  const Rows out = Records(testsupport::Slurp(Path("out.csv")));
  const Rows input = Records(kDesigns);
  ASSERT_EQ(out.size(), input.size()) << batch.Err;
  int worst = 0, wider = 0;
  for (size_t i = 1; i < input.size(); ++i) {
    std::string project = "[Ulaz]\r\n";
    for (size_t k = 0; k < input[0].size(); ++k) project += input[0][k] + "=" + input[i][k] + "\r\n";
    TRun single = Run({"--json", Put("p.kav", project)});
    const auto j = nlohmann::json::parse(single.Out)["result"];
    auto row = Named(out, i);
    const std::string where = input[i][0];
    worst = std::max(worst, single.Status);
    EXPECT_EQ(row["Status"], std::to_string(single.Status)) << where;
    if (!j["OK"].get<bool>()) {
      EXPECT_EQ(row["Poruke"].rfind(j["Greske"][0].get<std::string>().substr(0, 20), 0), 0u) << where;
      EXPECT_EQ(row["Masa"], "") << where;
      EXPECT_EQ(row["Prosirena"], "") << where;
      continue;
    }
    // The last column: whether the bars come from the wider search.
    EXPECT_EQ(row["Prosirena"], j["ProsirenaPretraga"].get<bool>() ? "1" : "0") << where;
    wider += row["Prosirena"] == "1";
    EXPECT_EQ(row["VEd"], Comma(2, j["VEd"])) << where;
    EXPECT_EQ(row["ZhEd"], Comma(2, j["ZhEd"])) << where;
    EXPECT_EQ(row["ZvkEd"], Comma(2, j["ZvkEd"])) << where;
    EXPECT_EQ(row["ZEd"], Comma(2, j["ZEd"])) << where;
    EXPECT_EQ(row["Masa"], Comma(2, j["Masa"])) << where;
    const std::pair<const char*, const char*> bars[] = {
        {"U-petlje", "H"}, {"Vilice kavroka", "V"}, {"Glavna armatura", "M"}, {"Vilice nosa", "K"}};
    for (const auto& [group, letter] : bars) {
      EXPECT_EQ(row[std::string(group) + " fi"], std::to_string(j[std::string("Phi") + letter].get<int>()))
          << where << " " << group;
      EXPECT_EQ(row[std::string(group) + " kom"], std::to_string(j[std::string("n") + letter].get<int>()))
          << where << " " << group;
    }
    // The governing check: the largest Ed/Rd (Rd/Ed for a lower limit).
    // A failing one is rounded up, so that it never reads as 1,000.
    double most = -1;
    bool passes = true;
    std::string governing;
    for (const auto& p : j["Provjere"]) {
      double ed = p["Ed"], rd = p["Rd"];
      double u = p["Manje"].get<bool>() ? ed / rd : rd / ed;
      if (u > most) most = u, governing = p["Opis"], passes = p["Zadovoljava"];
    }
    // Without a quotient (nothing where a lower limit asks something) it is said in words.
    const std::string expected = !std::isfinite(most) ? std::string(passes ? "nema zahtjeva" : "beskonačna")
                                 : passes             ? Comma(3, most)
                                          : Comma(3, std::max(std::ceil(most * 1000 - 1e-9), 1001.0) / 1000);
    EXPECT_EQ(row["Iskoristenost"], expected) << where;
    EXPECT_FALSE(governing.empty());
  }
  EXPECT_EQ(batch.Status, worst);
  EXPECT_EQ(worst, 2);
  EXPECT_EQ(wider, 4);  // POS 7 to POS 10: no variant passes, or a count is fixed
  EXPECT_EQ(Named(out, 1)["Prosirena"], "0");
  EXPECT_EQ(Named(out, 10)["Prosirena"], "1");
  EXPECT_EQ(out[0].back(), "Prosirena");
}

// "-" reads standard input and writes standard output: the same bytes as --out.
TEST_F(BatchOption, Pipes) {
  const std::string in = Put("in.csv", kDesigns);
  TRun file = Run({"--batch", in, "--out", Path("out.csv")});
  TRun pipe = Shell("cat " + testsupport::Quote(in) + " | " + testsupport::KavrokCli() + " --batch -");
  EXPECT_EQ(pipe.Status, file.Status);
  EXPECT_EQ(pipe.Out, testsupport::Slurp(Path("out.csv")));
  EXPECT_EQ(file.Out, "");
  // Without --out the rows go to standard output too.
  EXPECT_EQ(Run({"--batch", in}).Out, pipe.Out);
  // Messages name standard input.
  TRun bad = Shell("printf 'h;F1\\n8x0;350\\n' | " + testsupport::KavrokCli() + " --batch -");
  EXPECT_EQ(bad.Status, 2);
  EXPECT_EQ(bad.Err,
            "kavrok-cli: standardni ulaz: redak 2: vrijednost \"8x0\" ključa h ne može se pročitati.\n");
}

TEST_F(BatchOption, FilesOfEachRow) {
  const std::string in = Put("in.csv", std::string(kDesigns) + "POS 1;360;800;0;C30/37;0;30;150;70;0;\r\n" +
                                           "a/b;350;800;0;C30/37;0;30;150;70;0;\r\n");
  TRun r = Run({"--batch", in, "--out", Path("out.csv"), "--files", Path("files")});
  ASSERT_EQ(r.Status, 2) << r.Err;
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(Path("files"))) names.insert(e.path().filename().string());
  // Every row its project file; the valid ones also report, DXF and IFC.
  for (const char* stem :
       {"POS 1", "POS 2", "POS 3", "POS 4", "POS 7", "POS 8", "POS 9", "POS 10", "POS 1-2", "a_b"})
    for (const char* ext : {".kav", ".rtf", ".dxf", ".ifc"})
      EXPECT_TRUE(names.count(std::string(stem) + ext)) << stem << ext;
  for (const char* stem : {"POS 5", "POS 6"}) {
    EXPECT_TRUE(names.count(std::string(stem) + ".kav")) << stem;
    EXPECT_FALSE(names.count(std::string(stem) + ".rtf")) << stem;
  }
  EXPECT_EQ(names.size(), 10u * 4 + 2);
  // The project file of a row gives the row's design again, a fixed count too.
  const Rows written = Records(testsupport::Slurp(Path("out.csv")));
  for (size_t row : {2u, 10u}) {
    TRun again = Run({"--json", Path("files/" + written[row][0] + ".kav")});
    const auto j = nlohmann::json::parse(again.Out);
    EXPECT_EQ(Named(written, row)["Masa"], Comma(2, j["result"]["Masa"])) << row;
    EXPECT_EQ(Named(written, row)["Glavna armatura kom"], std::to_string(j["result"]["nM"].get<int>()))
        << row;
  }
  // No two files of the batch share an IFC identifier.
  std::set<std::string> ids;
  size_t count = 0;
  for (const std::string& name : names) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".ifc") continue;
    bool ok = false;
    for (const auto& e : steptest::ParseData(testsupport::Slurp(Path("files/" + name)), ok)) {
      const std::string& a = e.Attrs.empty() ? std::string() : e.Attrs[0];
      if (a.size() != 24 || a.front() != '\'') continue;
      ids.insert(a);
      ++count;
    }
    EXPECT_TRUE(ok) << name;
  }
  EXPECT_GT(count, 8u * 20);
  EXPECT_EQ(ids.size(), count);
}

TEST_F(BatchOption, OutputWrittenWholeOrNotAtAll) {
  const std::string keep = Put("out.csv", "earlier\n");
  TRun empty = Run({"--batch", Put("empty.csv", ""), "--out", keep});
  EXPECT_EQ(empty.Status, 2);
  EXPECT_EQ(empty.Err, "kavrok-cli: " + Path("empty.csv") + ": nema zaglavlja: tekst je prazan.\n");
  EXPECT_EQ(testsupport::Slurp(keep), "earlier\n");
  TRun noDir = Run({"--batch", Put("in.csv", kDesigns), "--out", Path("no/such/out.csv")});
  EXPECT_EQ(noDir.Status, 3);
  EXPECT_NE(noDir.Err.find("no/such/out.csv"), std::string::npos);
  TRun missing = Run({"--batch", Path("missing.csv")});
  EXPECT_EQ(missing.Status, 3);
  EXPECT_NE(missing.Err.find("ne može se otvoriti"), std::string::npos);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(BatchOption, WrongCombinations) {
  const std::string in = Put("in.csv", kDesigns);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--out", "x.csv"}, "kavrok-cli: opcija --out vrijedi samo uz opciju --batch.\n"},
      {{"--files", "d"}, "kavrok-cli: opcija --files vrijedi samo uz opciju --batch.\n"},
      {{"--batch", in, "--json"}, "kavrok-cli: opcija --batch ne može se zadati zajedno s opcijom --json.\n"},
      {{"--batch", in, "p.kav"},
       "kavrok-cli: --batch ne prima projektnu datoteku (\"p.kav\"); ključevi se "
       "zadaju u zaglavlju CSV-a.\n"},
  };
  for (const Case& c : cases) {
    TRun r = Run(c.args);
    EXPECT_EQ(r.Status, 64) << c.message;
    EXPECT_EQ(r.Err.substr(0, std::string(c.message).size()), c.message);
  }
}

// A progress bar on a terminal only.
TEST_F(BatchOption, ProgressBarOnATerminal) {
  std::string csv = "h;F1\n";
  for (int i = 0; i < 20000; ++i) csv += "800;350\n";
  const std::string in = Put("in.csv", csv);
  TRun tty = Shell("script -qec " +
                   testsupport::Quote(testsupport::KavrokCli() + " --batch " + testsupport::Quote(in) +
                                      " --out " + testsupport::Quote(Path("o.csv"))) +
                   " /dev/null");
  EXPECT_EQ(tty.Status, 0) << tty.Err;
  EXPECT_NE(tty.Out.find("] 100 %  20000 redaka"), std::string::npos) << tty.Out.substr(0, 300);
  TRun file = Run({"--batch", in, "--out", Path("o2.csv")});
  EXPECT_EQ(file.Err, "");
}

// A million rows through a pipe: all of them come out, in bounded memory.
TEST_F(BatchOption, MillionRowsStreamed) {
  const std::string command = "{ printf 'Pozicija;h;F1\\n'; yes 'P;1;350' | head -n 1000000; } | " +
                              testsupport::KavrokCli() + " --batch - | wc -l";
  TRun r = Shell(command);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out, "1000001\n");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer keeps freed memory: the memory bound holds for the plain build";
#endif
  struct rusage ru;
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &ru), 0);
  EXPECT_LT(ru.ru_maxrss, 64 * 1024) << "largest child in KiB";
}
