/*
 * Checks the SVG writer by searching its output string for tags, attributes and escaped text. The
 * drawings come from the sheet builders or from a few primitives added by hand, and the expected
 * counts are taken from the drawing's own elements where possible. The remaining tests cover
 * control characters, saving to a file and drawings with nothing in them.
 */
#include "drawing/svg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "design/input.h"
#include "design/result.h"
#include "drawing/sheets.h"
#include "support/files.h"

namespace kavrok {
namespace {

// The search resumes one character after each hit, so overlapping matches count too. The tag
// patterns end in a space, which ties them to the full tag name.
int Occurrences(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(Svg, OneTagPerElement) {
  TUlaz in;
  SetDefaultInput(in);
  TCrtez d;
  BuildGeometrySheet(d, in, TRez{});
  int open = 0, closed = 0, texts = 0;
  for (const TElement& e : d.Elements) {
    // A filled polyline is written as a polygon even when it is not marked closed.
    if (e.Kind == TElementKind::Polyline) (e.Closed || e.Filled ? closed : open)++;
    if (e.Kind == TElementKind::Text) ++texts;
  }
  const std::string svg = WriteSvg(d, 165);
  EXPECT_EQ(Occurrences(svg, "<polyline "), open);
  EXPECT_EQ(Occurrences(svg, "<polygon "), closed);
  EXPECT_EQ(Occurrences(svg, "<text "), texts);
  EXPECT_NE(svg.find("width=\"165mm\""), std::string::npos);
  EXPECT_NE(svg.find(">FEd,1 = 350,0 kN</text>"), std::string::npos);
  EXPECT_EQ(Occurrences(svg, "rotate(-90 "), 3);  // the three depth dimensions
  EXPECT_EQ(Occurrences(svg, "fill=\"#d8ecf5\""), 0);
  // The third argument switches on twelve shapes with this fill; by default none are written.
  EXPECT_EQ(Occurrences(WriteSvg(d, 165, true), "fill=\"#d8ecf5\""), 12);
}

TEST(Svg, FitsTheExtentsAndEscapesTexts) {
  TCrtez d;
  d.SizeUnit = 1;
  AddLine(d, TLayer::Osi, true, 0, 0, 100, 0);
  AddCircle(d, TLayer::Armatura, true, 50, 25, 5);
  AddText(d, TLayer::Tekst, TAlign::Right, 90, 10, 2, 0, "a<b & @d16");
  const std::string svg = WriteSvg(d, 102);  // 100 units + 1 % margins: 1 mm per unit
  EXPECT_NE(svg.find("<polyline points=\"1,"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(svg.find("<circle cx=\"51\""), std::string::npos);
  EXPECT_NE(svg.find("r=\"5\" fill=\"#c02020\""), std::string::npos);
  EXPECT_NE(svg.find("text-anchor=\"end\""), std::string::npos);
  // The mark @d becomes the diameter sign, bytes C3 98. The literal is split because a hex escape
  // would otherwise swallow the digits 16.
  EXPECT_NE(svg.find(">a&lt;b &amp; \xC3\x98"
                     "16</text>"),
            std::string::npos);
}

// A control character in a text of the input (Pozicija 0x01) cannot make
// the picture invalid XML: it is drawn as U+FFFD.
TEST(Svg, ControlCharactersOfATextAreNotWritten) {
  TUlaz in;
  SetDefaultInput(in);
  // Nine bytes: C2 85 is one control character in UTF-8, so it must become a single U+FFFD.
  in.Pozicija = std::string("POS\x01 1\x7F\xC2\x85", 9);
  TCrtez d;
  BuildReinforcementSheet(d, in, TRez{});
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 2, 0, in.Pozicija);
  const std::string svg = WriteSvg(d, 255);
  for (char ch : svg) {
    // Where char is signed, bytes of multi-byte characters are negative and would fail the
    // comparison without the cast.
    const auto c = static_cast<unsigned char>(ch);
    EXPECT_TRUE(c >= 0x20 || c == '\n' || c == '\r' || c == '\t') << int(c);
  }
  EXPECT_EQ(svg.find("\xC2\x85"), std::string::npos);
  EXPECT_NE(svg.find(">POS\uFFFD 1\uFFFD\uFFFD</text>"), std::string::npos);
}

TEST(Svg, EmptyDrawingAndSavedFile) {
  const std::string svg = WriteSvg(TCrtez{}, 50);
  // With no extents to fit, the view box is a square of the requested width.
  EXPECT_NE(svg.find("viewBox=\"0 0 50 50\""), std::string::npos);
  const std::string path = (std::filesystem::temp_directory_path() / "kavrok_drawing_test.svg").string();
  std::string error;
  ASSERT_TRUE(WriteSvgFile(path, TCrtez{}, 50, error)) << error;
  EXPECT_EQ(testsupport::Slurp(path), svg);
  std::filesystem::remove(path);
  EXPECT_FALSE(WriteSvgFile("/nonexistent-dir/x.svg", TCrtez{}, 50, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kavrok

TEST(Svg, EmptyDrawingGivesFiniteNumbers) {
  kavrok::TCrtez d;
  const std::string svg = kavrok::WriteSvg(d, 165);
  // The extents of no elements have no natural minimum or maximum, so an infinity or NaN could
  // otherwise reach the attributes as text.
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
}
