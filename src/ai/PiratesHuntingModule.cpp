/*
 * Steers the pirates' mechs in turns, one mech slot per step, from records that events keep
 * current. AddTarget and OnTargetDestroyed raise and lower the value of the zone areas,
 * OnMechAdded and OnMechDestroyed keep the mech list and its two tables in step, and
 * OnMechAttacked counts hits. Step reads all of these: it takes the slot's mech, looks for a
 * target in the mech's area and gives the orders, or stores a new area that is acted on at a later
 * visit. Areas are shared pointers, so a mech can still hold one that has left the lists.
 */
#include "ai/PiratesHuntingModule.h"

#include <algorithm>

#include "ai/AITurnTimes.h"
#include "ai/PiratesDefenceModule.h"
#include "battle/faction/Faction.h"
#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "engine/core/random.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"

using engine::Vector3;

namespace {
template <class T>
void EraseAll(std::vector<T>& list, const T& value) {
  // The value must not refer to an element of the list itself, because remove shifts elements
  // while it still compares with it. The callers here pass local copies.
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}
}  // namespace

// --- the pirates' own mechs ------------------------------------------------------

void PiratesHuntingModule::Init(PiratesCommander* owner) {
  PiratesCommanderModule::Init(owner);
  if (Faction* f = faction()) f->onMechAdded.Add(this, &PiratesHuntingModule::OnMechAdded);
}

// Unsubscribes before clearing, since the two lists are the only way back to the units whose
// events still point at this module.
void PiratesHuntingModule::OnDestroy() {
  if (Faction* f = faction()) f->onMechAdded.Remove(this, &PiratesHuntingModule::OnMechAdded);
  for (Mech* m : meshs) {
    m->onDestroyed.RemoveAll(this);
    if (m->controller) m->controller->onMechAttacked.RemoveAll(this);
  }
  for (Building* b : targets_) b->onDestroyed.RemoveAll(this);
  meshs.clear();
  targets_.clear();
}

void PiratesHuntingModule::OnMechAdded(Mech* mech) {
  // The module decides when a pirate answers fire, not the mech.
  if (mech->controller) {
    mech->controller->enableDefence = false;
    mech->controller->onMechAttacked.Add(this, &PiratesHuntingModule::OnMechAttacked);
  }
  // The list and both tables get their entry together and lose it together in OnMechDestroyed. A
  // null area makes the mech's first visit choose one.
  meshs.push_back(mech);
  areasTables[mech] = nullptr;
  hitsTable[mech] = 0;
  mech->onDestroyed.Add(this, &PiratesHuntingModule::OnMechDestroyed);
}

void PiratesHuntingModule::OnMechAttacked(Mech* mech, Unit*) {
  auto it = hitsTable.find(mech);
  if (it != hitsTable.end()) ++it->second;
}

void PiratesHuntingModule::OnMechDestroyed(Unit* unit) {
  // The cast holds because this handler is only added to the onDestroyed event of mechs.
  auto* mech = static_cast<Mech*>(unit);
  mech->onDestroyed.Remove(this, &PiratesHuntingModule::OnMechDestroyed);
  if (mech->controller) mech->controller->onMechAttacked.Remove(this, &PiratesHuntingModule::OnMechAttacked);
  EraseAll(meshs, mech);
  areasTables.erase(mech);
  hitsTable.erase(mech);
}

std::shared_ptr<PiratesHuntingModule::Area> PiratesHuntingModule::GetMechArea(const Mech* mech) const {
  auto it = areasTables.find(mech);
  return it == areasTables.end() ? nullptr : it->second;
}

int PiratesHuntingModule::GetHits(const Mech* mech) const {
  auto it = hitsTable.find(mech);
  return it == hitsTable.end() ? 0 : it->second;
}

// --- hunting areas ----------------------------------------------------------------

void PiratesHuntingModule::SortAreas() { std::stable_sort(areas.begin(), areas.end(), areaComperar); }

std::shared_ptr<PiratesHuntingModule::Area> PiratesHuntingModule::GetZoneArea(int zone) const {
  auto it = areasMap.find(zone);
  return it == areasMap.end() ? nullptr : it->second;
}

