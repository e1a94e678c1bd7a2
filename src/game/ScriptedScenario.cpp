/*
 * Sets up a staged battle from a stored map record and offers the helpers its scripts use. Start
 * loads the record, finds the map and initialises it; the map's callback then checks the starting
 * points, fills the mineral fields, creates both factions and calls InitScenario, which marks the
 * battle as initiated. A failure on the way goes through Refuse, which logs and keeps the reason
 * and leaves the battle not initiated. The order helpers and the faction accessors depend on the
 * player being first in factions.
 */
#include "game/ScriptedScenario.h"

#include "battle/faction/Faction.h"
#include "battle/faction/FactionController.h"
#include "battle/faction/FactionOrderManager.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/technology/TechnologyTree.h"
#include "engine/core/log.h"
#include "foundation/PlatformHooks.h"
#include "map/ControlPoint.h"
#include "map/MapData.h"
#include "map/MineralPoint.h"
#include "player/PlayerController.h"

namespace {
constexpr int MIN_EXTRACT_VALUE = 10;
}  // namespace

void ScriptedScenario::Refuse(const std::string& message) {
  engine::Log::Error(message);
  refusal_ = message;
  refused_ = true;
}

void ScriptedScenario::Start() {
  if (!setUpError.empty()) {
    Refuse("The scene is stopped: " + setUpError);
    return;
  }
  PlatformHooks::current().SetQualityLevel(QUALITY_LEVEL, true);
  std::string why;
  std::optional<MapData> record = MapData::Load(data, &why, dataSource);
  if (!record) {
    Refuse("The scene is stopped: " + why);
    return;
  }
  if (!map) map = Map::Find();
  if (!map) {
    Refuse("The scene is stopped: it has no map.");
    return;
  }
  bool ready = false;
  // The callback has to run before Init returns: it captures the local ready by reference, and
  // ready is read right after the call.
  map->Init(std::move(*record), setting, [this, &ready] {
    ready = true;
    const int points = static_cast<int>(map->controlPoints.size());
    for (const Participant* p : {&playerParticipant(), &enemyParticipant()})
      if (p->point >= points) {
        Refuse("The scene is stopped: " + dataSource + " has " + std::to_string(points) +
               " control points, and a participant starts on point " + std::to_string(p->point) + ".");
        return;
      }
    InitResources(RESOURCES);
    InitParticipants();
    InitScenario();
  });
  // Reports a map that never called back; a refusal made inside the callback keeps its own
  // message.
  if (!ready && !refused_) Refuse("The scene is stopped: the map of " + dataSource + " could not be set up.");
}

void ScriptedScenario::InitResources(int resources) {
  for (ControlPoint* point : map->controlPoints)
    for (MineralPoint* field : point->mineralsPoints()) field->Init(resources, MIN_EXTRACT_VALUE);
}

// A faction number past the end of factionPrefabs gives a bare Faction object instead: with 2
// prefabs, number 2 does. Either way the faction is placed under this scenario's transform.
Faction* ScriptedScenario::MakeFaction(const Participant& participant, bool ally) {
  Faction* faction = nullptr;
  if (participant.faction < static_cast<int>(factionPrefabs.size()))
    faction = Faction::Instantiate(*factionPrefabs[static_cast<size_t>(participant.faction)], &transform());
  else
    faction = engine::World::current().CreateObject("Faction", &transform())->AddComponent<Faction>();
  faction->Init(map->controlPoints[static_cast<size_t>(participant.point)], participant.resources, ally);
  return faction;
}

void ScriptedScenario::InitParticipants() {
  Faction* player = MakeFaction(playerParticipant(), true);
  if (playerController)
    playerController->Init(this, player,
                           player->technologyTree ? player->technologyTree->GetTechnologies() : std::vector<std::string>{});
  Faction* enemy = MakeFaction(enemyParticipant(), false);
  // The enemy is passed in because it has not yet been added to factions.
  InitEnemyController(enemy);
  player->AddEnemy(enemy);
  enemy->AddEnemy(player);
  // Player first: playerFaction() reads entry 0 and enemyFaction() entry 1.
  factions.push_back(player);
  factions.push_back(enemy);
}

void ScriptedScenario::AddMechOrder(const Mech::Info& design) {
  Faction* f = playerFaction();
  if (!f || !f->orderManager) return;
  // The order is queued before its button is added, and without an order manager neither happens.
  f->orderManager->AddMechOrder(design);
  if (playerController) playerController->AddMechOrderButton(design);
}

void ScriptedScenario::AddBuildingOrder(const BuildingTechnology* technology) {
  Faction* f = playerFaction();
  if (!f || !f->orderManager || !technology) return;
  f->orderManager->AddBuildingOrder(technology->index, technology->price, technology->time);
  if (playerController) playerController->AddBuildingOrderButton(technology->index);
}

Mech* ScriptedScenario::GetMech(Faction* faction, int index) {
  if (!faction || index < 0) return nullptr;
  int seen = 0;
  // Other units do not advance the count: in a list of building, mech, building, mech, index 1 is
  // the last entry. The same index can mean another mech once the unit list changes.
  for (Unit* unit : faction->units())
    if (auto* mech = dynamic_cast<Mech*>(unit))
      if (seen++ == index) return mech;
  return nullptr;
}

engine::Vector3 ScriptedScenario::WorldPoint(Map::Point cell, bool depth) const {
  return map ? map->MapToWorldPoint(cell, depth) : engine::Vector3::zero();
}
