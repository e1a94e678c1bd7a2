/*
 * Runs a group of mechs that fights around one assault point, which is the controller's own
 * position. Assault sets that point and the state; until then FixedUpdate gives no orders. Each
 * pass goes through the mechs in list order and counts the chosen targets in assistTable_, so the
 * choice of an earlier mech lowers a target's priority for the later ones. A mech that keeps its
 * target may shift to a less covered spot instead.
 */
#include "ai/VideoEnemyController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechController.h"
#include "battle/units/Movement.h"
#include "engine/core/random.h"
#include "foundation/Utils.h"

using engine::Vector3;

void VideoEnemyController::Init(Scenario* s, Faction* f) {
  FactionController::Init(s, f, {});
  if (f) f->onMechAdded.Add(this, &VideoEnemyController::OnMechAdded);
}

void VideoEnemyController::OnMechAdded(Mech* mech) {
  if (mech->controller) mech->controller->enableDefence = false;
  mech->onDestroyed.Add(this, &VideoEnemyController::OnMechDestroyed);
  mechs.push_back(mech);
}

void VideoEnemyController::OnMechDestroyed(Unit* unit) {
  unit->onDestroyed.Remove(this, &VideoEnemyController::OnMechDestroyed);
  // Compared by address only, so the unit needs no cast to Mech.
  mechs.erase(std::remove(mechs.begin(), mechs.end(), unit), mechs.end());
}

const std::vector<Unit*>& VideoEnemyController::targets() const {
  // An empty list that outlives the call, so a reference can be returned even without a faction.
  static const std::vector<Unit*> none;
  return faction() ? faction()->targets() : none;
}

void VideoEnemyController::Assault(Vector3 point) {
  SetPosition(point);
  state = State::Assault;
}

void VideoEnemyController::FixedUpdate() {
  if (!GetTick(DELAY) || state != State::Assault) return;
  // The counts hold for one pass only; left in place, they would push the priorities lower with
  // every pass.
  assistTable_.clear();
  const Vector3 point = position();
  const std::vector<Mech*> list = mechs;  // an order may end a mech's life
  for (Mech* mech : list) {
    if (!mech->alive() || !mech->controller) continue;
    Unit* current = mech->controller->target();
    if (Utils::IsRangeLow(mech->position(), point, visionRange)) {
      Unit* best = GetOptimalTarget(mech, current);
      if (!best) continue;
      // Counted for a kept target as well as for a new one, before the next mech chooses.
      ++assistTable_[best];
      if (best != current) {
        mech->Attack(best);
      } else if (!(mech->movement && mech->movement->isMoving()) &&
                 engine::Random::Range(0.0f, 1.0f) > mech->heathRate()) {
        // Only a standing mech that keeps its target gets here, and more often the more it is
        // damaged.
        const Vector3 to = GetOptimalAttackPoint(mech, best);
        if (to != mech->position()) mech->Shift(to);
      }
    } else if (!current) {
      // A distant mech that already has a target is left to fight it and is not called to the
      // point.
      mech->MoveTo(point);
    }
  }
}

int VideoEnemyController::GetAttackPriority(Unit* target) const {
  auto it = assistTable_.find(target);
  const int assists = it == assistTable_.end() ? 0 : it->second;
  // Counted in exact tenths: 5 less ten assists is 2, where floats would give 1.9999999 and truncate to 1.
  const int tenths = target->attackPriority * 10 - engine::Mathf::RoundToInt(ASSIST_PRIORITY * 10) * assists;
  return tenths / 10;  // integer division truncates towards zero
}

Unit* VideoEnemyController::GetOptimalTarget(Mech* mech, Unit* current) {
  MechWeapon* weapon = mech->weapon();
  if (!weapon) return current;
  const float range = weapon->range();
  // The range is squared because it is compared with squared distances, which saves the roots.
  const float inRange = range * range;
  Unit* best = current;
  float bestDistance =
      current ? (current->position() - mech->position()).sqrMagnitude() : std::numeric_limits<float>::infinity();
  for (Unit* target : targets()) {
    // Only candidates must be hittable and near the assault point; the current target is the
    // starting choice without either test.
    if (!weapon->CheckTarget(target) || !Utils::IsRangeLow(target->position(), position(), visionRange)) continue;
    const float d = (target->position() - mech->position()).sqrMagnitude();
    bool take;
    if (best) {
      // The first test uses the priority less assists, the tie test the plain attackPriority. With
      // a range of 6 (36 squared), a best at 25 gives way to an equal candidate at 30, while a
      // best at 49 gives way only to something nearer, such as 40.
      if (GetAttackPriority(target) > GetAttackPriority(best))
        take = true;
      else if (target->attackPriority == best->attackPriority)
        // In reach, the later of two targets wins; out of it, the nearer.
        take = bestDistance < inRange ? d < inRange : d < bestDistance;
      else
        take = false;
    } else {
      take = d < bestDistance;
    }
    if (take) {
      best = target;
      bestDistance = d;
    }
  }
  return best;
}

Vector3 VideoEnemyController::GetOptimalAttackPoint(Mech* mech, Unit* target) {
  MechWeapon* weapon = mech->weapon();
  Vector3 best = mech->position();
  if (!weapon || !target) return best;
  // Two grid steps of 0.5 make one unit of range, so the grid spans the weapon's range with one
  // step to spare on each side.
  const int n = engine::Mathf::RoundToInt(2 * weapon->range());
  int fewest = static_cast<int>(targets().size());
  const Vector3 origin = mech->position(), forward = mech->forward(), right = mech->right();
  for (int a = -(n + 1); a <= n + 1; ++a)
    for (int b = -(n + 1); b <= n + 1; ++b) {
      const Vector3 q = origin + forward * (static_cast<float>(b) * GRID_SELL_SIZE) +
                        right * (static_cast<float>(a) * GRID_SELL_SIZE);
      // A spot must keep the mech near the assault point as well as within range of its target.
      if (!Utils::IsRangeLow(q, position(), visionRange) || !Utils::IsRangeLow(q, target->position(), weapon->range()))
        continue;
      const int dangers = GetDangersCount(q);
      // Only a strictly lower count wins, so the first of equal spots in scan order is kept.
      if (dangers < fewest) {
        best = q;
        fewest = dangers;
      }
    }
  return best;
}

int VideoEnemyController::GetDangersCount(Vector3 location) const {
  int count = 0;
  for (Unit* target : targets())
    if (Utils::IsRangeLow(target->position(), location, target->attackRange())) ++count;
  return count;
}
