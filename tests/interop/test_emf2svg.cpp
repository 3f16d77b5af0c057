// The metafiles of the sheets read by emf2svg (Debian's emf2svg, emf2svg-conv).
#include <regex>
#include <string>
#include <vector>

#include "design/markup.h"
#include "drawing/emf.h"
#include "interop_util.h"

using namespace kavrok;
using interop::TScratch;

namespace {

size_t CountOf(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Writes the drawing at the given width, converts it and checks that the
// converter found every element: one path per polyline or polygon, one
// ellipse per circle, one text per text with its characters in order.
void Convert(const TCrtez& d, double widthMm, const std::string& name) {
  SCOPED_TRACE(name);
  TScratch s;
  ASSERT_FALSE(s.Dir().empty());
  const auto emf = s.Dir() / (name + ".emf"), svg = s.Dir() / (name + ".svg");
  std::string error;
  ASSERT_TRUE(WriteEmfFile(emf.string(), d, widthMm, error)) << error;

  const auto run = interop::RunShell(
      "emf2svg-conv -i " + interop::Quote(emf.string()) + " -o " + interop::Quote(svg.string()), s.Dir());
  ASSERT_EQ(run.Status, 0) << "emf2svg-conv (Debian package emf2svg): " << run.Out << run.Err;
  EXPECT_EQ(CountOf(run.Out + run.Err, "ERROR"), 0u) << run.Out << run.Err;

  size_t shapes = 0, circles = 0;
  std::vector<std::string> texts;
  for (const TElement& e : d.Elements) {
    shapes += e.Kind == TElementKind::Polyline;
    circles += e.Kind == TElementKind::Circle;
    if (e.Kind == TElementKind::Text) texts.push_back(MarkupToUnicodeUtf8(e.Text));
  }
  const std::string out = interop::Slurp(svg);
  EXPECT_EQ(CountOf(out, "<path "), shapes);
  EXPECT_EQ(CountOf(out, "<ellipse "), circles);
  EXPECT_EQ(CountOf(out, "<text "), texts.size());

  std::vector<std::string> read;
  const std::string open = "<![CDATA[", close = "]]>";
  for (size_t at = out.find(open); at != std::string::npos; at = out.find(open, at)) {
    const size_t end = out.find(close, at);
    ASSERT_NE(end, std::string::npos);
    read.push_back(out.substr(at + open.size(), end - at - open.size()));
    at = end;
  }
  ASSERT_EQ(read.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(read[i], texts[i]) << "text " << i;

  // The picture keeps the width asked for: 20 units per millimetre.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"re(<svg[^>]* width="([0-9.]+)" height="([0-9.]+)")re")));
  EXPECT_DOUBLE_EQ(std::stod(m[1]), widthMm * 20);
  EXPECT_GT(std::stod(m[2]), 0);
}

class Emf2Svg : public ::testing::TestWithParam<bool> {};

TEST_P(Emf2Svg, EverySheetOfTheExampleConverts) {
  interop::TExample e = interop::Example(GetParam());
  ASSERT_TRUE(e.Rez.OK);
  TCrtez geometry;
  BuildGeometrySheet(geometry, e.Ulaz, e.Rez);
  Convert(geometry, 165, "geometrija");
  Convert(e.Model, 165, "model");
  Convert(e.Reinforcement, 255, "armatura");
}

INSTANTIATE_TEST_SUITE_P(Examples, Emf2Svg, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Inclined" : "Vertical"; });

TEST(Emf2SvgEmpty, EmptyDrawingConverts) {
  TCrtez d;
  Convert(d, 165, "prazno");
}

}  // namespace
