// kavrok-cli --study run as a real process: each point equals the single run
// of a project file holding the point's value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/csv.h"
#include "base/numbers.h"
#include "support/process.h"

using testsupport::TRun;
namespace fs = std::filesystem;

namespace {

// Sweeps F1 with one --study run, parses its CSV, and repeats each point as a --json run on the
// same project keys plus that F1. The exit status and three result columns must agree between the
// two. A second test checks how an unknown key is refused.
class StudyOption : public testsupport::TCliTest {
 protected:
  StudyOption() : TCliTest("kavrok-study") {}
};

// Writes a JSON number the way the CSV does, so both compare as text: 63.4 with two decimals gives
// 63,40.
std::string Comma(int decimals, double x) {
  std::string t = kavrok::FormatFixed(decimals, x);
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

}  // namespace

TEST_F(StudyOption, PointsEqualSingleRuns) {
  // The study starts from the project file; F1 moves.
  const std::string base = "Kosi=1\r\nh=850\r\n";
  // The last number counts steps, not points: (1150 - 150) / 4 = 250, which gives five values and,
  // with the header, six rows.
  TRun study = Run({"--study", "F1=150:1150:4", Project("base.kav", base)});
  ASSERT_EQ(study.Status, 0) << study.Err;
  std::istringstream in(study.Out);
  kavrok::TCsvCitac reader(in);
  kavrok::TCsvZapis z;
  std::vector<std::vector<std::string>> rows;
  while (reader.Next(z)) rows.push_back(z.Polja);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][0], "F1");
  const char* values[] = {"150", "400", "650", "900", "1150"};
  for (int i = 0; i < 5; ++i) {
    const auto& row = rows[static_cast<size_t>(i) + 1];
    EXPECT_EQ(row[0], values[i]);
    TRun single = Run({"--json", Project("p.kav", base + "F1=" + values[i] + "\r\n")});
    const auto j = nlohmann::json::parse(single.Out)["result"];
    EXPECT_EQ(row[1], std::to_string(single.Status)) << values[i];
    // A point without a valid result leaves its mass empty, so there is nothing further to
    // compare.
    if (!j["OK"].get<bool>()) {
      EXPECT_EQ(row[2], "");
      continue;
    }
    EXPECT_EQ(row[2], Comma(2, j["Masa"])) << values[i];
    EXPECT_EQ(row[9], std::to_string(j["PhiM"].get<int>())) << values[i];
    EXPECT_EQ(row[10], std::to_string(j["nM"].get<int>())) << values[i];
  }
}

TEST_F(StudyOption, WrongArgument) {
  TRun r = Run({"--study", "Fx=1:2:3"});
  EXPECT_EQ(r.Status, 64);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.Err.rfind("kavrok-cli: opcija --study: \"Fx\" nije brojčani ključ projekta;", 0), 0u) << r.Err;
  EXPECT_EQ(r.Out, "");
}
