/*
 * Checks the markup and encoding conversions by feeding fixed strings to each function and
 * comparing the whole result. Three tests cover markup turned into plain ASCII or into Unicode,
 * including the table of single-character symbol codes. The others cover conversion between UTF-8,
 * CP1250, UTF-32 and UTF-16, with emphasis on input that is malformed or has no counterpart in the
 * target encoding. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "design/markup.h"

using namespace kavrok;

TEST(Markup, ToAsciiSpellsSymbolsAndDropsRunBraces) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"@t @> 30@o", "theta >= 30\u00B0"},
      {"A_{s,lnk}", "As,lnk"},
      {"a}b", "ab"},         // stray closing brace
      {"@D@S@^@~@@x", "x"},  // codes with no spelling vanish
      {"@h_{H}, @y_{2}, @X", "etaH, psi2, ksi"},
      {"x^{2} @x y", "x2 * y"},
      {"Tlak na ležaju (CCT): @s_{c} = F_{Ed,1} / (b_{p}@xL)",
       "Tlak na ležaju (CCT): sigmac = FEd,1 / (bp*L)"},
      {"50@", "50@"},      // final @ is an ordinary character
      {"a_b^c", "a_b^c"},  // _ and ^ without { stay
      {"@č", ""},          // a code is one character, not one byte
  };
  for (const Case& c : cases) EXPECT_EQ(MarkupToAscii(c.in), c.out) << c.in;
}

TEST(Markup, ToUnicodeResolvesSymbolsKeepsEverythingElse) {
  EXPECT_EQ(MarkupToUnicode("@q"), u"?");
  EXPECT_EQ(MarkupToUnicode("50@"), u"50@");
  EXPECT_EQ(MarkupToUnicode("@r_{w,min}"), u"\u03C1_{w,min}");
  EXPECT_EQ(MarkupToUnicode("@d16 @< č@@"), u"\u00D816 \u2264 \u010D@");
  EXPECT_EQ(MarkupToUnicode("@čx"), u"?x");
  EXPECT_EQ(MarkupToUnicodeUtf8("cot@t = 1,25"), "cot\u03B8 = 1,25");
  // Characters outside the basic plane become surrogate pairs.
  EXPECT_EQ(MarkupToUnicode("\U0001F600"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Markup, EverySymbolCode) {
  const char* codes = "abdefghnorstx<>DS^~@";
  const char16_t expect[] =
      u"\u03B1\u03B2\u00D8\u03B5\u03C6\u03B3\u03B7\u03BD\u00B0\u03C1\u03C3\u03B8\u00B7"
      u"\u2264\u2265\u0394\u03A3\u221A\u2248@";
  // Both strings are walked by the same index, so a new code must be inserted at the same place in
  // each.
  for (int i = 0; codes[i]; ++i)
    EXPECT_EQ(MarkupSymbol(static_cast<unsigned char>(codes[i])), expect[i]) << codes[i];
}

TEST(Cp1250, CroatianLettersBothWays) {
  const std::string utf8 = "čćđšžČĆĐŠŽ °·€";
  const std::string bytes = "\xE8\xE6\xF0\x9A\x9E\xC8\xC6\xD0\x8A\x8E\x20\xB0\xB7\x80";
  EXPECT_EQ(Utf8ToCp1250(utf8), bytes);
  EXPECT_EQ(Cp1250ToUtf8(bytes), utf8);
  bool ok = true;
  EXPECT_EQ(Utf8ToCp1250("a\u03B8b", &ok), "a?b");
  EXPECT_FALSE(ok);
  // Every byte survives a round trip, the five undefined ones included.
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end. Byte 0 is included, so the conversions must go by the string's length.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // ok is still false from the failed conversion above, so a successful call has to set it back to
  // true.
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all), &ok), all);
  EXPECT_TRUE(ok);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf32("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(Utf8ToUtf32("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(Utf8ToUtf32("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
}

TEST(Utf16, PairsAboveTheBasicPlane) {
  EXPECT_EQ(Utf8ToUtf16("a\xC5\xA1\xE2\x82\xAC"), u"a\u0161\u20AC");
  // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
  EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\xDBFF\xDFFF");  // U+10FFFF
  EXPECT_EQ(Utf8ToUtf16("x\xC3"), u"x\uFFFD");
  std::u16string out;
  AppendUtf16(out, 0x110000);  // beyond Unicode
  AppendUtf16(out, U'\u0107');
  EXPECT_EQ(out, u"\uFFFD\u0107");
}
