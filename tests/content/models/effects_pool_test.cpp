// The pool's warm-up: before the first frame the battle scene makes the
// rockets, flashes, destructions and debris a big fight needs, so that two
// hundred mechs firing and dying make no new ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "content/effects/effects_content.h"
#include "content/effects/shot_looks.h"
#include "battle/faction/FactionStatictics.h"
#include "content/models/explosion_looks.h"
#include "foundation/SceneResources.h"
#include "support/staged_battle.h"

namespace {

TEST(EffectsPoolTest, AfterTheWarmUpABigFightMakesNoRocketFlashOrDebris) {
  staged::Stage stage;
  std::string error;
  ASSERT_TRUE(staged::LoadStage(std::string(IRONFIELD_STAGES_DIR) + "/battle_frame.json", stage, &error)) << error;
  staged::StagedBattle battle;
  ASSERT_TRUE(battle.SetUp(stage, &error)) << error;
  SceneResources* pool = SceneResources::current();
  ASSERT_NE(pool, nullptr);

  const auto& sizes = content::effects::Explosions().pool;
  struct Kind {
    std::string what;
    std::vector<const engine::Template*> templates;
    int warm;
  };
  std::vector<Kind> kinds = {
      {"rockets", {&content::effects::RocketTemplate()}, sizes.rockets},
      {"mechs", {&content::models::MechDestructionTemplate()}, sizes.mechs},
      {"debris", content::models::ComponentDebrisTemplates(), sizes.debris},
  };
  for (const engine::Template* flash : content::effects::FlashTemplates())
    kinds.push_back({flash->name, {flash}, content::effects::FlashPool(flash->name)});
  std::map<std::string, size_t> low;  // the fewest waiting of each template, to see that they were used
  for (const Kind& k : kinds) {
    ASSERT_FALSE(k.templates.empty()) << k.what;
    ASSERT_GT(k.warm, 0) << k.what;
    for (const engine::Template* t : k.templates) {
      EXPECT_EQ(pool->made(t->name), static_cast<size_t>(k.warm)) << t->name << " made before the battle";
      low[t->name] = pool->queued(t->name);
    }
  }
  // The fight, until a good part of every army is gone.
  int frames = 0;
  for (; frames < 30 * 90; ++frames) {
    battle.world.Frame();
    for (auto& [name, fewest] : low) fewest = std::min(fewest, pool->queued(name));
  }
  int lost = 0;
  for (Faction* f : battle.scenario->factions) lost += f->statictics->loses();
  EXPECT_GT(lost, 60) << "a big fight";
  // The buildings' destructions are warmed up too, though this fight destroys few.
  for (const engine::Template* t : content::models::DestructionTemplates())
    EXPECT_GE(pool->made(t->name), static_cast<size_t>(std::min(sizes.destructions, sizes.mechs))) << t->name;
  for (const Kind& k : kinds) {
    size_t peak = 0;
    for (const engine::Template* t : k.templates) {
      EXPECT_EQ(pool->made(t->name), static_cast<size_t>(k.warm)) << t->name << " made during the fight";
      peak = std::max(peak, static_cast<size_t>(k.warm) - low[t->name]);
    }
    std::printf("%s: %d made before, at most %zu out at once\n", k.what.c_str(), k.warm, peak);
    EXPECT_GT(peak, 0u) << k.what << " were used";
  }
}

}  // namespace
