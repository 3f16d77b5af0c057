// The exchange files of the built-in example, whole.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "base/numbers.h"
#include "design/bargeom.h"
#include "design/design.h"
#include "design/input.h"
#include "design/result.h"
#include "drawing/drawing.h"
#include "drawing/sheets.h"
#include "exchange/dxf.h"
#include "exchange/dxf_parse.h"
#include "exchange/ifc.h"
#include "exchange/step_parse.h"
#include "support/example.h"

using namespace kavrok;
using dxftest::TGroup;

namespace {

using TExample = testsupport::TDrawnExample;

const TExample& Example() {
  static const TExample ex = testsupport::DrawnExample(false);
  return ex;
}

std::string ExpectedEntity(const TElement& e) {
  if (e.Kind == TElementKind::Circle) return "CIRCLE";
  if (e.Kind == TElementKind::Text) return "TEXT";
  if (e.Points.size() == 2 && !e.Closed) return "LINE";
  if (e.Filled && (e.Points.size() == 3 || e.Points.size() == 4)) return "SOLID";
  return "POLYLINE";
}

// y of the element's first point as written (a polyline's first vertex).
std::string FirstY(const std::vector<TGroup>& entity) {
  const bool polyline = entity[0].second == "POLYLINE";
  bool inVertex = !polyline;
  for (const TGroup& g : entity) {
    if (g == TGroup{"0", "VERTEX"}) inVertex = true;
    if (inVertex && g.first == "20") return g.second;
  }
  return "";
}

}  // namespace

TEST(ExampleDxf, WholeFileStructure) {
  const TExample& ex = Example();
  ASSERT_TRUE(ex.Rez.OK);
  const std::string text = SheetsDxfText(ex.Reinforcement, ex.Model);
  bool ok = false;
  const auto groups = dxftest::Groups(text, ok);
  ASSERT_TRUE(ok);

  // Header and tables exactly as in an empty file, then the entities, then EOF.
  const std::string head = DxfText({}, {});
  const std::string closing = "0\r\nENDSEC\r\n0\r\nEOF\r\n";
  ASSERT_EQ(head.substr(head.size() - closing.size()), closing);
  const std::string opening = head.substr(0, head.size() - closing.size());  // up to ENTITIES
  EXPECT_EQ(text.substr(0, opening.size()), opening);
  EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
  int sections = 0;
  for (const TGroup& g : groups) sections += g == TGroup{"0", "SECTION"};
  EXPECT_EQ(sections, 3);

  // One entity per element, in order, on its layer; the model moved down.
  const auto entities = dxftest::Entities(groups);
  ASSERT_EQ(entities.size(), ex.Reinforcement.Elements.size() + ex.Model.Elements.size());
  double minX, minY, maxX, maxY;
  GetExtents(ex.Reinforcement, minX, minY, maxX, maxY);
  const double offset = -((maxY - minY) + 1000);
  size_t k = 0;
  for (int d = 0; d < 2; ++d) {
    const TCrtez& drawing = d == 0 ? ex.Reinforcement : ex.Model;
    for (const TElement& e : drawing.Elements) {
      const auto& entity = entities[k++];
      ASSERT_GE(entity.size(), 2u);
      EXPECT_EQ(entity[0].second, ExpectedEntity(e)) << k;
      EXPECT_EQ(entity[1], (TGroup{"8", LayerName(e.Layer)})) << k;
      ASSERT_FALSE(e.Points.empty());
      EXPECT_EQ(FirstY(entity), FormatFixed(3, e.Points[0].y + (d ? offset : 0))) << k;
    }
  }

  // Every number of the entities has three decimals and none is -0.000.
  const std::regex real(R"(-?\d+\.\d{3})");
  for (const auto& entity : entities)
    for (const TGroup& g : entity) {
      const int code = std::stoi(g.first);
      if (code >= 10 && code <= 59) {
        EXPECT_TRUE(std::regex_match(g.second, real)) << g.first << " " << g.second;
        EXPECT_NE(g.second, "-0.000");
      }
    }
}

TEST(ExampleIfc, WholeFileStructure) {
  const TExample& ex = Example();
  ASSERT_TRUE(ex.Rez.OK);
  ASSERT_FALSE(ex.Rez.Sipke.empty());
  bool ok = false;
  const auto list = steptest::ParseData(IfcText(ex.Ulaz, ex.Rez, "primjer.ifc", "2025-03-05T14:07:09"), ok);
  ASSERT_TRUE(ok);

  // 41 fixed entities, per bar its axis points and six more, five closing ones.
  size_t expected = 41 + 5;
  for (const TSipka& s : ex.Rez.Sipke) expected += RoundBends(s.Tocke, 6, s.Rsav).size() + 6;
  ASSERT_EQ(list.size(), expected);

  std::set<std::string> ids;
  size_t globalIds = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    ASSERT_EQ(list[i].Number, static_cast<int>(i) + 1);
    for (int ref : list[i].Refs) ASSERT_LT(ref, list[i].Number) << list[i].Type;
    const std::string& first = list[i].Attrs[0];
    if (first.size() == 24 && first[0] == '\'') {
      ++globalIds;
      ids.insert(first);
    }
  }
  // project, site, building, storey, three aggregations, beam, containment, two associations
  EXPECT_EQ(globalIds, 11 + ex.Rez.Sipke.size());
  EXPECT_EQ(ids.size(), globalIds);
  EXPECT_EQ(list[40].Type, "IFCBEAM");

  // Each bar: its points, the polyline, the swept disk, representation, shape, placement, the bar.
  size_t at = 41;
  for (const TSipka& s : ex.Rez.Sipke) {
    const size_t n = RoundBends(s.Tocke, 6, s.Rsav).size();
    for (size_t k = 0; k < n; ++k) ASSERT_EQ(list[at + k].Type, "IFCCARTESIANPOINT");
    at += n;
    const char* sequence[] = {
        "IFCPOLYLINE",       "IFCSWEPTDISKSOLID", "IFCSHAPEREPRESENTATION", "IFCPRODUCTDEFINITIONSHAPE",
        "IFCLOCALPLACEMENT", "IFCREINFORCINGBAR"};
    for (const char* type : sequence) ASSERT_EQ(list[at++].Type, type);
    EXPECT_EQ(list[at - 1].Attrs[2], "'Poz " + std::to_string(s.Poz) + "'");
    EXPECT_EQ(list[at - 5].Attrs[4], FormatFixed(3, static_cast<double>(n - 1)));
  }
  const char* closing[] = {"IFCRELCONTAINEDINSPATIALSTRUCTURE", "IFCMATERIAL", "IFCMATERIAL",
                           "IFCRELASSOCIATESMATERIAL", "IFCRELASSOCIATESMATERIAL"};
  for (const char* type : closing) EXPECT_EQ(list[at++].Type, type);
}
