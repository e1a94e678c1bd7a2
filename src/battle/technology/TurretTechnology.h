// The turret: a building that shoots.
#pragma once

#include "battle/technology/BuildingTechnology.h"
#include "battle/units/WeaponKind.h"

class TurretTechnology : public BuildingTechnology {
 public:
  /// Damage per second; the turret turns it into damage per shot with its cooldown.
  float damage = 0;
  float range = 0;
  /// What the turret can hit.
  WeaponKind kind = WeaponKind::Universal;
};
