// A mech's weapon: what it hits, how hard and how far, and the upgrades that improve it.
#pragma once

#include <vector>

#include "battle/technology/MechTechnology.h"
#include "battle/technology/UpgradeTechnology.h"
#include "battle/units/WeaponKind.h"

class Faction;

class WeaponTechnology : public MechTechnology {
 public:
  /// A weapon's figures for one faction, its researched upgrades included.
  struct Info {
    Info() = default;
    Info(WeaponKind kind_, float damage_, float range_, int price_, float time_)
        : kind(kind_), damage(damage_), range(range_), price(price_), time(time_) {}
    WeaponKind kind = WeaponKind::Universal;
    /// Damage per second.
    float damage = 0;
    float range = 0;
    int price = 0;
    float time = 0;
  };

  float range = 0;
  /// Damage per second.
  float damage = 0;
  WeaponKind kind = WeaponKind::Universal;
  /// The building a ground platform carrying this weapon needs in addition; may be none.
  const BuildingTechnology* groundRequirement = nullptr;
  /// The same for an air platform.
  const BuildingTechnology* airRequirement = nullptr;
  /// Improvements of this weapon, each counted once the faction has it.
  std::vector<const UpgradeTechnology*> upgrades;

  /// Own figures plus the damage, range, price and time of each upgrade the faction
  /// has among its available technologies; the kind never changes. Without a
  /// faction, the weapon's own figures.
  Info GetWeaponParams(const Faction* faction) const;
};
