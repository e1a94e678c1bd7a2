/*
 * Searches for targets in FixedUpdate, and turns and fires in LateUpdate; target_ links the two.
 * LateUpdate tests life and range again because searches run only on some ticks.
 */
#include "battle/units/Turret.h"

#include "battle/technology/TurretTechnology.h"
#include "battle/faction/Faction.h"
#include "battle/units/HitController.h"
#include "battle/units/MechComponent.h"
#include "battle/units/MechFireAnimation.h"
#include "foundation/Utils.h"

void Turret::Start() {
  RandomizeTick(20);
  hitController = HitController::Find();
}

void Turret::OnInitiated() {
  if (auto* t = dynamic_cast<const TurretTechnology*>(technology)) {
    // Damage per second becomes damage per shot: 20 with cooldown 0.5 gives 10.
    damage_ = t->damage * cooldown;
    range_ = t->range;
    weaponKind_ = t->kind;
  }
  reloadTimer = 0;
  target_.reset();
  element().SetLocalRotation(engine::Quaternion::identity());
  Building::OnInitiated();
}

void Turret::Destroy() {
  target_.reset();
  Building::Destroy();
}

void Turret::FixedUpdate() {
  if (!initiated() || !GetTick(DELAY) || !faction()) return;
  target_.reset(faction()->FindTarget(position(), range_, weaponKind_, target_.get()));
}

void Turret::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0 || !initiated()) return;
  // Counted before the target test, so the turret reloads while idle too.
  if (reloadTimer > 0) reloadTimer -= dt;
  Unit* t = target_.get();
  if (!t) return;
  if (!t->alive() || !Utils::IsRangeLow(t->position(), position(), range_)) {
    target_.reset();
    return;
  }
  float angle = AimTowards(element(), t->pivot(), rotateSpeed, dt);
  // The angle is the one before this frame's turn, so a turret that has just swung into line fires
  // on a later frame.
  if (reloadTimer <= 0 && angle <= attackAngle) Attack();
}

void Turret::Attack() {
  Unit* t = target_.get();
  if (!t) return;
  if (!hitController) hitController = HitController::Find();
  HitController::Shoot(hitController, t, this, damage_, fireAnimation, visible());
  reloadTimer = cooldown;
}
