// Batches in process: rows in input order on any number of threads, bad rows
// reported with their line, names of the rows' files.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/csv.h"
#include "base/numbers.h"
#include "design/design.h"
#include "design/figures.h"
#include "project/project.h"
#include "runs/batch.h"
#include "support/random_input.h"

using namespace kavrok;
using namespace testsupport;

namespace {

struct TRun {
  TBatchOutcome Ishod;
  std::string Out, Err;
};

TRun Batch(const std::string& csv, TBatch s = {}) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  TRun r;
  r.Ishod = RunBatch(in, out, err, s);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

std::vector<std::vector<std::string>> Records(const std::string& csv) {
  std::istringstream in(csv);
  TCsvCitac reader(in);
  std::vector<std::vector<std::string>> rows;
  TCsvZapis z;
  while (reader.Next(z)) rows.push_back(z.Polja);
  return rows;
}

// Every key of the project file, and `n` random designs written with them.
std::string RandomCsv(int n, uint64_t seed) {
  Random g(seed);
  std::string csv;
  for (int k = 0; k < ProjectKeyCount(); ++k) csv += std::string(k ? ";" : "") + ProjectKeyName(k);
  csv += "\r\n";
  for (int i = 0; i < n; ++i) {
    TUlaz u = i % 4 == 3 ? Broken(g) : Sensible(g);
    u.Pozicija = "P" + std::to_string(i);
    u.Beton = ConcreteClassItems()[static_cast<size_t>(g.Int(0, 6))];
    for (int k = 0; k < ProjectKeyCount(); ++k) {
      std::string cell;
      AppendCsvField(cell, ProjectKeyText(k, u, true), ';');
      csv += (k ? ";" : "") + cell;
    }
    csv += "\r\n";
  }
  return csv;
}

size_t Column(const std::vector<std::string>& header, const std::string& name) {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  ADD_FAILURE() << "no column " << name;
  return 0;
}

}  // namespace

// Whatever the threads and blocks, the output is the same, row for row.
TEST(Batch, OrderIndependentOfThreads) {
  const std::string csv = RandomCsv(300, 21);
  TBatch one;
  one.Niti = 1;
  const TRun reference = Batch(csv, one);
  EXPECT_EQ(reference.Ishod.Redaka, 300u);
  for (int threads : {2, 4}) {
    for (int block : {1, 7, 256}) {
      TBatch s;
      s.Niti = threads;
      s.Blok = block;
      const TRun r = Batch(csv, s);
      EXPECT_EQ(r.Out, reference.Out) << threads << " threads, blocks of " << block;
      EXPECT_EQ(r.Err, reference.Err);
      EXPECT_EQ(r.Ishod.Status, reference.Ishod.Status);
    }
  }
}

// Each row is the calculation of its input as a project file gives it.
TEST(Batch, RowsAreTheirDesigns) {
  const std::string csv = RandomCsv(200, 22);
  const auto in = Records(csv);
  const auto out = Records(Batch(csv).Out);
  ASSERT_EQ(out.size(), in.size());
  const auto& header = out[0];
  const size_t status = Column(header, "Status"), mass = Column(header, "Masa"),
               phiM = Column(header, "Glavna armatura fi"), nM = Column(header, "Glavna armatura kom"),
               zEd = Column(header, "ZEd");
  int worst = 0;
  std::set<int> seen;
  for (size_t i = 1; i < in.size(); ++i) {
    std::string file = "[Ulaz]\r\n";
    for (size_t k = 0; k < in[0].size(); ++k) file += in[0][k] + "=" + in[i][k] + "\r\n";
    TUlaz u;
    std::string error;
    ASSERT_TRUE(ParseProjectBytes(file, "x", u, error));
    NormalizeLikeControls(u);
    TRez r;
    Calculate(u, r);
    const auto& row = out[i];
    // Broken inputs write values no number parser reads ("nan", "inf"): the
    // project file keeps the example's value for them, a batch refuses the row.
    bool unreadable = false;
    for (size_t k = 0; k < in[i].size(); ++k) {
      TUlaz scratch;
      unreadable =
          unreadable || (!in[i][k].empty() && !SetProjectKey(ProjectKeyIndex(in[0][k]), in[i][k], scratch));
    }
    if (unreadable) {
      EXPECT_EQ(row[status], "2") << i;
      EXPECT_NE(row[Column(header, "Poruke")].find("ne može se pročitati"), std::string::npos) << i;
      continue;
    }
    EXPECT_EQ(row[status], std::to_string(DesignStatus(r))) << i;
    seen.insert(DesignStatus(r));
    worst = std::max(worst, DesignStatus(r));
    if (!r.OK) continue;
    EXPECT_EQ(row[phiM], std::to_string(r.PhiM)) << i;
    EXPECT_EQ(row[nM], std::to_string(r.nM)) << i;
    std::string m = FormatFixed(2, r.Masa), z = FormatFixed(2, r.ZEd);
    m[m.find('.')] = ',';
    z[z.find('.')] = ',';
    EXPECT_EQ(row[mass], m) << i;
    EXPECT_EQ(row[zEd], z) << i;
  }
  EXPECT_EQ(seen.size(), 3u);  // all three outcomes occur
  EXPECT_GE(Batch(csv).Ishod.Status, worst);
}

