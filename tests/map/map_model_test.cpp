// Cells, conversions between cells and the world, and picking a configuration.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "map/Map.h"
#include "map/MapData.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Division truncates toward zero, so -3 / 2 is -1 and not -2. Between (1, 1) and (-2, 5) the
// differences are 3 and 4: SqrDistance gives 9 + 16 = 25, QuadDistance 3 + 4 = 7.
TEST(MapPoint, ArithmeticAndDistances) {
  using P = Map::Point;
  EXPECT_EQ(P(-3, 5) / 2, P(-1, 2));
  EXPECT_EQ(P(1, 2) + P(3, -4), P(4, -2));
  EXPECT_EQ(P(1, 2) - P(3, -4), P(-2, 6));
  EXPECT_EQ(P(1, -2) * 3, P(3, -6));
  EXPECT_NE(P(1, 2), P(2, 1));
  EXPECT_EQ(P(3, 4).ToString(), "[3x4]");
  EXPECT_FLOAT_EQ(P::Distance(P(0, 0), P(3, 4)), 5.0f);
  EXPECT_FLOAT_EQ(P::SqrDistance(P(1, 1), P(-2, 5)), 25.0f);
  EXPECT_EQ(P::QuadDistance(P(1, 1), P(-2, 5)), 7);
  EXPECT_EQ(Map::PointHash{}(P(2, 5)), 7u);
}

