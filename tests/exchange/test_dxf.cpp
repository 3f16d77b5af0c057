/*
 * Checks the DXF writer by its text: drawings are built in memory, written by DxfText, read back
 * into code and value groups and compared with literal expectations, so the order of groups and
 * the number of decimals count as much as the values. Most entity tests go through EntitiesOf, or
 * through Only when the drawing holds one element. Header and tables are compared whole with
 * kHead, and the export test goes through a file on disk and also checks what a refused export
 * leaves behind.
 */
#include "exchange/dxf.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "drawing/drawing.h"
#include "exchange/dxf_parse.h"
#include "support/files.h"

using namespace kavrok;
using dxftest::TGroup;
using TEntity = std::vector<TGroup>;

namespace {

// Writes the drawings and reads their entities back. With no offsets given, the tests expect
// coordinates exactly as drawn. A malformed file fails the test here but does not stop it, so
// callers check the size of the list before indexing into it.
std::vector<TEntity> EntitiesOf(const std::vector<const TCrtez*>& drawings,
                                const std::vector<double>& offsets = {}) {
  bool ok = false;
  auto groups = dxftest::Groups(DxfText(drawings, offsets), ok);
  EXPECT_TRUE(ok) << "lines not ended by CR LF or not in pairs";
  return dxftest::Entities(groups);
}

// EXPECT is used because ASSERT cannot return from a function with a result. An empty entity
// stands in when nothing was written, so the caller's comparison fails instead of reading past the
// list.
TEntity Only(const TCrtez& d) {
  auto list = EntitiesOf({&d});
  EXPECT_EQ(list.size(), 1u);
  return list.empty() ? TEntity{} : list[0];
}

// The three flags are set independently, so a case can combine them in ways that compete, such as
// filled and dashed, and show which one the writer follows.
TElement Poly(TNizT2 pts, bool closed, bool filled, bool dashed, TLayer layer = TLayer::Beton) {
  TElement e;
  e.Kind = TElementKind::Polyline;
  e.Layer = layer;
  e.Points = std::move(pts);
  e.Closed = closed;
  e.Filled = filled;
  e.Dashed = dashed;
  return e;
}

TCrtez With(std::vector<TElement> elements) {
  TCrtez d;
  d.Elements = std::move(elements);
  return d;
}

// Header and tables, group by group.
const std::vector<TGroup> kHead = {
    {"0", "SECTION"},    {"2", "HEADER"},    {"9", "$ACADVER"},   {"1", "AC1009"},     {"9", "$DWGCODEPAGE"},
    {"3", "ANSI_1250"},  {"9", "$INSUNITS"}, {"70", "4"},         {"0", "ENDSEC"},     {"0", "SECTION"},
    {"2", "TABLES"},     {"0", "TABLE"},     {"2", "LTYPE"},      {"70", "2"},         {"0", "LTYPE"},
    {"2", "CONTINUOUS"}, {"70", "0"},        {"3", "Solid line"}, {"72", "65"},        {"73", "0"},
    {"40", "0.0"},       {"0", "LTYPE"},     {"2", "DASHED"},     {"70", "0"},         {"3", "Dashed"},
    {"72", "65"},        {"73", "2"},        {"40", "45.0"},      {"49", "30.0"},      {"49", "-15.0"},
    {"0", "ENDTAB"},     {"0", "TABLE"},     {"2", "LAYER"},      {"70", "11"},        {"0", "LAYER"},
    {"2", "0"},          {"70", "0"},        {"62", "7"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "BETON"},      {"70", "0"},        {"62", "7"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "ARMATURA"},   {"70", "0"},        {"62", "1"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "KOTE"},       {"70", "0"},        {"62", "8"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "TEKST"},      {"70", "0"},        {"62", "7"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "MODEL_VLAK"}, {"70", "0"},        {"62", "1"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "MODEL_TLAK"}, {"70", "0"},        {"62", "5"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "LEZAJ"},      {"70", "0"},        {"62", "7"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "OSI"},        {"70", "0"},        {"62", "9"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "ISKAZ"},      {"70", "0"},        {"62", "8"},         {"6", "CONTINUOUS"}, {"0", "LAYER"},
    {"2", "POPUNA"},     {"70", "0"},        {"62", "9"},         {"6", "CONTINUOUS"}, {"0", "ENDTAB"},
    {"0", "TABLE"},      {"2", "STYLE"},     {"70", "1"},         {"0", "STYLE"},      {"2", "STANDARD"},
    {"70", "0"},         {"40", "0.0"},      {"41", "1.0"},       {"50", "0.0"},       {"71", "0"},
    {"42", "2.5"},       {"3", "arial.ttf"}, {"4", ""},           {"0", "ENDTAB"},     {"0", "ENDSEC"},
};

}  // namespace

