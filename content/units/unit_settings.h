// The authored values that unit templates add to the technologies' figures:
// the mining drone, the buildings' bounds, bars, dock points and supply, the
// refinery's respawn time, the mech body, the platforms' aim points, the
// weapons' turning, aim and cooldown, and the construction crate's timings.
// They live in content/units/units.json, read strictly: every field is
// required, unknown fields are refused, and a value the units cannot work with
// (a cooldown of 0, a drone without health) is out of its field's range.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/math.h"

namespace content {

/// A point or offset in the unit's own frame.
struct Point3 {
  float x = 0, y = 0, z = 0;
  engine::Vector3 vector() const { return {x, y, z}; }
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("x", x, Range(-100, 100));
    v("y", y, Range(-100, 100));
    v("z", z, Range(-100, 100));
  }
};

/// What every building adds to its technology: pick bound, target priority, status bar.
struct BuildingLook {
  float bound = 1.5f;
  int attackPriority = 1;
  Point3 statusBarOffset{0, 2.5f, 0};
  float statusRectSize = 3;
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("bound", bound, Range(0.1, 10));
    v("attackPriority", attackPriority, Range(0, 10));
    v("statusBarOffset", statusBarOffset);
    v("statusRectSize", statusRectSize, Range(0.1, 20));
  }
};

/// A weapon's turning speed (degrees per second), firing cone (degrees),
/// seconds between shots and number of fire points.
/// Degrees a second about each axis.
struct Spin3 {
  float x = 0, y = 0, z = 0;
  engine::Vector3 vector() const { return {x, y, z}; }
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("x", x, Range(-7200, 7200));
    v("y", y, Range(-7200, 7200));
    v("z", z, Range(-7200, 7200));
  }
};

struct WeaponSettings {
  std::string name;
  float rotateSpeed = 180;
  float attackAngle = 10;
  float cooldown = 1;
  int firePoints = 1;
  /// Projectiles: flight speed (a salvo's rockets too); beams: how long the beam is held.
  float mountSpeed = 50;
  float beamTime = 0.5f;
  int rocketsCount = 6;
  float launchDelay = 0.1f;
  /// Cannon and gatling: how far ahead of a fire point (or a model's barrel tip) the muzzle is; the cannon's
  /// recoil (a fire point's throw back and the seconds it takes home); the gatling's
  /// spin in degrees a second and the seconds it spins after a shot.
  float firePointOffset = 0;
  Point3 animationDirection{0, 0, -0.2f};
  float animationTime = 0.2f;
  Spin3 rotateAngle{0, 0, 720};
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("name", name);
    v("rotateSpeed", rotateSpeed, Range(1, 3600));
    v("attackAngle", attackAngle, Range(0, 180));
    v("cooldown", cooldown, Range(0.01, 60));
    v("firePoints", firePoints, Range(1, 16));
    // A speed of 0 would never land its shot.
    v("mountSpeed", mountSpeed, Range(0.5, 1000).Optional());
    v("beamTime", beamTime, Range(0, 10).Optional());
    v("rocketsCount", rocketsCount, Range(1, 32).Optional());
    v("launchDelay", launchDelay, Range(0, 5).Optional());
    v("firePointOffset", firePointOffset, Range(-5, 5).Optional());
    v("animationDirection", animationDirection, engine::json::Optional());
    v("animationTime", animationTime, Range(0, 10).Optional());
    v("rotateAngle", rotateAngle, engine::json::Optional());
  }
};

struct DroneSettings {
  float health = 60;
  float speed = 2.5f;
  float rotateSpeed = 180;
  /// Seconds at a crystal, and seconds unloading at the refinery.
  float miningTime = 8;
  float uploadingTime = 3;
  float bound = 0.5f;
  int attackPriority = 1;
  Point3 statusBarOffset{0, 1.2f, 0};
  float statusRectSize = 1;
  /// The agent's radius, and how near a spot counts as there.
  float radius = 0.3f;
  float stoppingDistance = 0.1f;
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("health", health, Range(1, 100000));
    v("speed", speed, Range(0.1, 100));
    v("rotateSpeed", rotateSpeed, Range(1, 3600));
    v("miningTime", miningTime, Range(0.05, 600));
    v("uploadingTime", uploadingTime, Range(0.05, 600));
    v("bound", bound, Range(0.1, 10));
    v("attackPriority", attackPriority, Range(0, 10));
    v("statusBarOffset", statusBarOffset);
    v("statusRectSize", statusRectSize, Range(0.1, 20));
    v("radius", radius, Range(0.05, 5));
    v("stoppingDistance", stoppingDistance, Range(0, 5));
  }
};

struct RefinerySettings {
  /// Seconds until a lost drone is replaced.
  float respawnTime = 10;
  Point3 dockPoint{0, 0, 2};
  template <class V> void Fields(V& v) {
    v("respawnTime", respawnTime, engine::json::Range(0.05, 600));
    v("dockPoint", dockPoint);
  }
};

/// Factories and airports: where a finished mech appears.
struct FactorySettings {
  BuildingLook look;
  Point3 dockPoint{0, 0, 2.5f};
  template <class V> void Fields(V& v) {
    v("look", look);
    v("dockPoint", dockPoint);
  }
};

