#include <gtest/gtest.h>

#include "design/result.h"
#include "project/summary.h"

using namespace kavrok;

namespace {

// A small valid result with known values: one passing and one failing check,
// two marks and a note.
TRez SmallResult() {
  TRez r;
  r.OK = true;
  r.VEd = 350;
  r.ZhEd = 123.46;
  r.ZvEd = 401.04;
  r.ZvkEd = 401.04;
  r.DEd = -0.04;
  r.ZEd = 87.5;
  r.Geo.a = 212.6;
  r.Geo.zk = 639.4;
  r.Geo.zm = 700;
  r.Theta = 0.785398163397448;  // 45 degrees
  AddCheck(r, "Tlak na ležaju (CCT): @s_{c} = F_{Ed,1} / (b_{p}@xL)", "6.5.4(4)b", true, TEd{7.777},
           TRd{20.4}, "MPa");
  AddCheck(r, "Nagib tlačne dijagonale @t @> 30@o", "model", false, TEd{29.5}, TRd{30}, "@o");
  TPozicija p1;
  p1.Poz = 1;
  p1.Phi = 12;
  p1.Kom = 4;
  p1.Duljina = 1530;
  p1.Naziv = "Horizontalna U-petlja nosa (Z_{h})";
  TPozicija p3;
  p3.Poz = 3;
  p3.Phi = 20;
  p3.Kom = 3;
  p3.Duljina = 2210;
  p3.Naziv = "Glavna donja šipka";
  r.Pozicije = {p1, p3};
  r.Masa = 63.94;
  AddMessage(r.Napomene, "Kratki nos: a_{1} @< 0,5@xh_{k}");
  return r;
}

TEST(Summary, ValidResultLineByLine) {
  TNizStr expected = {
      "Sile: V=350,0  Zh=123,5  Zv=401,0  Zvk=401,0  D=0,0  Z=87,5 kN",
      "Model: a=213  zk=639  zm=700 mm   theta=45,0 st",
      "",
      "Provjere:",
      "[OK] Tlak na ležaju (CCT): sigmac = FEd,1 / (bp*L) : 7,78 / 20,40 MPa",
      "[NE] Nagib tlačne dijagonale theta >= 30° : 29,50 / 30,00 °",
      "",
      "Iskaz:",
      "Poz 1: 4 fi12  L=1530 mm  Horizontalna U-petlja nosa (Z_{h})",
      "Poz 3: 3 fi20  L=2210 mm  Glavna donja šipka",
      "Ukupno armature: 63,9 kg",
      "Napomena: Kratki nos: a1 <= 0,5*hk",
  };
  EXPECT_EQ(SummaryLines(SmallResult()), expected);
}

TEST(Summary, RejectedInputListsEveryMessageOnly) {
  TRez r = SmallResult();
  r.OK = false;
  r.Greske = {"Geometrija: mora vrijediti 0 < hk < h i b > 0.",
              "Kut kavroka mora biti u rasponu 0 < @a @< 60@o."};
  TNizStr expected = {"Geometrija: mora vrijediti 0 < hk < h i b > 0.",
                      "Kut kavroka mora biti u rasponu 0 < alfa <= 60°."};
  EXPECT_EQ(SummaryLines(r), expected);
}

TEST(StatusLine, TextAndColourFollowTheResult) {
  TRez r = SmallResult();
  const TUlaz u;
  TStatusLine s = StatusLine(u, r);
  EXPECT_EQ(s.Status, TStatus::SomeFail);
  EXPECT_EQ(s.Text, "  Nije zadovoljeno: Nagib tlačne dijagonale theta >= 30°");

  r.Provjere.pop_back();
  s = StatusLine(u, r);
  EXPECT_EQ(s.Status, TStatus::AllPass);
  EXPECT_EQ(s.Text, "  Sve provjere su zadovoljene. Armatura ukupno 63,9 kg.");

  r.OK = false;
  r.Greske = {"Kut kavroka mora biti u rasponu 0 < @a @< 60@o.", "FEd,1 mora biti veći od nule."};
  s = StatusLine(u, r);
  EXPECT_EQ(s.Status, TStatus::Rejected);
  EXPECT_EQ(s.Text, "  Kut kavroka mora biti u rasponu 0 < alfa <= 60°.");
}

// HEd below 0,2·FEd,1 is a warning of the status line, not only a note.
TEST(StatusLine, LowHorizontalForceWarns) {
  TRez r = SmallResult();
  r.Provjere.pop_back();
  TUlaz u;
  EXPECT_FALSE(StatusLine(u, r).Warning);  // HEd = 70 = 0,2 x 350
  u.H = 35;
  r.UdioH = 0.1;
  const TStatusLine s = StatusLine(u, r);
  EXPECT_TRUE(s.Warning);
  EXPECT_EQ(s.Status, TStatus::AllPass);
  EXPECT_EQ(
      s.Text,
      "  Sve provjere su zadovoljene. Armatura ukupno 63,9 kg.  Upozorenje: HEd = 10,0 % FEd,1, manje od "
      "0,2·FEd,1.");
}

// The table of checks says which value is which: Ed, the relation asked,
// Rd, and the utilisation, for checks of both senses.
TEST(CheckRows, EachValueInItsLabelledCell) {
  const std::vector<TCheckRow> rows = CheckRows(SmallResult());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Opis, "Tlak na ležaju (CCT): \u03c3c = FEd,1 / (bp\u00b7L)");
  EXPECT_EQ(rows[0].Clanak, "6.5.4(4)b");
  EXPECT_EQ(rows[0].Ed, "7,78 MPa");
  EXPECT_EQ(rows[0].Relation, "\u2264");
  EXPECT_EQ(rows[0].Rd, "20,40 MPa");
  EXPECT_EQ(rows[0].Utilisation, "38,1 %");
  EXPECT_TRUE(rows[0].Passes);
  EXPECT_FALSE(rows[0].Governing);
  // Ed >= Rd asked: the utilisation is Rd/Ed, above 100 % when it fails.
  EXPECT_EQ(rows[1].Relation, "\u2265");
  EXPECT_EQ(rows[1].Ed, "29,50 \u00b0");
  EXPECT_EQ(rows[1].Rd, "30,00 \u00b0");
  EXPECT_EQ(rows[1].Utilisation, "101,7 %");
  EXPECT_EQ(rows[1].Status, "ne zadovoljava");
  EXPECT_TRUE(rows[1].Governing);