// No drawing at all and two drawings without elements must give the same file. The first case also
// passes more offsets than drawings.
TEST(DxfFile, EmptyDrawingsGiveHeaderTablesAndAnEmptyEntitiesSection) {
  TCrtez empty;
  for (const auto& list : {std::vector<const TCrtez*>{}, std::vector<const TCrtez*>{&empty, &empty}}) {
    bool ok = false;
    const auto groups = dxftest::Groups(DxfText(list, {0, -100}), ok);
    ASSERT_TRUE(ok);
    // kHead carries the table counts as well: the LAYER table's 70 group is 11, for layer 0 and
    // the ten named layers. A layer added to the writer needs both its entry and this count
    // changed there.
    std::vector<TGroup> expected = kHead;
    // The entities section is written even when it has nothing in it, and EOF follows outside any
    // section.
    expected.insert(expected.end(), {{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}, {"0", "EOF"}});
    EXPECT_EQ(groups, expected);
  }
}

// The cases pin how an element's shape picks its entity: two open points give a LINE even when
// filled, a filled outline of three or four points gives a SOLID, and the rest become a POLYLINE
// with a VERTEX per point. The 6 group appears for dashed lines and polylines, on the POLYLINE but
// not on its vertices, and a SOLID drops it.
TEST(DxfEntities, PolylinesLinesAndSolids) {
  struct Case {
    const char* what;
    TElement element;
    // A SOLID takes its corners in zigzag order, so the 40 by 6 rectangle is expected as (0,0),
    // (40,0), (0,6), (40,6); in outline order it would be drawn as a bow tie. A triangle fills the
    // fourth place with its third corner.
    TEntity expected;
  } cases[] = {
      {"open two-point line, dashed",
       Poly({{1, 2}, {3, 4}}, false, false, true, TLayer::Kote),
       {{"0", "LINE"},
        {"8", "KOTE"},
        {"6", "DASHED"},
        {"10", "1.000"},
        {"20", "2.000"},
        {"30", "0.000"},
        {"11", "3.000"},
        {"21", "4.000"},
        {"31", "0.000"}}},
      {"filled two-point line stays a line",
       Poly({{0, 0}, {10, 0}}, false, true, false),
       {{"0", "LINE"},
        {"8", "BETON"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"11", "10.000"},
        {"21", "0.000"},
        {"31", "0.000"}}},
      {"closed two-point polyline",
       Poly({{0, 0}, {10, 0}}, true, false, false),
       {{"0", "POLYLINE"},
        {"8", "BETON"},
        {"66", "1"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"70", "1"},
        {"0", "VERTEX"},
        {"8", "BETON"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"0", "VERTEX"},
        {"8", "BETON"},
        {"10", "10.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"0", "SEQEND"},
        {"8", "BETON"}}},
      {"filled rectangle: corners 0, 1, 3, 2, no line type",
       Poly({{0, 0}, {40, 0}, {40, 6}, {0, 6}}, true, true, true, TLayer::Lezaj),
       {{"0", "SOLID"},
        {"8", "LEZAJ"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"11", "40.000"},
        {"21", "0.000"},
        {"31", "0.000"},
        {"12", "0.000"},
        {"22", "6.000"},
        {"32", "0.000"},
        {"13", "40.000"},
        {"23", "6.000"},
        {"33", "0.000"}}},
      {"filled triangle repeats its third corner",
       Poly({{0, 0}, {4, 0}, {2, 3}}, true, true, false, TLayer::Tekst),
       {{"0", "SOLID"},
        {"8", "TEKST"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"11", "4.000"},
        {"21", "0.000"},
        {"31", "0.000"},
        {"12", "2.000"},
        {"22", "3.000"},
        {"32", "0.000"},
        {"13", "2.000"},
        {"23", "3.000"},
        {"33", "0.000"}}},
      {"open dashed three-point polyline; -0.0004 is 0.000",
       Poly({{-0.0004, 12.5}, {1, 1}, {2, 0}}, false, false, true, TLayer::Osi),
       {{"0", "POLYLINE"}, {"8", "OSI"},     {"6", "DASHED"}, {"66", "1"},     {"10", "0.000"},
        {"20", "0.000"},   {"30", "0.000"},  {"70", "0"},     {"0", "VERTEX"}, {"8", "OSI"},
        {"10", "0.000"},   {"20", "12.500"}, {"30", "0.000"}, {"0", "VERTEX"}, {"8", "OSI"},
        {"10", "1.000"},   {"20", "1.000"},  {"30", "0.000"}, {"0", "VERTEX"}, {"8", "OSI"},
        {"10", "2.000"},   {"20", "0.000"},  {"30", "0.000"}, {"0", "SEQEND"}, {"8", "OSI"}}},
      {"filled pentagon loses its fill; one-point polyline; unknown layer is 0",
       Poly({{5, 5}}, false, true, false, LayerAt(12)),
       {{"0", "POLYLINE"},
        {"8", "0"},
        {"66", "1"},
        {"10", "0.000"},
        {"20", "0.000"},
        {"30", "0.000"},
        {"70", "0"},
        {"0", "VERTEX"},
        {"8", "0"},
        {"10", "5.000"},
        {"20", "5.000"},
        {"30", "0.000"},
        {"0", "SEQEND"},
        {"8", "0"}}},
  };
  // Each element is written in a drawing of its own, so one that produced two entities, or none,
  // fails inside Only before the groups are compared.
  for (const Case& c : cases) EXPECT_EQ(Only(With({c.element})), c.expected) << c.what;

  // A SOLID has room for four corners, so a filled outline of five falls back to the polyline.
  const auto pentagon = Only(With({Poly({{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}}, true, true, false)}));
  ASSERT_FALSE(pentagon.empty());
  EXPECT_EQ(pentagon[0].second, "POLYLINE");
  // Five corners give five vertices; the first is not repeated at the end.
  EXPECT_EQ(std::count(pentagon.begin(), pentagon.end(), TGroup{"0", "VERTEX"}), 5);
}

// One offset of 100 moves the whole drawing: y 20 becomes 120, 2 becomes 102, -50 becomes 50 and 6
// becomes 106, while x, radius, text height and angle stay as they are.
TEST(DxfEntities, CirclesAndTexts) {
  TCrtez d;
  // The true argument leaves no group of its own in the expected CIRCLE.
  AddCircle(d, TLayer::ModelTlak, true, 10, 20, 7.5);
  AddText(d, TLayer::Tekst, TAlign::Left, 1, 2, 3.5, 0, "Poz 1");
  AddText(d, TLayer::Kote, TAlign::Centre, 100, -50, 2.2, 90, "@d16");
  AddText(d, TLayer::Iskaz, TAlign::Right, 5, 6, 2, 0, "45@o");
  const auto list = EntitiesOf({&d}, {100});
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (TEntity{{"0", "CIRCLE"},
                              {"8", "MODEL_TLAK"},
                              {"10", "10.000"},
                              {"20", "120.000"},
                              {"30", "0.000"},
                              {"40", "7.500"}}));
  // Left alignment is the default in DXF, so neither the 72 group nor a second point is written.
  EXPECT_EQ(list[1], (TEntity{{"0", "TEXT"},
                              {"8", "TEKST"},
                              {"10", "1.000"},
                              {"20", "102.000"},
                              {"30", "0.000"},
                              {"40", "3.500"},
                              {"1", "Poz 1"},
                              {"50", "0.000"},
                              {"7", "STANDARD"}}));
  // With a 72 group a reader places the text by the second point, 11/21/31. It repeats the
  // insertion point and must be moved by the same offset: -50 + 100 = 50 in both the 20 and the 21
  // group.
  EXPECT_EQ(list[2], (TEntity{{"0", "TEXT"},
                              {"8", "KOTE"},
                              {"10", "100.000"},
                              {"20", "50.000"},
                              {"30", "0.000"},
                              {"40", "2.200"},
                              {"1", "%%c16"},
                              {"50", "90.000"},
                              {"7", "STANDARD"},
                              {"72", "1"},
                              {"11", "100.000"},
                              {"21", "50.000"},
                              {"31", "0.000"}}));
  // Right alignment differs from centred by the value of the 72 group, 2 instead of 1.
  EXPECT_EQ(list[3], (TEntity{{"0", "TEXT"},
                              {"8", "ISKAZ"},
                              {"10", "5.000"},
                              {"20", "106.000"},
                              {"30", "0.000"},
                              {"40", "2.000"},
                              {"1", "45%%d"},
                              {"50", "0.000"},
                              {"7", "STANDARD"},
                              {"72", "2"},
                              {"11", "5.000"},
                              {"21", "106.000"},
                              {"31", "0.000"}}));
}

