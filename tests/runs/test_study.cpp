// Parameter studies: reading KEY=FROM:TO:STEPS, the points' values, and each
// point equal to the design of its input.
#include <gtest/gtest.h>

#include "base/numbers.h"
#include "design/design.h"
#include "design/figures.h"
#include "project/project.h"
#include "runs/study.h"
#include "support/example.h"

using namespace kavrok;
using testsupport::ExampleInput;

namespace {

// The point's value as a project file holds it.
std::string FormatFixedForTest(const TStudy& s, int i) { return FormatFixed(4, StudyValue(s, i)); }

}  // namespace

// The good texts fix what the reader accepts: a decimal comma or point, negative bounds, a range
// that falls (350,5 down to 200), and 1 and 10000 as the ends of the allowed step count.
TEST(Study, Reading) {
  struct Good {
    const char* text;
    const char* key;
    double from, to;
    int steps;
  } good[] = {
      {"h=600:1000:50", "h", 600, 1000, 50},
      {"F1=350,5:200:1", "F1", 350.5, 200, 1},
      {"Cot=1.0:2.5:10000", "Cot", 1, 2.5, 10000},
      {"a1=-5:5:3", "a1", -5, 5, 3},
  };
  for (const Good& g : good) {
    TStudy s;
    std::string error;
    ASSERT_TRUE(ParseStudy(g.text, s, error)) << g.text << ": " << error;
    // Kljuc is an index into the project's keys, so it is compared through its name and the table
    // does not depend on the keys' order.
    EXPECT_STREQ(ProjectKeyName(s.Kljuc), g.key);
    EXPECT_EQ(s.Od, g.from);
    EXPECT_EQ(s.Do, g.to);
    EXPECT_EQ(s.Koraka, g.steps);
  }
  struct Bad {
    const char* text;
    // nullptr leaves the wording open: the text must still be refused with some message.
    const char* error;
  } bad[] = {
      {"h", "studija se zadaje kao KLJUČ=OD:DO:KORAKA, npr. h=600:1000:50."},
      {"PhiM=16:32:4",
       "\"PhiM\" nije brojčani ključ projekta; mogući su: Alfa, h, hk, b, Kl, a1, Lp, bp, Ldet, "
       "GamaC, GamaS, AlfaCC, Cnom, F1, F2, H, Cot, fbed, Gk1, Qk1, Gk2, Qk2, GamaG, GamaQ, EtaH, wmax."},
      {"Beton=1:2:3", nullptr},
      {"h=600:1000", "raspon se zadaje kao OD:DO:KORAKA, npr. h=600:1000:50."},
      {"h=600:1000:5:6", "raspon se zadaje kao OD:DO:KORAKA, npr. h=600:1000:50."},
      {"h=a:1000:5", "granice raspona \"a\" i \"1000\" moraju biti brojevi."},
      {"h=600:inf:5", nullptr},
      {"h=600:1000:0", "broj koraka \"0\" mora biti cijeli broj od 1 do 10000."},
      {"h=600:1000:2,5", nullptr},
      {"h=600:1000:10001", nullptr},
  };
  for (const Bad& b : bad) {
    TStudy s;
    // No text in the table asks for 7 steps, so a reader that stored part of a refused study would
    // show up in the check below.
    s.Koraka = 7;
    std::string error;
    EXPECT_FALSE(ParseStudy(b.text, s, error)) << b.text;
    if (b.error) {
      EXPECT_EQ(error, b.error);
    }
    EXPECT_NE(error, "") << b.text;
    EXPECT_EQ(s.Koraka, 7) << b.text;  // unchanged
  }
}

