// Mechs on a generated battlefield, headless: a column ordered from one base
// to another arrives within a bound of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/units/HitController.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "content/content_paths.h"
#include "content/units/unit_templates.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "foundation/SceneResources.h"
#include "map/FogOfWarController.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"

using engine::Vector3;

namespace {

// A headless world with a generated map, set up once per test. A constructor cannot use ASSERT, so
// success is reported through ready, which a test must check before it touches the map.
struct Battlefield {
  engine::World world;
  // Built from world, so world has to be declared before it; it is also destroyed first, while the
  // world still exists.
  engine::Navigation nav{world};
  Map* map = nullptr;
  bool ready = false;

  Battlefield(int size, int participants, uint32_t seed) {
    // Seeded before the map is generated, so the same size and seed give the same battlefield on
    // each run.
    engine::Random::InitState(seed);
    world.CreateObject("SceneResources")->AddComponent<SceneResources>();
    world.CreateObject("HitController")->AddComponent<HitController>();
    engine::GameObject* o = world.CreateObject("Map");
    map = o->AddComponent<Map>();
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    auto sets = content::LoadMapSets();
    // Leaves ready false, and the test stops at its first check.
    if (!sets) return;
    map->mapConfigsManager = *sets;
    // The callback captures this, so the struct must not be moved. The tests check ready straight
    // after construction without running a frame, so generation has to finish inside this call.
    map->Init(size, participants, 0, [this] { ready = true; });
  }
  Vector3 Center(const Map::Area& a) const { return map->MapToWorldPoint(a.center, true); }
};

// The parameters are the map size and the random seed, in that order.
class MechsOnAGeneratedMap : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

/// Count places on the ground mesh around center, 3 apart (room to walk between
/// those already standing), nearest rings first.
std::vector<Vector3> Places(const Map& map, Vector3 center, size_t count) {
  // May return fewer places than asked for: the search ends after rings 0 to 11, which is 23 x 23
  // = 529 candidates reaching 33 units from the center along each axis. Callers must check the
  // size.
  std::vector<Vector3> places;
  const float spacing = 3.0f;
  for (int ring = 0; ring < 12 && places.size() < count; ++ring)
    for (int a = -ring; a <= ring && places.size() < count; ++a)
      for (int c = -ring; c <= ring && places.size() < count; ++c) {
        // Keeps just the outline of the square, as the inner cells were tried in earlier rings.
        // For ring 2 that is 16 of 25 cells.
        if (std::max(std::abs(a), std::abs(c)) != ring) continue;
        Vector3 p = center + Vector3(static_cast<float>(a) * spacing, 0, static_cast<float>(c) * spacing);
        Vector3 snapped = p;
        if (!map.CheckNavMeshPoint(snapped, Movement::GROUND_AREA_MASK, 0.3f)) continue;
        // Measured between the points on the mesh, which can lie closer together than the grid;
        // half a unit of slack accepts anything from 2.5 apart. The first place passes because
        // all_of is true for an empty list.
        bool apart = std::all_of(places.begin(), places.end(),
                                 [&](Vector3 q) { return Vector3::Distance(q, snapped) >= spacing - 0.5f; });
        if (apart) places.push_back(snapped);
      }
  return places;
}

TEST_P(MechsOnAGeneratedMap, TwentyMechsOrderedAcrossTheMapAllArrive) {
  auto [size, seed] = GetParam();
  Battlefield b(size, 2, seed);
  ASSERT_TRUE(b.ready);
  auto technologies = content::LoadTechnologies();
  ASSERT_TRUE(technologies);
  const auto& ironclad = technologies->factions().front();
  auto templates = content::UnitTemplates::Make(ironclad);
  ASSERT_TRUE(templates);

  engine::GameObject* fo = b.world.CreateObject("Ironclad");
  Faction* faction = fo->AddComponent<Faction>();
  faction->orderManager = fo->AddComponent<FactionOrderManager>();
  faction->statictics = fo->AddComponent<FactionStatictics>();
  // Room to spare for the column: the first platform takes one supply, so twenty mechs need 20.
  faction->maxSupply = 100;
  faction->Init(nullptr, 100, true);

  const auto& bases = b.map->data().mainAreas;
  ASSERT_GE(bases.size(), 2u);
  const Vector3 from = b.Center(bases[0]), to = b.Center(bases[1]);
  std::vector<Mech*> mechs;
  std::vector<Vector3> goals;
  std::vector<Vector3> starts = Places(*b.map, from, 20), ends = Places(*b.map, to, 20);
  // Both lists are indexed up to 19 below, so a map with too little open ground must stop the test
  // here.
  ASSERT_EQ(starts.size(), 20u);
  ASSERT_EQ(ends.size(), 20u);
  // As a player would spread a column: the first to get there take the places
  // farthest along, so that nobody has to squeeze through those already standing.
  auto byWalk = [&](std::vector<Vector3>& points, Vector3 reference, bool farthestFirst) {
    // The path length is worked out once per point and stored, so sorting does not repeat the path
    // search for each comparison.
    std::vector<std::pair<float, Vector3>> keyed;
    for (Vector3 p : points) keyed.push_back({b.map->GetNavMeshDistance(reference, p, Movement::GROUND_AREA_MASK), p});
    // Compares the distances alone. Being stable, it keeps points at equal distance in ring order,
    // so the pairing is repeatable.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
      return farthestFirst ? x.first > y.first : x.first < y.first;
    });
    for (size_t i = 0; i < points.size(); ++i) points[i] = keyed[i].second;
  };
  // The two sorts pair the lists by index: starts[0], nearest to the target base, goes to ends[0],
  // the place with the longest walk from the home base.
  byWalk(starts, to, false);
  byWalk(ends, from, true);
  float longest = 0;
  for (size_t i = 0; i < 20; ++i) {
    Mech* m = Unit::Instantiate<Mech>(templates->mechBody, starts[i], engine::Quaternion::identity());
    auto* p = MechComponent::Instantiate<MechPlatform>(templates->platforms[0], &m->goTransform());
    auto* w = MechComponent::Instantiate<MechWeapon>(templates->weapons[0][0], &m->goTransform());
    m->SetPlatform(p);
    m->SetWeapon(w);
    m->Init(faction);
    mechs.push_back(m);
    goals.push_back(ends[i]);
    float d = b.map->GetNavMeshDistance(starts[i], ends[i], Movement::GROUND_AREA_MASK);
    // An infinite distance would carry over into the time bound and then into the frame count,
    // where converting it to int is undefined.
    ASSERT_TRUE(std::isfinite(d)) << i;
    longest = std::max(longest, d);
  }
  b.world.Frame();
  for (size_t i = 0; i < mechs.size(); ++i) mechs[i]->MoveTo(goals[i]);
  const float speed = mechs[0]->platform()->speed();
  // The speed divides the walk in the bound below. A longest path of 120 at speed 4, for example,
  // allows 2 * 120 / 4 + 10 = 70 seconds.
  ASSERT_GT(speed, 0);
  // The longest walk at full speed, and as long again for the crowding at both ends.
  const float bound = 2 * longest / speed + 10;
  // A mech has arrived when it holds within its holding distance of its place:
  // in a crowd the last centimetres may be jostled away, and a holding mech
  // pushed farther walks back by itself.
  auto arrivedAt = [&](size_t i) {
    // Compared on the ground plane, so a difference in height between the mech and its goal does
    // not count.
    Vector3 p = mechs[i]->position(), g = goals[i];
    return mechs[i]->controller->state() == MechController::State::Hold &&
           engine::Vector2::Distance({p.x, p.z}, {g.x, g.z}) < mechs[i]->controller->holdingDistance;
  };
  auto allArrived = [&] {
    for (size_t i = 0; i < mechs.size(); ++i)
      if (!arrivedAt(i)) return false;
    return true;
  };
  // Turns the bound into a number of fixed steps, rounded down: 70 seconds at 0.25 per frame would
  // be 280 frames.
  const int frames = static_cast<int>(bound / b.world.headlessFrameTime);
  int ran = 0;
  // All mechs have to be in place in the same frame. One that is pushed off its place after
  // arriving keeps the loop going until it is back or the frames run out.
  while (!allArrived() && ran < frames) {
    b.world.Frame();
    ++ran;
  }
  // Simulated time, counted in frames, so the result does not depend on how fast the machine runs.
  const float took = static_cast<float>(ran) * b.world.headlessFrameTime;
  RecordProperty("seconds", std::to_string(took));
  EXPECT_TRUE(allArrived()) << "after " << took << " s of " << bound;
  // Checks the mechs one by one so that a failure tells which of them is stuck, and where.
  for (size_t i = 0; i < mechs.size(); ++i)
    EXPECT_TRUE(arrivedAt(i)) << i << " at " << engine::ToString(mechs[i]->position()) << " place "
                              << engine::ToString(goals[i]);
  std::printf("size %d seed %u: twenty mechs over %.1f units of path arrived in %.1f s of game time (bound %.1f s)\n", size, seed, longest, took,
              bound);
}

