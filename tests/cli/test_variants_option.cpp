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
  ASSERT_EQ(lines.size(), 19u) << r.Out;  // title, header, 16 rows, closing line
  int marked = 0;
  for (size_t i = 2; i < 18; ++i) marked += lines[i][0] == '*';
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(lines[5].substr(0, 5), "*   4") << lines[5];
  EXPECT_NE(lines[5].find("zadovoljava    2 fi20   4 fi12  8 fi16"), std::string::npos) << lines[5];
  EXPECT_NE(lines[2].find("ne zadovoljava 2 fi20   4 fi12  5 fi20       1"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[18], "Najlakša varijanta koja zadovoljava sve provjere: 12 (63,4 kg).");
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
}

}  // namespace
