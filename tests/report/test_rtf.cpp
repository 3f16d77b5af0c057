#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "design/markup.h"
#include "drawing/drawing.h"
#include "drawing/emf.h"
#include "report/rtf.h"
#include "report/rtf_reader.h"

namespace kavrok {
namespace {

TText M(std::string_view markup) { return ParseMarkup(markup); }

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
  EXPECT_EQ(RtfChar(U'\t'), "\t");   // a tab passes
  EXPECT_EQ(RtfChar(U'\x01'), " ");  // no other control character reaches the file
  EXPECT_EQ(RtfChar(U'\u0085'), " ");
  EXPECT_EQ(RtfChar(U'\u010D'), "\\'e8");
  EXPECT_EQ(RtfChar(U'\u00B0'), "\\'b0");
  EXPECT_EQ(RtfChar(U'\u03B8'), "\\u952?");
}

// Nothing typed by the user is lost: any text without markup characters
// reads back unchanged, and the RTF is 7-bit ASCII.
TEST(MarkupToRtf, AnyTextRoundTripsAsAscii) {
  std::mt19937 rng(12345);
  const char32_t pool[] = {U'a', U'Z', U'0', U' ', U',', U'.',  U'-',      U'č', U'ć', U'đ',
                           U'š', U'ž', U'Č', U'Ž', U'ä', U'ö',  U'ß',      U'ñ', U'ø', U'Ø',
                           U'θ', U'≤', U'€', U'–', U'„', U'中', U'\uFFFD', U'😀', U'𝔸', U'\u00A0'};
  std::uniform_int_distribution<size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 300; ++round) {
    std::u32string s;
    for (int k = 0; k < 12; ++k) s += pool[pick(rng)];
    const std::string text = Utf32ToUtf8(s);
    const std::string rtf = MarkupToRtf(text);
    for (char b : rtf) ASSERT_LT(static_cast<unsigned char>(b), 128) << text;
    ASSERT_EQ(rtfread::PlainText(rtf), text);
  }
}

// What a reader sees of each block: its text, weight, size, spacing and
// indent; each block is one line of the file, ended by CR LF.
TEST(TRtf, HeadingsParagraphsAndIndentedLinesAsRead) {
  TRtf rtf;
  rtf.Heading({1, M("1. Ulazni podaci")});
  rtf.Heading({2, M("3.1 Geometrija modela")});
  rtf.Paragraph({M(""), false});
  rtf.Paragraph({M("Projekt: {x}"), false});
  rtf.Paragraph({M("f_{cd} = 20 MPa"), true});
  ASSERT_EQ(rtf.Lines.size(), 5u);
  EXPECT_EQ(rtf.Text(), rtf.Lines[0] + "\r\n" + rtf.Lines[1] + "\r\n" + rtf.Lines[2] + "\r\n" + rtf.Lines[3] +
                            "\r\n" + rtf.Lines[4] + "\r\n");

  const rtfread::TLayout l = rtfread::Layout(rtf.Text());
  ASSERT_EQ(l.Paragraphs.size(), 5u);
  EXPECT_TRUE(l.Rows.empty());
  const rtfread::TBlock &h1 = l.Paragraphs[0], &h2 = l.Paragraphs[1], &empty = l.Paragraphs[2],
                        &body = l.Paragraphs[3], &indented = l.Paragraphs[4];
  EXPECT_EQ(h1.Text, "1. Ulazni podaci");
  EXPECT_TRUE(h1.Bold);
  EXPECT_EQ(h1.HalfPoints, 26);  // 13 pt
  EXPECT_TRUE(h1.KeepNext) << "a heading stays with what follows";
  EXPECT_EQ(h1.SpaceBefore, 240);
  EXPECT_EQ(h1.SpaceAfter, 100);
  EXPECT_EQ(h2.Text, "3.1 Geometrija modela");
  EXPECT_TRUE(h2.Bold);
  EXPECT_EQ(h2.HalfPoints, 21);  // 10.5 pt
  EXPECT_TRUE(h2.KeepNext);
  EXPECT_EQ(h2.SpaceBefore, 140);
  EXPECT_EQ(h2.SpaceAfter, 60);
  EXPECT_EQ(empty.Text, "");
  EXPECT_EQ(body.Text, "Projekt: {x}");
  EXPECT_FALSE(body.Bold) << "the heading's bold does not leak";
  EXPECT_EQ(body.HalfPoints, 20);  // 10 pt
  EXPECT_FALSE(body.KeepNext);
  EXPECT_EQ(body.SpaceAfter, 80);
  EXPECT_EQ(body.LeftIndent, 0);
  EXPECT_EQ(indented.Text, "fcd = 20 MPa");
  EXPECT_EQ(indented.LeftIndent, 340);  // 6 mm
  EXPECT_EQ(indented.HalfPoints, 20);
  EXPECT_EQ(indented.SpaceAfter, 50);
}

