// A headless battle with a human player on a generated map, seen at 1280 x 720
// through the battle camera and the HUD: the player's corporation against one
// opponent that does nothing, or against the tests' scripted corporation.
#pragma once

#include <gtest/gtest.h>

#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "battle/units/Building.h"
#include "foundation/Game.h"
#include "game/BattleScene.h"
#include "game/Scenes.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"
#include "player/DynamicCamera.h"
#include "player/HUD.h"
#include "player/PlayerController.h"
#include "player/RallyPoint.h"
#include "tests/support/battle_scope.h"
#include "tests/support/gesture_driver.h"
#include "tests/support/scripted_corporation.h"

namespace playertest {

/// The faction's living units of that class, in order of joining.
template <class T>
std::vector<T*> UnitsOf(Faction* f) {
  std::vector<T*> out;
  for (Unit* u : f->units())
    if (auto* t = dynamic_cast<T*>(u)) out.push_back(t);
  return out;
}

/// Runs the driver's frames until the condition holds, at most that many seconds; whether it held.
template <class F>
bool WaitFor(gestures::Driver& driver, float seconds, F done) {
  for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
    if (done()) return true;
    driver.Frame();
  }
  return done();
}

/// A free cell of the player's home zone that the camera shows well inside the battlefield, away
/// from the rally point, as the screen point to drop a building on; false when none is.
inline bool FreeHomeCell(const Map& map, const PlayerController& player, const gestures::Driver& driver,
                         engine::Vector2& screen) {
  const Faction& faction = *player.faction();
  const engine::Vector3 rally = player.rallyPoint()->position();
  for (const BuildingBlock* block : *map.GetBuildingBlocks(faction.mainControlPoint()->zone())) {
    const engine::Vector3 at = map.MapToWorldPoint(block->location, true);
    const engine::Vector2 s = driver.ScreenOf(at);
    engine::Vector3 cell;
    if (s.x < 380 || s.x > 900 || s.y < 280 || s.y > 580) continue;
    if (!map.CheckBuildingLocation(at, faction.zones(), cell) || engine::Vector3::Distance(at, rally) < 3) continue;
    screen = s;
    return true;
  }
  return false;
}

/// Every building, platform and weapon beyond a tree's defaults, as researched technologies.
inline std::vector<std::string> EveryTechnology() {
  return {"TracksLab", "CannonLab", "Turret", "Airport", "MechLab", "RocketLab", "LaserLab", "Tracks",
          "Aircraft",  "Legs",      "Cannon", "Rockets", "Laser"};
}

class PlayerBattle {
 public:
  engine::World world;
  engine::Navigation navigation{world};
  engine::PhysicsScene physics{world};
  Scenario::Config config;
  SinglePlayerScenario* scenario = nullptr;
  PlayerController* player = nullptr;
  HUD* hud = nullptr;
  Faction* faction = nullptr;
  Map* map = nullptr;
  DynamicCamera* camera = nullptr;
  bool ok = false;

  struct Options {
    bool scripted = false;
    bool spawnDefaultMech = true;
    Scenario::Mode mode = Scenario::Mode::Deathmatch;
    int resources = 1500;
    uint32_t seed = 3;
    /// The player's technologies beyond its tree's defaults.
    std::vector<std::string> technologies;
    /// Runs on the built scene before its first frame.
    std::function<void(engine::World&)> prepare;
  };

  PlayerBattle() : PlayerBattle(Options{}) {}
  explicit PlayerBattle(Options o) : scope_(o.seed, &config) {
    config.size = 0;
    config.resources = 1500;
    config.mode = o.mode;
    config.player = {0, o.resources, o.technologies};
    config.enemies = {{1, 800, {}}};
    RegisterScenes(world);
    world.LoadSceneNow("Map");
    scenario = FindBattleScenario();
    if (!scenario) return;
    static const engine::Template corporation{
        "ScriptedCorporation", [](engine::GameObject& g) { g.AddComponent<scripted::ScriptedCorporation>(); }};
    scenario->botPrefab = o.scripted ? &corporation : nullptr;
    player = world.FindObjectOfType<PlayerController>();
    if (player) player->spawnDefaultMech = o.spawnDefaultMech;
    if (o.prepare) o.prepare(world);
    world.Frame();  // the scenario sets the battle up before its first step
    if (scenario->refused() || !player || !player->faction()) return;
    faction = player->faction();
    hud = player->hud();
    map = Map::Find();
    camera = DynamicCamera::Find();
    world.Frame(1);  // the HUD's appear fade is over
    ok = hud && map && camera;
  }
  FactionOrderManager& orders() const { return *faction->orderManager; }
  /// A building of the player's standing at once on the first free cell of its home zone; null when none is free.
  Building* Stand(Building::Type type) const {
    for (const BuildingBlock* block : *map->GetBuildingBlocks(faction->mainControlPoint()->zone())) {
      engine::Vector3 at;
      if (!map->CheckBuildingLocation(map->MapToWorldPoint(block->location, true), faction->zones(), at)) continue;
      const size_t before = faction->units().size();
      faction->constructor->ConstructBuilding(type, at, false);
      if (faction->units().size() > before) return dynamic_cast<Building*>(faction->units().back());
    }
    return nullptr;
  }
  Faction* enemy() const {
    for (Faction* f : scenario->factions)
      if (f != faction) return f;
    return nullptr;
  }
  std::string state() const {
    auto* states = UIStatesController::Find("BattleStates");
    return states && states->currentState() ? states->currentState()->name : std::string("none");
  }

 private:
  battletest::BattleScope scope_;
};

}  // namespace playertest
