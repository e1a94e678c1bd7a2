// A corporation scripted for tests and benchmarks (never shipped): it builds a
// factory and depots, keeps its factory busy with the cheapest design, and
// sends the army at the nearest enemy building, then onto the enemy's base.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "battle/units/Building.h"
#include "battle/units/BuildingRepairController.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/scenario/SinglePlayerScenario.h"
#include "game/BattleScene.h"
#include "game/HeadlessBattle.h"
#include "map/BuildingGrid.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

namespace scripted {

struct ScriptedCorporation : BotController {
  using BotController::Init;
  int attackAt = 6;
  int mechsLost = 0;
  /// Set by a test: orders take the weapons in turn instead of the first alone.
  static inline bool everyWeapon = false;
  /// Set by a test: orders take every open design (platform and weapon) in turn, and an airport
  /// is built for the aircraft.
  static inline bool everyDesign = false;
  /// Set by a test: buildings drop in their crates, and damaged buildings are repaired.
  static inline bool crates = false;
  static inline bool repairs = false;
  /// Repairs started, and repair drones they sent out (only drawn battles send any).
  static inline int repairsStarted = 0;
  static inline int repairDronesSent = 0;
  int mechsOrdered = 0;
  std::vector<bool> told;

  void Init(int botId, Scenario* s, Faction* f, const std::vector<std::string>& technologies, int difficulty) override {
    BotController::Init(botId, s, f, technologies, difficulty);
    InitTechnologies(technologies);
    SpawnDefaultRefinery();
    f->orderManager->onMechOrderCompleted.Add(this, &ScriptedCorporation::OnMechOrderCompleted);
    f->onMechDestroyed.Add([this](Mech*) { ++mechsLost; });
    f->onControlPointRemoved.Add([this](ControlPoint* p) {
      if (p == faction()->mainControlPoint()) scenario->Surrender(this);
    });
  }
  void ScenarioComplete(bool successful) override { told.push_back(successful); }

  void FixedUpdate() override {
    if (!faction() || !scenario || scenario->completed() || !GetTick(10)) return;
    if (!Has<Factory>()) Build(Building::Type::Factory);
    if (everyDesign && Has<Factory>() && !HasBuilding(Building::Type::Airport)) Build(Building::Type::Airport);
    if (faction()->availableSupply() < 2 && faction()->supplyLimit() < faction()->maxSupply) Build(Building::Type::Depot);
    OrderMechs();
    Command();
    if (repairs) Repair();
  }

 private:
  template <class T>
  bool Has() const {
    for (Unit* u : faction()->units())
      if (dynamic_cast<T*>(u)) return true;
    return false;
  }
  void Build(Building::Type type) {
    const BuildingTechnology* tech = faction()->GetTechnologyByIndex<BuildingTechnology>(static_cast<int>(type));
    if (!tech || !faction()->CheckPayment(tech->price)) return;
    ControlPoint* home = faction()->mainControlPoint();
    const auto* blocks = map()->GetBuildingBlocks(home->zone());
    if (!blocks) return;
    for (const BuildingBlock* b : *blocks) {
      if (!map()->CheckBuildingLocation(b->location, home->zone(), Map::BUILDING_RANGE)) continue;
      if (Map::Point::Distance(b->location, map()->WorldToMapPoint(home->position())) < 3) continue;
      faction()->Payment(tech->price);
      faction()->constructor->ConstructBuilding(type, map()->MapToWorldPoint(b->location, true), crates);
      return;
    }
  }
  bool HasBuilding(Building::Type type) const {
    for (Unit* u : faction()->units())
      if (auto* b = dynamic_cast<Building*>(u); b && b->technology && b->technology->index == static_cast<int>(type))
        return true;
    return false;
  }
  void Repair() {
    for (Unit* u : faction()->units()) {
      auto* b = dynamic_cast<Building*>(u);
      if (!b || !b->alive() || b->isRepairing() || b->heathRate() > 0.9f || !b->repairController) continue;
      b->Repair();
      if (!b->isRepairing()) continue;
      ++repairsStarted;
      repairDronesSent += static_cast<int>(b->repairController->repairDrones().size());
    }
  }
  void OrderMechs() {
    FactionOrderManager& orders = *faction()->orderManager;
    int platform = 0;
    int weapon = 0;
    if (everyDesign) {
      // The n-th order takes platform n and weapon n, so that every platform and every
      // weapon comes within the first few orders (the rockets on aircraft, which they hit).
      const int platforms = std::max(1, static_cast<int>(faction()->constructor->mechBases.size()));
      for (int tries = 0; tries < platforms * 8; ++tries) {
        const int d = mechsOrdered + tries;
        if (faction()->constructor->HasDesign(platform = d % platforms, weapon = d % 8)) break;
      }
    }
    if (everyWeapon)
      for (int tries = 0; tries < 8; ++tries)
        if (faction()->constructor->HasDesign(0, weapon = (mechsOrdered + tries) % 8)) break;
    if (!faction()->constructor->HasDesign(platform, weapon)) platform = weapon = 0;
    Mech::Info info = faction()->constructor->GetMechInfo(platform, weapon);
    if (orders.mechsOrders().size() >= 2 || !orders.isMeshOrderAvailable()) return;
    if (faction()->availableSupply() < info.supply || !faction()->Payment(info.price)) return;
    orders.AddMechOrder(info);
    ++mechsOrdered;
  }
  void OnMechOrderCompleted(FactionOrderManager::MechOrder* order) {
    if (order->factory)
      faction()->constructor->ConstructMech(order->platform, order->weapon, order->factory->GetSpawnPoint());
  }
  void Command() {
    std::vector<Mech*> army;
    for (Unit* u : faction()->units())
      if (auto* m = dynamic_cast<Mech*>(u)) army.push_back(m);
    if (static_cast<int>(army.size()) < attackAt) return;
    Faction* enemy = faction()->enemies().empty() ? nullptr : faction()->enemies().front();
    if (!enemy || !enemy->mainControlPoint()) return;
    Unit* target = nullptr;
    float best = engine::Mathf::Infinity;
    for (Unit* u : faction()->targets()) {
      if (!dynamic_cast<Building*>(u) || !u->alive()) continue;
      float d = engine::Vector3::SqrDistance(u->position(), army.front()->position());
      if (d < best) {
        best = d;
        target = u;
      }
    }
    for (Mech* m : army) {
      if (target)
        m->Attack(target);
      else
        m->MoveTo(enemy->mainControlPoint()->position());
    }
  }
};

/// A demo battle between two scripted corporations on the map size given.
inline HeadlessBattle Duel(uint32_t seed, int size = 0, int corporations = 2, bool pirates = false) {
  HeadlessBattle b;
  b.config.size = size;
  b.config.pirates = pirates;
  b.config.resources = 1500;
  b.config.mode = Scenario::Mode::Deathmatch;
  b.config.demo = true;
  for (int i = 0; i < corporations; ++i) b.config.enemies.push_back({i, 800, {}});
  b.seed = seed;
  b.maxMinutes = 20;
  b.prepare = [](engine::World&) {
    static const engine::Template corporation{"ScriptedCorporation",
                                              [](engine::GameObject& g) { g.AddComponent<ScriptedCorporation>(); }};
    FindBattleScenario()->botPrefab = &corporation;
  };
  return b;
}

}  // namespace scripted
