// A corporation's constructor on a real battlefield: buildings at once or in a
// crate, mechs assembled from a platform and a weapon, and design figures.
#include <gtest/gtest.h>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "battle/technology/TechnologyTree.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "game/BattleScene.h"
#include "player/PlayerController.h"
#include "game/Scenes.h"
#include "map/ControlPoint.h"

using namespace engine;

namespace {

// Runs against the real "Map" scene, so the factions, constructor and control points are the ones
// the scenario sets up itself. Each test gets a newly loaded world, and SetUp stops early if the
// scenario, its two factions or the constructor are not there, which keeps the tests from
// following null pointers.
class ConstructorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random draws during loading repeat from run to run.
    Random::InitState(4);
    config.size = 0;
    config.resources = 1000;
    config.player = {0, 500, {}};
    config.enemies = {{1, 500, {}}};
    // The source is static and hands out the address of this fixture's config, so it has to be in
    // place before the scene loads.
    SinglePlayerScenario::gameConfigSource = [this] { return &config; };
    RegisterScenes(world);
    world.LoadSceneNow("Map");
    // The player's side starts without the default mech, so the supply is the tests' own.
    if (auto* p = dynamic_cast<PlayerController*>(FindBattleScenario()->playerController)) p->spawnDefaultMech = false;
    world.Frame();
    // Cleared because the lambda captures this fixture; left set, it would point at a destroyed
    // object once the test ends.
    SinglePlayerScenario::gameConfigSource = nullptr;
    scenario = FindBattleScenario();
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->factions.size(), 2u);
    player = scenario->factions[1];
    constructor = player->constructor;
    ASSERT_NE(constructor, nullptr);
  }
  // Members are destroyed in reverse order, so config outlives the world that was set up from it,
  // and nav and physics, which are built on the world, go before it does.
  Scenario::Config config;
  World world;
  Navigation nav{world};
  PhysicsScene physics{world};
  SinglePlayerScenario* scenario = nullptr;
  Faction* player = nullptr;
  FactionConstructor* constructor = nullptr;

  // The cast also matches classes derived from Building, such as Refinery; each match adds 1 and
  // each miss 0.
  size_t Buildings() const {
    size_t n = 0;
    for (Unit* u : player->units()) n += dynamic_cast<Building*>(u) != nullptr;
    return n;
  }
};

TEST_F(ConstructorTest, RaisesBuildingsAtOnceOrInACrate) {
  ASSERT_EQ(constructor->buildings.size(), 11u);
  Vector3 spot;
  ASSERT_TRUE(scenario->playerController->GetOptimalRefineryLocation(*player->mainControlPoint(), spot));
  // Later counts are relative to this one, so the buildings the scene starts with do not matter.
  size_t before = Buildings();
  constructor->ConstructBuilding(Building::Type::Refinery, spot, false);
  ASSERT_EQ(Buildings(), before + 1);
  Refinery* refinery = nullptr;
  for (Unit* u : player->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) refinery = r;
  ASSERT_NE(refinery, nullptr);

  constructor->ConstructBuilding(99, spot, false);  // no such building: nothing
  EXPECT_EQ(Buildings(), before + 1);

  // The counter shows that the event is raised once, inside the call itself and before any frame
  // runs, although the depot is not yet among the player's units.
  int started = 0;
  constructor->onBuildingStartConstruction.Add([&](FactionConstructor* c, Building* b) {
    EXPECT_EQ(c, constructor);
    EXPECT_NE(b, nullptr);
    ++started;
  });
  Vector3 depotAt = player->mainControlPoint()->position() + Vector3{-2, 0, -2};
  constructor->ConstructBuilding(Building::Type::Depot, depotAt, true);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Buildings(), before + 1);  // still in its crate
  // Read while the depot is still in its crate, so the rise checked below can only come after this
  // point.
  int limit = player->supplyLimit();
  world.RunFrames(90);  // the crate falls and opens
  EXPECT_EQ(Buildings(), before + 2);
  EXPECT_NE(refinery->drone(), nullptr);  // the refinery has sent out its mining drone
  EXPECT_GT(player->supplyLimit(), limit);
}

TEST_F(ConstructorTest, AssemblesMechsAndPricesDesigns) {
  ASSERT_EQ(constructor->mechBases.size(), 4u);
  Vector3 at = player->mainControlPoint()->position() + Vector3{2, 0, 2};
  Mech* mech = constructor->ConstructMech(0, 0, at);
  ASSERT_NE(mech, nullptr);
  ASSERT_NE(mech->platform(), nullptr);
  ASSERT_NE(mech->weapon(), nullptr);
  EXPECT_EQ(mech->faction(), player);
  EXPECT_EQ(player->units().back(), mech);
  Mech::Info info = constructor->GetMechInfo(0, 0);
  EXPECT_EQ(info.platform, 0);
  EXPECT_EQ(info.weapon, 0);
  // Holds only because SetUp turned the default mech off; its supply would otherwise be added to
  // this one's.
  EXPECT_EQ(player->supply(), info.supply);
  EXPECT_GT(info.price, 0);
  EXPECT_GT(info.time, 0);
  // Platform index 9 lies past the four mech bases, so the result is null.
  EXPECT_EQ(constructor->ConstructMech(9, 0, at), nullptr);
  // The air platform makes an air mech.
  Mech::Info air = constructor->GetMechInfo(2, 2);
  EXPECT_EQ(air.kind, Unit::Kind::Air);
}

TEST_F(ConstructorTest, TheDefaultRefineryStandsAtTheBestSpot) {
  Vector3 spot;
  ASSERT_TRUE(scenario->playerController->GetOptimalRefineryLocation(*player->mainControlPoint(), spot));
  scenario->playerController->SpawnDefaultRefinery();
  Refinery* refinery = nullptr;
  for (Unit* u : player->units())
    if (auto* r = dynamic_cast<Refinery*>(u)) refinery = r;
  ASSERT_NE(refinery, nullptr);
  EXPECT_NEAR((refinery->position() - spot).magnitude(), 0.0f, 1e-4);
  // 500 is the amount given to the player in the config.
  EXPECT_EQ(player->resources(), 500);  // no payment
}

}  // namespace