// Both drawings hold the same line, so a difference in y can come from the offset alone: 100 stays
// 100 in the first and becomes 100 - 3000 = -2900 in the second.
TEST(DxfEntities, SecondDrawingIsMovedByItsOffset) {
  TCrtez first, second;
  AddLine(first, TLayer::Beton, false, 0, 100, 10, 100);
  AddLine(second, TLayer::Beton, false, 0, 100, 10, 100);
  AddCircle(second, TLayer::Beton, false, 5, 100, 1);
  const auto list = EntitiesOf({&first, &second}, {0, -3000});
  ASSERT_EQ(list.size(), 3u);
  // In an undashed LINE index 3 is the 20 group and index 6 the 21 group; a 6 group would shift
  // both by one. In a CIRCLE index 3 is the 20 group as well.
  EXPECT_EQ(list[0][3], (TGroup{"20", "100.000"}));
  EXPECT_EQ(list[1][3], (TGroup{"20", "-2900.000"}));
  EXPECT_EQ(list[1][6], (TGroup{"21", "-2900.000"}));
  EXPECT_EQ(list[2][3], (TGroup{"20", "-2900.000"}));

  // The program's pair: the model lies below the reinforcement drawing by its height plus 1000.
  TCrtez reinforcement;
  // The line runs from y -200 to 600, a height of 800, so the second offset is -(800 + 1000) =
  // -1800. Starting below zero shows that the height counts and not the top edge.
  AddLine(reinforcement, TLayer::Beton, false, 0, -200, 0, 600);
  const auto offsets = SheetOffsets(reinforcement);
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0], 0.0);
  EXPECT_DOUBLE_EQ(offsets[1], -1800.0);
  // The pair must give the same text as the general writer with these offsets, down to the last
  // byte.
  EXPECT_EQ(SheetsDxfText(reinforcement, second), DxfText({&reinforcement, &second}, {0, -1800}));
}

