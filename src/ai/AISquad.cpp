/*
 * Turns a squad's standing order into movement and attack commands for its members. An order
 * method such as Hold or Capture sets the goal, path and task; each Perform call then refreshes
 * the targets and hands over to the routine of that task, which may switch the task back to Hold
 * or on to Capture. Between turns, events from members and targets change the same state: hits are
 * counted, dead units drop out and new enemies are picked up. mechs and hitsTable share one index,
 * which also picks a member's spot around the goal, so both vectors must change together.
 */
#include "ai/AISquad.h"

#include <algorithm>
#include <cmath>

#include "ai/AICommander.h"
#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "engine/core/random.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"

using engine::Vector3;

namespace {
// Area masks for path finding. 56 is 32 + 16 + 8, so the air mask contains the ground bit 16.
constexpr int GROUND_MASK = 16;
constexpr int AIR_MASK = 56;

// Where the mech will end up, not where it is. Callers test this so that a mech already on its way
// is not ordered again; without a movement component it is the current position.
Vector3 DestinationOf(const Mech& m) { return m.movement ? m.movement->destination() : m.position(); }
bool IsMoving(const Mech& m) { return m.movement && m.movement->isMoving(); }
Unit* TargetOf(const Mech& m) { return m.controller ? m.controller->target() : nullptr; }
}  // namespace

// --- set-up ------------------------------------------------------------------

AISquad* AISquad::Instantiate(const engine::Template& squadTemplate, AICommander* owner, Vector3 point,
                              const std::string& title) {
  engine::GameObject* copy = engine::World::current().Instantiate(squadTemplate, point, engine::Quaternion::identity(),
                                                                  owner ? &owner->transform() : nullptr);
  copy->SetName("Squad[" + title + "]");
  AISquad* squad = copy->GetComponent<AISquad>();
  squad->commander = owner;
  Faction* f = owner ? owner->faction() : nullptr;
  // Without an owner or faction the pattern stays empty, and GetRallyPoint then sends the members
  // to the goal itself.
  squad->BuildSpots(f ? f->maxSupply : 0);
  return squad;
}

// Lays out square rings from the centre outward: 1 spot, then 8, then 16. Rings are added while r
// * r < maxSupply, so a maxSupply of 10 gives r = 0 to 3 and 49 spots. Low indices lie nearest the
// goal, so the longest-standing members get the inner spots.
void AISquad::BuildSpots(int maxSupply) {
  unitsSpotsMap.clear();
  for (int r = 0; r * r < maxSupply; ++r)
    for (int x = -r; x <= r; ++x)
      for (int y = -r; y <= r; ++y)
        if (x == -r || x == r || y == -r || y == r) unitsSpotsMap.push_back({x, y});
}

Faction* AISquad::faction() const { return commander ? commander->faction() : nullptr; }
Map* AISquad::map() const { return commander ? commander->map() : nullptr; }

// Units can outlive the squad, so its handlers must come off members and targets alike before it
// goes; ClearTargets does this for the targets.
void AISquad::OnDestroy() {
  for (Mech* m : mechs) Unsubscribe(m);
  mechs.clear();
  hitsTable.clear();
  ClearTargets();
}

// --- derived values ----------------------------------------------------------

float AISquad::groupedRatio() const {
  // An empty squad counts as not grouped, which also avoids dividing by zero. Tasks that wait for
  // the group therefore do not advance along a path without members.
  if (mechs.empty()) return 0;
  int grouped = 0;
  for (const Mech* m : mechs)
    if (Utils::IsRangeLow(m->position(), position(), static_cast<float>(groupedRange()))) ++grouped;
  return static_cast<float>(grouped) / static_cast<float>(mechs.size());
}

float AISquad::healthRate() const {
  float sum = 0;
  for (const Mech* m : mechs) sum += m->hitPoints();
  // Members that joined before the last Reset were not counted: read them as whole.
  if (!(maxHitPoints > 0)) return sum > 0 ? 1.0f : 0.0f;
  // maxHitPoints grows in AddMech and is not lowered when a member leaves, so losses show in the
  // rate. If three mechs join with 100 points each and one dies, the rate is 200 / 300, about
  // 0.67.
  return sum / maxHitPoints;
}

