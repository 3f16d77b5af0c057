/*
 * Runs the input rules against a table of cases, each of which changes the default input and lists
 * the exact messages expected. The message texts are held once as constants, so a case names the
 * rules it should trip and, by their sequence, the order of reporting. Two further tests follow a
 * rejected input through the full calculation and pass parsed concrete classes on to the
 * validator. Each case starts from fresh defaults, so a change made by one case cannot reach the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "design/search.h"

using namespace kavrok;

namespace {

// The texts are compared in full, markup codes such as @< included, so rewording a message in the
// validator means changing it here too. One rule covers three fields: h = 450 fails because it
// equals the default hk, and b = 0 fails here as well as in the bearing rule.
const std::string kGeom1 = "Geometrija: mora vrijediti 0 < hk < h i b > 0.";
const std::string kGeom2 = "Geometrija: mora vrijediti 0 < a1 < Kl.";
// The upper limit is inclusive: with the default b of 400, bp = 400 passes and 401 fails.
const std::string kBearing = "Ležaj: mora vrijediti L > 0 i 0 < bp @< b.";
// Applies only when Kosi is set. An angle of 75 is accepted for a vertical dap and rejected for an
// inclined one.
const std::string kAngle = "Kut kavroka mora biti u rasponu 0 < @a @< 60@o.";
const std::string kF1 = "FEd,1 mora biti veći od nule.";
const std::string kF2 = "FEd,2 ne može biti negativna.";
// Reported separately from the sign rules. With F1 = 0 and F2 = 0 both this message and the one
// for F1 appear, since 0 is not below 0.
const std::string kF2F1 = "FEd,2 mora biti manja od FEd,1.";
const std::string kH = "HEd ne može biti negativna (vlačna sila prema van).";
const std::string kCot = "cot@t mora biti u rasponu 1,0 do 2,5.";
const std::string kFck = "fck izvan područja 12 do 90 MPa.";
// One message stands for all the listed dimensions, however many are too large: b = 1e12 with bp =
// 1e11 gives it once, and the bearing rule stays quiet because bp is still below b.
const std::string kSize = "Geometrija: dimenzije h, hk, b, Kl, a1, L i bp ne smiju biti veće od 10000 mm.";
const std::string kCover = "Zaštitni sloj cnom mora biti u rasponu 10 do 200 mm.";
// Negative lengths pass, as they mean automatic, but NaN must fail. A bare test for Ldet > 50000
// would let NaN through, because comparing with NaN gives false.
const std::string kLdet = "Duljina detalja Ldet ne smije biti veća od 50000 mm.";
const std::string kForce = "Sile FEd,1, FEd,2 i HEd ne smiju biti veće od 100000 kN.";
// Either factor triggers the same message. Both ends belong to the range, so GamaS = 1.0 is
// accepted.
const std::string kGama = "Parcijalni koeficijenti @g_{C} i @g_{S} moraju biti u rasponu 1,0 do 3,0.";
const std::string kAlfa = "Koeficijenti @a_{cc} i @a_{ct} moraju biti u rasponu 0,5 do 1,0.";
const std::string kFyk = "fyk izvan područja 200 do 1000 MPa.";
// Zero and negative diameters mean automatic choice, so only the upper limit is checked: 50 passes
// and 51 fails. The case with 2147483647 holds the rule to the largest 32-bit int.
const std::string kPhi = "Promjer šipke ne smije biti veći od 50 mm (0 = automatski odabir).";

// At namespace scope these can be used in the case lambdas without a capture. NaN makes every
// ordered comparison false, so a rule catches it only if it is written as the negation of the
// accepted range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the table. The change is applied to a default input, so it sets just the fields under
// test; the name appears in the failure output.
struct Case {
  const char* name;
  std::function<void(TUlaz&)> change;
  std::vector<std::string> messages;  // empty: the input is accepted
};

// Uses a new result for each call, so messages from an earlier validation cannot mix with these.
TNizStr Messages(const TUlaz& u) {
  TRez r;
  ValidateInput(u, r);
  return r.Greske;
}

}  // namespace

// Limits are tested in pairs, on the boundary and just beyond it, such as cot 2.5 accepted and
// 2.51 rejected. This pins down whether each end of a range is inclusive.
TEST(Validation, RulesAndTheirMessages) {
  const Case cases[] = {
      {"example", [](TUlaz&) {}, {}},
      {"h = hk", [](TUlaz& u) { u.h = 450; }, {kGeom1}},
      {"h = 0", [](TUlaz& u) { u.h = 0; }, {kGeom1}},
      {"b = 0", [](TUlaz& u) { u.b = 0; }, {kGeom1, kBearing}},
      {"a1 = Kl", [](TUlaz& u) { u.a1 = 300; }, {kGeom2}},
      {"a1 = 0", [](TUlaz& u) { u.a1 = 0; }, {kGeom2}},
      {"L = 0", [](TUlaz& u) { u.Lp = 0; }, {kBearing}},
      {"bp = b", [](TUlaz& u) { u.bp = 400; }, {}},
      {"bp > b", [](TUlaz& u) { u.bp = 401; }, {kBearing}},
      {"vertical dap ignores the angle", [](TUlaz& u) { u.Alfa = 75; }, {}},
      {"inclined 75", [](TUlaz& u) { u.Kosi = true, u.Alfa = 75; }, {kAngle}},
      {"inclined 0", [](TUlaz& u) { u.Kosi = true, u.Alfa = 0; }, {kAngle}},
      {"inclined 60", [](TUlaz& u) { u.Kosi = true, u.Alfa = 60; }, {}},
      {"F1 = F2 = 0", [](TUlaz& u) { u.F1 = 0; }, {kF1, kF2F1}},
      {"F2 < 0", [](TUlaz& u) { u.F2 = -1; }, {kF2}},
      {"F2 = F1", [](TUlaz& u) { u.F2 = 350; }, {kF2F1}},
      {"H < 0", [](TUlaz& u) { u.H = -0.1; }, {kH}},
      {"H = 0", [](TUlaz& u) { u.H = 0; }, {}},
      {"cot 1.0", [](TUlaz& u) { u.Cot = 1.0; }, {}},
      {"cot 2.5", [](TUlaz& u) { u.Cot = 2.5; }, {}},
      {"cot 0.99", [](TUlaz& u) { u.Cot = 0.99; }, {kCot}},
      {"cot 2.51", [](TUlaz& u) { u.Cot = 2.51; }, {kCot}},
      {"fck 12", [](TUlaz& u) { u.fck = 12; }, {}},
      {"fck 90", [](TUlaz& u) { u.fck = 90; }, {}},
      {"fck 100", [](TUlaz& u) { u.fck = 100; }, {kFck}},
      {"fck 11", [](TUlaz& u) { u.fck = 11.9; }, {kFck}},
      {"all of the first ten",
       [](TUlaz& u) {
         // F2 = -2 is still less than F1 = -1, so the rule comparing the two forces is not broken
         // and nine messages are expected.
         u.h = 0, u.a1 = 400, u.bp = 500, u.Kosi = true, u.Alfa = 61, u.F1 = -1, u.F2 = -2;
         u.H = -1, u.Cot = 3, u.fck = 5;
       },
       {kGeom1, kGeom2, kBearing, kAngle, kF1, kF2, kH, kCot, kFck}},
      // Limits of values the rules above leave open.
      {"h 10000", [](TUlaz& u) { u.h = 10000; }, {}},
      {"h 10001", [](TUlaz& u) { u.h = 10001; }, {kSize}},
      {"Kl infinite", [](TUlaz& u) { u.Kl = kInf; }, {kSize}},
      {"b and bp huge", [](TUlaz& u) { u.b = 1e12, u.bp = 1e11; }, {kSize}},
      {"cover 10", [](TUlaz& u) { u.Cnom = 10; }, {}},
      {"cover 200", [](TUlaz& u) { u.Cnom = 200; }, {}},
      {"cover negative", [](TUlaz& u) { u.Cnom = -30; }, {kCover}},
      {"cover zero", [](TUlaz& u) { u.Cnom = 0; }, {kCover}},
      {"cover huge", [](TUlaz& u) { u.Cnom = 1e9; }, {kCover}},
      {"cover NaN", [](TUlaz& u) { u.Cnom = kNaN; }, {kCover}},
      {"Ldet 50000", [](TUlaz& u) { u.Ldet = 50000; }, {}},
      {"Ldet negative means automatic", [](TUlaz& u) { u.Ldet = -5; }, {}},
      {"Ldet huge", [](TUlaz& u) { u.Ldet = 1e15; }, {kLdet}},
      {"Ldet infinite", [](TUlaz& u) { u.Ldet = kInf; }, {kLdet}},
      {"Ldet NaN", [](TUlaz& u) { u.Ldet = kNaN; }, {kLdet}},
      {"F1 infinite", [](TUlaz& u) { u.F1 = kInf; }, {kForce}},
      {"H huge", [](TUlaz& u) { u.H = 1e6; }, {kForce}},
      {"F1 100000", [](TUlaz& u) { u.F1 = 100000; }, {}},
      {"gamma C zero", [](TUlaz& u) { u.GamaC = 0; }, {kGama}},
      {"gamma S negative", [](TUlaz& u) { u.GamaS = -1.15; }, {kGama}},
      {"gamma C infinite", [](TUlaz& u) { u.GamaC = kInf; }, {kGama}},
      {"gamma accidental", [](TUlaz& u) { u.GamaC = 1.2, u.GamaS = 1.0; }, {}},
      {"alpha cc zero", [](TUlaz& u) { u.AlfaCC = 0; }, {kAlfa}},
      {"alpha cc negative", [](TUlaz& u) { u.AlfaCC = -1; }, {kAlfa}},
      {"alpha ct NaN", [](TUlaz& u) { u.AlfaCT = kNaN; }, {kAlfa}},
      {"alpha cc 0.85", [](TUlaz& u) { u.AlfaCC = 0.85; }, {}},
      {"fyk zero", [](TUlaz& u) { u.fyk = 0; }, {kFyk}},
      {"fyk 600", [](TUlaz& u) { u.fyk = 600; }, {}},
      {"diameter 50", [](TUlaz& u) { u.PhiM = 50; }, {}},
      {"diameter 51", [](TUlaz& u) { u.PhiS = 51; }, {kPhi}},
      {"diameter huge", [](TUlaz& u) { u.PhiG = 2147483647; }, {kPhi}},
      {"negative diameter means automatic", [](TUlaz& u) { u.PhiK = -8; }, {}},
      // A NaN is reported once, by the rule that bounds the field from below.
      {"h NaN", [](TUlaz& u) { u.h = kNaN; }, {kGeom1}},
      {"bp NaN", [](TUlaz& u) { u.bp = kNaN; }, {kBearing}},
      {"F1 NaN", [](TUlaz& u) { u.F1 = kNaN; }, {kF1}},
      {"F2 NaN", [](TUlaz& u) { u.F2 = kNaN; }, {kF2}},
      {"H NaN", [](TUlaz& u) { u.H = kNaN; }, {kH}},
      {"cot NaN", [](TUlaz& u) { u.Cot = kNaN; }, {kCot}},
      {"fck NaN", [](TUlaz& u) { u.fck = kNaN; }, {kFck}},
      {"angle NaN", [](TUlaz& u) { u.Kosi = true, u.Alfa = kNaN; }, {kAngle}},
      {"new rules follow the old ones",
       [](TUlaz& u) { u.fck = 5, u.GamaC = 0, u.Cnom = -1, u.h = kInf; },
       {kFck, kSize, kCover, kGama}},
  };
  for (const Case& c : cases) {
    TUlaz u;
    // Must come before the change, or the defaults would overwrite the value under test.
    SetDefaultInput(u);
    c.change(u);
    // Comparing whole lists checks the order and number of messages, so a rule reported twice or
    // out of turn fails the case.
    EXPECT_EQ(Messages(u), c.messages) << c.name;
  }
}

// The same result object is used for a good input and then a bad one. The second call therefore
// has to clear what the first one filled in, not merely add an error.
TEST(Validation, RejectedInputLeavesAnEmptyInvalidResult) {
  TUlaz u;
  SetDefaultInput(u);
  TRez r;
  Calculate(u, r);
  // An assertion that stops the test, because the emptiness checks below would prove little if the
  // first calculation had produced nothing.
  ASSERT_TRUE(r.OK);
  u.GamaC = 0;
  Calculate(u, r);
  EXPECT_FALSE(r.OK);
  EXPECT_EQ(r.Greske, TNizStr{kGama});
  EXPECT_TRUE(r.Napomene.empty());
  EXPECT_TRUE(r.Provjere.empty());
  EXPECT_TRUE(r.Pozicije.empty());
  EXPECT_TRUE(r.Sipke.empty());
  EXPECT_EQ(r.Masa, 0);
  EXPECT_EQ(r.fcd, 0);  // no materials
}

// Reading the class and checking its range are separate steps. C100/115 is parsed successfully and
// is rejected only by validation, while text of another form makes the parser return false.
TEST(Validation, ConcreteClassText) {
  TUlaz u;
  SetDefaultInput(u);
  ASSERT_TRUE(ParseConcreteClass("C55/67", u.fck));
  EXPECT_TRUE(Messages(u).empty());
  ASSERT_TRUE(ParseConcreteClass("C100/115", u.fck));
  EXPECT_EQ(Messages(u), TNizStr{kFck});
  u.fck = 30;
  EXPECT_FALSE(ParseConcreteClass("B30", u.fck));
  EXPECT_EQ(u.fck, 30);
}
