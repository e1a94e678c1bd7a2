// Whole battles between bots of mixed difficulties, over the map sizes, two to
// four of them, with and without pirates: every physics step keeps the battle's
// invariants and every battle ends before its cap. Longer soaks are the arena's.
#include <gtest/gtest.h>

#include "ai_battle_fixture.h"
#include "engine/core/json.h"
#include "game/HeadlessBattle.h"
#include "support/soak_invariants.h"

namespace {

// One battle setup: the number of difficulties is also the number of bots, and maxMinutes is the
// cap by which the battle must have ended.
struct SoakCase {
  const char* name;
  int size;
  std::vector<int> difficulties;
  bool pirates;
  uint32_t seed;
  double maxMinutes;
};

// GoogleTest finds this overload by its name and uses it to print the parameter in failure
// messages.
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name << " seed " << c.seed; }

class BotsSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(BotsSoak, EveryStepKeepsTheInvariantsAndTheBattleEnds) {
  const SoakCase& c = GetParam();
  HeadlessBattle battle;
  battle.config.size = c.size;
  battle.config.resources = 1500;
  battle.config.mode = Scenario::Mode::Deathmatch;
  battle.config.demo = true;
  battle.config.pirates = c.pirates;
  // One enemy per difficulty. The index wraps at 4, so up to four bots get different values from 0
  // to 3, with the technologies matching the same index.
  for (size_t i = 0; i < c.difficulties.size(); ++i)
    battle.config.enemies.push_back(
        {static_cast<int>(i % 4), 300, AIBattle::TreeTechnologies(static_cast<int>(i % 4))});
  battle.difficulties = c.difficulties;
  battle.seed = c.seed;
  battle.maxMinutes = c.maxMinutes;
  // Captured by reference in the hook, so it must outlive Run.
  soak::Invariants invariants;
  battle.everyStep = [&](engine::World& w) { invariants.Check(w); };
  BattleSummary summary = battle.Run();
  EXPECT_FALSE(summary.refused);
  EXPECT_EQ(invariants.steps, summary.steps) << "the hook runs once a physics step";
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(invariants.base.broken.empty()) << invariants.base.broken.front();
  EXPECT_TRUE(invariants.broken.empty()) << invariants.broken.front();
  EXPECT_TRUE(summary.completed) << engine::json::ToJson(summary);
  int winners = 0;
  for (const auto& f : summary.factions) winners += f.outcome == "victory";
  // Exactly one victory in a completed battle, and none in one stopped by its cap.
  EXPECT_EQ(winners, summary.completed ? 1 : 0) << engine::json::ToJson(summary);
  // Pirates must not appear among the bots, so the count matches the difficulties in those cases
  // too.
  ASSERT_EQ(summary.bots.size(), c.difficulties.size());
  for (size_t i = 0; i < c.difficulties.size(); ++i) EXPECT_EQ(summary.bots[i].difficulty, c.difficulties[i]);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Battles, BotsSoak,
    ::testing::Values(SoakCase{"SmallEasyAgainstHard", 0, {0, 2}, false, 3, 20},
                      SoakCase{"SmallThreeWithPirates", 0, {1, 2, 1}, true, 4, 20},
                      SoakCase{"MediumHardAgainstNormalWithPirates", 1, {2, 1}, true, 5, 20},
                      SoakCase{"MediumFour", 1, {0, 1, 2, 1}, false, 6, 20},
                      SoakCase{"LargeThree", 2, {2, 0, 1}, false, 7, 20},
                      SoakCase{"LargeFourWithPirates", 2, {1, 2, 0, 2}, true, 12, 20}),
    [](const ::testing::TestParamInfo<SoakCase>& p) { return std::string(p.param.name); });

}  // namespace