float AISquad::GetConcentration() const {
  if (mechs.empty()) return 0;
  int near = 0;
  for (const Mech* m : mechs)
    if (Utils::IsRangeLow(m->position(), position(), visionRange())) ++near;
  return static_cast<float>(near) / static_cast<float>(mechs.size());
}

Vector3 AISquad::GetCenterPoint() const {
  Vector3 sum;
  if (mechs.empty()) return sum;
  for (const Mech* m : mechs) sum += m->position();
  return sum / static_cast<float>(mechs.size());
}

// An empty squad counts as Ground. One member that differs from the first makes the squad Mixed,
// and UpdateKind gives a Mixed squad the ground mask.
AISquad::Kind AISquad::GetKind() const {
  if (mechs.empty()) return Kind::Ground;
  const Unit::Kind first = mechs.front()->kind;
  for (const Mech* m : mechs)
    if (m->kind != first) return Kind::Mixed;
  return first == Unit::Kind::Air ? Kind::Air : Kind::Ground;
}

Vector3 AISquad::GetRallyPoint(int index) const {
  if (index < 0 || index >= static_cast<int>(unitsSpotsMap.size())) return position();
  const Map::Point& s = unitsSpotsMap[static_cast<size_t>(index)];
  // Pattern y runs toward negative z. The offset is in world axes, so the pattern does not turn
  // with the squad's heading.
  return position() + Vector3(static_cast<float>(s.x), 0, static_cast<float>(-s.y));
}

int AISquad::IndexOf(const Mech* mech) const {
  auto it = std::find(mechs.begin(), mechs.end(), mech);
  return it == mechs.end() ? -1 : static_cast<int>(it - mechs.begin());
}

int AISquad::hits(const Mech* mech) const {
  int i = IndexOf(mech);
  return i < 0 ? 0 : hitsTable[static_cast<size_t>(i)];
}

// --- members -----------------------------------------------------------------

void AISquad::UpdateKind() {
  // The radius grows with the square root of the head count: 9 members give 3, so groupedRange is
  // 5. Callers must change mechs first, since kind, mask and radius are all derived from it here.
  rallyPointRange_ = mechs.size() >= 1 ? static_cast<int>(std::sqrt(static_cast<double>(mechs.size()))) : 0;
  kind_ = GetKind();
  areaMask_ = kind_ == Kind::Air ? AIR_MASK : GROUND_MASK;
}

// Null and repeated mechs are ignored, so no handler is added twice. The mech must be in mechs
// before the updates below, because they read the list and its spot is the last index.
void AISquad::AddMech(Mech* mech) {
  if (!mech || IndexOf(mech) >= 0) return;
  // The squad decides when its members turn to fight.
  if (mech->controller) {
    mech->controller->enableDefence = false;
    mech->controller->onMechAttacked.Add(this, &AISquad::OnMechAttacked);
    mech->controller->onEnemyDiscovered.Add(this, &AISquad::OnEnemyDiscovered);
  }
  mech->onDestroyed.Add(this, &AISquad::OnMechDestroyed);
  mechs.push_back(mech);
  hitsTable.push_back(0);
  maxHitPoints += mech->hitPoints();
  UpdateKind();
  UpdateEffective();
  mech->MoveTo(GetRallyPoint(static_cast<int>(mechs.size()) - 1));
}

void AISquad::Unsubscribe(Mech* mech) {
  if (mech->controller) {
    mech->controller->onMechAttacked.Remove(this, &AISquad::OnMechAttacked);
    mech->controller->onEnemyDiscovered.Remove(this, &AISquad::OnEnemyDiscovered);
  }
  mech->onDestroyed.Remove(this, &AISquad::OnMechDestroyed);
}

// Members behind the removed one move down an index and so take over the spot before theirs,
// though they walk there only when a later order asks for it. A mech that is not a member is
// ignored.
void AISquad::RemoveMech(Mech* mech) {
  int i = IndexOf(mech);
  if (i < 0) return;
  Unsubscribe(mech);
  mechs.erase(mechs.begin() + i);
  hitsTable.erase(hitsTable.begin() + i);
  UpdateKind();
  // One member left alone keeps no grouping radius.
  if (mechs.size() < 2) rallyPointRange_ = 0;
  UpdateEffective();
}