// A table row as read: the cells' texts and right edges (the widths added
// up), a border on every side of every cell, the header shaded and bold.
TEST(TRtf, TableRowsAsRead) {
  TRtf rtf;
  rtf.Table({{4700, 1500, 1500, 1500}, {{true, {M("Provjera"), M("E_{d}"), M("R_{d}"), M("Status")}}}});
  rtf.Table({{3000, 1500, 3000, 1500}, {{false, {M("h [mm]"), M("800"), M("b [mm]"), M("400")}}}});
  const rtfread::TLayout l = rtfread::Layout(rtf.Text());
  EXPECT_TRUE(l.Paragraphs.empty());
  ASSERT_EQ(l.Rows.size(), 2u);
  struct TWant {
    std::vector<std::string> Texts;
    std::vector<int> Edges;
    bool Header;
  };
  const TWant want[] = {{{"Provjera", "Ed", "Rd", "Status"}, {4700, 6200, 7700, 9200}, true},
                        {{"h [mm]", "800", "b [mm]", "400"}, {3000, 4500, 7500, 9000}, false}};
  for (size_t r = 0; r < 2; ++r) {
    ASSERT_EQ(l.Rows[r].size(), 4u);
    for (size_t c = 0; c < 4; ++c) {
      SCOPED_TRACE(want[r].Texts[c]);
      const rtfread::TBlock& cell = l.Rows[r][c];
      EXPECT_EQ(cell.Text, want[r].Texts[c]);
      EXPECT_EQ(cell.RightEdge, want[r].Edges[c]);
      EXPECT_TRUE(cell.Top && cell.Left && cell.Bottom && cell.Right);
      EXPECT_EQ(cell.Shaded, want[r].Header);
      EXPECT_EQ(cell.Bold, want[r].Header);
      EXPECT_EQ(cell.HalfPoints, 18);  // 9 pt
    }
  }
}

TEST(TRtf, PictureHexLinesOf120Characters) {
  struct TSize {
    size_t Bytes;
    std::vector<size_t> LineLengths;
  };
  const TSize sizes[] = {{0, {}}, {1, {2}}, {59, {118}}, {60, {120}}, {61, {120, 2}}, {180, {120, 120, 120}}};
  for (const TSize& s : sizes) {
    std::string data;
    for (size_t k = 0; k < s.Bytes; ++k) data += static_cast<char>(k * 37 + 201);
    TRtf rtf;
    rtf.PictureData(data, 165, 80, {});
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
  rtf.PictureData(std::string(3, '\xab'), 165, 92.35, M("Slika 1. @t"));
  ASSERT_EQ(rtf.Lines.size(), 4u);
  EXPECT_EQ(rtf.Lines[0],
            "\\pard\\qc\\sb60\\sa60{\\pict\\emfblip\\picw16500\\pich9235\\picwgoal9354"
            "\\pichgoal5236");
  EXPECT_EQ(rtf.Lines[1], "ababab");
  EXPECT_EQ(rtf.Lines[3], "\\pard\\qc\\sa140\\fs18\\i Slika 1. \\u952?\\i0\\fs20\\par");
  // Halves go to the even neighbour: 0.125 mm is 12.5 hundredths.
  TRtf half;
  half.PictureData("", 0.125, 0.135, {});
  EXPECT_NE(half.Lines[0].find("\\picw12\\pich14\\"), std::string::npos) << half.Lines[0];
}

// A rectangle `w` wide and `h` tall.
TCrtez Box(double w, double h) {
  TCrtez d;
  AddPolyline(d, TLayer::Beton, {Pt2(0, 0), Pt2(w, 0), Pt2(w, h), Pt2(0, h)}, {.Closed = true});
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
  const double w = FitPictureWidth(d, 165, 160);
  EXPECT_EQ(w, 165);
  TRtf rtf;
  rtf.Picture({d, w, {}});
  std::string hex;
  for (char ch : emf) {
    const auto b = static_cast<unsigned char>(ch);
    static const char kHex[] = "0123456789abcdef";
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  EXPECT_EQ(HexOf(rtf), hex);
  EXPECT_NE(rtf.Lines[0].find("\\pich" + std::to_string(std::lround(hMm * 100)) + "\\"), std::string::npos);
}

// A sheet taller than its page allows is scaled down, width and height
// together, to the tallest picture that fits.
TEST(TRtf, PictureTallerThanItsPageIsScaledDown) {
  struct TFit {
    double W, H, WidthMm, MaxMm;
  };
  const TFit fits[] = {
      {1000, 725, 255, 160}, {500, 1200, 255, 160}, {300, 2000, 165, 237}, {1000, 620, 255, 160}};
  for (const TFit& f : fits) {
    const TCrtez d = Box(f.W, f.H);
    const double used = FitPictureWidth(d, f.WidthMm, f.MaxMm);
    TRtf rtf;
    rtf.Picture({d, used, {}});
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
