/*
 * Runs a state machine that decides where a mech walks and what its weapon aims at. Commands and
 * events set state_, target_ and the movement; FixedUpdate then acts on them, searching for
 * targets in Hold and Follow and chasing target_ in Attack and Defence. Hold records
 * holdPosition_, the post that a defending mech must stay near and goes back to. The weapon turns
 * in its own LateUpdate, so a shot waits until it reports both aimed and ready.
 */
#include "battle/units/MechController.h"

#include <vector>

#include "battle/faction/Faction.h"
#include "battle/units/Mech.h"
#include "battle/units/MechComponent.h"
#include "battle/units/Movement.h"
#include "foundation/Utils.h"

using engine::Vector3;

float MechController::assistRange() const {
  MechWeapon* w = mech ? mech->weapon() : nullptr;
  return (w ? w->range() : 0) + defenceDistance;
}

void MechController::Init() {
  // Hold leaves the target alone, so a reused controller has to drop its old one here.
  target_.reset();
  Hold();
}

void MechController::Hold() {
  state_ = State::Hold;
  if (mech && mech->movement) mech->movement->Stop();
  holdPosition_ = mech ? mech->position() : position();
}

void MechController::Follow(Vector3 point) {
  state_ = State::Follow;
  if (mech && mech->movement) mech->movement->MoveTo(point);
}

// Leaves state_ and holdPosition_ as they are, so a holding mech that comes to rest farther than
// holdingDistance from its post walks back.
void MechController::Shift(Vector3 point) {
  if (mech && mech->movement) mech->movement->MoveTo(point);
}

void MechController::Attack(Unit* unit) {
  MechWeapon* w = mech ? mech->weapon() : nullptr;
  if (!unit || !w) return;
  if (!w->CheckTarget(unit)) {
    // Go near the unit but leave it be: the weapon cannot hit its kind.
    if (Utils::IsDistanceLow(unit->position(), mech->position(), w->range())) {
      Hold();
    } else {
      Vector3 away = (mech->position() - unit->position()).normalized();
      // Stops short of the range by the unit's bound: with range 10 and bound 2, a mech at x = 20
      // going for a unit at x = 0 is sent to x = 8.
      Follow(unit->position() + away * (w->range() - unit->bound));
    }
    return;
  }
  State old = state_;
  target_.reset(unit);
  if (old == State::Follow && Utils::IsDistanceLow(unit->position(), mech->position(), w->range())) Hold();
  // Set after the possible Hold above, which stops the walk but also puts state_ to Hold.
  state_ = State::Attack;
}

// Keeps holdPosition_, so the mech can return to its post afterwards. A null unit fails
// CheckTarget and changes nothing.
void MechController::Defence(Unit* unit) {
  MechWeapon* w = mech ? mech->weapon() : nullptr;
  if (!w || !w->CheckTarget(unit)) return;
  target_.reset(unit);
  state_ = State::Defence;
}

void MechController::Start() { RandomizeTick(20); }

void MechController::Awake() {
  if (!mech) return;
  // Kept for the object's whole life, across reuse from the pool: the mech, its
  // movement and this controller are parts of one body and die together.
  if (mech->movement) {
    mech->movement->onDestinationReached.Add(this, &MechController::OnDestinationReached);
    mech->movement->onStuck.Add(this, &MechController::OnStuck);
  }
  mech->onHit.Add(this, &MechController::OnHit);
}

void MechController::OnDestinationReached(Movement*) {
  // In Attack or Defence, arriving at a firing point must not end the fight, so only Follow turns
  // into Hold.
  if (state_ == State::Follow) Hold();
}

void MechController::OnStuck(Movement*) { Hold(); }

void MechController::OnHit(Unit*, Damage damage) {
  Unit* source = damage.source.get();
  if (source && enableDefence && state_ == State::Hold) {
    Defence(source);
    // Asked even when this mech's own weapon cannot hit the source and Defence did nothing; others
    // may be able to.
    AskForAssistance(source);
  }
  onMechAttacked(mech, source);
}

