/*
 * Keeps a faction's picture of the map and turns it into numbers for decisions: what control
 * points are worth, which enemies are near and how the forces compare. Init builds a key point for
 * each control point and subscribes to the faction's events, which feed the buildings and mechs.
 * Perform scans the faction's targets at intervals and feeds the enemies, and the army and
 * component estimates then read these lists. OnDestroy must undo the subscriptions, because the
 * handlers are bound to this object.
 */
#include "ai/AIAnalyser.h"

#include <algorithm>
#include <numeric>

#include "ai/AIController.h"
#include "battle/faction/Faction.h"
#include "battle/technology/PlatformTechnology.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"
#include "map/Map.h"

using engine::Vector3;
using KeyPoint = AIData::KeyPoint;

namespace {
/// The ground-walkers' area mask: key points are ordered by how far an army walks.
constexpr int GROUND_MASK = 16;

template <class T>
bool EraseFirst(std::vector<T*>& list, const T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool InTable(int index) { return index >= 0 && index < AIData::MECH_COMPONENTS_COUNT; }

// Gives -1 for a mech without a platform or its technology; that fails InTable, so SumOverEnemies
// scores the mech like a structure.
int PlatformIndex(const Mech& mech) {
  const MechPlatform* p = mech.platform();
  return p && p->technology ? p->technology->index : -1;
}

int WeaponIndex(const Mech& mech) {
  const MechWeapon* w = mech.weapon();
  return w && w->technology ? w->technology->index : -1;
}

/// What a building adds to the worth of the point it stands at; m is the point's minerals rate.
float BuildingWorth(const Building& building, float m) {
  if (dynamic_cast<const Refinery*>(&building)) return AIAnalyser::BUILDING_VALUE + AIAnalyser::REFINERY_VALUE * m;
  if (dynamic_cast<const Factory*>(&building)) return AIAnalyser::FACTORY_VALUE;
  return AIAnalyser::BUILDING_VALUE;
}
}  // namespace

const AIAnalyser::Table AIAnalyser::weaponsEffectivityTable = {{
    {0.5f, 0.35f, 0.4f, 0.25f},
    {1.0f, 0.75f, 0.0f, 0.65f},
    {0.0f, 0.0f, 1.5f, 0.0f},
    {0.75f, 1.25f, 0.0f, 1.0f},
}};

// The row is the platform being rated, the column the enemy mech's weapon.
const AIAnalyser::Table AIAnalyser::platformsEffectivityTable = {{
    {0.5f, 0.25f, 1.0f, 0.15f},
    {0.75f, 0.5f, 1.0f, 0.35f},
    {0.6f, 1.0f, 0.25f, 1.0f},
    {1.0f, 0.75f, 1.0f, 0.5f},
}};

const std::array<float, AIData::MECH_COMPONENTS_COUNT> AIAnalyser::buildingsEffectivityTable = {0.35f, 0.75f, 0.0f,
                                                                                               1.25f};

// --- set-up --------------------------------------------------------------------

void AIAnalyser::Init(AIController* owner) {
  AIModule::Init(owner);
  for (auto& k : keyPoints) k->Release();
  keyPoints.clear();
  keyPointsMap.clear();
  controlPoints.clear();
  if (Map* m = map()) {
    for (ControlPoint* point : m->controlPoints) {
      keyPoints.push_back(std::make_unique<KeyPoint>(point));
      keyPointsMap[point] = keyPoints.back().get();
    }
    controlPoints = m->controlPoints;
  }
  if (Faction* f = faction()) {
    f->onBuildingAdded.Add(this, &AIAnalyser::OnBuildingAdded);
    f->onMechAdded.Add(this, &AIAnalyser::OnMechAdded);
    // Remembered so that OnDestroy unsubscribes from this same faction, whatever faction() returns
    // by then.
    subscribed = f;
    RecalculateControlPoints(f->mainControlPoint());
  }
}

void AIAnalyser::OnDestroy() {
  if (subscribed) {
    subscribed->onBuildingAdded.Remove(this, &AIAnalyser::OnBuildingAdded);
    subscribed->onMechAdded.Remove(this, &AIAnalyser::OnMechAdded);
    subscribed = nullptr;
  }
  for (Mech* m : mechs) m->onDestroyed.Remove(this, &AIAnalyser::OnMechDestroyed);
  for (Unit* u : enemies) u->onDestroyed.Remove(this, &AIAnalyser::OnEnemyDestroyed);
  mechs.clear();
  enemies.clear();
  for (auto& k : keyPoints) k->Release();
}

// --- key points ----------------------------------------------------------------

KeyPoint* AIAnalyser::GetKeyPoint(int index) const {
  // The index follows controlPoints, so the same number can mean another point after
  // RecalculateControlPoints.
  if (index < 0 || index >= keyPointsCount()) return nullptr;
  return GetKeyPoint(controlPoints[static_cast<size_t>(index)]);
}

KeyPoint* AIAnalyser::GetKeyPoint(const ControlPoint* controlPoint) const {
  auto it = keyPointsMap.find(controlPoint);
  return it == keyPointsMap.end() ? nullptr : it->second;
}

void AIAnalyser::RecalculateControlPoints(ControlPoint* mainPoint) {
  // From the map's order every time, so that points at equal distances keep it.
  std::vector<std::pair<float, ControlPoint*>> order;
  order.reserve(keyPoints.size());
  Map* m = map();
  for (const auto& k : keyPoints) {
    ControlPoint* point = k->controlPoint;
    // The main point keeps distance 0; without a map the others get infinity and so follow it in
    // the map's order.
    float distance = 0;
    if (mainPoint && point != mainPoint)
      distance = m ? m->GetNavMeshDistance(point->position(), mainPoint->position(), GROUND_MASK)
                   : engine::Mathf::Infinity;
    order.emplace_back(distance, point);
  }
  if (mainPoint)
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  controlPoints.clear();
  for (const auto& entry : order) controlPoints.push_back(entry.second);
}

bool AIAnalyser::FindNewMainControlPoint() {
  Faction* f = faction();
  if (!f) return false;
  KeyPoint* best = nullptr;
  float bestValue = -engine::Mathf::Infinity;
  for (ControlPoint* point : controlPoints) {
    KeyPoint* k = GetKeyPoint(point);
    if (!k || k->faction() != f || k->buildings.empty()) continue;
    float value = GetKeyPointValue(*k);
    // Strictly greater, so among equal values the point that comes first in the current order of
    // controlPoints wins.
    if (value > bestValue) {
      bestValue = value;
      best = k;
    }
  }
  if (!best) return false;
  f->SetMainControlPoint(best->controlPoint);
  // Rebuilds controlPoints, so it has to wait until the loop over that list is done.
  RecalculateControlPoints(best->controlPoint);
  return true;
}

float AIAnalyser::GetKeyPointValue(const KeyPoint& keyPoint) const {
  const ControlPoint& point = *keyPoint.controlPoint;
  // With a minerals rate of 2, an own point with a refinery and a factory is worth 2 +
  // (BUILDING_VALUE + 2 * REFINERY_VALUE) + FACTORY_VALUE. Without minerals m is 0, and a refinery
  // counts as a plain building.
  float m = keyPoint.mineralsPoint() ? point.mineralsRate() : 0.0f;
  float value = m;
  Faction* f = faction();
  if (f && keyPoint.faction() == f) {
    for (const Building* b : keyPoint.buildings) value += BuildingWorth(*b, m);
  } else if (f) {
    // Enemy buildings there make the point worth taking.
    for (const Unit* u : f->targets())
      if (const auto* b = dynamic_cast<const Building*>(u); b && b->zone() == point.zone()) value += BuildingWorth(*b, m);
  }
  return value;
}

void AIAnalyser::OnBuildingAdded(Building* building) {
  Map* m = map();
  if (!m) return;
  if (KeyPoint* k = GetKeyPoint(m->GetControlPoint(building->position()))) k->AddBuilding(building);
}

void AIAnalyser::OnMechAdded(Mech* mech) {
  mech->onDestroyed.Add(this, &AIAnalyser::OnMechDestroyed);
  mechs.push_back(mech);
}

void AIAnalyser::OnMechDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &AIAnalyser::OnMechDestroyed);
  EraseFirst(mechs, static_cast<Mech*>(unit));
}

