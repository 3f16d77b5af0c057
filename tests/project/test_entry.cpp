// What a typed text commits: the number as its control shows it, or a
// message naming the field.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <cmath>
#include <random>
#include <string>

#include "base/numbers.h"
#include "design/materials.h"
#include "project/entry.h"
#include "project/project.h"
#include "support/example.h"

using namespace kavrok;

namespace {

const TNumberField& Field(const char* key) {
  const TNumberField* f = FindNumberField(key);
  EXPECT_NE(f, nullptr) << key;
  return *f;
}

TEST(ReadEntry, TextsOfEveryKind) {
  struct Case {
    const char* key;
    const char* text;
    bool ok;
    double value;         // when ok
    const char* message;  // when not
  } cases[] = {
      {"Cnom", "32,6", true, 33, ""},
      {"Cnom", " 32.4 ", true, 32, ""},
      {"Cnom", "27,5", true, 28, ""},  // halves of the exact binary value go to even
      {"Cnom", "abc", false, 0, "c,nom: 'abc' nije broj"},
      {"Cnom", "", false, 0, "c,nom: upišite broj"},
      {"Cnom", "1.000", false, 0, "c,nom: '1.000' nije jednoznačno. Napišite 1000 ili 1,0"},
      {"Cnom", "-5", true, -5, ""},
      {"Cot", "1.234", true, 1.23, ""},
      {"Cot", "1.000", true, 1, ""},  // not a length or force: a plain decimal
      {"GamaC", "0", true, 0, ""},
      {"GamaC", "0x10", false, 0, "gama C: '0x10' nije broj"},
      {"GamaS", "nan", false, 0, "gama S: 'nan' nije broj"},
      {"h", "12.500", false, 0, "h: '12.500' nije jednoznačno. Napišite 12500 ili 12,5"},
      {"h", "1.250", false, 0, "h: '1.250' nije jednoznačno. Napišite 1250 ili 1,25"},
      {"h", "1.000,5", false, 0, "h: '1.000,5' nije broj"},
      {"h", "0.125", true, 0, ""},  // no thousands group starts with 0
      {"h", "1234.567", false, 0, "h: '1234.567' nije jednoznačno. Napišite 1234567 ili 1234,567"},
      {"h", "812.6", true, 813, ""},
      {"h", "1,000", true, 1, ""},
      {"h", "1000", true, 1000, ""},
      {"F1", "12.50", true, 12.5, ""},
      {"F1", "350,26", true, 350.3, ""},
      {"F1", "-1.500", false, 0, "FEd,1: '-1.500' nije jednoznačno. Napišite -1500 ili -1,5"},
      {"Alfa", "1.000", true, 1, ""},  // an angle
      {"Alfa", "29,96", true, 30, ""},
      {"H", "1e3", true, 1000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " '" + c.text + "'");
    const TEntry e = ReadEntry(Field(c.key), c.text);
    EXPECT_EQ(e.Ok, c.ok) << e.Message;
    if (c.ok)
      EXPECT_EQ(e.Value, c.value);
    else
      EXPECT_EQ(e.Message, c.message);
  }
}

// What a control commits is what it then shows, and showing it again
// commits the same double: the control and the file hold one value.
TEST(ReadEntry, CommittedValueIsStableUnderShowing) {
  for (const TNumberField& f : NumberFields()) {
    for (double x : {0.0, 1.005, 27.5, 32.6, 812.6, 1.15, 350.25, 1e6 + 0.5, -3.333, 0.004}) {
      const TEntry e = ReadEntry(f, FormatNum(4, x));
      if (!e.Ok) continue;  // an ambiguous text is no commit
      EXPECT_EQ(e.Value, RoundAsShown(f.Decimals, x)) << f.Key << " " << x;
      const TEntry again = ReadEntry(f, FormatNum(f.Decimals, e.Value));
      ASSERT_TRUE(again.Ok) << f.Key << " " << x << " " << again.Message;
      EXPECT_EQ(again.Value, e.Value) << f.Key << " " << x;
    }
  }
}

// Rounding as shown is the shown text read back, whole numbers and the
// decimals worked out without a text included (they take short ways that
// must not change a bit).
TEST(RoundAsShown, IsTheShownTextReadBack) {
  auto readBack = [](int decimals, double x) {
    double shown = x;
    EXPECT_TRUE(ParseNumber(FormatNum(decimals, x), shown)) << x;
    return std::bit_cast<uint64_t>(shown);
  };
  for (int decimals = 0; decimals <= 6; ++decimals)
    for (double x : {1.0,
                     -1.0,
                     600.0,
                     -3.0,
                     812.0,
                     1e15,
                     4503599627370495.0,
                     4503599627370496.0,
                     9007199254740991.0,
                     0.0,
                     -0.0,
                     1.005,
                     2.5,
                     -2.5,
                     0.125,
                     1e-7,
                     -1e-7,
                     350.25,
                     1e300,
                     999999999.95,
                     -0.04,
                     0.05,
                     150.45,
                     2.675})
      EXPECT_EQ(std::bit_cast<uint64_t>(RoundAsShown(decimals, x)), readBack(decimals, x))
          << decimals << " " << x;
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-25, 31), shown(0, 6);
  for (int i = 0; i < 100000; ++i) {
    const int d = shown(rng);
    const double x = std::ldexp(unit(rng), exponent(rng)) * (i % 3 ? 1 : -1);
    ASSERT_EQ(std::bit_cast<uint64_t>(RoundAsShown(d, x)), readBack(d, x)) << d << " " << x;
    const double half = (std::floor(x * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);
    for (double y : {half, std::nextafter(half, -1e300), std::nextafter(half, 1e300)})
      ASSERT_EQ(std::bit_cast<uint64_t>(RoundAsShown(d, y)), readBack(d, y)) << d << " " << y;
  }
}

TEST(CommittedText, BlanksAtTheEndsAreNotKept) {
  EXPECT_EQ(CommittedText("  Most \t"), "Most");
  EXPECT_EQ(CommittedText("POS 1 - kavrok grede"), "POS 1 - kavrok grede");
  EXPECT_EQ(CommittedText(" "), "");
}

TEST(FieldRuleMessages, BlameOnlyTheFieldThatBreaksARule) {
  TUlaz u = testsupport::ExampleInput();
  EXPECT_TRUE(FieldRuleMessages(u, Field("GamaC")).empty());
  u.GamaC = 0;
  const auto gamaC = FieldRuleMessages(u, Field("GamaC"));
  ASSERT_EQ(gamaC.size(), 1u);
  EXPECT_NE(gamaC[0].find("@g_{C}"), std::string::npos) << gamaC[0];
  EXPECT_TRUE(FieldRuleMessages(u, Field("GamaS")).empty()) << "the same message, but not GamaS's fault";
  u.Cnom = -5;
  ASSERT_EQ(FieldRuleMessages(u, Field("Cnom")).size(), 1u);
  u.Cot = 3;
  ASSERT_EQ(FieldRuleMessages(u, Field("Cot")).size(), 1u);
  EXPECT_EQ(FieldRuleMessages(u, Field("Cot"))[0], "cot@t mora biti u rasponu 1,0 do 2,5.");
}

}  // namespace

