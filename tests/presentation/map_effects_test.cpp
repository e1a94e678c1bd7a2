/*
 * Runs map decorations, a wandering storm, geyser skins and scrolling materials in a small World
 * and checks where they end up. The map tests fill a MapData, give it to the Map and only then
 * call the controller's Init, whose results are found again as Marker objects. The storm and
 * material tests advance the world by fixedDeltaTime, so that expected positions and offsets can
 * be worked out from the number of steps. Randomness is checked through what it may and may not
 * touch: the shared generator must stay where it was, while turns and skins must vary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/environment/EnvironmentContent.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/SceneResources.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "presentation/MapEffects.h"

using engine::GameObject;
using engine::Vector3;
using engine::World;

namespace {

// An empty Effect type of its own, so that a search by type finds the placed effects and no other
// object.
struct Marker : Effect {};

struct MapEffectsFixture : ::testing::Test {
  // Has to stay the first member: the initialisers of map and controller below create their
  // objects in it, and members are initialised in declaration order.
  World world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  MapEffectsController* controller = world.CreateObject("Effects")->AddComponent<MapEffectsController>();
  engine::Template marker{"Marker", [](GameObject& g) { g.AddComponent<Marker>(); }};

  void SetUp() override {
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    controller->effectPrefab = &marker;
  }
  // Init reads the map, so the data must be set first. The search covers the whole world, not just
  // what this call placed.
  std::vector<Marker*> Place(MapData data) {
    map->SetData(std::move(data));
    controller->Init(*map);
    return world.FindObjectsOfType<Marker>();
  }
};

MapData Filled(int size, int tile) {
  MapData d(size);
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) d.SetTile(x, y, tile);
  return d;
}

TEST_F(MapEffectsFixture, NoSandOrNoRoomGivesNoDecorations) {
  // With no spacing asked for, an empty result can come only from the tile or from the area.
  controller->minDistance = controller->maxDistance = 0;
  struct Case {
    const char* what;
    int tile;
    int area;
  } cases[] = {
      {"a map of low ground", Map::LOW_GROUND, 1},
      {"a map of props", Map::PROPS, 0},  // props may lie around a spot, never under it
      {"sand, but no square of that size fits", Map::SAND, 8},
  };
  for (const Case& c : cases) {
    // On a 16 map an area of a leaves centres from a to 15 - a. Area 2 gives 2..13, while area 8
    // would give 8..7, so nothing fits even on pure sand.
    controller->area = c.area;
    EXPECT_TRUE(Place(Filled(16, c.tile)).empty()) << c.what;
  }
}

TEST_F(MapEffectsFixture, EveryCandidateAwayFromTheEdgeGetsOneAtDistanceZero) {
  MapData d = Filled(16, Map::SAND);
  for (int y = 0; y < 16; ++y) d.SetTile(8, y, Map::PROPS);  // a row of props counts as open ground around a spot
  controller->area = 2;
  controller->minDistance = controller->maxDistance = 0;
  engine::Random::InitState(3);
  // Drawn from a copy, so the shared generator itself does not advance; one draw by the placement
  // would shift its next value away from this one.
  const uint32_t expected = engine::RandomGenerator(engine::Random::Shared()).NextU32();
  std::vector<Marker*> placed = Place(d);
  EXPECT_EQ(engine::Random::Shared().NextU32(), expected) << "placement draws from the visual generator only";
  // x and y in 2..13, less the column of props itself.
  EXPECT_EQ(placed.size(), 12u * 12u - 12u);
  // Whole degrees, so markers with nearly the same turn fall together; the check below therefore
  // asks for more than 10 different values among the 132 markers, not for 132.
  std::set<int> turns;
  for (Marker* m : placed) {
    const Map::Point p = map->WorldToMapPoint(m->position());
    EXPECT_TRUE(p.x >= 2 && p.x <= 13 && p.y >= 2 && p.y <= 13 && p.x != 8) << p.ToString();
    EXPECT_EQ(m->parent(), &controller->transform());
    EXPECT_TRUE(m->gameObject().activeSelf());
    turns.insert(static_cast<int>(std::lround(m->goTransform().eulerAngles().y)));
  }
  EXPECT_GT(turns.size(), 10u) << "each is turned by its own draw";
}

TEST_F(MapEffectsFixture, PlacedEffectsKeepTheirDistanceFromEachOtherAndFromSpots) {
  MapData d = Filled(40, Map::SAND);
  d.spots = {{20, 20}};
  controller->area = 3;
  controller->minDistance = controller->maxDistance = 6;
  std::vector<Marker*> placed = Place(d);
  // Without enough markers the loops below would pass while comparing little or nothing.
  ASSERT_GT(placed.size(), 10u);
  for (size_t i = 0; i < placed.size(); ++i) {
    // Squared map points: 9 is the area of 3 squared. The spacing between effects, in contrast, is
    // measured in world units.
    EXPECT_GE(Map::Point::SqrDistance(map->WorldToMapPoint(placed[i]->position()), {20, 20}), 9);
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_GE((placed[i]->position() - placed[j]->position()).magnitude(), 6.0f);
  }
}

struct StormFixture : ::testing::Test {
  World world;
  StormEffect* storm = nullptr;
  void SetUp() override {
    GameObject* o = world.CreateObject("Storm");
    // Away from the origin, so a storm that circled or rested around zero would be noticed.
    o->transform().SetPosition({10, 0, 10});
    storm = o->AddComponent<StormEffect>();
    storm->speed = 2;
  }
  float Distance() const { return (storm->position() - storm->basePoint).magnitude(); }
  void Step() { world.Frame(world.fixedDeltaTime); }
};

TEST_F(StormFixture, ARangeOfOneDistanceGoesOutThenCirclesAtIt) {
  const float r = 3;
  storm->activeRange = {r, r};
  Step();  // the first step starts the first leg and stands still
  EXPECT_EQ(storm->position(), Vector3(10, 0, 10));
  EXPECT_EQ(storm->range.min, 0);
  EXPECT_EQ(storm->range.max, r);
  // The leg is 3 long at speed 2, hence 1.5 s.
  EXPECT_NEAR(storm->time, r / storm->speed, 1e-6f);
  // Out to r at speed units a second, turning speed degrees a step.
  float last = 0;
  int steps = 0;
  // The cap makes a leg that never ends fail the count below instead of hanging the test.
  while (storm->timer > 0 && steps < 100) {
    Step();
    ++steps;
    EXPECT_GE(Distance(), last - 1e-5f);
    last = Distance();
  }
  // 1.5 s at 0.05 s a step is 30 steps, with one step of slack for rounding.
  EXPECT_NEAR(static_cast<float>(steps), r / storm->speed / world.fixedDeltaTime, 1.01f);
  EXPECT_NEAR(Distance(), r, 1e-4f);
  // Then a new leg of no length every other step: still one step, turning the next.
  Vector3 before = storm->vector;
  int turns = 0, still = 0;
  for (int i = 0; i < 20; ++i) {
    const Vector3 at = storm->position();
    Step();
    EXPECT_NEAR(Distance(), r, 1e-4f);
    if (storm->position() == at) {
      ++still;
      EXPECT_EQ(storm->range.min, r);
      continue;
    }
    ++turns;
    // Speed also sets the turn: 2 degrees between two moving steps, measured from the last step
    // that moved.
    EXPECT_NEAR(Vector3::Angle(before, storm->vector), storm->speed, 1e-2f);
    before = storm->vector;
  }
  EXPECT_EQ(turns, 10);
  EXPECT_EQ(still, 10);
}

TEST_F(StormFixture, AStormWithoutSpeedStaysAtHome) {
  // A leg's time is its distance over the speed, which has no finite value at 0 and is negative at
  // -1; neither may move the storm.
  for (float speed : {0.0f, -1.0f}) {
    storm->speed = speed;
    storm->activeRange = {2, 4};
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(storm->position(), Vector3(10, 0, 10)) << speed;
  }
}

TEST(GayserEffectTest, ShowsOneOfItsSkins) {
  World world;
  ASSERT_TRUE(content::environment::Authored()) << content::environment::AuthoredError();
  const engine::Template* prefab = content::environment::GeyserTemplate(1);
  ASSERT_NE(prefab, nullptr) << "the barren land carries geysers";
  std::set<const engine::Mesh*> shown;
  std::vector<GayserEffect*> geysers;
  for (int i = 0; i < 24; ++i) geysers.push_back(Effect::Instantiate<GayserEffect>(*prefab, {}, {}));
  world.Frame();
  for (GayserEffect* g : geysers) shown.insert(g->meshFilter->sharedMesh.get());
  // Equal sizes here and nothing left after the erasing below mean that the meshes shown are
  // exactly the skins: each at least once, and no foreign one.
  EXPECT_EQ(shown.size(), geysers[0]->skins.size());
  for (const auto& skin : geysers[0]->skins) shown.erase(skin.get());
  EXPECT_TRUE(shown.empty());
}

TEST(MaterialsAnimatorTest, ScrollsEachMaterialByItsVectorEveryStep) {
  World world;
  auto* animator = world.CreateObject("Animator")->AddComponent<MaterialsAnimator>();
  auto a = std::make_shared<engine::Material>(), b = std::make_shared<engine::Material>();
  animator->elements = {{a, {0.5f, 0}, {0.1f, 0.2f}}, {b, {}, {-1, 0}}};
  for (int i = 0; i < 10; ++i) world.Frame(world.fixedDeltaTime);
  // Ten steps of 0.05 s make 0.5 s. The scroll adds to the offset the material started with: 0.5 +
  // 0.05 = 0.55.
  EXPECT_NEAR(a->mainTextureOffset.x, 0.5f + 0.1f * 0.5f, 1e-5f);
  EXPECT_NEAR(a->mainTextureOffset.y, 0.2f * 0.5f, 1e-5f);
  EXPECT_NEAR(b->mainTextureOffset.x, -0.5f, 1e-5f);
  world.SetTimeScale(0);
  world.RunFrames(10);
  EXPECT_NEAR(b->mainTextureOffset.x, -0.5f, 1e-5f) << "still while paused";
}

}  // namespace