// --- enemies -------------------------------------------------------------------

int AIAnalyser::Perform(float deltaTime) {
  // The call that brings the timer to zero or below still returns 0; the scan runs on the next
  // one.
  if (timer > 0) {
    timer -= deltaTime;
    return 0;
  }
  timer = delay;
  Faction* f = faction();
  if (!f) return 1;
  const std::vector<Unit*>& targets = f->targets();
  for (ControlPoint* point : controlPoints) {
    KeyPoint* k = GetKeyPoint(point);
    if (!k) continue;
    const bool own = k->faction() == f;
    for (size_t i = 0; i < targets.size(); ++i) {
      Unit* unit = targets[i];
      // A listed enemy is dropped once out of range even if the faction no longer holds the point,
      // while new ones are added only at its own points. The unit is not taken out of enemies
      // here; OnEnemyDestroyed does that.
      if (k->ContainsEnemy(unit)) {
        if (Utils::IsRangeHigh(unit->position(), k->position(), analyseRange)) k->RemoveEnemy(unit);
      } else if (own && Utils::IsRangeLow(unit->position(), k->position(), analyseRange)) {
        AddEnemy(unit, k);
      }
    }
  }
  return 1;
}

void AIAnalyser::AddEnemy(Unit* unit, KeyPoint* keyPoint) {
  if (!unit) return;
  if (!keyPoint)
    if (Map* m = map()) keyPoint = GetKeyPoint(m->GetControlPoint(unit->position()));
  if (keyPoint) keyPoint->AddEnemy(unit);
  // A unit seen at a second point joins that key point above, but is not listed, subscribed to or
  // announced again.
  if (std::find(enemies.begin(), enemies.end(), unit) != enemies.end()) return;
  unit->onDestroyed.Add(this, &AIAnalyser::OnEnemyDestroyed);
  enemies.push_back(unit);
  // Raised last, so listeners already find the unit in enemies.
  onEnemyDetected(this, unit);
}

