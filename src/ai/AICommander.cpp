/*
 * Divides the bot's mechs among a defence, an assault and a scout squad and decides each turn
 * where they go. New mechs join the defence squad, which serves as the pool: the other two are
 * formed from it and fall back into it when they find no target or no refuge. Perform either
 * throws everything into the assault after a surrender or runs the posture logic, which settles
 * defence first, then launches squads, then lets them act. The point choosers read the analyser's
 * key points, so ties go to the one listed first. Init has to create the squads before a turn can
 * do anything.
 */
#include "ai/AICommander.h"

#include <algorithm>
#include <array>

#include "ai/AIAnalyser.h"
#include "ai/AIController.h"
#include "ai/AISquad.h"
#include "battle/faction/Faction.h"
#include "battle/technology/WeaponTechnology.h"
#include "battle/units/Building.h"
#include "battle/units/Factory.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Refinery.h"
#include "battle/units/Turret.h"
#include "foundation/Utils.h"
#include "map/ControlPoint.h"
#include "map/FogOfWarObserver.h"
#include "map/Map.h"

using engine::Vector3;
using KeyPoint = AIData::KeyPoint;
using Task = AISquad::Task;

namespace {
constexpr int GROUND_MASK = 16;
/// Rally areas are sought on open sand.
constexpr std::array<int, 1> RALLY_TILES = {Map::SAND};

// A point without an observer has range 0, which puts all of its rally candidates on the point
// itself.
float ObserverRange(const ControlPoint& point) { return point.observer ? point.observer->range : 0.0f; }

/// The squad can take the point on: nobody is seen there, or its estimate against them reaches the threshold.
bool Reaches(const AISquad& squad, const KeyPoint& k, float threshold) {
  // An empty squad scores -1 against any enemy, so with a threshold above -1 it reaches only
  // points where no enemy is known.
  return k.enemies.empty() || AIAnalyser::GetEffectivity(squad.mechs, k.enemies) >= threshold;
}

// Returns -1 for a mech without a weapon or a weapon without technology, so the result must be
// checked before it indexes a table.
int WeaponIndex(const Mech& mech) {
  const MechWeapon* w = mech.weapon();
  return w && w->technology ? w->technology->index : -1;
}
}  // namespace

// --- set-up ------------------------------------------------------------------

void AICommander::Init(AIController* owner) {
  AIModule::Init(owner);
  Faction* f = faction();
  ControlPoint* main = f ? f->mainControlPoint() : nullptr;
  const Vector3 p = main ? GetOptimalRallyPoint(main) : position();
  if (squadPrefab) {
    scoutSquad_ = AISquad::Instantiate(*squadPrefab, this, p, "Scout");
    assaultSquad_ = AISquad::Instantiate(*squadPrefab, this, p, "Assault");
    defenceSquad_ = AISquad::Instantiate(*squadPrefab, this, p, "Defence");
    for (AISquad* squad : {scoutSquad_, assaultSquad_, defenceSquad_})
      squad->onEnemyDetected.Add([this](AISquad*, Unit* enemy) {
        // The null key point leaves it to the analyser to find the point whose zone the enemy
        // stands in. The controller is looked up when the report arrives, not when the handler is
        // added.
        if (controller && controller->analyser) controller->analyser->AddEnemy(enemy, nullptr);
      });
  }
  if (f) {
    f->onMechAdded.Add(this, &AICommander::OnMechAdded);
    subscribed = f;
  }
}

void AICommander::OnDestroy() {
  if (subscribed) subscribed->onMechAdded.Remove(this, &AICommander::OnMechAdded);
  subscribed = nullptr;
}

// From here on Perform takes the surrender branch, which gathers all squads into the assault.
void AICommander::Release() {
  AIModule::Release();
  state = State::Surrender;
}

