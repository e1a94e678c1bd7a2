/*
 * Keeps the shared records of the pirates up to date through events: their own stations with the
 * map cells they occupy, and the mechs of the factions they hunt. Init checks the template,
 * collects the spots and starts the three modules; only after that does AddEnemy follow a faction,
 * because it needs the hunting module initiated. Each tracked unit carries a destruction handler
 * that takes it off its list, so the range counts and the search for a station's place work on
 * current entries. OnDestroy undoes the subscriptions.
 */
#include "ai/PiratesCommander.h"

#include <algorithm>

#include "ai/PiratesDefenceModule.h"
#include "ai/PiratesEconomicModule.h"
#include "ai/PiratesHuntingModule.h"
#include "battle/faction/Faction.h"
#include "battle/faction/FactionConstructor.h"
#include "battle/units/Building.h"
#include "battle/units/Depot.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/Utils.h"
#include "map/FogOfWarController.h"
#include "map/MapData.h"

namespace {
// Removes one entry at most. Two stations on the same cell would each hold an entry in
// reservedSpots, and losing one must leave the other's.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}
}  // namespace

// --- Area ---------------------------------------------------------------------

float PiratesCommander::Area::GetTargetValue(const Building* building) const {
  const bool refinery = dynamic_cast<const Refinery*>(building) != nullptr;
  // At a ratio of 1.5 a refinery is worth 2.0 * 1.5 = 3 and any other building 0.5 * 1.5 = 0.75.
  return (refinery ? REFINERY_VALUE : BUILDING_VALUE) * valueRatio_;
}

// --- set-up -------------------------------------------------------------------

PiratesCommander* PiratesCommander::Instantiate(const engine::Template& piratesTemplate, engine::Transform* parent) {
  engine::GameObject* copy = engine::World::current().Instantiate(piratesTemplate, parent);
  return copy->GetComponent<PiratesCommander>();
}

bool PiratesCommander::Init(Scenario* s) {
  scenario_ = s;
  map_ = s && s->map ? s->map : Map::Find();
  // The checks come before any subscription or module start, so a false result leaves nothing to
  // undo.
  if (!map_ || map_->data().spots.empty()) return false;
  // A template whose faction cannot raise a station or build the pirate mech
  // would take the battle's pirates flag and do nothing visible with it.
  FactionConstructor* constructor = faction_ ? faction_->constructor : nullptr;
  if (!constructor || !economicModule || !huntingModule || !defenceModule ||
      !constructor->GetBuildingByIndex(PiratesEconomicModule::STATION_INDEX) ||
      !constructor->HasDesign(PiratesEconomicModule::PLATFORM_INDEX, PiratesEconomicModule::WEAPON_INDEX)) {
    engine::Log::Warning("The pirates' template has no faction with a station and a pirate mech; no pirates.");
    return false;
  }
  spots.clear();
  for (Map::Point p : map_->data().spots) spots.push_back(map_->MapToWorldPoint(p, true));
  economicModule->Init(this);
  huntingModule->Init(this);
  defenceModule->Init(this);
  enemies.clear();
  // Stations are recorded from this event alone, so Init has to come before the first one is
  // raised.
  faction_->onBuildingAdded.Add(this, &PiratesCommander::OnBuildingAdded);
  return true;
}

void PiratesCommander::OnDestroy() {
  if (faction_) faction_->onBuildingAdded.Remove(this, &PiratesCommander::OnBuildingAdded);
  // Units and factions can outlive the commander, and a handler left on them would call into a
  // destroyed object. A reference that reads null is passed over.
  for (const engine::Ref<Faction>& f : hunted_)
    if (Faction* enemy = f.get()) {
      enemy->onBuildingAdded.RemoveAll(this);
      enemy->onMechAdded.RemoveAll(this);
    }
  hunted_.clear();
  for (Station* s : stations) s->onDestroyed.RemoveAll(this);
  for (Mech* m : enemies) m->onDestroyed.RemoveAll(this);
  stations.clear();
  enemies.clear();
}

// --- own stations ---------------------------------------------------------------

void PiratesCommander::OnBuildingAdded(Building* building) {
  auto* station = dynamic_cast<Station*>(building);
  if (!station) return;
  stations.push_back(station);
  // The cell is worked out again from the position when the station falls, so a station must not
  // move, or its spot would stay reserved.
  reservedSpots.push_back(map_->WorldToMapPoint(station->position()));
  station->onDestroyed.Add(this, &PiratesCommander::OnStationDestroyed);
}