void AIAnalyser::OnEnemyDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &AIAnalyser::OnEnemyDestroyed);
  EraseFirst(enemies, unit);
}

// --- estimates -----------------------------------------------------------------

namespace {
/// A table row summed over the enemies: a mech by its component's index, anything else a fifth of the first column.
template <class IndexOf>
float SumOverEnemies(const std::array<float, AIData::MECH_COMPONENTS_COUNT>& row, const std::vector<Unit*>& enemies,
                     IndexOf indexOf) {
  // With no enemies known the first column alone gives the score, so components can still be
  // ranked.
  if (enemies.empty()) return row[0];
  // A sum, not an average, so it grows with the number of enemies: weapon 0 against a mech on
  // platform 1 and a building gives 0.35 + 0.5 / 5 = 0.45.
  float sum = 0;
  for (const Unit* u : enemies) {
    const auto* mech = dynamic_cast<const Mech*>(u);
    int i = mech ? indexOf(*mech) : -1;
    sum += mech && InTable(i) ? row[static_cast<size_t>(i)] : row[0] * AIAnalyser::STRUCTURE_EFFECTIVITY;
  }
  return sum;
}
}  // namespace

float AIAnalyser::GetWeaponEffectivity(int weaponIndex) const {
  if (!InTable(weaponIndex)) return 0;
  static_assert(DEFAULT_PLATFORM == 0, "the first column stands for unknown and structure enemies");
  return SumOverEnemies(weaponsEffectivityTable[static_cast<size_t>(weaponIndex)], enemies, PlatformIndex);
}

float AIAnalyser::GetPlatformEffectivity(int platformIndex) const {
  if (!InTable(platformIndex)) return 0;
  static_assert(DEFAULT_WEAPON == 0, "the first column stands for unknown and structure enemies");
  return SumOverEnemies(platformsEffectivityTable[static_cast<size_t>(platformIndex)], enemies, WeaponIndex);
}

// Weighs damage rate times hit points on both sides, each with the rate that applies to the
// other's kind. 200 against 100 gives 1 - 100 / 200 = 0.5, and the reverse gives -0.5; two units
// that cannot hurt each other give 0.
float AIAnalyser::GetEffectivity(const Unit& unit, const Unit& target) {
  float a = (target.kind == Unit::Kind::Air ? unit.airDPS() : unit.gndDPS()) * unit.hitPoints();
  float b = (unit.kind == Unit::Kind::Air ? target.airDPS() : target.gndDPS()) * target.hitPoints();
  if (a == 0) return b > 0 ? -1.0f : 0.0f;
  if (b == 0) return 1;
  return a > b ? 1 - b / a : -(1 - a / b);
}

float AIAnalyser::GetEffectivity(const Unit& unit, const std::vector<Unit*>& targets) {
  if (targets.empty()) return 1;
  float sum = 0;
  for (const Unit* t : targets) sum += GetEffectivity(unit, *t);
  return sum / static_cast<float>(targets.size());
}

// Hit points are filed under the unit's own kind, fire power under the kind of target it hits,
// weighted by hit points. A ground unit with 100 hit points and a gndDPS of 10 adds 100 to gndHP
// and 1000 to gndPW.
void AIAnalyser::AddPower(AIData::UnitsPower& power, const Unit& unit) {
  float hp = unit.hitPoints();
  if (unit.kind == Unit::Kind::Air)
    power.airHP += hp;
  else
    power.gndHP += hp;
  power.gndPW += unit.gndDPS() * hp;
  power.airPW += unit.airDPS() * hp;
}