// AddMech subscribes this handler on mechs alone, which is what makes the downcast valid.
void AISquad::OnMechDestroyed(Unit* unit) { RemoveMech(static_cast<Mech*>(unit)); }

void AISquad::OnMechAttacked(Mech* mech, Unit*) {
  int i = IndexOf(mech);
  if (i >= 0) ++hitsTable[static_cast<size_t>(i)];
}

// An interruptible squad moves its goal to the member and puts the old goal at the head of the
// path: goal G with path P1, P2 becomes path G, P1, P2. Once targets have been found the task is
// no longer interruptible, so further discoveries are merely reported and do not pile more points
// onto the path.
void AISquad::OnEnemyDiscovered(Mech* mech, Unit* enemy) {
  if (isTaskInterruptible()) {
    // Turn to fight where the member is, and take the path up again afterwards.
    path_.insert(path_.begin(), position());
    SetPosition(mech->position());
    CheckTargets(position(), visionRange(), combatRange());
  } else {
    onEnemyDetected(this, enemy);
  }
}

// --- targets -----------------------------------------------------------------

void AISquad::CheckTargets(Vector3 point, float findingRange, float losingRange) {
  Faction* f = faction();
  if (!f) return;
  const std::vector<Unit*>& enemies = f->targets();
  for (size_t i = 0; i < enemies.size(); ++i) {
    Unit* unit = enemies[i];
    if (std::find(targets.begin(), targets.end(), unit) != targets.end()) {
      if (Utils::IsRangeHigh(unit->position(), point, losingRange)) RemoveTarget(unit);
    } else if (Utils::IsRangeLow(unit->position(), point, findingRange)) {
      AddTarget(unit);
    }
  }
}

void AISquad::AddTarget(Unit* unit) {
  unit->onDestroyed.Add(this, &AISquad::OnTargetDestroyed);
  targets.push_back(unit);
  UpdateEffective();
  // Raised last, so listeners see the squad with the target listed and isEffective up to date.
  onEnemyDetected(this, unit);
}

void AISquad::RemoveTarget(Unit* unit) {
  auto it = std::find(targets.begin(), targets.end(), unit);
  if (it == targets.end()) return;
  unit->onDestroyed.Remove(this, &AISquad::OnTargetDestroyed);
  targets.erase(it);
  UpdateEffective();
}

void AISquad::OnTargetDestroyed(Unit* unit) { RemoveTarget(unit); }

void AISquad::ClearTargets() {
  for (Unit* t : targets) t->onDestroyed.Remove(this, &AISquad::OnTargetDestroyed);
  targets.clear();
  isEffective = false;
}

// One member whose weapon accepts one target is enough. inCombat relies on this cached flag, so
// each change to mechs or targets has to refresh it.
void AISquad::UpdateEffective() {
  isEffective = false;
  for (const Mech* m : mechs)
    if (const MechWeapon* w = m->weapon())
      for (const Unit* t : targets)
        if (w->CheckTarget(t)) {
          isEffective = true;
          return;
        }
}

// --- task orders -------------------------------------------------------------

void AISquad::Hold(Vector3 point) {
  path_.clear();
  SetPosition(point);
  task_ = Task::Hold;
}

void AISquad::Defence(Vector3 point) {
  path_.clear();
  SetPosition(point);
  task_ = Task::Defence;
}

// The route is found with the area mask the squad has at this moment and is not searched again
// when members join or leave. Point and task are set after the search succeeds.
void AISquad::SetPath(ControlPoint* point, Task task) {
  path_.clear();
  Map* m = map();
  if (!point || !m) return;
  // Without a path the squad goes on with what it was doing.
  if (!m->GetNavMeshPath(position(), point->position(), areaMask_, path_)) return;
  controlPoint_ = point;
  task_ = task;
}

void AISquad::Capture(ControlPoint* point) { SetPath(point, Task::Capture); }
void AISquad::Harass(ControlPoint* point) { SetPath(point, Task::Harass); }
void AISquad::Assault(ControlPoint* point) { SetPath(point, Task::Assault); }

// Sets the goal straight to the point with no path, so members are sent there directly instead of
// hop by hop.
void AISquad::Retreat(ControlPoint* point) {
  path_.clear();
  if (!point) return;
  SetPosition(point->position());
  controlPoint_ = point;
  task_ = Task::Retreat;
}

