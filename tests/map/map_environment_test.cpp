/*
 * Checks the parts that dress a map once its record is set: environment modules, their distance
 * helper, the element spawner and the exporter. Map::Init passes control to the environment, which
 * uses the setting as an index into its module lists and runs the chosen list in order. A shared
 * log makes that order visible. The spawner and exporter tests each build their own small world,
 * and the exporter needs one frame to do its work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MapElement.h"
#include "map/MapEnvironment.h"
#include "map/MapExporter.h"
#include "map/MineralPoint.h"

using engine::GameObject;
using engine::Vector3;
using engine::World;

namespace {

/// A module that writes its name into a shared log when run.
class LoggingModule : public MapEnvironmentModule {
 public:
  // Borrowed from the fixture and set by Module; it must be in place before Init runs, which
  // writes through it.
  std::vector<std::string>* log = nullptr;
  // The number comes from the map itself, so an entry such as "first 0" also proves that the map
  // had its setting before the modules ran.
  void Init(Map& map) override { log->push_back(gameObject().name() + " " + std::to_string(map.setting)); }
};

// The member initialisers depend on their order: the map is created in the world, and the
// environment is added to the map's object.
struct EnvironmentFixture : ::testing::Test {
  World world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  MapEnvironment* environment = map->gameObject().AddComponent<MapEnvironment>();
  std::vector<std::string> log;

  // Puts the module on a child object of the map and returns it; a test names it in a settings
  // list to have it run.
  LoggingModule* Module(const std::string& name) {
    auto* m = GameObject::Create(name, &map->transform())->AddComponent<LoggingModule>();
    m->log = &log;
    return m;
  }
  void SetUp() override {
    map->environment = environment;
    environment->settings.resize(2);
    environment->settings[0].modules = {Module("first"), Module("second")};
    environment->settings[1].modules = {Module("third")};
  }
  /// Sets the map up from a plain record in the setting; true when the set-up called back.
  bool SetUpIn(int setting) {
    // The callback writes to a local, so only a call made before Init returns is counted.
    bool done = false;
    map->Init(MapData(12), setting, [&] { done = true; });
    return done;
  }
};

TEST_F(EnvironmentFixture, RunsTheSettingsModulesInOrderAndNoneOutsideTheSettings) {
  struct Case {
    int setting;
    std::vector<std::string> ran;
  } cases[] = {
      {0, {"first 0", "second 0"}},
      {1, {"third 1"}},
      {2, {}},   // past the end
      {-1, {}},  // a setting from outside input may be negative: it is beyond the end too
      {1000, {}},
  };
  for (const Case& c : cases) {
    // One map is set up again for each case, so entries of the previous case have to go first.
    log.clear();
    EXPECT_TRUE(SetUpIn(c.setting)) << "the set-up goes on, setting " << c.setting;
    EXPECT_EQ(log, c.ran) << "setting " << c.setting;
  }
}

// Both forms, over cells and over world points, must agree that a point exactly at the distance
// does not count: (3, 4) is 5 from the origin, so 5 gives false and 5.01 gives true.
TEST(MapEnvironmentModuleTest, CheckDistanceCountsOnlyStrictlyCloserPoints) {
  const std::vector<Map::Point> cells{{3, 4}, {10, 10}};
  const std::vector<Vector3> points{{3, 0, 4}, {10, 2, 10}};
  struct Case {
    Map::Point cell;
    float distance;
    bool closer;
  } cases[] = {
      {{0, 0}, 5, false},     // (3, 4) lies exactly 5 away
      {{0, 0}, 5.01f, true},  // and so within a hair more
      {{10, 13}, 3, false},   // exactly 3 from (10, 10)
      {{10, 12}, 3, true},
      {{6, 6}, 0, false},     // nothing is closer than 0, not even the cell itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapEnvironmentModule::CheckDistance(c.cell, cells, c.distance), c.closer)
        << c.cell.ToString() << " " << c.distance;
    // A cell's y becomes the world's z. For cells with x = 10 the point is also raised by 2 to the
    // height of the second point, so (10, 13) stays exactly 3 away.
    const Vector3 p{static_cast<float>(c.cell.x), 0, static_cast<float>(c.cell.y)};
    // The world form measures in 3D: the second point stands 2 higher.
    const bool closer3d = c.cell.x == 10 ? MapEnvironmentModule::CheckDistance(p + Vector3{0, 2, 0}, points, c.distance)
                                         : MapEnvironmentModule::CheckDistance(p, points, c.distance);
    EXPECT_EQ(closer3d, c.closer) << c.cell.ToString() << " " << c.distance;
  }
  // With no points nothing can be closer, however large the distance.
  EXPECT_FALSE(MapEnvironmentModule::CheckDistance(Map::Point{0, 0}, {}, 100));
  EXPECT_FALSE(MapEnvironmentModule::CheckDistance(Vector3{}, {}, 100));
  EXPECT_TRUE(MapEnvironmentModule::CheckDistance(Vector3{10, 0, 10}, points, 2.01f)) << "height counts";
  EXPECT_FALSE(MapEnvironmentModule::CheckDistance(Vector3{10, 0, 10}, points, 2.0f));
}

TEST(MapElementSpawnerTest, CopiesTheFirstElementOfTheKindUnderItsRoot) {
  World world;
  const engine::Template mineral{"Mineral", [](GameObject& g) { g.AddComponent<MineralPoint>(); }};
  const engine::Template point{"Point", [](GameObject& g) { g.AddComponent<ControlPoint>(); }};
  const engine::Template other{"OtherPoint", [](GameObject& g) { g.AddComponent<ControlPoint>(); }};
  GameObject* minerals = world.CreateObject("Minerals");
  GameObject* points = world.CreateObject("Points");
  // The root is moved and turned so that a copy placed in the root's own space would miss (2, 0,
  // 3) or face another way.
  points->transform().SetPositionAndRotation({5, 0, 5}, engine::Quaternion::Euler(0, 90, 0));
  auto* spawner = world.CreateObject("Spawner")->AddComponent<MapElementSpawner>();
  spawner->elements = {MapElementSpawner::Element::Of<MineralPoint>(mineral, &minerals->transform()),
                       MapElementSpawner::Element::Of<ControlPoint>(point, &points->transform()),
                       MapElementSpawner::Element::Of<ControlPoint>(other, &points->transform())};
  // Two elements are control points, and the earlier one in the list wins: the copy is named
  // "Point", not "OtherPoint".
  ControlPoint* copy = spawner->Spawn<ControlPoint>({2, 0, 3});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject().name(), "Point");
  EXPECT_EQ(copy->parent(), &points->transform());
  EXPECT_LT((copy->position() - Vector3(2, 0, 3)).magnitude(), 1e-5f);
  EXPECT_LT((copy->forward() - Vector3::forward()).magnitude(), 1e-5f) << "no rotation, whatever the root's";
  MineralPoint* field = spawner->Spawn<MineralPoint>({1, 0, 1});
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->parent(), &minerals->transform());

  // With its element gone, the kind gives null; the spawner must not fall back to another kind.
  spawner->elements.erase(spawner->elements.begin());
  EXPECT_EQ(spawner->Spawn<MineralPoint>({1, 0, 1}), nullptr) << "no element is a mineral field any more";
}

TEST(MapExporterTest, AsksForThePreviewBeforeItsFirstFrameAndMarksItDone) {
  World world;
  Map* map = world.CreateObject("Map")->AddComponent<Map>();
  auto* exporter = world.CreateObject("MapExporter")->AddComponent<MapExporter>();
  exporter->map = map;
  // Config and setting are filled in before the first frame because that frame asks for the
  // preview; the size of 48 found in the map's data shows that they were used.
  exporter->config.mapSize = 48;
  exporter->setting = 2;
  EXPECT_FALSE(exporter->generated());
  world.Frame();
  EXPECT_TRUE(exporter->generated());
  EXPECT_EQ(map->data().size, 48);
  EXPECT_EQ(map->setting, 2);
  EXPECT_EQ(map->buildingGrid(), nullptr) << "a preview, not a battle";
}

}  // namespace