void PiratesHuntingModule::AddTarget(Building* building) {
  if (!building || dynamic_cast<Turret*>(building)) return;
  Map* map = commander ? commander->map() : nullptr;
  ControlPoint* point = map ? map->GetControlPoint(building->position()) : nullptr;
  if (!point) return;  // open ground: no zone to raid
  // The lookup creates an empty entry for a new zone, which the block below fills at once. Range
  // and ratio are set by the zone's control point at its first building; later buildings only add
  // value.
  std::shared_ptr<Area>& area = areasMap[point->zone()];
  if (!area) {
    const float range = point->observer ? point->observer->range : 0.0f;
    const int lowGround[] = {Map::LOW_GROUND};
    const float ratio = map->CheckTile(point->position(), lowGround) ? LOW_GROUND_BONUS : 1.0f;
    area = std::make_shared<Area>(point->position(), range, ratio);
    areas.push_back(area);
  }
  area->AddValue(building);
  // The new value can change the area's rank. FindHuntingArea relies on this order to settle ties,
  // so each change of value is followed by a sort.
  SortAreas();
  targets_.push_back(building);
  building->onDestroyed.Add(this, &PiratesHuntingModule::OnTargetDestroyed);
}

void PiratesHuntingModule::OnTargetDestroyed(Unit* unit) {
  auto* building = static_cast<Building*>(unit);
  building->onDestroyed.Remove(this, &PiratesHuntingModule::OnTargetDestroyed);
  auto target = std::find(targets_.begin(), targets_.end(), building);
  if (target != targets_.end()) targets_.erase(target);
  auto it = areasMap.find(building->zone());
  if (it == areasMap.end()) return;
  // This copy keeps the area alive after its map entry is erased.
  std::shared_ptr<Area> area = it->second;
  area->RemoveValue(building);
  if (area->value() == 0) {
    // Mechs still working it read it as spent and move on at their next visit.
    EraseAll(areas, area);
    areasMap.erase(it);
  }
  SortAreas();
}

// --- the mech slots ----------------------------------------------------------------

void PiratesHuntingModule::FixedUpdate() {
  if (!initiated() || !GetTick(DELAY)) return;
  ai::TurnTimer clock(&ai::TurnTimes::pirates);
  Step();
}

bool PiratesHuntingModule::Step() {
  Faction* f = faction();
  // No slots at all with a cap of 0.
  if (!f || f->maxSupply <= 0) return false;
  // The turn runs over maxSupply slots, not over the living mechs, so the pace per mech does not
  // depend on the army's size. With a cap of 20 and a DELAY of 2, a mech is visited once in 40
  // physics steps.
  mechIndex = (mechIndex + 1) % f->maxSupply;
  if (mechIndex >= static_cast<int>(meshs.size())) return false;
  Mech* m = meshs[static_cast<size_t>(mechIndex)];
  if (!m->weapon() || !m->movement || !m->controller) return true;
  // A reference into the table, so the assignment at the end of the method stores the new area for
  // this mech.
  std::shared_ptr<Area>& a = areasTables[m];
  if (a && a->value() != 0) {
    if (Utils::IsRangeHigh(m->position(), a->position(), a->range())) {
      // A mech already walking to somewhere inside the area keeps its order; only one headed
      // elsewhere is sent to the centre.
      if (Utils::IsRangeHigh(m->movement->destination(), a->position(), a->range())) m->MoveTo(a->position());
      return true;
    }
    if (Unit* t = FindTarget(m, a->position(), a->range())) {
      if (Utils::IsRangeLow(t->position(), m->position(), m->weapon()->range())) {
        if (m->controller->target() != t) m->Attack(t);
        int& hits = hitsTable[m];
        // A standing mech that was hit steps aside with a chance that grows with its damage: at a
        // health rate of 0.25 about three times in four, at full health never. The hits are
        // cleared even if no better point turns up, so another hit is needed before the next try.
        if (!m->movement->isMoving() && hits >= 1 && engine::Random::Range(0.0f, 1.0f) > m->heathRate()) {
          hits = 0;
          Vector3 p = GetOptimalAttackPoint(m, t);
          if (p != m->position()) m->Shift(p);
        }
      } else {
        m->MoveTo(t->position());
      }
      return true;
    }
  }
  // Reached without an area, with a spent one, or with no target found in it. The result may be
  // null, and then the next visit searches again.
  a = FindArea(m);
  return true;
}

// --- choices -------------------------------------------------------------------------

