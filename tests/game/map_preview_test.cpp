// The map's preview scene: the exporter's preview stands on its first frame with
// the tiles, the water and the setting's modules, and its creatures never wake.
#include <gtest/gtest.h>

#include "content/content_paths.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/MapPreviewScene.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapExporter.h"
#include "map/MapRenderer.h"
#include "map/MapWater.h"
#include "content/environment/EnvironmentContent.h"
#include "game/Battlefield.h"
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"

namespace {

// A preview scene built from one map configuration is stepped once, by which time its exporter
// must have generated the map, and then 120 more frames, over which the creatures must stay
// disabled at their base positions. The second test gives a fresh map one setting at a time, steps
// the world and compares how far the water's texture offset moved with the speed held in the
// settings.
TEST(MapPreviewSceneTest, ThePreviewCarriesTheSettingsModulesAndNothingWakes) {
  auto sets = content::LoadMapSets();
  ASSERT_TRUE(sets);
  const MapConfig* config = sets->GetMapConfig(0, 2);
  ASSERT_NE(config, nullptr);
  // The seed is fixed before the scene is built, so whatever the build draws from engine::Random
  // is the same in each run.
  engine::Random::InitState(3);
  engine::World world;
  MapPreviewScene scene = BuildMapPreviewScene(world, *config, 2);  // ice: crabs and geysers
  ASSERT_NE(scene.camera, nullptr);
  world.Frame();
  ASSERT_TRUE(scene.exporter->generated());
  EXPECT_EQ(scene.map->data().size, config->mapSize);
  EXPECT_GT(world.FindObjectOfType<MapRenderer>()->goTransform().childCount(), 0) << "tiles drawn";
  const auto crabs = world.FindObjectsOfType<Creature>();
  ASSERT_FALSE(crabs.empty());
  EXPECT_FALSE(world.FindObjectsOfType<GayserEffect>().empty());
  EXPECT_TRUE(world.FindObjectsOfType<StormEffect>().empty()) << "no storms on ice";
  world.RunFrames(120);
  for (Creature* c : crabs) {
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->position(), c->basePosition);
  }
}

TEST(MapEnvironmentWaterTest, TheWaterFlowsAtItsSettingsSpeedAndStandsStillOutsideTheSettings) {
  ASSERT_TRUE(content::environment::Authored());
  const auto& settings = content::environment::Authored()->settings;
  auto sets = content::LoadMapSets();
  ASSERT_TRUE(sets);
  for (int setting : {0, 2, -1, 7}) {
    engine::World world;
    Map* map = world.CreateObject("Map")->AddComponent<Map>();
    map->mapConfigsManager = *sets;
    // The battlefield is added before Init, so its environment and water already exist when the
    // map receives its setting.
    Battlefield drawn = AddBattlefield(world, *map, nullptr);
    ASSERT_NE(drawn.environment, nullptr);
    map->Init(0, 2, setting);
    const engine::Vector2 start = drawn.water->material->mainTextureOffset;
    // The expected offset below is the speed times 2, so 40 steps and that factor belong together:
    // they agree at a fixed step of 0.05 seconds.
    for (int i = 0; i < 40; ++i) world.Frame(world.fixedDeltaTime);  // two seconds of steps
    const engine::Vector2 moved = drawn.water->material->mainTextureOffset - start;
    engine::Vector2 expected;
    // The bounds check decides what counts as outside, not the list of numbers above: 7 is outside
    // as long as there are at most seven settings. There, and for a setting without water, the
    // expected movement keeps its default value.
    if (setting >= 0 && setting < static_cast<int>(settings.size()) && settings[static_cast<size_t>(setting)].water)
      expected = {(*settings[static_cast<size_t>(setting)].water)[0] * 2, (*settings[static_cast<size_t>(setting)].water)[1] * 2};
    EXPECT_NEAR(moved.x, expected.x, 1e-4f) << "setting " << setting;
    EXPECT_NEAR(moved.y, expected.y, 1e-4f) << "setting " << setting;
  }
}

}  // namespace