void AISquad::Regroup(Vector3 point) {
  path_.clear();
  Map* m = map();
  // The radii passed follow the squad's size: with 9 members they are 3 and 5.
  SetPosition(m ? m->GetAreaInRange(point, rallyPointRange_, rallyPointRange_ + 2, optimalTiles) : point);
  controlPoint_ = nullptr;
  task_ = Task::Regroup;
}

void AISquad::Reset(Vector3 point) {
  path_.clear();
  ClearTargets();
  // Hit points are summed afresh from here, so healthRate measures against the mechs that join
  // from now on. The current members stay in the squad.
  maxHitPoints = 0;
  SetPosition(point);
  controlPoint_ = nullptr;
  task_ = Task::Hold;
}

// --- the turn ----------------------------------------------------------------

int AISquad::Perform(float) {
  // Must come before the switch, since inCombat reads the targets and flag refreshed here. The
  // ranges depend on the task: by default a defending squad finds enemies within 14 and drops them
  // beyond 18.
  CheckTargets(position(), visionRange(), combatRange());
  switch (task_) {
    case Task::Hold:
    case Task::Defence: return inCombat() ? CombatPerform() : Gather();
    case Task::Capture: return inCombat() ? CombatPerform() : CapturePerform();
    case Task::Assault: return AssaultPerform();
    case Task::Retreat: return RetreatPerform();
    case Task::Harass: return HarassPerform();
    case Task::Regroup: return RegroupPerform();
  }
  return 0;
}

int AISquad::Gather() { return GatherByDestination(); }

int AISquad::GatherByDestination() {
  int count = 0;
  const float range = static_cast<float>(groupedRange());
  for (size_t i = 0; i < mechs.size(); ++i)
    if (Utils::IsRangeHigh(DestinationOf(*mechs[i]), position(), range)) {
      mechs[i]->MoveTo(GetRallyPoint(static_cast<int>(i)));
      ++count;
    }
  return count;
}

// Works in stages, one per turn: close up, move the goal one corner on, and with the path used up,
// spread over the point. Capture waits for all members, while Assault, which also runs through
// here, goes on at 0.75, so 3 of 4 are enough.
int AISquad::CapturePerform() {
  if (groupedRatio() < minGroupedRatio()) return GatherByDestination();
  if (!path_.empty()) {
    Vector3 corner = path_.front();
    Map* m = map();
    // Corners on the way are swapped for open ground nearby; the last corner is taken as it is.
    if (path_.size() >= 2 && m)
      SetPosition(m->GetAreaInRange(corner, rallyPointRange_, rallyPointRange_ + 2, optimalTiles));
    else
      SetPosition(corner);
    // No move orders are given in this turn. The shifted goal lowers groupedRatio, and the next
    // turn's gathering sends the members after it.
    path_.erase(path_.begin());
    return 0;
  }
  Faction* f = faction();
  ControlPoint* point = controlPoint_;
  // A point without a faction counts as foreign; the squad's own and allied points do not.
  const bool foreign = point && (!point->faction() || (f && point->faction() != f && !f->IsAlly(point->faction())));
  if (foreign && point->isCapturable()) {
    int count = 0;
    // The small margin places members clearly inside the control range. The task stays Capture
    // while the point remains foreign and capturable, even when no one needs to move.
    const float range = point->controlRange - OFFSET_RANGE;
    for (size_t i = 0; i < mechs.size(); ++i)
      if (Utils::IsRangeHigh(DestinationOf(*mechs[i]), point->position(), range)) {
        mechs[i]->MoveTo(GetRallyPoint(static_cast<int>(i)));
        ++count;
      }
    return count;
  }
  task_ = Task::Hold;
  return 0;
}

int AISquad::AssaultPerform() {
  if (!targets.empty()) {
    if (path_.empty()) {
      if (isEffective) return CombatPerform();
      task_ = Task::Hold;
      return 0;
    }
    // On the way, an assault stops to fight if a mech is among the targets and some weapon can hit
    // a target; otherwise it marches on. At the end of the path any target it can hit will do, and
    // if it can hit none it holds.
    bool mechTarget = std::any_of(targets.begin(), targets.end(), [](Unit* t) { return dynamic_cast<Mech*>(t); });
    if (isEffective && mechTarget) return CombatPerform();
  }
  return CapturePerform();
}