// Follows one building through its life: the spot is free, then taken by the refinery, then free
// again once it is destroyed.
TEST(BuildingsOnAGeneratedMap, ABuildingHoldsItsCellAndZoneWhileItStands) {
  Battlefield b(0, 2, 5);
  ASSERT_TRUE(b.ready);
  auto technologies = content::LoadTechnologies();
  ASSERT_TRUE(technologies);
  auto templates = content::UnitTemplates::Make(technologies->factions().front());
  ASSERT_TRUE(templates);
  engine::GameObject* fo = b.world.CreateObject("Ironclad");
  Faction* faction = fo->AddComponent<Faction>();
  faction->Init(nullptr, 100, true);
  const Map::Area& base = b.map->data().mainAreas[0];
  Vector3 at = b.map->MapToWorldPoint(base.center + Map::Point(2, 2), true);
  // The later refusal proves something only if the spot was accepted before the refinery stood on
  // it.
  ASSERT_TRUE(b.map->CheckBuildingLocation(at));
  auto* refinery = Unit::Instantiate<Refinery>(templates->buildings[0], at, engine::Quaternion::identity());
  refinery->Init(faction);
  EXPECT_EQ(refinery->zone(), base.zone);
  EXPECT_FALSE(b.map->CheckBuildingLocation(at));
  EXPECT_FLOAT_EQ(refinery->health, technologies->factions().front().buildings[0]->health);
  // The drone unloads at the refinery's edge, on the ground it walks on.
  Vector3 upload = refinery->GetUploadPoint(at + Vector3(5, 0, 0));
  // The distance to the edge is allowed 0.6 of slack, while the next check requires the point to
  // lie within 0.05 of walkable ground.
  EXPECT_NEAR(Vector3::Distance(upload, at), refinery->bound, 0.6f);
  EXPECT_TRUE(b.map->CheckNavMeshPoint(upload, Movement::GROUND_AREA_MASK, 0.05f));
  // The spot must be free as soon as this returns, since no frame runs before the check.
  refinery->Explose();
  EXPECT_TRUE(b.map->CheckBuildingLocation(at));
}

// Three sizes with three seeds each make nine runs of the march.
INSTANTIATE_TEST_SUITE_P(SizesAndSeeds, MechsOnAGeneratedMap,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(3u, 7u, 42u)));

}  // namespace