TEST(DxfText, MarkupAndCodePage) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"@d16", "%%c16"},
      {"45@o", "45%%d"},
      {"Z_{h,Ed}", "Z_{h,Ed}"},
      {"@b", ""},
      {"@a @< 60@o", "alfa <= 60%%d"},
      {"@t @> 1@x2", "theta >= 1*2"},
      {"@f + @e@g@h@n@r@s@D@S@^@~@@", "fi + "},
      {"50@", "50@"},
      {"@č1", "1"},  // an unknown code is one character, even a Croatian letter
      {"Širina ž", "Širina ž"},
      {"%%c 50 %", "%%%%%%c 50 %%%"},  // a percent sign of the text is "%%%": never a code
      {"5%@o", "5%%%%%d"},
  };
  // The table pins the edge cases of '@': a code may become a symbol, a word or nothing, and a
  // lone '@' at the end stays. In "5%@o" the percent sign becomes three and the degree code adds
  // "%%d", hence five in a row before the d. Letters outside ASCII pass unchanged, since the code
  // page is applied later.
  for (const Case& c : cases) EXPECT_EQ(MarkupToDxf(c.in), c.out) << c.in;

  // Texts reach the file as code page 1250 bytes; a line break cannot split a value.
  TCrtez d;
  AddText(d, TLayer::Iskaz, TAlign::Left, 0, 0, 2, 0, "Čvor Š ž đ");
  AddText(d, TLayer::Iskaz, TAlign::Left, 0, 0, 2, 0, "a\r\nb");
  const auto list = EntitiesOf({&d});
  // Both texts must arrive as entities before index 6, the 1 group with the text, is read from
  // each.
  ASSERT_EQ(list.size(), 2u);
  // Each of these letters is one byte in code page 1250. A hex escape takes in every hex digit
  // that follows it, so \xC8 may stand before "vor" but could not stand directly before a letter
  // from a to f.
  EXPECT_EQ(list[0][6], (TGroup{"1", "\xC8vor \x8A \x9E \xF0"}));
  // CR and LF each become a space, hence two. Written raw they would end the value's line and
  // throw the code and value pairs out of step.
  EXPECT_EQ(list[1][6], (TGroup{"1", "a  b"}));
}

TEST(DxfFile, ExportWritesTheWholeFileOrNothing) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("kavrok_dxf_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TCrtez d;
  AddLine(d, TLayer::Beton, false, 0, 0, 100, 0);
  AddText(d, TLayer::Tekst, TAlign::Centre, 50, 10, 3, 0, "Presjek A-A");
  const auto target = dir / "crtež.dxf";
  std::string error;
  ASSERT_TRUE(ExportDxf(target.string(), {&d}, {0}, error)) << error;
  const std::string written = testsupport::Slurp(target);
  // The file must hold the text byte for byte, so a line end translated on writing would fail
  // here.
  EXPECT_EQ(written, DxfText({&d}, {0}));
  // The closing pair is 8 characters long: 1 + 2 for the code line and 3 + 2 for the value line.
  EXPECT_EQ(written.substr(written.size() - 8), "0\r\nEOF\r\n");

  // A non-finite offset refuses the export and keeps the earlier file (a
  // non-finite number in a drawing: test_refusal).
  EXPECT_FALSE(ExportDxf(target.string(), {&d}, {INFINITY}, error));
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_EQ(testsupport::Slurp(target), written);

  // A missing folder: an error naming the file, nothing created.
  const auto missing = dir / "nema" / "x.dxf";
  EXPECT_FALSE(ExportDxf(missing.string(), {&d}, {0}, error));
  EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
  // The folder must not be created on the way to the failure.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  // The target is the one entry expected; anything a failed export left beside it would raise the
  // count.
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(dir);
}
