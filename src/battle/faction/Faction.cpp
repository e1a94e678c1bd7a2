/*
 * Keeps the accounts and live lists of one battle participant in step with the events around it. A
 * unit enters through AddUnit, whose onUnitAdded also feeds the target lists of the factions that
 * made this one their enemy; its onDestroyed later takes it out of both. Supply is held as two
 * sums, one reserved by open mech orders and one taken by living mechs, measured against a capped
 * limit. Control points are watched from the moment they are added until they report another
 * owner. Building requirements are answered from the current unit list, so losing a building can
 * close a technology again.
 */
#include "battle/faction/Faction.h"

#include <algorithm>

#include "battle/units/Building.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/faction/FactionStatictics.h"
#include "battle/faction/FactionUpgradeManager.h"
#include "battle/units/Mech.h"
#include "battle/technology/MechTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"

namespace {
// Drops the first match only and keeps the order of the rest; a value that is not listed changes
// nothing.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}
template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

Faction* Faction::Instantiate(const engine::Template& factionTemplate, engine::Transform* parent) {
  engine::GameObject* copy = engine::World::current().Instantiate(factionTemplate, parent);
  return copy->GetComponent<Faction>();
}

void Faction::Init(ControlPoint* controlPoint, int defaultResources, bool ally) {
  // Written directly, without the clamp and the event of SetResources, so the starting amount
  // should already lie within 0 to MAX_RESOURCES_VALUE.
  resources_ = defaultResources;
  ally_ = ally;
  // Subscribed before the controller's own handlers, so the supply is right when they run.
  if (orderManager) {
    orderManager->onMechOrderAdded.Add(this, &Faction::OnMechOrderAdded);
    orderManager->onMechOrderCanceled.Add(this, &Faction::OnMechOrderCanceled);
    orderManager->onMechOrderCompleted.Add(this, &Faction::OnMechOrderCompleted);
  }
  if (upgradeManager) upgradeManager->Init(*this);
  if (statictics) statictics->Init(this);
  // Emptied before SetFaction below, because the point enters its zone through AddControlPoint
  // while it changes hands.
  zones_.clear();
  mainControlPoint_ = controlPoint;
  if (controlPoint) controlPoint->SetFaction(this);
}

// Sets money and side only. No order events are subscribed here, so orders filed with the manager
// do not reserve supply after this form alone.
void Faction::Init(int defaultResources, bool ally) {
  resources_ = defaultResources;
  ally_ = ally;
}

// With the default base of 5 and cap of 20, depots worth 8 give 13, and depots worth 16 give 20
// rather than 21.
int Faction::supplyLimit() const { return std::min(maxSupply, basedSupply + depotsSupply); }

// --- minerals ----------------------------------------------------------------

void Faction::SetResources(int value) {
  // The event goes out even when clamping leaves the value as it was, as when 50 is added at 9999.
  resources_ = std::clamp(value, 0, MAX_RESOURCES_VALUE);
  onResourcesUpdated(resources_);
}

bool Faction::Payment(int value) {
  // Tested before SetResources, whose clamp would otherwise turn 30 minerals minus a price of 50
  // into a payment that ends at 0.
  if (resources_ < value) return false;
  SetResources(resources_ - value);
  return true;
}

void Faction::Income(int value) {
  SetResources(resources_ + value);
  // Reports the full amount after the capped total: at 9980 an income of 50 stores 9999 but still
  // announces 50.
  onResourcesAdded(value);
}

// --- supply ------------------------------------------------------------------

void Faction::AddDepotsSupply(int value) {
  // The sum stays uncapped, so depots can be taken away exactly. With base 5 and cap 20, going
  // from 24 to 16 depot supply leaves the limit at 20.
  depotsSupply += value;
  RaiseSupplyUpdated();
}

void Faction::RemoveDepotsSupply(int value) {
  depotsSupply -= value;
  RaiseSupplyUpdated();
}

void Faction::OnMechOrderAdded(FactionOrderManager::MechOrder* order) {
  // Supply is taken when the order is filed, not when the mech appears. The order's supply must
  // not change until it is cancelled or completed, since the same number is subtracted then.
  reservedSupply += order->supply;
  RaiseSupplyUpdated();
}

void Faction::OnMechOrderCanceled(FactionOrderManager::MechOrder* order) {
  reservedSupply -= order->supply;
  RaiseSupplyUpdated();
}

// With 6 in mechs and 2 reserved, supply() reads 8 before this, 6 after it, and 8 again once
// AddUnit has counted a mech of supply 2; an event here would show the dip.
void Faction::OnMechOrderCompleted(FactionOrderManager::MechOrder* order) {
  // Silent: the mech spawned for the order takes the same supply through AddUnit right after.
  reservedSupply -= order->supply;
}

// --- units and targets -------------------------------------------------------

void Faction::AddUnit(Unit* unit) {
  // Subscribed and listed before any event, so listeners already find the unit in units().
  unit->onDestroyed.Add(this, &Faction::OnUnitDestroyed);
  units_.push_back(unit);
  if (auto* building = dynamic_cast<Building*>(unit)) {
    onBuildingAdded(building);
  } else if (auto* mech = dynamic_cast<Mech*>(unit)) {
    mechsSupply += mech->supply;
    RaiseSupplyUpdated();
    onMechAdded(mech);
  }
  // Raised last: enemies take the unit as a target only after its supply has been counted here.
  onUnitAdded(unit);
}

void Faction::OnUnitDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &Faction::OnUnitDestroyed);
  EraseFirst(units_, unit);
  // The cast and the supply read need a complete Mech, so onDestroyed has to be raised before the
  // object is torn down.
  if (auto* mech = dynamic_cast<Mech*>(unit)) {
    mechsSupply -= mech->supply;
    RaiseSupplyUpdated();
    onMechDestroyed(mech);
  }
}