void PiratesCommander::OnStationDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &PiratesCommander::OnStationDestroyed);
  // The cast needs no check because this handler is added to stations only.
  auto* station = static_cast<Station*>(unit);
  EraseFirst(stations, station);
  EraseFirst(reservedSpots, map_->WorldToMapPoint(station->position()));
}

// --- enemies --------------------------------------------------------------------

void PiratesCommander::AddEnemy(Faction* enemy) {
  if (!faction_ || !enemy || enemy == faction_) return;
  // Hostility is declared before the filters below, so a faction that onlyAlliesMode leaves
  // unhunted is still an enemy.
  faction_->AddEnemy(enemy);
  if (onlyAlliesMode && !enemy->ally()) return;
  if (!huntingModule || !huntingModule->initiated()) return;
  // The subscriptions come before the walk over present units, so a unit added during the walk is
  // not missed.
  enemy->onBuildingAdded.Add(this, &PiratesCommander::OnEnemyBuildingAdded);
  enemy->onMechAdded.Add(this, &PiratesCommander::OnEnemyMechAdded);
  hunted_.emplace_back(enemy);
  // A copy: registering may make other listeners change the list.
  const std::vector<Unit*> present = enemy->units();
  for (Unit* unit : present) {
    if (auto* building = dynamic_cast<Building*>(unit))
      huntingModule->AddTarget(building);
    else if (auto* mech = dynamic_cast<Mech*>(unit))
      AddEnemy(mech);
  }
}

void PiratesCommander::OnEnemyBuildingAdded(Building* building) { huntingModule->AddTarget(building); }

void PiratesCommander::OnEnemyMechAdded(Mech* mech) { AddEnemy(mech); }

void PiratesCommander::AddEnemy(Mech* mech) {
  // One entry and one handler per mech: a duplicate would be counted twice in range, and
  // OnEnemyDestroyed would erase just one of the two, leaving a dangling pointer.
  if (!mech || std::find(enemies.begin(), enemies.end(), mech) != enemies.end()) return;
  enemies.push_back(mech);
  mech->onDestroyed.Add(this, &PiratesCommander::OnEnemyDestroyed);
}

void PiratesCommander::OnEnemyDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &PiratesCommander::OnEnemyDestroyed);
  EraseFirst(enemies, static_cast<Mech*>(unit));
}

int PiratesCommander::GetEnemiesInRange(engine::Vector3 point, float range) const {
  int count = 0;
  for (const Mech* m : enemies)
    if (Utils::IsRangeLow(m->position(), point, range)) ++count;
  return count;
}

int PiratesCommander::GetEnemiesInRange(const Mech* mech, engine::Vector3 point, float range) const {
  int count = 0;
  for (const Mech* m : enemies) {
    const MechWeapon* w = m->weapon();
    // Unarmed enemies pose no threat and are left out. Of three mechs in range, one unarmed and
    // one whose weapon cannot hit this kind, the count is 1.
    if (!w || !Faction::CheckTarget(w->kind(), mech->kind)) continue;
    if (Utils::IsRangeLow(m->position(), point, range)) ++count;
  }
  return count;
}

// --- stations' places -------------------------------------------------------------

bool PiratesCommander::FindAvailableStationLocation(engine::Vector3& location) const {
  if (!map_) return false;
  FogOfWarController* fog = map_->fogController ? map_->fogController : FogOfWarController::Find();
  // Without a fog of war everything is in plain sight, so no spot is hidden.
  if (!fog) return false;
  std::vector<engine::Vector3> free;
  for (engine::Vector3 spot : spots) {
    Map::Point cell = map_->WorldToMapPoint(spot);
    // Reservations are compared as map cells, not world positions, so a station's exact position
    // and height within its cell do not matter.
    if (std::find(reservedSpots.begin(), reservedSpots.end(), cell) != reservedSpots.end()) continue;
    if (fog->GetVisibility(spot)) continue;
    free.push_back(spot);
  }
  if (free.empty()) return false;
  // The pick indexes the list directly, which is why an empty list has to return before this.
  location = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
  return true;
}
