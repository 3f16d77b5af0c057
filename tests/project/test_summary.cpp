#include <gtest/gtest.h>

#include "design/result.h"
#include "project/fields.h"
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
      "[OK] Tlak na ležaju (CCT): sigmac = FEd,1 / (bp*L) : 7,78 <= 20,40 MPa",
      "[NE] Nagib tlačne dijagonale theta >= 30° : 29,50 >= 30,00 °",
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
  EXPECT_EQ(rows[0].Left, "7,78 MPa");
  EXPECT_EQ(rows[0].Relation, "\u2264");
  EXPECT_EQ(rows[0].Right, "20,40 MPa");
  EXPECT_TRUE(rows[0].EdLeft);
  EXPECT_EQ(rows[0].Utilisation, "38,1 %");
  EXPECT_TRUE(rows[0].Passes);
  EXPECT_FALSE(rows[0].Governing);
  // Ed >= Rd asked: the utilisation is Rd/Ed, above 100 % when it fails.
  EXPECT_EQ(rows[1].Relation, "\u2265");
  EXPECT_EQ(rows[1].Left, "29,50 \u00b0");
  EXPECT_EQ(rows[1].Right, "30,00 \u00b0");
  EXPECT_EQ(rows[1].Utilisation, "101,7 %");
  EXPECT_EQ(rows[1].Status, "ne zadovoljava");
  EXPECT_TRUE(rows[1].Governing);

  TRez invalid = SmallResult();
  invalid.OK = false;
  EXPECT_TRUE(CheckRows(invalid).empty());
}

// Where no quotient can be formed the cell says what that means, and a
// failing check never reads as its limit or below.
TEST(CheckRows, UtilisationInWordsWithoutADivisorAndAboveTheLimitWhenFailing) {
  struct Case {
    bool manje;
    double rd, ed;
    const char* shown;
  } cases[] = {{true, 0, 5, "beskonačna"},      // resistance 0 against a demand
               {false, 30, 0, "beskonačna"},    // 0 where at least 30 is asked
               {false, 30, -4, "beskonačna"},   // below 0 where at least 30 is asked
               {false, 0, 0, "nema zahtjeva"},  // at least 0 asked, 0 there
               {true, 0, 0, "nema zahtjeva"},   // nothing asked, no resistance
               {true, 10, 0, "0,0 %"},
               {false, 0, 10, "0,0 %"},
               {true, 4, 5, "125,0 %"},
               {true, 1000, 1000.4, "100,1 %"},        // fails by 0.04 %: not "100,0 %"
               {false, 1000.4, 1000, "100,1 %"},       // the same for a lower limit
               {true, 1000, 1000.0000005, "100,0 %"},  // within the checks' tolerance: passes
               {true, 100, 101.71, "101,8 %"}};        // a failing value is rounded up
  for (const Case& c : cases) {
    TRez r;
    r.OK = true;
    AddCheck(r, "x", "y", c.manje, TEd{c.ed}, TRd{c.rd}, "mm");
    EXPECT_EQ(CheckRows(r)[0].Utilisation, c.shown) << c.manje << " " << c.rd << " " << c.ed;
    EXPECT_EQ(SummaryLines(r, true)[4].find("inf"), std::string::npos);
  }
  // A fraction with three decimals and a decimal point, as the batch writes it.
  TProvjera p;
  p.Manje = true;
  p.Ed = 1000.4;
  p.Rd = 1000;
  EXPECT_EQ(UtilisationText(p, 3, 1, "", '.'), "1.001");
  p.Zadovoljava = true;
  EXPECT_EQ(UtilisationText(0.9996, true, 3, 1, "", ','), "1,000");
  EXPECT_EQ(UtilisationText(0.9996, false, 3, 1, "", ','), "1,001");
}