float AICommander::accuracy() const { return controller ? controller->accuracy : 0.0f; }
// Falls in a straight line from 0.75 at intensity 0 through 0.5 at 0.5 to 0.25 at 1, so a more
// intense bot lets its squads lose more health before it considers a retreat. Intensity outside 0
// to 1 is clamped.
float AICommander::minHealthRate() const { return 0.75f + (0.25f - 0.75f) * engine::Mathf::Clamp01(intensity); }
float AICommander::scoutAccuracy() const { return accuracy() + SCOUT_ACCURACY; }
float AICommander::assaultAccuracy() const { return accuracy(); }

void AICommander::OnMechAdded(Mech* mech) {
  if (!defenceSquad_) return;
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  ControlPoint* main = faction() ? faction()->mainControlPoint() : nullptr;
  // A defence squad that holds where the bot's units fall short of the accuracy threshold is first
  // sent to a freshly chosen rally point at home. The new mech joins it in either case.
  if (analyser && main && defenceSquad_->task() == Task::Hold &&
      analyser->GetEffectivityAtPoint(defenceSquad_->position(), defenceSquad_->visionRange()) < accuracy())
    defenceSquad_->Hold(GetOptimalRallyPoint(main));
  defenceSquad_->AddMech(mech);
}

// --- points ------------------------------------------------------------------

Vector3 AICommander::GetOptimalRallyPoint(ControlPoint* point) {
  // Tries positions on a circle around the point, 45 degrees apart, starting from its forward
  // direction. Each costs the walk from the point plus the walks to every nearby assault target: 8
  // from the point and 30 and 40 to two targets make 78. With no usable candidate the point's own
  // position is returned.
  if (!point) return position();
  Vector3 result = point->position();
  Map* m = map();
  if (!m) return result;
  const Vector3 d0 = point->forward() * ObserverRange(*point);
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  const KeyPoint* based = analyser ? analyser->GetKeyPoint(point) : nullptr;
  bool found = false;
  float best = engine::Mathf::Infinity;
  for (int i = 0; i < RALLY_POINT_OFFSETS; ++i) {
    Vector3 candidate =
        point->position() + engine::Quaternion::Euler(0, 45.0f * static_cast<float>(i), 0) * d0;
    if (!m->FindAreaInRange(candidate, rallyPointRange, rallyPointArea, RALLY_TILES)) continue;
    float cost = m->GetNavMeshDistance(point->position(), candidate, GROUND_MASK);
    if (based)
      for (const KeyPoint* k : GetAssaultKeyPoints(based))
        cost += m->GetNavMeshDistance(candidate, k->position(), GROUND_MASK);
    // The first usable candidate is taken whatever its cost; an infinite cost would otherwise
    // never pass the comparison, and the result would stay at the point itself.
    if (!found || cost < best) {
      found = true;
      best = cost;
      result = candidate;
    }
  }
  return result;
}

// Fills and returns one shared list, which the next call overwrites.
const std::vector<KeyPoint*>& AICommander::GetAssaultKeyPoints(const KeyPoint* based) {
  keyPointsList.clear();
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  Faction* f = faction();
  if (!analyser || !based || !f) return keyPointsList;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    Faction* owner = k->faction();
    // Enemy points and unowned ones are targets, while the bot's own, its allies' and the base
    // point itself are not. With a base range of 20 and a target range of 15 the reach is 2 * 20 +
    // 15 = 55.
    const bool target = owner ? f->IsEnemy(owner) : k != based;
    if (target && Utils::IsRangeLow(k->position(), based->position(), 2 * based->range() + k->range()))
      keyPointsList.push_back(k);
  }
  return keyPointsList;
}

