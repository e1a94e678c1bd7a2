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
#include "presentation/Creatures.h"
#include "presentation/MapEffects.h"

namespace {

TEST(MapPreviewSceneTest, ThePreviewCarriesTheSettingsModulesAndNothingWakes) {
  auto sets = content::LoadMapSets();
  ASSERT_TRUE(sets);
  const MapConfig* config = sets->GetMapConfig(0, 2);
  ASSERT_NE(config, nullptr);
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

}  // namespace