void MechController::AskForAssistance(Unit* source) {
  Faction* faction = mech->faction();
  if (!faction) return;
  // A copy: a defence never changes the faction's list, but a handler further down might.
  const std::vector<Unit*> units = faction->units();
  for (Unit* unit : units) {
    Mech* other = dynamic_cast<Mech*>(unit);
    if (!other || other == mech || !other->controller || !other->weapon()) continue;
    MechController* c = other->controller;
    if (c->state_ != State::Hold || !other->weapon()->CheckTarget(source)) continue;
    // Calls Defence directly, so a helper does not pass the call on. With range 8 and
    // defenceDistance 1 it answers for a source up to about 9 away.
    if (Utils::IsRangeLow(other->position(), source->position(), c->assistRange())) c->Defence(source);
  }
}

Unit* MechController::FindTarget() {
  Faction* faction = mech->faction();
  MechWeapon* w = mech->weapon();
  Unit* current = target_.get();
  if (!faction || !w) return current;
  Unit* result = faction->FindTarget(mech->position(), w->range(), w->kind(), current);
  // Raised before the caller stores the result, so target() still gives the old target to
  // listeners.
  if (result && result != current) onEnemyDiscovered(mech, result);
  return result;
}

// Fires from where the mech is and never walks after the target; one that is dead or out of range
// is dropped.
void MechController::UpdateAutoAttackBehaviour() {
  Unit* t = target_.get();
  if (!t) return;
  MechWeapon* w = mech->weapon();
  if (t->alive() && Utils::IsRangeLow(mech->position(), t->position(), w->range())) {
    w->Aim(t);
    if (w->aimed() && w->ready()) w->Attack(t);
  } else {
    w->Release();
    target_.reset();
  }
}

void MechController::Approach(Unit* t, bool onlyWhenFarFromDestination) {
  MechWeapon* w = mech->weapon();
  float reach = w->range() - t->bound;
  if (!Utils::IsRangeHigh(mech->position(), t->position(), reach)) return;
  Vector3 p = t->position() + (mech->position() - t->position()).normalized() * reach;
  // Avoids a new path for each small move of the target. A mech that is not moving has its own
  // position as destination, so it sets off once p is far enough from it.
  if (onlyWhenFarFromDestination && !Utils::IsRangeHigh(p, mech->movement->destination(), MIN_DISTANCE)) return;
  mech->movement->MoveTo(p);
}

void MechController::FireTest(Unit* t) {
  MechWeapon* w = mech->weapon();
  if (Utils::IsRangeLow(mech->position(), t->position(), w->range())) {
    w->Aim(t);
    if (w->aimed() && w->ready()) w->Attack(t);
  } else {
    // Only the weapon lets go; target_ stays, so Approach can keep chasing.
    w->Release();
  }
}

void MechController::FixedUpdate() {
  if (!mech || !mech->initiated() || !mech->weapon() || !mech->movement) return;
  switch (state_) {
    case State::Hold:
      if (GetTick(DELAY)) {
        if (!mech->movement->isMoving() && Utils::IsRangeHigh(mech->position(), holdPosition_, holdingDistance))
          Follow(holdPosition_);
        target_.reset(FindTarget());
      }
      UpdateAutoAttackBehaviour();
      break;
    case State::Follow:
      if (GetTick(DELAY)) target_.reset(FindTarget());
      UpdateAutoAttackBehaviour();
      break;
    case State::Attack: {
      Unit* t = target_.get();
      if (!t || !t->alive()) {
        mech->weapon()->Release();
        target_.reset();
        Hold();
        return;
      }
      Approach(t, true);
      FireTest(t);
      break;
    }
    case State::Defence: {
      Unit* t = target_.get();
      if (!t || !t->alive() || Utils::IsRangeHigh(mech->position(), holdPosition_, defenceDistance)) {
        target_.reset();
        mech->weapon()->Release();
        // holdPosition_ is still the post from before the defence, and arriving there in Follow
        // leads back to Hold.
        Follow(holdPosition_);
        return;
      }
      Approach(t, false);
      FireTest(t);
      break;
    }
  }
}