KeyPoint* AICommander::GetDefencePoint() const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  if (!analyser) return nullptr;
  KeyPoint* best = nullptr;
  float bestValue = 0;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (k->faction() != faction() || k->enemies.empty()) continue;
    float value = analyser->GetKeyPointValue(*k);
    // The value must be positive before the threat is added, so a point with nothing worth keeping
    // is not defended however strong the enemies there are.
    if (!(value > 0)) continue;
    for (const Unit* u : k->enemies)
      if (const auto* mech = dynamic_cast<const Mech*>(u)) {
        int w = WeaponIndex(*mech);
        // The threat raises the urgency: a point worth 3 facing weapons rated 0.5 and 1 counts 4.5
        // and goes before one worth 4 with no armed mech near it. The range check keeps unarmed
        // mechs, at -1, out of the table.
        if (w >= 0 && w < AIData::MECH_COMPONENTS_COUNT)
          value += AIAnalyser::buildingsEffectivityTable[static_cast<size_t>(w)];
      }
    if (value > bestValue) {
      bestValue = value;
      best = k;
    }
  }
  return best;
}

KeyPoint* AICommander::GetAssaultPoint(const AISquad& squad) const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  Faction* f = faction();
  if (!analyser || !f) return nullptr;
  KeyPoint* best = nullptr;
  // Outside the passive state strength is not weighed: the most valuable enemy point wins, and
  // starting at -1 lets even a point worth 0 be chosen.
  float bestValue = -1;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (!k->faction() || !f->IsEnemy(k->faction())) continue;
    if (state == State::Passive) {
      // The nearest enemy point that the squad can take on.
      if (Reaches(squad, *k, assaultAccuracy())) return k;
    } else {
      float value = analyser->GetKeyPointValue(*k);
      if (value > bestValue) {
        bestValue = value;
        best = k;
      }
    }
  }
  return best;
}

KeyPoint* AICommander::GetScoutPoint(const AISquad& squad) const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  Faction* f = faction();
  if (!analyser || !f) return nullptr;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (k->faction() && !f->IsEnemy(k->faction())) continue;
    if (Reaches(squad, *k, scoutAccuracy())) return k;
  }
  return nullptr;
}

// Defenders count against the point and buildings for it. A refinery at a minerals rate of 0.5, a
// factory and one turret give (1 + 2 * 0.5) + 2 - 0.5 = 3.5. The general Building test stands last
// so that it takes only what the specific ones left.
float AICommander::GetHarassValue(const KeyPoint& k) const {
  const float m = k.mineralsPoint() ? k.controlPoint->mineralsRate() : 0.0f;
  float value = 0;
  for (const Unit* u : k.enemies) {
    if (dynamic_cast<const Turret*>(u) || dynamic_cast<const Mech*>(u))
      value -= AIAnalyser::DEFENDER_VALUE;
    else if (dynamic_cast<const Refinery*>(u))
      value += AIAnalyser::BUILDING_VALUE + AIAnalyser::REFINERY_VALUE * m;
    else if (dynamic_cast<const Factory*>(u))
      value += AIAnalyser::FACTORY_VALUE;
    else if (dynamic_cast<const Building*>(u))
      value += AIAnalyser::BUILDING_VALUE;
  }
  return value;
}

KeyPoint* AICommander::GetHarassPoint() const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  Faction* f = faction();
  if (!analyser || !f) return nullptr;
  KeyPoint* best = nullptr;
  // Starting at 0 leaves out points whose defenders cancel their worth: one factory with four
  // defenders comes to 0 and is not raided.
  float bestValue = 0;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (!k->faction() || !f->IsEnemy(k->faction())) continue;
    float value = GetHarassValue(*k);
    if (value > bestValue) {
      bestValue = value;
      best = k;
    }
  }
  return best;
}