// The relation reads as the check's text: "l1+lkuka >= lbd" asks Ed = lbd
// <= Rd = l1+lkuka, and shows l1+lkuka first; "(x)" without a relation in
// its text shows Ed first with the relation asked.
TEST(CheckRows, RelationInTheOrderOfTheCheckText) {
  TRez r;
  r.OK = true;
  AddCheck(r, "Sidrenje glavne armature: l_{1}+l_{kuka} @> l_{bd}", "8.4.4", true, TEd{720.11}, TRd{417.5},
           "mm");
  AddCheck(r, "Vanjski rub ležaja unutar U-petlje (x)", "detalj", false, TEd{75}, TRd{53}, "mm");
  AddCheck(r, "Razmak vilica grede s @< s_{l,max}", "9.2.2(6)", true, TEd{150}, TRd{300}, "mm");
  const std::vector<TCheckRow> rows = CheckRows(r);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Left + " " + rows[0].Relation + " " + rows[0].Right, "417,50 mm \u2265 720,11 mm");
  EXPECT_FALSE(rows[0].EdLeft);
  EXPECT_EQ(rows[0].Status, "ne zadovoljava");
  EXPECT_EQ(rows[1].Left + " " + rows[1].Relation + " " + rows[1].Right, "75,00 mm \u2265 53,00 mm");
  EXPECT_TRUE(rows[1].EdLeft);
  EXPECT_EQ(rows[2].Left + " " + rows[2].Relation + " " + rows[2].Right, "150,00 mm \u2264 300,00 mm");

  const TNizStr plain = SummaryLines(r);
  EXPECT_EQ(plain[4], "[NE] Sidrenje glavne armature: l1+lkuka >= lbd : 417,50 >= 720,11 mm");
  EXPECT_EQ(plain[5], "[OK] Vanjski rub ležaja unutar U-petlje (x) : 75,00 >= 53,00 mm");
  const TNizStr named = SummaryLines(r, true);
  EXPECT_EQ(named[4],
            "[NE] Sidrenje glavne armature: l1+lkuka >= lbd : Rd 417,50 >= Ed 720,11 mm  (172,5 %)");
  EXPECT_EQ(named[5], "[OK] Vanjski rub ležaja unutar U-petlje (x) : Ed 75,00 >= Rd 53,00 mm  (70,7 %)");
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

// The group "Ležaj i djelovanja" as the window and the page show it: the line
// under it, worked by hand, and which of its controls take input.
TEST(ActionsGroup, DesignValuesLineAndControlsInUse) {
  TUlaz u;
  EXPECT_EQ(DesignLoadsText(u),
            "Sile su proračunske vrijednosti; provjere uporabivosti traže karakteristična djelovanja.");
  u.Djelovanja = 1;
  u.Gk1 = 150;
  u.Qk1 = 100;
  u.Gk2 = 40;
  u.KategorijaQ = 1;  // B: psi0 = 0,7
  // 6.10: 1,35·150 + 1,5·100 = 352,5; FEd,2 = 1,35·40 = 54; HEd = 0,2·352,5 = 70,5.
  EXPECT_EQ(DesignLoadsText(u),
            "Proračunske vrijednosti (6.10): FEd,1 = 352,5 kN, FEd,2 = 54,0 kN, HEd = 70,5 kN");
  // 6.10a: 1,35·150 + 1,5·0,7·100 = 307,5 < 6.10b: 0,85·1,35·150 + 1,5·100 = 322,125;
  // FEd,2 = 0,85·1,35·40 = 45,9; HEd = 64,425.
  u.Kombinacija = 1;
  EXPECT_EQ(DesignLoadsText(u),
            "Proračunske vrijednosti (6.10b): FEd,1 = 322,1 kN, FEd,2 = 45,9 kN, HEd = 64,4 kN");

  const struct {
    const char* key;
    bool designValues, actions, dryWithActions;
  } cases[] = {
      {"fbed", true, true, false},        {"Gk1", false, true, true},         {"wmax", false, true, true},
      {"KategorijaQ", false, true, true}, {"Kombinacija", false, true, true}, {"Lezaj", true, true, true},
      {"Djelovanja", true, true, true},   {"Cnom", true, true, true},
  };
  for (const auto& c : cases) {
    const TField* f = FindField(c.key);
    ASSERT_NE(f, nullptr) << c.key;
    TUlaz v;
    EXPECT_EQ(FieldInUse(*f, v), c.designValues) << c.key;
    v.Djelovanja = 1;
    EXPECT_EQ(FieldInUse(*f, v), c.actions) << c.key;
    v.Lezaj = 1;
    EXPECT_EQ(FieldInUse(*f, v), c.dryWithActions) << c.key;
  }
}

// The model and the reinforcement of a failed calculation say why they are empty.
TEST(NoSheetText, FirstErrorOfAFailedCalculationOnTheModelAndReinforcementOnly) {
  TRez r = SmallResult();
  for (int sheet : {0, 1, 2}) EXPECT_EQ(NoSheetText(sheet, r), "") << sheet;
  r.OK = false;
  r.Greske = {"Kut kavroka mora biti u rasponu 0 < @a @< 60@o.", "FEd,1 mora biti veći od nule."};
  EXPECT_EQ(NoSheetText(0, r), "");
  EXPECT_EQ(NoSheetText(1, r),
            "Nema štapnog modela: proračun nije uspio - Kut kavroka mora biti u rasponu 0 < alfa <= 60°.");
  EXPECT_EQ(NoSheetText(2, r),
            "Nema nacrta armature: proračun nije uspio - Kut kavroka mora biti u rasponu 0 < alfa <= 60°.");
  r.Greske.clear();
  EXPECT_EQ(NoSheetText(2, r), "Nema nacrta armature: proračun nije uspio - ispravite ulazne podatke.");
}
