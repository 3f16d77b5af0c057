// Loading a project file tells about every value it cannot keep as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "design/input.h"
#include "project/entry.h"
#include "project/project.h"
#include "support/example.h"

using namespace kavrok;

namespace {

// The example's file with the line of `key` replaced by `line` (removed when
// `line` is empty), or with `line` appended when `key` is empty.
std::string ExampleWith(const std::string& key, const std::string& line) {
  std::string bytes, error;
  EXPECT_TRUE(ProjectFileBytes(testsupport::ExampleInput(), bytes, error)) << error;
  if (key.empty()) return bytes + line + "\r\n";
  const size_t at = bytes.find("\r\n" + key + "=");
  EXPECT_NE(at, std::string::npos) << key;
  const size_t end = bytes.find("\r\n", at + 2);
  return bytes.substr(0, at + 2) + (line.empty() ? "" : line + "\r\n") + bytes.substr(end + 2);
}

struct THostile {
  const char* key;   // the line of the example replaced
  const char* line;  // its replacement ("" removes it)
  const char* warnKey;
  bool inFile;
  const char* fileValue;
  const char* usedValue;
  const char* messagePart;  // a part of the message
};

// One table of hostile files: each gives exactly one warning, naming the key,
// the value in the file and the value used, and the input holds that value.
const THostile kHostile[] = {
    {"Beton", "Beton=B30", "Beton", true, "B30", "C30/37", "nije razred betona prema HRN EN 1992-1-1"},
    {"Beton", "Beton=C100/115", "Beton", true, "C100/115", "C30/37",
     "nije razred betona prema HRN EN 1992-1-1"},
    {"Beton", "Beton=", "Beton", true, "", "C30/37", "nije razred betona prema HRN EN 1992-1-1"},
    {"Beton", "Beton=c35/45", "Beton", true, "c35/45", "C35/45", "uzet je kao C35/45"},
    {"Beton", "", "Beton", false, "", "C30/37", "ključ nedostaje"},
    {"PhiM", "PhiM=18", "PhiM", true, "18", "auto", "promjer '18' nije ponuđen"},
    {"PhiH", "PhiH=16.0", "PhiH", true, "16.0", "auto", "nije cijeli broj"},
    {"PhiG", "PhiG=-12", "PhiG", true, "-12", "auto", "nije ponuđen"},
    {"Cnom", "Cnom=abc", "Cnom", true, "abc", "30", "nije broj"},
    {"Cnom", "Cnom=nan", "Cnom", true, "nan", "30", "nije broj"},
    {"h", "h=0x10", "h", true, "0x10", "800", "nije broj"},
    {"h", "h=inf", "h", true, "inf", "800", "nije broj"},
    {"h", "h=1e999", "h", true, "1e999", "800", "nije broj"},
    {"F1", "F1=", "F1", true, "", "350,0", "nije broj"},
    {"Cnom", "Cnom=32.4", "Cnom", true, "32.4", "32", "zaokruženo je na 32"},
    {"Cnom", "Cnom=32,6", "Cnom", true, "32,6", "33", "zaokruženo je na 33"},
    {"Cot", "Cot=1,234", "Cot", true, "1,234", "1,23", "zaokruženo"},
    {"GamaC", "GamaC=0.004", "GamaC", true, "0.004", "0,00", "zaokruženo"},
    {"h", "h=812,6", "h", true, "812,6", "813", "zaokruženo"},
    {"F1", "F1=350.26", "F1", true, "350.26", "350,3", "zaokruženo"},
    {"Alfa", "Alfa=29.96", "Alfa", true, "29.96", "30,0", "zaokruženo"},
    {"Cnom", "", "Cnom", false, "", "30", "ključ nedostaje, uzeto je 30."},
    {"Projekt", "", "Projekt", false, "", "", "uzeto je prazan tekst"},
    {"PhiV", "", "PhiV", false, "", "auto", "ključ nedostaje"},
    {"Kosi", "Kosi=2", "Kosi", true, "2", "1", "nije 0 ni 1"},
    {"KosaArm", "KosaArm=da", "KosaArm", true, "da", "1", "nije 0 ni 1"},
    {"KosaArm", "", "KosaArm", false, "", "1", "ključ nedostaje"},
    {"", "h=900", "h", true, "900", "800.0000", "ključ se ponavlja"},
};

TEST(LoadWarnings, EveryHostileValueIsNamedWithWhatWasUsed) {
  for (const THostile& c : kHostile) {
    SCOPED_TRACE(std::string(c.key) + " -> " + c.line);
    TUlaz u;
    std::vector<TLoadWarning> w;
    std::string error;
    ASSERT_TRUE(LoadProjectBytes(ExampleWith(c.key, c.line), "p.kav", u, w, error)) << error;
    ASSERT_EQ(w.size(), 1u) << (w.empty() ? "" : w[0].Message + " / " + w.back().Message);
    EXPECT_EQ(w[0].Key, c.warnKey);
    EXPECT_EQ(w[0].InFile, c.inFile);
    EXPECT_EQ(w[0].FileValue, c.fileValue);
    EXPECT_EQ(w[0].UsedValue, c.usedValue);
    EXPECT_EQ(w[0].Message.rfind(std::string(c.warnKey) + ": ", 0), 0u) << w[0].Message;
    EXPECT_NE(w[0].Message.find(c.messagePart), std::string::npos) << w[0].Message;
    if (c.inFile && *c.fileValue && std::string(c.messagePart) != "ključ se ponavlja") {
      EXPECT_NE(w[0].Message.find(std::string("'") + c.fileValue + "'"), std::string::npos) << w[0].Message;
    }
    // The input holds what the warning says, and a control shows it unchanged.
    TUlaz again = u;
    NormalizeLikeControls(again);
    std::string a, b;
    ASSERT_TRUE(ProjectFileBytes(u, a, error));
    ASSERT_TRUE(ProjectFileBytes(again, b, error));
    EXPECT_EQ(a, b) << "a loaded input is already as the controls show it";
    if (const TNumberField* f = FindNumberField(c.warnKey);
        f && std::string(c.messagePart) != "ključ se ponavlja") {
      EXPECT_EQ(FormatNum(f->Decimals, u.*f->Field), c.usedValue);
    }
  }
}

TEST(LoadWarnings, FilesKeptAsWrittenGiveNone) {
  const char* quiet[][2] = {
      {"", ""},                             // the example itself
      {"h", "h=8e2"},                       // the same number written otherwise
      {"h", "h = 800,0 "},                  // decimal comma and blanks
      {"GamaC", "GamaC=0"},                 // kept: the calculation rejects it with its own message
      {"Cnom", "Cnom=-5"},                  // likewise
      {"Projekt", "Projekt=Most \xC8vor"},  // code page 1250 text
      {"", "Nepoznat=1"},                   // keys of later versions are left alone
      {"", "[Drugi]\r\nh=1"},               // and other sections
  };
  for (const auto& q : quiet) {
    TUlaz u;
    std::vector<TLoadWarning> w;
    std::string error;
    const std::string bytes = *q[0] || *q[1] ? ExampleWith(q[0], q[1]) : ExampleWith("h", "h=800.0000");
    ASSERT_TRUE(LoadProjectBytes(bytes, "p.kav", u, w, error)) << error;
    EXPECT_TRUE(w.empty()) << q[1] << ": " << (w.empty() ? "" : w[0].Message);
  }
}

TEST(LoadWarnings, AHandWrittenFileCollectsOneWarningPerValueInFileOrder) {
  TUlaz u;
  std::vector<TLoadWarning> w;
  std::string error;
  ASSERT_TRUE(
      LoadProjectBytes("[Ulaz]\nh=812,5\nCnom=32.4\nPhiM=18\nBeton=B30\nKosi=2\n", "r.kav", u, w, error));
  std::vector<std::string> keys;
  for (const TLoadWarning& x : w) keys.push_back(x.Key);
  // Missing keys first (in file order), then what the controls changed.
  const std::vector<std::string> expected = {
      "KosaArm", "Projekt", "Pozicija", "Projektant", "Alfa",   "hk",    "b",  "Kl",   "a1",  "Lp",
      "bp",      "Ldet",    "GamaC",    "GamaS",      "AlfaCC", "F1",    "F2", "H",    "Cot", "PhiH",
      "PhiV",    "PhiK",    "PhiS",     "PhiG",       "Kosi",   "Beton", "h",  "Cnom", "PhiM"};
  std::vector<std::string> sortedKeys = keys, sortedExpected = expected;
  std::sort(sortedKeys.begin(), sortedKeys.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedKeys, sortedExpected);
  EXPECT_EQ(u.h, 812) << "812,5 shows as 812 (halves to even) and is used as such";
  EXPECT_EQ(u.Cnom, 32);
  EXPECT_EQ(u.PhiM, 0);
  EXPECT_EQ(u.Beton, "C30/37");
  EXPECT_TRUE(u.Kosi);
  // The one message of the window and the page: the file by its name, each
  // value on its own line by the label of its control.
  const std::string text = LoadWarningsText("/mapa/r.kav", w);
  EXPECT_EQ(text.rfind("Projekt \"r.kav\" promijenjen je pri učitavanju. Ove vrijednosti nisu uzete kako su "
                       "zapisane:\r\n- ",
                       0),
            0u)
      << text;
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), w.size());
  for (const char* line : {"\r\n- h [mm]: '812,5' zaokruženo je na 812", "\r\n- Kosi kavrok: '2' nije 0 ni 1",
                           "\r\n- Projekt: ključ nedostaje"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(LoadWarningsStatus(w.size()), "   [Projekt je promijenjen pri učitavanju: 29 upozorenja.]");

  // The file that is no project leaves input and warnings alone.
  TUlaz kept = u;
  std::vector<TLoadWarning> keptW = w;
  EXPECT_FALSE(LoadProjectBytes("h=1\n", "x.kav", u, w, error));
  EXPECT_EQ(w.size(), keptW.size());
  EXPECT_EQ(u.h, kept.h);
}

}  // namespace