// An empty q is tested first, so two empty sides also give 1. The cases where one side cannot be
// hurt come next, and only the rest are compared by time.
float AIAnalyser::GetEffectivity(const AIData::UnitsPower& p, const AIData::UnitsPower& q) {
  // Sides of no hit points at all count as absent (their shares below would be 0 / 0).
  if (!(q.totalHP() > 0)) return 1;
  if (!(p.totalHP() > 0)) return -1;
  // If p is all ground and can hit only ground, and q has no fire against ground, a q with 300
  // ground and 100 air hit points gives 300 / 400 = 0.75.
  if ((p.gndHP == 0 && q.airPW == 0) || (p.airHP == 0 && q.gndPW == 0)) {
    // The units cannot be hurt: the share of the targets they can hurt.
    return (p.airPW > 0 ? q.airHP / q.totalHP() : 0.0f) + (p.gndPW > 0 ? q.gndHP / q.totalHP() : 0.0f);
  }
  if ((q.gndHP == 0 && p.airPW == 0) || (q.airHP == 0 && p.gndPW == 0)) {
    // The targets cannot be hurt: minus the share of the units they can hurt.
    return -((q.airPW > 0 ? p.airHP / p.totalHP() : 0.0f) + (q.gndPW > 0 ? p.gndHP / p.totalHP() : 0.0f));
  }
  // How long each side needs to destroy the other; a side with no fire power never does (+infinity).
  float tP = q.totalHP() / (p.gndPW * q.gndHPRate() + p.airPW * q.airHPRate());
  float tQ = p.totalHP() / (q.gndPW * p.gndHPRate() + q.airPW * p.airHPRate());
  // If p needs 2 and q needs 4, the result is 1 - 2 / 4 = 0.5; swapped, it is -0.5. A side that
  // never finishes, against one that does, gets -1.
  if (tP < tQ) return 1 - tP / tQ;
  if (tQ < tP) return -(1 - tQ / tP);
  // Also reached when two mixed armies have no fire power: both times are infinite and neither
  // comparison holds.
  return 0;
}

Mech* AIAnalyser::GetMostEffectiveUnit(const std::vector<Mech*>& candidates, const std::vector<Unit*>& targets) {
  Mech* best = nullptr;
  // A candidate has to beat -1, so the result is null when all of them score -1 as well as for an
  // empty list; ties keep the earlier one.
  float bestValue = -1;
  for (Mech* m : candidates) {
    float e = GetEffectivity(*m, targets);
    if (e > bestValue) {
      bestValue = e;
      best = m;
    }
  }
  return best;
}

float AIAnalyser::GetArmyEffectivity() const { return GetEffectivity(mechs, enemies); }

float AIAnalyser::GetEffectivityAtPoint(Vector3 point, float range) {
  // GetUnitsInRange appends, so the caches are cleared first. Targets here come from enemies, the
  // detected ones, whereas GetTargets searches all of the faction's targets.
  unitsCache.clear();
  targetsCache.clear();
  GetUnitsInRange(point, range, unitsCache);
  for (Unit* u : enemies)
    if (Utils::IsRangeLow(u->position(), point, range)) targetsCache.push_back(u);
  return GetEffectivity(unitsCache, targetsCache);
}

float AIAnalyser::GetSafetyRatio() const {
  Faction* f = faction();
  if (!f) return 1;
  int a = 0, b = 0;
  for (const Unit* u : f->targets()) {
    const auto* mech = dynamic_cast<const Mech*>(u);
    if (!mech) continue;
    ++a;
    // A mech without movement counts as headed for where it stands.
    Vector3 destination = mech->movement ? mech->movement->destination() : mech->position();
    for (const auto& k : keyPoints)
      if (k->faction() == f && !k->buildings.empty() && Utils::IsRangeLow(k->position(), destination, analyseRange))
        ++b;
  }
  if (a == 0) return 1;
  // With 4 enemy mechs, one of them headed for a single held point, this is 1 - 1 / 4 = 0.75.
  return 1 - static_cast<float>(b) / static_cast<float>(a);
}

// --- helpers -------------------------------------------------------------------

void AIAnalyser::GetUnitsInRange(Vector3 point, float range, std::vector<Unit*>& list) const {
  if (Faction* f = faction())
    for (Unit* u : f->units())
      if (Utils::IsRangeLow(u->position(), point, range)) list.push_back(u);
}

// Returns the shared cache, so the list holds only until the next call of this method or of
// GetEffectivityAtPoint; copy it to keep it.
const std::vector<Unit*>& AIAnalyser::GetTargets(Vector3 point, float range) {
  targetsCache.clear();
  if (Faction* f = faction())
    for (Unit* u : f->targets())
      if (Utils::IsRangeLow(u->position(), point, range)) targetsCache.push_back(u);
  return targetsCache;
}

int AIAnalyser::GetTargetsCount(Vector3 point, float range) const {
  // Counts without touching targetsCache, so a list obtained from GetTargets stays intact.
  int count = 0;
  if (Faction* f = faction())
    for (const Unit* u : f->targets())
      if (Utils::IsRangeLow(u->position(), point, range)) ++count;
  return count;
}
