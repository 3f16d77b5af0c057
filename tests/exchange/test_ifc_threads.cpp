// Identifiers of IFC files written on several threads at once, as a batch
// with --files writes them: every one is new, and together they are the
// same identifiers one thread would have made.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "exchange/ifc.h"

using namespace kavrok;

TEST(IfcIdentifiers, UniqueAcrossThreads) {
  const uint32_t saved = GlobalIdState();
  constexpr int kThreads = 4, kEach = 5000;
  std::vector<std::string> sequential;
  for (int i = 0; i < kThreads * kEach; ++i) sequential.push_back(NewGlobalId());

  SeedGlobalIds(saved);
  std::vector<std::vector<std::string>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kEach; ++i) made[static_cast<size_t>(t)].push_back(NewGlobalId());
    });
  for (std::thread& t : threads) t.join();
  std::vector<std::string> all;
  for (const auto& m : made) all.insert(all.end(), m.begin(), m.end());
  std::sort(all.begin(), all.end());
  std::sort(sequential.begin(), sequential.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an identifier made twice";
  EXPECT_EQ(all, sequential);
}
