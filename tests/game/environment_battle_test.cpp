// The environment's modules are looks: a battle is the same battle with them,
// without them, and without anything drawn, and leaves the shared generator alike.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json.h"
#include "engine/core/random.h"
#include "game/HeadlessBattle.h"
#include "battle/faction/Faction.h"
#include "battle/scenario/Scenario.h"
#include "battle/units/Unit.h"
#include "map/Map.h"
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"

using engine::World;

namespace {

// Runs one short demo battle for each map setting at three levels of drawing and compares what
// comes out. Battle sets up a HeadlessBattle with two hooks: prepare can take the environment off
// the map, and everyFrame counts the modules and moves the creatures. Outcome carries the figures
// back to the test, which takes the run with nothing drawn as the reference for the other two. All
// the runs share one seed and one time limit, so their summaries can be compared as text.
enum class Looks { None, BattlefieldOnly, WithModules };

struct Outcome {
  std::string summary;
  uint32_t next = 0;
  size_t creatures = 0, geysers = 0, storms = 0;
  bool walked = false;
};

Outcome Battle(int setting, Looks looks) {
  HeadlessBattle b;
  std::string error;
  EXPECT_TRUE(ParseBattleConfig(R"({"size":1,"setting":)" + std::to_string(setting) +
                                    R"(,"resources":1500,"mode":0,"demo":true,"enemies":[{"faction":0,"resources":300},{"faction":1,"resources":300}]})",
                                b.config, &error))
      << error;
  b.seed = 13;
  b.maxMinutes = 0.5;
  b.drawBattlefield = looks != Looks::None;
  Outcome run;
  bool moved = false;
  b.prepare = [&](World& w) {
    if (looks == Looks::BattlefieldOnly)
      if (Map* map = w.FindObjectOfType<Map>()) map->environment = nullptr;
  };
  b.everyFrame = [&](World& w) {
    // The counts are written afresh on each call and end as those of the last frame, while walked
    // stays true once set.
    const auto creatures = w.FindObjectsOfType<Creature>();
    run.creatures = creatures.size();
    run.geysers = w.FindObjectsOfType<GayserEffect>().size();
    run.storms = w.FindObjectsOfType<StormEffect>().size();
    for (Creature* c : creatures)
      if (c->position() != c->basePosition) run.walked = true;
    // Crabs taken to the first units of the battle, where they wake and walk often.
    Scenario* scenario = Scenario::Find();
    // Until there are creatures, a scenario and at least one unit, moved stays false and the next
    // frame tries again.
    if (moved || creatures.empty() || !scenario) return;
    size_t i = 0;
    for (Faction* f : scenario->factions)
      for (Unit* u : f->units())
        if (i < creatures.size()) {
          creatures[i]->SetPosition(u->position() + engine::Vector3{1, 0, 0});
          // The base moves along with the creature; otherwise the walked check above would be met
          // by this relocation alone.
          creatures[i]->basePosition = creatures[i]->position();
          ++i;
        }
    moved = i > 0;
  };
  BattleSummary summary = b.Run();
  // Real running time differs between runs and would spoil the text comparison.
  summary.wallTime = 0;
  run.summary = engine::json::ToJson(summary);
  // One more draw shows whether a run used the shared generator differently, even where the
  // summaries agree.
  run.next = engine::Random::Shared().NextU32();
  return run;
}

TEST(EnvironmentBattleTest, CrabsGeysersAndStormsLeaveTheBattleAsItWas) {
  for (int setting : {0, 1, 2}) {
    const Outcome plain = Battle(setting, Looks::None);
    const Outcome field = Battle(setting, Looks::BattlefieldOnly);
    const Outcome full = Battle(setting, Looks::WithModules);
    EXPECT_EQ(full.summary, plain.summary) << "setting " << setting;
    EXPECT_EQ(field.summary, plain.summary) << "setting " << setting;
    EXPECT_EQ(full.next, plain.next) << "setting " << setting;
    EXPECT_EQ(field.next, plain.next) << "setting " << setting;
    EXPECT_EQ(field.creatures + field.geysers + field.storms, 0u);
    EXPECT_GT(full.creatures + full.geysers + full.storms, 0u) << "setting " << setting;
    // A setting may show geysers or storms without creatures, so walking is asked for only where
    // creatures were counted.
    if (full.creatures > 0) {
      EXPECT_TRUE(full.walked) << "the crabs among the units walked, setting " << setting;
    }
  }
}

}  // namespace