// Meant to be called once for each enemy, since a second call would list its units as targets
// again. Subscribing before the copy is taken means a unit arriving during the loop comes through
// the event alone, and so is added once.
void Faction::AddEnemy(Faction* faction) {
  faction->onUnitAdded.Add(this, &Faction::OnEnemyUnitAdded);
  // A copy: a listener of onTargetAdded may bring new units into the enemy's list.
  std::vector<Unit*> existing = faction->units_;
  for (Unit* unit : existing) AddTarget(unit);
  enemies_.push_back(faction);
}

void Faction::OnEnemyUnitAdded(Unit* unit) { AddTarget(unit); }

void Faction::AddTarget(Unit* unit) {
  unit->onDestroyed.Add(this, &Faction::OnTargetDestroyed);
  targets_.push_back(unit);
  onTargetAdded(unit);
}

void Faction::OnTargetDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &Faction::OnTargetDestroyed);
  EraseFirst(targets_, unit);
}

// Searches this faction's own list only, so two factions can answer differently about each other.
bool Faction::IsEnemy(const Faction* faction) const {
  return std::find(enemies_.begin(), enemies_.end(), faction) != enemies_.end();
}

bool Faction::IsEnemy(const Unit* unit) const {
  if (unit->faction() == this) return false;
  return IsEnemy(unit->faction());
}

// Without a current target the bar starts at -1, so priority 0 already qualifies. Against a
// current target of priority 2, candidates in range with 2, 3 and 3 yield the first 3: equal
// priorities go by list order, not by distance.
Unit* Faction::FindTarget(engine::Vector3 position, float range, WeaponKind weaponKind, Unit* target) const {
  int best = target ? target->attackPriority : -1;
  Unit* result = target;
  for (Unit* candidate : targets_) {
    if (!CheckTarget(weaponKind, candidate->kind)) continue;
    if (!Utils::IsRangeLow(candidate->position(), position, range)) continue;
    if (candidate->attackPriority > best) {
      result = candidate;
      best = candidate->attackPriority;
    }
  }
  return result;
}