// Every class of Table 3.1 is designed with its own strength; above C60/75
// bond takes fctk,0.05 of C60/75.
TEST(Calculate, ConcreteClassesAreDesignedWithTheirStrength) {
  TUlaz u = testsupport::ExampleInput();
  u.Beton = "C16/20";
  NormalizeLikeControls(u);
  TRez r = testsupport::Calc(u);
  ASSERT_TRUE(r.OK);
  EXPECT_EQ(u.fck, 16);
  EXPECT_DOUBLE_EQ(r.fcd, 16 / 1.5);
  EXPECT_FALSE(AllChecksPass(r));  // as C30/37 it passed every check
  for (const char* beton : {"C55/67", "C60/75", "C70/85", "C90/105"}) {
    SCOPED_TRACE(beton);
    u = testsupport::ExampleInput();
    u.Beton = beton;
    NormalizeLikeControls(u);
    r = testsupport::Calc(u);
    ASSERT_TRUE(r.OK);
    EXPECT_EQ(r.fctdB<r.fctd, u.fck> 60);
    EXPECT_DOUBLE_EQ(r.fbdM, BondStrength(r.PhiM, u.h, r.Geo.ym, r.fctdB));
    EXPECT_DOUBLE_EQ(r.fbdH, BondStrength(r.PhiH, u.h, r.Geo.yh, r.fctdB));
  }
}

// A text box holds one line: a pasted line break or tab is a blank, any
// other control character is refused with the field and the character named.
TEST(ReadTextEntry, LineBreaksBecomeBlanksAndControlsAreRefused) {
  struct Case {
    std::string typed;
    bool ok;
    const char* text;
    const char* message;
  } cases[] = {
      {"POS 1\r\nkavrok", true, "POS 1 kavrok", ""},
      {"POS 1\nkavrok\r", true, "POS 1 kavrok", ""},
      {"\tPOS\t1 ", true, "POS 1", ""},
      {"POS\x01"
       "1",
       false, "POS1", "Pozicija: kontrolni znak U+0001 nije dopušten"},
      {std::string("POS\0"
                   "1",
                   5),
       false, "POS1", "Pozicija: kontrolni znak U+0000 nije dopušten"},
      {"POS \xC2\x85 1", false, "POS  1", "Pozicija: kontrolni znak U+0085 nije dopušten"},
      {"Čakovec → 1", true, "Čakovec → 1", ""},
  };
  for (const Case& c : cases) {
    const TTextEntry e = ReadTextEntry("Pozicija", c.typed);
    EXPECT_EQ(e.Ok, c.ok) << c.typed;
    EXPECT_EQ(e.Text, c.text) << c.typed;
    EXPECT_EQ(e.Message, c.message) << c.typed;
    EXPECT_EQ(CommittedText(c.typed), c.text) << c.typed;
  }
}
