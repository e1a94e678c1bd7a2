// A mech's chassis: its kind, health, speed and supply, and the upgrades that improve it.
#pragma once

#include <vector>

#include "battle/technology/MechTechnology.h"
#include "battle/units/Unit.h"
#include "battle/technology/UpgradeTechnology.h"

class Faction;

class PlatformTechnology : public MechTechnology {
 public:
  /// A platform's figures for one faction, its researched upgrades included.
  struct Info {
    Info() = default;
    Info(Unit::Kind kind_, float health_, float speed_, int price_, float time_, int supply_)
        : kind(kind_), health(health_), speed(speed_), price(price_), time(time_), supply(supply_) {}
    Unit::Kind kind = Unit::Kind::Ground;
    float health = 0;
    float speed = 0;
    int price = 0;
    float time = 0;
    int supply = 0;
  };

  /// Ground or Air.
  Unit::Kind kind = Unit::Kind::Ground;
  float health = 0;
  float speed = 0;
  /// Supply the mech takes from its faction.
  int supply = 0;
  /// Improvements of this platform, each counted once the faction has it.
  std::vector<const UpgradeTechnology*> upgrades;

  /// Own figures plus the health, speed, price and time of each upgrade the faction
  /// has among its available technologies; kind and supply never change. Without a
  /// faction, the platform's own figures.
  Info GetPlatformParams(const Faction* faction) const;
};
