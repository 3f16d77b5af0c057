#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "drawing/drawing.h"
#include "drawing/emf.h"
#include "report/rtf.h"
#include "report/rtf_reader.h"

namespace kavrok {
namespace {

struct TCase {
  const char* Markup;
  const char* Rtf;
};

TEST(MarkupToRtf, SymbolsRunsAndEscapes) {
  const TCase cases[] = {
      {"h_{k}", "h{\\sub k}"},
      {"mm^{2}", "mm{\\super 2}"},
      {"@a_{cc}", "\\u945?{\\sub cc}"},
      {"f_{ctk,0,05}", "f{\\sub ctk,0,05}"},
      {"@r_{w,min}", "\\u961?{\\sub w,min}"},
      {"x_{@s}", "x{\\sub \\u963?}"},
      // A run never closed is closed by the writer.
      {"A_{s,lnk", "A{\\sub s,lnk}"},
      {"x_{", "x{\\sub }"},
      // Runs do not nest: "_" passes, "{" is escaped.
      {"a_{b_{c}d", "a{\\sub b_\\{c}d"},
      {"a^{b{c}", "a{\\super b\\{c}"},
      // "_" and "^" without "{", "@" at the end, stray braces.
      {"a_b^c", "a_b^c"},
      {"50@", "50@"},
      {"x_", "x_"},
      {"@@", "\\u64?"},
      {"@z", "\\u63?"},
      {"a}b{c\\d", "a\\}b\\{c\\\\d"},
      // Every symbol of the table.
      {"@a@b@d@e@f@g@h@n@o@r@s@t@x@<@>@D@S@^@~",
       "\\u945?\\u946?\\u216?\\u949?\\u966?\\u947?\\u951?\\u957?\\u176?\\u961?\\u963?\\u952?"
       "\\u183?\\u8804?\\u8805?\\u916?\\u931?\\u8730?\\u8776?"},
      // Code page 1250 letters as \'xx, lowercase hexadecimal.
      {"č", "\\'e8"},
      {"š", "\\'9a"},
      {"ČĆŽŠĐ ćđž", "\\'c8\\'c6\\'8e\\'8a\\'d0 \\'e6\\'f0\\'9e"},
      {"€ –", "\\'80 \\'96"},
      // What code page 1250 cannot hold: \uN?, signed above 32767, surrogates.
      {"ñ", "\\u241?"},
      {"中", "\\u20013?"},
      {"\uFB01", "\\u-1279?"},
      {"😀", "\\u-10179?\\u-8704?"},
      // A symbol code followed by a non-ASCII character is unknown.
      {"@č", "\\u63?"},
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(MarkupToRtf(c.Markup), c.Rtf) << c.Markup;
}

TEST(RtfChar, EscapesAndBytes) {
  EXPECT_EQ(RtfChar(U'\\'), "\\\\");
  EXPECT_EQ(RtfChar(U'{'), "\\{");
  EXPECT_EQ(RtfChar(U'}'), "\\}");
  EXPECT_EQ(RtfChar(U'a'), "a");
  EXPECT_EQ(RtfChar(U'\t'), "\t");  // control characters pass
  EXPECT_EQ(RtfChar(U'\u010D'), "\\'e8");
  EXPECT_EQ(RtfChar(U'\u00B0'), "\\'b0");
  EXPECT_EQ(RtfChar(U'\u03B8'), "\\u952?");
}

// Nothing typed by the user is lost: any text without markup characters
// reads back unchanged, and the RTF is 7-bit ASCII.
TEST(MarkupToRtf, AnyTextRoundTripsAsAscii) {
  std::mt19937 rng(12345);
  const char32_t pool[] = {U'a', U'Z', U'0', U' ', U',', U'.', U'-', U'č', U'ć', U'đ', U'š',
                           U'ž', U'Č', U'Ž', U'ä', U'ö', U'ß', U'ñ', U'ø', U'Ø', U'θ', U'≤',
                           U'€', U'–', U'„', U'中', U'\uFFFD', U'😀', U'𝔸', U'\u00A0'};
  std::uniform_int_distribution<size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 300; ++round) {
    std::u32string s;
    for (int k = 0; k < 12; ++k) s += pool[pick(rng)];
    const std::string text = Utf32ToUtf8(s);
    const std::string rtf = MarkupToRtf(text);
    for (unsigned char b : rtf) ASSERT_LT(b, 128) << text;
    ASSERT_EQ(rtfread::PlainText(rtf), text);
  }
}

TEST(TRtf, BlocksAppendOneLineEach) {
  TRtf rtf;
  rtf.Heading1("1. Ulazni podaci");
  rtf.Heading2("3.1 Geometrija modela");
  rtf.Paragraph("");
  rtf.Paragraph("Projekt: {x}");
  rtf.IndentedParagraph("f_{cd} = 20 MPa");
  rtf.AddRaw("}");
  const std::vector<std::string> want = {
      "\\pard\\keepn\\sb240\\sa100\\b\\fs26 1. Ulazni podaci\\b0\\fs20\\par",
      "\\pard\\keepn\\sb140\\sa60\\b\\fs21 3.1 Geometrija modela\\b0\\fs20\\par",
      "\\pard\\sa80\\fs20 \\par",
      "\\pard\\sa80\\fs20 Projekt: \\{x\\}\\par",
      "\\pard\\li340\\sa50\\fs20 f{\\sub cd} = 20 MPa\\par",
      "}",
  };
  EXPECT_EQ(rtf.Lines, want);
  EXPECT_EQ(rtf.Text(), want[0] + "\r\n" + want[1] + "\r\n" + want[2] + "\r\n" + want[3] + "\r\n" +
                            want[4] + "\r\n" + want[5] + "\r\n");
}

TEST(TRtf, TableRowEdgesAndHeaderShading) {
  TRtf rtf;
  rtf.TableRow({4700, 1500, 1500, 1500}, true, {"Provjera", "E_{d}", "R_{d}", "Status"});
  rtf.TableRow({3000, 1500, 3000, 1500}, false, {"h [mm]", "800", "b [mm]", "400"});
  ASSERT_EQ(rtf.Lines.size(), 4u);
  const std::string border =
      "\\clbrdrt\\brdrs\\brdrw8\\clbrdrl\\brdrs\\brdrw8\\clbrdrb\\brdrs\\brdrw8\\clbrdrr\\brdrs"
      "\\brdrw8";
  EXPECT_EQ(rtf.Lines[0], "\\trowd\\trgaph60\\trleft0" + border + "\\clcbpat2\\cellx4700" + border +
                              "\\clcbpat2\\cellx6200" + border + "\\clcbpat2\\cellx7700" + border +
                              "\\clcbpat2\\cellx9200");
  EXPECT_EQ(rtf.Lines[1],
            "\\pard\\intbl\\fs18 \\b Provjera\\b0 \\cell \\pard\\intbl\\fs18 \\b E{\\sub d}\\b0 "
            "\\cell \\pard\\intbl\\fs18 \\b R{\\sub d}\\b0 \\cell \\pard\\intbl\\fs18 \\b "
            "Status\\b0 \\cell \\row");
  EXPECT_EQ(rtf.Lines[2], "\\trowd\\trgaph60\\trleft0" + border + "\\cellx3000" + border +
                              "\\cellx4500" + border + "\\cellx7500" + border + "\\cellx9000");
  EXPECT_EQ(rtf.Lines[3],
            "\\pard\\intbl\\fs18 h [mm]\\cell \\pard\\intbl\\fs18 800\\cell \\pard\\intbl\\fs18 b "
            "[mm]\\cell \\pard\\intbl\\fs18 400\\cell \\row");
}

TEST(TRtf, PictureHexLinesOf120Characters) {
  struct TSize {
    size_t Bytes;
    std::vector<size_t> LineLengths;
  };
  const TSize sizes[] = {
      {0, {}}, {1, {2}}, {59, {118}}, {60, {120}}, {61, {120, 2}}, {180, {120, 120, 120}}};
  for (const TSize& s : sizes) {
    std::string data;
    for (size_t k = 0; k < s.Bytes; ++k) data += static_cast<char>(k * 37 + 201);
    TRtf rtf;
    rtf.PictureData(data, 165, 80, "");
    ASSERT_EQ(rtf.Lines.size(), s.LineLengths.size() + 2) << s.Bytes;
    std::string hex;
    for (size_t k = 0; k < s.LineLengths.size(); ++k) {
      EXPECT_EQ(rtf.Lines[k + 1].size(), s.LineLengths[k]);
      hex += rtf.Lines[k + 1];
    }
    EXPECT_EQ(rtf.Lines.back(), "}\\par");  // no caption paragraph
    ASSERT_EQ(hex.size(), 2 * s.Bytes);
    for (size_t k = 0; k < s.Bytes; ++k) {
      EXPECT_EQ(static_cast<char>(std::stoi(hex.substr(2 * k, 2), nullptr, 16)), data[k]);
      EXPECT_EQ(hex.substr(2 * k, 2).find_first_of("ABCDEF"), std::string::npos);
    }
  }
}

TEST(TRtf, PictureHeaderSizesAndCaption) {
  TRtf rtf;
  rtf.PictureData(std::string(3, '\xab'), 165, 92.35, "Slika 1. @t");
  ASSERT_EQ(rtf.Lines.size(), 4u);
  EXPECT_EQ(rtf.Lines[0],
            "\\pard\\qc\\sb60\\sa60{\\pict\\emfblip\\picw16500\\pich9235\\picwgoal9354"
            "\\pichgoal5236");
  EXPECT_EQ(rtf.Lines[1], "ababab");
  EXPECT_EQ(rtf.Lines[3], "\\pard\\qc\\sa140\\fs18\\i Slika 1. \\u952?\\i0\\fs20\\par");
  // Halves go to the even neighbour: 0.125 mm is 12.5 hundredths.
  TRtf half;
  half.PictureData("", 0.125, 0.135, "");
  EXPECT_NE(half.Lines[0].find("\\picw12\\pich14\\"), std::string::npos) << half.Lines[0];
}

// A rectangle `w` wide and `h` tall.
TCrtez Box(double w, double h) {
  TCrtez d;
  AddPolyline(d, kLayBeton, {Pt2(0, 0), Pt2(w, 0), Pt2(w, h), Pt2(0, h)}, true, false, false);
  return d;
}

std::string HexOf(const TRtf& rtf) {
  std::string hex;
  for (size_t k = 1; k + 1 < rtf.Lines.size(); ++k) hex += rtf.Lines[k];
  return hex;
}

TEST(TRtf, PictureEmbedsTheMetafileAtItsWidth) {
  const TCrtez d = Box(400, 100);
  std::string emf;
  const double hMm = WriteEmf(d, emf, 165);
  TRtf rtf;
  EXPECT_EQ(rtf.Picture(d, "", 165, 160), 165);
  std::string hex;
  for (unsigned char b : emf) {
    static const char kHex[] = "0123456789abcdef";
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  EXPECT_EQ(HexOf(rtf), hex);
  EXPECT_NE(rtf.Lines[0].find("\\pich" + std::to_string(std::lround(hMm * 100)) + "\\"),
            std::string::npos);
}

// A sheet taller than its page allows is scaled down, width and height
// together, to the tallest picture that fits.
TEST(TRtf, PictureTallerThanItsPageIsScaledDown) {
  struct TFit {
    double W, H, WidthMm, MaxMm;
  };
  const TFit fits[] = {{1000, 725, 255, 160}, {500, 1200, 255, 160}, {300, 2000, 165, 237},
                       {1000, 620, 255, 160}};
  for (const TFit& f : fits) {
    const TCrtez d = Box(f.W, f.H);
    TRtf rtf;
    const double used = rtf.Picture(d, "", f.WidthMm, f.MaxMm);
    std::string emf;
    const double natural = WriteEmf(d, emf, f.WidthMm);
    emf.clear();
    const double h = WriteEmf(d, emf, used);
    if (natural <= f.MaxMm) {
      EXPECT_EQ(used, f.WidthMm);
      continue;
    }
    EXPECT_LT(used, f.WidthMm);
    EXPECT_LE(h, f.MaxMm);
    EXPECT_GT(h, f.MaxMm - 0.5);
    // Aspect kept: the picture is the same metafile at a smaller width.
    EXPECT_NEAR(h / used, natural / f.WidthMm, 0.002);
    EXPECT_EQ(HexOf(rtf).size(), 2 * emf.size());
    EXPECT_NE(rtf.Lines[0].find("\\picw" + std::to_string(std::lround(used * 100)) + "\\"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kavrok
