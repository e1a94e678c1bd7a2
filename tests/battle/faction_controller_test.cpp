// Where a faction's first refinery and its rally point go.
#include <gtest/gtest.h>

#include "battle/FactionController.h"
#include "battle/Scenario.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"

using namespace engine;

namespace {

class StartSpotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two low-ground areas side by side: a base at (4, 6) with a field at (4, 11), an expansion without minerals.
    MapData record(16);
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) {
        record.SetTile(x, y, Map::LOW_GROUND);
        record.SetZone(x, y, x < 8 ? 1 : 2);
      }
    Map::Area base;
    base.zone = 1;
    base.center = {4, 6};
    base.minerals = {{4, 11}};
    Map::Area expansion;
    expansion.zone = 2;
    expansion.center = {12, 6};
    record.mainAreas = {base};
    record.expandAreas = {expansion};
    map = world.CreateObject("Map")->AddComponent<Map>();
    map->controlPointTemplate = &pointTemplate;
    map->Init(record, 0);
    scenario = world.CreateObject("Scenario")->AddComponent<Scenario>();
    scenario->map = map;
    controller = world.CreateObject("Controller")->AddComponent<FactionController>();
    controller->Init(scenario, nullptr, {});
  }
  World world;
  Template field{"MineralPoint", [](GameObject& g) {
                   auto* m = g.AddComponent<MineralPoint>();
                   MineralPoint::Crystal c;
                   c.transform = &GameObject::Create("Crystal", &g.transform())->transform();
                   c.spot = {0, 0, -2};
                   m->crystals.push_back(c);
                 }};
  Template pointTemplate{"ControlPoint", [this](GameObject& g) { g.AddComponent<ControlPoint>()->mineralPointTemplate = &field; }};
  Map* map = nullptr;
  Scenario* scenario = nullptr;
  FactionController* controller = nullptr;
};

TEST_F(StartSpotsTest, TheRefineryGoesWhereTheWalkFromFieldToCentreIsShortest) {
  Vector3 location;
  ASSERT_TRUE(controller->GetOptimalRefineryLocation(*map->controlPoints[0], location));
  // Every free cell between the centre and the field ties at 5; the one nearest the field wins.
  EXPECT_EQ(location, map->MapToWorldPoint(4, 9, true));
}

TEST_F(StartSpotsTest, TheRallyPointLiesAwayFromTheFields) {
  Vector3 location;
  ASSERT_TRUE(controller->GetOptimalRallyPoint(*map->controlPoints[0], location));
  // Half the mean distance (2.5) from the centre, away from the field: (4, 3.5); (4, 3) comes first of the two nearest.
  EXPECT_EQ(location, map->MapToWorldPoint(4, 3, true));
}

TEST_F(StartSpotsTest, APointWithoutFieldsHasNeither) {
  Vector3 location{7, 7, 7};
  EXPECT_FALSE(controller->GetOptimalRefineryLocation(*map->controlPoints[1], location));
  EXPECT_FALSE(controller->GetOptimalRallyPoint(*map->controlPoints[1], location));
  EXPECT_EQ(location, Vector3(7, 7, 7));
}

}  // namespace
