// The map's answers about the battlefield, on a small hand-made record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/content_paths.h"
#include "engine/core/world.h"
#include "map/BuildingGrid.h"
#include "map/FogOfWarController.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"
#include "map/MapConfigLoader.h"
#include "map/MapData.h"

using namespace engine;

namespace {

// 10 x 10: sand, with a low-ground area of zone 3 on cells 2..6 x 2..6 and water in column 9.
MapData SmallRecord() {
  MapData d(10);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) {
      bool area = x >= 2 && x <= 6 && y >= 2 && y <= 6;
      d.SetTile(x, y, x == 9 ? Map::WATER : (area ? Map::LOW_GROUND : Map::SAND));
      d.SetZone(x, y, area ? 3 : 0);
    }
  return d;
}

class MapQueriesTest : public ::testing::Test {
 protected:
  // The fog controller is attached before Init because Init also sets up the fog. Each test gets a
  // fresh fixture, hence its own world, map and record.
  void SetUp() override {
    GameObject* o = world.CreateObject("Map");
    map = o->AddComponent<Map>();
    fog = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    map->fogController = fog;
    map->Init(SmallRecord(), 0, [this] { calledBack = true; });
  }
  World world;
  Map* map = nullptr;
  FogOfWarController* fog = nullptr;
  bool calledBack = false;
};

// The callback has already run when Init returns in SetUp, so the tests can query the map at once
// without stepping the world.
TEST_F(MapQueriesTest, SetUpBuildsTheGridAndFogThenCallsBack) {
  EXPECT_TRUE(calledBack);
  ASSERT_NE(map->buildingGrid(), nullptr);
  EXPECT_EQ(map->buildingGrid()->size(), 10);
  EXPECT_EQ(fog->width(), 10);
  EXPECT_EQ(Map::Find(), map);
}

TEST_F(MapQueriesTest, ZonesAndTiles) {
  // A cell outside the map yields NULL_ZONE, whereas a world position is clamped first: (-50, 0,
  // 4) becomes cell (0, 4), which is sand of zone 0.
  EXPECT_EQ(map->GetZone(Map::Point{4, 4}), 3);
  EXPECT_EQ(map->GetZone(Map::Point{0, 0}), 0);
  EXPECT_EQ(map->GetZone(Map::Point{-1, 4}), Map::NULL_ZONE);
  EXPECT_EQ(map->GetZone(Vector3{-50, 0, 4}), 0);  // clamped to the border cell, never NULL_ZONE
  const int water[] = {Map::WATER};
  EXPECT_TRUE(map->CheckTile(Vector3{9, 0, 0}, water));
  EXPECT_FALSE(map->CheckTile(Vector3{8, 0, 0}, water));
  // Around (9, 0): the water column is dx = 0, the cells past the edge give no bits.
  EXPECT_EQ(map->GetTileMask(9, 0, water), (1 << 4) | (1 << 7));
  const int sand[] = {Map::SAND};
  // A neighbour at offset dx, dy sets bit (dx + 1) + 3 * (dy + 1). Seen from (1, 1), cell (2, 2)
  // has offset 1, 1 and so bit 2 + 6 = 8; from (9, 0) the water cells at dy 0 and 1 gave bits 4
  // and 7. 0x1FF is the full set of nine.
  EXPECT_EQ(map->GetTileMask(1, 1, sand), 0x1FF & ~(1 << 8));  // all but (2, 2), the area's corner
}

// Listeners of the added and removed events can count on the grid event having gone out before
// them. Zone 0 is a valid answer too: the building at (0, 8) stands on sand outside the area.
TEST_F(MapQueriesTest, BuildingsRaiseTheGridEventFirstAndReturnTheirZone) {
  std::vector<std::string> events;
  map->onBuildingGridUpdated.Add([&](Map*) { events.push_back("grid"); });
  map->onBuildingAdded.Add([&](int z) { events.push_back("added" + std::to_string(z)); });
  map->onBuildingRemoved.Add([&](int z) { events.push_back("removed" + std::to_string(z)); });
  EXPECT_EQ(map->AddBuilding({4, 0.1f, 4}), 3);
  EXPECT_EQ(map->AddBuilding({0, 0, 8}), 0);
  map->RemoveBuilding({4, 0.1f, 4});
  // Nothing is reserved here any more, yet both events are still raised; the reservation count
  // just stays at 0.
  map->RemoveBuilding({4, 0.1f, 4});  // never below zero
  EXPECT_EQ(events, (std::vector<std::string>{"grid", "added3", "grid", "added0", "grid", "removed3", "grid",
                                              "removed3"}));
  EXPECT_EQ(map->buildingGrid()->block(4, 4).reserved, 0);
}

