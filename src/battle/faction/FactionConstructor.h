// A faction's factory of scene objects: raises its buildings (at once, or in a
// falling construction crate), assembles mechs from a platform and a weapon,
// and tells what a design would be for the faction.
#pragma once

#include <functional>
#include <vector>

#include "battle/units/Building.h"
#include "battle/units/Mech.h"
#include "engine/core/event.h"
#include "engine/core/world.h"

class BuildingTechnology;
class Faction;
class PlatformTechnology;
class WeaponTechnology;

class FactionConstructor : public engine::Component {
 public:
  /// One platform and the weapons that fit it (position = weapon index).
  struct MechBase {
    const engine::Template* platfrom = nullptr;
    std::vector<const engine::Template*> weapons;
    // The technologies the templates above carry, so designs can be priced without building them.
    const PlatformTechnology* platformTechnology = nullptr;
    std::vector<const WeaponTechnology*> weaponTechnologies;
  };

  engine::Event<FactionConstructor*, Building*> onBuildingStartConstruction;
  Faction* faction = nullptr;
  /// Euler angles of every building and mech it makes.
  engine::Vector3 defaultAngle;
  /// Position = Building::Type value.
  std::vector<const engine::Template*> buildings;
  /// The technologies the building templates carry (same positions), so a
  /// building can be priced without building it.
  std::vector<const BuildingTechnology*> buildingTechnologies;
  /// Position = platform index.
  std::vector<MechBase> mechBases;
  const engine::Template* containerPrefab = nullptr;
  const engine::Template* mechPrefab = nullptr;

  engine::Quaternion defaultRotation() const { return engine::Quaternion::Euler(defaultAngle); }
  /// None past the end of the list.
  const engine::Template* GetBuildingByIndex(int index) const;
  const engine::Template* GetBuildingByType(Building::Type type) const { return GetBuildingByIndex(static_cast<int>(type)); }
  /// None past the end of the list.
  const BuildingTechnology* GetBuildingTechnology(int index) const;

  /// Animated: the building stands once its crate has fallen and opened. Nothing without a template.
  void ConstructBuilding(int index, engine::Vector3 position, bool animated);
  void ConstructBuilding(Building::Type type, engine::Vector3 position, bool animated) {
    ConstructBuilding(static_cast<int>(type), position, animated);
  }
  /// As the immediate form, then callback with the building (none without a template).
  void SpawnBuilding(int index, engine::Vector3 position, const std::function<void(Building*)>& callback);

  /// A mech of that design joining the faction; payment and orders are the caller's.
  Mech* ConstructMech(int platform, int weapon, engine::Vector3 position);
  Mech* ConstructMech(int platform, int weapon, engine::Vector3 position, engine::Quaternion rotation);
  /// Price, time, supply and strength of a design for the faction, its upgrades included.
  Mech::Info GetMechInfo(int platform, int weapon) const;
  /// Whether the design exists in this constructor's lists.
  bool HasDesign(int platform, int weapon) const;
};
