// The generator's invariants over many seeds, every size and participant count,
// and its helpers' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "content/content_paths.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "map/MapConfigLoader.h"
#include "map/MapGenerator.h"
#include "map/map_invariants.h"

namespace {
// Reads the shipped sets once, at the first call, and then hands the same object to every test
// that asks.
const Map::MapConfigsManager& Shipped() {
  static Map::MapConfigsManager m = *content::LoadMapSets();
  return m;
}
}  // namespace

// Generates every shipped configuration with each seed and collects the faults the invariant check
// reports. MAPGEN_SEEDS changes the number of seeds per configuration for a longer or shorter run.
TEST(MapGenerator, ShippedMapsKeepTheirInvariantsOverManySeeds) {
  const int seeds = std::getenv("MAPGEN_SEEDS") ? std::atoi(std::getenv("MAPGEN_SEEDS")) : 40;
  std::map<std::string, int> counts;
  for (size_t s = 0; s < Shipped().mapSets.size(); ++s)
    for (const auto& config : Shipped().mapSets[s].configs)
      for (int seed = 0; seed < seeds; ++seed) {
        // Spreads neighbouring seeds apart while keeping runs repeatable: seed 0 gives 13 and seed
        // 1 gives 7932.
        engine::Random::InitState(static_cast<uint32_t>(seed * 7919 + 13));
        MapGenerator generator;
        auto data = generator.Generate(config);
        ASSERT_TRUE(data.has_value());
        for (const auto& f : map_invariants::Check(*data, generator, config)) {
          // The text before the colon names the kind of fault, so faults that differ only in their
          // details share one counter.
          std::string key = f.substr(0, f.find(':'));
          // The old count is compared, so only the first fault of a kind per set and base count
          // fails the test, with a seed to repeat it. Later ones just add to the totals printed at
          // the end.
          if (counts[std::to_string(s) + "/" + std::to_string(config.bases.count) + " " + key]++ == 0)
            ADD_FAILURE() << "set " << s << ", " << config.bases.count << " bases, seed " << seed << ": " << f;
        }
      }
  for (const auto& [k, n] : counts) std::printf("  %s: %d\n", k.c_str(), n);
}

namespace {
// Picks from the second shipped set and falls back to that set's first configuration when none has
// the wanted number of bases.
MapConfig Medium(int bases) {
  for (const auto& c : Shipped().mapSets[1].configs)
    if (c.bases.count == bases) return c;
  return Shipped().mapSets[1].configs.front();
}

// Seeds the shared random state right before generating, so the text depends on seed and
// configuration and not on earlier draws. A refused configuration gives an empty string.
std::string Generated(MapGenerator& g, const MapConfig& c, uint32_t seed) {
  engine::Random::InitState(seed);
  auto d = g.Generate(c);
  return d ? d->Save() : std::string();
}
}  // namespace

TEST(MapGenerator, ASeedGivesOneMapAndAGeneratorCanBeReused) {
  MapConfig c = Medium(3);
  MapGenerator a, b, reused;
  std::string first = Generated(a, c, 42);
  EXPECT_EQ(first, Generated(b, c, 42));
  // Seed 43 has to run first on this generator: the next line then shows that seed 42 still gives
  // the map a new generator makes.
  EXPECT_NE(first, Generated(reused, c, 43));
  EXPECT_EQ(first, Generated(reused, c, 42));  // nothing left over from the earlier map
}

// The loader refuses stray cells, unknown tiles and zones without an area, so loading back is also
// a check on what the generator writes.
TEST(MapGenerator, GeneratedRecordsLoadBack) {
  for (uint32_t seed = 0; seed < 10; ++seed) {
    MapGenerator g;
    std::string text = Generated(g, Medium(4), seed);
    std::string error;
    auto back = MapData::Load(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->Save(), text);
  }
}