float PiratesHuntingModule::GetAttackPriority(const Mech* mech, const Unit* target) const {
  const MechWeapon* w = mech ? mech->weapon() : nullptr;
  if (!target || !w || !Faction::CheckTarget(w->kind(), target->kind)) return 0;
  // With health rates from 0 to 1 the damage part adds at most 1, the gap between two kinds, so a
  // damaged unit does not overtake a higher kind. A mech at 0.4 health scores 0.6 + 2 = 2.6, still
  // below an unhurt drone's 3.
  float priority = 1 - target->heathRate();
  if (dynamic_cast<const RefineryDrone*>(target))
    priority += DRONE_PRIORITY;
  else if (dynamic_cast<const Building*>(target))
    priority += BUILDING_PRIOPITY;
  else
    priority += MECH_PRIORITY;
  return priority;
}

Unit* PiratesHuntingModule::FindTarget(const Mech* mech, Vector3 point, float range) const {
  Unit* t = mech->controller ? mech->controller->target() : nullptr;
  // The current target is scored without a range check, so it can be kept after it has left the
  // area. Candidates must score strictly higher, which stops a mech from switching between equals.
  // Without a target the score to beat is 0, which a unit the weapon cannot hit does not exceed.
  float best = GetAttackPriority(mech, t);
  for (Unit* candidate : faction()->targets()) {
    if (candidate == t || !Utils::IsRangeLow(candidate->position(), point, range)) continue;
    const float priority = GetAttackPriority(mech, candidate);
    if (priority > best) {
      best = priority;
      t = candidate;
    }
  }
  return t;
}

std::shared_ptr<PiratesHuntingModule::Area> PiratesHuntingModule::FindArea(const Mech* mech) const {
  if (std::shared_ptr<Area> defence = FindDefenceArea()) return defence;
  return FindHuntingArea(mech);
}

std::shared_ptr<PiratesHuntingModule::Area> PiratesHuntingModule::FindDefenceArea() const {
  std::shared_ptr<Area> best;
  if (!commander->defenceModule) return best;
  // Areas without value are skipped, and among equal values the first one stays.
  for (const std::shared_ptr<Area>& area : commander->defenceModule->areas)
    if (area->value() > 0 && (!best || area->value() > best->value())) best = area;
  return best;
}

// The areas come highest value first and only a strictly lower guard count replaces the choice, so
// the most valuable of equally guarded areas wins. Guard counts of 2, 1 and 1 give the second
// area.
std::shared_ptr<PiratesHuntingModule::Area> PiratesHuntingModule::FindHuntingArea(const Mech* mech) const {
  std::shared_ptr<Area> best;
  int fewest = 0;
  for (const std::shared_ptr<Area>& area : areas) {
    const int guards = commander->GetEnemiesInRange(mech, area->position(), area->range());
    if (!best || guards < fewest) {
      best = area;
      fewest = guards;
    }
  }
  return best;
}

int PiratesHuntingModule::GetDangersCount(Vector3 point) const {
  int count = 0;
  for (const Mech* enemy : commander->enemies)
    if (Utils::IsRangeLow(enemy->position(), point, enemy->attackRange())) ++count;
  return count;
}

Vector3 PiratesHuntingModule::GetOptimalAttackPoint(const Mech* mech, const Unit* target) const {
  const float range = mech->weapon() ? mech->weapon()->range() : 0.0f;
  // The factor 2 matches the grid spacing of 0.5 and must change with it. A range of 6 gives n =
  // 12 and offsets from -13 to 13, which reach 6.5 to each side, so 27 by 27 points are tested.
  const int n = engine::Mathf::RoundToInt(2 * range);
  const Vector3 origin = mech->position();
  const Vector3 forward = mech->forward() * GRID_SELL_SIZE;
  const Vector3 right = mech->right() * GRID_SELL_SIZE;
  Vector3 result = origin;
  // Starts from the number of all tracked enemies, so a point must be out of reach of at least one
  // of them to be chosen. With no enemies the mech stays where it is.
  int fewest = static_cast<int>(commander->enemies.size());
  for (int i = -(n + 1); i <= n + 1; ++i)
    for (int j = -(n + 1); j <= n + 1; ++j) {
      const Vector3 p = origin + forward * static_cast<float>(j) + right * static_cast<float>(i);
      if (!Utils::IsRangeLow(p, target->position(), range)) continue;
      const int dangers = GetDangersCount(p);
      if (dangers < fewest) {
        fewest = dangers;
        result = p;
      }
    }
  return result;
}
