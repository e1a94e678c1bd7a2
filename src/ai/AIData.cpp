/*
 * Draws values from authored ranges, keeps each key point's unit lists and checks whether an
 * opening can be played. A KeyPoint subscribes to the destruction event of each unit it lists and
 * unsubscribes when the unit leaves, so listing and subscription go together. The refinery and
 * factory counters change in the same calls as the building list, which is why units should enter
 * and leave through the methods rather than through the public vectors.
 */
#include "ai/AIData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/faction/Faction.h"
#include "battle/technology/BuildingTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Refinery.h"
#include "engine/core/random.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarObserver.h"
#include "map/MineralPoint.h"

namespace {
// Compares addresses, not contents; the result tells callers whether there is anything left to
// undo.
template <class T>
bool EraseFirst(std::vector<T*>& list, const T* value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Six significant digits at most: 1500000 prints as 1.5e+06.
std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}
}  // namespace

// --- ranges ------------------------------------------------------------------

int AIData::IntRange::GetRandom(bool inclusive) const {
  // For {2, 4} this gives 2 or 3, while the inclusive draw can also give 4.
  if (!inclusive) return engine::Random::Range(min, max);
  // [min, max] as [min, max + 1) without overflowing at the top of the int range.
  if (max >= min && max < INT32_MAX) return engine::Random::Range(min, max + 1);
  return engine::Random::Range(min, max);
}

// Halves go to the even neighbour: {2, 4} at t = 0.25 is 2.5 and gives 2, at 0.75 it is 3.5 and
// gives 4.
int AIData::IntRange::Lerp(float t) const {
  float v = static_cast<float>(min) + static_cast<float>(max - min) * engine::Mathf::Clamp01(t);
  return engine::Mathf::RoundToInt(v);
}

float AIData::FloatRange::GetRandom() const { return engine::Random::Range(min, max); }

float AIData::FloatRange::GetRandom(float delta) const {
  // Written as a negation so that NaN is caught along with zero and negative steps, before the
  // division.
  if (!(delta > 0)) return min;
  int n = engine::Mathf::RoundToInt(std::fabs(max - min) / delta);
  // The upper bound is exclusive, so n + 1 keeps the last step reachable.
  int k = engine::Random::Range(0, n + 1);
  return min + static_cast<float>(k) * delta;
}

std::string AIData::UnitsPower::ToString() const {
  return "[UnitsPower: gndHP=" + Number(gndHP) + ", airHP=" + Number(airHP) + ", gndPW=" + Number(gndPW) +
         ", airPW=" + Number(airPW) + "]";
}

// --- key points --------------------------------------------------------------

AIData::KeyPoint::KeyPoint(ControlPoint* point)
    : controlPoint(point), mineralsPoint_(point && !point->mineralsPoints().empty()) {}

// These getters read the control point live and need it to be non-null, although the constructor
// accepts null.
engine::Vector3 AIData::KeyPoint::position() const { return controlPoint->position(); }
Faction* AIData::KeyPoint::faction() const { return controlPoint->faction(); }
bool AIData::KeyPoint::isSieged() const { return controlPoint->isSieged(); }
float AIData::KeyPoint::range() const { return controlPoint->observer ? controlPoint->observer->range : 0.0f; }

void AIData::KeyPoint::AddBuilding(Building* building) {
  building->onDestroyed.Add(this, &KeyPoint::OnBuildingDestroyed);
  buildings.push_back(building);
  if (dynamic_cast<Refinery*>(building))
    ++refineriesCount_;
  else if (dynamic_cast<Factory*>(building))
    ++factoriesCount_;
}

void AIData::KeyPoint::OnBuildingDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &KeyPoint::OnBuildingDestroyed);
  // The cast holds because only AddBuilding subscribes this handler.
  auto* building = static_cast<Building*>(unit);
  if (!EraseFirst(buildings, building)) return;
  if (dynamic_cast<Refinery*>(building))
    --refineriesCount_;
  else if (dynamic_cast<Factory*>(building))
    --factoriesCount_;
}

void AIData::KeyPoint::AddEnemy(Unit* unit) {
  if (ContainsEnemy(unit)) return;
  unit->onDestroyed.Add(this, &KeyPoint::OnEnemyDestroyed);
  enemies.push_back(unit);
}

// An unlisted unit has no subscription here, so it is ignored.
void AIData::KeyPoint::RemoveEnemy(Unit* unit) {
  if (!EraseFirst(enemies, unit)) return;
  unit->onDestroyed.Remove(this, &KeyPoint::OnEnemyDestroyed);
}

void AIData::KeyPoint::OnEnemyDestroyed(Unit* unit) { RemoveEnemy(unit); }

bool AIData::KeyPoint::ContainsEnemy(const Unit* unit) const {
  return std::find(enemies.begin(), enemies.end(), unit) != enemies.end();
}

// Unsubscribing comes before clearing, as the lists are the only record of which units to let go.
void AIData::KeyPoint::Release() {
  for (Building* b : buildings) b->onDestroyed.Remove(this, &KeyPoint::OnBuildingDestroyed);
  for (Unit* u : enemies) u->onDestroyed.Remove(this, &KeyPoint::OnEnemyDestroyed);
  buildings.clear();
  enemies.clear();
  refineriesCount_ = 0;
  factoriesCount_ = 0;
}

// --- openings ------------------------------------------------------------------

bool AIData::Opening::CheckAvailability(const Faction& faction) const {
  // Only Structure phases can rule an opening out; one without phases is available.
  for (const Phase& phase : phases)
    if (phase.condition == Phase::Condition::Structure && !faction.GetTechnologyByIndex<BuildingTechnology>(phase.param))
      return false;
  return true;
}