TEST_F(MapQueriesTest, BuildingLocations) {
  Vector3 at;
  // The point rounds to cell (4, 4), and the location handed back is that cell's position, not the
  // point asked about.
  EXPECT_TRUE(map->CheckBuildingLocation(Vector3{4.2f, 0, 3.9f}, {3}, at));
  EXPECT_EQ(at, Vector3(4, 0.1f, 4));  // the cell's position with its height
  EXPECT_FALSE(map->CheckBuildingLocation(Vector3{4, 0, 4}, {1}, at));
  // Cell (2, 2) itself is in zone 3, but the footprint also covers column and row 1, which belong
  // to zone 0.
  EXPECT_FALSE(map->CheckBuildingLocation(Vector3{2, 0, 2}, {3}, at));  // footprint leaves the area
  // With a radius of 1 around (3, 3) the footprint spans 2..4, which just fits into the area's
  // corner and takes in cell (4, 4), where the next building goes.
  EXPECT_TRUE(map->CheckBuildingLocation(Map::Point{3, 3}, 3, 1));
  map->AddBuilding({4, 0, 4});
  EXPECT_FALSE(map->CheckBuildingLocation(Map::Point{3, 3}, 3, 1));  // overlaps the building's cell
  EXPECT_FALSE(map->CheckBuildingLocation(Vector3{4, 0, 4}));
  // Without a zone list, the cell right beside a building is still accepted.
  EXPECT_TRUE(map->CheckBuildingLocation(Vector3{5, 0, 4}));
}

// The search starts from an existing building. On failure the result keeps its old value, which
// the -1 markers reveal.
TEST_F(MapQueriesTest, FreeLocationNearABuilding) {
  Vector3 result{-1, -1, -1};
  EXPECT_FALSE(map->FindBuildingFreeLocation({4, 0, 4}, result));  // nothing stands there
  EXPECT_EQ(result, Vector3(-1, -1, -1));
  map->AddBuilding({4, 0, 4});
  // 4.4 rounds to column 4, so the building is found, and the free cell next to it comes back with
  // its ground height of 0.1.
  ASSERT_TRUE(map->FindBuildingFreeLocation({4.4f, 0, 4}, result));
  EXPECT_EQ(result, Vector3(5, 0.1f, 4));
}

// GetAreaSize counts how many square radii around a cell, starting from 0, hold just the given
// tiles, up to the limit passed in. From (4, 4), radius 3 would reach column 1, which is sand, so
// the count stops at 3. A cell of another tile type gives 0.
TEST_F(MapQueriesTest, OpenAreas) {
  const int low[] = {Map::LOW_GROUND};
  EXPECT_EQ(map->GetAreaSize(4, 4, 9, low), 3);  // radii 0, 1 and 2 fit in 2..6
  EXPECT_EQ(map->GetAreaSize(4, 4, 2, low), 2);
  EXPECT_EQ(map->GetAreaSize(0, 0, 9, low), 0);
  // Already optimal: the cell itself.
  EXPECT_EQ(map->GetAreaInRange({4, 0, 4}, 3, 2, low), Vector3(4, 0.1f, 4));
  // From a corner the first cell with the largest size wins.
  EXPECT_EQ(map->GetAreaInRange({1, 0, 1}, 3, 5, low), Vector3(4, 0.1f, 4));
  // Nothing in range: the input point itself, not a cell position.
  EXPECT_EQ(map->GetAreaInRange({0.3f, 0, 9.2f}, 1, 3, low), Vector3(0.3f, 0, 9.2f));
  // Range 1 around cell (0, 9) holds nothing but sand. GetAreaInRange answers that with the input
  // point, which a caller can't tell from a hit, while this form reports it and leaves p alone.
  Vector3 p{0.3f, 0, 9.2f};
  EXPECT_FALSE(map->FindAreaInRange(p, 1, 3, low));
  EXPECT_EQ(p, Vector3(0.3f, 0, 9.2f));
}

TEST_F(MapQueriesTest, DiscoveredPoints) {
  Vector3 result;
  EXPECT_FALSE(map->FindDiscoveredPoint({5, 0, 5}, result, 4));
  auto* d = world.CreateObject("eye")->AddComponent<FogOfWarObserver>();
  // A range of 1.5 around (1, 1) takes in the diagonal neighbour (2, 2) at about 1.41 but not (3,
  // 1) at 2. That makes (2, 2) the discovered cell closest to (5, 5).
  d->range = 1.5f;
  d->SetPosition({1, 0, 1});
  d->InitAsDispeller();
  ASSERT_TRUE(map->FindDiscoveredPoint({5, 0, 5}, result, 4));
  // (2, 2) lies 3 cells away on each axis, within the limit of 4, although the straight distance
  // is about 4.24.
  EXPECT_EQ(result, Vector3(2, 0.1f, 2));
  EXPECT_FALSE(map->FindDiscoveredPoint({5, 0, 5}, result, -1));
}