TEST(Batch, HostileText) {
  // Nothing to read: a message, nothing written.
  for (const std::string& csv : {std::string(""), std::string("\r\n\r\n"), std::string("\xFF\xFE", 2)}) {
    TRun r = Batch(csv);
    EXPECT_NE(r.Ishod.Greska, "");
    EXPECT_EQ(r.Out, "");
  }
  // A header alone: the header of the output, no rows.
  TRun header = Batch("\xEF\xBB\xBFh;F1\r\n");
  EXPECT_EQ(header.Ishod.Greska, "");
  EXPECT_EQ(header.Ishod.Redaka, 0u);
  EXPECT_EQ(header.Ishod.Status, 0);
  EXPECT_EQ(header.Out.rfind("\xEF\xBB\xBFh;F1;Status;Poruke;", 0), 0u) << header.Out;
  EXPECT_EQ(Records(header.Out).size(), 1u);

  // Bad rows are reported with their line and never stop the batch.
  TBatch s;
  s.Prefiks = "p: ";
  TRun r =
      Batch("Pozicija;h;F1\nA;800;350\nB;8x0;350\nC;800\n\nD;800;350;1\nE;\"800\";\"35\"0\nF;800;350\n", s);
  EXPECT_EQ(r.Ishod.Status, 2);
  EXPECT_EQ(r.Ishod.Redaka, 6u);
  EXPECT_EQ(r.Ishod.Losih, 4u);
  EXPECT_EQ(r.Err,
            "p: redak 3: vrijednost \"8x0\" ključa h ne može se pročitati.\n"
            "p: redak 4: ima 2 polja, a zaglavlje 3.\n"
            "p: redak 6: ima 4 polja, a zaglavlje 3.\n"
            "p: redak 7: iza zatvorenog navodnika slijedi tekst u istom polju.\n");
  const auto rows = Records(r.Out);
  ASSERT_EQ(rows.size(), 7u);
  const size_t status = Column(rows[0], "Status"), poruke = Column(rows[0], "Poruke");
  const char* expected[] = {"0", "2", "2", "2", "2", "0"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows[i + 1][status], expected[i]) << i;
  EXPECT_EQ(rows[2][0], "B");
  EXPECT_EQ(rows[2][1], "8x0");  // the bad row keeps what it held
  EXPECT_EQ(rows[2][poruke], "redak 3: vrijednost \"8x0\" ključa h ne može se pročitati.");
  EXPECT_EQ(rows[6][0], "F");

  // An unknown or repeated key spoils every row, and is reported once.
  TRun unknown = Batch("h;Fl;h\n800;350;800\n900;350;900\n", s);
  EXPECT_EQ(unknown.Ishod.Status, 2);
  EXPECT_EQ(unknown.Err,
            "p: redak 1: zaglavlje: nepoznat ključ \"Fl\" u stupcu 2; ključ \"h\" ponavlja se u stupcu 3.\n");
  const auto bad = Records(unknown.Out);
  ASSERT_EQ(bad.size(), 3u);
  EXPECT_EQ(bad[1][Column(bad[0], "Status")], "2");
  EXPECT_EQ(bad[2][Column(bad[0], "Poruke")],
            "redak 3: zaglavlje: nepoznat ključ \"Fl\" u stupcu 2; ključ \"h\" ponavlja se u stupcu 3.");
}

// Values as the design used them; empty cells take the example's values.
TEST(Batch, InputEchoedAsDesigned) {
  TRun semicolon = Batch("Cnom;Cot;h;Beton;PhiM;Kosi\n32,4;1,234;812,5;c35/45;18;\n");
  auto rows = Records(semicolon.Out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(
      std::vector<std::string>(rows[1].begin(), rows[1].begin() + 6),
      (std::vector<std::string>{"32", "1,23", "812", "C35/45", "0", "0"}));  // h to whole mm, halves to even
  TRun comma = Batch("h,F1\n812.5,350\n");
  rows = Records(comma.Out);
  EXPECT_EQ(rows[1][0], "812");
  EXPECT_EQ(rows[1][Column(rows[0], "Masa")].find(','), std::string::npos);
  // Code page 1250 in, code page 1250 out.
  TRun cp = Batch("Pozicija;h\n\xC8vor;800\n");
  EXPECT_EQ(cp.Out.find("\r\n\xC8vor;800;0;"), cp.Out.find("\r\n")) << cp.Out;
}

TEST(Batch, FilesNamedSafelyAndOnce) {
  std::mutex m;
  std::vector<std::string> names;
  TBatch s;
  s.Niti = 3;
  s.Blok = 2;
  s.Datoteke = [&](const TUlaz&, const TRez&, const std::string& name) {
    std::lock_guard<std::mutex> lock(m);
    names.push_back(name);
    return std::string();
  };
  TRun r = Batch("Pozicija;h\nPOS 1;800\npos 1;800\nPOS 1;900\na/b:c;800\n;800\n..;800\nCON;800\nx;abc\n", s);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"POS 1", "POS 1-3", "_CON", "a_b_c", "pos 1-2", "redak-6", "redak-7"}));
  EXPECT_EQ(r.Ishod.Losih, 1u);  // no files for a row that cannot be read
}

TEST(Batch, SafeFileName) {
  struct Case {
    const char* text;
    const char* safe;
  } cases[] = {
      {"POS 1 - kavrok grede", "POS 1 - kavrok grede"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
      {"  .skriveno. ", "skriveno"},
      {"", "zamjena"},
      {"...", "zamjena"},
      {"Greda Č-3", "Greda Č-3"},
      {"nul.txt", "_nul.txt"},
      {"COM1", "_COM1"},
      {"tab\there", "tab_here"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.text, "zamjena"), c.safe) << c.text;
  // Long names are cut at 100 bytes, never inside a character.
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += "Č";
  const std::string cut = SafeFileName(longName, "z");
  EXPECT_EQ(cut.size(), 100u);
  EXPECT_EQ(cut, longName.substr(0, 100));
}