// Each point is worked out twice, by CalculateStudy and by a project file holding the same value,
// and the two are compared exactly, without a tolerance.
TEST(Study, PointsAreTheirDesigns) {
  const TUlaz base = ExampleInput();
  struct Case {
    const char* text;
    // One more than the steps, since both ends are points: 7 steps give 8.
    size_t points;
  } cases[] = {{"h=500:1100:7", 8}, {"F1=100:1300:50", 51}, {"Cnom=20:40:6", 7}, {"Kl=100:140:4", 5}};
  for (const Case& c : cases) {
    TStudy s;
    std::string error;
    ASSERT_TRUE(ParseStudy(c.text, s, error)) << error;
    const auto points = CalculateStudy(base, s);
    ASSERT_EQ(points.size(), c.points) << c.text;
    EXPECT_EQ(StudyValue(s, 0), s.Od);
    // The last point must equal the upper bound to the last bit. For h=500:1100:7 the step is
    // 600/7, which has no exact binary form, so adding up rounded steps could miss 1100.
    EXPECT_EQ(StudyValue(s, s.Koraka), s.Do);
    int statuses[3] = {0, 0, 0};
    for (size_t i = 0; i < points.size(); ++i) {
      // The same input through a project file, as a single run reads it.
      std::string file = "[Ulaz]\r\nPozicija=POS 1 - kavrok grede\r\nProjekt=Primjer\r\n";
      file +=
          std::string(ProjectKeyName(s.Kljuc)) + "=" + FormatFixedForTest(s, static_cast<int>(i)) + "\r\n";
      TUlaz u;
      ASSERT_TRUE(ParseProjectBytes(file, "x", u, error));
      // Must come before Calculate: the study's points hold rounded input, so the reference design
      // has to start from the same rounding.
      NormalizeLikeControls(u);
      TRez r;
      Calculate(u, r);
      const TTockaStudije& p = points[i];
      const std::string where = std::string(c.text) + " point " + std::to_string(i);
      EXPECT_EQ(p.Status, DesignStatus(r)) << where;
      ++statuses[p.Status];
      EXPECT_EQ(p.Masa, r.OK ? r.Masa : 0.0) << where;
      // Group 2 is the main bars, the third pair of columns in the CSV.
      EXPECT_EQ(p.Skupine[2].Kom, BarGroups(r)[2].Kom) << where;
      // A design that is not OK must carry at least one error, and the point keeps the first.
      EXPECT_EQ(p.Poruka, r.OK ? std::string() : r.Greske.front()) << where;
      // GoverningCheck gives -1 for a result without checks, which the cast would turn into a huge
      // index.
      if (r.OK) {
        EXPECT_EQ(p.Iskoristenost, Utilisation(r.Provjere[static_cast<size_t>(GoverningCheck(r))])) << where;
      }
    }
    // Six steps from 20 to 40 put point 1 at 23.33, so 23 shows that the point reports the value
    // the design used.
    if (s.Kljuc == ProjectKeyIndex("Cnom")) {
      // The cover is read as whole millimetres, as the window shows it.
      EXPECT_EQ(points[1].Vrijednost, 23);
    }
    // The load range has to reach both passing and refused designs, or the comparisons above would
    // cover one outcome only.
    if (s.Kljuc == ProjectKeyIndex("F1")) {
      EXPECT_GT(statuses[0], 0);
      EXPECT_GT(statuses[2], 0);
    }
  }
}

TEST(Study, Csv) {
  TStudy s;
  std::string error;
  ASSERT_TRUE(ParseStudy("h=400:800:2", s, error));
  const std::string csv = StudyCsv(s, CalculateStudy(ExampleInput(), s));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "h;Status;Masa;Iskoristenost;Mjerodavna provjera;U-petlje fi;U-petlje kom;Vilice kavroka fi;"
            "Vilice kavroka kom;Glavna armatura fi;Glavna armatura kom;Vilice nosa fi;Vilice nosa kom;"
            "Petlje nosa fi;Petlje nosa kom;Vilice grede fi;Vilice grede kom;Gornja armatura fi;"
            "Gornja armatura kom;Poruka;Prosirena");
  // A refused design leaves the 17 columns between Status and Poruka empty, and Prosirena too. The
  // leading line break ties the match to the start of a row.
  EXPECT_NE(csv.find("\r\n400;2;;;;;;;;;;;;;;;;;;Geometrija: mora vrijediti 0 < hk < h i b > 0.;\r\n"),
            std::string::npos)
      << csv;
  // Numbers take a decimal comma, and the check's name appears as plain text, without the
  // subscript marks it has in the variants' MjerodavnaOpis.
  EXPECT_NE(csv.find("\r\n800;0;63,88;0,991;Sidrenje glavne armature: l1+lkuka >= lbd;20;2;12;4;16;8;"),
            std::string::npos)
      << csv;
  // The last four bytes are the Prosirena cell of the last row, h=800, and its line end.
  EXPECT_EQ(csv.substr(csv.size() - 4), ";0\r\n") << csv;

  // At 400 kN no variant passes and the wider search gives the bars.
  ASSERT_TRUE(ParseStudy("F1=350:400:1", s, error));
  // One step gives just the two ends, so points[0] is 350 kN and points[1], also the last CSV row,
  // is 400 kN.
  const std::vector<TTockaStudije> points = CalculateStudy(ExampleInput(), s);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FALSE(points[0].Prosirena);
  EXPECT_TRUE(points[1].Prosirena);
  const std::string loads = StudyCsv(s, points);
  EXPECT_EQ(loads.substr(loads.size() - 4), ";1\r\n") << loads;
}
