// One design everywhere: what a control commits, saved and opened again,
// is the same input to the last bit and calculates to the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "base/numbers.h"
#include "design/actions.h"
#include "design/design.h"
#include "project/entry.h"
#include "project/project.h"
#include "project/summary.h"
#include "support/example.h"

using namespace kavrok;

namespace {

// A text as an engineer types it: a number near the example's value with
// 0 to 4 decimals, a decimal comma or point, blanks around it sometimes.
std::string TypedNumber(std::mt19937_64& rng, double around) {
  std::uniform_real_distribution<double> factor(0.85, 1.2);
  std::uniform_int_distribution<int> decimals(0, 4), coin(0, 3);
  std::string t = FormatFixed(decimals(rng), around * factor(rng) + (coin(rng) == 0 ? 0.5 : 0.0));
  if (coin(rng) < 2)
    for (char& c : t)
      if (c == '.') c = ',';
  if (coin(rng) == 0) t = " " + t + " ";
  return t;
}

std::string TypedText(std::mt19937_64& rng) {
  static const char* pieces[] = {
      "Most", " ", "čvor", "Š", "ž", "POS 2", "-", "đ", "Ć", "Pozicija 7/3", "\"navodnici\""};
  std::uniform_int_distribution<int> count(0, 4), which(0, std::size(pieces) - 1);
  std::string s;
  for (int i = count(rng); i > 0; --i) s += pieces[which(rng)];
  return s;
}

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

// Every number of the input compared by its bits, the rest by value.
void ExpectSameBits(const TUlaz& a, const TUlaz& b) {
  for (const TNumberField& f : NumberFields()) ASSERT_EQ(Bits(a.*f.Field), Bits(b.*f.Field)) << f.Key;
  for (double TUlaz::*f : {&TUlaz::fck, &TUlaz::fyk, &TUlaz::AlfaCT}) ASSERT_EQ(Bits(a.*f), Bits(b.*f));
  ASSERT_TRUE(a == b);
}

// The result reduced to the bits of everything the window shows.
std::string Fingerprint(const TRez& r) {
  std::string s = r.OK ? "OK\n" : "NE\n";
  for (const std::string& e : r.Greske) s += e + "\n";
  for (const std::string& l : SummaryLines(r, true)) s += l + "\n";
  for (const TProvjera& p : r.Provjere)
    s += std::to_string(Bits(p.Ed)) + " " + std::to_string(Bits(p.Rd)) + "\n";
  for (const TSipka& b : r.Sipke)
    for (const TT3& p : b.Tocke) s += std::to_string(Bits(p.x) ^ Bits(p.y) ^ Bits(p.z)) + ",";
  s += std::to_string(Bits(r.Masa));
  return s;
}

TEST(RoundTrip, CommittedInputSavedAndOpenedIsBitIdenticalAndCalculatesTheSame) {
  std::mt19937_64 rng(20261216);
  const TUlaz example = testsupport::ExampleInput();
  std::uniform_int_distribution<int> coin(0, 1);
  int designs = 0, valid = 0, refused = 0;
  for (int i = 0; i < 10000; ++i) {
    TUlaz u = example;
    // Every number typed into its control and committed as the control does.
    for (const TNumberField& f : NumberFields()) {
      // The crack width takes one of the columns of its tables.
      const std::string typed =
          f.Field == &TUlaz::wmax
              ? std::string(std::array{"0,2", "0,3", "0.4"}[std::uniform_int_distribution<size_t>(0, 2)(rng)])
              : TypedNumber(rng, example.*f.Field == 0 ? 100 : example.*f.Field);
      const TEntry e = ReadEntry(f, typed);
      if (!e.Ok) {
        ++refused;  // an ambiguous "1.000" is not taken: the field keeps its value
        continue;
      }
      u.*f.Field = e.Value;
    }
    const auto& classes = ConcreteClassItems();
    u.Beton = classes[std::uniform_int_distribution<size_t>(0, classes.size() - 1)(rng)];
    ParseConcreteClass(u.Beton, u.fck);
    for (const TDiameterList& d : DiameterLists()) {
      const size_t k = std::uniform_int_distribution<size_t>(0, d.Items.size())(rng);
      u.*d.Field = k == 0 ? 0 : d.Items[k - 1];
    }
    u.Kosi = coin(rng);
    u.KosaArm = coin(rng);
    u.Lezaj = coin(rng);
    u.Djelovanja = coin(rng);
    u.Kombinacija = coin(rng);
    u.KategorijaQ = std::uniform_int_distribution<int32_t>(0, 9)(rng);
    if (u.Djelovanja) {
      // The parts at the top edge within the reaction, and the design values they give.
      u.Gk2 = std::min(u.Gk2, u.Gk1);
      u.Qk2 = std::min(u.Qk2, u.Qk1);
      ApplyActions(u);
    }
    u.Projekt = CommittedText(TypedText(rng));
    u.Pozicija = CommittedText(TypedText(rng));
    u.Projektant = CommittedText(TypedText(rng));

    std::string bytes, error;
    ASSERT_TRUE(ProjectFileBytes(u, bytes, error)) << error;
    TUlaz back;
    std::vector<TLoadWarning> warnings;
    ASSERT_TRUE(LoadProjectBytes(bytes, "p.kav", back, warnings, error)) << error;
    ASSERT_TRUE(warnings.empty()) << i << ": " << warnings[0].Message;
    SCOPED_TRACE(i);
    ExpectSameBits(u, back);

    TRez shown, reopened;
    Calculate(u, shown);
    Calculate(back, reopened);
    ASSERT_EQ(Fingerprint(shown), Fingerprint(reopened));
    ++designs;
    valid += shown.OK;
  }
  EXPECT_EQ(designs, 10000);
  EXPECT_GT(valid, 1000) << "the random designs must reach the checks, not only the input rules";
  EXPECT_GT(refused, 0) << "ambiguous thousands were typed";
}

// "Primijeni" on the row of the wider search fixes its diameters and counts:
// the file saved then designs that arrangement again, read by itself.
TEST(RoundTrip, TheWiderArrangementAppliedIsDesignedAgainFromTheFile) {
  TUlaz other = testsupport::ExampleInput();
  other.h = 1000;
  other.hk = 500;
  other.b = 450;
  other.Kl = 450;
  other.a1 = 200;
  other.Lp = 120;
  other.bp = 380;
  other.F1 = 450;
  other.H = 90;
  for (const TUlaz& u : {testsupport::ExampleInput(), other}) {
    TRez variant, wider;
    Calculate(u, variant);
    ASSERT_TRUE(WiderArrangement(u, wider));
    ASSERT_LT(wider.Masa, variant.Masa);
    TUlaz applied = u;
    applied.PhiH = wider.PhiH;
    applied.PhiV = wider.PhiV;
    applied.PhiM = wider.PhiM;
    applied.nH = wider.nH;
    applied.nV = wider.nV;
    applied.nM = wider.nM;

    std::string bytes, error;
    ASSERT_TRUE(ProjectFileBytes(applied, bytes, error)) << error;
    TUlaz back;
    std::vector<TLoadWarning> warnings;
    ASSERT_TRUE(LoadProjectBytes(bytes, "p.kav", back, warnings, error)) << error;
    ASSERT_TRUE(warnings.empty()) << warnings[0].Message;
    ExpectSameBits(applied, back);
    TRez reopened;
    Calculate(back, reopened);
    EXPECT_TRUE(reopened.ProsirenaPretraga);
    EXPECT_EQ(Fingerprint(reopened), Fingerprint(wider)) << u.h;
  }
}

}  // namespace
