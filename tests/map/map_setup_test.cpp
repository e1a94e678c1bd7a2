// A generated battlefield set up end to end: navigation over it, ray casts onto it.
#include <gtest/gtest.h>

#include <memory>

#include "content/content_paths.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"

using namespace engine;

namespace {

// Passed to the navigation queries to choose who is moving: the tests below find water closed with
// GROUND and open with AIR.
constexpr int GROUND = 16, AIR = 56;

// World is declared first because navigation and physics are constructed with a reference to it,
// and members are built in declaration order. Both exist by the time the constructor body calls
// Init.
struct Battlefield {
  World world;
  Navigation nav{world};
  PhysicsScene physics{world};
  Map* map = nullptr;
  bool ready = false;

  Battlefield(int size, int participants, uint32_t seed) {
    Random::InitState(seed);
    GameObject* o = world.CreateObject("Map");
    map = o->AddComponent<Map>();
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    auto sets = content::LoadMapSets();
    // Without map sets no map is generated and ready stays false, so tests must assert ready
    // before they touch the map's data.
    if (!sets) return;
    map->mapConfigsManager = *sets;
    map->Init(size, participants, 0, [this] { ready = true; });
  }
  Vector3 Center(const Map::Area& a) const { return map->MapToWorldPoint(a.center, true); }
};

// The parameters are a size index and a random seed; three of each make nine runs.
class GeneratedMapTest : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(GeneratedMapTest, EveryBaseReachesEveryOtherOverGround) {
  auto [size, seed] = GetParam();
  Battlefield b(size, 4, seed);
  ASSERT_TRUE(b.ready);
  ASSERT_TRUE(b.nav.navMesh().baked());
  const auto& bases = b.map->data().mainAreas;
  ASSERT_GE(bases.size(), 4u);
  for (size_t i = 0; i < bases.size(); ++i)
    for (size_t j = i + 1; j < bases.size(); ++j) {
      // A missing path shows up as an infinite distance. Starting j at i + 1 measures each pair
      // once, in one direction.
      float d = b.map->GetNavMeshDistance(b.Center(bases[i]), b.Center(bases[j]), GROUND);
      EXPECT_TRUE(std::isfinite(d)) << "base " << i << " to " << j << " on size " << size << " seed " << seed;
      // Never shorter than the straight line between them.
      EXPECT_GE(d + 0.01f, Vector3::Distance(b.Center(bases[i]), b.Center(bases[j])));
    }
  EXPECT_EQ(b.map->fogController->width(), b.map->data().size);
}

INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, GeneratedMapTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(1u, 7u, 42u)));

TEST(GeneratedMap, WaterIsOpenToFlyersOnly) {
  Battlefield b(1, 2, 5);
  ASSERT_TRUE(b.ready);
  const MapData& d = b.map->data();
  // A water cell whose whole 5 x 5 neighbourhood is water, and the first base's centre.
  Map::Point lake{-1, -1};
  // The margin of 2 keeps the 5 x 5 block inside the map. The inner break leaves just the y loop,
  // so the lake.x < 0 condition is what ends the outer one.
  for (int x = 2; x < d.size - 2 && lake.x < 0; ++x)
    for (int y = 2; y < d.size - 2; ++y)
      if (d.CheckTilesAround(x, y, 2, {Map::WATER})) {
        lake = {x, y};
        break;
      }
  ASSERT_GE(lake.x, 0);
  Vector3 onWater = b.map->MapToWorldPoint(lake, true);
  Vector3 base = b.Center(d.mainAreas[0]);
  Vector3 probe = onWater;
  EXPECT_FALSE(b.map->CheckNavMeshPoint(probe, GROUND, 0.5f));
  EXPECT_TRUE(b.map->CheckNavMeshPoint(probe, AIR, 0.5f));
  EXPECT_FALSE(std::isfinite(b.map->GetNavMeshDistance(base, onWater, GROUND)));
  EXPECT_TRUE(std::isfinite(b.map->GetNavMeshDistance(base, onWater, AIR)));
  // One marker corner goes in, so an unchanged size of 1 shows that a failed query left the list
  // alone.
  std::vector<Vector3> corners{Vector3{9, 9, 9}};
  EXPECT_FALSE(b.map->GetNavMeshPath(base, onWater, GROUND, corners));
  EXPECT_EQ(corners.size(), 1u);  // unchanged without a path
  EXPECT_TRUE(b.map->GetNavMeshPath(base, onWater, AIR, corners));
  EXPECT_GT(corners.size(), 2u);
  // No ground lies within 1 of a point this far off the map, so the input comes back unchanged.
  EXPECT_EQ(b.map->GetNavMeshPoint(Vector3{-40, 0, -40}, GROUND, 1.0f), Vector3(-40, 0, -40));
}

TEST(GeneratedMap, RaysHitTheGroundAndPastTheEdgeTheCatchAllPlane) {
  Battlefield b(0, 2, 3);
  ASSERT_TRUE(b.ready);
  const MapData& d = b.map->data();
  Map::Point plateau = d.mainAreas[0].center;
  // The height of 2 expected below holds for high ground, so the tile is checked first.
  ASSERT_EQ(d.GetTile(plateau), Map::HIGH_GROUND);
  RaycastHit hit;
  Vector3 above = b.map->MapToWorldPoint(plateau, false) + Vector3{0, 30, 0};
  ASSERT_TRUE(b.physics.Raycast(Ray(above, Vector3::down()), &hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4);
  // While falling 30 units this ray drifts 30 * 0.2 = 6 along z and lands near z = -94, still
  // outside the map, where the plane lies at height 0.
  ASSERT_TRUE(b.physics.Raycast(Ray({-100, 30, -100}, {0, -1, 0.2f}), &hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4);
}

}  // namespace