// Ownership plays no part: any point the squad can hold against the enemies known there will do,
// and the nearest along the squad's own navigation areas wins. A point at infinite distance is
// never taken, so the result may be null.
KeyPoint* AICommander::GetRetreatPoint(const AISquad& squad, float threshold) {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  Map* m = map();
  if (!analyser || !m) return nullptr;
  KeyPoint* best = nullptr;
  float bestDistance = engine::Mathf::Infinity;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (!Reaches(squad, *k, threshold)) continue;
    float d = m->GetNavMeshDistance(k->position(), squad.position(), squad.areaMask());
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// Looks for the nearest other point of the bot that has a factory, in a straight line. The squared
// distance gives the same order as the true one.
KeyPoint* AICommander::GetRegroupPoint(const KeyPoint& target) const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  if (!analyser) return nullptr;
  KeyPoint* best = nullptr;
  float bestDistance = engine::Mathf::Infinity;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    if (k == &target || k->faction() != faction() || k->factoriesCount() < 1) continue;
    float d = Vector3::SqrDistance(k->position(), target.position());
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// On entry point is the destination; on success it becomes the corner nearest the squad's centre
// on the path between that destination and the squad, so scattered mechs meet on the way.
bool AICommander::GetRegroupPoint(Vector3& point, const AISquad& squad) {
  Map* m = map();
  path.clear();
  if (!m || !m->GetNavMeshPath(point, squad.position(), squad.areaMask(), path) || path.empty()) return false;
  const Vector3 center = squad.GetCenterPoint();
  float best = engine::Mathf::Infinity;
  for (const Vector3& corner : path) {
    float d = Vector3::SqrDistance(corner, center);
    if (d < best) {
      best = d;
      point = corner;
    }
  }
  return true;
}

KeyPoint* AICommander::GetClosestKeyPoint(Vector3 point, bool allies) const {
  AIAnalyser* analyser = controller ? controller->analyser : nullptr;
  if (!analyser) return nullptr;
  KeyPoint* best = nullptr;
  float bestDistance = engine::Mathf::Infinity;
  for (int i = 0; i < analyser->keyPointsCount(); ++i) {
    KeyPoint* k = analyser->GetKeyPoint(i);
    // With allies set, only points of the bot's own faction count, not those of allied factions.
    if (allies && k->faction() != faction()) continue;
    float d = Vector3::SqrDistance(k->position(), point);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  return best;
}

// --- squads ------------------------------------------------------------------

bool AICommander::TransferMech(AISquad& source, AISquad& target, const std::vector<Unit*>& enemies) {
  // A false result means that source has nothing to give, which is what ends the reinforcement
  // loop in PosturePerform.
  if (!source.acvite()) return false;
  Mech* m = AIAnalyser::GetMostEffectiveUnit(source.mechs, enemies);
  if (!m) return false;
  source.RemoveMech(m);
  target.AddMech(m);
  return true;
}

void AICommander::TransferMechs(AISquad& source, AISquad& target) {
  // The loop runs over a copy because RemoveMech changes the source's own list.
  std::vector<Mech*> moving = source.mechs;
  for (Mech* m : moving) {
    source.RemoveMech(m);
    target.AddMech(m);
  }
}

int AICommander::ScoutsEffectivityComparer::Compare(const Mech* a, const Mech* b) const {
  int c = 0;
  if (a->kind == Unit::Kind::Air && b->kind == Unit::Kind::Ground) {
    c = 1;
  } else if (a->kind == Unit::Kind::Ground && b->kind == Unit::Kind::Air) {
    c = -1;
  } else {
    float sa = a->platform() ? a->platform()->speed() : 0.0f;
    float sb = b->platform() ? b->platform()->speed() : 0.0f;
    c = sa > sb ? 1 : (sa < sb ? -1 : 0);
  }
  int ka = a->weapon() ? static_cast<int>(a->weapon()->kind()) : 0;
  int kb = b->weapon() ? static_cast<int>(b->weapon()->kind()) : 0;
  // A lower weapon kind number ranks higher, and the difference can outweigh the first criterion:
  // an air mech of weapon kind 2 against a ground mech of kind 0 gets 1 + (0 - 2) = -1 and ranks
  // behind it.
  if (ka != kb) c += kb - ka;
  return c;
}

void AICommander::GatherScoutsSquad(AISquad& source, AISquad& target, AIData::IntRange size) {
  if (!source.acvite()) return;
  target.Reset(source.position());
  mechsList = source.mechs;
  // The comparer is no strict weak order: a stable insertion sort moves a mech
  // forward only past those it strictly beats, so the result is always the same.
  for (size_t i = 1; i < mechsList.size(); ++i)
    for (size_t j = i; j > 0 && scoutsEffectivityComparer.Compare(mechsList[j], mechsList[j - 1]) > 0; --j)
      std::swap(mechsList[j], mechsList[j - 1]);
  // Taking every second mech of the ranking leaves good ones behind for the source: of five mechs,
  // with a maximum of 4, the first, third and fifth leave and two stay.
  for (size_t i = 0; i < mechsList.size(); i += 2) {
    Mech* m = mechsList[i];
    // Once the minimum size is met, a mech whose kind has a lower number than that of the unmixed
    // squad ends the gathering; below the minimum it is taken all the same.
    if (target.acvite() && target.kind() != AISquad::Kind::Mixed &&
        static_cast<int>(m->kind) < static_cast<int>(target.kind()) && target.size() >= size.min)
      break;
    source.RemoveMech(m);
    target.AddMech(m);
    if (target.size() >= size.max) break;
  }
}

// --- the turn ----------------------------------------------------------------

int AICommander::Perform(float deltaTime) {
  // The branches below, and RetreatCheck, use the squads and the analyser without checking them
  // again.
  if (!scoutSquad_ || !assaultSquad_ || !defenceSquad_ || !controller || !controller->analyser) return 0;
  return state == State::Surrender ? SurrenderPerform(deltaTime) : PosturePerform(deltaTime);
}

int AICommander::SurrenderPerform(float deltaTime) {
  // Repeated every turn, because new mechs still arrive in the defence squad.
  if (scoutSquad_->acvite()) TransferMechs(*scoutSquad_, *assaultSquad_);
  if (defenceSquad_->acvite()) TransferMechs(*defenceSquad_, *assaultSquad_);
  if (!assaultSquad_->acvite()) return 0;
  if (!assaultSquad_->inCombat() && assaultSquad_->task() == Task::Hold)
    if (KeyPoint* k = GetAssaultPoint(*assaultSquad_)) assaultSquad_->Assault(k->controlPoint);
  return assaultSquad_->Perform(deltaTime);
}

void AICommander::LaunchAssault() {
  // The target is judged by the defence squad's strength, as its mechs are the ones that will go.
  // It is found before anything is reset, so without one both squads stay as they were.
  KeyPoint* k = GetAssaultPoint(*defenceSquad_);
  if (!k) return;
  assaultSquad_->Reset(defenceSquad_->position());
  TransferMechs(*defenceSquad_, *assaultSquad_);
  assaultSquad_->Assault(k->controlPoint);
}

// A squad too weak for its surroundings either retreats or is dissolved into the defence squad, so
// the caller must check that it still exists before letting it act.
void AICommander::RetreatCheck(AISquad& squad, float threshold) {
  AIAnalyser& analyser = *controller->analyser;
  if (!(analyser.GetEffectivityAtPoint(squad.position(), squad.visionRange()) < threshold)) return;
  if (KeyPoint* k = GetRetreatPoint(squad, threshold))
    squad.Retreat(k->controlPoint);
  else
    TransferMechs(squad, *defenceSquad_);
}

int AICommander::PosturePerform(float deltaTime) {
  AIAnalyser& analyser = *controller->analyser;
  AISquad& defence = *defenceSquad_;
  AISquad& assault = *assaultSquad_;
  AISquad& scouts = *scoutSquad_;
  ControlPoint* main = faction() ? faction()->mainControlPoint() : nullptr;

  // Defence first: the threatened point takes mechs from the assault, then from the scouts.
  KeyPoint* target = GetDefencePoint();
  if (target) {
    float e = AIAnalyser::GetEffectivity(defence.mechs, target->enemies);
    // Each pass moves one mech or breaks off, so the loop ends. The scouts are asked only when the
    // assault squad has no suitable mech left.
    while (e < accuracy()) {
      if (!TransferMech(assault, defence, target->enemies) && !TransferMech(scouts, defence, target->enemies)) break;
      e = AIAnalyser::GetEffectivity(defence.mechs, target->enemies);
    }
    if (e > MIN_DEFENCE_EFFECTIVITY) {
      defence.Defence(target->position());
    } else {
      // Too weak to meet the attack, the defence gathers at another point of the bot with a
      // factory; if there is none it goes to the threatened point anyway.
      KeyPoint* fallback = GetRegroupPoint(*target);
      defence.Defence(fallback ? GetOptimalRallyPoint(fallback->controlPoint) : target->position());
    }
  } else if (defence.task() == Task::Defence) {
    KeyPoint* home = GetClosestKeyPoint(defence.position(), true);
    defence.Hold(GetOptimalRallyPoint(home ? home->controlPoint : main));
  }

  if (!target) {
    if (state == State::Aggressive) {
      // The aggressive state needs more than the minimum and the passive one just the minimum:
      // with a minimum of 4, five mechs against four.
      if (defence.size() > assaultSquadSize.min) {
        if (assault.acvite()) {
          TransferMechs(defence, assault);
          // Only a squad that is both too weak where it stands and too spread out is called
          // together; the path towards the defence squad supplies the meeting point.
          if (analyser.GetEffectivityAtPoint(assault.position(), assault.visionRange()) < accuracy() &&
              assault.GetConcentration() < MIN_CONCENTRATION_RATIO) {
            Vector3 point = defence.position();
            if (GetRegroupPoint(point, assault)) assault.Regroup(point);
          }
        } else {
          LaunchAssault();
        }
      }
    } else if (state == State::Passive) {
      // The scouts are drawn first, so the size check for the assault counts only the mechs they
      // left behind.
      if (!scouts.acvite()) {
        scouts.Reset(defence.position());
        GatherScoutsSquad(defence, scouts, scoutSquadSize);
      }
      if (!assault.acvite() && defence.size() >= assaultSquadSize.min) LaunchAssault();
    }
  }

  int actions = defence.acvite() ? defence.Perform(deltaTime) : 0;

  if (assault.acvite()) {
    if (assault.inCombat()) {
      if (assault.task() == Task::Hold || (assault.task() == Task::Capture && assault.healthRate() < minHealthRate()))
        RetreatCheck(assault, accuracy());
      // RetreatCheck may just have emptied the squad, hence the second test.
      if (assault.acvite()) actions += assault.Perform(deltaTime);
    } else if (assault.task() != Task::Hold) {
      actions += assault.Perform(deltaTime);
    } else if (KeyPoint* k = GetAssaultPoint(assault)) {
      assault.Assault(k->controlPoint);
    } else {
      // The defence squad has already acted this turn, so mechs handed back here move with it from
      // the next turn on.
      TransferMechs(assault, defence);
    }
  }

  if (scouts.acvite()) {
    if (scouts.inCombat()) {
      // Scouts are more cautious than the assault: while capturing they weigh a retreat at any
      // health, and only while harassing do they wait until health drops below the minimum.
      if (scouts.task() == Task::Hold || scouts.task() == Task::Capture ||
          (scouts.task() == Task::Harass && scouts.healthRate() < minHealthRate()))
        RetreatCheck(scouts, scoutAccuracy());
      if (scouts.acvite()) actions += scouts.Perform(deltaTime);
    } else if (scouts.task() != Task::Hold) {
      actions += scouts.Perform(deltaTime);
    } else if (KeyPoint* k = GetScoutPoint(scouts)) {
      // Idle scouts prefer a point they can take and raid an enemy point only when there is none.
      // The new task is first carried out next turn, as Perform is not called in this branch.
      scouts.Capture(k->controlPoint);
    } else if (KeyPoint* h = GetHarassPoint()) {
      scouts.Harass(h->controlPoint);
    } else {
      TransferMechs(scouts, defence);
    }
  }
  return actions;
}
