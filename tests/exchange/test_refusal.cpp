// Every writer of a file refuses a design or drawing that carries a number
// that is not finite (NaN, an infinity): it names the file, writes nothing,
// and an earlier file of that name stays as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "drawing/emf.h"
#include "drawing/svg.h"
#include "exchange/dxf.h"
#include "exchange/ifc.h"
#include "support/example.h"
#include "support/files.h"

namespace kavrok {
namespace {

namespace fs = std::filesystem;
using testsupport::TDrawnExample;

// One row per number to spoil. Both members are plain function pointers, so the lambdas in the
// table cannot capture anything; all they need comes in through the arguments.
struct TWriterCase {
  // Ends up in the temporary folder's name and in the test's name, so it must be unique and hold
  // only letters, digits or underscores, as GoogleTest requires.
  const char* Name;
  // Carries its own dot, because it is joined straight onto the file's base name.
  const char* Extension;
  // Puts `value` into one number that the file would carry.
  void (*Break)(TDrawnExample& e, double value);
  bool (*Write)(const std::string& path, const TDrawnExample& e, std::string& error);
};

// Break must spoil something that Write of the same row passes on, or the write would succeed and
// the test fail. The fixed indexes rely on the example having that many elements, points and bars.
const TWriterCase kCases[] = {
    {"EmfPoint", ".emf", [](TDrawnExample& e, double v) { e.Reinforcement.Elements[0].Points[1].x = v; },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       return WriteEmfFile(path, e.Reinforcement, 255, error);
     }},
    {"EmfTextHeight", ".emf",
     [](TDrawnExample& e, double v) {
       // Spoils every text; a model without any would stay finite, and the writer would rightly
       // accept it.
       for (TElement& el : e.Model.Elements)
         if (el.Kind == TElementKind::Text) el.TextHeight = v;
     },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       return WriteEmfFile(path, e.Model, 165, error);
     }},
    {"SvgPoint", ".svg", [](TDrawnExample& e, double v) { e.Model.Elements.back().Points[0].y = v; },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       return WriteSvgFile(path, e.Model, 165, error);
     }},
    {"SvgRadius", ".svg",
     [](TDrawnExample& e, double v) {
       for (TElement& el : e.Model.Elements)
         if (el.Kind == TElementKind::Circle) el.Radius = v;
     },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       return WriteSvgFile(path, e.Model, 165, error);
     }},
    {"DxfPoint", ".dxf", [](TDrawnExample& e, double v) { e.Model.Elements[0].Points[1].y = v; },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       // Takes both drawings, but only the model is spoiled, so checking the reinforcement alone
       // would not be enough to refuse.
       return WriteDxfFile(path, e.Reinforcement, e.Model, error);
     }},
    {"IfcBar", ".ifc", [](TDrawnExample& e, double v) { e.Rez.Sipke[1].Tocke[2].z = v; },
     [](const std::string& path, const TDrawnExample& e, std::string& error) {
       // Built from the input and the result, not from the drawings, hence the spoiled bar point
       // in Rez.
       return ExportIfc(path, e.Ulaz, e.Rez, error);
     }},
};

class Refusal : public ::testing::TestWithParam<TWriterCase> {};

TEST_P(Refusal, ANonFiniteNumberWritesNothingAndKeepsTheOldFile) {
  const TWriterCase& c = GetParam();
  const fs::path dir = testsupport::MakeTempDir(std::string("kavrok-refusal-") + c.Name);
  ASSERT_FALSE(dir.empty());
  const std::string path = (dir / (std::string("crtež") + c.Extension)).string();
  const TDrawnExample good = testsupport::DrawnExample(false);
  std::string error;
  ASSERT_TRUE(c.Write(path, good, error)) << error;
  const std::string before = testsupport::Slurp(path);
  ASSERT_FALSE(before.empty());

  // NaN fails every ordered comparison and each infinity passes a one-sided limit, so each of the
  // three can slip past a check that stops the others.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    TDrawnExample broken = good;
    c.Break(broken, bad);
    // Otherwise a path left from the previous round's message could satisfy the search below.
    error.clear();
    EXPECT_FALSE(c.Write(path, broken, error)) << bad;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(testsupport::Slurp(path), before) << bad;
  }
  // Nothing beside it: no temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

// The row's name replaces the index, giving for example
// EveryWriter/Refusal.ANonFiniteNumberWritesNothingAndKeepsTheOldFile/EmfPoint.
INSTANTIATE_TEST_SUITE_P(EveryWriter, Refusal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TWriterCase>& i) {
                           return std::string(i.param.Name);
                         });

}  // namespace
}  // namespace kavrok
