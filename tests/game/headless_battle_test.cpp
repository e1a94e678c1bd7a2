// A battle run headless from a hand-over configuration repeats exactly for one seed.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "game/HeadlessBattle.h"

namespace {

std::string WithoutWallTime(BattleSummary s) {
  s.wallTime = 0;
  return engine::json::ToJson(s);
}

HeadlessBattle Duel(uint32_t seed) {
  HeadlessBattle b;
  std::string error;
  EXPECT_TRUE(ParseBattleConfig(
      R"({"size":0,"resources":1500,"mode":0,"demo":true,"enemies":[{"faction":0,"resources":300},{"faction":1,"resources":300}]})",
      b.config, &error))
      << error;
  b.seed = seed;
  b.maxMinutes = 0.5;
  return b;
}

TEST(HeadlessBattle, TheSameConfigurationAndSeedGiveTheSameBattle) {
  BattleSummary first = Duel(9).Run();
  BattleSummary again = Duel(9).Run();
  EXPECT_EQ(WithoutWallTime(first), WithoutWallTime(again));
  EXPECT_EQ(first.steps, 600);
  ASSERT_EQ(first.factions.size(), 2u);
  EXPECT_EQ(first.factions[0].name, "Ironclad");
  EXPECT_EQ(first.factions[1].name, "Helix");
}

TEST(HeadlessBattle, ConfigurationsAreChecked) {
  Scenario::Config c;
  std::string error;
  EXPECT_FALSE(ParseBattleConfig("{\"mode\":9}", c, &error));
  EXPECT_NE(error.find("mode"), std::string::npos);
  EXPECT_FALSE(ParseBattleConfig("[1]", c, &error));
  EXPECT_FALSE(ParseBattleConfig(R"({"demo":true,"enemies":[]})", c, &error));
  c = {};
  ASSERT_TRUE(ParseBattleConfig(R"({"size":2,"pirates":true,"player":{"faction":3,"technologies":["A"]}})", c, &error));
  EXPECT_EQ(c.size, 2);
  EXPECT_TRUE(c.pirates);
  EXPECT_EQ(c.player.faction, 3);
  EXPECT_EQ(c.player.technologies, (std::vector<std::string>{"A"}));
}

}  // namespace