TEST(MapGenerator, MainAreasSitOnTheRingAndTheFirstIsAPlateau) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    MapConfig c = Medium(4);
    engine::Random::InitState(seed);
    MapGenerator g;
    auto d = g.Generate(c);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->mainAreas.size(), 4u);
    Map::Point centre(c.mapSize / 2, c.mapSize / 2);
    // The ring of main areas is a square at this distance from the middle: a map of 64 with a
    // border of 8 would give 24.
    int half = c.mapSize / 2 - c.mapBorder;
    float first = 0;
    for (size_t i = 0; i < 4; ++i) {
      Map::Point rel = d->mainAreas[i].center - centre;
      // The mineral stage may have moved the centre by one cell.
      int ring = std::max(std::abs(rel.x), std::abs(rel.y));
      EXPECT_NEAR(ring, half, 1) << "seed " << seed;
      float angle = std::atan2(static_cast<float>(rel.y), static_cast<float>(rel.x)) * engine::Mathf::Rad2Deg;
      // The first area's direction varies with the seed, so the others are measured from it, a
      // quarter turn apart for four bases.
      if (i == 0) first = angle;
      float expected = first + 90.0f * static_cast<float>(i);  // counter-clockwise
      // DeltaAngle compares directions across the wrap: atan2 may give -170 where 190 is expected,
      // and the difference is 0. The 8 degrees leave room for rounding to cells and the shifted
      // centre.
      EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(angle, expected)), 0.0f, 8.0f) << "seed " << seed;
    }
    int high = 0;
    for (int x = 0; x < d->size; ++x)
      for (int y = 0; y < d->size; ++y)
        if (d->GetZone(x, y) == 1 && d->GetTile(x, y) == Map::HIGH_GROUND) ++high;
    // A square with sides of twice the area value has this many cells, so the first base's high
    // ground must be larger than that.
    EXPECT_GT(high, 4 * c.bases.area * c.bases.area) << "seed " << seed;
  }
}

// Two bases are asked for, but a base range of 20 does not fit a map of 12, so one area is left
// near the middle cell (6, 6), and there are no expansions.
TEST(MapGenerator, AMapSmallerThanTheBaseRangeHasOneCentralArea) {
  MapConfig c;
  c.mapSize = 12;
  c.mapBorder = 4;
  c.highGroundRange = 6;
  c.bases = {2, 20, 3};
  c.spots = {4, 2, 2};
  c.water = {1, 6, 8, 4};
  c.obstacles = {4, 2, 2, 1, 3};
  c.minerals = {2, 4, 0.5f, 1};
  c.props = {1, 2, 4};
  engine::Random::InitState(3);
  MapGenerator g;
  auto d = g.Generate(c);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->mainAreas.size(), 1u);
  EXPECT_TRUE(d->expandAreas.empty());
  EXPECT_EQ(d->mainAreas[0].zone, 1);
  EXPECT_LE(Map::Point::QuadDistance(d->mainAreas[0].center, {6, 6}), 1);
}

TEST(MapGenerator, InvalidConfigurationsAreRefusedWithoutACallback) {
  std::string log;
  // The refusal's reason goes to the log, so the test collects the messages. Up to the line that
  // restores the sink only EXPECT is used, as an early return would leave the sink pointing at a
  // dead local.
  auto previous = engine::Log::SetSink([&](engine::Log::Level, const std::string& m) { log += m + "\n"; });
  MapConfig c = Medium(2);
  c.water.bridgeLength = 0;
  MapGenerator g;
  bool called = false;
  EXPECT_FALSE(g.Generate(c, [&](MapData) { called = true; }));
  EXPECT_FALSE(called);
  c = Medium(2);
  c.bases.count = 0;
  EXPECT_FALSE(g.Generate(c).has_value());
  engine::Log::SetSink(previous);
  EXPECT_NE(log.find("water.bridgeLength must be at least 1"), std::string::npos) << log;
  EXPECT_NE(log.find("bases.count must be at least 1"), std::string::npos) << log;
}

// Any configuration that passes validation must generate, in bounds, a record
// that loads back: run under SANITIZE=1 this catches every stray index.
TEST(MapGenerator, RandomValidConfigurationsStayInsideTheMap) {
  // Configurations come from their own generator with a fixed seed, apart from the shared random
  // state that map generation uses, so each run tries the same list.
  engine::RandomGenerator pick(99);
  int generated = 0;
  // Stops after 60 accepted configurations, or after 400 draws if too few pass validation.
  for (int attempt = 0; attempt < 400 && generated < 60; ++attempt) {
    MapConfig c;
    c.mapSize = pick.Range(8, 56);
    c.mapBorder = pick.Range(2, c.mapSize / 2 + 1);
    c.highGroundRange = pick.Range(0, 20);
    c.bases = {pick.Range(1, 7), pick.Range(1, 30), pick.Range(1, 8)};
    c.spots = {pick.Range(1, 15), pick.Range(0, 6), pick.Range(0, 6)};
    c.water.border = pick.Range(0, 4);
    c.water.minRange = pick.Range(0, 15);
    // Built on top of minRange, so the rule that the maximum may not lie below the minimum holds
    // for every draw.
    c.water.maxRange = c.water.minRange + pick.Range(0, 6);
    c.water.bridgeLength = pick.Range(1, 8);
    c.obstacles = {pick.Range(0, 12), pick.Range(0, 5), pick.Range(0, 5), pick.Range(0, 4), pick.Range(0, 6)};
    c.minerals.minRange = pick.Range(1, 4);
    c.minerals.maxRange = c.minerals.minRange + pick.Range(0, 3);
    c.minerals.rate = pick.Range(0.0f, 1.0f);
    c.minerals.radius = pick.Range(0, 3);
    c.props = {pick.Range(0, 3), pick.Range(0, 4), pick.Range(4, 8)};
    // Independent draws can still break a rule that links two fields; those are skipped, as
    // refusals have their own test.
    if (!c.Validate().empty()) continue;
    ++generated;
    engine::Random::InitState(static_cast<uint32_t>(attempt));
    MapGenerator g;
    auto d = g.Generate(c);
    ASSERT_TRUE(d) << c.Validate();
    size_t cells = static_cast<size_t>(c.mapSize) * static_cast<size_t>(c.mapSize);
    ASSERT_EQ(d->tiles.size(), cells);
    ASSERT_EQ(d->zones.size(), cells);
    for (const auto* list : {&d->mainAreas, &d->expandAreas})
      for (const auto& a : *list) {
        // The failing configuration is printed as JSON so that it can be rebuilt.
        EXPECT_TRUE(d->Contains(a.center)) << engine::json::ToJson(c);
        for (const auto& m : a.minerals) EXPECT_TRUE(d->Contains(m)) << engine::json::ToJson(c);
      }
  }
  // Guards against a validation so strict that hardly any draw reaches the checks above.
  EXPECT_GE(generated, 30);
}