int AISquad::RetreatPerform() {
  if (groupedRatio() >= MAX_GROUPED_RATIO) {
    // The path is empty here, so a switch to Capture goes straight to spreading over the point.
    // Enemies met on the way do not interrupt the retreat.
    task_ = controlPoint_ && controlPoint_->faction() != faction() ? Task::Capture : Task::Hold;
    return 0;
  }
  return GatherByDestination();
}

// Waits for the whole squad before each hop and, unlike Capture, looks for open ground at the last
// corner too.
int AISquad::HarassPerform() {
  if (groupedRatio() < MAX_GROUPED_RATIO) return GatherByDestination();
  if (!path_.empty()) {
    Vector3 corner = path_.front();
    Map* m = map();
    SetPosition(m ? m->GetAreaInRange(corner, rallyPointRange_, rallyPointRange_ + 2, optimalTiles) : corner);
    path_.erase(path_.begin());
    return 0;
  }
  // A raid fights only at its target.
  if (inCombat()) return CombatPerform();
  task_ = Task::Hold;
  return 0;
}

int AISquad::RegroupPerform() {
  int near = 0, count = 0;
  const float vision = visionRange(), range = static_cast<float>(groupedRange());
  for (size_t i = 0; i < mechs.size(); ++i) {
    Mech& m = *mechs[i];
    if (Utils::IsRangeLow(m.position(), position(), vision)) {
      ++near;
    } else if (Utils::IsRangeHigh(DestinationOf(m), position(), range)) {
      m.MoveTo(GetRallyPoint(static_cast<int>(i)));
      ++count;
    }
  }
  // Nearness is measured by vision, which is wider than the grouping range by default, and the
  // share must exceed 0.75: 3 of 4 is not enough, 7 of 8 is.
  if (!mechs.empty() && static_cast<float>(near) / static_cast<float>(mechs.size()) > MIN_GROUPED_RATIO)
    task_ = Task::Hold;
  return count;
}

// --- combat ------------------------------------------------------------------

int AISquad::CombatPerform() {
  // Filled as members choose in turn, so later members see how many are already on a target and
  // tend to spread out.
  assistTable.clear();
  int count = 0;
  const float vision = visionRange(), range = static_cast<float>(groupedRange());
  for (size_t i = 0; i < mechs.size(); ++i) {
    Mech* m = mechs[i];
    Unit* c = TargetOf(*m);
    int& hits = hitsTable[i];
    if (Utils::IsRangeLow(m->position(), position(), vision)) {
      Unit* t = GetOptimalTarget(m, c);
      if (!t) {
        // Nothing to fight here: a member that was hit backs off to a safer spot.
        if (!IsMoving(*m) && hits > 0) {
          hits = 0;
          Vector3 p = GetSafePoint(m);
          if (p != m->position()) {
            m->MoveTo(p);
            ++count;
          }
        }
        continue;
      }
      ++assistTable[t];
      if (t != c) {
        m->Attack(t);
      } else if (!IsMoving(*m) && hits > 0 && engine::Random::value() > m->heathRate()) {
        // The count is cleared only when the member reacts. A failed draw leaves it standing, so
        // the member tries again next turn; the lower heathRate() is, the more draws succeed.
        hits = 0;
        Vector3 p = GetOptimalAttackPoint(m, t);
        if (p != m->position()) {
          m->Shift(p);
          ++count;
        }
      }
    } else if (!(c && std::find(targets.begin(), targets.end(), c) != targets.end())) {
      if (Utils::IsRangeHigh(DestinationOf(*m), position(), range)) {
        m->MoveTo(GetRallyPoint(static_cast<int>(i)));
        ++count;
      }
    }
  }
  return count;
}

int AISquad::GetAttackPriority(const Unit* target) const {
  auto it = assistTable.find(target);
  int assists = it == assistTable.end() ? 0 : it->second;
  // Truncation makes the first helper count for a full step: priority 5 with one member on it
  // gives 4.8, which becomes 4.
  return static_cast<int>(static_cast<float>(target->attackPriority) - ASSIST_PRIORITY * static_cast<float>(assists));
}

