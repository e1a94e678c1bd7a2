// A battle run headless from a hand-over configuration repeats exactly for one seed.
#include <gtest/gtest.h>

#include "engine/core/json.h"
#include "game/HeadlessBattle.h"

namespace {

// Checks that headless battles repeat for a seed and that their JSON configurations are checked
// strictly. Duel parses a fixed two-faction demo into a HeadlessBattle, the tests run it, and
// WithoutWallTime turns each summary into comparable text, working on a copy so that the caller's
// summary keeps its time. The configuration tests call ParseBattleConfig directly and look at both
// the filled structure and the error text.
std::string WithoutWallTime(BattleSummary s) {
  s.wallTime = 0;
  return engine::json::ToJson(s);
}

HeadlessBattle Duel(uint32_t seed) {
  HeadlessBattle b;
  std::string error;
  // A googletest ASSERT returns void and cannot be used in a function with a result, so a failed
  // parse is reported here and the battle is still returned.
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
  // Half a minute in 600 steps makes 0.05 seconds a step; a battle decided before the limit would
  // give fewer.
  EXPECT_EQ(first.steps, 600);
  ASSERT_EQ(first.factions.size(), 2u);
  EXPECT_EQ(first.factions[0].name, "Ironclad");
  EXPECT_EQ(first.factions[1].name, "Helix");
}

TEST(HeadlessBattle, AProfileTimesEveryStepAndTurnAndLeavesTheBattleAsItWas) {
  BattleProfile profile;
  BattleSummary profiled = Duel(9).Run(&profile);
  BattleSummary plain = Duel(9).Run();
  EXPECT_EQ(WithoutWallTime(profiled), WithoutWallTime(plain));
  EXPECT_EQ(profile.steps.count, profiled.steps);
  EXPECT_GT(profile.botTurns.count, 0);
  for (const BattleProfile::Times& t : {profile.steps, profile.botTurns}) {
    EXPECT_GE(t.p50, 0.0);
    EXPECT_LE(t.p50, t.p99);
    EXPECT_LE(t.p99, t.max);
  }
  EXPECT_EQ(profile.piratesTurns.count, 0) << "no pirates in a duel";
  EXPECT_EQ(profiled.stateHash.size(), 16u);

  std::vector<double> samples(200);
  // The samples run down from 200 to 1, so Of cannot rely on sorted input. In rising order the
  // 100th of 200 is 100 for p50, and the 198th is 198 for p99.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<double>(samples.size() - i);
  BattleProfile::Times t = BattleProfile::Times::Of(samples);
  EXPECT_EQ(t.count, 200);
  EXPECT_EQ(t.p50, 100.0);
  EXPECT_EQ(t.p99, 198.0);
  EXPECT_EQ(t.max, 200.0);
  // An empty list has no largest sample and must give zero.
  std::vector<double> none;
  EXPECT_EQ(BattleProfile::Times::Of(none).max, 0.0);
}

TEST(HeadlessBattle, ConfigurationsAreChecked) {
  Scenario::Config c;
  std::string error;
  EXPECT_FALSE(ParseBattleConfig("{\"mode\":9}", c, &error));
  EXPECT_NE(error.find("mode"), std::string::npos);
  EXPECT_FALSE(ParseBattleConfig("[1]", c, &error));
  EXPECT_FALSE(ParseBattleConfig(R"({"demo":true,"enemies":[]})", c, &error));
  // Starts from defaults again, so that nothing from the refused attempts can pass for a parsed
  // value.
  c = {};
  ASSERT_TRUE(ParseBattleConfig(R"({"size":2,"pirates":true,"player":{"faction":3,"technologies":["A"]}})", c, &error));
  EXPECT_EQ(c.size, 2);
  EXPECT_TRUE(c.pirates);
  EXPECT_EQ(c.player.faction, 3);
  EXPECT_EQ(c.player.technologies, (std::vector<std::string>{"A"}));
}

TEST(HeadlessBattle, BadConfigurationsAreRefusedNamingTheField) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string enemies = R"("enemies":[{"faction":0},{"faction":1}])";
  // Messages are compared whole, with the path to the field and its range. The value 2147483648 is
  // one more than a 32-bit int holds, so the range has to be checked before the number is
  // narrowed.
  const Case cases[] = {
      {R"({"sise":1,)" + enemies + "}", "duel.json: sise is not a known field"},
      {R"({"size":"big",)" + enemies + "}", "duel.json: size must be an integer"},
      {R"({"size":3,)" + enemies + "}", "duel.json: size must be from 0 to 2"},
      {R"({"resources":-5,)" + enemies + "}", "duel.json: resources must be from 0 to 100000"},
      {R"({"player":{"resources":-1},)" + enemies + "}", "duel.json: player.resources must be from 0 to 9999"},
      {R"({"player":{"resources":2147483648},)" + enemies + "}", "duel.json: player.resources must be from 0 to 9999"},
      {R"({"resources":1e40,)" + enemies + "}", "duel.json: resources must be a whole number"},
      {R"({"enemies":[{"faction":0},{"faction":4}]})", "duel.json: enemies[1].faction must be from 0 to 3"},
      {R"({"enemies":[{"faction":0},{"faction":-1}]})", "duel.json: enemies[1].faction must be at least 0"},
      {R"({"enemies":[{"faction":0,"technology":["A"]}]})", "duel.json: enemies[0].technology is not a known field"},
      {R"({"demo":"yes",)" + enemies + "}", "duel.json: demo must be true or false"},
      {R"({"difficulty":3,)" + enemies + "}", "duel.json: difficulty must be from 0 to 2"},
      {"", "duel.json: is empty"},
      {std::string(64 * 1024 + 1, ' '), "duel.json: is larger than 65536 bytes (65537)"},
      {std::string(10000, '['), "duel.json: nests deeper than 8 levels (at byte 9)"},
  };
  // The default limits set the figures in the last messages: 64 * 1024 + 1 spaces is one byte too
  // many, and with eight levels allowed the ninth bracket, at byte 9, is the first refused.
  BattleConfigLimits limits;
  for (const Case& c : cases) {
    Scenario::Config config;
    // A known value set beforehand shows up a partial write, as the case with size 3 would leave.
    config.size = 1;
    std::string error;
    // The cut to 80 characters keeps the two huge inputs from flooding a failure report.
    EXPECT_FALSE(ParseBattleConfig(c.text, config, &error, "duel.json", limits)) << c.text.substr(0, 80);
    EXPECT_EQ(error, c.message) << c.text.substr(0, 80);
    EXPECT_EQ(config.size, 1) << "a refused configuration leaves the old one";
  }
  Scenario::Config config;
  std::string error;
  EXPECT_FALSE(ParseBattleConfig("size: 1", config, &error, "duel.json", limits));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the parser's wording open.
  EXPECT_EQ(error.rfind("duel.json: is not JSON: syntax error", 0), 0u) << error;
  EXPECT_NE(error.find("byte 1"), std::string::npos) << error;
}

}  // namespace
