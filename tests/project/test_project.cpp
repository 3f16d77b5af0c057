/*
 * Checks project files in both directions: a TUlaz becomes bytes or a file on disk, and bytes or a
 * file become a TUlaz again. The fixture gives a test its own temporary directory, and one fixed
 * text of the example serves as the expected output and as the old file that a refused save must
 * leave alone. Tests that go through ParseProjectBytes or ReadProject see values as the file has
 * them, while NormalizeLikeControls, tested on its own further down, brings them to what the
 * controls can show. LoadProjectBytes is used where the warnings matter as well. A helper repeats
 * a write in a child process without root's rights, so that directory permissions really count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "design/input.h"
#include "project/project.h"
#include "support/example.h"
#include "support/process.h"

using namespace kavrok;
namespace fs = std::filesystem;
using testsupport::Slurp;

namespace {

using testsupport::ExampleInput;

// The exact bytes of a saved example: keys in their fixed order, CR LF after each line, four
// decimals for measures and plain integers for flags and diameters. An empty text such as
// Projektant still gets its line. A change of order, key or number format in the writer breaks the
// comparisons with this text.
const char kExampleFile[] =
    "[Ulaz]\r\n"
    "Kosi=0\r\nKosaArm=1\r\nBeton=C30/37\r\nProjekt=Primjer\r\nPozicija=POS 1 - kavrok grede\r\n"
    "Projektant=\r\nAlfa=30.0000\r\nh=800.0000\r\nhk=450.0000\r\nb=400.0000\r\nKl=300.0000\r\n"
    "a1=150.0000\r\nLp=150.0000\r\nbp=300.0000\r\nLdet=0.0000\r\nGamaC=1.5000\r\nGamaS=1.1500\r\n"
    "AlfaCC=1.0000\r\nCnom=30.0000\r\nF1=350.0000\r\nF2=0.0000\r\nH=70.0000\r\nCot=1.2500\r\n"
    "PhiH=0\r\nPhiV=0\r\nPhiM=0\r\nPhiK=0\r\nPhiS=0\r\nPhiG=0\r\n";

// Tests that touch the disk stay inside dir_, so they can run side by side and leave nothing
// behind.
class ProjectFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("kavrok-project");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    // A test may have taken the write permission from a directory, and then an ordinary user could
    // not delete what lies in it. The owner's rights are therefore given back before remove_all.
    // The calls take an error code, so a failed cleanup throws nothing out of TearDown.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    // The body runs for a directory before the iterator steps into it, so its rights are restored
    // in time for the descent.
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps CR, LF and NUL as given. The stream is a temporary that closes at the end of
  // the statement, so the bytes are in the file when Put returns.
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Reads `bytes` as a project file into an input that starts as the example.
  static TUlaz Load(const std::string& bytes) {
    TUlaz u;
    SetDefaultInput(u);
    std::string error;
    // A fatal ASSERT cannot stand in a function that returns a value. A failed parse is therefore
    // recorded and the test goes on with whatever u holds.
    EXPECT_TRUE(ParseProjectBytes(bytes, "p.kav", u, error)) << error;
    return u;
  }
  fs::path dir_;
};

TEST_F(ProjectFile, ExampleIsWrittenByteForByte) {
  std::string error;
  ASSERT_TRUE(WriteProject(Path("primjer.kav"), ExampleInput(), error)) << error;
  EXPECT_EQ(Slurp(Path("primjer.kav")), kExampleFile);
}

// Each stored field gets a value other than the example's, and the file is read into an input that
// starts as the example. A key lost on the way would show up as the example's value.
TEST_F(ProjectFile, RoundTripKeepsEveryStoredField) {
  TUlaz u = ExampleInput();
  u.Projekt = "Most";
  u.Pozicija = "POS 7";
  u.Projektant = "Ana";
  u.Kosi = true;
  u.KosaArm = false;
  u.Beton = "C40/50";
  u.Alfa = 25.5;
  u.h = 900;
  u.hk = 500;
  u.b = 350;
  u.Kl = 320;
  u.a1 = 140;
  u.Lp = 120;
  u.bp = 250;
  u.Ldet = 1200;
  u.GamaC = 1.35;
  u.GamaS = 1.05;
  u.AlfaCC = 0.85;
  u.Cnom = 35;
  // No number here has more than four decimals, so the stored form loses nothing and the values
  // come back equal.
  u.F1 = 420.25;
  u.F2 = 12.5;
  u.H = 84;
  u.Cot = 2;
  u.PhiH = 14;
  u.PhiV = 12;
  u.PhiM = 25;
  u.PhiK = 10;
  u.PhiS = 8;
  u.PhiG = 16;
  std::string error, first, second;
  ASSERT_TRUE(WriteProject(Path("a.kav"), u, error)) << error;
  TUlaz back = ExampleInput();
  ASSERT_TRUE(ReadProject(Path("a.kav"), back, error)) << error;
  // "h" and "H" are two keys.
  EXPECT_EQ(back.h, 900);
  EXPECT_EQ(back.H, 84);
  EXPECT_TRUE(back.Kosi);
  EXPECT_FALSE(back.KosaArm);
  EXPECT_EQ(back.Projektant, "Ana");
  EXPECT_EQ(back.Beton, "C40/50");
  EXPECT_EQ(back.AlfaCC, 0.85);
  EXPECT_EQ(back.PhiG, 16);
  // Comparing the written bytes of both inputs covers all the keys in them, also those not checked
  // one by one above.
  ASSERT_TRUE(ProjectFileBytes(u, first, error));
  ASSERT_TRUE(ProjectFileBytes(back, second, error));
  EXPECT_EQ(first, second);
}

// The keys of the bearing, the actions and the service checks are written
// only when they differ from the example's values, after the others; a file
// without them is read without a word; with actions F1, F2 and H hold the
// design values they give, so that a reader of design values alone designs
// the same beam.
TEST_F(ProjectFile, AddedKeysOnlyWhenSet) {
  TUlaz u = ExampleInput();
  u.Lezaj = 1;
  u.Djelovanja = 1;
  // With Gk1 = 150 and Qk1 = 100 the expected F1 is 0.85 * 1.35 * 150 + 150 = 172.125 + 150 =
  // 322.125, and H is 0.2 * 322.125 = 64.425. These replace the example's 350 and 70 in the file.
  u.Gk1 = 150;
  u.Qk1 = 100;
  u.KategorijaQ = 1;
  u.Kombinacija = 1;
  std::string bytes, error;
  ASSERT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
  const std::string base(kExampleFile);
  // Up to F1 the file must equal the example's. F1 and H differ because they are computed from the
  // actions.
  const std::string head = base.substr(0, base.find("F1="));
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_NE(bytes.find("F1=322.1250\r\nF2=0.0000\r\nH=64.4250\r\n"), std::string::npos) << bytes;
  // Comparing from PhiG to the end of the file fixes the order of the added keys and shows that
  // nothing follows them.
  EXPECT_EQ(bytes.substr(bytes.find("PhiG=0\r\n")),
            "PhiG=0\r\nLezaj=1\r\nDjelovanja=1\r\nGk1=150.0000\r\nQk1=100.0000\r\nKategorijaQ=1\r\n"
            "Kombinacija=1\r\n");

  TUlaz back;
  std::vector<TLoadWarning> warnings;
  ASSERT_TRUE(LoadProjectBytes(bytes, "p.kav", back, warnings, error)) << error;
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front().Message;
  EXPECT_EQ(back.Lezaj, 1);
  EXPECT_EQ(back.Gk1, 150);
  EXPECT_DOUBLE_EQ(back.F1, 322.125);
  EXPECT_DOUBLE_EQ(back.H, 0.2 * 322.125);

  // Hand-edited actions: the design values follow them, not the stale F1.
  std::string edited = bytes;
  // Only Gk1 is changed, so the file still says F1=322.1250, which no longer fits the actions. The
  // text found is 12 characters long.
  edited.replace(edited.find("Gk1=150.0000"), 12, "Gk1=200.0000");
  ASSERT_TRUE(LoadProjectBytes(edited, "p.kav", back, warnings, error)) << error;
  EXPECT_TRUE(warnings.empty());
  // 0.85 * 1.35 * 200 + 150 = 229.5 + 150 = 379.5, not the 322.125 that the file still holds.
  EXPECT_DOUBLE_EQ(back.F1, 0.85 * 1.35 * 200 + 150);

  // An option the lists do not have.
  edited = bytes;
  edited.replace(edited.find("KategorijaQ=1"), 13, "KategorijaQ=12");
  ASSERT_TRUE(LoadProjectBytes(edited, "p.kav", back, warnings, error)) << error;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].Message, "KategorijaQ: '12' nije ponuđena mogućnost (0 do 9), uzeto je 0 (A).");
  EXPECT_EQ(back.KategorijaQ, 0);

  // The example's file has none of them and loads as before.
  ASSERT_TRUE(LoadProjectBytes(kExampleFile, "p.kav", back, warnings, error)) << error;
  // The list still held the warning about KategorijaQ, so this also shows that a successful load
  // replaces the list instead of adding to it.
  EXPECT_TRUE(warnings.empty());
  // The input held actions from the loads before. Full equality shows that keys missing from a
  // file go back to their defaults and do not keep old values.
  EXPECT_EQ(back, ExampleInput());
}

// The fixed counts of the bar groups: written last and only when set, read
// without a word when missing, a value that is no count named and taken as 0.
TEST_F(ProjectFile, FixedCountsOnlyWhenSet) {
  TUlaz u = ExampleInput();
  // 12 is a diameter offered for PhiM, so loading keeps it without a warning and the loaded input
  // can equal u.
  u.PhiM = 12;
  u.nH = 3;
  u.nM = 13;
  std::string bytes, error;
  ASSERT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
  EXPECT_EQ(bytes.substr(bytes.find("PhiH=0\r\n")),
            "PhiH=0\r\nPhiV=0\r\nPhiM=12\r\nPhiK=0\r\nPhiS=0\r\nPhiG=0\r\nnH=3\r\nnM=13\r\n");
  TUlaz back;
  std::vector<TLoadWarning> warnings;
  ASSERT_TRUE(LoadProjectBytes(bytes, "p.kav", back, warnings, error)) << error;
  EXPECT_TRUE(warnings.empty()) << warnings.front().Message;
  EXPECT_EQ(back, u);

  // A negative number, a word and a fraction. Each edit starts from the untouched bytes, so
  // exactly one warning is due, and the neighbouring nH must keep its 3.
  for (const char* value : {"-2", "tri", "3.5"}) {
    std::string edited = bytes;
    edited.replace(edited.find("nM=13"), 5, std::string("nM=") + value);
    ASSERT_TRUE(LoadProjectBytes(edited, "p.kav", back, warnings, error)) << error;
    ASSERT_EQ(warnings.size(), 1u) << value;
    EXPECT_EQ(warnings[0].Message,
              std::string("nM: '") + value + "' nije broj šipki, uzeto je 0 (automatski).");
    EXPECT_EQ(back.nM, 0) << value;
    EXPECT_EQ(back.nH, 3) << value;
  }
}

TEST_F(ProjectFile, NumbersAreStoredWithFourDecimals) {
  TUlaz u = ExampleInput();
  u.h = 812.345678;
  // Rounded to four decimals this is zero, and it must be written without a sign; plain printf
  // formatting would give -0.0000.
  u.F2 = -0.00001;
  std::string bytes, error;
  ASSERT_TRUE(ProjectFileBytes(u, bytes, error));
  EXPECT_NE(bytes.find("\r\nh=812.3457\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nF2=0.0000\r\n"), std::string::npos);
  // Parsing alone does not round to whole millimetres, so 812.3457 comes back and not 812.
  EXPECT_DOUBLE_EQ(Load(bytes).h, 812.3457);
}

TEST_F(ProjectFile, HandWrittenValues) {
  // Bare LF line ends, blanks and tabs around key and value, a decimal comma and an exponent are
  // all accepted. Kosi=2 reads as true. PhiM=18 and the empty Beton stay as written, because
  // parsing does not compare them with the lists of the controls; NormalizeLikeControls does that.
  TUlaz u = Load("[Ulaz]\nh = 812,5 \nH=1e2\nKosi=2\nPhiM=18\nCot=\t1,75\t\nBeton=\n");
  EXPECT_EQ(u.h, 812.5);
  EXPECT_EQ(u.H, 100);
  EXPECT_TRUE(u.Kosi);
  EXPECT_EQ(u.PhiM, 18);
  EXPECT_EQ(u.Cot, 1.75);
  EXPECT_EQ(u.Beton, "");
}

TEST_F(ProjectFile, MissingKeysKeepTheExampleAndClearTheTexts) {
  TUlaz u = Load("[Ulaz]\r\nh=900\r\n");
  EXPECT_EQ(u.h, 900);
  // The three free texts become empty when their keys are missing, while Beton, also a string,
  // falls back to C30/37.
  EXPECT_EQ(u.Projekt, "");
  EXPECT_EQ(u.Pozicija, "");
  EXPECT_EQ(u.Projektant, "");
  EXPECT_EQ(u.Beton, "C30/37");
  EXPECT_FALSE(u.Kosi);
  EXPECT_TRUE(u.KosaArm);
  EXPECT_EQ(u.hk, 450);
  EXPECT_EQ(u.H, 70);
  EXPECT_EQ(u.GamaS, 1.15);
  EXPECT_EQ(u.Cot, 1.25);
  EXPECT_EQ(u.PhiH, 0);
}

TEST_F(ProjectFile, UnreadableValuesKeepTheExample) {
  // Start from an input far from the example: reading must not keep it.
  TUlaz u = ExampleInput();
  u.h = 1;
  u.Kosi = true;
  u.PhiH = 25;
  std::string error;
  // A value counts as a whole or not at all: 80O ends in a letter and does not become 80, and 12.0
  // is not taken as 12. 1.234,5 has two separators, 1e999 overflows a double and 99999999999 does
  // not fit into 32 bits. KosaArm=0.0 is no integer either, so the flag returns to 1 and is not
  // read as 0.
  ASSERT_TRUE(
      ParseProjectBytes("[Ulaz]\nKosi=da\nKosaArm=0.0\nh=80O\nhk=1.234,5\nb=\nGamaC=nan\nF1=1e999\n"
                        "PhiH=abc\nPhiV=12.0\nPhiM=99999999999\nPhiK=0x0A\n",
                        "p.kav", u, error))
      << error;
  EXPECT_FALSE(u.Kosi);
  EXPECT_TRUE(u.KosaArm);
  EXPECT_EQ(u.h, 800);
  EXPECT_EQ(u.hk, 450);
  EXPECT_EQ(u.b, 400);
  EXPECT_EQ(u.GamaC, 1.5);
  EXPECT_EQ(u.F1, 350);
  EXPECT_EQ(u.PhiH, 0);
  EXPECT_EQ(u.PhiV, 0);
  EXPECT_EQ(u.PhiM, 0);
  EXPECT_EQ(u.PhiK, 0);
}

TEST_F(ProjectFile, OnlyTheSectionUlazCounts) {
  // Section names are compared with their case, so [ulaz] is foreign and hk stays 450. Blanks
  // inside the brackets are ignored, so [ Ulaz ] counts and b becomes 300.
  TUlaz u = Load("[Ostalo]\nh=100\n[ulaz]\nhk=100\n[ Ulaz ]\nb=300\nb=200\n[Drugo]\nKl=999\n");
  EXPECT_EQ(u.h, 800);
  EXPECT_EQ(u.hk, 450);
  EXPECT_EQ(u.b, 300);  // the first occurrence of a key wins
  EXPECT_EQ(u.Kl, 300);
}

TEST_F(ProjectFile, SavingDropsOtherSections) {
  Put(Path("p.kav"), "[Ostalo]\r\nx=1\r\n[Ulaz]\r\nh=900\r\nNepoznat=5\r\n");
  TUlaz u = ExampleInput();
  std::string error;
  // Reading keeps just the fields of TUlaz and writing builds the file from them alone, so the
  // foreign section and the unknown key are gone after one read and save.
  ASSERT_TRUE(ReadProject(Path("p.kav"), u, error)) << error;
  ASSERT_TRUE(WriteProject(Path("p.kav"), u, error)) << error;
  std::string bytes = Slurp(Path("p.kav"));
  EXPECT_EQ(bytes.find("Ostalo"), std::string::npos);
  EXPECT_EQ(bytes.find("Nepoznat"), std::string::npos);
  EXPECT_EQ(bytes.rfind("[Ulaz]\r\n", 0), 0u);
  EXPECT_NE(bytes.find("\r\nh=900.0000\r\n"), std::string::npos);
}

TEST_F(ProjectFile, CodePage1250BothWays) {
  TUlaz u = ExampleInput();
  u.Projekt = "Čvor Šibenik";
  u.Pozicija = "ćđž ČĆĐŠŽ";
  u.Projektant = "Łukasz €";
  std::string error;
  ASSERT_TRUE(WriteProject(Path("cp.kav"), u, error)) << error;
  std::string bytes = Slurp(Path("cp.kav"));
  // Texts are UTF-8 in memory and one byte per letter on disk: Č is C4 8C in the input and C8 in
  // the file.
  EXPECT_NE(bytes.find("Projekt=\xC8vor \x8A"
                       "ibenik\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Pozicija=\xE6\xF0\x9E \xC8\xC6\xD0\x8A\x8E\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Projektant=\xA3ukasz \x80\r\n"), std::string::npos);
  TUlaz back = ExampleInput();
  ASSERT_TRUE(ReadProject(Path("cp.kav"), back, error)) << error;
  EXPECT_EQ(back.Projekt, u.Projekt);
  EXPECT_EQ(back.Pozicija, u.Pozicija);
  EXPECT_EQ(back.Projektant, u.Projektant);
}

TEST_F(ProjectFile, Utf8FileWithByteOrderMark) {
  // The literal is split after \x8C because the a that follows is a hexadecimal digit and would be
  // taken into the escape.
  TUlaz u = Load(
      "\xEF\xBB\xBF[Ulaz]\r\nProjekt=Most \xC4\x8C"
      "akovec\r\nh=700\r\n");
  EXPECT_EQ(u.Projekt, "Most Čakovec");
  EXPECT_EQ(u.h, 700);
}

// Another editor may save the file as UTF-8 without a byte-order mark: well-
// formed UTF-8 with a multi-byte letter reads as UTF-8, everything else as
// code page 1250; saving writes code page 1250 again.
TEST_F(ProjectFile, Utf8WithoutByteOrderMarkIsRecognised) {
  struct Case {
    const char* what;
    std::string bytes;
    TFileEncoding encoding;
    const char* projekt;  // as read
  } cases[] = {
      {"UTF-8 Croatian letters", "Projekt=\xC4\x8Cvor \xC5\xA0ibenik \xC4\x91\xC5\xBE", TFileEncoding::Utf8,
       "Čvor Šibenik đž"},
      {"UTF-8 euro sign (three bytes)", "Projekt=\xE2\x82\xAC 5", TFileEncoding::Utf8, "€ 5"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFProjekt=\xC4\x8C", TFileEncoding::Utf8Bom, "Č"},
      {"code page 1250 letters",
       "Projekt=\xC8vor \x8A"
       "ibenik \xF0\x9E",
       TFileEncoding::Cp1250, "Čvor Šibenik đž"},
      {"code page 1250 letter before ASCII",
       "Projekt=Ku\xE6"
       "a",
       TFileEncoding::Cp1250, "Kuća"},
      {"pure ASCII", "Projekt=Most", TFileEncoding::Cp1250, "Most"},
      {"UTF-8 cut off at the end", "Projekt=\xC4\x8C\xC4", TFileEncoding::Cp1250, "ÄŚÄ"},
      {"overlong UTF-8 form", "Projekt=\xC0\xAF\xC4\x8C", TFileEncoding::Cp1250, "ŔŻÄŚ"},
      {"UTF-16 surrogate in UTF-8", "Projekt=\xED\xA0\x80", TFileEncoding::Cp1250, "í\u00A0€"},
      // Well-formed UTF-8 of a letter code page 1250 lacks (U+018A): the
      // code page 1250 text "ĆŠ" the program itself writes.
      {"code page 1250 pair that is foreign UTF-8", "Projekt=\xC6\x8A", TFileEncoding::Cp1250, "ĆŠ"},
  };
  // One malformed sequence decides for the whole file: in the case cut off at the end the stray C4
  // turns even the valid C4 8C before it into two letters, ÄŚ. Pure ASCII reads the same either
  // way and is reported as code page 1250.
  for (const Case& c : cases) {
    // The mark has to be the first three bytes of the file, so it is cut from the case's text and
    // put before the section line. The h after the text shows that the line end was still found.
    const std::string file =
        (c.encoding == TFileEncoding::Utf8Bom ? "\xEF\xBB\xBF[Ulaz]\r\n" : "[Ulaz]\r\n") +
        c.bytes.substr(c.encoding == TFileEncoding::Utf8Bom ? 3 : 0) + "\r\nh=700\r\n";
    EXPECT_EQ(DetectProjectEncoding(file), c.encoding) << c.what;
    const TUlaz u = Load(file);
    EXPECT_EQ(u.Projekt, c.projekt) << c.what;
    EXPECT_EQ(u.h, 700) << c.what;
  }
  // Saving a file read as UTF-8 writes code page 1250.
  TUlaz u = Load("[Ulaz]\r\nProjekt=\xC4\x8Cvor\r\n");
  std::string error;
  ASSERT_TRUE(WriteProject(Path("back.kav"), u, error)) << error;
  EXPECT_NE(Slurp(Path("back.kav")).find("Projekt=\xC8vor\r\n"), std::string::npos);
}

TEST_F(ProjectFile, TextsThatCannotBeStoredAreRefused) {
  Put(Path("p.kav"), kExampleFile);
  // Besides characters the code page lacks, line breaks are refused. Written as it stands, the
  // Pozicija here would put a line h=5 before the real h, and since the first occurrence of a key
  // wins, the file would be read back with h = 5.
  struct Case {
    const char* field;
    std::string TUlaz::*member;
    const char* text;
  } cases[] = {{"Projekt", &TUlaz::Projekt, "Most 橋"},
               {"Pozicija", &TUlaz::Pozicija, "POS 1\r\nh=5"},
               {"Projektant", &TUlaz::Projektant, "a\nb"},
               {"Beton", &TUlaz::Beton, "C30/37 \xF0\x9F\x98\x80"}};
  for (const Case& c : cases) {
    TUlaz u = ExampleInput();
    u.*c.member = c.text;
    std::string error;
    EXPECT_FALSE(WriteProject(Path("p.kav"), u, error)) << c.field;
    EXPECT_NE(error.find(Path("p.kav")), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
    EXPECT_EQ(Slurp(Path("p.kav")), kExampleFile);
  }
}

TEST_F(ProjectFile, FilesThatAreNoProjectGiveAMessageAndLeaveTheInput) {
  Put(Path("prazna.kav"), "");
  Put(Path("tekst.kav"), "Ovo nije projekt.\nh=100\n");
  // The length is given because the text begins with a NUL; without it the string would be empty
  // and repeat the case of prazna.kav.
  Put(Path("smece.kav"), std::string("\0\xFF\xFE[\x01=\n\r=\r[]]]\n", 15));
  fs::create_directory(Path("mapa.kav"));
  for (const char* name : {"nema.kav", "prazna.kav", "tekst.kav", "smece.kav", "mapa.kav"}) {
    TUlaz u = ExampleInput();
    // 1234 is not the example's 800, so a reader that reset the input to defaults before failing
    // would be caught too.
    u.h = 1234;
    std::string error;
    EXPECT_FALSE(ReadProject(Path(name), u, error)) << name;
    EXPECT_NE(error.find(Path(name)), std::string::npos) << error;
    EXPECT_EQ(u.h, 1234) << name;
  }
}

TEST_F(ProjectFile, WriteFailureNamesTheFile) {
  std::string error;
  // The directory nema does not exist, so the file cannot be created.
  std::string path = Path("nema/mape.kav");
  EXPECT_FALSE(WriteProject(path, ExampleInput(), error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

// Runs `write` in a child process without root's right to ignore permissions;
// returns its result and message.
bool WriteAsUnprivileged(const std::function<bool(std::string&)>& write, std::string& error) {
  // An ordinary user is already bound by permissions, so the write runs in this process.
  if (::geteuid() != 0) return write(error);
  // After fork the child works on its own copy of memory, so its message comes back through a pipe
  // and its result as the exit status.
  int fds[2];
  // True means that the write succeeded, so the caller, which expects a failure, reports the test
  // as failed when no pipe could be made.
  if (::pipe(fds) != 0) return true;
  pid_t pid = ::fork();
  // The child leaves through _exit, which runs no destructors and no exit handlers, so the
  // parent's fixture and its directory stay untouched.
  if (pid == 0) {
    ::close(fds[0]);
    bool ok = false;
    std::string message;
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0)
      ok = write(message);
    else
      message = "setuid failed";
    (void)!::write(fds[1], message.data(), message.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  // The parent has closed its own writing end by now; otherwise read would wait for ever and not
  // report the end once the child is gone. A message longer than the buffer is put together from
  // several reads.
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) error.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and counts as a failed write.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProjectFile, ReadOnlyDirectoryKeepsTheOldFile) {
  fs::create_directory(Path("ro"));
  std::string path = Path("ro/stari.kav");
  // The old file must be in place before its directory loses the write permission.
  Put(path, kExampleFile);
  // The unprivileged user of the child needs the right to pass through dir_, or the write would
  // fail here and not at the read-only directory.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  fs::permissions(Path("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
  TUlaz u = ExampleInput();
  u.h = 999;
  std::string error;
  bool ok = WriteAsUnprivileged([&](std::string& e) { return WriteProject(path, u, e); }, error);
  EXPECT_FALSE(ok);
  // This also tells a refused write from a child that could not change its user, whose message
  // holds no path.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(Slurp(path), kExampleFile);
  // The old file is the single entry, so the failed save left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("ro")), fs::directory_iterator()), 1);
}

TEST(NormalizeLikeControls, ValuesAsTheControlsShowThem) {
  TUlaz u = ExampleInput();
  u.Cnom = 32.4;
  u.Cot = 1.234;
  u.GamaC = 1.456;
  u.GamaS = -1;      // kept as shown: the calculation rejects it, nothing falls back
  u.AlfaCC = 0.001;  // shows 0,00 and is 0 from then on
  u.h = 812.3456;    // the dimension editor shows whole millimetres
  u.F1 = 350.26;     // forces and the angle show one decimal
  u.Alfa = 29.96;
  // Each value becomes the number its shown text stands for: 1.456 shows as 1,46 and is 1.46 from
  // then on, and 29.96 shows as 30,0. EXPECT_EQ compares doubles exactly, so the result must be
  // the very number that text gives.
  NormalizeLikeControls(u);
  EXPECT_EQ(u.Cnom, 32);
  EXPECT_EQ(u.Cot, 1.23);
  EXPECT_EQ(u.GamaC, 1.46);
  EXPECT_EQ(u.GamaS, -1);
  EXPECT_EQ(u.AlfaCC, 0);
  EXPECT_EQ(u.h, 812);
  EXPECT_EQ(u.F1, 350.3);
  EXPECT_EQ(u.Alfa, 30);
}

TEST(NormalizeLikeControls, ConcreteClassAndStrength) {
  // Only the letter case is forgiven. A trailing blank, a missing second number or a class outside
  // the list gives C30/37.
  struct Case {
    const char* beton;
    const char* shown;
    double fck;
  } cases[] = {{"C30/37", "C30/37", 30},   {"c35/45", "C35/45", 35},   {"C50/60", "C50/60", 50},
               {"C12/15", "C12/15", 12},   {"c16/20", "C16/20", 16},   {"C55/67", "C55/67", 55},
               {"C90/105", "C90/105", 90}, {"C100/115", "C30/37", 30}, {"", "C30/37", 30},
               {"B30", "C30/37", 30},      {"C30/37 ", "C30/37", 30},  {"C35", "C30/37", 30}};
  for (const Case& c : cases) {
    TUlaz u = ExampleInput();
    u.Beton = c.beton;
    // 77 belongs to none of the classes, so the check of fck shows that it is set anew together
    // with Beton.
    u.fck = 77;
    NormalizeLikeControls(u);
    EXPECT_EQ(u.Beton, c.shown) << c.beton;
    EXPECT_EQ(u.fck, c.fck) << c.beton;
  }
}

TEST(NormalizeLikeControls, DiametersOutsideTheirListBecomeAuto) {
  // Each diameter field has its own list: 10 is offered for PhiH but not for PhiM, and 16 for PhiG
  // but not for PhiK. 0 stands for automatic, and the -12 shows that the sign is not dropped.
  struct Case {
    int32_t TUlaz::*field;
    int32_t phi;
    int32_t read;
  } cases[] = {{&TUlaz::PhiH, 12, 12}, {&TUlaz::PhiH, 10, 10}, {&TUlaz::PhiH, 18, 0}, {&TUlaz::PhiH, 32, 32},
               {&TUlaz::PhiV, 20, 20}, {&TUlaz::PhiV, 25, 25}, {&TUlaz::PhiV, 28, 0}, {&TUlaz::PhiM, 18, 0},
               {&TUlaz::PhiM, 32, 32}, {&TUlaz::PhiM, 12, 12}, {&TUlaz::PhiM, 10, 0}, {&TUlaz::PhiK, 14, 14},
               {&TUlaz::PhiK, 16, 0},  {&TUlaz::PhiS, 12, 12}, {&TUlaz::PhiS, 14, 0}, {&TUlaz::PhiG, 16, 16},
               {&TUlaz::PhiG, -12, 0}};
  for (const Case& c : cases) {
    TUlaz u = ExampleInput();
    u.*c.field = c.phi;
    NormalizeLikeControls(u);
    EXPECT_EQ(u.*c.field, c.read) << c.phi;
  }
}

TEST(NormalizeLikeControls, LoadedFileIsReadBackLikeTheWindow) {
  TUlaz u = ExampleInput();
  std::string error;
  ASSERT_TRUE(ParseProjectBytes("[Ulaz]\nBeton=c100/115\nCnom=32.4\nPhiM=18\nPhiH=16\n", "p.kav", u, error));
  NormalizeLikeControls(u);
  EXPECT_EQ(u.Beton, "C30/37");
  EXPECT_EQ(u.fck, 30);
  EXPECT_EQ(u.Cnom, 32);
  EXPECT_EQ(u.PhiM, 0);
  EXPECT_EQ(u.PhiH, 16);
  // The same input is used again, so Beton and fck must follow the new file and not stay at C30/37
  // and 30.
  ASSERT_TRUE(ParseProjectBytes("[Ulaz]\nBeton=c16/20\n", "p.kav", u, error));
  NormalizeLikeControls(u);
  EXPECT_EQ(u.Beton, "C16/20");
  EXPECT_EQ(u.fck, 16);
}

}  // namespace

namespace {

// A replaced project keeps the permissions of the file it replaces; a new one
// gets those the umask leaves.
TEST_F(ProjectFile, ReplacingKeepsThePermissionsOfTheOldFile) {
  // The umask belongs to the whole process. It is fixed here so that the mode of a new file can be
  // foretold, and set back at the end.
  const mode_t mask = ::umask(022);
  // The modes are 0600, 0640 and 0755. None equals the 0644 a new file gets under this umask, so a
  // replacement that did not take over the old mode would fail each time.
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec}) {
    const std::string path = Path("stari.kav");
    Put(path, "[Ulaz]\r\n");
    // The path is the same in each round, so the mode is set after Put and replaces the one left
    // by the round before.
    fs::permissions(path, mode);
    std::string error;
    ASSERT_TRUE(WriteProject(path, ExampleInput(), error)) << error;
    EXPECT_EQ(fs::status(path).permissions(), mode) << static_cast<int>(mode);
    EXPECT_EQ(Slurp(path), kExampleFile);
  }
  const std::string fresh = Path("novi.kav");
  std::string error;
  ASSERT_TRUE(WriteProject(fresh, ExampleInput(), error)) << error;
  // 0666 without the bits of 022 is 0644.
  EXPECT_EQ(fs::status(fresh).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ::umask(mask);
}

}  // namespace
