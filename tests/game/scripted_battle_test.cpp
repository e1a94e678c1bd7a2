// Two scripted corporations (written for this test, not shipped) play a whole
// battle headless: they build, order mechs and attack until one base falls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/battle_invariants.h"
#include "support/scripted_corporation.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/Mech.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/core/json.h"

using namespace engine;

namespace {

using scripted::Invariants;
using scripted::ScriptedCorporation;
HeadlessBattle ScriptedDuel(uint32_t seed) { return scripted::Duel(seed); }

TEST(ScriptedBattle, TwoCorporationsFightItOutToOneWinner) {
  HeadlessBattle battle = ScriptedDuel(21);
  Invariants invariants;
  int completions = 0;
  std::vector<int> lost;
  // The first hook is kept in its own variable because the lambda below replaces battle.prepare,
  // and calling that from inside itself would recurse without end. The hooks capture locals by
  // reference, so Run must be called within this scope.
  auto prepare = battle.prepare;
  battle.prepare = [&](World& w) {
    prepare(w);
    FindBattleScenario()->onCompleted.Add([&](Scenario*) { ++completions; });
  };
  battle.everyFrame = [&](World& w) {
    invariants.Check(w);
    // Filled once, on the first frame that sees the battle completed; the non-empty list then
    // blocks later frames. The static_cast checks nothing, so every bot must be a
    // ScriptedCorporation.
    if (SinglePlayerScenario* s = FindBattleScenario(); s && s->completed() && lost.empty())
      for (FactionController* bot : s->bots) lost.push_back(static_cast<ScriptedCorporation*>(bot)->mechsLost);
  };
  BattleSummary summary = battle.Run();
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(invariants.broken.empty()) << invariants.broken.front();
  ASSERT_TRUE(summary.completed) << json::ToJson(summary);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(summary.factions.size(), 2u);
  int winners = 0;
  for (size_t i = 0; i < summary.factions.size(); ++i) {
    const auto& f = summary.factions[i];
    // Adds 1 per victory: two winners give 2, none gives 0, and both fail after the loop.
    winners += f.outcome == "victory";
    EXPECT_GT(f.statistics.units, 0) << f.name;
    EXPECT_GT(f.statistics.minerals, 0) << f.name;  // the drones brought minerals home
    ASSERT_EQ(lost.size(), 2u);
    // Matched by position, so the summary must list factions in the order of the scenario's bots.
    EXPECT_EQ(f.statistics.loses, lost[i]) << f.name;
  }
  EXPECT_EQ(winners, 1) << json::ToJson(summary);
}

TEST(ScriptedBattle, RepeatsExactlyForOneSeed) {
  BattleSummary a = ScriptedDuel(5).Run();
  BattleSummary b = ScriptedDuel(5).Run();
  // Real elapsed time differs between runs, so it is levelled before the comparison.
  a.wallTime = b.wallTime = 0;
  EXPECT_EQ(json::ToJson(a), json::ToJson(b));
}

}  // namespace
