/*
 * Pins how fck is read from a class text, how an input is reset to the example, and how Ed is
 * compared with Rd. Each test builds its own data. The static_asserts act at compile time, so a
 * loosened signature stops the build before a test runs. AddCheck returns its verdict and also
 * appends a row, which AllChecksPass later reads together with OK.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "design/input.h"
#include "design/result.h"

using namespace kavrok;

TEST(ConcreteClass, FirstCBeforeSlash) {
  struct Case {
    const char* text;
    bool ok;
    double fck;
  } cases[] = {{"C30/37", true, 30},     {"c25/30", true, 25}, {"LC25/28", true, 25}, {"C55/67", true, 55},
               {"C12,5/15", true, 12.5}, {"C/30", false, 0},   {"30/37", false, 0},   {"B30", false, 0},
               {"C30", false, 0},        {"Cx/37", false, 0}};
  for (const Case& c : cases) {
    // A refused text must leave fck untouched, which the -1 shows.
    double fck = -1;
    EXPECT_EQ(ParseConcreteClass(c.text, fck), c.ok) << c.text;
    EXPECT_EQ(fck, c.ok ? c.fck : -1) << c.text;
  }
}

TEST(DefaultInput, OverwritesEverything) {
  TUlaz u;
  u.Projektant = "x";
  u.Kosi = true;
  u.PhiM = 20;
  u.Beton = "C50/60";
  u.fck = 50;
  SetDefaultInput(u);
  EXPECT_EQ(u.Projekt, "Primjer");
  EXPECT_EQ(u.Pozicija, "POS 1 - kavrok grede");
  EXPECT_TRUE(u.Projektant.empty());
  EXPECT_FALSE(u.Kosi);
  EXPECT_TRUE(u.KosaArm);
  EXPECT_EQ(u.Beton, "C30/37");
  EXPECT_EQ(u.fck, 30);
  EXPECT_EQ(u.PhiM, 0);
  EXPECT_EQ(u.Cot, 1.25);
}

// Ed and Rd cannot change places, nor go in as bare numbers, and a bar mark
// is named, not numbered: such calls do not compile.
static_assert(std::is_invocable_v<decltype(&CheckPasses), bool, TEd, TRd>);
static_assert(!std::is_invocable_v<decltype(&CheckPasses), bool, TRd, TEd>);
static_assert(!std::is_invocable_v<decltype(&CheckPasses), bool, double, double>);
static_assert(
    !std::is_invocable_v<decltype(&AddCheck), TRez&, const char*, const char*, bool, TRd, TEd, const char*>);
static_assert(!std::is_invocable_v<decltype(&FindMark), const TRez&, int>);
static_assert(!std::is_invocable_v<decltype(&FirstBar), const TRez&, int>);

TEST(Checks, RelativeToleranceBothSenses) {
  TRez r;
  r.OK = true;
  EXPECT_TRUE(AddCheck(r, "a", "x", true, TEd{100.00005}, TRd{100}, "kN"));
  EXPECT_FALSE(AddCheck(r, "a", "x", true, TEd{100.0002}, TRd{100}, "kN"));
  // With false, Ed must reach Rd: 29.99998 falls short by 6.7e-7 of Rd and passes, 29.9999 by
  // 3.3e-6 and fails.
  EXPECT_TRUE(AddCheck(r, "b", "x", false, TEd{29.99998}, TRd{30}, "mm"));
  EXPECT_FALSE(AddCheck(r, "b", "x", false, TEd{29.9999}, TRd{30}, "mm"));
  ASSERT_EQ(r.Provjere.size(), 4u);
  // A failing check is still stored, with both values unrounded.
  EXPECT_EQ(r.Provjere[1].Rd, 100);
  EXPECT_EQ(r.Provjere[1].Ed, 100.0002);
  EXPECT_FALSE(AllChecksPass(r));
  // Only the passing first row stays, so OK alone decides the next two results.
  r.Provjere = {r.Provjere[0]};
  EXPECT_TRUE(AllChecksPass(r));
  r.OK = false;
  EXPECT_FALSE(AllChecksPass(r));
  TRez empty;
  empty.OK = true;
  EXPECT_TRUE(AllChecksPass(empty));
}