/// Depots and the pirates' station: the supply they add while they stand.
struct SupplySettings {
  BuildingLook look;
  int supply = 10;
  template <class V> void Fields(V& v) {
    v("look", look);
    v("supply", supply, engine::json::Range(0, 1000));
  }
};

struct StationSettings {
  BuildingLook look;
  int supply = 10;
  Point3 dockPoint{0, 0, 3};
  template <class V> void Fields(V& v) {
    v("look", look);
    v("supply", supply, engine::json::Range(0, 1000));
    v("dockPoint", dockPoint);
  }
};

struct TurretSettings {
  BuildingLook look;
  WeaponSettings weapon;
  /// The turning head above the base, and its first fire point (the next mirror it in x).
  Point3 head{0, 1.2f, 0};
  Point3 firePoint{-0.2f, 0.1f, 0.8f};
  template <class V> void Fields(V& v) {
    v("look", look);
    v("weapon", weapon);
    v("head", head);
    v("firePoint", firePoint);
  }
};

struct BuildingSettings {
  /// Refinery, armory and the laboratories.
  BuildingLook standard;
  RefinerySettings refinery;
  FactorySettings factory;
  SupplySettings depot;
  TurretSettings turret;
  StationSettings station;
  /// Where repair drones work on a building's shell.
  std::vector<Point3> repairPoints;
  template <class V> void Fields(V& v) {
    v("standard", standard);
    v("refinery", refinery);
    v("factory", factory);
    v("depot", depot);
    v("turret", turret);
    v("station", station);
    v("repairPoints", repairPoints, engine::json::Items(1, 16));
  }
};

struct MechSettings {
  float bound = 0.6f;
  int attackPriority = 2;
  /// How far past its weapon's range a mech goes after an attacker.
  float defenceDistance = 3;
  /// How far the mech sees through the fog.
  float sightRange = 6;
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("bound", bound, Range(0.1, 10));
    v("attackPriority", attackPriority, Range(0, 10));
    v("defenceDistance", defenceDistance, Range(0, 50));
    v("sightRange", sightRange, Range(0, 50));
  }
};

/// Where a platform is aimed at and carries its weapon.
struct PlatformSettings {
  /// The aim point's height by ground platform index; an index past the list takes the first.
  std::vector<float> groundPivots;
  /// An aircraft's aim point, the height of its model, and where its weapon hangs under it.
  float airPivot = 2.5f;
  float airModelHeight = 2.5f;
  Point3 airWeaponRoot{0, -0.3f, 0.4f};
  /// A weapon's first fire point on its root (the next mirror it in x).
  Point3 weaponFirePoint{-0.15f, 0.05f, 0.6f};
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("groundPivots", groundPivots, Range(0, 10).Items(1, 16));
    v("airPivot", airPivot, Range(0, 10));
    v("airModelHeight", airModelHeight, Range(0, 10));
    v("airWeaponRoot", airWeaponRoot);
    v("weaponFirePoint", weaponFirePoint);
  }
};

struct CrateSettings {
  /// Seconds of the fall, and the opening animation's events.
  float fallAnimationTime = 1.5f;
  float openEventTime = 0.6f;
  float finishEventTime = 1.4f;
  Point3 dustOffset{0, 0.1f, 0};
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("fallAnimationTime", fallAnimationTime, Range(0.05, 60));
    v("openEventTime", openEventTime, Range(0, 60));
    v("finishEventTime", finishEventTime, Range(0.05, 60));
    v("dustOffset", dustOffset);
  }
};

/// The drones a building under repair shows.
struct RepairDroneSettings {
  /// Upward component of the hover direction, and the hover distance from the point.
  float repairHeightRatio = 1;
  float repairDistance = 1;
  /// Seconds spent on one point.
  float minRepairTime = 1;
  float maxRepairTime = 3;
  float speed = 3;
  template <class V> void Fields(V& v) {
    using engine::json::Range;
    v("repairHeightRatio", repairHeightRatio, Range(0, 10));
    v("repairDistance", repairDistance, Range(0, 10));
    v("minRepairTime", minRepairTime, Range(0, 60));
    v("maxRepairTime", maxRepairTime, Range(0, 60));
    v("speed", speed, Range(0.1, 100));
  }
};

struct UnitSettings {
  DroneSettings drone;
  BuildingSettings buildings;
  MechSettings mech;
  PlatformSettings platforms;
  /// By weapon technology name; a weapon not listed takes `defaultWeapon`.
  std::vector<WeaponSettings> weapons;
  WeaponSettings defaultWeapon;
  CrateSettings crate;
  RepairDroneSettings repairDrone;
  template <class V> void Fields(V& v) {
    v("drone", drone);
    v("buildings", buildings);
    v("mech", mech);
    v("platforms", platforms);
    v("weapons", weapons);
    v("defaultWeapon", defaultWeapon);
    v("crate", crate);
    v("repairDrone", repairDrone);
  }

  /// The settings of a weapon technology by its name.
  const WeaponSettings& Weapon(std::string_view technologyName) const;

  /// From JSON text, strictly; false and "source: field why" when refused.
  /// Beyond the fields' ranges: weapon names are unique, the crate opens before it finishes,
  /// a repair drone's shortest time is not above its longest.
  static bool Parse(std::string_view text, UnitSettings& settings, const std::string& source, std::string* error);
  static bool Load(const std::filesystem::path& file, UnitSettings& settings, std::string* error);
};

}  // namespace content
