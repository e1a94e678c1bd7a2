// Two scripted corporations (written for this test, not shipped) play a whole
// battle headless: they build, order mechs and attack until one base falls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/scripted_corporation.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/Mech.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/core/json.h"

using namespace engine;

namespace {

using scripted::ScriptedCorporation;
HeadlessBattle ScriptedDuel(uint32_t seed) { return scripted::Duel(seed); }

struct Invariants {
  int frames = 0;
  std::vector<std::string> broken;
  void Check(World&) {
    ++frames;
    SinglePlayerScenario* s = FindBattleScenario();
    if (!s) return;
    for (Faction* f : s->factions) {
      auto fail = [&](const std::string& what) {
        if (broken.size() < 10) broken.push_back("frame " + std::to_string(frames) + " " + f->gameObject().name() + ": " + what);
      };
      if (f->resources() < 0 || f->resources() > Faction::MAX_RESOURCES_VALUE) fail("resources out of range");
      int supply = 0;
      for (Unit* u : f->units()) {
        if (auto* m = dynamic_cast<Mech*>(u)) supply += m->supply;
        Vector3 p = u->position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) fail("a unit's position is not finite");
      }
      for (auto* order : f->orderManager->mechsOrders()) supply += order->supply;
      if (supply != f->supply()) fail("supply " + std::to_string(f->supply()) + " but mechs and orders take " + std::to_string(supply));
      for (Unit* t : f->targets()) {
        if (!t->alive()) fail("a target is dead");
        if (!f->IsEnemy(t->faction())) fail("a target is not an enemy's");
      }
    }
  }
};

TEST(ScriptedBattle, TwoCorporationsFightItOutToOneWinner) {
  HeadlessBattle battle = ScriptedDuel(21);
  Invariants invariants;
  int completions = 0;
  std::vector<int> lost;
  auto prepare = battle.prepare;
  battle.prepare = [&](World& w) {
    prepare(w);
    FindBattleScenario()->onCompleted.Add([&](Scenario*) { ++completions; });
  };
  battle.everyFrame = [&](World& w) {
    invariants.Check(w);
    if (SinglePlayerScenario* s = FindBattleScenario(); s && s->completed() && lost.empty())
      for (FactionController* bot : s->bots) lost.push_back(static_cast<ScriptedCorporation*>(bot)->mechsLost);
  };
  BattleSummary summary = battle.Run();
  EXPECT_TRUE(invariants.broken.empty()) << invariants.broken.front();
  ASSERT_TRUE(summary.completed) << json::ToJson(summary);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(summary.factions.size(), 2u);
  int winners = 0;
  for (size_t i = 0; i < summary.factions.size(); ++i) {
    const auto& f = summary.factions[i];
    winners += f.outcome == "victory";
    EXPECT_GT(f.statistics.units, 0) << f.name;
    EXPECT_GT(f.statistics.minerals, 0) << f.name;  // the drones brought minerals home
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(f.statistics.loses, lost[i]) << f.name;
  }
  EXPECT_EQ(winners, 1) << json::ToJson(summary);
}

TEST(ScriptedBattle, RepeatsExactlyForOneSeed) {
  BattleSummary a = ScriptedDuel(5).Run();
  BattleSummary b = ScriptedDuel(5).Run();
  a.wallTime = b.wallTime = 0;
  EXPECT_EQ(json::ToJson(a), json::ToJson(b));
}

}  // namespace