bool Faction::CheckTarget(WeaponKind weaponKind, Unit::Kind unitKind) {
  switch (weaponKind) {
    case WeaponKind::Universal: return true;
    case WeaponKind::AntiGround: return unitKind == Unit::Kind::Ground;
    case WeaponKind::AntiAir: return unitKind == Unit::Kind::Air;
  }
  return false;
}

// --- control points ----------------------------------------------------------

void Faction::AddControlPoint(ControlPoint* controlPoint) {
  // Given again to its owner, a point would be listed (and later dropped) twice.
  if (Contains(controlPoints_, controlPoint)) return;
  controlPoint->onFactionUpdated.Add(this, &Faction::OnControlPointFactionUpdated);
  zones_.push_back(controlPoint->zone());
  controlPoints_.push_back(controlPoint);
  onControlPointAdded(controlPoint);
}

void Faction::OnControlPointFactionUpdated(ControlPoint* point, Faction* owner) {
  // Any other owner, null included, makes the faction drop the point and stop listening to it.
  if (owner == this) return;
  point->onFactionUpdated.Remove(this, &Faction::OnControlPointFactionUpdated);
  // Two held points may share a zone, which is then listed twice; removing one entry keeps the
  // zone while the other point is held.
  EraseFirst(zones_, point->zone());
  EraseFirst(controlPoints_, point);
  onControlPointRemoved(point);
}

// --- technologies ------------------------------------------------------------

bool Faction::IsTechnologyAvailable(const Technology* technology) const {
  // Overloads are picked by the pointer's static type: a plain Technology is looked up in
  // availableTechnologies, while building and mech technologies are tested against standing
  // buildings.
  return Contains(availableTechnologies, technology);
}

bool Faction::CheckTechnology(const BuildingTechnology* technology) const {
  for (Unit* unit : units_)
    if (auto* building = dynamic_cast<Building*>(unit))
      if (building->technology == technology) return true;
  return false;
}

namespace {
// An authored requirement left empty asks for nothing.
template <class F>
bool AllMet(const std::vector<const BuildingTechnology*>& requirements, F check) {
  for (const BuildingTechnology* requirement : requirements)
    if (requirement && !check(requirement)) return false;
  return true;
}
}  // namespace

bool Faction::IsTechnologyAvailable(const BuildingTechnology* technology) const {
  return AllMet(technology->requirements, [this](const BuildingTechnology* r) { return CheckTechnology(r); });
}

bool Faction::IsTechnologyAvailable(const MechTechnology* technology) const {
  return AllMet(technology->requirements, [this](const BuildingTechnology* r) { return CheckTechnology(r); });
}

bool Faction::AddMissingRequirement(const BuildingTechnology* requirement,
                                    std::vector<const BuildingTechnology*>& list) const {
  if (!requirement || CheckTechnology(requirement) || Contains(list, requirement)) return false;
  list.push_back(requirement);
  return true;
}

bool Faction::IsTechnologyAvailable(const BuildingTechnology* technology,
                                    std::vector<const BuildingTechnology*>& list) const {
  // The list is not cleared first, and the result speaks for all of it. Entries left from an
  // earlier call give false even if this technology lacks nothing.
  for (const BuildingTechnology* requirement : technology->requirements) AddMissingRequirement(requirement, list);
  return list.empty();
}

bool Faction::IsTechnologyAvailable(const MechTechnology* technology,
                                    std::vector<const BuildingTechnology*>& list) const {
  for (const BuildingTechnology* requirement : technology->requirements) AddMissingRequirement(requirement, list);
  return list.empty();
}

bool Faction::IsTechnologyAvailable(const WeaponTechnology* technology, Unit::Kind kind,
                                    std::vector<const BuildingTechnology*>& list) const {
  // While a mech requirement is missing, or the list came in with entries, the platform's building
  // is not named. Once those are met, an Air platform asks for airRequirement and any other kind
  // for groundRequirement.
  if (IsTechnologyAvailable(static_cast<const MechTechnology*>(technology), list))
    AddMissingRequirement(kind == Unit::Kind::Air ? technology->airRequirement : technology->groundRequirement, list);
  return list.empty();
}
