// kavrok-cli --variants, alone and with --json, run as a real process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/process.h"

using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

class VariantsOption : public testsupport::TCliTest {
 protected:
  VariantsOption() : TCliTest("kavrok-variants") {}
};

TEST_F(VariantsOption, ExampleTable) {
  TRun r = Run({"--variants"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = r.Lines();
  // Title, header, 16 rows, the row of the wider search, two closing lines.
  ASSERT_EQ(lines.size(), 21u) << r.Out;
  int marked = 0;
  for (size_t i = 2; i < 19; ++i) marked += lines[i][0] == '*';
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(lines[5].substr(0, 5), "*   4") << lines[5];
  EXPECT_NE(lines[5].find("zadovoljava    2 fi20   4 fi12  8 fi16"), std::string::npos) << lines[5];
  EXPECT_NE(lines[2].find("ne zadovoljava 2 fi20   4 fi12  5 fi20       1"), std::string::npos) << lines[2];
  // The example's lighter arrangement: more, thinner main bars anchor in the nib.
  EXPECT_EQ(lines[18],
            "    -      -       - zadovoljava    3 fi16   3 fi14  13 fi12      0   1,00    56,2 proširena "
            "pretraga: "
            "Sidrenje glavne armature: l1+lkuka >= lbd");
  EXPECT_EQ(lines[19], "Najlakša varijanta koja zadovoljava sve provjere: 12 (63,4 kg).");
  EXPECT_EQ(lines[20],
            "Proširena pretraga nalazi lakši raspored: 56,2 kg, 11,4 % lakši od najlakše varijante.");
}

// With its diameters and counts fixed, the wider arrangement is the design:
// its row is marked, no variant is, and no lighter one is offered.
TEST_F(VariantsOption, FixedCountsMarkTheWiderRow) {
  TRun r =
      Run({"--variants", Project("p.kav", "PhiH=16\r\nPhiV=14\r\nPhiM=12\r\nnH=3\r\nnV=3\r\nnM=13\r\n")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 20u) << r.Out;
  for (size_t i = 2; i < 18; ++i) EXPECT_EQ(lines[i][0], ' ') << lines[i];
  EXPECT_EQ(lines[18].substr(0, 5), "*   -") << lines[18];
  EXPECT_NE(lines[18].find("3 fi16   3 fi14  13 fi12"), std::string::npos) << lines[18];
  EXPECT_NE(lines[18].find("56,2 proširena pretraga"), std::string::npos) << lines[18];
}

TEST_F(VariantsOption, InvalidDesignListsTheMessage) {
  TRun r = Run({"--variants", Project("p.kav", "h=400\r\n")});
  EXPECT_EQ(r.Status, 2);
  const auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 19u) << r.Out;
  EXPECT_NE(lines[2].find("neispravna"), std::string::npos);
  EXPECT_NE(lines[2].find("Geometrija: mora vrijediti 0 < hk < h i b > 0."), std::string::npos);
  EXPECT_EQ(lines[18], "Nijedna varijanta ne zadovoljava sve provjere.");
}

// With --json the list goes into the object, and the marked variant is the
// result written beside it.
TEST_F(VariantsOption, JsonCarriesTheList) {
  for (const std::string& keys : {std::string(), std::string("Kosi=1\r\n"), std::string("Lp=300\r\n")}) {
    TRun r = Run({"--json", "--variants", Project("p.kav", keys)});
    ASSERT_NE(r.Status, 2) << r.Err;
    const auto j = nlohmann::json::parse(r.Out);
    ASSERT_TRUE(j.contains("variants"));
    const auto& v = j["variants"];
    ASSERT_EQ(v.size(), 16u);
    int marked = 0;
    for (const auto& x : v) {
      if (!x["Odabrana"].get<bool>()) continue;
      ++marked;
      const auto& res = j["result"];
      EXPECT_EQ(x["Masa"], res["Masa"]) << keys;
      EXPECT_EQ(x["Skupine"][2]["Phi"], res["PhiM"]) << keys;
      EXPECT_EQ(x["Skupine"][2]["Kom"], res["nM"]) << keys;
      EXPECT_EQ(x["Skupine"][0]["Kom"], res["nH"]) << keys;
      EXPECT_EQ(x["Prolazi"].get<bool>(), r.Status == 0) << keys;
    }
    EXPECT_EQ(marked, 1) << keys;
  }
  TRun plain = Run({"--json"});
  EXPECT_FALSE(nlohmann::json::parse(plain.Out).contains("variants"));
  EXPECT_FALSE(nlohmann::json::parse(plain.Out).contains("widerVariant"));
}

// The row of the wider search beside the list: offered for the example, the
// design itself once its counts are fixed.
TEST_F(VariantsOption, JsonCarriesTheWiderRow) {
  TRun offered = Run({"--json", "--variants"});
  ASSERT_EQ(offered.Status, 0) << offered.Err;
  const auto j = nlohmann::json::parse(offered.Out);
  ASSERT_TRUE(j.contains("widerVariant"));
  const auto& w = j["widerVariant"];
  EXPECT_FALSE(w["Odabrana"].get<bool>());
  EXPECT_TRUE(w["Prolazi"].get<bool>());
  EXPECT_LE(w["Masa"].get<double>(), 0.95 * j["result"]["Masa"].get<double>());
  EXPECT_FALSE(j["result"]["ProsirenaPretraga"].get<bool>());

  std::string keys;
  const char* names[] = {"PhiH", "PhiV", "PhiM"};
  const char* counts[] = {"nH", "nV", "nM"};
  for (size_t g = 0; g < 3; ++g)
    keys += std::string(names[g]) + "=" + std::to_string(w["Skupine"][g]["Phi"].get<int>()) + "\r\n" +
            counts[g] + "=" + std::to_string(w["Skupine"][g]["Kom"].get<int>()) + "\r\n";
  TRun applied = Run({"--json", "--variants", Project("p.kav", keys)});
  ASSERT_EQ(applied.Status, 0) << applied.Err;
  const auto a = nlohmann::json::parse(applied.Out);
  ASSERT_TRUE(a.contains("widerVariant"));
  EXPECT_TRUE(a["widerVariant"]["Odabrana"].get<bool>());
  EXPECT_EQ(a["widerVariant"]["Masa"], a["result"]["Masa"]);
  EXPECT_EQ(a["widerVariant"]["Masa"], w["Masa"]);
  EXPECT_TRUE(a["result"]["ProsirenaPretraga"].get<bool>());
  for (const auto& x : a["variants"]) EXPECT_FALSE(x["Odabrana"].get<bool>());
}

}  // namespace
