// A turret searches its faction's targets, turns its weapon towards the best
// one in range and fires when aimed and reloaded.
#pragma once

#include "battle/units/Building.h"
#include "battle/units/UnitRef.h"
#include "battle/units/WeaponKind.h"

class HitController;
class MechFireAnimation;

class Turret : public Building {
 public:
  static constexpr int DELAY = 5;

  /// The turning part; the turret's own transform when missing.
  engine::Transform* weaponElement = nullptr;
  MechFireAnimation* fireAnimation = nullptr;
  float rotateSpeed = 180;
  /// Largest aiming error, degrees, at which it fires.
  float attackAngle = 10;
  /// Seconds between shots.
  float cooldown = 1;

  /// Damage of one shot.
  float damage() const { return damage_; }
  float range() const { return range_; }
  WeaponKind weaponKind() const { return weaponKind_; }
  Unit* target() const { return target_.get(); }

  void OnInitiated() override;
  /// Forgets its target: a turret reused from the pool starts with none.
  void Destroy() override;
  void Attack();

 protected:
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  engine::Transform& element() { return weaponElement ? *weaponElement : goTransform(); }

  HitController* hitController = nullptr;
  UnitRef target_;
  float reloadTimer = 0;
  float damage_ = 0;
  float range_ = 0;
  WeaponKind weaponKind_ = WeaponKind::Universal;
};