// GetDirection returns a rotation; applying it to forward shows where it looks. The larger of |x|
// and |z| picks the axis, so (4, 0, -3) looks right, while the tie (3, 0, -3) falls to z and looks
// back. Two equal points also give back, not forward.
TEST(MapDirection, LooksAlongOneAxisTiesGoToZ) {
  auto along = [](Vector3 d) { return Map::GetDirection(d, Vector3::zero()) * Vector3::forward(); };
  auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-5f; };
  EXPECT_TRUE(near(along({3, 0, -3}), Vector3::back()));
  EXPECT_TRUE(near(along({4, 0, -3}), Vector3::right()));
  EXPECT_TRUE(near(along({-4, 0, 1}), Vector3::left()));
  EXPECT_TRUE(near(along({0, 0, 0}), Vector3::back()));
  EXPECT_TRUE(near(along({1, 0, 2}), Vector3::forward()));
}

}  // namespace

namespace {

// The set-up's steps in their fixed order, seen through the optional parts of the battlefield.
struct Step : Map::TilesRenderer, Map::MiniMap, Map::Water, Map::Environment, FogOfWarViewSink {
  // Shared with the fixture, so calls to the different parts land in one list and their order can
  // be compared.
  std::vector<std::string>* log;
  Map* map = nullptr;
  // Compared by identity in the minimap's Init, to show that the mesh returned by the tile
  // renderer is the one passed on.
  std::shared_ptr<Mesh> miniMapMesh = std::make_shared<Mesh>("tiles");
  explicit Step(std::vector<std::string>* l) : log(l) {}
  std::shared_ptr<Mesh> RenderWithMiniMap(Map&) override {
    log->push_back("tiles");
    return miniMapMesh;
  }
  void Init(Map& m, std::shared_ptr<Mesh> mesh) override {
    log->push_back(mesh == miniMapMesh ? "minimap with the tiles' mesh" : "minimap with another mesh");
    EXPECT_NE(m.buildingGrid(), nullptr);  // a battle's grid comes first
  }
  void Init(int size, int setting) override { log->push_back("water " + std::to_string(size) + " " + std::to_string(setting)); }
  void Init(Map&) override { log->push_back("environment"); }
  // Logging the width shows that the controller already has its size when it initialises its view.
  void Init(FogOfWarController& c) override { log->push_back("fog " + std::to_string(c.width())); }
  bool Contains(Vector3) const override { return false; }
  void SetUpdateFlag() override {}
};

// A map whose optional parts all record into one log.
class MapSetUp : public ::testing::Test {
 protected:
  // One object plays every optional part; the Init overloads tell them apart by their parameters.
  // The view has to be attached before Init, or the fog step would leave no trace in the log.
  void SetUp() override {
    map = world.CreateObject("Map")->AddComponent<Map>();
    map->mapRenderer = &step;
    map->miniMapController = &step;
    map->water = &step;
    map->environment = &step;
    map->fogController = world.CreateObject("Fog")->AddComponent<FogOfWarController>();
    map->fogController->view = &step;
  }
  World world;
  std::vector<std::string> log;
  Step step{&log};
  Map* map = nullptr;
};

// Tiles come before the minimap because it uses their mesh, and the callback comes last, when the
// battlefield is complete.
TEST_F(MapSetUp, RunsItsStepsInOrderAndCallsBackLast) {
  map->Init(SmallRecord(), 2, [&] { log.push_back("callback"); });
  EXPECT_EQ(log, (std::vector<std::string>{"tiles", "minimap with the tiles' mesh", "water 10 2", "environment", "fog 10", "callback"}));
  EXPECT_EQ(map->setting, 2);
}

// A minimap and a fog controller are attached here as well, yet the preview touches neither and
// builds no grid. The callback still comes last.
TEST_F(MapSetUp, PreviewOnlyDrawsTheGeneratedRecord) {
  MapConfig config;
  auto sets = content::LoadMapSets();
  ASSERT_TRUE(sets);
  config = sets->mapSets[0].configs[0];
  map->Preview(config, 1, [&] { log.push_back("callback"); });
  EXPECT_EQ(log, (std::vector<std::string>{"tiles", "water " + std::to_string(config.mapSize) + " 1", "environment",
                                           "callback"}));
  EXPECT_EQ(map->buildingGrid(), nullptr);
  EXPECT_EQ(map->data().size, config.mapSize);
}

}  // namespace