  TRez invalid = SmallResult();
  invalid.OK = false;
  EXPECT_TRUE(CheckRows(invalid).empty());
}

TEST(CheckRows, UtilisationWithoutADivisorIsNotANumber) {
  struct Case {
    bool manje;
    double rd, ed;
    const char* shown;
  } cases[] = {{true, 0, 5, "-"},
               {false, 30, 0, "-"},
               {true, 10, 0, "0,0 %"},
               {false, 0, 10, "0,0 %"},
               {true, 4, 5, "125,0 %"}};
  for (const Case& c : cases) {
    TRez r;
    r.OK = true;
    AddCheck(r, "x", "y", c.manje, TEd{c.ed}, TRd{c.rd}, "mm");
    EXPECT_EQ(CheckRows(r)[0].Utilisation, c.shown) << c.rd << " " << c.ed;
  }
}

TEST(StatusLine, NamesTheFirstFailingCheckAndCountsTheOthers) {
  TRez r = SmallResult();
  AddCheck(r, "Sidrenje glavne armature: l_{1}+l_{kuka} @> l_{bd}", "8.4.4", true, TEd{507}, TRd{500}, "mm");
  EXPECT_EQ(StatusLine(TUlaz{}, r).Text,
            "  Nije zadovoljeno: Nagib tlačne dijagonale theta >= 30° (i još 1)");
  AddCheck(r, "Treća: a", "x", true, TEd{2}, TRd{1}, "mm");
  r.Provjere.erase(r.Provjere.begin() + 1);
  EXPECT_EQ(StatusLine(TUlaz{}, r).Text, "  Nije zadovoljeno: Sidrenje glavne armature (i još 1)");
}

TEST(Summary, RelationsNameEdAndRd) {
  const TNizStr lines = SummaryLines(SmallResult(), /*relations=*/true);
  EXPECT_EQ(lines[4],
            "[OK] Tlak na ležaju (CCT): sigmac = FEd,1 / (bp*L) : Ed 7,78 <= Rd 20,40 MPa  (38,1 %)");
  EXPECT_EQ(lines[5], "[NE] Nagib tlačne dijagonale theta >= 30° : Ed 29,50 >= Rd 30,00 °  (101,7 %)");
  TNizStr plain = SummaryLines(SmallResult());
  plain[4] = lines[4];
  plain[5] = lines[5];
  EXPECT_EQ(plain, lines) << "only the check lines differ";
}

}  // namespace
