// Where a faction's first refinery and its rally point go.
#include <gtest/gtest.h>

#include "battle/faction/FactionController.h"
#include "battle/scenario/Scenario.h"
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

#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/Faction.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "battle/technology/UpgradeTechnology.h"
#include "battle/technology/WeaponTechnology.h"

namespace {

TEST(InitTechnologies, FreeOrResearchedNodesWithTheirNamedUpgradesAndNeededBuildings) {
  BuildingTechnology refinery, rocketLab, laserLab;
  refinery.name = "Refinery";
  rocketLab.name = "RocketLab";
  laserLab.name = "LaserLab";
  PlatformTechnology chassis, legs;
  chassis.name = "Chassis";  // free
  legs.name = "Legs";
  legs.points = 3;
  WeaponTechnology gun, rockets, laser;
  gun.name = "Gun";
  rockets.name = "Rockets";
  rockets.points = 2;
  rockets.requirements = {&rocketLab};
  laser.name = "Laser";
  laser.points = 4;
  laser.requirements = {&laserLab};
  UpgradeTechnology armour, legsArmour, gunBarrel;
  armour.name = "ChassisArmour";
  legsArmour.name = "LegsArmour";
  gunBarrel.name = "GunBarrel";

  TechnologyTree tree;
  tree.defaultTechnologies = {&refinery};
  tree.platforms = {{&chassis, {&armour}}, {&legs, {&legsArmour}}};
  tree.weapons = {{&gun, {&gunBarrel}}, {&rockets, {}}, {&laser, {}}};

  World world;
  Faction* faction = world.CreateObject("F")->AddComponent<Faction>();
  faction->technologyTree = &tree;
  FactionController* controller = world.CreateObject("C")->AddComponent<FactionController>();
  controller->Init(nullptr, faction, {});
  // Researched: the rockets, the chassis armour, and the legs armour under legs that were never researched.
  controller->InitTechnologies({"Rockets", "ChassisArmour", "LegsArmour"});
  auto has = [&](const Technology& t) { return faction->IsTechnologyAvailable(&t); };
  EXPECT_TRUE(has(refinery));
  EXPECT_TRUE(has(chassis));        // free
  EXPECT_TRUE(has(armour));         // named under an available node
  EXPECT_FALSE(has(legs));          // not free, not researched
  EXPECT_FALSE(has(legsArmour));    // its node is not available
  EXPECT_TRUE(has(gun));
  EXPECT_FALSE(has(gunBarrel));     // free node, but the upgrade needs its name
  EXPECT_TRUE(has(rockets));
  EXPECT_TRUE(has(rocketLab));      // brought by the rockets
  EXPECT_FALSE(has(laser));
  EXPECT_FALSE(has(laserLab));
  // Weapons first, then platforms: each technology once.
  std::vector<std::string> order;
  for (const Technology* t : faction->availableTechnologies) order.push_back(t->name);
  EXPECT_EQ(order, (std::vector<std::string>{"Refinery", "Gun", "Rockets", "RocketLab", "Chassis", "ChassisArmour"}));
}

}  // namespace