Unit* AISquad::GetOptimalTarget(const Mech* mech, Unit* current) const {
  const MechWeapon* weapon = mech->weapon();
  Unit* best = current;
  float bestD = current ? Vector3::SqrDistance(mech->position(), current->position()) : engine::Mathf::Infinity;
  if (!weapon) return best;
  const float r = weapon->range();
  // A higher adjusted priority wins at any distance. With equal base priorities, a best target out
  // of range loses to a nearer one, while one in range loses only to a weaker one also in range.
  // At range 5, a target at 6 yields to one at 4, and a target at 4 with 80 points yields to one
  // at 4.5 with 30.
  for (Unit* u : targets) {
    if (!weapon->CheckTarget(u)) continue;
    float d = Vector3::SqrDistance(u->position(), mech->position());
    if (!best) {
      if (d < bestD) {
        best = u;
        bestD = d;
      }
    } else if (GetAttackPriority(u) > GetAttackPriority(best)) {
      best = u;
      bestD = d;
    } else if (u->attackPriority == best->attackPriority) {
      bool better = bestD >= r * r ? d < bestD : (d < r * r && u->hitPoints() < best->hitPoints());
      if (better) {
        best = u;
        bestD = d;
      }
    }
  }
  return best;
}

// Counts the targets whose attack range covers the point; both spot searches minimise this number.
int AISquad::GetDangersCount(Vector3 point) const {
  int count = 0;
  for (const Unit* t : targets)
    if (Utils::IsRangeLow(t->position(), point, t->attackRange())) ++count;
  return count;
}

Vector3 AISquad::GetOptimalAttackPoint(const Mech* mech, const Unit* target) const {
  const MechWeapon* weapon = mech->weapon();
  Vector3 result = mech->position();
  if (!weapon || !target) return result;
  const float range = weapon->range();
  // Two half-unit steps per unit of range, with one extra step at each edge. Range 5 gives n = 10,
  // so offsets reach 5.5 each way and 23 x 23 spots are tried.
  const int n = engine::Mathf::RoundToInt(2 * range);
  const Vector3 origin = mech->position(), forward = mech->forward(), right = mech->right();
  const float vision = visionRange();
  // Starting at the number of targets means a spot must escape at least one of them to be chosen.
  // If none does, the mech's own position comes back, which CombatPerform reads as no move.
  int best = static_cast<int>(targets.size());
  for (int i = -(n + 1); i <= n + 1; ++i)
    for (int j = -(n + 1); j <= n + 1; ++j) {
      Vector3 p = origin + forward * (GRID_SELL_SIZE * static_cast<float>(j)) + right * (GRID_SELL_SIZE * static_cast<float>(i));
      if (!Utils::IsRangeLow(p, position(), vision) || !Utils::IsRangeLow(p, target->position(), range)) continue;
      int dangers = GetDangersCount(p);
      if (dangers < best) {
        best = dangers;
        result = p;
      }
    }
  return result;
}

Vector3 AISquad::GetSafePoint(const Mech* mech) const {
  const float vision = visionRange();
  const int n = engine::Mathf::RoundToInt(2 * vision);
  const Vector3 goal = position(), forward = this->forward(), right = this->right();
  Vector3 result = mech->position();
  int best = static_cast<int>(targets.size());
  float bestD = engine::Mathf::Infinity;
  // The grid is centred on the goal, not the mech: vision 10 gives 41 x 41 spots. Equal danger
  // goes to the spot nearest the mech, and the infinite starting distance lets a spot be chosen
  // even when all targets cover it.
  for (int i = -n; i <= n; ++i)
    for (int j = -n; j <= n; ++j) {
      Vector3 p = goal + right * (GRID_SELL_SIZE * static_cast<float>(i)) + forward * (GRID_SELL_SIZE * static_cast<float>(j));
      if (!Utils::IsRangeLow(p, goal, vision)) continue;
      int dangers = GetDangersCount(p);
      float d = Vector3::SqrDistance(p, mech->position());
      if (dangers < best || (dangers == best && d < bestD)) {
        best = dangers;
        bestD = d;
        result = p;
      }
    }
  return result;
}