// Rounding comes before clamping to 0..9: 9.5 rounds to 10 and is then pulled back to 9, while
// -0.5 ends at 0. The world height plays no part, as the case with y = 7 shows.
TEST(MapConversion, WorldToCellRoundsHalvesToEvenAndClamps) {
  Matrix4x4 identity = Matrix4x4::identity();
  struct Case {
    Vector3 world;
    Map::Point cell;
  } cases[] = {
      {{2.5f, 0, 1.0f}, {2, 1}}, {{3.5f, 0, 1.0f}, {4, 1}}, {{1.0f, 7, 2.49f}, {1, 2}},
      {{-50, 0, 3}, {0, 3}},     {{3, 0, 1e6f}, {3, 9}},    {{-0.5f, 0, 9.5f}, {0, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(Map::WorldToMapPoint(identity, 10, c.world), c.cell) << c.world.x;
}

// Offset, quarter turn and scale act together here, so a conversion that skipped one of them or
// applied it in the wrong order would miss cell (3, 4) on the way back. Heights from GetMapHeight,
// the size and the centre stay in map units: 0.1, 10 and 5 in spite of the scale of 2.
TEST(MapConversion, FollowsTheMapTransform) {
  engine::World world;
  auto* map = world.CreateObject("Map")->AddComponent<Map>();
  MapData data(10);
  data.SetTile(3, 4, Map::LIFT);
  data.SetTile(5, 5, Map::LOW_GROUND);
  map->SetData(data);
  map->transform().SetPosition({100, 0, -20});
  map->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  map->transform().SetLocalScale({2, 2, 2});

  Vector3 lift = map->MapToWorldPoint(3, 4, true);
  Vector3 plane = map->MapToWorldPoint(3, 4, false);
  EXPECT_NEAR(lift.y - plane.y, 4.0f, 1e-4f);  // 2.0 high, scaled by 2
  EXPECT_EQ(map->WorldToMapPoint(plane), Map::Point(3, 4));
  EXPECT_EQ(map->WorldToMapPoint(lift), Map::Point(3, 4));
  EXPECT_NEAR(map->GetMapPoint(plane).y, lift.y, 1e-4f);
  EXPECT_FLOAT_EQ(map->GetMapHeight(5, 5), 0.1f);
  EXPECT_FLOAT_EQ(map->GetMapHeight(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(map->size().x, 10.0f);
  EXPECT_FLOAT_EQ(map->centerPoint().x, 5.0f);
}

// Under the identity, cell x and y become world x and z directly, and the last argument decides
// whether the tile's height is added.
TEST(MapConversion, LiftHeightUnrotated) {
  MapData data(4);
  data.SetTile(1, 2, Map::LIFT);
  Vector3 up = Map::MapToWorldPoint(Matrix4x4::identity(), data, 1, 2, true);
  Vector3 flat = Map::MapToWorldPoint(Matrix4x4::identity(), data, 1, 2, false);
  EXPECT_FLOAT_EQ(up.y, 2.0f);
  EXPECT_FLOAT_EQ(flat.y, 0.0f);
  EXPECT_FLOAT_EQ(up.x, 1.0f);
  EXPECT_FLOAT_EQ(up.z, 2.0f);
}

namespace {
MapConfig WithBases(int count) {
  MapConfig c;
  c.bases.count = count;
  return c;
}

// Collects log messages while it is in scope. The sink's lambda holds this, so the destructor has
// to put the previous sink back before the object goes away.
struct LogCapture {
  std::string lines;
  engine::Log::Sink previous;
  LogCapture() {
    previous = engine::Log::SetSink([this](engine::Log::Level, const std::string& m) { lines += m + "\n"; });
  }
  ~LogCapture() { engine::Log::SetSink(previous); }
};
}  // namespace

// Asking for 3 bases rules out the first configuration and leaves two candidates. Over 2000 even
// draws the standard deviation is about 22, so a margin of 120 leaves ample room, and the fixed
// seed makes the run repeatable.
TEST(MapConfigsManager, PicksUniformlyAmongConfigsWithEnoughBases) {
  Map::MapConfigsManager::MapsSet set{"s", {WithBases(2), WithBases(4), WithBases(6)}};
  engine::Random::InitState(7);
  int fours = 0, sixes = 0;
  for (int i = 0; i < 2000; ++i) {
    const MapConfig* c = set.GetMapConfig(3);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->bases.count, 2);
    (c->bases.count == 4 ? fours : sixes)++;
  }
  EXPECT_NEAR(fours, 1000, 120);
  EXPECT_NEAR(sixes, 1000, 120);
}

TEST(MapConfigsManager, SizeIndexIsClampedAtBothEnds) {
  Map::MapConfigsManager manager;
  // Set index k holds k + 2 bases, so the count tells which set was picked: 7 is clamped to index
  // 4 with 6 bases, -2 to index 0 with 2.
  for (int i = 1; i <= 5; ++i) manager.mapSets.push_back({std::to_string(i), {WithBases(i + 1)}});
  LogCapture log;
  EXPECT_EQ(manager.GetMapConfig(7, 1)->bases.count, 6);   // the fifth set
  EXPECT_EQ(manager.GetMapConfig(-2, 1)->bases.count, 2);  // the first set
  EXPECT_EQ(manager.GetMapConfig(2, 1)->bases.count, 4);
  EXPECT_NE(log.lines.find("out of range"), std::string::npos);
}

TEST(MapConfigsManager, TooFewBasesFallsBackToTheMostBasesAndSaysSo) {
  Map::MapConfigsManager manager;
  manager.mapSets.push_back({"small", {WithBases(2), WithBases(3), WithBases(3)}});
  LogCapture log;
  const MapConfig* c = manager.GetMapConfig(0, 4);
  ASSERT_NE(c, nullptr);
  // Two configurations tie at 3 bases, so comparing addresses, not counts, is what shows that the
  // first one wins.
  EXPECT_EQ(c, &manager.mapSets[0].configs[1]);  // the first of the largest
  EXPECT_NE(log.lines.find("no configuration with 4 bases"), std::string::npos);

  Map::MapConfigsManager none;
  // Null comes back both without any sets and for a set that has no configurations, so callers
  // must check the result.
  EXPECT_EQ(none.GetMapConfig(0, 2), nullptr);
  none.mapSets.push_back({"empty", {}});
  EXPECT_EQ(none.GetMapConfig(0, 2), nullptr);
}