// Rings are squares: range counts the larger of the two offsets, and the sign of the last argument
// chooses the way round.
TEST(MapGeneratorGeometry, RingPointsAndDirections) {
  using P = Map::Point;
  for (int range : {1, 4, 9}) {
    auto ring = MapGenerator::GetLayerPoints(range, {0, 1}, 1);
    EXPECT_EQ(ring.front(), P(0, range));
    for (const P& p : ring) EXPECT_EQ(std::max(std::abs(p.x), std::abs(p.y)), range);
    // A square ring is the difference of two squares: for range 4 that is 9 * 9 - 7 * 7 = 32
    // cells, or 8 * 4.
    EXPECT_EQ(ring.size(), static_cast<size_t>(8 * range));  // a whole ring at these sizes
    // Counter-clockwise from (0, 1) goes toward -x first.
    EXPECT_LT(ring[1].x, 0);
    EXPECT_GT(MapGenerator::GetLayerPoints(range, {0, 1}, -1)[1].x, 0);
  }
  // The direction is stretched until its larger part reaches the range: (0.5, -1) at range 10
  // becomes (5, -10).
  EXPECT_EQ(MapGenerator::GetPointOnLayer(10, {1, 1}), P(10, 10));
  EXPECT_EQ(MapGenerator::GetPointOnLayer(10, {-1, 0}), P(-10, 0));
  EXPECT_EQ(MapGenerator::GetPointOnLayer(10, {0.5f, -1}), P(5, -10));

  // The direction follows the axis with the larger difference, so (5, 1) gives (1, 0). When both
  // are equal the y axis is taken, and a point compared with itself gives (0, 1).
  struct Case {
    P a, b, d;
  } cases[] = {
      {{0, 0}, {5, 1}, {1, 0}}, {{0, 0}, {-5, 1}, {-1, 0}}, {{0, 0}, {1, -5}, {0, -1}},
      {{0, 0}, {3, 3}, {0, 1}}, {{2, 2}, {2, 2}, {0, 1}},   {{0, 0}, {-3, 3}, {0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(MapGenerator::GetDirection(c.a, c.b), c.d) << c.b.ToString();
  EXPECT_EQ(MapGenerator::GetDirection(engine::Vector2{-0.1f, 0.0f}), P(-1, 0));
  EXPECT_EQ(MapGenerator::GetDirection(engine::Vector2{0.0f, 0.0f}), P(0, 1));

  MapGenerator::PointList list{{5, 5}, {1, 1}, {-1, -1}};
  P closest;
  ASSERT_TRUE(MapGenerator::GetClosestPoint({0, 0}, list, closest));
  EXPECT_EQ(closest, P(1, 1));  // the first of two equally near
  // An empty list has no closest point, and the return value is what tells the caller.
  EXPECT_FALSE(MapGenerator::GetClosestPoint({0, 0}, {}, closest));
  EXPECT_TRUE(MapGenerator::CheckDistance({0, 0}, 3, MapGenerator::PointList{{3, 0}}));
  EXPECT_FALSE(MapGenerator::CheckDistance({0, 0}, 3, MapGenerator::PointList{{2, 2}}));
}

// Lift entries are keyed by the plateau centre from before the mineral stage, so the area is
// looked up one cell toward the lift, while the mineral's distance is measured from the old
// centre.
TEST(MapGenerator, APlateauWithOneLiftHasItsMineralsOppositeTheLift) {
  int checked = 0;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    MapConfig c = Medium(4);
    engine::Random::InitState(seed);
    MapGenerator g;
    auto d = g.Generate(c);
    ASSERT_TRUE(d);
    for (const auto& [p, feet] : g.liftsMap()) {
      // With several lifts there is no single opposite side, so only plateaus with one are
      // checked.
      if (feet.size() != 1) continue;
      Map::Point toLift = MapGenerator::GetDirection(p, feet[0]);
      const Map::Area* area = nullptr;
      for (const auto* list : {&d->mainAreas, &d->expandAreas})
        for (const auto& a : *list)
          if (a.center == p + toLift) area = &a;
      ASSERT_NE(area, nullptr) << "the centre " << p.ToString() << " did not move one cell toward its lift";
      ASSERT_EQ(area->minerals.size(), 1u);
      Map::Point m = area->minerals[0];
      int k = Map::Point::QuadDistance(m, p);
      // The mineral lies on the straight line away from the lift: from (20, 20) with the lift
      // toward (1, 0) and k = 3, it is at (17, 20).
      EXPECT_EQ(m, p - toLift * k);
      EXPECT_GE(k, c.minerals.minRange);
      // The maximum is exclusive: with a range of 2 to 4, k can be 2 or 3.
      EXPECT_LT(k, c.minerals.maxRange);
      ++checked;
    }
  }
  // Makes sure the loop really met such plateaus over the 20 seeds and did not pass by skipping
  // them all.
  EXPECT_GT(checked, 40);
}

TEST(MapGenerator, WithoutARateOnlyPlateausWithOneToThreeLiftsGetMinerals) {
  for (uint32_t seed = 0; seed < 10; ++seed) {
    MapConfig c = Medium(4);
    // A rate of 0 takes away the areas that get minerals by chance, leaving those served because
    // of their lifts.
    c.minerals.rate = 0.0f;
    engine::Random::InitState(seed);
    MapGenerator g;
    auto d = g.Generate(c);
    ASSERT_TRUE(d);
    // The two counts come from different sources, the generator's lift table and the finished
    // record, and have to agree for each seed.
    size_t served = 0, withMinerals = 0;
    for (const auto& [p, feet] : g.liftsMap())
      if (!feet.empty() && feet.size() <= 3) ++served;
    for (const auto* list : {&d->mainAreas, &d->expandAreas})
      for (const auto& a : *list)
        if (!a.minerals.empty()) {
          ++withMinerals;
          EXPECT_EQ(d->GetTile(a.center), Map::HIGH_GROUND);
        }
    EXPECT_EQ(withMinerals, served) << "seed " << seed;
  }
}

// The invariant checks themselves must see a broken map.
TEST(MapGenerator, InvariantChecksSeeACutOffBaseAndADrownedLift) {
  MapConfig c = Medium(2);
  engine::Random::InitState(5);
  MapGenerator g;
  auto d = g.Generate(c);
  ASSERT_TRUE(d);
  // The untouched map has to be free of faults; otherwise a fault found below might not come from
  // the damage done there.
  ASSERT_TRUE(map_invariants::Check(*d, g, c).empty());

  // Compares the kind with its colon at the start of the fault, so a kind whose name merely begins
  // the same way does not match.
  auto has = [](const std::vector<std::string>& faults, const std::string& key) {
    for (const auto& f : faults)
      if (f.rfind(key + ":", 0) == 0) return true;
    return false;
  };
  // Each kind of damage gets its own copy, so the two cannot hide or cause one another's fault.
  MapData moat = *d;
  Map::Point b = moat.mainAreas[1].center;
  for (int x = 0; x < moat.size; ++x)
    for (int y = 0; y < moat.size; ++y) {
      // Draws a square ring of water, one cell thick, around the second base: with an area of 5 it
      // lies 11 cells from the centre. Parts of the ring beyond the map are never visited.
      int ring = std::max(std::abs(x - b.x), std::abs(y - b.y));
      if (ring == c.bases.area + 6) moat.SetTile(x, y, Map::WATER);
    }
  EXPECT_TRUE(has(map_invariants::Check(moat, g, c), "reach"));

  MapData drowned = *d;
  ASSERT_FALSE(g.liftsMap().empty());
  const auto& [centre, feet] = *g.liftsMap().begin();
  // The cell one step beyond the lift's foot, away from the plateau: with the centre at (20, 20)
  // and the foot at (25, 20) it is (26, 20). Flooding it must be reported as a lift fault.
  Map::Point front = feet[0] + MapGenerator::GetDirection(centre, feet[0]);
  drowned.SetTile(front.x, front.y, Map::WATER);
  EXPECT_TRUE(has(map_invariants::Check(drowned, g, c), "lift"));
}
